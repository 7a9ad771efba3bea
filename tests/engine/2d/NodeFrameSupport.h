#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace node_test {

// Draws a node into a 32 x 32 target whose projection maps node space one
// point to one pixel, with the origin at the bottom left.
class NodeFrameTest : public render_test::GpuTest {
protected:
    static constexpr int kSize = 32;

    void SetUp() override {
        GpuTest::SetUp();
        target = render_test::makeRenderTarget(kSize, kSize);
        engine::Director* director = engine::Director::getInstance();
        director->pushMatrix(kProjection);
        engine::Mat4 projection;
        engine::Mat4::createOrthographicOffCenter(0, kSize, 0, kSize, -1024, 1024, &projection);
        director->loadMatrix(kProjection, projection);
    }
    void TearDown() override {
        engine::Director::getInstance()->popMatrix(kProjection);
        target->release();
        GpuTest::TearDown();
    }

    // One frame of the node over black; answers the target's pixels.
    render_test::Bytes frame(engine::Node* node) {
        engine::Renderer* r = render_test::renderer();
        r->beginFrame();
        r->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr);
        r->setViewPort(0, 0, kSize, kSize);
        r->clearDrawStats();
        r->clear(uint32_t(engine::ClearFlag::COLOR), engine::Color4F(0, 0, 0, 1), 1.0f, 0,
                 -10000.0f);
        node->visit(r, engine::Mat4::IDENTITY, engine::Node::FLAGS_TRANSFORM_DIRTY);
        r->render();
        r->endFrame();
        return render_test::readBack(target);
    }

    // The pixel x from the left and y from the bottom.
    static render_test::Pixel at(const render_test::Bytes& pixels, int x, int y) {
        return render_test::pixelAt(pixels, kSize, x, kSize - 1 - y);
    }

    // A texture of width x height RGBA8888 pixels, rows top first (one
    // reference, the caller's).
    static engine::Texture2D* makeTexture(int width, int height, const std::vector<uint8_t>& rgba,
                                          bool premultiplied) {
        auto* texture = new engine::Texture2D();
        texture->initWithData(rgba.data(), int32_t(rgba.size()),
                              engine::backend::PixelFormat::RGBA8888,
                              engine::backend::PixelFormat::RGBA8888, width, height,
                              engine::Size(float(width), float(height)), premultiplied);
        texture->setAliasTexParameters();
        return texture;
    }

    static constexpr auto kProjection = engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION;
    engine::Texture2D* target = nullptr;
};

}  // namespace node_test
