#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/PngPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// A PNG file read back as 8-bit RGB rows, top first.
using test::Picture;
using test::readPng;
using test::shareIn;

using Match = std::function<bool(int r, int g, int b)>;

Match near(int r, int g, int b, int tolerance = 30) {
    return [=](int pr, int pg, int pb) {
        return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance &&
               std::abs(pb - b) <= tolerance;
    };
}

// The cards' faces in their colours: tower cards blue (common) and violet
// (rare), the hero's card gold with a green health bar; a card waiting for
// its cooldown is drawn in greys.
const Match kTowerBlue = near(61, 110, 199);
const Match kTowerViolet = near(148, 69, 191);
const Match kHeroGold = near(200, 163, 41);
// Close enough that the grass around it does not pass for it.
const Match kHealthGreen = near(82, 183, 27, 12);
const Match kGrey = [](int r, int g, int b) {
    return std::abs(r - g) < 6 && std::abs(g - b) < 6 && r > 50;
};

// The share of the pixels of a box (design points from the bottom-left;
// the headless screen shows the design at one pixel per point) that match.
// The sample stage "testland" 1 as the program shows it in its build phase
// (55 frames in: the HUD and the hand have slid in) and in the first fight
// (200 frames in: the program calls wave 1 one second in, and the rows have
// swapped 1.3 s later).
class SampleStageHandScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        build_ = new Picture(shoot(55, "build"));
        fight_ = new Picture(shoot(200, "fight"));
    }
    static void TearDownTestSuite() {
        delete build_;
        delete fight_;
        delete dir_;
    }
    static Picture shoot(int frames, const std::string& name) {
        const std::string path = dir_->str() + name + ".png";
        const test::ProgramRun run = test::runProgram(std::string(VELMORA_PROGRAM) +
                                                          " --stage testland 1 --headless --frames " +
                                                          std::to_string(frames) + " --screenshot " + path,
                                                      dir_->str() + name + ".txt");
        EXPECT_EQ(run.status, 0) << name << "\n" << run.output;
        return readPng(path);
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline Picture* build_ = nullptr;
    static inline Picture* fight_ = nullptr;
};

// The deck's two tower cards stand centred at the bottom, 85 apart (centres
// at x 492 and 577, y 65, 62 x 80 points); its four tactic cards stand
// centred in the fight (centres 407 to 662). Each box is the strip of the
// card's field above its picture.
struct CardBox {
    const char* name;
    int x, y, width, height;
};
const CardBox kArcher{"archer card", 466, 97, 52, 4};
const CardBox kBarracks{"barracks card", 551, 97, 52, 4};
const CardBox kSoldier{"soldier card", 381, 97, 52, 4};
const CardBox kRain{"rain card", 551, 97, 52, 4};

TEST_F(SampleStageHandScreenshot, TheTowerCardsAreRaisedInTheBuildPhaseAndLoweredInTheFight) {
    ASSERT_FALSE(build_->rgb.empty());
    ASSERT_FALSE(fight_->rgb.empty());
    struct Case {
        CardBox box;
        const Match* face;
    };
    for (const Case& c : {Case{kArcher, &kTowerBlue}, Case{kBarracks, &kTowerViolet}}) {
        SCOPED_TRACE(c.box.name);
        EXPECT_GT(shareIn(*build_, c.box.x, c.box.y, c.box.width, c.box.height, *c.face), 0.8);
        EXPECT_LT(shareIn(*fight_, c.box.x, c.box.y, c.box.width, c.box.height, *c.face), 0.01);
    }
}

TEST_F(SampleStageHandScreenshot, TheTacticRowRisesOnceTheFirstWaveFights) {
    ASSERT_FALSE(build_->rgb.empty());
    ASSERT_FALSE(fight_->rgb.empty());
    // The first fight starts every tactic's cooldown: the row is grey.
    for (const CardBox& box : {kSoldier, kRain}) {
        SCOPED_TRACE(box.name);
        EXPECT_LT(shareIn(*build_, box.x, box.y, box.width, box.height, kGrey), 0.05);
        EXPECT_GT(shareIn(*fight_, box.x, box.y, box.width, box.height, kGrey), 0.8);
    }
}

TEST_F(SampleStageHandScreenshot, TheHeroCardShowsTheHerosHealthInBothPhases) {
    for (const Picture* shot : {build_, fight_}) {
        ASSERT_FALSE(shot->rgb.empty());
        // The hero's card stands at the left, about (60, 65); its bar below
        // the portrait, about (56, 17).
        EXPECT_GT(shareIn(*shot, 34, 97, 52, 4, kHeroGold), 0.8);
        EXPECT_GT(shareIn(*shot, 30, 16, 50, 3, kHealthGreen), 0.8);
        EXPECT_LT(shareIn(*shot, 30, 4, 50, 3, kHealthGreen), 0.05) << "the grass below it";
    }
}

}  // namespace
