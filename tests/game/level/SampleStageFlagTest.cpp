#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVPath.h"
#include "game/level/GVVisiblePathController.h"
#include "game/level/GVWaveFlag.h"
#include "game/meta/CardManager.h"
#include "game/units/GVUnit.h"
#include "game/objects/GVGenericSpawnerObject.h"
#include "game/uikit/GVUITooltip.h"
#include "system/uikit/Application.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The sample stage "testland" 1 as the running scene, a little over half a
// second in: the first wave's flag is up and waits for the player.
class SampleStageFlagTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        // The screen the alert is kept on.
        useScreen();
        // The units' pictures, which the flag's list of coming units shows.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testland-units.plist");
        ASSERT_NO_FATAL_FAILURE(enterStage(40));
        ASSERT_NE(stage->getLayerEntities(), nullptr);
        for (engine::Node* child : stage->getWorldContainer()->getChildren()) {
            if (auto* gui = dynamic_cast<GVLayerIngameGUI*>(child)) flags = gui->getWaveFlags();
        }
        ASSERT_EQ(flags.size(), 1u);
        flag = flags[0];
    }
    // A tap at a point of the screen (where the view's point reads back as
    // that point).
    bool tap(const Vec2& at) {
        engine::Touch touch;
        touch.setTouchInfo(0, at.x, at.y);
        if (touch.getLocation().distance(at) > 0.5f) {
            const Vec2 inView = director->convertToUI(at);
            touch.setTouchInfo(0, inView.x, inView.y);
        }
        return flag->onTouchBegan(&touch, nullptr);
    }
    Vec2 flagOnScreen() const {
        return stage->getWorldContainer()->convertToWorldSpace(flag->getPosition());
    }

    std::vector<GVWaveFlag*> flags;
    GVWaveFlag* flag = nullptr;
};

TEST_F(SampleStageFlagTest, AFlagOffTheScreenRaisesAnAlertPointingAtIt) {
    ASSERT_TRUE(flag->isActive());
    GVGameObject* alert = flag->getAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getParent(), nullptr);

    const Vec2 home = flag->getPosition();
    flag->setPosition(home - Vec2(400.0f, 0.0f));
    frames(1);
    const Vec2 screen = flagOnScreen();
    ASSERT_LT(screen.x, 0.0f);
    EXPECT_EQ(alert->getParent(), stage->getLayerGUI());
    EXPECT_EQ(alert->getPosition(), Vec2(40.0f, screen.y));
    // Straight to the left.
    EXPECT_NEAR(std::abs(flag->getAlertArrow()->getRotation()), 180.0f, 0.01f);

    flag->setPosition(home);
    frames(1);
    EXPECT_EQ(alert->getParent(), nullptr);
}

TEST_F(SampleStageFlagTest, TwoTapsOpenAndCloseTheTooltipWithThePathArrows) {
    // The rows name the enemies in the player's language.
    const gameplay_test::EnglishTexts english;
    GVVisiblePathController& arrows = stage->getLayerEntities()->getVisiblePathController();
    const Vec2 at = flagOnScreen();
    EXPECT_FALSE(tap(at + Vec2(200.0f, 0.0f)));

    EXPECT_TRUE(tap(at));
    EXPECT_TRUE(flag->isTooltipOpen());
    EXPECT_TRUE(flag->getGlow()->isVisible());
    EXPECT_EQ(arrows.getShownPath(), 0);
    EXPECT_FALSE(arrows.getArrows(0).empty());
    // The list of the coming units opens on the HUD, one named row per type.
    GVUITooltip* tooltip = flag->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->getParent(), stage->getLayerGUI());
    frames(20);
    EXPECT_TRUE(tooltip->isVisible());
    const ValueVector rows = flag->makeTooltipDescription().at("images").asValueVector();
    ASSERT_EQ(rows.size(), flag->getEnemies().size());
    const auto& [firstType, firstCount] = *flag->getEnemies().begin();
    EXPECT_EQ(firstType, "grunt");
    EXPECT_EQ(rows[0].asValueMap().at("name").asString(), "Grunt x" + std::to_string(firstCount));
    const std::string picture = rows[0].asValueMap().at("image").asString();
    EXPECT_EQ(picture, "gui_bottom_info_picture_grunt.png");
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture), nullptr);

    EXPECT_TRUE(tap(at));
    EXPECT_FALSE(flag->isTooltipOpen());
    EXPECT_FALSE(flag->getGlow()->isVisible());
    EXPECT_EQ(arrows.getShownPath(), -1);
    frames(30);
    EXPECT_FALSE(tooltip->isVisible());

    // Once the wave is launched the flag lets taps through.
    stage->launchNextWave();
    EXPECT_FALSE(tap(at));
}

