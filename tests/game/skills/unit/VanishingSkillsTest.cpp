// Units that vanish and reappear: the strike beside a target and back, the
// teleport to a rally point, and the walk of a unit's own.
#include "AnimatedMovementSupport.h"
#include "LayerTargetQueries.h"
#include "game/skills/unit/GVSkillUnitMoveToTargetAndInstakill.h"
#include "game/skills/unit/GVSkillUnitTeleport.h"
#include "game/units/GVHealthBar.h"

namespace movement_test {
namespace {

// Adds to the movement fixture the target queries through which skills look for units on the
// layer. The tests start a skill or give a rally order, then step time between known moments of
// its cycle and check position, visibility and whether the unit is in play.
class VanishingSkillsTest : public AnimatedMovementTest {
protected:
    // The base set-up comes first because the queries are installed over the layer.
    void SetUp() override {
        AnimatedMovementTest::SetUp();
        skill_test::installLayerTargetQueries(layer);
    }
    // The queries go before the base tears the stage down, so none is left that refers to a layer
    // on its way out.
    void TearDown() override {
        GVSkillTargetQueries::install({});
        AnimatedMovementTest::TearDown();
    }
    // A soldier at `at` whose move-to-kill reaches 200 and whose appear
    // animation lasts 0.5 s with the kill at 0.2 s.
    GVUnit* assassin(Vec2 at, ValueMap extra = {}) {
        // These entries overwrite the same names in extra. A test can therefore add settings such
        // as delay_to_appear, but it cannot change the range, the offset or the kill time through
        // it.
        extra["key"] = "move_to_kill";
        extra["range"] = 200;
        extra["offset"] = 5;
        extra["animation_appear"] = "appear";
        extra["kill_time"] = 0.2f;
        extra["cooldown_override"] = true;
        extra["type"] = 2;  // started here only
        return unitAt(1, at, {Value(extra)}, ValueMap{{"animations", animations({{"appear", 0.5f}})}});
    }
    static GVSkillUnitMoveToTargetAndInstakill* killOf(GVUnit* unit) {
        return skillOf<GVSkillUnitMoveToTargetAndInstakill>(unit, "move_to_kill");
    }
    // block_x_position adds to the skill's own offset: the striker stands 5 + 12 = 17 units to the
    // side of this enemy, to the right if it is mirrored and to the left if not.
    GVUnit* enemyAt(Vec2 at, bool mirrored) {
        GVUnit* enemy = unitAt(0, at, {}, ValueMap{{"block_x_position", Value(12)},
                                                     {"animations", animations({{"idle", 1.0f}})}});
        enemy->setFlippedX(mirrored);
        return enemy;
    }
};

// The checks fall at 0.1 s, 0.3 s and 0.7 s, around the kill at 0.2 s and the end of the 0.5 s
// appear animation. So the unit is seen beside a living target, then with the target dead, then
// back home and in play. For an enemy at x = 200 the strike place is 217 when mirrored and 183
// when not.
TEST_F(VanishingSkillsTest, StrikeStandsOnTheTargetsFacingSideKillsAndComesBack) {
    struct Case {
        bool mirrored;
        float expectedX;
    } cases[] = {{true, 200.0f + 5 + 12}, {false, 200.0f - 5 - 12}};
    for (const Case& c : cases) {
        GVUnit* enemy = enemyAt(Vec2(200, 300), c.mirrored);
        GVUnit* unit = assassin(Vec2(120, 260));
        ASSERT_TRUE(killOf(unit)->canStart());
        killOf(unit)->start();
        runFor(0.1f);
        EXPECT_EQ(unit->getPosition(), Vec2(c.expectedX, 300)) << c.mirrored;
        EXPECT_EQ(unit->isFlippedX(), c.mirrored);
        EXPECT_TRUE(unit->isVisible());
        EXPECT_FALSE(unit->isActive()) << "out of play for the whole cycle";
        EXPECT_FALSE(enemy->isDead());
        runFor(0.2f);
        EXPECT_TRUE(enemy->isDead()) << "killed at kill_time";
        runFor(0.4f);
        EXPECT_EQ(unit->getPosition(), Vec2(120, 260));
        EXPECT_TRUE(unit->isVisible());
        EXPECT_TRUE(unit->isActive());
        EXPECT_EQ(unit->getActiveSkill(), nullptr);
        // Both units leave before the next case, so that its striker can find only its own enemy.
        unit->remove(false);
        enemy->remove(false);
    }
}

// A unit on a holder has a position relative to that holder: (0, 20) on a holder at (100, 250) is
// (100, 270) on the stage. From there the enemy is about 82 units away and within the range of
// 200. Measured from the raw (0, 20) it would be about 324 away, so canStart() succeeds only if
// the holder's place is taken into account.
TEST_F(VanishingSkillsTest, AUnitOnAHolderLeavesItForTheStrikeAndEndsOnItAgain) {
    GVGameObject* holder = GVGameObject::create();
    holder->setPosition(Vec2(100, 250));
    layer->addChild(holder);
    GVUnit* unit = assassin(Vec2(0, 20));
    // Holds the unit through the move: between leaving the layer and joining the holder no parent
    // keeps it alive.
    unit->retain();
    unit->removeFromParentAndCleanup(false);
    holder->addChild(unit);
    holder->addAttachedUnit(unit);
    unit->release();
    enemyAt(Vec2(180, 290), false);

    ASSERT_TRUE(killOf(unit)->canStart()) << "in reach of the holder's place";
    killOf(unit)->start();
    // The skill has to remember that the unit came from a holder, since it must return to that
    // parent and to its local position there, not to a place on the layer.
    EXPECT_FALSE(killOf(unit)->wasStandingFree());
    runFor(0.1f);
    // The strike position is in stage coordinates, so the unit must be a child of the layer while
    // it strikes; under the holder the same numbers would put it elsewhere.
    EXPECT_EQ(unit->getParent(), layer) << "on the stage beside the target";
    EXPECT_EQ(unit->getPosition(), Vec2(180 - 5 - 12, 290));
    runFor(0.6f);
    EXPECT_EQ(unit->getParent(), holder);
    EXPECT_EQ(unit->getPosition(), Vec2(0, 20));
    EXPECT_TRUE(unit->isActive());
}

// No time runs between the cancel and the checks, so the cancel itself must restore place,
// visibility and activity. This holds even though an animation for the return is configured: it
// must not delay the way back.
TEST_F(VanishingSkillsTest, ACancelAtTheTargetBringsTheUnitBackVisibleAndActive) {
    enemyAt(Vec2(200, 300), false);
    GVUnit* unit = assassin(Vec2(120, 260), ValueMap{{"animation_appear_origin", Value("appear")}});
    ASSERT_TRUE(killOf(unit)->canStart());
    killOf(unit)->start();
    runFor(0.1f);
    ASSERT_NE(unit->getPosition(), Vec2(120, 260));
    ASSERT_TRUE(killOf(unit)->cancel(true));
    EXPECT_EQ(unit->getPosition(), Vec2(120, 260));
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

// The unit is hidden for 0.3 s before it would appear at the target, and the enemy dies 0.1 s into
// that wait. By 0.4 s the wait is over with nobody left to strike, and the skill must give the
// unit back instead of leaving it hidden and out of play.
TEST_F(VanishingSkillsTest, ATargetGoneWhileTheUnitIsAwayLeavesItWhereItStands) {
    GVUnit* enemy = enemyAt(Vec2(200, 300), false);
    GVUnit* unit = assassin(Vec2(120, 260), ValueMap{{"delay_to_appear", Value(0.3f)}});
    ASSERT_TRUE(killOf(unit)->canStart());
    killOf(unit)->start();
    runFor(0.1f);
    EXPECT_FALSE(unit->isVisible());
    enemy->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    runFor(0.3f);
    EXPECT_EQ(unit->getPosition(), Vec2(120, 260));
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(unit->isActive());
}

// --- Teleport to the rally point ---

class TeleportRallyTest : public VanishingSkillsTest {
protected:
    // With the defaults a teleport takes 0.1 s of teleportOut, 0.2 s hidden and 0.3 s of
    // teleportIn, 0.6 s in all; the times in the tests are picked around these steps. Rally points
    // nearer than 150 are walked to.
    GVUnit* teleporter(ValueMap extra) {
        extra["key"] = "teleport_rally";
        extra["min_distance"] = 150;
        // Filled in only when the test gave no value, so that a test can ask for a duration of 0.
        if (!extra.count("teleport_duration")) extra["teleport_duration"] = 0.2f;
        return unitAt(1, Vec2(100, 300), {Value(extra)},
                      ValueMap{{"speed", Value(30)},
                               {"animations", animations({{"teleportIn", 0.3f}, {"teleportOut", 0.1f}})}});
    }
};

TEST_F(TeleportRallyTest, AFarRallyPointIsReachedByTeleportANearOneOnFoot) {
    GVUnit* unit = teleporter({});
    unit->moveToRally(false, true, Vec2(110, 420));
    runFor(0.1f);
    EXPECT_TRUE(unit->isVisible()) << "a near point is walked";
    EXPECT_NE(unit->getPosition(), Vec2(100, 300));
    EXPECT_LT(unit->getPosition().distance(Vec2(100, 300)), 10.0f);

    unit->moveToRally(false, true, Vec2(400, 300));
    runFor(0.15f);
    EXPECT_FALSE(unit->isVisible());
    runFor(0.25f);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_EQ(unit->getPosition(), Vec2(400, 300)) << "there at once, not on the way";
    runFor(0.4f);
    EXPECT_TRUE(unit->isActive());
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    // The home point has to move along with the unit.
    EXPECT_EQ(unit->getHomePoint(), unit->getPosition());
}

// A new rally order while the unit is away cancels the teleport; the unit
// comes back in play where it stands and walks the short way on foot.
TEST_F(TeleportRallyTest, ARallyOrderWhileAwayBringsTheUnitBackToWalk) {
    GVUnit* unit = teleporter({});
    unit->moveToRally(false, true, Vec2(400, 300));
    runFor(0.15f);
    ASSERT_FALSE(unit->isVisible());
    // The position changes as soon as the unit is hidden, not when it reappears. That is why the
    // next order is measured from (400, 300): it is only 20 units long and is walked.
    ASSERT_EQ(unit->getPosition(), Vec2(400, 300));
    unit->moveToRally(false, true, Vec2(420, 300));
    // Checked before any time runs: giving the order is enough to end the teleport and show the
    // unit.
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_TRUE(unit->isVisible());
    runFor(1.0f);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(unit->isActive());
    EXPECT_LT(unit->getPosition().distance(Vec2(420, 300)), 2.0f);
}

// At 0.3 s the fade of 0.5 s is still under way, although teleportOut lasts only 0.1 s, so the
// fade decides when the unit leaves. At 0.55 s it must be fully opaque at the goal, because
// without fade_in nothing else would bring its opacity back to 255.
TEST_F(TeleportRallyTest, AFadeOutWithoutFadeInPopsBackAtOnce) {
    GVUnit* unit = teleporter(ValueMap{{"fade_out", Value(0.5f)}, {"teleport_duration", Value(0.0f)}});
    unit->moveToRally(false, true, Vec2(400, 300));
    runFor(0.3f);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_LT(unit->getOpacity(), 255) << "fading out";
    runFor(0.25f);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_EQ(unit->getOpacity(), 255);
    EXPECT_EQ(unit->getPosition(), Vec2(400, 300));
    EXPECT_EQ(unit->getActiveSkill(), unit->getSkillByKey("teleport_rally")) << "teleportIn still playing";
}

TEST_F(TeleportRallyTest, TheArrivalAnimationWaitsForTheFadeIn) {
    GVUnit* unit = teleporter(ValueMap{{"fade_out", Value(0.2f)},
                                       {"fade_in", Value(0.4f)},
                                       {"teleport_duration", Value(0.0f)}});
    GVSkill* teleport = unit->getSkillByKey("teleport_rally");
    unit->moveToRally(false, true, Vec2(400, 300));
    // Out by 0.2 s, back in by 0.6 s, then 0.3 s of "teleportIn".
    runFor(0.75f);
    EXPECT_EQ(unit->getOpacity(), 255);
    // Had teleportIn begun together with the fade-in at 0.2 s, both would be over by 0.6 s and the
    // skill would be done. Still being active at 0.75 s shows that one follows the other; the end
    // then comes at 0.9 s, before the next check at 1.05 s.
    EXPECT_EQ(unit->getActiveSkill(), teleport) << "teleportIn starts only once faded in";
    runFor(0.3f);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_TRUE(unit->isActive());
}

// --- Special walk ---

class SpecialWalkTest : public VanishingSkillsTest {
protected:
    GVUnit* walkerUnit() {
        ValueMap extra{{"key", Value("special_walk")},
                       {"speed_multiplier", Value(2.0f)},
                       {"min_distance", Value(50)},
                       {"prevent_moving", Value(true)}};
        GVUnit* unit = unitAt(1, Vec2(100, 300), {Value(extra)}, ValueMap{{"speed", Value(30)}});
        // Read before any order is given, while the multiplier is not yet applied. The tests
        // compare with this measured speed instead of the 30 in the record.
        baseSpeed = unit->getWalkSpeed();
        return unit;
    }
    static GVSKillUnitSpecialWalk* walkOf(GVUnit* unit) {
        return skillOf<GVSKillUnitSpecialWalk>(unit, "special_walk");
    }
    float baseSpeed = 0.0f;
};

// The order of 200 units is above min_distance and doubles the speed at once, before any tick. The
// second order and the direct doMovement() arrive mid-walk and must only replace the target:
// multiplying again would give four times the base speed, and the single restore at the end would
// then leave the unit too fast.
TEST_F(SpecialWalkTest, SpeedIsMultipliedOnceAndRestoredOnceOnArrival) {
    GVUnit* unit = walkerUnit();
    unit->moveToRally(false, true, Vec2(300, 300));
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), baseSpeed * 2);
    // Also holds for a unit that has no health bar at all; what must not happen is a visible one
    // during the walk.
    EXPECT_FALSE(unit->getHealthBar() != nullptr && unit->getHealthBar()->isVisible());
    runFor(0.5f);
    // Orders while walking change the heading only.
    unit->moveToRally(false, true, Vec2(320, 300));
    EXPECT_TRUE(walkOf(unit)->doMovement(Vec2(320, 300)));
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), baseSpeed * 2);
    EXPECT_EQ(walkOf(unit)->getWalkTarget(), Vec2(320, 300));
    runFor(5.0f);
    EXPECT_EQ(walkOf(unit)->getPhase(), GVSKillUnitSpecialWalk::PhaseIdle);
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), baseSpeed);
    EXPECT_TRUE(unit->isActive());
    EXPECT_LT(unit->getPosition().distance(Vec2(320, 300)), 2.0f);
}

