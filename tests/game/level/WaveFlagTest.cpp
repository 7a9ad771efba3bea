/*
 * Checks the flags that announce a coming wave, first on their own and then through the GUI layer
 * that keeps them by path index. The two position tests call static functions with plain numbers;
 * the others build nodes in a scene, set the enemies and then show the flag. Countdowns advance by
 * fixed steps fed to the action manager. The fixture overwrites entries of the shared unit
 * settings, which decide whether a unit flies, and puts the table back after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Geometry.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVWaveFlag.h"
#include "game/settings/GameSettings.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

TEST(WaveFlagTooltip, OpensTowardTheCentreOfTheScreen) {
    // The centre is (540, 300), and the tooltip stands 145 across and 82 up or down from the flag
    // towards it: a flag at (900, 500) gives 900 - 145 = 755 and 500 - 82 = 418.
    const engine::Rect hud(0.0f, 0.0f, 1080.0f, 600.0f);
    struct Case {
        const char* name;
        Vec2 flag;
        Vec2 tooltip;
    };
    for (const Case& c : {Case{"upper right", Vec2(900, 500), Vec2(755, 418)},
                          Case{"lower left", Vec2(100, 100), Vec2(245, 182)},
                          Case{"upper left", Vec2(100, 500), Vec2(245, 418)},
                          Case{"lower right", Vec2(900, 100), Vec2(755, 182)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GVWaveFlag::tooltipPosition(c.flag, c.flag, hud), c.tooltip);
    }
}

class WaveFlagTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        units = &GameSettings::getInstance()->unitsSettings;
        // The settings outlive the test, so the whole table is copied before the two entries
        // change; otherwise they would leak into later tests.
        saved = *units;
        (*units)["bat"] = ValueMap{{"flying", Value(true)}};
        (*units)["grunt"] = ValueMap{{"flying", Value(false)}};
    }
    void TearDown() override {
        *units = saved;
        GameplayTest::TearDown();
    }
    GVWaveFlag* makeFlag(ValueVector hiddenWaves = {}) {
        GVWaveFlag* flag = GVWaveFlag::create();
        // The numbers are two points on a level path, (100, 200) and (200, 200), which is why the
        // arrow's rotation is expected to be 0.
        flag->setup(hiddenWaves, 100.0f, 200.0f, 200.0f, 200.0f);
        scene->addChild(flag);
        return flag;
    }
    engine::ValueMap* units = nullptr;
    engine::ValueMap saved;
};

TEST_F(WaveFlagTest, TheSecondSkullShowsForFlyingUnits) {
    struct Case {
        std::map<std::string, int> enemies;
        bool flying;
    };
    for (const Case& c : {Case{{{"grunt", 5}, {"bat", 2}}, true}, Case{{{"grunt", 5}}, false}}) {
        GVWaveFlag* flag = makeFlag();
        flag->setEnemies(c.enemies, 0);
        flag->show(0.0f);
        EXPECT_TRUE(flag->isVisible());
        EXPECT_TRUE(flag->isActive());
        EXPECT_EQ(flag->getFlyingSkull()->isVisible(), c.flying);
        flag->removeFromParent();
    }
}

TEST_F(WaveFlagTest, HiddenWavesKeepTheFlagDownForThatWaveOnly) {
    // The scene has launched no wave yet: wave 1 is the coming one.
    GVWaveFlag* hiddenNow = makeFlag(ValueVector{Value(1)});
    GVWaveFlag* hiddenLater = makeFlag(ValueVector{Value(2)});
    for (GVWaveFlag* flag : {hiddenNow, hiddenLater}) {
        flag->setEnemies({{"grunt", 1}}, 0);
        flag->show(20.0f);
    }
    EXPECT_FALSE(hiddenNow->isVisible());
    EXPECT_FALSE(hiddenNow->isActive());
    EXPECT_TRUE(hiddenLater->isVisible());
}

TEST_F(WaveFlagTest, TheCountdownEndsTheShowing) {
    GVWaveFlag* flag = makeFlag();
    flag->setEnemies({{"grunt", 1}}, 0);
    flag->show(2.0f);
    engine::ProgressTimer* ring = flag->getCountdownRing();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getOpacity(), 255);
    // Sixty steps make 1 s of the 2 s countdown. The 100 steps further down bring the total to
    // about 2.67 s, well past its end.
    for (int i = 0; i < 60; ++i) flag->getActionManager()->update(1.0f / 60.0f);
    // Half the countdown: the ring is half full.
    EXPECT_NEAR(ring->getPercentage(), 50.0f, 2.0f);
    EXPECT_TRUE(flag->isActive());
    for (int i = 0; i < 100; ++i) flag->getActionManager()->update(1.0f / 60.0f);
    EXPECT_FALSE(flag->isActive());
    EXPECT_FALSE(flag->isVisible());
    EXPECT_EQ(ring->getOpacity(), 0);
    // The arrow points along the path: straight to the right here.
    EXPECT_FLOAT_EQ(flag->getArrow()->getRotation(), 0.0f);
}

TEST_F(WaveFlagTest, TheFirstWaveWaitsWithAFullRing) {
    GVWaveFlag* flag = makeFlag();
    flag->setEnemies({{"grunt", 1}}, 0);
    flag->show(0.0f);
    // Ten seconds pass and the flag still shows: a duration of 0 means no countdown, so the ring
    // stays at 100.
    for (int i = 0; i < 600; ++i) flag->getActionManager()->update(1.0f / 60.0f);
    EXPECT_TRUE(flag->isActive());
    EXPECT_TRUE(flag->isVisible());
    EXPECT_EQ(flag->getCountdownRing()->getPercentage(), 100.0f);
}

TEST(WaveFlagAlert, StandsFortyPointsInsideTheNearestEdge) {
    // Each coordinate is held between 40 and the screen's size less 40, so x stays in 40 to 1028
    // and y in 40 to 560. The flag at (1200, 900) exceeds both and lands in the corner.
    const engine::Size screen(1068.0f, 600.0f);
    struct Case {
        const char* name;
        Vec2 flag;
        Vec2 alert;
    };
    for (const Case& c : {Case{"left", Vec2(-300, 420), Vec2(40, 420)},
                          Case{"above the right", Vec2(1200, 900), Vec2(1028, 560)},
                          Case{"below", Vec2(500, -50), Vec2(500, 40)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GVWaveFlag::alertPosition(c.flag, screen), c.alert);
    }
}

}  // namespace

namespace {

class IngameGUIFlagsTest : public WaveFlagTest {};

TEST_F(IngameGUIFlagsTest, FlagsFollowThePathIndexAndIgnoreUnknownOnes) {
    GVLayerIngameGUI* gui = GVLayerIngameGUI::create();
    scene->addChild(gui, 5);
    gui->createWaveFlag({}, 10.0f, 10.0f, 20.0f, 10.0f);
    gui->createWaveFlag({}, 50.0f, 10.0f, 60.0f, 10.0f);
    gui->setWaveFlagEnemies(1, {{"bat", 3}});
    gui->showWaveFlag(1, 0.0f);
    // Only indices 0 and 1 exist, so this call must change nothing.
    gui->showWaveFlag(7, 0.0f);
    const std::vector<GVWaveFlag*>& flags = gui->getWaveFlags();
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_FALSE(flags[0]->isVisible());
    EXPECT_TRUE(flags[1]->isActive());
    EXPECT_EQ(flags[1]->getPathIndex(), 1);
    // Deactivating ends the active state but does not hide the flag.
    gui->deactivateWaveFlags();
    EXPECT_FALSE(flags[1]->isActive());
    EXPECT_TRUE(flags[1]->isVisible());
}

}  // namespace
