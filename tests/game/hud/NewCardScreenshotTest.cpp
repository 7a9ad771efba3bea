#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/PngPicture.h"
#include "tests/support/TempDir.h"

namespace {

using test::Match;
using test::Picture;
using test::shareIn;

const Match kCaptionYellow = [](int r, int g, int b) { return r > 220 && g > 190 && b < 170; };
const Match kRoofRed = [](int r, int g, int b) { return r > 170 && g < 90 && b < 90; };
const Match kTowerStone = test::near(153, 148, 133);
const Match kDark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; };

// "wasteland" 6 announces its quake tower as the first wave comes: play
// stops 0.6 s after the launch and the announcement opens 0.9 s later; 5.5 s
// in, its kind and the card's picture (the archer's tower, red roofed) have
// come in over the darkened stage.
TEST(NewCardScreenshot, TheAnnouncedCardsKindAndPictureShowOverTheDarkenedStage) {
    test::TempDir dir;
    const std::string path = dir.str() + "card.png";
    const std::string command = "XDG_DATA_HOME=" + dir.str() + "data " + std::string(VELMORA_PROGRAM) +
                                " --stage wasteland 6 --headless --frames 330 --screenshot " + path + " > " +
                                dir.str() + "output.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir.str() + "output.txt");
    std::stringstream output;
    output << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
    const Picture p = test::readPng(path);
    ASSERT_EQ(p.width, 1068);
    // Design points from the bottom-left; the screen's middle is (534, 300).
    EXPECT_GT(shareIn(p, 484, 490, 100, 18, kCaptionYellow), 0.1) << "the kind, 200 above the middle";
    EXPECT_GT(shareIn(p, 522, 362, 24, 10, kRoofRed), 0.6) << "the picture's roof";
    EXPECT_GT(shareIn(p, 512, 270, 14, 30, kTowerStone), 0.8) << "the picture's tower";
    EXPECT_GT(shareIn(p, 20, 250, 100, 100, kDark), 0.9) << "the darkened stage";
}

}  // namespace
