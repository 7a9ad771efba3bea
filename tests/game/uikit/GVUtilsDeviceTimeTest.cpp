/*
 * Checks the GVUtils helpers that depend on the machine or on running engine state: local time
 * stamps, unique ids, device names and pausing a node tree. The time tests share a fixture that
 * changes the process's TZ variable and puts it back, while the id test seeds the shared random
 * stream itself. The node test steps the director's action manager by hand, so that each update
 * call stands for an exact span of time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "RendererTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "game/uikit/GVUtils.h"

namespace {

// Time stamps read in a zone with summer time; the zone is put back after.
class TimeStampTest : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        hadZone = zone != nullptr;
        // Copied into a string, because the setenv below may overwrite the storage that getenv
        // points to.
        if (hadZone) savedZone = zone;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library take over the changed TZ; without it, conversions could go on in the
        // zone read earlier.
        tzset();
    }
    void TearDown() override {
        if (hadZone) {
            setenv("TZ", savedZone.c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so it is removed instead of being set
            // to "".
            unsetenv("TZ");
        }
        tzset();
    }
    bool hadZone = false;
    std::string savedZone;
};

TEST_F(TimeStampTest, StampsRoundTripInWinterAndInSummer) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // Berlin is one hour ahead of UTC in early March and two in July: 09:05:07 is 08:05:07 UTC,
    // 12:30:00 is 10:30:00 UTC.
    for (const Case& c : {Case{"2024-03-03_09:05:07", 1709453107},
                          Case{"2024-07-14_12:30:00", 1720953000}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GVUtils::parseDateTime(c.text), c.seconds)
            << "a summer stamp must not come back an hour off";
        EXPECT_EQ(GVUtils::formatDateTime(c.seconds), c.text);
    }
    const struct tm fields = GVUtils::parseDateTimeFields("2024-07-14_12:30:00");
    // A tm counts years from 1900 and months from 0, so 2024 reads 124 and July reads 6.
    EXPECT_EQ(fields.tm_year, 124);
    EXPECT_EQ(fields.tm_mon, 6);
    EXPECT_EQ(fields.tm_mday, 14);
    EXPECT_EQ(fields.tm_hour, 12);
}

TEST_F(TimeStampTest, TextThatIsNoStampGivesMinusOne) {
    for (const char* text : {"", "yesterday", "2024/07/14 12:30:00"}) {
        EXPECT_EQ(GVUtils::parseDateTime(text), -1) << text;
    }
}

TEST(UniqueIdTest, PrefixMillisecondsAndADrawThatLeavesTheSharedStreamAlone) {
    GVUtils::seedRandom(77);
    const int32_t first = GVUtils::drawRandom();
    const int32_t second = GVUtils::drawRandom();

    // The same seed again: if making the id took a draw from this stream, the next draw would no
    // longer equal second.
    GVUtils::seedRandom(77);
    EXPECT_EQ(GVUtils::drawRandom(), first);
    const std::string id = GVUtils::makeUniqueId("install-");
    EXPECT_TRUE(std::regex_match(id, std::regex("install-[0-9]{13}-[0-9]+"))) << id;
    EXPECT_EQ(GVUtils::drawRandom(), second) << "the stage's random stream goes on unchanged";

    GVUtils::seedRandom(77);
    EXPECT_NE(GVUtils::makeUniqueId(""), GVUtils::makeUniqueId("")) << "a reseed does not repeat ids";
}

TEST(DeviceTest, OnlyTheEightIPad8ModelsHaveRoundedCorners) {
    for (const char* name : {"iPad8,1", "iPad8,4", "iPad8,8"}) {
        EXPECT_TRUE(GVUtils::isRoundedCornerTabletName(name)) << name;
    }
    // "iPad8,10" begins with "iPad8,1", so a comparison by prefix alone would wrongly accept it.
    for (const char* name : {"iPad8,9", "iPad8,10", "iPad7,1", "x86_64", ""}) {
        EXPECT_FALSE(GVUtils::isRoundedCornerTabletName(name)) << name;
    }
    EXPECT_FALSE(GVUtils::isTabletMachine()) << "this host is no tablet";
    EXPECT_EQ(GVUtils::getPhysicalMemoryMB(), GVUtils::getPhysicalMemory() >> 20);
    EXPECT_GT(GVUtils::getPhysicalMemoryMB(), 0u);
}

TEST(NodeTreeTest, PauseAndResumeReachEveryDescendant) {
    render_test::ensureGpu();
    engine::Director* director = engine::Director::getInstance();
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    // Off the scene graph the action starts paused.
    grandchild->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100.0f, 0.0f)));
    engine::ActionManager* actions = director->getActionManager();

    GVUtils::resumeRecursive(root);
    actions->update(0.0f);  // an action's first step only starts its clock
    actions->update(0.5f);
    // Half of the one-second move by 100 units. The 0.25 s passed while paused must not count, so
    // the next running 0.25 s leads to 75.
    EXPECT_FLOAT_EQ(grandchild->getPositionX(), 50.0f);

    GVUtils::pauseRecursive(root);
    actions->update(0.25f);
    EXPECT_FLOAT_EQ(grandchild->getPositionX(), 50.0f);

    GVUtils::resumeRecursive(root);
    actions->update(0.25f);
    EXPECT_FLOAT_EQ(grandchild->getPositionX(), 75.0f);
    // A quarter second of the move is still to run; it is taken out of the director's manager,
    // which is not local to this test.
    grandchild->stopAllActions();
}

}  // namespace
