/*
 * Checks modifiers that take control away from a unit: stun, freeze, silence, levitation and
 * intimidation. Most tests apply a modifier record to a unit, let time pass and then compare the
 * unit's flags and counters with their state before. Two clocks are moved by hand: stepModifiers()
 * runs a modifier's duration, and runActions() plays the delays and movements it started on the
 * unit. Where effects overlap, both orders of ending are tried or the count is followed down,
 * because the unit may be released only when the last holder lets go.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/2d/ActionComposite.h"
#include "game/gameplay/GVStageServices.h"
#include "game/level/GVStageLayers.h"
#include "game/modifiers/GVModifierLevitate.h"
#include "game/modifiers/GVModifierStun.h"
#include "game/core/ShaderController.h"
#include "system/foundation/SourceTree.h"

namespace {

using namespace control_test;

// Builds a stun record. The three named values are written last and replace entries of the same
// key in `extra`. Separate ids let two stuns sit on one unit side by side.
ValueMap stun(const char* id, float duration, ValueMap extra = {}) {
    extra["key"] = "stun";
    extra["id"] = id;
    extra["duration"] = duration;
    return extra;
}

// --- Stun and freeze ---

TEST_F(ControlTest, OverlappingStunsShareTheUnitUntilTheLastEnds) {
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        GVUnit* unit = unitOnStage();
        // Skills are switched on and a destination is set first, so that the stun has something to
        // take away and its end has something to give back.
        unit->setCanUseSkills(true);
        unit->setDestination(Vec2(50.0f, 300.0f));
        GVModifier* first = apply(unit, stun("a", 0.0f));
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(unit->canUseSkills());
        EXPECT_FALSE(unit->isMoving());
        EXPECT_EQ(unit->getCurrentAnimation(), "idle");

        // The second stun neither stops the unit again nor restarts its idle.
        unit->setDestination(Vec2(60.0f, 300.0f));
        // The first stun left the unit standing in "idle", so it is set walking again by hand.
        // Otherwise a second stop or a restarted idle could not be told from the state already
        // there.
        unit->playWalkAnimation(GVUnit::SectorRight);
        GVModifier* second = apply(unit, stun("b", 0.0f));
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(unit->isMoving());
        EXPECT_EQ(unit->getCurrentAnimation(), "walk");
        // Both counters hold one count for each stun, which is what lets either one end without
        // freeing the unit.
        EXPECT_EQ(unit->getStunCounter(), 2);
        EXPECT_EQ(unit->getRotateCounter(), 2);

        runActions(0.5f);  // past the first tilt: the swing runs
        ASSERT_NE(unit->getActionByTag(GVModifierStun::kWobbleTag), nullptr);

        (firstEndsFirst ? first : second)->remove();
        // One count is left, so the unit stays stunned, its skills stay off and the wobble action
        // must not be stopped.
        EXPECT_TRUE(unit->isStunned());
        EXPECT_FALSE(unit->canUseSkills());
        EXPECT_NE(unit->getActionByTag(GVModifierStun::kWobbleTag), nullptr);

        (firstEndsFirst ? second : first)->remove();
        EXPECT_FALSE(unit->isStunned());
        EXPECT_TRUE(unit->canUseSkills());
        EXPECT_EQ(unit->getActionByTag(GVModifierStun::kWobbleTag), nullptr);
        // The last stun may end in the middle of a swing, so the rotation has to be put back to
        // exactly 0 and not left at the current tilt.
        EXPECT_EQ(unit->getRotation(), 0.0f);
        EXPECT_EQ(unit->getRotateCounter(), 0);
    }
}

TEST_F(ControlTest, StunReleasesOnlyTheBlockOfAUnitThatIsNotBlocked) {
    GVStageServices::install(scene);  // what the stage's start installs
    GVUnit* enemy = unitOnStage({}, 0);    // block type 1: keeps its blocker
    GVUnit* soldier = unitOnStage({}, 1);  // block type 0, on its way to the fight
    // One call on the soldier ties both units: each becomes the other's partner.
    soldier->startBlock(enemy);
    ASSERT_EQ(enemy->getPartner(), soldier);
    // Stunning the enemy leaves the pair together. No time passes before the soldier is stunned
    // too, and only that second stun parts them, on both sides at once.
    apply(enemy, stun("s", 1.0f));
    EXPECT_EQ(enemy->getPartner(), soldier);
    EXPECT_EQ(soldier->getPartner(), enemy);
    apply(soldier, stun("s", 1.0f));
    EXPECT_EQ(soldier->getPartner(), nullptr) << "the soldier gives the fight up";
    EXPECT_EQ(enemy->getPartner(), nullptr);
    GVStageServices::uninstall(scene);
}

// The two options work apart from each other: "rotate_unit" false leaves out the wobble, and
// "pause_unit" adds one to the pause counter, which the end of the stun takes back.
TEST_F(ControlTest, StunRotateFlagAndPauseUnit) {
    GVUnit* plain = unitOnStage();
    apply(plain, stun("s", 1.0f, {{"rotate_unit", Value(false)}, {"pause_unit", Value(true)}}));
    EXPECT_EQ(plain->getActionByTag(GVModifierStun::kWobbleTag), nullptr);
    EXPECT_EQ(plain->getPauseCounter(), 1);
    plain->getModifierById("s", true)->remove();
    EXPECT_EQ(plain->getPauseCounter(), 0);
}

TEST_F(ControlTest, StunEndingOnADeadUnitKeepsSkillsOffButClearsItsFill) {
    GVUnit* unit = unitOnStage();
    unit->setCanUseSkills(true);
    GVModifier* s = apply(unit, stun("s", 1.0f, {{"add_custom_fill", Value("dazed")}}));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(unit->hasStateValue("dazed", 1));
    // Health is set to 0 directly, so the stun is still on the unit and its end can be called by
    // hand. That end must clean up the fill and the counter but must not give a dead unit its
    // skills back.
    unit->setHealth(0);
    s->remove();
    EXPECT_FALSE(unit->canUseSkills());
    EXPECT_TRUE(unit->hasStateValue("dazed", 0));
    EXPECT_EQ(unit->getStunCounter(), 0);
}

TEST_F(ControlTest, FreezeFadesInAndLeavesWithItsDuration) {
    // The bundle folder is added before the modifier is applied, because the freeze loads its
    // texture from there.
    engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() + "/bundle");
    GVUnit* unit = unitOnStage();
    unit->setContentSize(engine::Size(8.0f, 8.0f));
    auto* freeze = dynamic_cast<GVModifierFreeze*>(
        apply(unit, ValueMap{{"key", Value("freeze")}, {"duration", Value(1.0f)}}));
    ASSERT_NE(freeze, nullptr);
    ASSERT_NE(freeze->getFreezeTexture(), nullptr);
    EXPECT_EQ(unit->getShaderController()->getPassCount(), 1u);
    EXPECT_EQ(freeze->getMixAmount(), 0.0f);
    stepModifiers(unit, 1);
    // The mix grows by 0.025 a step. After 25 steps it is 0.625, still below the limit, the 26th
    // step brings it to 0.65, and ten more leave it there.
    EXPECT_NEAR(freeze->getMixAmount(), 0.025f, 1e-5f);
    stepModifiers(unit, 24);
    EXPECT_LT(freeze->getMixAmount(), 0.65f);
    stepModifiers(unit, 1);
    EXPECT_FLOAT_EQ(freeze->getMixAmount(), 0.65f);
    stepModifiers(unit, 10);
    EXPECT_FLOAT_EQ(freeze->getMixAmount(), 0.65f);
    EXPECT_TRUE(unit->isStunned());

    // These steps bring the total to 76, about 1.27 s. With the freeze gone the unit must have no
    // shader controller left at all, not just one without passes.
    stepModifiers(unit, 40);  // past 1 s
    EXPECT_EQ(unit->getModifierById("freeze", true), nullptr);
    EXPECT_FALSE(unit->hasShaderController());
    EXPECT_FALSE(unit->isStunned());
}

// --- Silence ---

ValueMap silence(const char* id, float duration, ValueMap extra = {}) {
    // Built like the stun record: key, id and duration win over the same entries in `extra`.
    extra["key"] = "silence";
    extra["id"] = id;
    extra["duration"] = duration;
    return extra;
}

TEST_F(ControlTest, OverlappingSilencesKeepTheTargetSilentUntilTheSecondEnds) {
    GVUnit* unit = unitOnStage();
    apply(unit, silence("a", 0.5f));
    apply(unit, silence("b", 1.0f));
    EXPECT_EQ(unit->getSilenceCount(), 2);
    // After 40 steps, about 0.67 s, the silence of 0.5 s has ended and the one of 1 s has not, so
    // the count is 1. After 80 steps both are over.
    stepModifiers(unit, 40);  // the first has run out
    EXPECT_EQ(unit->getModifierById("a", true), nullptr);
    EXPECT_EQ(unit->getSilenceCount(), 1);
    EXPECT_TRUE(unit->isSilenced());
    stepModifiers(unit, 40);
    EXPECT_EQ(unit->getSilenceCount(), 0);
}

TEST_F(ControlTest, SilenceRemovedEarlyLowersTheCountOnce) {
    GVUnit* unit = unitOnStage();
    apply(unit, silence("a", 5.0f));
    GVModifier* b = apply(unit, silence("b", 5.0f, {{"remove_on_finish_loop", Value(false)}}));
    // No step is run here, so only this call can lower the count. It must go from 2 to 1: a second
    // decrease for the same silence would take away the hold of "a" as well.
    b->remove();
    EXPECT_EQ(unit->getSilenceCount(), 1);
    EXPECT_TRUE(unit->hasStateValue("canBeSilenced", 1));
}

TEST_F(ControlTest, SilenceHidesAndShowsItsTargetAfterTheDelays) {
    GVUnit* unit = unitOnStage();
    apply(unit, silence("s", 1.0f,
                        {{"hide", Value(ValueMap{{"hide_delay", Value(0.5f)},
                                                 {"show_delay", Value(0.2f)}})}}));
    // The unit is still visible at 0.45 s and hidden at 0.55 s, on either side of the 0.5 s hide
    // delay.
    runActions(0.45f);
    EXPECT_TRUE(unit->isVisible());
    runActions(0.1f);
    EXPECT_FALSE(unit->isVisible());
    // 61 steps take the silence just past its 1 s. The show delay of 0.2 s starts only with that
    // end, so the unit is still hidden 0.15 s later and visible after 0.25 s.
    stepModifiers(unit, 61);
    ASSERT_EQ(unit->getModifierById("s", true), nullptr);
    runActions(0.15f);
    EXPECT_FALSE(unit->isVisible());
    runActions(0.1f);
    EXPECT_TRUE(unit->isVisible());
}

// --- Levitation and intimidation ---

// A stage with a decal layer, where a lifted unit leaves its shadow.
class LevitationTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        decals = GVLayerDecals::create();
        scene->addChild(decals);
        scene->setLayerDecals(decals);
    }
    void TearDown() override {
        // The pointer is cleared before the base tear-down, while the scene is still there.
        scene->setLayerDecals(nullptr);
        ControlTest::TearDown();
    }
    GVLayerDecals* decals = nullptr;
};

TEST_F(LevitationTest, LevitatedUnitIsUnhurtAndGetsItsFlagsBackWhenItLands) {
    struct Case {
        const char* name;
        bool pauseUnit;    // "pause_unit" on a unit that already runs an action
        bool zeroHealth;   // dies while floating, as a respawning unit does
    };
    for (const Case& c : {Case{"alive", false, false}, Case{"paused unit", true, false},
                          Case{"dies while floating", false, true}}) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = unitOnStage();
        // The sprite is both a child of the unit and registered as its shadow. The lift moves it
        // to the decal layer, and the landing must hand it back to the unit.
        engine::Sprite* shadow = engine::Sprite::create();
        unit->addChild(shadow);
        unit->setShadowSprite(shadow);
        ValueMap record{{"key", Value("levitate")}, {"duration", Value(2.0f)}};
        if (c.pauseUnit) {
            // A long action keeps the unit busy, so the pause has something to hold. The height
            // check below applies to this case too: the lift has to rise although the unit is
            // paused.
            unit->runAction(engine::DelayTime::create(100.0f));
            record["pause_unit"] = true;
        }
        GVModifier* lift = apply(unit, record);
        ASSERT_NE(lift, nullptr);
        EXPECT_FALSE(unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0.0f));
        EXPECT_EQ(unit->getHealth(), 100);
        EXPECT_FALSE(unit->canBeBlocked());
        EXPECT_FALSE(unit->canBeTargeted());
        EXPECT_EQ(shadow->getParent(), decals);  // left on the ground
        runActions(1.5f);
        // The start height is 300 and the lift about 12. The tolerance accepts anything from
        // 309.99 to 314.01.
        EXPECT_NEAR(unit->getPositionY(), 300.0f + 12.0f, 2.01f);

        if (c.zeroHealth) unit->setHealth(0);
        // Removing the modifier only begins the landing. The unit can't be targeted until it is
        // down, and the checks after 2.1 s find the modifier gone and the flags, damage factor,
        // shadow and height restored.
        lift->remove();
        EXPECT_FALSE(unit->canBeTargeted());  // still sinking
        runActions(2.1f);
        EXPECT_EQ(unit->getModifierById("levitate", true), nullptr);
        EXPECT_TRUE(unit->canBeBlocked());
        EXPECT_TRUE(unit->canBeTargeted());
        EXPECT_EQ(unit->getReceivedDamageFactor(), 1.0f);
        EXPECT_EQ(shadow->getParent(), unit);
        EXPECT_NEAR(unit->getPositionY(), 300.0f, 0.01f);
        // The unit that reached 0 health has nothing left to lose, so only the living cases check
        // that damage works again: 50 of 100 leaves 50.
        if (!c.zeroHealth) {
            EXPECT_TRUE(unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0.0f));
            EXPECT_EQ(unit->getHealth(), 50);
        }
    }
}

// The death path stops the unit's own actions and takes the body away: the
// shadow left on the ground must not stay behind.
TEST_F(LevitationTest, AUnitKilledWhileFloatingTakesItsShadowAlong) {
    GVUnit* unit = unitOnStage();
    engine::Sprite* shadow = engine::Sprite::create();
    unit->addChild(shadow);
    unit->setShadowSprite(shadow);
    // A duration of 9 s keeps the unit in the air when it is killed at 1.5 s.
    ASSERT_NE(apply(unit, ValueMap{{"key", Value("levitate")}, {"duration", Value(9.0f)}}),
              nullptr);
    runActions(1.5f);
    // The shadow must really lie in the decal layer at this point, or the last check would pass
    // without anything having been taken away.
    ASSERT_EQ(shadow->getParent(), decals);
    unit->die(true, false, false, true);
    runActions(3.0f);
    EXPECT_NE(shadow->getParent(), decals);
}

// The enemy's walk direction changes from 0 to 1 and its speed factor becomes 1.5. One step on the
// way leaves the fear in place. The end must restore direction, speed and blocking together.
TEST_F(ControlTest, IntimidationTurnsAnEnemyBackUntilItReachesTheStart) {
    loadPaths({level_test::pathRecord(20)});
    GVUnit* enemy = walker({{"health", Value(100)}}, 5, 0);
    GVModifier* fear = apply(enemy, ValueMap{{"key", Value("intimidation")},
                                             {"duration", Value(10.0f)},
                                             {"speed_factor", Value(1.5f)}});
    ASSERT_NE(fear, nullptr);
    EXPECT_EQ(enemy->getWalkDirection(), 1);
    EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 1.5f);
    EXPECT_FALSE(enemy->canBeBlocked());
    stepModifiers(enemy, 1);
    EXPECT_NE(enemy->getModifierById("intimidation", true), nullptr);

    // The unit is put at the start of the path by hand instead of walking back. The next step then
    // ends the fear although almost all of its 10 s are left.
    enemy->setPathPosition(gvDataPath{0, 0, 0});
    stepModifiers(enemy, 1);
    EXPECT_EQ(enemy->getModifierById("intimidation", true), nullptr);
    EXPECT_EQ(enemy->getWalkDirection(), 0);
    EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 1.0f);
    EXPECT_TRUE(enemy->canBeBlocked());

    // A unit of the player's army turns to direction 0 and is never freed
    // early.
    GVUnit* ally = walker({{"health", Value(100)}}, 0, 1, 1);
    apply(ally, ValueMap{{"key", Value("intimidation")}, {"duration", Value(10.0f)}});
    EXPECT_EQ(ally->getWalkDirection(), 0);
    // Two steps are enough for the comparison, since a single one freed the enemy at the start of
    // its path.
    stepModifiers(ally, 2);
    EXPECT_NE(ally->getModifierById("intimidation", true), nullptr);
}

// An intimidation and a separate silence overlap; whichever ends first, the
// skills stay quiet until the other has ended too.
TEST_F(ControlTest, IntimidationAndASilenceEachHoldTheSkillsUntilBothEnd) {
    loadPaths({level_test::pathRecord(20)});
    for (const bool fearEndsFirst : {true, false}) {
        SCOPED_TRACE(fearEndsFirst ? "the intimidation ends first" : "the silence ends first");
        // The unit needs a skill of its own, because this test asks the skill itself whether it is
        // silenced and not the unit's counter.
        ValueMap record = gameplay_test::withSkills({gameplay_test::skill("p")});
        record["health"] = 100;
        GVUnit* enemy = walker(record, 5, 0);
        GVSkill* skill = enemy->getSkill("p");
        ASSERT_NE(skill, nullptr);
        apply(enemy, silence("s", 10.0f));
        GVModifier* fear =
            apply(enemy, ValueMap{{"key", Value("intimidation")}, {"duration", Value(10.0f)}});
        ASSERT_NE(fear, nullptr);
        // The silence was applied without keeping its pointer, so it is fetched by its id. Both
        // effects last 10 s and no step is run, which leaves the two remove() calls to decide the
        // order of ending.
        GVModifier* hush = enemy->getModifierById("s", true);
        ASSERT_NE(hush, nullptr);

        (fearEndsFirst ? fear : hush)->remove();
        EXPECT_TRUE(skill->isSilenced()) << "the other has not ended";
        (fearEndsFirst ? hush : fear)->remove();
        EXPECT_FALSE(skill->isSilenced());
    }
}

}  // namespace
