// The passive aura (its unit limit in list order, the controlled list,
// the inverted level and the grace checks after melee) and the lifetime
// (shot and healing limits, the walk-away exit and its end event).
#include <cmath>

#include "../MovementTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "game/sound/GVGameSoundEngine.h"
#include "tests/game/gameplay/GameplayTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/movement/passive/GVSkillUnitPassiveAura.h"
#include "game/skills/unit/GVSkillUnitPassiveLifetime.h"

namespace movement_test {
namespace {

// Fixture for the aura tests. Each test places its units and then calls `aura`, which adds the
// caster and its skill.
class AuraTest : public MovementTest {
protected:
    // An aura on an enemy at (200, 300) reaching its own army within 200.
    GVSkillUnitPassiveAura* aura(ValueMap record) {
        record["key"] = "aura";
        record["target_army"] = 1;
        record["exclude_me"] = true;
        record["range"] = 200;
        // The first cooldown is cleared, so the first scan comes in the first step and the next
        // one a second later. The tests time their waits by this.
        record["cooldown"] = 1.0f;
        record["first_cooldown_clear"] = true;
        // A test may bring its own modifier; otherwise the aura gives out the probe "haste".
        if (!record.count("modifier")) record["modifier"] = probe("haste");
        caster = unitAt(0, Vec2(200, 300), {Value(record)});
        return skillOf<GVSkillUnitPassiveAura>(caster, "aura");
    }
    // Null until `aura` has been called, which stores the unit that carries the skill.
    GVUnit* caster = nullptr;
};

TEST_F(AuraTest, MaxUnitsTakesTheFirstValidUnitsInListOrder) {
    std::vector<GVUnit*> units;
    // The units stand at x 180 to 220, all within reach. The third is right at the caster's x of
    // 200, so a choice by distance would take it first; the expected pair at 180 and 190 shows
    // that list order decides.
    for (int i = 0; i < 5; ++i) units.push_back(unitAt(0, Vec2(180.0f + 10.0f * i, 300)));
    ASSERT_NE(aura({{"max_units", Value(2)}}), nullptr);
    runFor(GVGameplayScene::FIXED_STEP);
    EXPECT_EQ(applied, (std::vector<GVGameObject*>{units[0], units[1]}));
}

TEST_F(AuraTest, ControlledUnitsLoseTheModifierWhenAScanFindsThemOutOfRange) {
    GVUnit* grunt = unitAt(0, Vec2(220, 300));
    GVSkillUnitPassiveAura* skill = aura({{"control_affected_units", Value(true)}});
    runFor(GVGameplayScene::FIXED_STEP);
    ASSERT_TRUE(grunt->hasModifierWithId("haste"));
    EXPECT_EQ(skill->getAffectedCount(), 1u);
    // Its place moves with it, or it would walk back out of play.
    grunt->setPosition(Vec2(900, 300));
    grunt->setHomePoint(Vec2(900, 300));
    // One full cooldown brings the next scan. The grunt is then 700 points from the caster, far
    // beyond the range of 200, and must be dropped from the list along with its modifier.
    runFor(1.0f);
    EXPECT_FALSE(grunt->hasModifierWithId("haste"));
    EXPECT_EQ(skill->getAffectedCount(), 0u);
}

// The owner's own modifier follows the affected list: it needs the list kept.
TEST_F(AuraTest, InvertedAuraLevelsItsOwnModifierByTheUnitsInRangeAndDropsItWhenTheyLeave) {
    std::vector<GVUnit*> near;
    for (int i = 0; i < 3; ++i) near.push_back(unitAt(0, Vec2(190.0f + 10.0f * i, 310)));
    unitAt(0, Vec2(900, 300));  // out of range
    ASSERT_NE(aura({{"inverted", Value(true)},
                    {"control_affected_units", Value(true)},
                    {"level_with_max", Value(true)},
                    {"modifier_on_self", Value(probe("self"))}}),
              nullptr);
    runFor(GVGameplayScene::FIXED_STEP);
    GVModifier* own = caster->getModifierById("self", false);
    ASSERT_NE(own, nullptr);
    // The level is the number of units in range: three near the caster, with the one at x 900 left
    // out.
    EXPECT_EQ(own->getLevel(), 3);
    for (GVUnit* unit : near) {
        unit->setPosition(Vec2(900, 310));
        unit->setHomePoint(Vec2(900, 310));
    }
    // After the next scan the list is empty. The caster's own modifier must then be gone
    // altogether, not kept at a lower level.
    runFor(1.0f);
    EXPECT_EQ(caster->getModifierById("self", false), nullptr);
}

TEST_F(AuraTest, StaysOnInMeleeAndForTheGraceChecksAfterIt) {
    GVSkillUnitPassiveAura* skill = aura({{"visible_parts", Value(ValueVector{Value("glow")})},
                                          {"max_health_percentage", Value(0.5f)},
                                          {"dont_deactivate_in_combat", Value(true)},
                                          {"extra_frames_deactivation_outside_combat", Value(30)}});
    skill->start();
    ASSERT_TRUE(skill->isAuraActive());
    // The enemy caster is held by the soldier that blocks it.
    GVUnit* soldier = unitAt(1, Vec2(210, 300));
    fight(soldier, caster);
    ASSERT_TRUE(caster->isInMelee(false));
    // The grace is counted in calls of `canStart`, not in time, so the test calls it directly. 40
    // calls are more than the 30 of grace, which shows that calls made during melee do not use it
    // up.
    for (int i = 0; i < 40; ++i) skill->canStart();
    EXPECT_TRUE(skill->isAuraActive()) << "full health, but in melee";
    // The melee is undone on both sides, since the caster must no longer count as fighting before
    // the grace can begin.
    soldier->setPartner(nullptr);
    soldier->setFighting(false);
    caster->setPartner(nullptr);
    ASSERT_FALSE(caster->isInMelee(false));
    for (int i = 0; i < 30; ++i) skill->canStart();
    EXPECT_TRUE(skill->isAuraActive()) << "30 checks of grace";
    // Call 31 is the first one past the grace. The caster has full health, above the limit of 0.5,
    // so the aura now goes off.
    skill->canStart();
    EXPECT_FALSE(skill->isAuraActive());
}

// Records the flag of every `onDeath` it is told.
class DeathProbe : public GVSkill {
public:
    DeathProbe() = default;
    bool onDeath(bool flag) override {
        flags.push_back(flag);
        return true;
    }
    // Shared by all probes because the factory creates them and the tests hold no pointer to one.
    // It outlives each test, so SetUp has to clear it.
    static inline std::vector<bool> flags;
};

// Fixture for units whose life ends by itself. A probe skill beside the lifetime records how the
// death was announced.
class LifetimeTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        DeathProbe::flags.clear();
        GVSkillFactory::getInstance()->registerSkill("death_probe", [] { return new DeathProbe(); });
    }
    void TearDown() override {
        // Gives back the reference each test takes on its unit. That reference lets a test go on
        // reading the unit after it has left the stage.
        if (unit != nullptr) unit->release();
        GVSkillFactory::getInstance()->unregisterSkill("death_probe");
        MovementTest::TearDown();
    }
    GVSkillUnitPassiveLifetime* summon(ValueMap record) {
        record["key"] = "lifetime";
        unit = unitAt(1, Vec2(200, 300),
                      {Value(record), Value(ValueMap{{"key", Value("death_probe")},
                                                     {"type", Value(2)}})});
        unit->retain();
        return skillOf<GVSkillUnitPassiveLifetime>(unit, "lifetime");
    }
    GVUnit* unit = nullptr;
};

