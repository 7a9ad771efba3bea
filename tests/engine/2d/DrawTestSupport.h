#pragma once

#include <cstdint>
#include <memory>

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
        if (depthStencil_ != nullptr) depthStencil_->release();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Gives the canvas a depth-stencil attachment, cleared with the colour
    // every frame, for drawing that uses the stencil.
    void attachDepthStencil() {
        if (depthStencil_ == nullptr) {
            depthStencil_ = render_test::makeDepthStencilTarget(width_, height_);
        }
    }

    // One frame of the node over the clear colour; answers the target's
    // pixels.
    render_test::Bytes frame(engine::Node* node,
                             const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1)) {
        engine::Renderer* r = render_test::renderer();
        r->beginFrame();
        if (depthStencil_ != nullptr) {
            r->setRenderTarget(engine::RenderTargetFlag::ALL, target_, depthStencil_,
                               depthStencil_);
        } else {
            r->setRenderTarget(engine::RenderTargetFlag::COLOR, target_, nullptr, nullptr);
        }
        r->setViewPort(0, 0, width_, height_);
        r->clearDrawStats();
        node->visit(r, engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
        r->clear(
            uint32_t(depthStencil_ != nullptr ? engine::ClearFlag::ALL : engine::ClearFlag::COLOR),
            clear, 1.0f, 0, -10000.0f);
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
    engine::Texture2D* depthStencil_ = nullptr;
};

// A GPU test drawing on a 32 x 32 canvas with a depth-stencil attachment.
class CanvasTest : public render_test::GpuTest {
protected:
    static constexpr int kSize = 32;

    void SetUp() override {
        GpuTest::SetUp();
        canvas = std::make_unique<Canvas>(kSize, kSize);
        canvas->attachDepthStencil();
    }
    void TearDown() override {
        canvas.reset();
        GpuTest::TearDown();
    }

    render_test::Bytes frame(engine::Node* node,
                             const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1)) {
        return canvas->frame(node, clear);
    }
    render_test::Pixel at(const render_test::Bytes& pixels, int x, int y) const {
        return canvas->at(pixels, x, y);
    }

    std::unique_ptr<Canvas> canvas;
};

}  // namespace draw_test
