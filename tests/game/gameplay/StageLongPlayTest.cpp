#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayTestSupport.h"
#include "StageAtScale.h"

namespace gameplay_test {
namespace {

// A long late wave of the sample stage at a small scale: enemies die and are
// replaced, arrows land and are fired again, soldiers fight and fall. Every
// death, hit and shot leaves something on the stage for a while (a body, a
// blood decal, a hit effect); all of it has to go in its time, so the count
// of nodes on the stage's layers settles with the populations instead of
// growing with the steps.
constexpr stage_scale::Scale kScale{40, 6, 30};
constexpr int kStepsPerTopUp = 4;
constexpr int kStepsPerCheck = 100;
// What is left behind lasts a few seconds at most; by then the stage has
// reached the level it keeps.
constexpr int kSettledStep = 1200;
constexpr int kSettlingSteps = 1200;
// Forty seconds of play after settling: a leak of what one death leaves
// behind would add several hundred nodes.
constexpr int kSteps = 4800;
// Room for the populations' swing between checks.
constexpr double kAllowedGrowth = 1.25;

class StageLongPlayTest : public SampleStageTest {};

TEST_F(StageLongPlayTest, NodesOnTheStageStayBoundedOverALongWave) {
    useScreen();
    stage_scale::StageAtScale stage;
    ASSERT_TRUE(stage.start(kScale, 3));
    int settled = 0;
    int highest = 0;
    int highestStep = 0;
    for (int step = 1; step <= kSteps; ++step) {
        stage.step();
        if (step % kStepsPerTopUp == 0) stage.keepUp();
        if (step % kStepsPerCheck != 0 || step < kSettledStep) continue;
        const int nodes = stage.countStageNodes();
        if (step < kSettledStep + kSettlingSteps) {
            settled = std::max(settled, nodes);
        } else if (nodes > highest) {
            highest = nodes;
            highestStep = step;
        }
    }
    // The wave was really fought all along.
    EXPECT_GT(stage.countEnemies(), 0);
    EXPECT_GT(stage.countSoldiers(), 0);
    EXPECT_GT(stage.countBullets(), 0);
    EXPECT_LE(highest, static_cast<int>(settled * kAllowedGrowth))
        << "the stage held " << settled << " nodes once settled, and " << highest
        << " by step " << highestStep;
    stage.stop();
    director->replaceScene(scene);
    director->mainLoop(1.0f / 60.0f);
    drain();
}

}  // namespace
}  // namespace gameplay_test