// A cancel has to undo everything that arrival undoes: phase, speed, activity and health bar. A
// unit stopped halfway would otherwise keep its doubled speed for good.
TEST_F(SpecialWalkTest, ACancelMidWalkRestoresWhatTheEndRestores) {
    GVUnit* unit = walkerUnit();
    unit->moveToRally(false, true, Vec2(300, 300));
    runFor(0.5f);
    ASSERT_EQ(walkOf(unit)->getPhase(), GVSKillUnitSpecialWalk::PhaseWalking);
    ASSERT_TRUE(walkOf(unit)->cancel(true));
    EXPECT_EQ(walkOf(unit)->getPhase(), GVSKillUnitSpecialWalk::PhaseIdle);
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), baseSpeed);
    EXPECT_TRUE(unit->isActive());
    if (unit->getHealthBar() != nullptr) { EXPECT_TRUE(unit->getHealthBar()->isVisible()); }
    // The skill is idle by now, and the cancel still reports success. Dividing by the multiplier
    // again here would leave the unit at half its base speed.
    ASSERT_TRUE(walkOf(unit)->cancel(true));
    EXPECT_FLOAT_EQ(unit->getWalkSpeed(), baseSpeed) << "a second cancel divides nothing";
}

}  // namespace
}  // namespace movement_test
