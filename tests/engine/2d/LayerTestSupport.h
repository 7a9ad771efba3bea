#pragma once

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace layer_test {

// Draws a node tree into a 32 x 32 colour target with a depth-stencil
// attachment; the projection maps node space one point to one pixel with
// the origin at the bottom left.
class DrawTest : public render_test::GpuTest {
protected:
    static constexpr int kSize = 32;

    void SetUp() override {
        GpuTest::SetUp();
        target = render_test::makeRenderTarget(kSize, kSize);
        depthStencil = render_test::makeDepthStencilTarget(kSize, kSize);
        engine::Director* director = engine::Director::getInstance();
        director->pushMatrix(kProjection);
        engine::Mat4 projection;
        engine::Mat4::createOrthographicOffCenter(0, kSize, 0, kSize, -1024, 1024, &projection);
        director->loadMatrix(kProjection, projection);
    }
    void TearDown() override {
        engine::Director::getInstance()->popMatrix(kProjection);
        target->release();
        depthStencil->release();
        GpuTest::TearDown();
    }

    // One frame of the node over the clear colour; answers the pixels.
    render_test::Bytes frame(engine::Node* node,
                             const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1)) {
        engine::Renderer* r = render_test::renderer();
        r->beginFrame();
        r->setRenderTarget(engine::RenderTargetFlag::ALL, target, depthStencil, depthStencil);
        r->setViewPort(0, 0, kSize, kSize);
        r->clearDrawStats();
        r->clear(uint32_t(engine::ClearFlag::ALL), clear, 1.0f, 0, -10000.0f);
        node->visit(r, engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
        r->render();
        r->endFrame();
        return render_test::readBack(target);
    }

    // The pixel x from the left and y from the bottom.
    static render_test::Pixel at(const render_test::Bytes& pixels, int x, int y) {
        return render_test::pixelAt(pixels, kSize, x, kSize - 1 - y);
    }

    static constexpr auto kProjection = engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION;

    engine::Texture2D* target = nullptr;
    engine::Texture2D* depthStencil = nullptr;
};

}  // namespace layer_test
