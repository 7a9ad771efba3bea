/*
 * Drives the review controller with a hand-set clock and checks its count and latest time,
 * resetting it before and after because that state is static.
 */
#include "system/storekit/StoreReviewController.h"

#include <gtest/gtest.h>

namespace {

using sk::StoreReviewController;

TEST(StoreReviewControllerTest, RecordsEveryRequestWithItsTime) {
    StoreReviewController::Clock::time_point now{std::chrono::seconds(1000)};
    // The lambda captures now by reference, so advancing now moves the controller's time.
    StoreReviewController::resetForTesting([&now] { return now; });
    EXPECT_EQ(StoreReviewController::requestCount(), 0);
    EXPECT_EQ(StoreReviewController::lastRequestTime(), StoreReviewController::Clock::time_point{});

    StoreReviewController::requestReview();
    now += std::chrono::seconds(30);
    StoreReviewController::requestReview();

    EXPECT_EQ(StoreReviewController::requestCount(), 2);
    EXPECT_EQ(StoreReviewController::lastRequestTime(), now);

    StoreReviewController::resetForTesting();
    EXPECT_EQ(StoreReviewController::requestCount(), 0);
}

}  // namespace
