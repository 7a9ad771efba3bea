// Unit entrances: the choice of entrance, the walk-in's mirror rule, the
// drop-in's swing and landing, the keys read at the end, the spawn sound at
// the head of a path and the parachute's fall.
#include <cmath>

#include "MovementTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace movement_test {
namespace {

// Gives a unit a "spawn" skill built from the test's keys, starts it by hand and checks the unit's
// place, look and state during the entrance and after it. The end shows up as a recorded
// "gv_event_on_spawn_end" event, which the fixture begins to record before any unit exists.
// Entrances that take time are checked shortly before and after they are due to end; those with
// nothing to play must finish inside `start`.
class UnitSpawnTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        ends = &record("gv_event_on_spawn_end");
    }
    // An enemy on lane 0 of the path at `node` whose "spawn" skill is
    // `spawn`.
    GVUnit* entering(ValueMap spawn, int node = 5, ValueMap record = {}) {
        // Only a missing key is filled in, so a test can ask for "spawn_parachute". The id is the
        // same for every kind, and `getSkill("spawn")` relies on it.
        if (!spawn.count("key")) spawn["key"] = "spawn";
        spawn["id"] = "spawn";
        record["skills"] = ValueVector{Value(spawn)};
        if (!record.count("health")) record["health"] = 100;
        GVUnit* unit = make(record, 0, 0, 1, level_test::nodePoint(0, node));
        unit->setPathPosition(gvDataPath{0, 0, node});
        // Joining the layer is not counted on to begin the entrance; the tests call `start`
        // themselves, after any further setup.
        layer->addUnitToLayer(unit);
        return unit;
    }
    static GVSkillUnitSpawn* spawnOf(GVUnit* unit) {
        return dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn"));
    }

    std::vector<void*>* ends = nullptr;
};

TEST_F(UnitSpawnTest, WalkInComesFromTheSideTheMirrorRuleGives) {
    // The unit first faces its node: ahead of it (unmirrored) or behind it
    // (mirrored). Then half the draws flip it. Only an unmirrored unit that
    // was flipped walks in from the right; every other comes from the left.
    struct Case {
        const char* name;
        int nodeAhead;
        bool canComeFromRight;
    } cases[] = {{"node ahead", 1, true}, {"node behind", -1, false}};
    for (const Case& c : cases) {
        int fromRight = 0, fromLeft = 0;
        // Fixed seeds make the draws repeat from run to run, and twelve of them give both outcomes
        // a chance to occur.
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            GVUtils::seedRandom(seed);
            // A body of frames, so that the unit can be mirrored.
            GVUnit* unit = entering({{"walk_effect", Value(true)}}, 5,
                                    ValueMap{{"animations", Value(ValueMap{})}});
            // The unit stands at node 5 while its path index names node 6 or node 4, which decides
            // the way it first faces.
            unit->setPathPosition(gvDataPath{0, 0, 5 + c.nodeAhead});
            // Taken before `start`, which moves the unit 24 units aside at once.
            const Vec2 home = unit->getPosition();
            spawnOf(unit)->start();
            // With the node ahead, a unit that ends up flipped was flipped by the draw and so
            // comes from the right. With the node behind, the flip says nothing about the side,
            // which is always the left.
            const bool right = c.canComeFromRight && unit->isFlippedX();
            (right ? fromRight : fromLeft)++;
            EXPECT_FLOAT_EQ(unit->getPositionX(), right ? home.x + 24.0f : home.x - 24.0f)
                << c.name << " " << seed;
            EXPECT_EQ(unit->getOpacity(), 0);
            EXPECT_FALSE(unit->isActive());
            runFor(0.2f);
            EXPECT_TRUE(unit->isSpawning()) << "still walking in at 0.2 s";
            runFor(0.1f);
            EXPECT_FALSE(unit->isSpawning());
            EXPECT_TRUE(unit->isActive());
            EXPECT_NEAR(unit->getPositionX(), home.x, 0.01f);
            EXPECT_EQ(unit->getOpacity(), 255);
            unit->remove(false);
        }
        // With the node ahead, at least one seed must bring the unit in from the right; with it
        // behind, none may.
        EXPECT_EQ(fromRight > 0, c.canComeFromRight) << c.name;
        EXPECT_GT(fromLeft, 0) << c.name;
    }
}

