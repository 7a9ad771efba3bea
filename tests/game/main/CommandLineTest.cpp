#include <gtest/gtest.h>

#include "game/main/CommandLine.h"
#include "tests/support/TempDir.h"

namespace {

using velmora::parseCommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
    std::string error;
    auto line = parseCommandLine(
        {"--bundle", "data", "--headless", "--frames", "12", "--screenshot", "out.png"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->bundle, "data");
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->frames, 12);
    EXPECT_EQ(line->screenshot, "out.png");
    EXPECT_FALSE(line->help);
    EXPECT_TRUE(line->endStage.empty());
    EXPECT_EQ(line->slot, 0);
    EXPECT_EQ(line->speed, 1);
    line = parseCommandLine({"--stage", "testland", "1", "--end-stage", "win", "--slot", "2", "--speed", "8"},
                            error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->endStage, "win");
    EXPECT_EQ(line->slot, 2);
    EXPECT_EQ(line->speed, 8);
    EXPECT_TRUE(line->url.empty());
    // A link the desktop opens the game with.
    line = parseCommandLine({"--headless", "velmora://CODE?token=T"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->url, "velmora://CODE?token=T");
}

TEST(CommandLineTest, DefaultsRunUntilQuitInAWindow) {
    std::string error;
    auto line = parseCommandLine({}, error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->headless);
    EXPECT_EQ(line->frames, -1);
    // No first scene is chosen: the splash and the main menu come.
    EXPECT_FALSE(line->sample);
    EXPECT_TRUE(line->stageWorld.empty());
}

TEST(CommandLineTest, ChoosesTheSampleSceneOrAStageButNotBoth) {
    std::string error;
    auto sample = parseCommandLine({"--sample"}, error);
    ASSERT_TRUE(sample) << error;
    EXPECT_TRUE(sample->sample);
    auto stage = parseCommandLine({"--stage", "testland", "1"}, error);
    ASSERT_TRUE(stage) << error;
    EXPECT_EQ(stage->stageWorld, "testland");
    EXPECT_EQ(stage->stage, 1);
    EXPECT_FALSE(stage->sample);
    error.clear();
    EXPECT_FALSE(parseCommandLine({"--sample", "--stage", "testland", "1"}, error));
    EXPECT_NE(error.find("--sample"), std::string::npos);
}

TEST(CommandLineTest, RejectsMalformedArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "5x"},
        {"--bundle"}, {"--fullscreen"}, {"--screenshot"}, {"--screenshot", ""},
        {"--end-stage"}, {"--end-stage", "draw"},
        {"--stage", "testland", "1", "--slot", "0"}, {"--stage", "testland", "1", "--slot"},
        {"--slot", "1"},
        // The game has three slots: a fourth would be written and pushed to
        // the cloud store as one.
        {"--stage", "testland", "1", "--slot", "4"}, {"--stage", "testland", "1", "--slot", "99"},
        {"--stage", "testland", "1", "--slot", "2147483647"},
        {"--stage", "testland", "1", "--slot", "2147483648"},
        // Without a stage there is nothing for it to end.
        {"--end-stage", "win"}, {"--sample", "--end-stage", "lose"},
        // A clock that stands still or runs backwards plays nothing.
        {"--speed", "0"}, {"--speed", "-2"}, {"--speed", "9"}, {"--speed", "1.5"}, {"--speed"},
        // One link, and only of the game's own scheme.
        {"https://CODE?token=T"}, {"velmora://A?token=T", "velmora://B?token=T"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0] << " " << args.back();
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    const auto last = parseCommandLine({"--stage", "testland", "1", "--slot", "3"}, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->slot, 3);
}

// A screenshot that cannot be written is known before the first frame.
TEST(CommandLineTest, NamesWhyAScreenshotPathCannotBeWritten) {
    test::TempDir dir;
    dir.write("file.txt", "x");
    struct Case {
        std::string path;
        const char* says;  // null: writable
    };
    const Case cases[] = {
        {dir.str() + "out.png", nullptr},
        {dir.str() + "none/out.png", "does not exist"},
        {dir.str() + "file.txt/out.png", "does not exist"},
        {dir.str(), "names a folder"},
        {"/nonexistent/dir/x.png", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string error = velmora::screenshotPathError(c.path);
        if (c.says == nullptr) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

}  // namespace
