#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "system/metal/Metal.h"

namespace gpu_test {

// a_position (float2, location 0) straight to clip space.
extern const std::string kPositionVertex;
// Writes the vec4 uniform u_color (offset 0, 16 bytes).
extern const std::string kColorFragment;

// Runs an engine-style GLSL source through the project's translator and
// returns its output; `offsets` receives each uniform's reported byte offset
// and `total` the reported block size.
std::string translate(bool vertex, const std::string& source,
                      std::map<std::string, int>* offsets = nullptr, int* total = nullptr);

using Pixel = std::array<uint8_t, 4>;

// Opaque colours as a BGRA8 target holds them.
inline constexpr Pixel kRedBGRA{0, 0, 255, 255};
inline constexpr Pixel kGreenBGRA{0, 255, 0, 255};
inline constexpr Pixel kBlackBGRA{0, 0, 0, 255};

// Pixels read back from a texture, rows top first.
struct Image {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t bytesPerPixel = 4;
    std::vector<uint8_t> bytes;

    Pixel at(std::size_t x, std::size_t y) const;
};

testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 1);

// A headless device with validation on. Every message the GPU layer reports
// fails the test unless the test takes it with takeMessages().
class GpuFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    mtl::Ptr<mtl::Texture> makeTarget(std::size_t width, std::size_t height,
                                      mtl::PixelFormat format = mtl::PixelFormat::BGRA8Unorm);
    mtl::Ptr<mtl::Function> makeFunction(const std::string& source);
    // Position-only vertex layout: attribute 0 Float2 from buffer 0, stride 8.
    static mtl::VertexDescriptor positionLayout();
    mtl::Ptr<mtl::RenderPipelineState> makePipeline(
        const std::string& vertexSource, const std::string& fragmentSource,
        const std::function<void(mtl::RenderPipelineDescriptor&)>& adjust = {});
    mtl::Ptr<mtl::Buffer> makeBuffer(const void* bytes, std::size_t length);
    mtl::Ptr<mtl::Buffer> makeBuffer(const std::vector<float>& values);
    // Four vertices for a triangle strip over the whole clip space.
    mtl::Ptr<mtl::Buffer> fullScreenQuad();

    // One committed command buffer with one pass into `target`, cleared to
    // `clear`; `encode` records the draws.
    void renderPass(const mtl::Ptr<mtl::Texture>& target, mtl::ClearColor clear,
                    const std::function<void(mtl::RenderCommandEncoder&)>& encode);
    // Fills the whole target with `color` through kColorFragment.
    void encodeFill(mtl::RenderCommandEncoder& encoder, const std::array<float, 4>& color);

    Image readPixels(mtl::Texture& texture);
    std::vector<std::string> takeMessages();

    mtl::Ptr<mtl::Device> device;
    mtl::Ptr<mtl::CommandQueue> queue;

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
    mtl::Ptr<mtl::RenderPipelineState> fillPipeline_;
    mtl::Ptr<mtl::Buffer> quad_;
};

// True when some message contains `part`.
bool contains(const std::vector<std::string>& messages, const std::string& part);

}  // namespace gpu_test
