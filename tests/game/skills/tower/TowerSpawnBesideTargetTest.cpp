// Tower skills that put their own units beside enemies, fire carriers at
// the road, or gather enemies for a stone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/stage/GVMagnetronAttractor.h"
#include "game/skills/tower/GVSkillTowerUnitSpawner.h"
#include "game/skills/tower/SkillTowerDroneSpawn.h"
#include "game/skills/tower/SkillTowerMagnetronAttraction.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Shared ground for the unit spawner, drone and magnetron tests. SetUp() gives them two spawnable
// unit types and a tower that knows its nearby path points. Tests that need an empty road clear
// the tower's holder cache themselves.
class TowerSpawnBesideTarget : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        for (const char* type : {"guard_a", "guard_b"}) {
            GameSettings::getInstance()->unitsSettings[type] =
                ValueMap{{"health", Value(30)}, {"speed", Value(60)}};
        }
        givePathPoints(tower);
    }

    // "level" and "range" are defaults that `extra` may override, while "key" and "cooldown" are
    // written over whatever it holds. `extra` comes by value, so the caller's map is left
    // unchanged.
    static ValueMap record(const char* key, ValueMap extra) {
        extra["key"] = key;
        if (!extra.count("level")) extra["level"] = 1;
        if (!extra.count("range")) extra["range"] = 400;
        extra["cooldown"] = 1;
        return extra;
    }

    // The list is returned by value, so a call such as towerUnits().front()->remove(false) works
    // on a temporary that lives until the statement ends, even though the tower's own list shrinks
    // meanwhile.
    GVRetainedList<GVUnit> towerUnits() const { return tower->getUnits(); }
};

TEST_F(TowerSpawnBesideTarget, UnitTypeFollowsTheLevel) {
    auto* skill = makeSkill<GVSkillTowerUnitSpawner>(
        record("unit_spawner", {{"unit_type", Value(ValueVector{Value("a"), Value("b")})}}), {});
    EXPECT_EQ(skill->getData().at("unit_type").asString(), "a");
    skill->setLevel(2);
    EXPECT_EQ(skill->getData().at("unit_type").asString(), "b");
    // Level 3 lies past the end of the two-entry list, so the last entry stays in use.
    skill->setLevel(3);
    EXPECT_EQ(skill->getData().at("unit_type").asString(), "b");
}

// Beside a right-facing target: 20 + its 10 to its right; the unit engages
// it once its entrance has ended, and only its own entrance counts.
TEST_F(TowerSpawnBesideTarget, UnitSpawnerStandsBesideTargetAndEngagesAfterEntrance) {
    GVUnit* target = enemyAt(Vec2(300, 300), {{"block_x_position", Value(10)}});
    // The side on which the unit stands depends on the target's facing, so the 330 expected below
    // holds only for an unflipped target.
    ASSERT_FALSE(target->isFlippedX());
    auto* skill = makeSkill<GVSkillTowerUnitSpawner>(
        record("unit_spawner", {{"unit_type", Value("guard_a")},
                                {"unit_type_block", Value(20)},
                                {"spawn_on_target", Value(true)},
                                {"max_targets", Value(1)},
                                {"modifier", Value(probe("marked"))}}),
        {});
    // Calling execAction() directly skips canStart() and start(), so neither cooldown nor start
    // conditions play a part here.
    skill->execAction();
    // The pending unit is the one whose entrance is still running. The skill drops it once that
    // entrance has ended, so the pointer has to be fetched before the event is sent.
    GVUnit* guard = skill->getPendingUnit();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->getPosition(), Vec2(330, 300));
    // The modifier lands with the spawn and does not wait for the fight to begin.
    EXPECT_EQ(probesOn(target), 1);
    EXPECT_FALSE(guard->isEngaged());

    engine::EventDispatcher* events = director->getEventDispatcher();
    // The event's user data names the unit whose entrance ended. The skill hears it for other
    // units too and has to compare it with its pending one.
    events->dispatchCustomEvent("gv_event_on_spawn_end", target);
    EXPECT_FALSE(guard->isEngaged()) << "another unit's entrance";
    events->dispatchCustomEvent("gv_event_on_spawn_end", guard);
    EXPECT_TRUE(guard->isEngaged());
    EXPECT_EQ(guard->getPartner(), target);
    EXPECT_EQ(skill->getPendingUnit(), nullptr);
    EXPECT_FALSE(skill->isValidTarget(guard)) << "engaged units are never chosen";
}

