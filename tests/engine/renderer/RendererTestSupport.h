#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {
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
// A program state (one reference, the caller's) of the textured, coloured
// built-in program for vertices in pixels of a width x height target, with
// the texture bound and the 24-byte vertex layout.
engine::backend::ProgramState* makeSpriteState(engine::Texture2D* texture, int width, int height);
// A quad over the rectangle, in one colour.
engine::TexturedQuad makeQuad(const engine::Rect& rect, const engine::Color4B& color);

}  // namespace render_test