TEST_F(UnitSpawnTest, AnimationEntranceWinsOverTheWalkIn) {
    GVUnit* unit = entering({{"animation", Value("arrive")}, {"walk_effect", Value(true)}});
    const Vec2 home = unit->getPosition();
    spawnOf(unit)->start();
    // A walk-in would already have moved the unit 24 units aside and made it transparent.
    EXPECT_EQ(unit->getPosition(), home);
    EXPECT_EQ(unit->getOpacity(), 255);
    runFor(0.1f);  // the unit has no "arrive" animation: the sequence ends at once
    EXPECT_EQ(ends->size(), 1u);
    EXPECT_EQ(unit->getPosition(), home);
}

// The effects sit at the unit's target point, moved by their "center_offset".
TEST_F(UnitSpawnTest, NoEntranceKeyEndsInTheFirstStepAndStillMakesFx) {
    ValueMap shifted = fxProbe();
    shifted["center_offset"] = ValueMap{{"x", Value(5)}, {"y", Value(7)}};
    GVUnit* unit = entering({{"fx", Value(ValueVector{Value(fxProbe()), Value(shifted)})}});
    spawnOf(unit)->start();
    // No step has run, so the whole entrance, its effects included, happened inside `start`.
    ASSERT_EQ(ends->size(), 1u);
    EXPECT_EQ((*ends)[0], unit);
    EXPECT_TRUE(unit->isActive());
    EXPECT_FALSE(unit->isSpawning());
    const Vec2 at = unit->getTargetPosition();
    // Compares the order as well as the places: the effects are made in the order they are listed.
    EXPECT_EQ(effects, (std::vector<Vec2>{at, at + Vec2(5, 7)}));
}

TEST_F(UnitSpawnTest, ActionTimeHidesTheUnitUntilTheEnd) {
    GVUnit* unit = entering({{"action_time", Value(0.5f)}});
    spawnOf(unit)->start();
    EXPECT_FALSE(unit->isVisible());
    // At 0.4 s the action time of 0.5 s is still running; the next wait takes it to 0.6 s.
    runFor(0.4f);
    EXPECT_TRUE(ends->empty());
    runFor(0.2f);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_EQ(ends->size(), 1u);
}

TEST_F(UnitSpawnTest, SpawnSoundIsSilentAtThePathHeadWithNotSoundOnInit) {
    struct Case {
        int node;
        bool notSoundOnInit;
        size_t played;
    } cases[] = {{0, true, 0}, {1, true, 0}, {2, true, 1}, {0, false, 1}};
    for (const Case& c : cases) {
        sounds.played.clear();
        GVUnit* unit = entering({{"spawn_sound", Value(ValueMap{{"id", Value("vl_sfx_arrive")}})},
                                 {"not_sound_on_init", Value(c.notSoundOnInit)}},
                                c.node);
        spawnOf(unit)->start();
        EXPECT_EQ(sounds.played.size(), c.played) << "node " << c.node;
    }
}

