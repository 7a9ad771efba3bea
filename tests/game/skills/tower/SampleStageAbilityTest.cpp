#include <gtest/gtest.h>

#include <cstdio>

#include "GameplayTestSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/GVSkill.h"
#include "game/skills/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

// The sample stage "testland" 1 with its quake tower, whose power fires a
// barrage over its range.
class SampleStageAbility : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() == "quake_tower") quake = tower;
        }
        ASSERT_NE(quake, nullptr);
        barrage = quake->getSkill("quake_barrage");
        ASSERT_NE(barrage, nullptr);
        ASSERT_NE(quake->getAbility(), nullptr);
    }

    int gruntsInBarrageRange() const {
        int count = 0;
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (!unit->isDead() && unit->isActive() &&
                    GVUtils::isInsideEllipse(barrage->getRange(), unit->getAnchorWorldPosition(),
                                             quake->getRangeCenter())) {
                    ++count;
                }
            }
        }
        return count;
    }
    bool powerReady() const { return quake->getAbilityArrow()->isVisible(); }
    // Runs frames until `condition` holds, for at most `seconds`.
    template <typename Condition>
    bool runUntil(float seconds, Condition condition) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (condition()) return true;
            director->mainLoop(1.0f / 60.0f);
        }
        return condition();
    }

    GVLayerEntities* layer = nullptr;
    GVTower* quake = nullptr;
    GVSkill* barrage = nullptr;
};

// With the road empty a tap shows the red ellipse and keeps the power
// ready; with grunts in range it fires the barrage and the power cools
// down again.
TEST_F(SampleStageAbility, TheReadyQuakeTowerFiresOnlyWithGruntsInRange) {
    stage->launchNextWave();
    ASSERT_TRUE(runUntil(30.0f, [&] { return powerReady(); })) << "the power never gets ready";
    ASSERT_EQ(gruntsInBarrageRange(), 0) << "the grunts came before the power was ready";
    const engine::Vec2 onScreen = quake->getParent()->convertToWorldSpace(quake->getPosition());
    std::printf("quake tower on screen at (%.0f, %.0f)\n", onScreen.x, onScreen.y);

    quake->handleTap();
    GVGameObject* ring = quake->getAbility()->getOutOfRangeNode();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_LE(quake->getAbilityCooldown(), 0.0f);
    EXPECT_TRUE(powerReady());

    ASSERT_TRUE(runUntil(120.0f, [&] { return gruntsInBarrageRange() >= 1; }))
        << "no grunt walks into the barrage's range";
    quake->handleTap();
    EXPECT_EQ(quake->getActiveSkill(), barrage);
    EXPECT_GT(quake->getAbilityCooldown(), 0.0f);
    EXPECT_FALSE(powerReady());
}

}  // namespace
