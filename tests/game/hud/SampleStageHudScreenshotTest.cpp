#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// A PNG file read back as 8-bit RGB rows, top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Picture readPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

using Match = std::function<bool(int r, int g, int b)>;

// Near one of the art's flat colours; edges blended with the map do not count.
Match near(int r, int g, int b) {
    return [=](int pr, int pg, int pb) {
        return std::abs(pr - r) <= 30 && std::abs(pg - g) <= 30 && std::abs(pb - b) <= 30;
    };
}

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
        const std::string command = std::string(VELMORA_PROGRAM) +
                                    " --stage testland 1 --headless --frames 55 --screenshot " +
                                    path + " > " + dir_->str() + "output.txt 2>&1";
        const int status = std::system(command.c_str());
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        picture_ = new Picture(readPng(path));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete dir_;
    }

    // The share of the pixels of a box (design points from the bottom-left:
    // the headless screen shows the design at one pixel per point) that
    // match.
    static double shareIn(int x, int y, int width, int height, const Match& match) {
        const Picture& p = *picture_;
        int count = 0, total = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                if (row < 0 || row >= p.height || column < 0 || column >= p.width) continue;
                const unsigned char* c = &p.rgb[(size_t(p.height - 1 - row) * p.width + column) * 3];
                count += match(c[0], c[1], c[2]) ? 1 : 0;
                ++total;
            }
        }
        return total == 0 ? 0.0 : double(count) / total;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline int status_ = -1;
    static inline Picture* picture_ = nullptr;
};

TEST_F(SampleStageHudScreenshot, ShowsTheCountersAndTheNextWaveButtonInTheirCorners) {
    ASSERT_EQ(status_, 0);
    ASSERT_FALSE(picture_->rgb.empty());
    // The HUD's top-left corner stands at (10, 586); each panel is checked
    // beside its icon and its number.
    struct Case {
        const char* name;
        int x, y, width, height;
        const Match* match;
    };
    for (const Case& c : {Case{"lives panel", 74, 562, 14, 14, &kPanelBlue},
                          Case{"gold panel", 180, 562, 14, 14, &kPanelBlue},
                          Case{"wave counter", 22, 540, 100, 16, &kPanelBlue},
                          Case{"next-wave button", 998, 34, 8, 6, &kButtonGreen}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(shareIn(c.x, c.y, c.width, c.height, *c.match), c.width > 50 ? 0.3 : 0.8);
    }
    // Nothing of the HUD's blue below it, in the middle of the map.
    EXPECT_LT(shareIn(400, 100, 200, 100, kPanelBlue), 0.01);
}

TEST_F(SampleStageHudScreenshot, ShowsTheWaveFlagWithItsRingAtThePathsEntrance) {
    ASSERT_EQ(status_, 0);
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
