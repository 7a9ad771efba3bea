#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// A PNG file read back as 8-bit RGB rows, top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    bool isBlack(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2] == 0; }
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

// Runs the program with `arguments`; answers its exit status.
int runProgram(const std::string& arguments, const test::TempDir& dir) {
    const std::string command = std::string(VELMORA_PROGRAM) + " " + arguments + " > " +
                                dir.str() + "output.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotTest, AHeadlessRunWritesItsLastFrameWithTheSampleScene) {
    test::TempDir dir;
    const std::string path = dir.str() + "out.png";
    ASSERT_EQ(runProgram("--headless --frames 10 --screenshot " + path, dir), 0);

    const Picture picture = readPng(path);
    // The whole window of the headless screen, in pixels.
    ASSERT_EQ(picture.width, 1068);
    ASSERT_EQ(picture.height, 600);
    // The top left corner shows the clear colour; the floor of tiles covers
    // the bottom rows, so the rows are stored top first.
    EXPECT_TRUE(picture.isBlack(0, 0));
    int floorPixels = 0;
    for (int y = picture.height - 90; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) floorPixels += picture.isBlack(x, y) ? 0 : 1;
    }
    EXPECT_EQ(floorPixels, picture.width * 90);
    // Something is drawn above the floor too.
    int above = 0;
    for (int y = 0; y < picture.height - 100; ++y) {
        for (int x = 0; x < picture.width; ++x) above += picture.isBlack(x, y) ? 0 : 1;
    }
    EXPECT_GT(above, 1000);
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