// A target another unit already holds turns to the new unit, which it now
// fights as its main partner.
TEST_F(TowerSpawnBesideTarget, AHeldTargetTakesTheNewUnitAsItsPartner) {
    GVUnit* target = enemyAt(Vec2(300, 300));
    auto* skill = makeSkill<GVSkillTowerUnitSpawner>(
        record("unit_spawner",
               {{"unit_type", Value("guard_a")}, {"spawn_on_target", Value(true)}, {"max_targets", Value(1)}}),
        {});
    skill->execAction();
    GVUnit* guard = skill->getPendingUnit();
    ASSERT_NE(guard, nullptr);
    // The holder joins only after the spawn: at the cast `target` was the one enemy placed, so the
    // guard can only belong to it.
    GVUnit* holder = enemyAt(Vec2(280, 300));
    holder->engageInPlace(target);
    ASSERT_EQ(target->getPartner(), holder);
    director->getEventDispatcher()->dispatchCustomEvent("gv_event_on_spawn_end", guard);
    EXPECT_TRUE(guard->isEngaged());
    EXPECT_EQ(guard->getPartner(), target);
    EXPECT_EQ(target->getPartner(), guard);
    // A flipped unit faces left, so the target must be flipped exactly when it stands to the right
    // of the guard.
    EXPECT_EQ(target->isFlippedX(), target->getPositionX() > guard->getPositionX());
}

TEST_F(TowerSpawnBesideTarget, SpawnOnTargetFillsTheTowerUpToMaxTargets) {
    const ValueMap base = record("spawn_unit_on_target", {{"unit_type", Value("guard_a")},
                                                          {"max_targets", Value(2)},
                                                          {"offset", Value(20)},
                                                          {"modifier", Value(probe("marked"))}});
    // Three enemies against a "max_targets" of 2 leave one over, which shows that the limit holds
    // for units and modifiers alike.
    std::vector<GVUnit*> enemies{enemyAt(Vec2(260, 300)), enemyAt(Vec2(300, 300)),
                                 enemyAt(Vec2(340, 300))};
    auto* skill = makeSkill<GVSkillTowerSpawnUnitOnTarget>(base, {});
    // ready() comes before every canStart() in this test, so that the refusal further down can be
    // put down to the unit count and not to the cooldown.
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    ASSERT_EQ(tower->getUnitCount(), 2);
    int marked = 0;
    // Summing over all the enemies keeps the check independent of which two the skill picks.
    for (GVUnit* enemy : enemies) marked += probesOn(enemy);
    EXPECT_EQ(marked, 2) << "the third target gets neither a unit nor the modifier";

    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "two units already on the tower";
    // One leaves play without dying: its place is free again.
    towerUnits().front()->remove(false);
    skill->ready();
    EXPECT_TRUE(skill->canStart());
}

TEST_F(TowerSpawnBesideTarget, DroneSpawnFiresOnlyTowardPathsInRange) {
    // An enemy stays in range throughout, so the refusal at the end comes from the missing landing
    // points and not from a missing target.
    enemyAt(Vec2(300, 300));
    const ValueMap base = record("drone_spawn", {{"proyectile", Value(ranged_test::arrow())},
                                                 {"shoot_position", tower_test::point(0, 30)}});
    auto* near = makeSkill<SkillTowerDroneSpawn>(base, {});
    near->addDecoration(0, 0);
    ASSERT_FALSE(near->getLandingPoints().empty());
    near->execAction();
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(projectiles().front()->getTarget()->getObject(), nullptr) << "aimed at a point";

    // A holder whose paths never come within reach: no landing point.
    tower->getHolderCache()->clear();
    // `far` is made and decorated after the cache was cleared, so it finds no path in reach,
    // whereas `near` had collected its points before.
    auto* far = makeSkill<SkillTowerDroneSpawn>(base, {});
    far->addDecoration(0, 0);
    EXPECT_TRUE(far->getLandingPoints().empty());
    far->ready();
    EXPECT_FALSE(far->canStart());
}

// The shot lands on the road whether or not an enemy is in range.
TEST_F(TowerSpawnBesideTarget, DroneSpawnFiresAtTheRoadWithoutAnEnemy) {
    const ValueMap base = record("drone_spawn", {{"proyectile", Value(ranged_test::arrow())},
                                                 {"shoot_position", tower_test::point(0, 30)}});
    auto* skill = makeSkill<SkillTowerDroneSpawn>(base, {});
    skill->addDecoration(0, 0);
    ASSERT_FALSE(skill->getLandingPoints().empty());
    skill->ready();
    EXPECT_TRUE(skill->canStart()) << "no enemy in range";
}

// Stands in for the magnetron's stone: records what it was handed.
class StandInStone : public GVCommonObject, public GVMagnetronAttractor {
public:
    // The skill makes the stone through the factory and the test never holds it, so the results
    // are static. They outlive each test, which is why SetUp() resets them. The pointers hold no
    // reference: count them, but don't dereference them after the units have been killed.
    static inline std::vector<GVUnit*> handed;
    static inline std::vector<Vec2> dropped;
    static inline int attractions = 0;

