#include "engine/platform/GLView.h"

#include <cstdint>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/Mat4.h"

namespace engine {

GLView::GLView() = default;

GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    screenSize_ = Size(width, height);
    if (designResolutionSize_.width == 0.0f && designResolutionSize_.height == 0.0f) {
        designResolutionSize_ = screenSize_;
    }
}

Size GLView::getVisibleSize() const {
    return designResolutionSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    return Vec2(0.0f, 0.0f);
}

Rect GLView::getVisibleRect() const {
    const Vec2 origin = getVisibleOrigin();
    const Size size = getVisibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

Rect GLView::getSafeAreaRect() const {
    return getVisibleRect();
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    Viewport viewport;
    viewport.x = static_cast<int32_t>(x * scaleX_ + viewPortRect_.origin.x);
    viewport.y = static_cast<int32_t>(y * scaleY_ + viewPortRect_.origin.y);
    viewport.width = static_cast<uint32_t>(w * scaleX_);
    viewport.height = static_cast<uint32_t>(h * scaleY_);
    Camera::setDefaultViewport(viewport);
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
    if (scene) scene->render(renderer, Mat4::IDENTITY, nullptr);
}

}  // namespace engine
