#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameplayTestSupport.h"
#include "StageAtScale.h"

namespace gameplay_test {
namespace {

// A late wave of the sample stage, smaller than the benchmark's so that a
// minute of play runs quickly under the sanitizers, with towers shooting,
// soldiers blocking and arrows in flight.
constexpr stage_scale::Scale kScale{60, 8, 40};
constexpr int kSteps = 3600;
constexpr int kStepsPerTopUp = 4;
constexpr int kStepsPerCheck = 600;

class StageDeterminismTest : public SampleStageTest {
protected:
    // The digest of every unit's position and health every kStepsPerCheck
    // steps, so that a difference names the first stretch it appeared in.
    std::vector<uint64_t> play(uint32_t seed) {
        std::vector<uint64_t> digests;
        stage_scale::StageAtScale stage;
        EXPECT_TRUE(stage.start(kScale, seed));
        if (stage.getScene() == nullptr) return digests;
        for (int step = 1; step <= kSteps; ++step) {
            stage.step();
            if (step % kStepsPerTopUp == 0) stage.keepUp();
            if (step % kStepsPerCheck == 0) digests.push_back(stage.digest());
        }
        EXPECT_GT(stage.countEnemies(), 0);
        EXPECT_GT(stage.countSoldiers(), 0);
        EXPECT_GT(stage.countBullets(), 0);
        stage.stop();
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        drain();
        return digests;
    }
};

TEST_F(StageDeterminismTest, SameSeedReachesTheSameStateAfterAMinuteOfPlay) {
    useScreen();
    const std::vector<uint64_t> first = play(11);
    const std::vector<uint64_t> second = play(11);
    ASSERT_EQ(first.size(), static_cast<size_t>(kSteps / kStepsPerCheck));
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "out of step by step " << (i + 1) * kStepsPerCheck;
    }
}

}  // namespace
}  // namespace gameplay_test
