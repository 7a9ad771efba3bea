#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PngPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using test::Match;
using test::near;
using test::Picture;
using test::shareIn;

// The art's flat colours, and the banner's yellows.
const Match kButtonGreen = near(51, 158, 64);
const Match kButtonOrange = near(242, 140, 25);
const Match kGold = near(250, 204, 51);
const Match kBone = near(245, 240, 219);
const Match kPanelBlue = near(36, 41, 77);
const Match kBannerYellow = [](int r, int g, int b) { return r > 220 && g > 190 && b < 170; };
const Match kDark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; };
// Anything clearly brighter than the dimmed stage; the level bars' ground.
const Match kLit = [](int r, int g, int b) { return r + g + b > 200; };
const Match kBarBone = [](int r, int g, int b) { return r > 150 && g > 150 && b > 130; };

// One headless run of the campaign's first stage, "wasteland" 1, that ends 1.5 s in
// (every life lost, or the stage won) and is pictured `frames` frames in,
// once the end-of-stage screen has been revealed. Its save slot goes to a
// folder of its own.
struct EndRun {
    int status = -1;
    Picture picture;
    std::string output;
    bool slotWritten = false;
};

EndRun runToTheEnd(const std::string& result, int frames) {
    EndRun run;
    test::TempDir dir;
    const std::string path = dir.str() + "end.png";
    const std::string command = test::kNoExitLeakCheck + ("XDG_DATA_HOME=" + dir.str() + "data ") +
                                std::string(VELMORA_PROGRAM) +
                                " --stage wasteland 1 --end-stage " + result +
                                " --headless --frames " + std::to_string(frames) +
                                " --screenshot " + path + " > " +
                                dir.str() + "output.txt 2>&1";
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.picture = test::readPng(path);
    std::ifstream in(dir.str() + "output.txt");
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir.str() + "data", ignored)) {
        const std::string name = entry.path().filename().string();
        run.slotWritten = run.slotWritten || name.rfind("slot_", 0) == 0;
    }
    return run;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class EndStageScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The menu comes in 1.9 s into the stage; a defeat is revealed in
        // under a second more, a victory in 3.85 s and its card levels in
        // a few seconds after that.
        defeat_ = new EndRun(runToTheEnd("lose", 200));
        victory_ = new EndRun(runToTheEnd("win", 540));
    }
    static void TearDownTestSuite() {
        delete defeat_;
        delete victory_;
    }
    // A named box of the picture (design points from the bottom-left) of
    // which more than `share` matches.
    struct Box {
        const char* name;
        int x, y, width, height;
        const Match* match;
        double share;
    };
    static void expectBoxes(const Picture& p, std::initializer_list<Box> boxes) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.name);
            EXPECT_GT(shareIn(p, b.x, b.y, b.width, b.height, *b.match), b.share);
        }
    }

    static inline EndRun* defeat_ = nullptr;
    static inline EndRun* victory_ = nullptr;
};

// The buttons sit 135 points below the middle, 99 points to each side
// (110 in a panel scaled by 0.9): continue on the left, retry on the right.
TEST_F(EndStageScreenshot, DefeatShowsItsImageBannerAndButtons) {
    ASSERT_EQ(defeat_->status, 0) << defeat_->output;
    const Picture& p = defeat_->picture;
    ASSERT_EQ(p.width, 1068);
    expectBoxes(p, {{"continue, left", 378, 130, 20, 10, &kButtonGreen, 0.8},
                    {"retry, right", 576, 130, 20, 10, &kButtonOrange, 0.8},
                    {"the skull", 520, 385, 28, 10, &kBone, 0.8},
                    {"the banner", 384, 215, 300, 50, &kBannerYellow, 0.05},
                    {"the dimmed stage", 20, 450, 100, 100, &kDark, 0.9}});
    EXPECT_LT(shareIn(p, 420, 300, 230, 60, kGold), 0.01) << "no stars after a defeat";
    EXPECT_LT(shareIn(p, 130, 203, 810, 8, kBarBone), 0.01) << "no card row after a defeat";
    EXPECT_EQ(count(defeat_->output, "MenuEndGame: the defeat is saved"), 1);
    EXPECT_TRUE(defeat_->slotWritten);
}

// Won with every life, once revealed: the content has risen 170 points,
// three stars over the banner; below them the row of played cards with
// their level bars, the reward panel, and the buttons 230 points below the
// middle, retry on the left.
TEST_F(EndStageScreenshot, VictoryShowsThreeStarsBannerCardsRewardsAndButtons) {
    ASSERT_EQ(victory_->status, 0) << victory_->output;
    const Picture& p = victory_->picture;
    ASSERT_EQ(p.width, 1068);
    expectBoxes(p, {{"left star", 427, 487, 10, 10, &kGold, 0.8},
                    {"middle star", 529, 510, 10, 10, &kGold, 0.8},
                    {"right star", 635, 487, 10, 10, &kGold, 0.8},
                    {"the banner", 384, 385, 300, 50, &kBannerYellow, 0.05},
                    {"the cards", 130, 250, 810, 100, &kLit, 0.25},
                    {"the level bars", 130, 203, 810, 8, &kBarBone, 0.25},
                    // A first win levels each card up and fills the start
                    // of its next level's bar.
                    {"the level bars' fill", 130, 203, 810, 8, &kButtonGreen, 0.02},
                    {"retry, left", 378, 65, 20, 10, &kButtonOrange, 0.8},
                    {"continue, right", 576, 65, 20, 10, &kGold, 0.8},
                    {"the reward panel", 645, 148, 12, 12, &kPanelBlue, 0.8}});
    EXPECT_LT(shareIn(p, 520, 385, 28, 10, kBone), 0.2) << "no defeat image";
    EXPECT_EQ(count(victory_->output, "MenuEndGame: the victory is saved"), 1);
    EXPECT_TRUE(victory_->slotWritten);
}

}  // namespace
