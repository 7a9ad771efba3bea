/*
 * Checks that log writes the formatted text and a newline to stdout and passes the same line to
 * the installed forwarder. The forwarder is a plain function pointer without a context argument,
 * so capture collects into a file-level string, which SetUp clears before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace {

std::string forwarded;
void capture(const char* line) { forwarded += line; }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        forwarded.clear();
        previous = engine::setLogForwarder(&capture);
    }
    // Gives the Director's console its forwarder back for the tests after.
    void TearDown() override { engine::setLogForwarder(previous); }

    engine::LogForwarder previous = nullptr;
};

TEST_F(LogTest, WritesOneLineAndForwardsIt) {
    testing::internal::CaptureStdout();
    engine::log("Sequence::startWithTarget error: %s", "target is nullptr!");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Sequence::startWithTarget error: target is nullptr!\n");
    EXPECT_EQ(forwarded, "Sequence::startWithTarget error: target is nullptr!\n");
}

TEST_F(LogTest, EmptyFormatPrintsOnlyTheNewline) {
    testing::internal::CaptureStdout();
    engine::log("%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}

// A line cut to fit a smaller fixed buffer would differ from the expected text.
TEST_F(LogTest, LongLineIsPrintedWhole) {
    const std::string text(40000, 'x');
    testing::internal::CaptureStdout();
    engine::log("%s", text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), text + "\n");
}

TEST_F(LogTest, WithoutForwarderOnlyWritesStdout) {
    // TearDown puts back the forwarder saved in SetUp, so the null set here does not reach later
    // tests.
    engine::setLogForwarder(nullptr);
    testing::internal::CaptureStdout();
    engine::log("plain");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\n");
    EXPECT_TRUE(forwarded.empty());
}

}  // namespace
