/*
 * Exercises how an object builds, starts, queues, cancels, ticks and drops its skills, and how
 * modifiers and carried units affect them. Objects come from ValueMap records, and their probe
 * skills write starts to a log shared by the fixture, so one expected list covers order across
 * several objects. Probe callbacks change the object in the middle of a tick, which pins what a
 * running walk over the skill list may see. Later fixtures reuse this setup for silences and for
 * carriers whose units take turns with a listed skill key. Tests that drain put the object under
 * the scene first, because the drain would otherwise release it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierSilence.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using gameplay_test::GameplayTest;
using gameplay_test::ProbeObject;
using gameplay_test::ProbeSkill;
using gameplay_test::skill;
using gameplay_test::withSkills;
using Log = std::vector<std::string>;

// An object with three probe skills a, b, c whose starts go to `log`.
class SkillsTest : public GameplayTest {
protected:
    // The probes are found by the "id" in their description. A description whose kind is not
    // registered yields no probe, so the null check lets such skills be passed in. Objects made in
    // one test share a single log, which is what lets a test compare starts of a carrier and its
    // rider.
    ProbeObject* make(std::vector<ValueMap> skills = {skill("a"), skill("b"), skill("c")}) {
        ProbeObject* object = ProbeObject::make(withSkills(skills));
        for (const auto& description : skills) {
            if (auto* probe = object->probe(description.at("id").asString())) probe->log = &log;
        }
        return object;
    }
    Log log;
};

TEST_F(SkillsTest, SkillsAreBuiltInRecordOrderSkippingUnknownKinds) {
    // Skill "x" names an unregistered kind and leaves no gap: "b" moves up to index 1. The "main"
    // flag, not the position in the record, makes "b" the attack skill.
    ProbeObject* object = make({skill("a"), skill("x", 1, {{"key", Value("no_such_kind")}}),
                                skill("b", 1, {{"main", Value(true)}})});
    GVRetainedList<GVSkill> skills = object->getSkills();
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0]->getId(), "a");
    EXPECT_EQ(skills[1]->getId(), "b");
    EXPECT_EQ(object->getAttackSkill(), skills[1]);
}

TEST_F(SkillsTest, OnlyUnlockedSkillsOrTheUltimateStart) {
    // The number after the id decides whether a skill may start: 0 refuses "locked", yet
    // "ultimate" starts with the same 0.
    ProbeObject* object = make({skill("ultimate", 0), skill("locked", 0), skill("open", 1)});
    EXPECT_FALSE(object->startOrQueueSkill(object->probe("locked")));
    EXPECT_FALSE(object->hasActiveSkill());
    EXPECT_TRUE(object->startOrQueueSkill(object->probe("ultimate")));
    EXPECT_EQ(object->getActiveSkill(), object->probe("ultimate"));
    // With a cast running, an unlocked skill would be queued here. A locked one is turned away and
    // leaves no queue entry, so it cannot start later when the cast finishes.
    EXPECT_FALSE(object->startOrQueueSkill(object->probe("locked")));
    EXPECT_FALSE(object->isSkillQueued(object->probe("locked")));
    EXPECT_EQ(log, Log{"ultimate.start"});
}

TEST_F(SkillsTest, QueuedSkillsStartFirstInFirstOutAsCastsFinish) {
    ProbeObject* object = make();
    ASSERT_TRUE(object->startOrQueueSkill(object->probe("a")));
    // False means "not started now", which covers both a refusal and a queued request. Use
    // isSkillQueued() to tell them apart.
    EXPECT_FALSE(object->startOrQueueSkill(object->probe("b")));
    EXPECT_FALSE(object->startOrQueueSkill(object->probe("c")));
    // The same skill may wait twice: the queue is now b, c, b, and "b" starts twice below.
    EXPECT_FALSE(object->startOrQueueSkill(object->probe("b")));
    // Each finish() starts the next waiting skill, so the loop must finish them in exactly the
    // order they start. The last finish finds an empty queue and leaves no active skill.
    for (const char* id : {"a", "b", "c", "b"}) object->probe(id)->finish();
    EXPECT_EQ(log, (Log{"a.start", "b.start", "c.start", "b.start"}));
    EXPECT_FALSE(object->hasActiveSkill());
}

TEST_F(SkillsTest, GroupCancelStopsAtTheFirstRefusal) {
    ProbeObject* object = make({skill("a"), skill("b", 1, {{"can_be_canceled", Value(false)}}),
                                skill("c", 1, {{"type", Value(0)}})});
    ProbeObject* rider = make();
    object->carry(rider);
    ASSERT_TRUE(rider->startOrQueueSkill(rider->probe("a")));
    object->setActiveSkill(object->probe("b"));  // b: an uncancellable active cast
    // The argument is the force flag. Without it, the refusal by "b" makes the whole call fail and
    // the rider's cast goes on; with it, "b" is dropped despite can_be_canceled and the rider is
    // cancelled too.
    EXPECT_FALSE(object->canCancelAllSkills(false));
    EXPECT_FALSE(object->cancelAllSkills(false));
    EXPECT_EQ(object->getActiveSkill(), object->probe("b"));
    EXPECT_EQ(rider->getActiveSkill(), rider->probe("a")) << "carried units are not reached";

    EXPECT_TRUE(object->cancelAllSkills(true));
    EXPECT_FALSE(object->hasActiveSkill());
    EXPECT_FALSE(rider->hasActiveSkill());
}

TEST_F(SkillsTest, RemovedSkillLeavesTheQueueEventsAndRoles) {
    ProbeObject* object = make({skill("a"), skill("b", 1, {{"main", Value(true)},
                                                          {"run_on_events",
                                                           ValueVector{Value("on_wave")}}})});
    scene->addChild(object);  // keeps it across the drain below
    ProbeSkill* b = object->probe("b");
    // This extra reference keeps "b" readable after the object gives it up, so its count can be
    // checked; the release at the end of the test balances it.
    b->retain();
    object->startOrQueueSkill(object->probe("a"));
    object->startOrQueueSkill(b);
    ASSERT_TRUE(object->isSkillQueued(b));
    object->removeSkill(b);
    EXPECT_FALSE(object->isSkillQueued(b));
    EXPECT_TRUE(object->getEventSkills("on_wave").empty());
    EXPECT_EQ(object->getAttackSkill(), nullptr);
    drain();
    EXPECT_EQ(b->getReferenceCount(), 1u) << "only the test holds it";
    // Both calls would start "b" if a trace of it were left: finishing "a" takes the next queued
    // skill, and the event starts its listed skills. A log holding only "a.start" shows that
    // neither path reaches it.
    object->probe("a")->finish();
    object->runEventActions("on_wave");
    EXPECT_EQ(log, Log{"a.start"});

    // A skill the object does not have is only cancelled.
    ProbeObject* other = make({skill("z")});
    scene->addChild(other);
    // "other" casts a skill that is not in its own list. Removing it once more through "object",
    // which no longer has it either, still ends that cast and leaves the list of "object" at its
    // one skill, "a".
    other->startOrQueueSkill(b);
    object->removeSkill(b);
    EXPECT_FALSE(other->hasActiveSkill());
    GVRetainedList<GVSkill> left = object->getSkills();
    EXPECT_EQ(left.size(), 1u);
    b->release();
}

TEST_F(SkillsTest, EventsStartTheirSkillsAndReachCarriedUnits) {
    ProbeObject* object = make({skill("w", 1, {{"run_on_events", ValueVector{Value("on_wave")}}})});
    ProbeObject* rider = make({skill("r", 1, {{"run_on_events", ValueVector{Value("on_wave")}}})});
    object->carry(rider);
    object->runEventActions("on_wave");
    object->runEventActions("no_such_event");
    // The carrier's own skill starts before the rider's, and an event without listeners adds
    // nothing.
    EXPECT_EQ(log, (Log{"w.start", "r.start"}));
    EXPECT_TRUE(object->getEventSkills("no_such_event").empty());
}

TEST_F(SkillsTest, RemovalDuringTheTickStopsTheRestOfTheSkills) {
    ProbeObject* object = make();
    // A startable probe begins its cast by itself during update(), with no call to
    // startOrQueueSkill().
    for (const char* id : {"a", "b", "c"}) object->probe(id)->startable = true;
    object->probe("a")->onTick = [object](ProbeSkill*) { object->setRemoved(true); };
    object->update(0.1f);
    EXPECT_EQ(log, Log{"a.start"});

    log.clear();
    // The object stays marked as removed in this second half. Clearing the active skill is what
    // lets "a" start again, and clearing the callback shows that the mark set earlier is enough to
    // stop the walk after the first skill.
    object->probe("a")->onTick = nullptr;
    object->setActiveSkill(nullptr);
    object->update(0.1f);
    EXPECT_EQ(log, Log{"a.start"}) << "an object marked removed still ticks its first skill";
}

TEST_F(SkillsTest, SkillsTakenOffDuringTheTickStayWholeUntilItEnds) {
    ProbeObject* object = make();
    scene->addChild(object);  // keeps it across the drain below
    drain();                  // the skill list holds the only references
    ProbeSkill* a = object->probe("a");
    ProbeSkill* c = object->probe("c");
    Log ticks;
    for (const char* id : {"b", "c"}) {
        object->probe(id)->onTick = [&ticks](ProbeSkill* self) { ticks.push_back(self->getId()); };
    }
    // The running skill takes itself and a later one off, and a forget pass
    // walks the skills again inside the tick: neither may be freed before
    // the tick is over.
    a->onTick = [&ticks, object, c](ProbeSkill* self) {
        ticks.push_back("a");
        // "c" is removed before its turn has come, yet it still ticks in this walk. The skill list
        // held its only reference, so the walk itself has to keep it alive until the end.
        object->removeSkill(c);
        object->forgetObject(object);
        object->removeSkill(self);
    };
    object->update(0.1f);
    EXPECT_EQ(ticks, (Log{"a", "b", "c"})) << "the tick visits what the list held when it began";

    ticks.clear();
    // A fresh walk starts from the changed list, where only "b" is left.
    object->update(0.1f);
    EXPECT_EQ(ticks, Log{"b"});
    GVRetainedList<GVSkill> left = object->getSkills();
    EXPECT_EQ(left.size(), 1u);
}

// Most objects leave after their handles went null: the skills that follow
// objects through handles have nothing to forget then, but those that keep
// objects by pointer must still hear of every one, however the list changed.
TEST_F(SkillsTest, SkillsHoldingObjectsByPointerHearOfObjectsNoHandleNames) {
    const ValueMap byPointer{{"key", Value("pointer_probe")}};
    ProbeObject* object =
        make({skill("plain"), skill("first", 1, byPointer), skill("second", 1, byPointer)});
    scene->registerGameObject(object);
    // The rounds build on each other. First the leaving object is still in the game, then it has
    // left before the forget pass, and last it has left and the object has also lost "plain" and
    // "first". "second" must be told in all three.
    for (const char* step : {"named", "left", "others removed"}) {
        SCOPED_TRACE(step);
        ProbeObject* leaving = ProbeObject::make();
        GVWeak<GVGameObject> handle = leaving;
        const std::string phase = step;
        if (phase != "named") leaving->removeFromGame();
        if (phase == "others removed") {
            object->removeSkill(object->probe("plain"));
            object->removeSkill(object->probe("first"));
        }
        for (const char* id : {"plain", "first", "second"}) {
            // Records are emptied just before the pass, so each list below holds what this pass
            // alone reported. In the last round two ids no longer find a probe, hence the null
            // check.
            if (ProbeSkill* probe = object->probe(id)) probe->forgotten.clear();
        }
        scene->forgetObject(leaving);
        const std::vector<GVGameObject*> told{leaving};
        EXPECT_EQ(object->probe("second")->forgotten, told);
        if (phase == "others removed") continue;
        EXPECT_EQ(object->probe("first")->forgotten, told);
        // "plain" is checked only while the object is still named by its handle; for the later
        // rounds the test makes no demand on it.
        if (phase == "named") { EXPECT_EQ(object->probe("plain")->forgotten, told); }
    }
    scene->removeGameObject(object);
}

TEST_F(SkillsTest, ASkillGainedDuringTheTickWaitsForTheNextWalk) {
    ProbeObject* object = make();
    scene->addChild(object);
    drain();
    Log ticks;
    for (const char* id : {"b", "c"}) {
        object->probe(id)->onTick = [&ticks](ProbeSkill* self) { ticks.push_back(self->getId()); };
    }
    const auto tickLogged = [&ticks](ProbeSkill* self) { ticks.push_back(self->getId()); };
    // The first skill, once, takes "b" off and gains "d"; a walk begun after
    // that (a forget pass) sees the list as it now is.
    bool changed = false;
    object->probe("a")->onTick = [&](ProbeSkill* self) {
        ticks.push_back("a");
        // The callback runs again in the second update, where "b" is gone and "d" already learned,
        // so the list may be changed only once.
        if (changed) return;
        changed = true;
        object->removeSkill(object->probe("b"));
        object->learn(skill("d"));
        object->probe("d")->onTick = tickLogged;
        // Null is passed because only the visit counts: each probe notes one entry per forget
        // pass, so a size of 1 proves that this nested walk reached the skill.
        object->forgetObject(nullptr);
        EXPECT_EQ(self->forgotten.size(), 1u);
        EXPECT_EQ(object->probe("d")->forgotten.size(), 1u) << "the later walk sees it";
    };
    object->update(0.1f);
    // The outer tick still visits "b", removed after the walk began, and skips "d", added after it
    // began. The next update shows the reverse, with "d" at the end of the list.
    EXPECT_EQ(ticks, (Log{"a", "b", "c"})) << "the tick visits what the list held when it began";
    ticks.clear();
    object->update(0.1f);
    EXPECT_EQ(ticks, (Log{"a", "c", "d"}));
}

TEST_F(SkillsTest, LevelsGainedAndForwardedToCarriedUnits) {
    ProbeObject* tower = make({skill("archer"), skill("other")});
    ProbeObject* soldier = make({skill("archer")});
    tower->carry(soldier);
    // Levels are counted per skill id. Each call also raises the skill of the same id on the
    // carried soldier, so two calls give 2 on both; an unknown id reads as 0 rather than failing.
    tower->levelUpSkill("archer");
    tower->levelUpSkill("archer");
    EXPECT_EQ(tower->getSkillLevelsGained("archer"), 2);
    EXPECT_EQ(soldier->getSkillLevelsGained("archer"), 2);
    EXPECT_EQ(tower->getSkillLevelsGained("nobody"), 0);
}

// --- Modifiers, silence, named states ---

class ModifiersTest : public SkillsTest {};

// A silence on the object, attached as the registry attaches it.
GVModifier* silence(GVGameObject* object, const ValueMap& data, GVGameObject* source) {
    // The caller gets a plain pointer with no reference of its own. Retain the modifier before
    // ending it if it is used afterwards, as the lookup test does.
    GVModifier* modifier = createBasicInstance<GVModifierSilence>(object, data, source);
    object->addModifier(modifier);
    return modifier;
}

TEST_F(ModifiersTest, TwoSilencesNeedTwoRemovals) {
    ProbeObject* object = make({skill("a", 1, {{"can_be_silenced", Value(true)}}),
                                skill("deaf", 1, {{"can_be_silenced", Value(false)}})});
    GVModifier* first = silence(object, {{"id", Value("s")}}, nullptr);
    GVModifier* second = silence(object, {{"id", Value("s")}}, nullptr);
    EXPECT_TRUE(object->probe("a")->isSilenced());
    EXPECT_FALSE(object->probe("deaf")->isSilenced());
    EXPECT_EQ(object->countModifiersWithId("s"), 2);
    // Silences add up instead of toggling: with two applied, one removal leaves the object
    // silenced. The second one lifts it and puts the "canBeSilenced" state back to 1. A skill with
    // can_be_silenced set to false is never affected by either.
    first->remove();
    EXPECT_TRUE(object->isSilenced());
    EXPECT_TRUE(object->probe("a")->isSilenced());
    second->remove();
    EXPECT_FALSE(object->isSilenced());
    EXPECT_FALSE(object->probe("a")->isSilenced());
    EXPECT_TRUE(object->hasStateValue("canBeSilenced", 1));
    EXPECT_TRUE(object->getModifiers().empty());
}

TEST_F(ModifiersTest, TimedModifierEndsItselfDuringTheTick) {
    ProbeObject* object = make({});
    silence(object, {{"id", Value("short")}, {"duration", Value(0.05f)}}, nullptr);
    silence(object, {{"id", Value("long")}, {"duration", Value(1.0f)}}, nullptr);
    // updateModifiers() takes no time argument and works from the delta set on the object, so the
    // delta is set before each pass. Four fixed steps have to add up to more than 0.05 but less
    // than 1.0; a change to FIXED_STEP may need another loop count.
    for (int i = 0; i < 4; ++i) {
        object->setDeltaTime(GVGameplayScene::FIXED_STEP);
        object->updateModifiers();
    }
    EXPECT_FALSE(object->hasModifierWithId("short"));
    EXPECT_TRUE(object->hasModifierWithId("long"));
    EXPECT_TRUE(object->isSilenced());
}

TEST_F(ModifiersTest, KeepListAndExceptChooseWhatStays) {
    struct Case {
        const char* name;
        ValueVector keep;
        bool exceptFirst;
        std::vector<std::string> left;
    };
    // Each case starts from modifiers a, b, a. An empty keep-list protects nothing, so only the
    // excepted first "a" stays. Keeping "a" saves both of that id, and keeping the unknown "z"
    // saves none.
    const Case cases[] = {
        {"empty keep-list", {}, true, {"a"}},
        {"keep a", {Value("a")}, false, {"a", "a"}},
        {"keep nothing known", {Value("z")}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeObject* object = make({});
        std::vector<GVModifier*> applied;
        for (const char* id : {"a", "b", "a"}) {
            GVModifier* modifier = silence(object, {{"id", Value(id)}}, nullptr);
            applied.push_back(modifier);
        }
        object->removeModifiers(c.keep, c.exceptFirst ? applied[0] : nullptr);
        std::vector<std::string> left;
        for (GVModifier* modifier : object->getModifiers()) left.push_back(modifier->getId());
        EXPECT_EQ(left, c.left);
        object->removeAllModifiers();
    }
}

TEST_F(ModifiersTest, LookupsFiltersAndStates) {
    ValueMap record;
    record["modifiers_excludes"] = ValueVector{Value("stun")};
    ProbeObject* object = ProbeObject::make(record);
    GVModifier* ending = silence(object, {{"id", Value("e")}}, nullptr);
    // Ending the modifier takes it off the object's list, so the test holds its own reference
    // until the lookup is done.
    ending->retain();
    ending->customRemove();  // ends and leaves the list
    EXPECT_EQ(object->getModifierById("e", true), nullptr);
    ending->release();

    EXPECT_FALSE(object->isKeyAllowed("stun"));
    EXPECT_TRUE(object->isKeyAllowed("slow"));
    // One excluded key is enough to reject the whole list, although "slow" alone is allowed. The
    // check also accepts a single map in place of a list, and an empty list passes because nothing
    // in it is excluded.
    const ValueVector both{Value(ValueMap{{"key", Value("slow")}}),
                           Value(ValueMap{{"key", Value("stun")}})};
    EXPECT_FALSE(object->hasAllowedKeys(Value(both)));
    EXPECT_TRUE(object->hasAllowedKeys(Value(ValueMap{{"key", Value("slow")}})));
    EXPECT_TRUE(object->hasAllowedKeys(Value(ValueVector{})));

    EXPECT_FALSE(object->hasStateValue("onTwister", 0)) << "an unknown state never matches";
    // A stored 0 matches while a missing state does not, so absence must not be read as a default
    // of 0.
    object->setStateValue("onTwister", 0);
    EXPECT_TRUE(object->hasStateValue("onTwister", 0));
}

TEST_F(ModifiersTest, DamageFactorIsAnnouncedOnlyForTheShownObject) {
    std::vector<void*> posts;
    ProbeObject* shown = make({});
    ProbeObject* hidden = make({});
    // The event carries the changed object as user data, which tells the two apart: both factors
    // change, but only the shown object is posted.
    auto* listener = shown->getEventDispatcher()->addCustomEventListener(
        "on_info_changed", [&posts](engine::EventCustom* event) {
            posts.push_back(event->getUserData());
        });
    shown->setInfoShown(true);
    shown->setDamageFactor(1.5f);
    hidden->setDamageFactor(1.5f);
    EXPECT_EQ(posts, std::vector<void*>{shown});
    EXPECT_EQ(hidden->getDamageFactor(), 1.5f);
    // The callback refers to the local "posts" vector, so it has to be unregistered before the
    // test returns.
    shown->getEventDispatcher()->removeEventListener(listener);
}

// --- Alternating skills of carried units ---

class AlternatingTest : public SkillsTest {
protected:
    // A carrier of units with the given skill keys, taking "shoot" in turns.
    ProbeObject* carrier(const std::vector<std::vector<const char*>>& units,
                         ValueVector alternate = {Value("shoot")}) {
        ValueMap record;
        record["units"] = ValueMap{{"skills_alternate", Value(alternate)}};
        ProbeObject* carrierObject = ProbeObject::make(record);
        for (const auto& keys : units) {
            std::vector<ValueMap> skills;
            for (const char* key : keys) skills.push_back(skill(key, 1, {{"key", Value(key)}}));
            // The unit's skills need their kind registered under their key.
            for (const char* key : keys) {
                // Registration has to come before the unit is made, since skills are built from
                // the record and a kind unknown at that moment is skipped.
                GVSkillFactory::getInstance()->registerSkill(key, [] { return new ProbeSkill(); });
            }
            ProbeObject* unit = ProbeObject::make(withSkills(skills));
            carrierObject->carry(unit);
            riders.push_back(unit);
        }
        // Turns are set up once all units are aboard; from then on the first unit with the key is
        // active and the others wait.
        carrierObject->startTurns();
        return carrierObject;
    }
    // Which riders may start "shoot" now: 'A' active, 'w' waiting, '-' none.
    std::string turns() const {
        // One letter per rider, in the order they were carried: "wAw" means the second of three
        // may shoot. The turn is read from the skill's type, where automatic marks the rider that
        // may start.
        std::string out;
        for (ProbeObject* rider : riders) {
            GVSkill* shoot = rider->getSkillByKey("shoot");
            out += !shoot ? '-' : shoot->getType() == GVSkillTypeAutomatic ? 'A' : 'w';
        }
        return out;
    }
    // The rider whose turn it is casts "shoot" to its end.
    void castBy(size_t rider) {
        GVSkill* shoot = riders[rider]->getSkillByKey("shoot");
        shoot->start();
        shoot->finish();
    }
    std::vector<ProbeObject*> riders;
};

TEST_F(AlternatingTest, ThreeUnitsTakeTurnsInOrder) {
    carrier({{"shoot"}, {"shoot"}, {"shoot"}});
    EXPECT_EQ(turns(), "Aww");
    // A complete cast hands the turn to the next unit without any explicit rotate call, and after
    // the third unit it wraps round to the first.
    castBy(0);
    EXPECT_EQ(turns(), "wAw");
    castBy(1);
    EXPECT_EQ(turns(), "wwA");
    castBy(2);
    EXPECT_EQ(turns(), "Aww");
}

TEST_F(AlternatingTest, UnitsWithoutTheKeyAreSkipped) {
    carrier({{"shoot"}, {"stab"}, {"shoot"}});
    // The turn passes over unit 1, which has no "shoot", and lands on unit 2.
    castBy(0);
    EXPECT_EQ(turns(), "w-A");
}

TEST_F(AlternatingTest, OtherKeysAndLoneUnitsChangeNoTurn) {
    ProbeObject* pair = carrier({{"shoot", "stab"}, {"shoot", "stab"}});
    // "stab" is not in skills_alternate, so a full cast of it leaves the "shoot" turn where it
    // was. Asking directly for an unlisted key does nothing either.
    riders[0]->getSkillByKey("stab")->start();
    riders[0]->getSkillByKey("stab")->finish();
    EXPECT_EQ(turns(), "Aw");
    pair->rotateAlternatingSkill("never_listed");
    EXPECT_EQ(turns(), "Aw");

    // carrier() appends to the riders, so without this index 0 would still mean a unit of the
    // first pair.
    riders.clear();
    carrier({{"shoot"}});
    castBy(0);
    // A lone unit has nobody to hand over to and must keep its turn, or it could not cast again by
    // itself.
    EXPECT_EQ(riders[0]->getSkillByKey("shoot")->getType(), GVSkillTypeAutomatic);
}

TEST_F(AlternatingTest, NoUnitWithTheKeyEndsTheSearch) {
    ProbeObject* pair = carrier({{"stab"}, {"stab"}}, {Value("shoot")});
    // The key is listed for alternation but neither unit has it. A search that goes round until it
    // finds a match would never end here, so it has to give up once the units are exhausted.
    pair->rotateAlternatingSkill("shoot");  // must return
    EXPECT_EQ(turns(), "--");
}

}  // namespace