TEST_F(LifetimeTest, AShotLimitWithoutAnAlternateWalkIgnoresTheTimerAndEndsOnTheLastShot) {
    GVSkillUnitPassiveLifetime* life =
        summon({{"cooldown", Value(0.2f)}, {"shoots_limit", Value(3)}, {"action_time", Value(0.0f)}});
    ASSERT_NE(life, nullptr);
    // 0.5 s is well past the cooldown of 0.2 s, which would have ended the unit if the timer
    // counted here.
    runFor(0.5f);
    EXPECT_TRUE(unit->isActive()) << "the timer never ends it";
    life->countShot();
    life->countShot();
    runFor(0.1f);
    EXPECT_TRUE(unit->isActive());
    // Recording starts before the third shot so that the event it causes is not missed.
    std::vector<void*>& ended = record("event_unit_end_lifetime");
    life->countShot();
    runFor(0.1f);
    EXPECT_FALSE(unit->isActive());
    EXPECT_EQ(ended, std::vector<void*>{unit}) << "the event carries the unit";
    // The flag follows the action time: false for 0 here, true for 0.5 or for a record without
    // one, as the next two tests show.
    EXPECT_EQ(DeathProbe::flags, std::vector<bool>{false}) << "action time 0";
}

TEST_F(LifetimeTest, HealingThatReachesTheLimitExactlyEndsTheLife) {
    GVSkillUnitPassiveLifetime* life =
        summon({{"cooldown", Value(100.0f)}, {"max_healing", Value(10)}, {"action_time", Value(0.5f)}});
    life->addHealing(4);
    runFor(0.1f);
    EXPECT_TRUE(unit->isActive());
    // 4 + 6 makes exactly 10, so reaching the limit is enough and it need not be passed. The
    // cooldown of 100 s keeps the timer out of the result.
    life->addHealing(6);
    runFor(0.1f);
    EXPECT_FALSE(unit->isActive());
    EXPECT_EQ(DeathProbe::flags, std::vector<bool>{true});
}