TEST_F(UnitSpawnTest, DropInSwingsFromHalfTheAngleAndLandsLevel) {
    // The seed makes the side of the first tilt repeatable, but the checks accept either side.
    GVUtils::seedRandom(3);
    GVUnit* unit = entering({{"drop_in_effect", Value(true)},
                             {"height", Value(80)},
                             {"duration", Value(0.5f)},
                             {"drop_in_swivel", Value(30)},
                             {"drop_in_swivel_duration", Value(0.2f)}});
    // The fraction is there on purpose: the unit must land at height 7, the whole part of 7.6.
    unit->setHeight(7.6f);
    const Vec2 home = unit->getPosition();
    spawnOf(unit)->start();
    // Half of the 30 degree swivel, to one side or the other.
    EXPECT_FLOAT_EQ(std::fabs(unit->getRotation()), 15.0f);
    const float tilt = unit->getRotation();
    EXPECT_FLOAT_EQ(unit->getPositionY(), home.y + 80.0f);
    EXPECT_FLOAT_EQ(unit->getHeight(), 80.0f);
    // Short enough to fall within the first swing of 0.2 s.
    runFor(0.05f);
    // The first swing turns toward the other side.
    EXPECT_TRUE(tilt < 0 ? unit->getRotation() > tilt : unit->getRotation() < tilt);
    // This makes 0.65 s in all, past the 0.5 s drop, so the unit must be level and back on its
    // spot.
    runFor(0.6f);
    EXPECT_FLOAT_EQ(unit->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(unit->getHeight(), 7.0f);
    EXPECT_NEAR(unit->getPositionY(), home.y, 0.01f);
    EXPECT_EQ(ends->size(), 1u);
}

TEST_F(UnitSpawnTest, DamageOnFinishHurtsOnlyOnce) {
    GVUnit* unit = entering({{"damage_on_finish", Value(30)}});
    spawnOf(unit)->start();
    EXPECT_EQ(unit->getHealth(), 70);
    // A second entrance runs to its end, as the two end events show, but takes no further health:
    // 100 - 30 = 70 both times.
    spawnOf(unit)->start();
    EXPECT_EQ(unit->getHealth(), 70);
    EXPECT_EQ(ends->size(), 2u);
}

TEST_F(UnitSpawnTest, DeadOnFinishKillsThroughTheOrdinaryDeath) {
    // Recording has to begin before the entrance, because the death happens within `start`.
    std::vector<void*>& deaths = record("gv_event_unit_death");
    GVUnit* unit = entering({{"dead_on_finish", Value(true)}});
    spawnOf(unit)->start();
    EXPECT_TRUE(unit->isDead());
    EXPECT_TRUE(unit->wasDamagedRecently());
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(ends->size(), 1u);
}

TEST_F(UnitSpawnTest, ParachuteFallsForHeightOverSpeedWithItsShadowFadingIn) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Loading the sheet may change the shared search paths, so they are put back before the
    // temporary folder goes.
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    test::TempDir dir;
    animation_test::loadSheet(dir, {"drop_shadow.png"});
    GVUnit* unit = entering({{"key", Value("spawn_parachute")},
                             {"speed", Value(300.0f)},
                             {"shadow", Value("drop_shadow.png")}});
    auto* parachute = dynamic_cast<SkillUnitSpawnParachute*>(unit->getSkill("spawn"));
    ASSERT_NE(parachute, nullptr);
    // The fall time is height over speed: a drop of 600 at speed 300 takes 2 s.
    EXPECT_FLOAT_EQ(parachute->getFallTime(), 2.0f);
    const Vec2 landing = unit->getPosition();
    EXPECT_FALSE(parachute->isActiveOnSpawn()) << "the drop keeps the entrance's own default";
    parachute->start();
    EXPECT_FALSE(unit->isActive()) << "out of play while it falls";
    engine::Sprite* shadow = parachute->getShadow();
    ASSERT_NE(shadow, nullptr);
    // Keeps the shadow readable for the opacity checks, whatever the skill does with it.
    shadow->retain();
    EXPECT_FLOAT_EQ(unit->getPositionY(), landing.y + 600.0f);
    runFor(0.5f);
    // Half of 255 after half a second means a fade of one second. The tolerance allows for the
    // fade advancing in steps.
    EXPECT_NEAR(shadow->getOpacity(), 127, 6);
    runFor(0.55f);
    EXPECT_EQ(shadow->getOpacity(), 255);
    // The waits add up to 1.9 s here and to 2.1 s after the next one, on either side of the 2 s
    // fall.
    runFor(0.85f);
    EXPECT_TRUE(unit->isSpawning()) << "still falling at 1.9 s";
    runFor(0.2f);
    EXPECT_FALSE(unit->isSpawning());
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->getPosition(), landing);
    EXPECT_EQ(ends->size(), 1u);
    shadow->release();
    files->setSearchPaths(savedPaths);
}

TEST_F(UnitSpawnTest, ParachuteWithoutSpeedIsRefused) {
    // Height over speed has no value at zero speed, so the unit is made without the skill instead
    // of with an endless fall.
    GVUnit* unit = entering({{"key", Value("spawn_parachute")}, {"speed", Value(0)}});
    EXPECT_EQ(unit->getSkill("spawn"), nullptr);
}

}  // namespace
}  // namespace movement_test
