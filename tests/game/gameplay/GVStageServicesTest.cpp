/*
 * Plays a sample stage as the running scene and checks that bullets, modifiers and skill searches,
 * which are reached through global services, act on that stage's units. The fixture's helpers
 * supply a walking enemy and fire a bullet at it, and the tests then read health, army lists,
 * layers and wave numbers back from the stage. Entering the stage must come first, because the
 * services answer for the installed scene; once the stage is left they are empty, and a hit
 * changes nothing. Other cases cover the layers that common objects are put on, tower look-up,
 * sorting by path node and the hold on waves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVStageServices.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveList.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/towers/GVTower.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The sample stage, played as the running scene until `leaveStage`.
class StageServicesTest : public gameplay_test::SampleStageTest {
protected:
    // The first wave's first enemy once it walks its path past the entry
    // margin (searches skip units in the margins), or null.
    GVUnit* walkingEnemy() {
        // Each call launches a further wave, so call it once per test unless more waves are
        // wanted. The search then plays at most 1800 frames, which is 30 seconds of game time.
        stage->launchNextWave();
        for (int frame = 0; frame < 60 * 30; ++frame) {
            director->mainLoop(1.0f / 60.0f);
            for (const auto& list : stage->getLayerEntities()->getEnemyLists()) {
                for (GVUnit* unit : list) {
                    if (!unit->isDead() && unit->isActive() && unit->isMoving() &&
                        unit->getWalkType() == GVUnit::WalkPath && !unit->isInPathMargin()) {
                        // The pointer is handed out without a retain, so a test that uses the unit
                        // after leaving the stage has to retain it first.
                        return unit;
                    }
                }
            }
        }
        return nullptr;
    }
    // A homing bullet of true damage from beside the unit, flown until it
    // has hit.
    void shoot(GVUnit* unit, int damage) {
        const ValueMap record{{"type", Value("self_guided")}, {"towards_unit", Value(true)},
                              {"step", Value(600)}, {"damage", Value(damage)}, {"damage_type", Value(3)}};
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            record, unit->getHitPosition() + engine::Vec2(40.0f, 0.0f),
            GVTarget::createWithObject(unit), nullptr, 1);
        // A fatal failure here returns only from this helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(bullet, nullptr);
        // Keeps the bullet valid while the loop and the check after it read its state, even if
        // arriving makes its other holders let go.
        bullet->retain();
        // The bullet is stepped by hand and the Director's loop stands still, so nothing else in
        // the stage moves or strikes between a caller's two readings of health. The cap of 600
        // steps ends the loop for a bullet that never arrives, and the check below then fails.
        for (int step = 0; step < 600 && bullet->isInitialised(); ++step) {
            bullet->update(GVGameplayScene::FIXED_STEP);
        }
        EXPECT_FALSE(bullet->isInitialised()) << "the bullet arrived";
        bullet->release();
    }
};

TEST_F(StageServicesTest, BulletsAndModifiersReachTheStagesUnits) {
    // An ASSERT inside enterStage leaves only enterStage, so the wrapper is what stops the test
    // before it uses a null stage.
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    ASSERT_NE(stage->getLayerEntities(), nullptr);
    EXPECT_EQ(GVStageServices::getInstalledScene(), stage);
    GVUnit* unit = walkingEnemy();
    ASSERT_NE(unit, nullptr);

    const int health = unit->getHealth();
    // The two blows below take 7 and 3, so the unit needs more than 10 to live through both and
    // still be found by the search.
    ASSERT_GT(health, 10);
    shoot(unit, 7);
    EXPECT_EQ(unit->getHealth(), health - 7) << "damage through the unit's own blow";

    // A modifier's blow goes through the unit too.
    GVModifierFactory::getInstance()->applyModifier(
        unit, ValueMap{{"key", Value("instant_damage")}, {"damage", Value(3)}, {"damage_type", Value(3)}},
        1, 0, GVModifierFactory::kNoArmy, nullptr);
    EXPECT_EQ(unit->getHealth(), health - 10);

    // Skills search the level's army lists.
    const GVRetainedList<GVTarget> found = GVSkillTargetQueries::get().getUnitsInRange(
        0, 0, GVSkillSearchType::NORMAL, [unit](GVUnit* u) { return u == unit; }, false, false);
    // Fatal, since the next line reads the first element.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getObject(), unit);

    // A swap of sides moves the unit to the player's lists.
    GVModifierFactory::getInstance()->applyModifier(unit, ValueMap{{"key", Value("swap_army")}}, 1,
                                                    0, GVModifierFactory::kNoArmy, nullptr);
    EXPECT_EQ(unit->getArmyType(), 1);
    bool listed = false;
    for (const auto& list : stage->getLayerEntities()->getAllyLists()) {
        listed = listed || list.contains(unit);
    }
    EXPECT_TRUE(listed);
    // The swap lasts only as long as its modifier: taking the modifiers off brings the unit back
    // to army 0.
    unit->removeAllModifiers();
    EXPECT_EQ(unit->getArmyType(), 0);

    shoot(unit, unit->getHealth());
    EXPECT_TRUE(unit->isDead()) << "a blow of its whole health kills it";
}

// Stage data name the layer of the common objects they describe; the
// three ways of making them share one rule for a missing or unknown name.
TEST_F(StageServicesTest, CommonObjectsGoToTheLayerTheirDataNames) {
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    const engine::Vec2 at(300.0f, 200.0f);
    struct Case {
        const char* name;
        ValueMap data;
        const char* layer;       // where createCommonObject puts it; null: nowhere
        const char* ownerLayer;  // where createCommonObjectWithOwner puts it
        // Needed beside ownerLayer, where null has two meanings: with no layer named the object is
        // made but has no parent, with an unknown layer it is not made at all.
        bool ownerMade;
    } cases[] = {
        {"no layer", {}, "entities", nullptr, true},
        {"a null layer", {{"layer", Value()}}, "entities", nullptr, true},
        {"the decals", {{"layer", Value("decals")}}, "decals", "decals", true},
        {"an unknown layer", {{"layer", Value("nowhere")}}, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGameObject* plain = GVStage::createCommonObject(c.data, at);
        if (c.layer == nullptr) {
            EXPECT_EQ(plain, nullptr);
        } else {
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(plain->getParent(), stage->getStageLayer(c.layer));
            EXPECT_EQ(plain->getPosition(), at);
        }
        GVGameObject* owned = stage->createCommonObjectWithOwner(c.data, at, nullptr, nullptr);
        EXPECT_EQ(owned != nullptr, c.ownerMade);
        if (owned != nullptr) {
            EXPECT_EQ(owned->getParent(), c.ownerLayer ? stage->getStageLayer(c.ownerLayer) : nullptr);
        }
    }
    const std::vector<engine::Vec2> points{engine::Vec2(100, 100), engine::Vec2(200, 150), engine::Vec2(400, 90)};
    const ValueMap decal{{"layer", Value("decals")}};
    const std::vector<GVGameObject*> exact = stage->createCommonObjectsAt(decal, points, 0);
    ASSERT_EQ(exact.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(exact[i]->getPosition(), points[i]);
        EXPECT_EQ(exact[i]->getParent(), stage->getStageLayer("decals"));
    }
    // Each coordinate moves by -5, 0 or +5; over many draws every one shows.
    std::set<float> moves;
    // 20 rounds of three points with two coordinates each give 120 draws for three possible moves.
    // The coordinates are small whole numbers, so the float differences are exact and can be
    // compared as a set.
    for (int round = 0; round < 20; ++round) {
        const std::vector<GVGameObject*> spread = stage->createCommonObjectsAt({}, points, 5);
        ASSERT_EQ(spread.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            moves.insert(spread[i]->getPosition().x - points[i].x);
            moves.insert(spread[i]->getPosition().y - points[i].y);
        }
    }
    EXPECT_EQ(moves, (std::set<float>{-5.0f, 0.0f, 5.0f}));
    // An unknown layer gives an empty list, not a list of null entries.
    EXPECT_TRUE(stage->createCommonObjectsAt({{"layer", Value("nowhere")}}, points, 0).empty());
}

TEST_F(StageServicesTest, AfterTheStageGoesNothingReachesIt) {
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    GVUnit* unit = walkingEnemy();
    ASSERT_NE(unit, nullptr);
    // The unit has to outlive the stage, because its health is read and a bullet is aimed at it
    // afterwards.
    unit->retain();
    const int health = unit->getHealth();
    // Also sets stage to null, so nothing below may go through it.
    leaveStage();

    EXPECT_EQ(GVStageServices::getInstalledScene(), nullptr);
    EXPECT_FALSE(GVBulletServices::get().receiveDamage);
    EXPECT_FALSE(GVBulletServices::get().damageUnitsInArea);
    EXPECT_FALSE(GVModifierHooks::get().receiveDamage);
    EXPECT_FALSE(GVModifierHooks::get().updateUnitArmy);
    EXPECT_EQ(GVSkillServices::getOwnerQueries(), nullptr);
    EXPECT_EQ(GVSkillServices::getSoundPlayer(), nullptr);
    EXPECT_TRUE(GVSkillTargetQueries::get()
                    .getUnitsInRange(0, 0, GVSkillSearchType::NORMAL,
                                     [](GVUnit*) { return true; }, false, false)
                    .empty());
    // The bullet must still fly and arrive, which shoot itself checks; only the damage is missing.
    shoot(unit, 5);
    EXPECT_EQ(unit->getHealth(), health) << "a hit after the stage deals nothing";
    unit->release();
}

TEST_F(StageServicesTest, AnOlderSceneGoingLeavesTheNewStagesServices) {
    GVGameplayScene* other = GVGameplayScene::create();
    other->retain();
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    // Uninstalling names the scene that goes. This one is not the installed scene, so the call
    // must leave the newer stage's hooks in place.
    GVStageServices::uninstall(other);
    other->release();
    EXPECT_EQ(GVStageServices::getInstalledScene(), stage);
    EXPECT_TRUE(GVBulletServices::get().receiveDamage);
}

}  // namespace

namespace {

// The scene's tower look-up waits for the stage to start; its node sort
// orders units by how far along their path they are.
TEST_F(StageServicesTest, TowersAreFoundAtTheirSpotAndUnitsSortByPathNode) {
    GVGameplayScene* fresh = GVGameplayScene::create();
    fresh->retain();
    EXPECT_EQ(fresh->getTowerAt(0.0f, 0.0f), nullptr) << "no stage yet";
    fresh->release();

    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    const engine::Vector<GVTower*> towers = stage->getLayerEntities()->getTowers();
    ASSERT_FALSE(towers.empty());
    GVTower* spot = towers.front();
    const engine::Vec2 at = spot->getPosition();
    EXPECT_EQ(stage->getTowerAt(at.x, at.y), stage->getLayerEntities()->findTowerAt(at.x, at.y));
    // The comparison above would also hold if both look-ups returned null.
    EXPECT_NE(stage->getTowerAt(at.x, at.y), nullptr);
    stage->setStageStarted(false);
    EXPECT_EQ(stage->getTowerAt(at.x, at.y), nullptr) << "not while the stage has not started";
    // Put back before the wave below is launched and played.
    stage->setStageStarted(true);

    // Called for its effect of getting a wave onto the path; the unit itself is not needed.
    ASSERT_NE(walkingEnemy(), nullptr);
    std::vector<GVUnit*> units;
    // Four more seconds let further enemies come in and the group spread over several nodes.
    for (int frame = 0; frame < 60 * 4; ++frame) director->mainLoop(1.0f / 60.0f);
    for (const auto& list : stage->getLayerEntities()->getEnemyLists()) {
        for (GVUnit* unit : list) units.push_back(unit);
    }
    ASSERT_GE(units.size(), 2u);
    GVGameplayScene::sortUnitsByNode(units, true);
    // Neighbours may share a node, hence LE and not LT.
    for (size_t i = 1; i < units.size(); ++i) EXPECT_LE(units[i - 1]->getNodeIndex(), units[i]->getNodeIndex());
    GVGameplayScene::sortUnitsByNode(units, false);
    for (size_t i = 1; i < units.size(); ++i) EXPECT_GE(units[i - 1]->getNodeIndex(), units[i]->getNodeIndex());
    // If all units stood on one node, both order checks would pass for any order.
    EXPECT_NE(units.front()->getNodeIndex(), units.back()->getNodeIndex()) << "the sample spreads along the road";
}

// A boss's hold stops the waves for good until the stage lifts it; the
// next launch then spawns the coming wave.
TEST_F(StageServicesTest, ALiftedWaveHoldLetsTheNextLaunchSpawn) {
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    GVWaveList* waves = stage->getLayerEntities()->getWaveList();
    ASSERT_NE(waves, nullptr);
    waves->halt();
    stage->launchNextWave();
    EXPECT_EQ(stage->getCurrentWaveNumber(), 0) << "held: nothing launches";
    stage->releaseWaveHold();
    EXPECT_FALSE(waves->isHalted());
    stage->launchNextWave();
    // The refused launch was not counted: the number goes from 0 to 1, not to 2.
    EXPECT_EQ(stage->getCurrentWaveNumber(), 1);
}

}  // namespace