TEST_F(SampleStageFlagTest, ASpawnerStructureOpensItsPathsAfterItsDelay) {
    const ValueMap structure{
        {"key", Value("spawner")},
        {"position", Value(ValueMap{{"x", Value(300)}, {"y", Value(300)}})},
        {"single_frame", Value("tower_holder.png")},
        {"action_time", Value(2.0f)},
        {"activate_paths", Value(ValueVector{Value(0)})},
        {"activate_paths_delay", Value(1.5f)}};
    GVMegaGenericSpawnerController* root = GVMegaGenericSpawnerController::create(
        ValueMap{{"objects", Value(ValueVector{Value(structure)})},
                 {"events", Value(ValueMap{})},
                 {"groups", Value(ValueMap{})}});
    ASSERT_NE(root, nullptr);
    stage->getLayerEntities()->addChild(root);
    ASSERT_EQ(root->getObjects().size(), 1u);
    auto* object = dynamic_cast<GVGenericSpawnerObject*>(root->getObjects()[0]);
    ASSERT_NE(object, nullptr) << "the key \"spawner\" makes a spawning structure";
    EXPECT_EQ(object->getParent(), stage->getLayerEntities());

    GVPath& path = *stage->getLayerEntities()->getPath(0);
    path.setActive(false);
    EXPECT_FLOAT_EQ(object->activate({}), 2.0f);
    frames(84);
    EXPECT_FALSE(path.isActive());
    frames(10);
    EXPECT_TRUE(path.isActive());
}

TEST_F(SampleStageFlagTest, TheScreenStaysLitFromTheFirstWaveOn) {
    uik::Application& app = uik::Application::sharedApplication();
    app.setIdleTimerDisabled(false);
    // Before the first wave a pause and resume leave the screen free to sleep.
    stage->pauseGame(true, true);
    stage->resumeGame(true);
    EXPECT_FALSE(app.isIdleTimerDisabled());
    stage->launchNextWave();
    EXPECT_TRUE(app.isIdleTimerDisabled());
    stage->pauseGame(true, true);
    EXPECT_FALSE(app.isIdleTimerDisabled());
    stage->resumeGame(true);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    app.setIdleTimerDisabled(false);
}

// The sample stage, with the card settings put back after each test.
class SampleStageChestTest : public gameplay_test::SampleStageTest {
protected:
    void TearDown() override {
        leaveStage();
        CardManager::getInstance()->setSettings(bundleCards);
        SampleStageTest::TearDown();
    }

    const ValueMap bundleCards = CardManager::getInstance()->getSettings();
};

TEST_F(SampleStageChestTest, TheFirstWaveSendsTwoCarriersWithHalfTheWavesChestGold) {
    // Two carriers a wave and 603 gold of chests over the three waves.
    ValueMap chests = bundleCards;
    chests["chests_per_wave"] = Value(2);
    chests["gold_chest_amount"] = Value(603);
    CardManager::getInstance()->setSettings(chests);
    ASSERT_NO_FATAL_FAILURE(enterStage(2));
    // 603 rounds down to 600: 200 a wave, 100 for each of its two carriers.
    EXPECT_EQ(stage->getChestGoldPerWave(), 200);
    stage->launchNextWave();
    // The wave's six grunts come 1.5 s apart.
    engine::Vector<GVUnit*> seen;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        frames(1);
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(0)) {
            if (!seen.contains(unit)) seen.pushBack(unit);
        }
    }
    ASSERT_EQ(seen.size(), 6u);
    std::vector<int> gems;
    for (GVUnit* unit : seen) gems.push_back(unit->getGems());
    std::sort(gems.begin(), gems.end());
    EXPECT_EQ(gems, (std::vector<int>{0, 0, 0, 0, 100, 100}));
}

}  // namespace
