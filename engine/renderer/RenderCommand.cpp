#include "engine/renderer/RenderCommand.h"

#include "engine/2d/Camera.h"

namespace engine {

RenderCommand::RenderCommand() = default;

RenderCommand::~RenderCommand() = default;

void RenderCommand::init3D(const Mat4& modelViewTransform) {
    is3D_ = true;
    // Without a visiting camera the depth keeps its earlier value, which
    // still sorts.
    if (const Camera* camera = Camera::getVisitingCamera()) {
        depth_ = camera->getDepthInView(modelViewTransform);
    }
}

}  // namespace engine
