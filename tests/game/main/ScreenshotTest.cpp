#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/SampleLayout.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using test::Picture;
using test::readPng;

// Runs the program with `arguments`; answers its exit status.
int runProgram(const std::string& arguments, const test::TempDir& dir) {
    const std::string command =
        test::kNoExitLeakCheck + std::string(VELMORA_PROGRAM) + " " + arguments + " > " + dir.str() + "output.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One headless run of the sample scene, shared by the tests that look at
// its picture.
class SampleSceneScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        const std::string path = dir_->str() + "out.png";
        status_ = runProgram("--headless --frames 30 --sample --screenshot " + path, *dir_);
        picture_ = new Picture(readPng(path));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete dir_;
    }

    // The pixels of a box of the design (points from the bottom-left; the
    // headless screen shows the design at one pixel per point) for which
    // `match` holds.
    template <typename Match>
    static int countIn(const sample_layout::Box& box, Match match) {
        const Picture& p = *picture_;
        int count = 0;
        const int top = p.height - int(box.y + box.height);
        for (int y = std::max(top, 0); y < std::min(top + int(box.height), p.height); ++y) {
            for (int x = std::max(int(box.x), 0); x < std::min(int(box.x + box.width), p.width);
                 ++x) {
                count += match(p.at(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    static inline Picture* picture_ = nullptr;
};

// Close to the labels' text colour; anti-aliased edges blend with what is
// behind them and do not count.
bool isLabelText(const unsigned char* rgb) {
    const sample_layout::Rgb c = sample_layout::kLabelTextColor;
    return std::abs(rgb[0] - c.r) <= 40 && std::abs(rgb[1] - c.g) <= 40 &&
           std::abs(rgb[2] - c.b) <= 40;
}

// The inside of a floor tile: a light warm grey.
bool isStone(const unsigned char* rgb) {
    return rgb[0] >= 100 && rgb[0] <= 160 && rgb[1] >= 90 && rgb[1] <= 150 && rgb[2] >= 80 &&
           rgb[2] <= 130 && rgb[0] >= rgb[2];
}

TEST_F(SampleSceneScreenshotTest, IsTheWholeScreenWithTheFloorAtTheBottom) {
    ASSERT_EQ(status_, 0);
    // The whole window of the headless screen, in pixels: the design size.
    EXPECT_EQ(picture_->width, 1068);
    EXPECT_EQ(picture_->height, 600);
    ASSERT_FALSE(picture_->rgb.empty());
    // Most of the floor's band is stone, and little of the top band is: the
    // rows are stored top first.
    const sample_layout::Box floor{0, 0, 1068, sample_layout::kFloorTop};
    const sample_layout::Box sky{0, 600 - sample_layout::kFloorTop, 1068, sample_layout::kFloorTop};
    const int floorArea = int(floor.width * floor.height);
    EXPECT_GT(countIn(floor, isStone), floorArea * 6 / 10);
    EXPECT_LT(countIn(sky, isStone), floorArea / 10);
}

TEST_F(SampleSceneScreenshotTest, ShowsEachLabelsTextInsideItsBoxAndNowhereElse) {
    ASSERT_EQ(status_, 0);
    ASSERT_FALSE(picture_->rgb.empty());
    struct Case {
        const char* name;
        sample_layout::Box box;
    };
    const Case labels[] = {
        {"TrueType", sample_layout::kTrueTypeLabel},
        {"bitmap font", sample_layout::kBitmapFontLabel},
        {"system font", sample_layout::kSystemFontLabel},
    };
    int inside = 0;
    for (const Case& c : labels) {
        SCOPED_TRACE(c.name);
        const int count = countIn(c.box, isLabelText);
        // A line of 26-point text has hundreds of fully covered pixels.
        EXPECT_GT(count, 300);
        inside += count;
    }
    const sample_layout::Box screen{0, 0, float(picture_->width), float(picture_->height)};
    EXPECT_LT(countIn(screen, isLabelText) - inside, 20);
}

TEST_F(SampleSceneScreenshotTest, EachCellOfTheGridShowsItsContent) {
    ASSERT_EQ(status_, 0);
    ASSERT_FALSE(picture_->rgb.empty());
    // The background and the panels are dark; every kind of content brings
    // brighter pixels into its own cell.
    const auto bright = [](const unsigned char* rgb) {
        return std::max({rgb[0], rgb[1], rgb[2]}) > 120;
    };
    struct Case {
        const char* name;
        sample_layout::Box cell;
    };
    const Case cells[] = {
        {"draw node", sample_layout::kDrawNodeCell},
        {"progress timer", sample_layout::kProgressCell},
        {"clipping node", sample_layout::kClippingCell},
        {"nine-slice sprite", sample_layout::kNineSliceCell},
        {"tile map", sample_layout::kTileMapCell},
        {"animated sprite", sample_layout::kAnimationCell},
        {"snow", sample_layout::kSnowCell},
    };
    for (const Case& c : cells) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(countIn(c.cell, bright), 100);
    }
}

// Twenty seconds of the sample stage (the first wave on the road), twice
// with the same seed.
class StageScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        for (int run = 0; run < 2; ++run) {
            const std::string path = dir_->str() + "stage" + std::to_string(run) + ".png";
            status_[run] = runProgram("--headless --frames 1200 --seed 5 --stage testland 1 "
                                      "--screenshot " + path,
                                      *dir_);
            pictures_[run] = new Picture(readPng(path));
        }
    }
    static void TearDownTestSuite() {
        for (Picture*& picture : pictures_) delete picture;
        delete dir_;
    }
    // The stage's camera starts on the map's lower-left screen: a map point
    // (x, y) is pixel (x, 600 - y).
    static const unsigned char* mapPixel(int x, int y) { return pictures_[0]->at(x, 599 - y); }

    static inline test::TempDir* dir_ = nullptr;
    static inline int status_[2] = {-1, -1};
    static inline Picture* pictures_[2] = {nullptr, nullptr};
};

bool isRoad(const unsigned char* rgb) {
    return rgb[0] > 140 && rgb[0] > rgb[1] + 20 && rgb[1] > rgb[2] + 15;
}

bool isGrass(const unsigned char* rgb) { return rgb[1] > rgb[0] + 40 && rgb[1] > rgb[2] + 40; }

// The grunts are purple, the brutes red: colours the ground does not have.
bool isEnemy(const unsigned char* rgb) {
    const bool purple = rgb[2] > rgb[1] + 50 && rgb[0] > rgb[1] + 20;
    const bool red = rgb[0] > 120 && rgb[0] > rgb[1] + 70 && rgb[0] > rgb[2] + 60;
    return purple || red;
}

TEST_F(StageScreenshotTest, ShowsTheGroundAndTheRoad) {
    ASSERT_EQ(status_[0], 0);
    ASSERT_EQ(pictures_[0]->width, 1068);
    ASSERT_EQ(pictures_[0]->height, 600);
    // Points of the road's middle line, and ground away from it.
    const int road[][2] = {{100, 420}, {480, 240}, {670, 440}, {280, 330}};
    for (const auto& p : road) EXPECT_TRUE(isRoad(mapPixel(p[0], p[1]))) << p[0] << "," << p[1];
    const int ground[][2] = {{300, 60}, {900, 300}, {40, 300}};
    for (const auto& p : ground) EXPECT_TRUE(isGrass(mapPixel(p[0], p[1]))) << p[0] << "," << p[1];
}

TEST_F(StageScreenshotTest, TheSameSeedGivesTheSameFrame) {
    ASSERT_EQ(status_[0], 0);
    ASSERT_EQ(status_[1], 0);
    ASSERT_FALSE(pictures_[0]->rgb.empty());
    EXPECT_TRUE(pictures_[0]->rgb == pictures_[1]->rgb);
}

// The waves' enemies walk the road: enemy-coloured pixels, most of them with
// road beside them.
TEST_F(StageScreenshotTest, ShowsEnemiesWalkingTheRoad) {
    ASSERT_EQ(status_[0], 0);
    const Picture& picture = *pictures_[0];
    const auto roadNear = [&picture](int x, int y) {
        constexpr int kReach = 16;
        const int offsets[][2] = {{kReach, 0}, {-kReach, 0}, {0, kReach}, {0, -kReach}};
        for (const auto& o : offsets) {
            const int nx = x + o[0];
            const int ny = y + o[1];
            if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
            if (isRoad(picture.at(nx, ny))) return true;
        }
        return false;
    };
    // The playfield only: the HUD's heart, badges and cards have reds of
    // their own, and so may a prop beside the road.
    const int top = picture.height * 11 / 100, bottom = picture.height * 82 / 100;
    const int right = picture.width * 91 / 100;
    int enemies = 0;
    int onRoad = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < right; ++x) {
            if (!isEnemy(picture.at(x, y))) continue;
            ++enemies;
            if (roadNear(x, y)) ++onRoad;
        }
    }
    // A few units of a few hundred pixels each, walking the road.
    EXPECT_GT(enemies, 600);
    EXPECT_GT(onRoad, enemies * 3 / 4);
}

