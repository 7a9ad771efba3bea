#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVRange.h"
#include "game/towers/GVTower.h"

namespace {

using engine::Vec2;

// The sample stage "testland" 1 on the design screen, its first wave on the
// road, and an archer tower built on its first holder: the archer's power
// cools down for its first 20 seconds.
class SampleStageTowerRangeTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        sample_stage::loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(20));
        GVLayerEntities* layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        tower = sample_stage::buildOn(layer, layer->getTowers().at(0), "archer_tower");
        ASSERT_NE(tower, nullptr);
        stage->launchNextWave();
        frames(2);
        ASSERT_FALSE(stage->isPreWave());
        ASSERT_GT(tower->getAbilityCooldown(), 0.0f);
    }

    void tap(int framesAfter = 15) {
        const engine::Size size = tower->getContentSize();
        const Vec2 middle = tower->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        for (auto code : {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED})
            gameplay_test::sendTouch(director, finger, code, middle);
        frames(framesAfter);
    }

    GVTower* tower = nullptr;
    engine::Touch finger;
};

// A tap while the power cools down does not fire it: the stage draws the
// tower's attack range on the ground around it and selects it; a second tap
// puts the circle away.
TEST_F(SampleStageTowerRangeTest, ATapWhileThePowerCoolsDownShowsTheAttackRange) {
    int used = 0;
    auto* listener = engine::EventListenerCustom::create(
        "vl_event_tower_power_used", [&](engine::EventCustom*) { ++used; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const float cooldown = tower->getAbilityCooldown();

    tap();

    ASSERT_FALSE(stage->getLayerIngameGUI()->getTowerRanges().empty());
    GVRange* circle = stage->getLayerIngameGUI()->getTowerRanges().front();
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(dynamic_cast<GVLayerDecals*>(circle->getParent()), nullptr)
        << "the circle lies on the stage's ground";
    EXPECT_EQ(circle->getKind(), "range");
    EXPECT_EQ(circle->getPosition(), tower->getRangeCenter());
    const int range = tower->getAttackSkill()->getRange();
    EXPECT_GT(range, 0);
    EXPECT_NEAR(circle->getScaleX(), range / 275.0f, 1e-3f);
    EXPECT_NEAR(circle->getScaleY(), static_cast<int>(range * 0.7f) / 275.0f, 1e-3f);
    // The archer has no minimum range.
    for (GVRange* minimum : stage->getLayerIngameGUI()->getTowerMinRanges()) {
        EXPECT_EQ(minimum->getParent(), nullptr);
    }
    EXPECT_EQ(stage->getSelectedObject(), tower);
    EXPECT_EQ(used, 0);
    EXPECT_LT(tower->getAbilityCooldown(), cooldown) << "the power cools down on";

    tap();
    EXPECT_EQ(circle->getParent(), nullptr);
    EXPECT_EQ(used, 0);
    director->getEventDispatcher()->removeEventListener(listener);
}

// A second tap before the circle's pop has ended puts it away with nothing
// left running on it: the pop held back would keep the circle alive off the
// stage and resize it at its next show.
TEST_F(SampleStageTowerRangeTest, ACirclePutAwayMidPopKeepsNoActionAndShowsAtItsSizeAgain) {
    tap(0);
    ASSERT_FALSE(stage->getLayerIngameGUI()->getTowerRanges().empty());
    GVRange* circle = stage->getLayerIngameGUI()->getTowerRanges().front();
    ASSERT_NE(circle->getParent(), nullptr);
    tap(0);
    ASSERT_EQ(circle->getParent(), nullptr);
    EXPECT_EQ(circle->getActionManager()->getNumberOfRunningActionsInTarget(circle), 0u);

    tap();
    ASSERT_NE(circle->getParent(), nullptr);
    EXPECT_NEAR(circle->getScaleX(), tower->getAttackSkill()->getRange() / 275.0f, 1e-3f);
    EXPECT_EQ(circle->getActionManager()->getNumberOfRunningActionsInTarget(circle), 0u);
}

}  // namespace
