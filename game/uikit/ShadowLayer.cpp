#include "game/uikit/ShadowLayer.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVUtils.h"

namespace {

float windowHeight() { return engine::Director::getInstance()->getWinSize().height; }

// Where a point of the design (y measured down from the top) falls in the
// frame's pixels, counted from the top left as the shader sees them. The
// view's current scale and viewport, not a scale kept from start-up: a
// desktop window resized after the layer was made shows the design larger,
// or letterboxed, and the light has to stay on what it points at.
struct FrameMapping {
    float scale = 1.0f;
    engine::Vec2 origin;
};

FrameMapping frameMapping() {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr || !(view->getScaleX() > 0.0f)) {
        return {GVUtils::getDesignToFrameScale(), engine::Vec2::ZERO};
    }
    const engine::Rect& viewport = view->getViewPortRect();
    const float top = view->getFrameSize().height - viewport.origin.y - viewport.size.height;
    return {view->getScaleX(), engine::Vec2(viewport.origin.x, top)};
}

void setUniform(engine::backend::ProgramState* state, const char* name, const void* data,
                size_t size) {
    state->setUniform(state->getUniformLocation(name), data, size);
}

}  // namespace

ShadowLayer* ShadowLayer::create(float x, float y, float lightSize, float darkness,
                                 float duration) {
    auto* layer = new (std::nothrow) ShadowLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->init(x, y, lightSize, darkness, duration)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ShadowLayer::init(float x, float y, float lightSize, float darkness, float duration) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 180))) return false;
    // The colour layer lays its vertices out again for the new program.
    if (engine::backend::ProgramState* state = GVUtils::createSpotlightState()) {
        setProgramState(state);
        state->release();
    }
    const FrameMapping frame = frameMapping();
    scale_ = frame.scale;
    const float fromTop = windowHeight() - y;
    lightPosition_ = engine::Vec2(x, fromTop);
    lightSize_ = 0.75f * lightSize;
    sizeChange_ = 0.25f * lightSize;
    darkness_ = 0;
    darknessChange_ = darkness;
    darknessPoint_ = engine::Vec2(0, 0);
    elapsed_ = 0;
    duration_ = duration;
    done_ = false;
    closing_ = false;
    lightPixelPosition_ = frame.origin + engine::Vec2(scale_ * x, scale_ * fromTop);
    scheduleUpdate();
    return true;
}

void ShadowLayer::setLightPosition(float x, float y) {
    lightPosition_ = engine::Vec2(x, windowHeight() - y);
}

void ShadowLayer::close(float duration) {
    sizeChange_ = 0.5f * lightSize_;
    darknessChange_ = darkness_;
    duration_ = duration;
    elapsed_ = 0;
    done_ = false;
    closing_ = true;
}

void ShadowLayer::update(float dt) {
    if (elapsed_ < duration_) {
        const float k = dt / duration_;
        if (closing_) {
            lightSize_ += sizeChange_ * k;
            darkness_ -= darknessChange_ * k;
        } else {
            lightSize_ -= sizeChange_ * k;
            darkness_ += darknessChange_ * k;
        }
        elapsed_ += dt;
    } else if (!done_) {
        if (closing_) {
            lightSize_ = 3.0f * sizeChange_;
            darkness_ = 0;
            // Holds itself until the frame is over: removal may free it.
            retain();
            removeFromParentAndCleanup(true);
            release();
            return;
        }
        lightSize_ = 2.0f * sizeChange_;
        darkness_ = darknessChange_;
        done_ = true;
    }

    darknessPoint_ = engine::Vec2(darkness_, 0);
    const FrameMapping frame = frameMapping();
    scale_ = frame.scale;
    lightPixelPosition_ = frame.origin + lightPosition_ * scale_;
    engine::backend::ProgramState* state = getProgramState();
    if (state == nullptr) return;
    const float position[2] = {lightPixelPosition_.x, lightPixelPosition_.y};
    const float size = lightSize_ * scale_;
    const float point[2] = {darknessPoint_.x, darknessPoint_.y};
    setUniform(state, "position", position, sizeof(position));
    setUniform(state, "lightSize", &size, sizeof(size));
    setUniform(state, "darkness", &darkness_, sizeof(darkness_));
    setUniform(state, "darknessPoint", point, sizeof(point));
}