// Ten seconds of the program as it starts without a stage: the intro is
// over and the main screen shows the game logo above the Start button.
class MainScreenScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        const std::string path = dir_->str() + "main.png";
        status_ = runProgram("--headless --frames 600 --screenshot " + path, *dir_);
        picture_ = new Picture(readPng(path));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete dir_;
    }
    // Pixels of the rows [top, bottom) and columns [left, right) that match.
    template <typename Match>
    static int count(int left, int top, int right, int bottom, Match match) {
        int found = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, picture_->height); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, picture_->width); ++x) {
                found += match(picture_->at(x, y)) ? 1 : 0;
            }
        }
        return found;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    static inline Picture* picture_ = nullptr;
};

bool near(const unsigned char* rgb, int r, int g, int b) {
    return std::abs(rgb[0] - r) <= 30 && std::abs(rgb[1] - g) <= 30 && std::abs(rgb[2] - b) <= 30;
}

// The logo's crimson plate and the Start button's teal one.
bool isLogo(const unsigned char* rgb) { return near(rgb, 190, 25, 45); }
bool isStartButton(const unsigned char* rgb) { return near(rgb, 30, 140, 150); }

TEST_F(MainScreenScreenshotTest, ShowsTheLogoAboveTheStartButton) {
    ASSERT_EQ(status_, 0);
    ASSERT_EQ(picture_->width, 1068);
    ASSERT_FALSE(picture_->rgb.empty());
    // The logo rests 165 points above the centre, the button 208 below it
    // (rows count from the top).
    const int logoRow = 300 - 165;
    const int buttonRow = 300 + 208;
    // The plate with the game's name shows about 340 by 125 points.
    const int logoLeft = 534 - 180, logoRight = 534 + 180, logoTop = logoRow - 70, logoBottom = logoRow + 70;
    EXPECT_GT(count(logoLeft, logoTop, logoRight, logoBottom, isLogo), 4000);
    EXPECT_GT(count(424, buttonRow - 35, 644, buttonRow + 35, isStartButton), 6000);
    // Neither colour is anywhere else: they are the logo and the button.
    EXPECT_LT(count(0, 0, 1068, 600, isLogo) - count(logoLeft, logoTop, logoRight, logoBottom, isLogo),
              200);
    EXPECT_LT(count(0, 0, 1068, 600, isStartButton) -
                  count(424, buttonRow - 35, 644, buttonRow + 35, isStartButton),
              200);
}

TEST(ScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"no such directory", "--headless --frames 2 --screenshot " + dir.str() + "none/out.png"},
        {"no frame drawn", "--headless --frames 0 --screenshot " + dir.str() + "out.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runProgram(c.arguments, dir), 1);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.png"));
    }
}

}  // namespace
