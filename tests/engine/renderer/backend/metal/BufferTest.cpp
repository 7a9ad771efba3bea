/*
 * Checks how a backend buffer maps CPU writes onto Metal storage, by comparing the native buffer's
 * identity and its bytes after each write. Dynamic buffers are driven through beginFrame and
 * endFrame of a command buffer, because the frame boundary is what makes them change copy; static
 * buffers are written with no frame at all. The bytes are read straight through the native
 * contents pointer, so no draw is needed. Each test releases what it created, the buffer before
 * the command buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MetalTestSupport.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "system/metal/Buffer.h"

using namespace engine::backend;

namespace {

using BufferTest = backend_test::MetalTest;

// Returns a copy, so a later write to the buffer cannot change a result already taken. Nothing
// checks size here: it must not exceed the buffer's length.
std::vector<uint8_t> contents(const mtl::Ptr<mtl::Buffer>& buffer, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(buffer->contents());
    return std::vector<uint8_t>(bytes, bytes + size);
}

TEST_F(BufferTest, DynamicBufferMovesToTheNextCopyOncePerFrame) {
    auto* commands = static_cast<CommandBufferMTL*>(backend_test::device().newCommandBuffer());
    auto* buffer = static_cast<BufferMTL*>(
        backend_test::device().newBuffer(4, BufferType::VERTEX, BufferUsage::DYNAMIC));
    ASSERT_NE(buffer, nullptr);

    std::vector<mtl::Buffer*> copies;
    for (int frame = 0; frame < 4; ++frame) {
        commands->beginFrame();
        mtl::Buffer* copy = nullptr;
        // The first write of a frame settles which copy is used; the other two must land in that
        // same one.
        for (uint8_t write = 0; write < 3; ++write) {
            const uint8_t bytes[4] = {uint8_t(frame), write, 0, 0};
            buffer->updateData(bytes, 4);
            if (copy == nullptr) copy = buffer->getMTLBuffer().get();
            EXPECT_EQ(buffer->getMTLBuffer().get(), copy) << "frame " << frame;
        }
        // The last write wins: frame 1 must end with the bytes {1, 2}.
        EXPECT_EQ(contents(buffer->getMTLBuffer(), 2), (std::vector<uint8_t>{uint8_t(frame), 2}));
        copies.push_back(copy);
        commands->endFrame();
    }
    // Three copies rotate, so frames 0, 1 and 2 each get their own and frame 3 is back at the
    // first.
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);
    EXPECT_NE(copies[0], copies[2]);
    EXPECT_EQ(copies[3], copies[0]);

    buffer->release();
    commands->release();
}

// An upload between frames is the next frame's: it leaves the committed
// frame's copy alone and is still there for that next frame's draws.
TEST_F(BufferTest, DynamicBufferWrittenBetweenFramesGoesToTheNextFramesCopy) {
    auto* commands = static_cast<CommandBufferMTL*>(backend_test::device().newCommandBuffer());
    auto* buffer = static_cast<BufferMTL*>(
        backend_test::device().newBuffer(4, BufferType::VERTEX, BufferUsage::DYNAMIC));
    ASSERT_NE(buffer, nullptr);

    commands->beginFrame();
    const uint8_t drawn[4] = {1, 1, 1, 1};
    buffer->updateData(drawn, 4);
    // Holding a reference keeps this storage alive and its address taken, so the comparisons below
    // stay meaningful.
    const mtl::Ptr<mtl::Buffer> committed = buffer->getMTLBuffer();
    commands->endFrame();

    const uint8_t between[4] = {2, 2, 2, 2};
    buffer->updateData(between, 4);
    EXPECT_EQ(contents(committed, 4), (std::vector<uint8_t>{1, 1, 1, 1}));

    commands->beginFrame();
    const uint8_t tail[2] = {3, 3};
    // Rewrites bytes 2 and 3 alone. The leading 2, 2 expected below can come only from the upload
    // made between the frames.
    buffer->updateSubData(tail, 2, 2);
    EXPECT_NE(buffer->getMTLBuffer().get(), committed.get());
    EXPECT_EQ(contents(buffer->getMTLBuffer(), 4), (std::vector<uint8_t>{2, 2, 3, 3}));
    EXPECT_EQ(contents(committed, 4), (std::vector<uint8_t>{1, 1, 1, 1}));
    commands->endFrame();

    buffer->release();
    commands->release();
}

TEST_F(BufferTest, StaticBufferIsWrittenInPlace) {
    auto* buffer = static_cast<BufferMTL*>(
        backend_test::device().newBuffer(24, BufferType::INDEX, BufferUsage::STATIC));
    const std::vector<uint8_t> first(24, 1);
    buffer->updateData(first.data(), first.size());
    const mtl::Buffer* storage = buffer->getMTLBuffer().get();
    const uint8_t second[4] = {7, 7, 7, 7};
    buffer->updateSubData(second, 16, 4);

    EXPECT_EQ(buffer->getMTLBuffer().get(), storage);
    std::vector<uint8_t> expected(24, 1);
    std::memset(expected.data() + 16, 7, 4);
    EXPECT_EQ(contents(buffer->getMTLBuffer(), 24), expected);
    buffer->release();
}

TEST_F(BufferTest, WritesPastTheEndAreRefused) {
    auto* buffer = static_cast<BufferMTL*>(
        backend_test::device().newBuffer(8, BufferType::VERTEX, BufferUsage::STATIC));
    const std::vector<uint8_t> bytes(16, 5);
    buffer->updateData(bytes.data(), 9);
    buffer->updateSubData(bytes.data(), 6, 4);
    // size_t(-2) + 4 wraps to 2, which a plain "offset + size <= 8" test would let through.
    buffer->updateSubData(bytes.data(), size_t(-2), 4);  // an offset that wraps around
    // A refused write is dropped whole, not cut to fit: offset 6 with 4 bytes would reach 10, and
    // bytes 6 and 7 still read 0.
    EXPECT_EQ(contents(buffer->getMTLBuffer(), 8), std::vector<uint8_t>(8, 0));
    buffer->updateSubData(bytes.data(), 4, 4);  // ends exactly at the end
    EXPECT_EQ(contents(buffer->getMTLBuffer(), 8), (std::vector<uint8_t>{0, 0, 0, 0, 5, 5, 5, 5}));
    EXPECT_TRUE(backend_test::containsText(takeLogLines(), "passes the end"));
    buffer->release();

    EXPECT_EQ(backend_test::device().newBuffer(0, BufferType::VERTEX, BufferUsage::STATIC),
              nullptr);
    takeGpuMessages();
}

}  // namespace
