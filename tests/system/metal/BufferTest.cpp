/*
 * Checks that bytes written to a buffer from the CPU reach the GPU, whether the buffer shares the
 * GPU's storage or keeps a copy of its own. Each test fills a buffer with a triangle covering one
 * half of a small target, draws it and reads back a pixel near the top and one near the bottom.
 * The storage modes run through one parameterized test; the other two cover buffers created or
 * released on a thread other than the GL one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "GpuFixture.h"
#include "system/metal/Testing.h"

namespace gpu_test {
namespace {

using mtl::Ptr;

class BufferTest : public GpuFixture {};

// Triangles covering the upper and the lower half of clip space.
const std::vector<float> kUpperHalf{-1, 0, 3, 0, -1, 2};
// Both triangles reach x = 3 so that the slanted edge crosses x = 1 exactly at y = 1 or -1, which
// lets one triangle fill its whole half.
const std::vector<float> kLowerHalf{-1, 0, 3, 0, -1, -2};

// Buffers made while it lives keep a CPU copy.
struct KeepCopies {
    // The setting is global, and the destructor turns it off rather than restoring the earlier
    // value, so these must not be nested.
    explicit KeepCopies(bool keep) { mtl::testing::keepBufferCopies(keep); }
    ~KeepCopies() { mtl::testing::keepBufferCopies(false); }
};

// The values must fit in the buffer, as nothing here checks its length. didModifyRange announces
// the bytes just written, which a buffer with its own copy needs before the GPU can see them.
void write(mtl::Buffer& buffer, const std::vector<float>& values) {
    std::memcpy(buffer.contents(), values.data(), values.size() * sizeof(float));
    buffer.didModifyRange(0, values.size() * sizeof(float));
}

bool allZero(const mtl::Buffer& buffer) {
    const auto* bytes = static_cast<const uint8_t*>(buffer.contents());
    return std::all_of(bytes, bytes + buffer.length(), [](uint8_t b) { return b == 0; });
}

// One storage mode, whether copies are forced while the buffer is made, and the sharing expected
// as a result.
struct StorageCase {
    const char* name;
    mtl::ResourceOptions options;
    bool keepCopies;
    bool sharesGPUStorage;
};

const StorageCase kStorageCases[] = {
    {"SharedMapsGLStorage", mtl::ResourceOptions::StorageModeShared, false, true},
    {"SharedWithCopiesForced", mtl::ResourceOptions::StorageModeShared, true, false},
    {"ManagedKeepsACopy", mtl::ResourceOptions::StorageModeManaged, false, false},
};

class BufferStorageTest : public GpuFixture, public testing::WithParamInterface<StorageCase> {
protected:
    // Draws `buffer`'s triangle in `color` over black and checks which half
    // of a 16x16 target came out coloured.
    void expectDrawn(const Ptr<mtl::Buffer>& buffer, const std::array<float, 4>& color,
                     const Pixel& expected, bool upper) {
        auto target = makeTarget(16, 16);
        renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
            e.setRenderPipelineState(pipeline_);
            e.setVertexBuffer(buffer, 0, 0);
            e.setFragmentBytes(color.data(), sizeof color, 1);
            e.drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
        });
        // Row 0 is the top of the image. Checking both rows catches a draw from stale vertices,
        // which would colour the wrong half.
        const Image image = readPixels(*target);
        EXPECT_EQ(image.at(8, 0), upper ? expected : kBlackBGRA);
        EXPECT_EQ(image.at(8, 15), upper ? kBlackBGRA : expected);
    }

    void SetUp() override {
        GpuFixture::SetUp();
        pipeline_ = makePipeline(kPositionVertex, kColorFragment);
    }

    Ptr<mtl::RenderPipelineState> pipeline_;
};

TEST_P(BufferStorageTest, WritesAfterCreationAndBetweenCommandBuffersReachTheGPU) {
    const StorageCase& c = GetParam();
    Ptr<mtl::Buffer> buffer;
    {
        // Only the creation happens under the forced setting; the writes and draws below run after
        // it is switched off again.
        KeepCopies keep(c.keepCopies);
        buffer = device->newBufferWithLength(kUpperHalf.size() * sizeof(float), c.options);
    }
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->sharesGPUStorage(), c.sharesGPUStorage);
    EXPECT_TRUE(allZero(*buffer));
    // Kept to show at the end that writes and draws leave the address unchanged, so a caller may
    // hold on to it.
    const void* contents = buffer->contents();

    write(*buffer, kUpperHalf);
    expectDrawn(buffer, {1, 0, 0, 1}, kRedBGRA, true);
    // Overwrites the same bytes after the first draw has been read back; if the GPU still had the
    // old ones, green would appear in the top row.
    write(*buffer, kLowerHalf);
    expectDrawn(buffer, {0, 1, 0, 1}, kGreenBGRA, false);
    // Unchanged bytes are drawn again as they are.
    expectDrawn(buffer, {1, 0, 0, 1}, kRedBGRA, false);
    EXPECT_EQ(buffer->contents(), contents);
}

INSTANTIATE_TEST_SUITE_P(Storage, BufferStorageTest, testing::ValuesIn(kStorageCases),
                         [](const testing::TestParamInfo<StorageCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(info.param.name);
                         });

TEST_F(BufferTest, BufferMadeOffTheGLThreadKeepsACopyAndDraws) {
    Ptr<mtl::Buffer> buffer;
    // Asks for the same shared mode that maps GL storage in the parameterized test, so the thread
    // is what makes the difference. The join makes the buffer visible to this thread before it is
    // examined.
    std::thread([&] {
        buffer = device->newBufferWithLength(kUpperHalf.size() * sizeof(float),
                                             mtl::ResourceOptions::StorageModeShared);
        write(*buffer, kUpperHalf);
    }).join();
    ASSERT_TRUE(buffer);
    EXPECT_FALSE(buffer->sharesGPUStorage());
    // Reported once per process, so an earlier test may have taken it.
    takeMessages();

    auto pipeline = makePipeline(kPositionVertex, kColorFragment);
    auto target = makeTarget(16, 16);
    const float red[4] = {1, 0, 0, 1};
    renderPass(target, mtl::ClearColorMake(0, 0, 0, 1), [&](mtl::RenderCommandEncoder& e) {
        e.setRenderPipelineState(pipeline);
        e.setVertexBuffer(buffer, 0, 0);
        e.setFragmentBytes(red, sizeof red, 1);
        e.drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
    });
    const Image image = readPixels(*target);
    EXPECT_EQ(image.at(8, 0), kRedBGRA);
    EXPECT_EQ(image.at(8, 15), kBlackBGRA);
}

TEST_F(BufferTest, MappedBufferReleasedOffTheGLThreadIsDeletedAtTheNextDrain) {
    auto buffer = makeBuffer(kUpperHalf);
    // Without mapped storage the release below would not exercise the case this test is about.
    ASSERT_TRUE(buffer->sharesGPUStorage());
    auto target = makeTarget(16, 16);
    auto pipeline = makePipeline(kPositionVertex, kColorFragment);
    const float red[4] = {1, 0, 0, 1};
    // The command buffer keeps the buffer alive until it has run; the last
    // reference goes on another thread.
    auto commandBuffer = queue->commandBuffer();
    auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].clearColor = mtl::ClearColorMake(0, 0, 0, 1);
    auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(buffer, 0, 0);
    encoder->setFragmentBytes(red, sizeof red, 1);
    encoder->drawPrimitives(mtl::PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    // Dropped before the commit, so that the encoder handle does not keep anything alive.
    encoder.reset();
    // The move leaves this thread's pointer empty, and the reset inside the lambda then gives up
    // the test's reference over there. The draw is already encoded but not yet committed.
    std::thread([moved = std::move(buffer)]() mutable { moved.reset(); }).join();
    commandBuffer->commit();
    commandBuffer.reset();
    device->waitIdle();

    // Red in the top half shows that the draw still read the triangle after the test had let go of
    // it.
    const Image image = readPixels(*target);
    EXPECT_EQ(image.at(8, 0), kRedBGRA);
    EXPECT_EQ(image.at(8, 15), kBlackBGRA);
}

}  // namespace
}  // namespace gpu_test
