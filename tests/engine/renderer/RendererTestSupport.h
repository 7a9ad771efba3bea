#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/Types.h"

namespace engine {
class Node;
class Renderer;
class Texture2D;
namespace backend {
class ProgramState;
}
}  // namespace engine

namespace render_test {

using Bytes = std::vector<uint8_t>;
using Pixel = std::array<uint8_t, 4>;

// The process's headless GPU: a surfaceless OpenGL context behind the Metal
// stand-in, a layer with a 64 x 64 drawable handed to the backend, and the
// Director (whose renderer and texture cache the tests use). Made once; the
// Director lives until the process ends.
void ensureGpu();
// Runs the GPU work committed so far and every completion handler.
void waitForGpu();

// Bytes of the texture's level 0 as the GPU holds them, rows top first
// (RGBA for 8-bit colour formats, the 16-bit words for 16-bit formats).
Bytes readBack(engine::Texture2D* texture);
Pixel pixelAt(const Bytes& rgba, int width, int x, int y);
testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 2);

// A PNG file through libpng: colour type and bit depth as libpng names them.
Bytes makePng(uint32_t width, uint32_t height, int colorType, int bitDepth, const Bytes& rows);
// A PVR (version 3) file of one level: `pixelFormat` is the header's format
// code (channel names in the low word, their widths in the high word).
Bytes makePvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, const Bytes& pixels);

// A test with the GPU, failing on any message the GPU layer reports. Leaves
// the Director's renderer drawing into the drawable, as it found it, and
// the autorelease pool drained.
class GpuTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> takeMessages();

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

// The Director's renderer, initialised for drawing.
engine::Renderer* renderer();

// A render-target texture of width x height RGBA8888 pixels (one reference,
// the caller's).
engine::Texture2D* makeRenderTarget(int width, int height);
// A depth-stencil render target (D24S8) of width x height pixels (one
// reference, the caller's), to attach with a colour target of that size.
engine::Texture2D* makeDepthStencilTarget(int width, int height);
// A 1 x 1 opaque white texture (one reference, the caller's).
engine::Texture2D* makeWhiteTexture();
// A texture of width x height RGBA8888 pixels, rows top first, sampled
// nearest so that drawn pixels show whole texels (one reference, the
// caller's).
engine::Texture2D* makeTexture(int width, int height, const Bytes& rgba,
                               bool premultiplied = false);
// A program state (one reference, the caller's) of the textured, coloured
// built-in program for vertices in pixels of a width x height target, with
// the texture bound and the 24-byte vertex layout.
engine::backend::ProgramState* makeSpriteState(engine::Texture2D* texture, int width, int height);
// A quad over the rectangle, in one colour.
engine::TexturedQuad makeQuad(const engine::Rect& rect, const engine::Color4B& color);

// A render target of width x height pixels that nodes are drawn into, one
// frame at a time, and read back. Its own projection maps node space one
// point to one pixel, origin at the bottom left: the canvas loads it on the
// Director's projection stack for its lifetime. With `DIRECTOR` the
// Director's projection is left as it is. Needs the GPU (a GpuTest).
class Canvas {
public:
    enum class Projection { ONE_POINT_ONE_PIXEL, DIRECTOR };

    Canvas(int width, int height, Projection projection = Projection::ONE_POINT_ONE_PIXEL);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Loads the canvas's projection again, as after a restart of the
    // Director, which empties the matrix stacks.
    void loadProjection();
    // Gives the canvas a depth-stencil attachment, cleared with the colour
    // every frame, for drawing that uses depth or the stencil.
    void attachDepthStencil();

    // Starts a frame into the target with its clear queued first; what is
    // visited until `finish` is drawn over the clear colour.
    void begin(const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1));
    void visit(engine::Node* node);
    // Renders the frame; answers the target's pixels.
    Bytes finish();
    // One frame of the node.
    Bytes frame(engine::Node* node, const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1));

    // The pixel x from the left and y from the bottom.
    Pixel at(const Bytes& pixels, int x, int y) const;
    engine::Texture2D* target() const { return target_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    Projection projection_;
    engine::Texture2D* target_;
    engine::Texture2D* depthStencil_ = nullptr;
    // The renderer's targets before `begin`, given back by `finish`, so a
    // later Director frame never clears a canvas that is gone.
    engine::RenderTargetFlag previousFlags_{};
    engine::Texture2D* previousTargets_[3] = {nullptr, nullptr, nullptr};
};

// A GPU test drawing on a canvas, kSize pixels square unless a derived
// fixture asks for another.
class CanvasTest : public GpuTest {
protected:
    static constexpr int kSize = 32;

    explicit CanvasTest(int size = kSize, bool depthStencil = false,
                        Canvas::Projection projection = Canvas::Projection::ONE_POINT_ONE_PIXEL)
        : size_(size), depthStencil_(depthStencil), projection_(projection) {}

    void SetUp() override;
    void TearDown() override;

    Bytes frame(engine::Node* node, const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1)) {
        return canvas->frame(node, clear);
    }
    Pixel at(const Bytes& pixels, int x, int y) const { return canvas->at(pixels, x, y); }

    std::unique_ptr<Canvas> canvas;

private:
    int size_;
    bool depthStencil_;
    Canvas::Projection projection_;
};

}  // namespace render_test
