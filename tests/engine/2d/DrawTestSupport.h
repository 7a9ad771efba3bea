#pragma once

#include <cstdint>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace draw_test {

// A render target of width x height pixels onto which node space maps one
// point to one pixel, origin at the bottom left. Needs the GPU (a
// render_test::GpuTest); the Director's projection is replaced while the
// canvas lives.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), target_(render_test::makeRenderTarget(width, height)) {
        engine::Director* director = engine::Director::getInstance();
        director->pushMatrix(kProjection);
        engine::Mat4 projection;
        engine::Mat4::createOrthographicOffCenter(0, float(width), 0, float(height), -1024, 1024,
                                                  &projection);
        director->loadMatrix(kProjection, projection);
    }
    ~Canvas() {
        engine::Director::getInstance()->popMatrix(kProjection);
        target_->release();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // One frame of the node over black; answers the target's pixels.
    render_test::Bytes frame(engine::Node* node) {
        engine::Renderer* r = render_test::renderer();
        r->beginFrame();
        r->setRenderTarget(engine::RenderTargetFlag::COLOR, target_, nullptr, nullptr);
        r->setViewPort(0, 0, width_, height_);
        r->clearDrawStats();
        node->visit(r, engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
        r->clear(uint32_t(engine::ClearFlag::COLOR), engine::Color4F(0, 0, 0, 1), 1.0f, 0,
                 -10000.0f);
        r->render();
        r->endFrame();
        return render_test::readBack(target_);
    }

    // The pixel x from the left and y from the bottom.
    render_test::Pixel at(const render_test::Bytes& pixels, int x, int y) const {
        return render_test::pixelAt(pixels, width_, x, height_ - 1 - y);
    }

private:
    static constexpr auto kProjection = engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION;
    int width_;
    int height_;
    engine::Texture2D* target_;
};

}  // namespace draw_test
