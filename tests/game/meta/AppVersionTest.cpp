/*
 * Checks how version strings are ordered and when the running build counts as outdated against a
 * minimum kept in the user defaults.
 */
#include "game/meta/AppVersion.h"

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"

namespace {

TEST(AppVersionTest, VersionsCompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        // Sign of the expected order; a missing or non-numeric part counts as 0, so "1.3" equals
        // "1.3.0" and "1.x.5" equals "1.0.5".
        int want;
    } cases[] = {
        {"1.2.10", "1.2.9", 1},  {"1.2.10", "1.3.0", -1}, {"1.10.0", "1.9.9", 1}, {"1.2.9", "1.3.0", -1},
        {"1.3.0", "1.3.0", 0},   {"1.3", "1.3.0", 0},     {"2", "1.99.99", 1},    {"", "0.0.1", -1},
        {"1.x.5", "1.0.5", 0},   {"1.2.", "1.2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int got = app_version::compare(c.a, c.b);
        // Reduces the result to its sign, so any magnitude passes: 5 gives 1 - 0 = 1.
        EXPECT_EQ((got > 0) - (got < 0), c.want);
    }
}

TEST(AppVersionTest, TheBuildIsOutdatedOnlyBelowTheStoredMinimum) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    app_version::setRunningForTesting("1.2.9");
    defaults->setStringForKey("minimumVersion", "");
    EXPECT_FALSE(app_version::isOutdated()) << "no minimum: the running build is the minimum";
    defaults->setStringForKey("minimumVersion", "1.3.0");
    EXPECT_TRUE(app_version::isOutdated());
    // A build equal to the minimum is still current.
    defaults->setStringForKey("minimumVersion", "1.2.9");
    EXPECT_FALSE(app_version::isOutdated());
    // Both values outlive this test, so they are cleared for later ones.
    defaults->setStringForKey("minimumVersion", "");
    app_version::setRunningForTesting("");
}

}  // namespace