    static GVCommonObject* create(ValueMap record, const Vec2& at, GVTarget* target,
                                  GVGameObject* source) {
        dropped.push_back(at);
        return createInstance<StandInStone>(record, at, target, source);
    }
    void addAttractionTarget(GVTarget* record) override { handed.push_back(record->getObject()); }
    void attractTargets() override { ++attractions; }
};

class TowerMagnetron : public TowerSpawnBesideTarget {
protected:
    void SetUp() override {
        TowerSpawnBesideTarget::SetUp();
        StandInStone::handed.clear();
        StandInStone::dropped.clear();
        StandInStone::attractions = 0;
        GVCommonObjectFactory::getInstance()->registerObject(
            "stand_in_stone", [](ValueMap r, Vec2 at, GVTarget* t, GVGameObject* s) {
                return StandInStone::create(std::move(r), at, t, s);
            });
        // This creator captures the fixture while the factory is a singleton that outlives it, so
        // TearDown() must replace it. It makes no object, since only the place and time of the
        // call matter.
        GVCommonObjectFactory::getInstance()->registerObject(
            "stand_in_blast", [this](ValueMap, Vec2 at, GVTarget*, GVGameObject*) {
                blasts.push_back(Blast{at, clock});
                return static_cast<GVCommonObject*>(nullptr);
            });
    }
    void TearDown() override {
        GVCommonObjectFactory::getInstance()->registerObject("stand_in_stone", nullptr);
        GVCommonObjectFactory::getInstance()->registerObject("stand_in_blast", nullptr);
        TowerSpawnBesideTarget::TearDown();
    }

    // "max_targets" is 1 while `maxUnits` caps the units marked for the pull, with 0 meaning no
    // cap. The stone appears after "action_time", 0.2 s, so tests run slightly longer than that
    // before looking for it.
    ranged_test::Open<SkillTowerMagnetronAttraction>* magnetron(int maxUnits) {
        return makeSkill<SkillTowerMagnetronAttraction>(
            record("magnetron_attraction",
                   {{"max_units", Value(maxUnits)},
                    {"max_targets", Value(1)},
                    {"action_time", Value(0.2f)},
                    {"range_target", Value(400)},
                    {"modifier", Value(probe("pulled"))},
                    {"object", Value(ValueMap{{"key", Value("stand_in_stone")}})},
                    {"explosion", Value(ValueMap{{"key", Value("stand_in_blast")}})},
                    {"proyectile", Value(ranged_test::arrow())},
                    {"proyectile_offset", tower_test::point(0, 40)}}),
            {});
    }

    void runFor(float seconds) {
        // The small margin absorbs float rounding: 0.25 s gives 15 frames, not a 16th when the sum
        // ends just below 0.25.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            frame();
            // The clock moves after the frame, so a blast carries the time at which its frame
            // began.
            clock += 1.0f / 60.0f;
        }
    }

    struct Blast {
        Vec2 at;
        float time;
    };
    std::vector<Blast> blasts;
    float clock = 0.0f;
};

TEST_F(TowerMagnetron, MarksUpToMaxUnitsAndHandsThemToTheStone) {
    struct Case {
        int maxUnits;
        size_t marked;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 5}}) {
        SCOPED_TRACE(c.maxUnits);
        StandInStone::handed.clear();
        for (int i = 0; i < 5; ++i) enemyAt(Vec2(260.0f + 20.0f * i, 300));
        auto* skill = magnetron(c.maxUnits);
        skill->ready();
        ASSERT_TRUE(skill->canStart());
        skill->start();
        EXPECT_EQ(skill->getTargetRecords().size(), c.marked);
        EXPECT_EQ(skill->getAttractionPathPosition().subpath, 0) << "the point is on lane 0";
        runFor(0.3f);
        EXPECT_EQ(StandInStone::handed.size(), c.marked);
        EXPECT_TRUE(skill->getTargetRecords().empty());
        // Enemies left standing would be marked again in the next round, where exactly five are
        // expected.
        layer->killUnitsOfArmy(0, false);
        // The explosion comes two seconds after the stone, so 2.5 s lets it pass before the next
        // round starts.
        runFor(2.5f);
    }
}

TEST_F(TowerMagnetron, ExplosionFollowsTheStoneByTwoSecondsAtItsPoint) {
    enemyAt(Vec2(300, 300));
    auto* skill = magnetron(0);
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    runFor(0.25f);
    ASSERT_EQ(StandInStone::dropped.size(), 1u);
    EXPECT_EQ(StandInStone::attractions, 1);
    const float dropTime = clock;
    // This brings the clock to about 2.15 s, just short of the blast due near 2.2 s; the next run
    // goes on to 2.35 s and must contain it.
    runFor(1.9f);
    EXPECT_TRUE(blasts.empty());
    runFor(0.2f);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(blasts.front().time - dropTime, 2.0f, 0.05f);
    EXPECT_EQ(blasts.front().at, StandInStone::dropped.front());
}

}  // namespace
