#include <gtest/gtest.h>

#include "game/main/CommandLine.h"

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
    line = parseCommandLine({"--stage", "testland", "1", "--end-stage", "win", "--slot", "2"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->endStage, "win");
    EXPECT_EQ(line->slot, 2);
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
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
