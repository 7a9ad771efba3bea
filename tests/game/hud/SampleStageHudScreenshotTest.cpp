#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/PngPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using test::Match;
using test::near;
using test::Picture;

const Match kPanelBlue = near(31, 41, 97);
const Match kFlagRed = near(214, 31, 31);
const Match kRingGold = near(250, 204, 51);
const Match kButtonGreen = near(51, 153, 64);

// The sample stage "testland" 1 as the program shows it 55 frames in: the
// HUD has slid in (half a second after the start, in a quarter second) and
// the first wave's flag stands at its path's entrance, waiting for the
// player (the program launches the wave one second in).
class SampleStageHudScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        const std::string path = dir_->str() + "stage.png";
        run_ = test::runProgram(std::string(VELMORA_PROGRAM) +
                                    " --stage testland 1 --headless --frames 55 --screenshot " + path,
                                dir_->str() + "output.txt");
        picture_ = new Picture(test::readPng(path));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete dir_;
    }

    static double shareIn(int x, int y, int width, int height, const Match& match) {
        return test::shareIn(*picture_, x, y, width, height, match);
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline test::ProgramRun run_;
    static inline Picture* picture_ = nullptr;
};

TEST_F(SampleStageHudScreenshot, ShowsTheCountersAndTheNextWaveButtonInTheirCorners) {
    ASSERT_EQ(run_.status, 0) << run_.output;
    ASSERT_FALSE(picture_->rgb.empty());
    // The HUD's top-left corner stands at (10, 586); each panel is checked
    // beside its icon and its number.
    struct Case {
        const char* name;
        int x, y, width, height;
        const Match* match;
    };
    for (const Case& c : {Case{"lives panel", 74, 562, 14, 14, &kPanelBlue},
                          Case{"gold panel", 202, 562, 14, 14, &kPanelBlue},
                          Case{"wave counter", 22, 540, 100, 16, &kPanelBlue},
                          Case{"next-wave button", 998, 34, 8, 6, &kButtonGreen}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(shareIn(c.x, c.y, c.width, c.height, *c.match), c.width > 50 ? 0.3 : 0.8);
    }
    // Nothing of the HUD's blue below it, in the middle of the map.
    EXPECT_LT(shareIn(400, 100, 200, 100, kPanelBlue), 0.01);
}

TEST_F(SampleStageHudScreenshot, ShowsTheWaveFlagWithItsRingAtThePathsEntrance) {
    ASSERT_EQ(run_.status, 0) << run_.output;
    ASSERT_FALSE(picture_->rgb.empty());
    // The road enters the map at its node 3, (0, 420); the flag stands ten
    // nodes further in, at (80, 420), which the camera shows at one point
    // per pixel from its corner.
    EXPECT_GT(shareIn(88, 415, 6, 8, kFlagRed), 0.8);
    // The countdown ring swells and shrinks with the flag's pulse: somewhere
    // in a band left of the pole.
    EXPECT_GT(shareIn(51, 410, 12, 20, kRingGold), 0.05);
    // The second flag of no other path: no red on the rest of the road.
    EXPECT_LT(shareIn(300, 300, 300, 120, kFlagRed), 0.01);
}

}  // namespace
