/*
 * Feeds made-up accelerometer samples to a motion manager and checks that they wait in the
 * operation queue, are thinned to the update interval, and end once updates are stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "system/coremotion/MotionManager.h"
#include "system/foundation/OperationQueue.h"

namespace cm {
namespace {

TEST(MotionManagerTest, SamplesComeThroughTheQueueAtMostOncePerInterval) {
    fnd::OperationQueue* queue = fnd::OperationQueue::mainQueue();
    MotionManager manager;
    manager.setAccelerometerUpdateInterval(0.1);
    std::vector<double> times;
    manager.startAccelerometerUpdatesToQueue(
        queue, [&](const AccelerometerData& sample) { times.push_back(sample.timestamp); });
    EXPECT_TRUE(manager.isAccelerometerActive());

    // With an interval of 0.1, the time counts from the last sample let through: 1.05 is too soon
    // after 1.0, 1.1 passes, 1.25 passes, and 1.3 comes only 0.05 after 1.25.
    for (double t : {1.0, 1.05, 1.1, 1.25, 1.3}) {
        testing::injectAccelerometerSample(AccelerometerData{0, 0, -1, t});
    }
    EXPECT_TRUE(times.empty());
    queue->runPendingOperations();
    EXPECT_EQ(times, (std::vector<double>{1.0, 1.1, 1.25}));

    manager.stopAccelerometerUpdates();
    // At 5.0 the interval is long past, so just the stop can hold this sample back.
    testing::injectAccelerometerSample(AccelerometerData{0, 0, -1, 5.0});
    queue->runPendingOperations();
    EXPECT_EQ(times.size(), 3u);
}

TEST(MotionManagerTest, WithoutAQueueOrHandlerNothingStarts) {
    MotionManager manager;
    manager.startAccelerometerUpdatesToQueue(nullptr, [](const AccelerometerData&) {});
    EXPECT_FALSE(manager.isAccelerometerActive());
    manager.startAccelerometerUpdatesToQueue(fnd::OperationQueue::mainQueue(), nullptr);
    EXPECT_FALSE(manager.isAccelerometerActive());
    // A desktop has no accelerometer; asking must not fail.
    (void)manager.isAccelerometerAvailable();
}

}  // namespace
}  // namespace cm
