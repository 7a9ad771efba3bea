#include "engine/renderer/RenderCommand.h"

#include "engine/2d/Camera.h"

namespace engine {

RenderCommand::RenderCommand() = default;

RenderCommand::~RenderCommand() = default;

void RenderCommand::init(float globalOrder, const Mat4& modelViewTransform, uint32_t flags) {
    globalOrder_ = globalOrder;
    if (flags & FLAGS_RENDER_AS_3D) {
        is3D_ = true;
        // Without a visiting camera the depth keeps its earlier value, which
        // still sorts.
        if (const Camera* camera = Camera::getVisitingCamera()) {
            depth_ = camera->getDepthInView(modelViewTransform);
        }
    } else {
        is3D_ = false;
        depth_ = 0.0f;
    }
}

}  // namespace engine
