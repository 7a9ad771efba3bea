/*
 * Follows a skill through its working life: ticks run the cooldown down and start the skill, a
 * start takes the owner's active slot, and finish or cancel frees it again. Most tests call
 * update, start, finish and cancel directly with chosen time steps, so the remaining cooldown can
 * be compared with exact numbers. The owner is shared by the skills of a test, which is why the
 * active slot is emptied between them. Sounds go to a recording double whose lists are compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SkillTestSupport.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionManager.h"
#include "game/objects/GVCommonObject.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_test::SkillTest;
using skill_test::TestSkill;

using LifeCycleTest = SkillTest;

// The tick on which a skill first starts, counting from 1; 0 for never.
int firstStartTick(GVGameObject* owner, TestSkill* s, int ticks) {
    // A step of 0.25 is exact in binary, so the cooldown reaches exactly zero with no rounding.
    // From 1.0, four ticks give 0, which is not enough, and the fifth goes below it and starts the
    // skill.
    for (int tick = 1; tick <= ticks; ++tick) {
        s->update(0.25f);
        if (owner->getActiveSkill() == s) return tick;
    }
    return 0;
}

TEST_F(LifeCycleTest, CooldownMustFallBelowZeroBeforeAStart) {
    EXPECT_EQ(firstStartTick(owner, skill({{"cooldown", Value(1.0f)}}), 8), 5);
    // Frees the slot that the first skill took, so that its cast has no say in the second result.
    owner->setActiveSkill(nullptr);
    EXPECT_EQ(firstStartTick(owner, skill({{"cooldown", Value(0)}}), 8), 0)
        << "a zero cooldown never counts down";
}

TEST_F(LifeCycleTest, CooldownFreezesInTheBuildPhaseWhenAsked) {
    // Both skills are manual so that a tick only moves the cooldown and does not start them.
    TestSkill* frozen = skill({{"cooldown", Value(1.0f)}, {"not_update_on_bases", Value(true)},
                               {"type", Value(GVSkillTypeManual)}});
    TestSkill* running = skill({{"cooldown", Value(1.0f)}, {"type", Value(GVSkillTypeManual)}});
    scene->setPreWave(true);
    frozen->update(0.25f);
    running->update(0.25f);
    EXPECT_FLOAT_EQ(frozen->getCooldownRemaining(), 1.0f);
    EXPECT_FLOAT_EQ(running->getCooldownRemaining(), 0.75f);
    scene->setPreWave(false);
    frozen->update(0.25f);
    EXPECT_FLOAT_EQ(frozen->getCooldownRemaining(), 0.75f);
}

// Each record gets cooldown_override, which makes the skill ready at once. The named condition is
// then the one thing left that can hold the start back.
TEST_F(LifeCycleTest, WhatKeepsATickFromStarting) {
    const struct {
        const char* name;
        ValueMap record;
        int wave;
        bool skillsEnabled;
    } cases[] = {
        {"manual", {{"type", Value(GVSkillTypeManual)}}, 0, true},
        {"dummy", {{"dummy", Value(true)}}, 0, true},
        {"locked", {{"level", Value(0)}}, 0, true},
        {"before its wave", {{"wave_start", Value(2)}}, 1, true},
        {"skills disabled", {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap record = c.record;
        record["cooldown_override"] = true;
        scene->setCurrentWaveNumber(c.wave);
        owner->setCanUseSkills(c.skillsEnabled);
        TestSkill* s = skill(record);
        s->update(0.1f);
        EXPECT_EQ(owner->getActiveSkill(), nullptr);
    }
    owner->setCanUseSkills(true);
    scene->setCurrentWaveNumber(2);
    // The wave test is inclusive: wave_start 2 blocks in wave 1 and lets the skill start in wave
    // 2. This start also proves that the override alone is enough, so the cases above were not
    // held back by their cooldown.
    skill({{"wave_start", Value(2)}, {"cooldown_override", Value(true)}})->update(0.1f);
    EXPECT_NE(owner->getActiveSkill(), nullptr) << "from its wave on it starts";
    owner->setActiveSkill(nullptr);
}

// After 0.1 of 5 seconds the skill cannot start, and this failed attempt is enough to turn it into
// a dummy.
TEST_F(LifeCycleTest, FailedTryMakesADummy) {
    TestSkill* s = skill({{"cooldown", Value(5)}, {"set_dummy_on_try", Value(true)}});
    s->update(0.1f);
    EXPECT_TRUE(s->isDummy());
}

// Guards against reading the record's flags once and remembering them: they may change through
// setData or through the reference from getData, and the next tick has to follow.
TEST_F(LifeCycleTest, TheTickSeesRecordChangesMadeAfterEarlierTicks) {
    const ValueMap waiting{{"cooldown", Value(5)}};
    ValueMap flagged = waiting;
    flagged["set_dummy_on_try"] = true;
    const struct {
        const char* name;
        ValueMap record;
        std::function<void(TestSkill*)> change;
        bool dummy;
    } cases[] = {
        {"flag set by a new record", waiting, [&](TestSkill* s) { s->setData(flagged); }, true},
        {"flag added through the record", waiting,
         [](TestSkill* s) { s->getData()["set_dummy_on_try"] = true; }, true},
        {"flag dropped by a new record", flagged, [&](TestSkill* s) { s->setData(waiting); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSkill* s = skill(c.record);
        s->update(0.1f);
        // The first tick already made the flagged skill a dummy. Clearing that leaves the result
        // to the second tick alone.
        s->setDummy(false);
        c.change(s);
        s->update(0.1f);
        EXPECT_EQ(s->isDummy(), c.dummy);
    }

    TestSkill* frozen = skill({{"cooldown", Value(1.0f)}, {"type", Value(GVSkillTypeManual)}});
    scene->setPreWave(true);
    frozen->update(0.25f);
    frozen->getData()["not_update_on_bases"] = true;
    // Both ticks fall in the build phase. The first takes 1.0 to 0.75 and the second, after the
    // flag is added, takes nothing.
    frozen->update(0.25f);
    EXPECT_FLOAT_EQ(frozen->getCooldownRemaining(), 0.75f) << "frozen from the change on";
    scene->setPreWave(false);
}

// A failed roll costs a full wait: canStart itself sets the remaining cooldown to 2 * 0.5 = 1. A
// chance of 0 would not do here, since that is the value of a record without a chance, and such
// skills do start.
TEST_F(LifeCycleTest, FailedChanceRollRestartsTheCooldown) {
    TestSkill* s = skill({{"cooldown", Value(2)}, {"chance", Value(0.0001f)},
                          {"cooldown_override", Value(true)}});
    s->multiplyCooldownFactor(0.5f);
    EXPECT_FALSE(s->canStart());
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 1.0f);
}

TEST_F(LifeCycleTest, StartRestartsTheCooldownAndPlaysTheStartSound) {
    TestSkill* s = skill({{"cooldown", Value(2)}, {"sound_start", Value(ValueMap{{"id", Value("go")}})}});
    s->start();
    EXPECT_EQ(owner->getActiveSkill(), s);
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 2.0f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"go"});
    s->finish();
    EXPECT_EQ(owner->getActiveSkill(), nullptr);
}

// Finishing raises the level from 1 to 2, plays the sound before the music, stops the running
// music once and starts the queued skill. A queued id that the object does not have is passed
// over.
TEST_F(LifeCycleTest, FinishQueuesLevelsAndPlaysItsSound) {
    // The object builds its skills from their records through the factory, so the key must be
    // registered before the object is made.
    GVSkillFactory::getInstance()->registerSkill("test", [] { return new TestSkill(); });
    ValueMap first{{"key", Value("test")}, {"id", Value("first")}, {"upgrade_on_finish", Value(true)},
                   {"sound_finish", Value(ValueMap{{"id", Value("done")}})},
                   {"music_finish", Value(ValueMap{{"id", Value("tune")}})},
                   {"enqueue_skills", Value(ValueVector{Value(ValueMap{{"skillId", Value("next")}}),
                                                       Value(ValueMap{{"skillId", Value("nobody")}})})}};
    ValueMap next{{"key", Value("test")}, {"id", Value("next")}};
    auto* object = gameplay_test::ProbeObject::make(gameplay_test::withSkills({first, next}));
    GVSkill* s = object->getSkill("first");
    s->start();
    s->finish();
    EXPECT_EQ(s->getLevel(), 2);
    EXPECT_EQ(object->getActiveSkill(), object->getSkill("next")) << "the queued skill starts";
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"done", "tune"}));
    EXPECT_EQ(sounds.musicStops, 1);
}

// The skill is set up while its unit is still being created. The expected position is therefore
// worked out from the finished unit, and the count of one shows that the decoration is not added
// twice.
TEST_F(LifeCycleTest, AddDecoSitsOnTheOwnerOnceTheOwnerIsMade) {
    GVSkillFactory::getInstance()->registerSkill("test", [] { return new TestSkill(); });
    const ValueMap skillRecord{{"key", Value("test")},
                               {"add_deco", Value(ValueMap{{"key", Value("plain_deco")}})}};
    const ValueMap unitRecord{{"health", Value(10)},
                              {"skills", Value(ValueVector{Value(skillRecord)})}};
    GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
        "grunt", unitRecord, nullptr, 1, 0, 0, 1, engine::Vec2(100, 100));
    ASSERT_NE(unit, nullptr);
    std::vector<GVCommonObject*> decorations;
    for (engine::Node* child : unit->getChildren()) {
        if (auto* object = dynamic_cast<GVCommonObject*>(child)) decorations.push_back(object);
    }
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_EQ(decorations[0]->getPosition(), GVUtils::offsetFromAnchor(unit, 0.0f, 0.0f));
}

TEST_F(LifeCycleTest, ManualTriggerFollowsOnlyTheStartConditions) {
    TestSkill* s = skill({{"type", Value(GVSkillTypeManual)}, {"cooldown", Value(1)},
                          {"manual_trigger_sound", Value(ValueMap{{"id", Value("click")}})}});
    EXPECT_FALSE(s->manualTrigger());
    EXPECT_TRUE(sounds.played.empty());
    // A tick of 1.5 takes the cooldown of 1 below zero. The manual skill still waits for the
    // trigger, which now succeeds and plays the click that the refused attempt did not.
    s->update(1.5f);
    EXPECT_TRUE(s->manualTrigger());
    EXPECT_EQ(owner->getActiveSkill(), s);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
    owner->setActiveSkill(nullptr);
}

// --- Cancellation and silencing ---

using CancelTest = SkillTest;

// Cancelling restarts the cooldown with its factor, 5 * 0.6 = 3, frees the active slot and stops
// the owner's actions as well as the skill's loop sounds.
TEST_F(CancelTest, CancellingARunningCastRestartsItsCooldownAndStopsTheOwner) {
    TestSkill* s = skill({{"cooldown", Value(5)}});
    s->multiplyCooldownFactor(0.6f);
    s->start();
    // Gives the owner a long action, so that finding none after the cancel means something.
    owner->runAction(engine::DelayTime::create(10.0f));
    s->playSoundWhileActive({{"id", Value("hum")}});
    s->playSoundWhileActive({{"id", Value("buzz")}});
    s->update(1.0f);
    EXPECT_TRUE(s->cancel(false));
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 3.0f);
    EXPECT_EQ(owner->getActiveSkill(), nullptr);
    EXPECT_EQ(owner->getActionManager()->getNumberOfRunningActionsInTarget(owner), 0u);
    // The handles 1 and 2 belong to the two loop sounds in the order they were played.
    EXPECT_EQ(sounds.stopped, (std::vector<int>{1, 2})) << "both loop sounds stop";
    EXPECT_TRUE(s->getActiveSoundHandles().empty());
}

// The result of cancel says whether it was refused, not whether a cast was stopped: it is true for
// an idle skill and for the base custom cancel, which leaves the skill active. forceCancel gets
// past can_be_canceled.
TEST_F(CancelTest, RefusalsAndSkillsThatAreNotCasting) {
    TestSkill* stubborn = skill({{"can_be_canceled", Value(false)}, {"cooldown", Value(5)}});
    stubborn->start();
    EXPECT_FALSE(stubborn->cancel(false));
    EXPECT_EQ(owner->getActiveSkill(), stubborn);
    EXPECT_TRUE(stubborn->forceCancel());
    EXPECT_EQ(owner->getActiveSkill(), nullptr);

    TestSkill* idle = skill({{"cooldown", Value(5)}});
    idle->update(2.0f);
    EXPECT_TRUE(idle->cancel(false));
    // The idle skill keeps its 5 - 2 = 3 seconds; a restart would have put it back to 5.
    EXPECT_FLOAT_EQ(idle->getCooldownRemaining(), 3.0f) << "nothing to cancel, cooldown runs on";

    TestSkill* custom = skill({{"type", Value(GVSkillTypeCustomCancel)}});
    custom->start();
    EXPECT_TRUE(custom->cancel(false));
    EXPECT_EQ(owner->getActiveSkill(), custom) << "the base custom cancel changes nothing";
    owner->setActiveSkill(nullptr);
}

// A silenced skill keeps its full 2 seconds through a tick of 1. A record with can_be_silenced
// false ignores the call without any error.
TEST_F(CancelTest, SilenceOnlyWhatMayBeSilencedAndFreezeItsCooldown) {
    TestSkill* s = skill({{"cooldown", Value(2)}});
    TestSkill* deaf = skill({{"can_be_silenced", Value(false)}});
    s->silence();
    deaf->silence();
    EXPECT_TRUE(s->isSilenced());
    EXPECT_FALSE(deaf->isSilenced());
    s->update(1.0f);
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 2.0f);
    s->unsilence();
    EXPECT_FALSE(s->isSilenced());
}

}  // namespace