TEST_F(LifetimeTest, WithoutAnExitTheUnitTurnsAndWalksAwayFadingThenIsRemoved) {
    summon({{"cooldown", Value(0.1f)}});
    const bool flipped = unit->isFlippedX();
    std::vector<void*>& ended = record("event_unit_end_lifetime");
    runFor(0.12f);
    ASSERT_FALSE(unit->isActive());
    EXPECT_NE(unit->isFlippedX(), flipped) << "it turns about";
    EXPECT_EQ(DeathProbe::flags, std::vector<bool>{true});
    runFor(0.15f);
    EXPECT_LT(unit->getOpacity(), 255) << "fading";
    runFor(0.15f);
    const float walked = unit->getPosition().x - 200.0f;
    EXPECT_NEAR(std::abs(walked), 24.0f, 0.5f);
    // The unit must walk the way it faces: to the left when flipped, to the right when not.
    EXPECT_EQ(walked < 0.0f, unit->isFlippedX());
    EXPECT_EQ(ended, std::vector<void*>{unit});
    EXPECT_EQ(unit->getParent(), nullptr) << "removed from the stage";
}

// The unit's own looping sound fades out with it over the walk-away.
TEST_F(LifetimeTest, TheWalkAwayFadesTheUnitsLoopingSound) {
    // Has to stay in scope for the whole test, as the sound is looked up while the unit is being
    // made.
    const gameplay_test::BundleSearchPaths bundle;
    engine::AudioEngineImpl::useLoopbackDevice(22050, 1);
    ASSERT_TRUE(engine::AudioEngine::lazyInit());
    GVGameSoundEngine* sounds = GVGameSoundEngine::getInstance();
    // The unit is built here and not by `summon`, because it needs a looping sound in its own
    // record. The reference that TearDown gives back is therefore taken by hand.
    unit = unitAt(1, Vec2(200, 300),
                  {Value(ValueMap{{"key", Value("lifetime")}, {"cooldown", Value(0.1f)},
                                  {"duration", Value(0.5f)}})},
                  ValueMap{{"loop_sound", Value("vl_sfx_bar_charging")}});
    unit->retain();
    const int loop = unit->getLoopSoundHandle();
    ASSERT_GE(loop, 0);
    const float before = sounds->getSoundVolume(loop);
    ASSERT_GT(before, 0.0f);
    // The life ends at 0.1 s and the walk lasts 0.5 s, so at 0.35 s half of it is done and the
    // volume must have dropped clearly.
    runFor(0.35f);
    ASSERT_FALSE(unit->isActive());
    EXPECT_LT(sounds->getSoundVolume(loop), before * 0.9f) << "halfway through the walk";
    // Stopped by hand, since the test ends before the walk does and the loop would still be
    // playing.
    sounds->stopSound(loop);
}

// A crashing flyer drops 80 points over its fall, leaves its hit where it
// flew (plus the offset), then ends like a lifetime.
TEST_F(LifetimeTest, AMaydayFallsLeavesItsHitWhereItFlewAndEnds) {
    ValueMap hit = fxProbe();
    hit["offset"] = ValueMap{{"x", Value(5)}, {"y", Value(7)}};
    unit = unitAt(1, Vec2(200, 300),
                  {Value(ValueMap{{"key", Value("mayday")},
                                  {"cooldown", Value(0.1f)},
                                  {"fall_duration", Value(0.5f)},
                                  {"hit", Value(hit)},
                                  {"spawn_unit", Value(ValueMap{{"action_time", Value(0.2f)}})}})});
    unit->retain();
    // Read before the fall begins, because the hit belongs where the unit flew and not where it
    // comes down.
    const Vec2 aim = unit->getTargetPosition();
    std::vector<void*>& ended = record("event_unit_end_lifetime");
    // The fall runs from 0.1 s to 0.6 s. At 0.35 s the unit is partway down, between 300 and 220,
    // and has left no hit yet.
    runFor(0.35f);
    ASSERT_FALSE(unit->isActive()) << "out of play from the start of the fall";
    EXPECT_LT(unit->getPositionY(), 300.0f);
    EXPECT_GT(unit->getPositionY(), 220.0f);
    EXPECT_TRUE(effects.empty());
    runFor(0.3f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], aim + Vec2(5, 7));
    EXPECT_FALSE(unit->isVisible());
    EXPECT_TRUE(ended.empty()) << "the end waits for the spawn's delay";
    // The spawn's delay of 0.2 s starts when the fall ends at 0.6 s, so the end is due at about
    // 0.8 s. The check before this line is at 0.65 s, the one after it at 0.9 s.
    runFor(0.25f);
    EXPECT_EQ(ended, std::vector<void*>{unit});
}

// A delayed effect appears where the unit was when its life ended, not
// where the walk-away has taken it by then.
TEST_F(LifetimeTest, ADelayedEffectTakesThePositionTheUnitHadAtTheEnd) {
    ValueMap fx = fxProbe();
    fx["add_delay"] = 0.2f;
    summon({{"cooldown", Value(0.1f)}, {"fx", Value(fx)}});
    // The life ends at 0.1 s and the effect is due 0.2 s later, at 0.3 s. The checks at 0.2 s and
    // 0.35 s lie on either side, and by the second the unit has already walked some way from (200,
    // 300).
    runFor(0.2f);
    EXPECT_TRUE(effects.empty());
    runFor(0.15f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], Vec2(200, 300));
}

}  // namespace
}  // namespace movement_test
