/*
 * Casts animated skills on a plain owner and on real units, and checks which animation is chosen
 * and when the action and the finish happen. A cast first settles its names from the target's
 * angle, the side, the variant or the unit's facing, then plays the animation and logs its events
 * with the time at which they came. Tests compare that log after running the clock. State such as
 * the angle name, the first-time animation and the random index lives on between casts, so several
 * tests start the same skill more than once.
 */
#include <cmath>

#include "AnimatedSkillTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/units/GVUnit.h"

namespace animated_skill_test {
namespace {

// A unit made straight from a definition, with the test animations.
class CastingUnit : public GVUnit {
public:
    // The unit is handed back autoreleased, so a caller that runs frames has to add it to the
    // scene first. The prefix is assigned after init and so replaces any value set there.
    static CastingUnit* make(const std::string& prefix = "") {
        auto* unit = new CastingUnit();
        ValueMap config{{"type", Value("caster")},
                        {"health", Value(100)},
                        {"animations", Value(AnimatedSkillTest::animationItems())}};
        unit->init(config, 1, Vec2::ZERO);
        unit->walkPrefix = prefix;
        unit->autorelease();
        return unit;
    }
    // Sets the facing directly, so a test does not have to make the unit walk in order to turn it.
    void face(int sector) { facingSector = sector; }
};

class CastTest : public AnimatedSkillTest {
protected:
    // A fixed-point target at `degrees` from the owner's reference point.
    GVTarget* targetAt(int degrees, GVGameObject* from = nullptr) {
        // The point lies 100 away at the given angle, counted anticlockwise from the right.
        // Without `from` it is measured from the fixture's owner; a test with its own unit must
        // pass that unit or the angle comes out wrong.
        const Vec2 anchor = (from ? from : owner)->getAnchorWorldPosition();
        const double radians = degrees * M_PI / 180.0;
        return GVTarget::createWithPosition(
            anchor + Vec2(float(100.0 * std::cos(radians)), float(100.0 * std::sin(radians))),
            false);
    }
};

TEST_F(CastTest, FactoryBuildsTheAnimatedSkillUnderItsKey) {
    // The list holds one value per level counted from 1, so level 2 reads the second entry, 4.
    GVSkill* made = GVSkillFactory::getInstance()->create(
        owner, ValueMap{{"key", Value("unit_animation")},
                        {"loop_time", Value(ValueVector{Value(2), Value(4)})},
                        {"level", Value(2)},
                        {"sides", Value(ValueVector{Value("L"), Value("R")})}});
    auto* animated = dynamic_cast<GVSkillUnitAnimation*>(made);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->getLoopTime(), 4) << "level values are read at the skill's level";
    EXPECT_EQ(animated->getSideIndex(), 0);
    // -1 stands for no random entry chosen yet; 0 would already be a valid index.
    EXPECT_EQ(animated->getRandomIndex(), -1);
}

TEST_F(CastTest, FixedAngleBandsAreNotSymmetric) {
    // The cases sit on both sides of the four borders. Lateral reaches 35 degrees above the
    // horizontal on either side, but 25 below it on the right (335) and 30 below it on the left
    // (210).
    const struct {
        int degrees;
        const char* name;
    } cases[] = {{35, "lateral"},  {36, "up"},       {144, "up"},
                 {145, "lateral"}, {210, "lateral"}, {211, "down"},
                 {334, "down"},    {335, "lateral"}, {0, "lateral"}};
    AnimatedSkill* s = skill({{"max_targets", Value(1)}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        s->setTarget(targetAt(c.degrees));
        s->getAngleAnimationName();
        EXPECT_EQ(s->getAngleName(), c.name);
    }
}

TEST_F(CastTest, AnglesTableKeepsTheLastNameWhenNothingMatchesOrThereIsNoTarget) {
    const ValueVector table{
        Value(ValueMap{{"from", Value(0)}, {"to", Value(90)}, {"animation", Value("A")}}),
        Value(ValueMap{{"from", Value(91)}, {"to", Value(180)}, {"animation", Value("B")}})};
    AnimatedSkill* s = skill({{"max_targets", Value(1)}, {"angles", Value(table)}});

    s->getAngleAnimationName();
    EXPECT_EQ(s->getAngleName(), "") << "no target, no angle";

    // The table ends at 180, so 200 matches nothing. With no earlier name it takes "A", the first
    // entry; after 100 has chosen "B", the same 200 keeps "B". The order of these casts is
    // therefore part of the test.
    const struct {
        int degrees;
        const char* name;
    } casts[] = {{200, "A"}, {100, "B"}, {200, "B"}};
    for (const auto& c : casts) {
        s->setTarget(targetAt(c.degrees));
        s->getAngleAnimationName();
        EXPECT_EQ(s->getAngleName(), c.name) << c.degrees;
    }
    s->setTarget(nullptr);
    s->getAngleAnimationName();
    EXPECT_EQ(s->getAngleName(), "B");
}

TEST_F(CastTest, SeveralTargetsFaceTheFirstListedOne) {
    AnimatedSkill* s = skill({{"max_targets", Value(3)}});
    // The single target is above and the first listed one below. With max_targets above 1 the list
    // decides, so the result is "down" and not "up".
    s->setTarget(targetAt(90));
    s->addTarget(targetAt(270));
    s->getAngleAnimationName();
    EXPECT_EQ(s->getAngleName(), "down");
}

TEST_F(CastTest, SingleCastTimesItsActionInSecondsOrByFrame) {
    // The "cast" animation lasts 0.4 s and frame 2 falls at 0.2 s. An action timed in seconds does
    // not depend on the animation: at 0.6 s it still comes after the finish. An action tied to a
    // frame needs that frame to be reached, so frame 9 never triggers it. A missing animation has
    // no length and finishes at once.
    const struct {
        const char* what;
        ValueMap record;
        std::vector<std::pair<std::string, float>> expected;
    } cases[] = {
        {"no animation keys: action and finish at once", {}, {{"action", 0.0f}, {"finish", 0.0f}}},
        {"seconds",
         {{"animation_start", Value("cast")}, {"action_time", Value(0.15f)}},
         {{"action", 0.15f}, {"finish", 0.4f}}},
        {"frame",
         {{"animation_start", Value("cast")}, {"action_frame", Value(2)}},
         {{"action", 0.2f}, {"finish", 0.4f}}},
        {"seconds past the animation: finish first",
         {{"animation_start", Value("cast")}, {"action_time", Value(0.6f)}},
         {{"finish", 0.4f}, {"action", 0.6f}}},
        {"frame past the animation: no action",
         {{"animation_start", Value("cast")}, {"action_frame", Value(9)}},
         {{"finish", 0.4f}}},
        {"a missing animation still ends",
         {{"animation_start", Value("nowhere")}, {"action_time", Value(0.1f)}},
         {{"finish", 0.0f}, {"action", 0.1f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        now = 0.0f;
        AnimatedSkill* s = skill(c.record);
        s->start();
        EXPECT_EQ(owner->getActiveSkill(), s);
        runFor(1.0f);
        // The sizes must match before the loop below, which indexes the expected list by the log's
        // length.
        ASSERT_EQ(log.size(), c.expected.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].first, c.expected[i].first);
            EXPECT_NEAR(log[i].second, c.expected[i].second, 0.05f) << log[i].first;
        }
        // The finish also frees the owner, even in the row where no action takes place.
        EXPECT_EQ(owner->getActiveSkill(), nullptr);
    }
}

TEST_F(CastTest, FirstTimeAnimationPlaysOnceAndAgainAfterAnInterruption) {
    const ValueMap record{{"animation_first_time", Value("first")},
                          {"animation_start", Value("cast")},
                          {"action_time", Value(0.1f)},
                          {"cooldown", Value(5)}};
    const struct {
        const char* what;
        std::function<void(AnimatedSkill*)> interrupt;
    } interruptions[] = {
        {"cancel", [](AnimatedSkill* s) { ASSERT_TRUE(s->cancel(false)); }},
        {"rally order", [](AnimatedSkill* s) { s->preventsMoving(); }},
        {"death notice", [](AnimatedSkill* s) { EXPECT_TRUE(s->onDeath(true)); }},
    };
    for (const auto& c : interruptions) {
        SCOPED_TRACE(c.what);
        log.clear();
        now = 0.0f;
        AnimatedSkill* s = skill(record);
        s->start();
        // The first-time animation lasts 0.3 s and is added to the cooldown of 5. The name is
        // emptied as soon as the cast starts, not when the animation ends.
        EXPECT_NEAR(s->cooldownRemaining, 5.3f, 1e-4f) << "the first cast waits for it";
        EXPECT_EQ(s->getFirstTimeAnimation(), "");
        runFor(1.0f);
        // The action time counts from the start of the main animation: 0.3 + 0.1 = 0.4. The finish
        // follows at 0.3 + 0.4 = 0.7.
        EXPECT_NEAR(timeOf("action"), 0.4f, 0.05f);
        EXPECT_NEAR(timeOf("finish"), 0.7f, 0.05f);

        s->start();
        EXPECT_NEAR(s->cooldownRemaining, 5.0f, 1e-4f);
        // The second cast skips the first-time animation, yet an interruption during it brings the
        // name back, so the third cast is long again.
        c.interrupt(s);
        EXPECT_EQ(s->getFirstTimeAnimation(), "first");
        // The three interruptions need not leave the owner in the same state, so its actions and
        // active skill are cleared by hand before the next start.
        owner->stopAllActions();
        owner->setActiveSkill(nullptr);
        s->start();
        EXPECT_NEAR(s->cooldownRemaining, 5.3f, 1e-4f);
        owner->stopAllActions();
        owner->setActiveSkill(nullptr);
    }
}

TEST_F(CastTest, VariantSuffixChoosesTheKeysUntilAFinish) {
    // The suffixed time key only has to be there to time the action in
    // seconds; the time itself is the skill's action time.
    const ValueMap record{{"animation_start", Value("nowhere")},
                          {"animation_startSpecial", Value("cast")},
                          {"action_time", Value(0.1f)},
                          {"action_timeSpecial", Value(0)}};
    AnimatedSkill* s = skill(record);
    s->variantSuffix = "Special";
    s->start();
    runFor(1.0f);
    EXPECT_NEAR(timeOf("action"), 0.1f, 0.05f);
    // The plain key names an animation that does not exist and would finish at 0, so a finish at
    // 0.4 shows that the suffixed key was used.
    EXPECT_NEAR(timeOf("finish"), 0.4f, 0.05f) << "the suffixed animation played";
    EXPECT_EQ(s->getVariantSuffix(), "");

    s->variantSuffix = "Special";
    s->start();
    ASSERT_TRUE(s->cancel(false));
    EXPECT_EQ(s->getVariantSuffix(), "Special") << "a cancel keeps it for the next cast";
}

TEST_F(CastTest, AngleMapEntryFollowsTheSideOrFallsBackOnTheFirstEntry) {
    const auto entry = [](float actionTime) {
        return Value(
            ValueMap{{"animation_start", Value("cast")}, {"action_time", Value(actionTime)}});
    };
    const struct {
        const char* what;
        ValueMap angles;
        const char* angleName;
        float actionTime;
    } cases[] = {
        {"the entry of the angle and the second side",
         {{"upL", entry(0.1f)}, {"upR", entry(0.2f)}},
         "up",
         0.2f},
        {"missing entry: the first by name",
         {{"lateralL", entry(0.3f)}, {"downL", entry(0.25f)}},
         "downL",
         0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatedSkill* s = skill({{"max_targets", Value(1)},
                                  {"sides", Value(ValueVector{Value("L"), Value("R")})},
                                  {"angle_animation", Value(c.angles)}});
        // Index 1 selects "R". The target at 90 degrees gives "up", so the entry looked up is
        // "upR" with its action time of 0.2. In the second row that key is missing and "downL" is
        // taken, since it sorts before "lateralL"; its key then becomes the angle name.
        s->sideIndex = 1;
        s->setTarget(targetAt(90));
        s->start();
        EXPECT_EQ(s->getAngleName(), c.angleName);
        EXPECT_FLOAT_EQ(s->actionTime, c.actionTime);
        ASSERT_TRUE(s->cancel(false));
    }
}

TEST_F(CastTest, RandomEntryIsKeptUntilTheCastFinishes) {
    const ValueVector entries{
        Value(ValueMap{{"animation_start", Value("cast")}, {"action_time", Value(0.1f)}})};
    AnimatedSkill* s = skill({{"animation_random", Value(entries)}});
    s->start();
    // The list has a single entry, so the random pick can only be 0.
    EXPECT_EQ(s->getRandomIndex(), 0);
    runFor(0.2f);
    EXPECT_EQ(s->actions, 1);
    // The action at 0.1 s has passed but the animation runs until 0.4 s. The index must last until
    // then, and the finish resets it so that the next cast picks anew.
    EXPECT_EQ(s->getRandomIndex(), 0);
    runFor(0.4f);
    EXPECT_EQ(s->finishes, 1);
    EXPECT_EQ(s->getRandomIndex(), -1);
}

TEST_F(CastTest, FlipsTowardTheTargetWhenAsked) {
    AnimatedSkill* s = skill({{"flip_toward_target", Value(true)}, {"max_targets", Value(1)}});
    s->setTarget(targetAt(180));
    // A target on the left flips the owner, and one on the right turns it back. Without a target
    // the last facing stays.
    s->flipTowardTarget();
    EXPECT_TRUE(owner->isFlippedX());
    s->setTarget(targetAt(0));
    s->flipTowardTarget();
    EXPECT_FALSE(owner->isFlippedX());
    s->setTarget(nullptr);
    s->flipTowardTarget();
    EXPECT_FALSE(owner->isFlippedX()) << "nothing to face: unchanged";
}

// --- Owners that are units, and owners that are not ---

TEST_F(CastTest, UnitStepsAreSkippedForOtherOwners) {
    // The owner here is not a unit, so these keys have no walking, idle or facing state to work
    // with. The cast must still act and finish once, and where a facing is asked for, the angle
    // name falls back on "lateral".
    const struct {
        const char* what;
        ValueMap record;
        const char* angleName;
    } cases[] = {
        {"idle cast with a duration",
         {{"use_idle_animation", Value(true)},
          {"loop_duration", Value(0.5f)},
          {"action_time", Value(0.1f)}},
         ""},
        {"cast by the current facing",
         {{"use_current_angle_animation", Value(true)}, {"animation_start", Value("cast")}},
         "lateral"},
        {"cast while walking", {{"on_moving", Value(true)}}, ""},
        {"name by the facing",
         {{"use_facing_angle", Value(true)},
          {"angle_animation",
           Value(ValueMap{{"lateral", Value(ValueMap{{"animation_start", Value("cast")}})}})}},
         "lateral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        AnimatedSkill* s = skill(c.record);
        s->start();
        runFor(1.0f);
        EXPECT_EQ(s->actions, 1);
        EXPECT_EQ(s->finishes, 1);
        EXPECT_EQ(s->getAngleName(), c.angleName);
    }
}

TEST_F(CastTest, UnitKeepsItsAnimationWhileCastingOnTheMove) {
    CastingUnit* unit = CastingUnit::make();
    scene->addChild(unit);
    AnimatedSkill* s = skill({{"on_moving", Value(true)},
                              {"animation_start", Value("cast")},
                              {"action_time", Value(0.1f)}},
                             unit);
    s->start();
    // The flag goes up with the start and has to come down on both ways out, the finish and the
    // cancel. Left up, the unit would go on holding its animation while it walks.
    EXPECT_TRUE(unit->isKeepingAnimationWhileWalking());
    runFor(1.0f);
    EXPECT_EQ(s->finishes, 1);
    EXPECT_FALSE(unit->isKeepingAnimationWhileWalking());

    s->start();
    ASSERT_TRUE(s->cancel(false));
    EXPECT_FALSE(unit->isKeepingAnimationWhileWalking());
}

TEST_F(CastTest, LastAngleSetsTheUnitsNextIdleSuffix) {
    const ValueMap custom{{"down", Value("Low")}};
    // Angle 90 is "up" and gives "Up"; angle 0 is lateral and leaves no suffix. The custom map
    // replaces that rule and works without set_last_angle: "down" gives "Low", while "up" has no
    // entry and clears the suffix.
    const struct {
        const char* what;
        ValueMap record;
        int degrees;
        const char* suffix;
    } cases[] = {
        {"up", {{"set_last_angle", Value(true)}}, 90, "Up"},
        {"other angles clear it", {{"set_last_angle", Value(true)}}, 0, ""},
        {"the custom map decides",
         {{"set_last_angle", Value(true)}, {"set_custom_last_angle", Value(custom)}},
         270,
         "Low"},
        {"no custom entry clears it", {{"set_custom_last_angle", Value(custom)}}, 90, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CastingUnit* unit = CastingUnit::make();
        scene->addChild(unit);
        // A leftover suffix is put in first, so that clearing it can be told from never touching
        // it.
        unit->setIdleSuffix("Old");
        ValueMap record = c.record;
        // One target makes the skill face the target set below instead of looking in its list.
        record["max_targets"] = 1;
        AnimatedSkill* s = skill(record, unit);
        s->setTarget(targetAt(c.degrees, unit));
        s->getAngleAnimationName();
        EXPECT_EQ(unit->getIdleSuffix(), c.suffix);
    }
}

TEST_F(CastTest, CurrentFacingComposesThePrefixTheStartKeyAndTheDirection) {
    CastingUnit* unit = CastingUnit::make("ca");
    scene->addChild(unit);
    unit->face(GVUnit::SectorDown);
    // "ca" + "st" + "Down" names no animation: the cast ends at once, but the
    // names it composed stay.
    AnimatedSkill* s = skill(
        {{"use_current_angle_animation", Value(true)}, {"animation_start", Value("st")}}, unit);
    s->start();
    // One facing yields two different names: the angle name is "diagonalDown", while the part
    // appended to the animation key is just "Down".
    EXPECT_EQ(s->getAngleName(), "diagonalDown");
    EXPECT_EQ(s->getVariantSuffix(), "Down");
}

}  // namespace
}  // namespace animated_skill_test

namespace animated_skill_test {
namespace {

TEST_F(CastTest, OneTimeCastNeedsNoTargetAndThenGoesDormant) {
    const auto make = [this](bool noTarget) {
        GVSkill* made = GVSkillFactory::getInstance()->create(
            owner, ValueMap{{"key", Value("unit_animation_one_time")},
                            {"cooldown_override", Value(true)},
                            {"no_target", Value(noTarget)}});
        // Running frames drains the autorelease pool, so the skill is retained here and released
        // at the end of the test.
        made->retain();
        return made;
    };
    GVSkill* needsTarget = make(false);
    // No target has been set, so a skill that does not waive the need for one cannot start.
    EXPECT_FALSE(needsTarget->canStart());
    GVSkill* once = make(true);
    ASSERT_TRUE(once->canStart());
    once->start();
    // The record names no animation, so the cast ends at once and 0.1 s is enough to see the
    // result.
    runFor(0.1f);
    EXPECT_EQ(owner->getActiveSkill(), nullptr);
    // After its one cast the skill turns into a dummy, which is how it stays on the owner without
    // being cast again.
    EXPECT_TRUE(once->isDummy());
    needsTarget->release();
    once->release();
}

}  // namespace
}  // namespace animated_skill_test
