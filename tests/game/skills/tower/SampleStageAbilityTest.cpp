// The sample stage played headless: the quake tower's power, fired by a tap.
#include <gtest/gtest.h>

#include <map>

#include "GameplayTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

// The sample stage "testland" 1, whose campaign builds a quake tower past
// the first screen; its power fires a heavy blow, kept idle until then.
class SampleStageAbility : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        used = director->getEventDispatcher()->addCustomEventListener(
            "vl_event_tower_power_used", [this](engine::EventCustom*) { ++powerUsed; });
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        // The hero would cut the first grunts down at his rally point, short
        // of the tower: the tower meets the wave alone.
        if (GVUnit* hero = layer->getHero()) {
            hero->removeFromGame();
            layer->setHero(nullptr);
        }
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() == "quake_tower") quake = tower;
        }
        ASSERT_NE(quake, nullptr);
        barrage = quake->getSkill("quake_barrage");
        ASSERT_NE(barrage, nullptr);
        ASSERT_NE(quake->getAbility(), nullptr);
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(used);
        SampleStageTest::TearDown();
    }

    // The living enemies inside the barrage's ellipse, with their health.
    std::map<GVUnit*, int> enemiesInRange() const {
        std::map<GVUnit*, int> found;
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (!unit->isDead() && unit->isActive() && unit->canBeTargeted() &&
                    GVUtils::isInsideEllipse(barrage->getRange(), unit->getAnchorWorldPosition(),
                                             quake->getRangeCenter())) {
                    found[unit] = unit->getHealth();
                }
            }
        }
        return found;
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
    engine::EventListenerCustom* used = nullptr;
    int powerUsed = 0;
};

// One run of the first wave. With the road empty a tap shows the red ellipse
// of the blow's range and keeps the power ready; once grunts walk into the
// range a tap fires the blow and restarts the power's cooldown.
TEST_F(SampleStageAbility, ATapRefusesOnAnEmptyRoadAndFiresOnGruntsInRange) {
    stage->launchNextWave();
    ASSERT_TRUE(runUntil(30.0f, [&] { return powerReady(); })) << "the power never gets ready";
    EXPECT_FALSE(quake->getAbilityArrow()->getChildren().empty()) << "the arrow has its body";
    ASSERT_TRUE(enemiesInRange().empty()) << "the grunts came before the power was ready";

    quake->handleTap();
    GVGameObject* ring = quake->getAbility()->getOutOfRangeNode();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getChildren().size(), 4u) << "the four quarters of the ring";
    EXPECT_EQ(ring->getPosition(), quake->getRangeCenter());
    EXPECT_FLOAT_EQ(ring->getScaleX(), barrage->getRange() / 275.0f);
    EXPECT_FLOAT_EQ(ring->getScaleY(), barrage->getRange() * 0.7f / 275.0f);
    EXPECT_LE(quake->getAbilityCooldown(), 0.0f);
    EXPECT_TRUE(powerReady());
    EXPECT_EQ(powerUsed, 0);

    ASSERT_TRUE(runUntil(60.0f, [&] { return !enemiesInRange().empty(); }))
        << "no grunt reaches the tower";
    ASSERT_TRUE(powerReady());
    const std::map<GVUnit*, int> targets = enemiesInRange();
    for (const auto& [unit, health] : targets) unit->retain();
    quake->handleTap();
    EXPECT_EQ(powerUsed, 1);
    EXPECT_FALSE(powerReady());
    EXPECT_FLOAT_EQ(quake->getAbilityCooldown(), quake->getScaledAbilityCooldown());
    EXPECT_GT(quake->getAbilityCooldown(), 0.0f);
    EXPECT_EQ(quake->getActiveSkill(), barrage);

    // The blow lands while it is the tower's one running skill: the tower's
    // own blows wait for it.
    bool hit = false;
    for (int frame = 0; frame < 60 && !hit; ++frame) {
        GVSkill* running = quake->getActiveSkill();
        director->mainLoop(1.0f / 60.0f);
        for (const auto& [unit, health] : targets) {
            if (unit->getHealth() < health) hit = true;
        }
        if (hit) { EXPECT_EQ(running, barrage) << "frame " << frame; }
    }
    EXPECT_TRUE(hit) << "the blow hits the grunts in range";
    for (const auto& [unit, health] : targets) unit->release();
}

}  // namespace
