/*
 * Checks when command buffers run and when their completion handlers are called: in which order,
 * on which thread, and after which work. Handlers run off the test thread, so tests share results
 * through a mutex, atomics or semaphores, or read them after waitIdle. Work committed off the GL
 * thread waits until that thread pumps or waits for idle. Holding completions back lets a test
 * observe frames that are committed but not yet reported as finished.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "GpuFixture.h"
#include "system/metal/Testing.h"

namespace gpu_test {
namespace {

class CommandBufferTest : public GpuFixture {
protected:
    // Lifts the hold even if a failed assertion left a test early, so that it cannot carry over
    // into the next one.
    void TearDown() override {
        mtl::testing::holdCompletions(false);
        GpuFixture::TearDown();
    }
};

TEST_F(CommandBufferTest, HandlersRunOffTheCallingThreadInOrder) {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // The id is copied because the parameter is gone once record returns; the containers are
    // captured by reference and outlive the handlers, as the test waits for idle.
    auto record = [&](int id) {
        return [&, id](mtl::CommandBuffer*) {
            std::lock_guard lock(mutex);
            order.push_back(id);
            threads.push_back(std::this_thread::get_id());
        };
    };
    auto first = queue->commandBuffer();
    auto second = queue->commandBuffer();
    first->addCompletedHandler(record(1));
    first->addCompletedHandler(record(2));
    second->addCompletedHandler(record(3));
    first->enqueue();
    second->enqueue();
    first->commit();
    second->commit();
    device->waitIdle();

    // Handlers of one buffer run in the order they were added, and those of the second buffer
    // follow the first's.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(CommandBufferTest, HandlerGetsItsBufferAndSeesTheWorkDone) {
    auto target = makeTarget(2, 2);
    auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
    pass.colorAttachments[0].clearColor = mtl::ClearColorMake(0, 0, 1, 1);
    auto commandBuffer = queue->commandBuffer();
    auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // No draw is needed: the pass's clear load action alone colours the target.
    encoder->endEncoding();
    mtl::CommandBuffer* seen = nullptr;
    commandBuffer->addCompletedHandler([&](mtl::CommandBuffer* b) { seen = b; });
    commandBuffer->commit();
    device->waitIdle();
    EXPECT_EQ(seen, commandBuffer.get());
    // Pixels are read as blue, green, red, alpha, so a blue clear gives 255 in the first byte.
    EXPECT_EQ(readPixels(*target).at(1, 1), (Pixel{255, 0, 0, 255}));
}

TEST_F(CommandBufferTest, CommitInsideAHandlerRunsAtTheNextPump) {
    auto committedInHandler = mtl::dispatch_semaphore_create(0);
    std::atomic<bool> innerRan{false};
    auto outer = queue->commandBuffer();
    outer->addCompletedHandler([&](mtl::CommandBuffer*) {
        auto inner = queue->commandBuffer();
        inner->addCompletedHandler([&](mtl::CommandBuffer*) { innerRan = true; });
        inner->commit();
        mtl::dispatch_semaphore_signal(committedInHandler);
    });
    outer->commit();
    // Makes sure the inner commit has happened; otherwise the pump below could come too early to
    // find it.
    mtl::dispatch_semaphore_wait(committedInHandler, mtl::DISPATCH_TIME_FOREVER);
    // Committed off the GL thread, the inner buffer waits for a pump.
    EXPECT_FALSE(innerRan);
    device->pump();
    device->waitIdle();
    EXPECT_TRUE(innerRan);
}

TEST_F(CommandBufferTest, FourthFrameWaitBlocksUntilAFrameCompletes) {
    // Three slots, as for three frames in flight: each turn of the loop takes one, bringing the
    // count from 3 to 0.
    auto frames = mtl::dispatch_semaphore_create(3);
    std::atomic<int> completed{0};
    mtl::testing::holdCompletions(true);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(mtl::dispatch_semaphore_wait(frames, mtl::DISPATCH_TIME_FOREVER), 0);
        auto commandBuffer = queue->commandBuffer();
        // The semaphore handle is captured by value, so the handler has its own copy rather than a
        // reference to the local.
        commandBuffer->addCompletedHandler([&, frames](mtl::CommandBuffer*) {
            ++completed;
            mtl::dispatch_semaphore_signal(frames);
        });
        commandBuffer->commit();
    }
    // Every frame ran on the GPU side, yet none has completed: no slot is free.
    EXPECT_NE(mtl::dispatch_semaphore_wait(frames, mtl::DISPATCH_TIME_NOW), 0);
    EXPECT_EQ(completed, 0);

    std::atomic<bool> fourthStarted{false};
    std::thread fourth([&] {
        mtl::dispatch_semaphore_wait(frames, mtl::DISPATCH_TIME_FOREVER);
        fourthStarted = true;
    });
    // Whether or not the thread has reached its wait by now, the first completion gives it a slot.
    // If none came, the join would never return.
    mtl::testing::holdCompletions(false);
    fourth.join();
    EXPECT_TRUE(fourthStarted);
    // The count goes up before the signal, so it is at least 1 once the fourth wait succeeds; the
    // other two frames may still be pending.
    EXPECT_GE(completed, 1);
}

TEST_F(CommandBufferTest, SemaphoreCountsAndTimesOut) {
    // A negative starting count yields an empty handle.
    EXPECT_FALSE(mtl::dispatch_semaphore_create(-1));
    auto semaphore = mtl::dispatch_semaphore_create(1);
    EXPECT_EQ(mtl::dispatch_semaphore_wait(semaphore, mtl::DISPATCH_TIME_NOW), 0);
    EXPECT_NE(mtl::dispatch_semaphore_wait(semaphore, mtl::DISPATCH_TIME_NOW), 0);
    EXPECT_NE(mtl::dispatch_semaphore_wait(semaphore, 1000), 0);  // 1 µs
    // The two waits that timed out took nothing from the count: it goes from 0 to 2 here, and
    // exactly two more waits succeed.
    mtl::dispatch_semaphore_signal(semaphore);
    mtl::dispatch_semaphore_signal(semaphore);
    EXPECT_EQ(mtl::dispatch_semaphore_wait(semaphore, mtl::DISPATCH_TIME_NOW), 0);
    EXPECT_EQ(mtl::dispatch_semaphore_wait(semaphore, mtl::DISPATCH_TIME_NOW), 0);
}

TEST_F(CommandBufferTest, BuffersCommittedElsewhereRunInCommitOrder) {
    auto target = makeTarget(1, 1);
    // Encodes on the test thread and returns the buffer uncommitted, so that only the commits
    // happen elsewhere.
    auto clearTo = [&](float red) {
        auto pass = mtl::RenderPassDescriptor::renderPassDescriptor();
        pass.colorAttachments[0].texture = target;
        pass.colorAttachments[0].loadAction = mtl::LoadAction::Clear;
        pass.colorAttachments[0].clearColor = mtl::ClearColorMake(red, 0, 0, 1);
        auto commandBuffer = queue->commandBuffer();
        commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        return commandBuffer;
    };
    auto a = clearTo(0.25f);
    auto b = clearTo(1.0f);
    std::thread([&] {
        a->commit();
        b->commit();
    }).join();
    device->waitIdle();
    // Both buffers clear the same pixel, so the later one decides it: full red means b ran last,
    // while the reverse order would leave about 64.
    EXPECT_EQ(readPixels(*target).at(0, 0), (Pixel{0, 0, 255, 255}));
}

TEST_F(CommandBufferTest, MisuseIsReported) {
    auto commandBuffer = queue->commandBuffer();
    auto encoder = commandBuffer->blitCommandEncoder();
    // This is reported but still counts as a commit, which is why the next call gets the "already
    // committed" message and the later ones are refused too.
    commandBuffer->commit();  // encoder still open
    commandBuffer->commit();
    commandBuffer->addCompletedHandler([](mtl::CommandBuffer*) {});
    encoder->endEncoding();
    EXPECT_FALSE(commandBuffer->blitCommandEncoder());
    device->waitIdle();
    auto messages = takeMessages();
    EXPECT_TRUE(contains(messages, "an encoder is still open"));
    EXPECT_TRUE(contains(messages, "already committed"));
    EXPECT_TRUE(contains(messages, "addCompletedHandler: the command buffer was committed"));
    EXPECT_TRUE(contains(messages, "blitCommandEncoder: the command buffer was committed"));
}

}  // namespace
}  // namespace gpu_test
