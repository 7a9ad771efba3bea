/*
 * Drives a skill's target handling against a fake stage: searching, filtering units, retargeting
 * during a cast, keeping target records and choosing a path for a tower. The stage hands out the
 * units a test has put on it and logs the search calls, so a test can check both the chosen unit
 * and what was asked for. A search fills either the single target or the list; retargeting then
 * moves a target to the action target and notes it as hit, so that a forced search can skip it.
 * Records are reference counted, and several tests count those references exactly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "TargetingTestSupport.h"
#include "game/uikit/GVUtils.h"

namespace {

using namespace targeting_test;

// --- The list search ---

using ListSearchTest = TargetingTest;

TEST_F(ListSearchTest, TooFewUnitsClearTheTargetsAndWaitShortly) {
    enemy();
    enemy();
    // Two enemies are one short of min_targets, so the search fails although max_targets would
    // allow both.
    TargetSkill* s =
        skill({{"min_targets", Value(3)}, {"max_targets", Value(5)}, {"cooldown", Value(4)}});
    // Units from unit() are not on the stage, unlike those from enemy(), so this one cannot make
    // up the missing third. It gives the failed search something to clear in both the target and
    // the list.
    TargetUnit* stale = unit();
    s->setTarget(recordOf(stale));
    s->addTarget(recordOf(stale));
    s->cooldownRemaining = 0.0f;

    EXPECT_FALSE(s->findTargets());
    EXPECT_EQ(s->getTarget(), nullptr);
    EXPECT_TRUE(s->getTargetRecords().empty());
    // A failed search sets a short wait of 0.15 instead of the record's full cooldown of 4, so the
    // skill can look again soon.
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 0.15f);

    // While retargeting, a failed search leaves the cooldown alone.
    s->cooldownRemaining = 0.0f;
    s->retargeting = true;
    EXPECT_FALSE(s->findTargets());
    EXPECT_FLOAT_EQ(s->getCooldownRemaining(), 0.0f);
}

TEST_F(ListSearchTest, OneTargetSetsOnlyTheTarget) {
    TargetUnit* first = enemy();
    enemy();
    TargetSkill* s = skill({{"max_targets", Value(1)}});
    TargetUnit* listed = unit();
    // A unit placed in the list beforehand shows whether the single-target search writes there.
    s->addTarget(recordOf(listed));

    EXPECT_TRUE(s->findTargets());
    ASSERT_NE(s->getTarget(), nullptr);
    EXPECT_EQ(s->getTarget()->getObject(), first);
    EXPECT_EQ(s->getTargets(), std::vector<GVGameObject*>{listed}) << "the list is not touched";
}

TEST_F(ListSearchTest, SeveralTargetsReplaceTheListAndReleaseTheOldRecords) {
    owner->setArmyType(0);
    TargetUnit* a = enemy();
    TargetUnit* b = enemy();
    // These keys are expected to arrive unchanged in the stage call that is checked at the end of
    // the test.
    TargetSkill* s = skill({{"max_targets", Value(4)},
                            {"search_type", Value("RANDOM")},
                            {"find_targets_with_priority", Value(false)},
                            {"can_include_untargeteables", Value(true)}});
    GVTarget* old = recordOf(unit());
    old->retain();
    s->addTarget(old);
    ASSERT_EQ(old->getReferenceCount(), 3u);  // ours, the list's, the pool's

    EXPECT_TRUE(s->findTargets());
    EXPECT_EQ(s->getTargets(), (std::vector<GVGameObject*>{a, b}));
    // Replacing the list gives up its reference to the old record, which takes the count from 3 to
    // 2. A count still at 3 would mean a leak.
    EXPECT_EQ(old->getReferenceCount(), 2u);
    // Fresh records start with the pool's reference and gain the list's, which makes 2. A third
    // one would be a reference that the search took and never released.
    for (GVTarget* record : s->getTargetRecords()) {
        EXPECT_EQ(record->getReferenceCount(), 2u) << "the list's and the pool's, not the search's";
    }
    old->release();

    ASSERT_EQ(stage.listCalls.size(), 1u);
    const FakeStage::ListCall& call = stage.listCalls[0];
    EXPECT_EQ(call.army, 1) << "an army-0 owner searches the opposing army";
    EXPECT_EQ(call.mostResults, 4);
    EXPECT_EQ(call.searchType, GVSkillSearchType::RANDOM);
    EXPECT_FALSE(call.byPriority);
    EXPECT_TRUE(call.includeUntargetable);
}

TEST_F(ListSearchTest, TargetArmyModes) {
    owner->setArmyType(0);
    // For an owner in army 0, mode 0 searches army 1, mode 1 searches army 0 and mode 2 passes 3
    // to the stage. The unlisted mode 7 gives the same result as mode 0.
    for (const auto& [mode, army] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2, 3}, {7, 1}}) {
        // Clearing the log makes listCalls[0] the call of this round.
        stage.listCalls.clear();
        skill({{"target_army", Value(mode)}})->findTargets();
        ASSERT_EQ(stage.listCalls.size(), 1u);
        EXPECT_EQ(stage.listCalls[0].army, army) << "mode " << mode;
    }
    owner->setArmyType(1);
    stage.listCalls.clear();
    // Without a "target_army" key the opposing army is searched, so an owner in army 1 gets 0.
    skill()->findTargets();
    EXPECT_EQ(stage.listCalls[0].army, 0);
}

// --- The crowd search ---

using CrowdSearchTest = TargetingTest;

TEST_F(CrowdSearchTest, CrowdEllipseIsRangeWideAndSevenTenthsHigh) {
    // The range is the full width, not a radius: 100 gives half axes of 50 across and 35 up and
    // down. Points on the edge are inside, so 50 passes and 51 does not.
    TargetSkill* s = skill({{"crowds_target", Value(ValueMap{{"range", Value(100)}})}});
    const Vec2 centre(200.0f, 100.0f);
    const struct {
        Vec2 offset;
        bool inside;
    } cases[] = {
        {{50.0f, 0.0f}, true},   {{51.0f, 0.0f}, false}, {{0.0f, 35.0f}, true},
        {{0.0f, -36.0f}, false}, {{30.0f, 25.0f}, true}, {{40.0f, 25.0f}, false},
    };
    // The diagonal cases tell an ellipse from a box. For (30, 25) the sum 0.36 + 0.51 = 0.87 is
    // within 1, while (40, 25) gives 0.64 + 0.51 = 1.15 and is outside although both of its
    // coordinates fit.
    for (const auto& c : cases) {
        TargetUnit* u = unit({}, centre + c.offset);
        EXPECT_EQ(s->isInCrowdRange(u, centre), c.inside) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(CrowdSearchTest, TakesTheCrowdOrWaits) {
    enemy(Vec2(0.0f, 0.0f));
    TargetUnit* crowded = enemy(Vec2(500.0f, 0.0f));
    enemy(Vec2(520.0f, 0.0f));
    // The enemies at 500 and 520 are 20 apart, inside the half width of 50, and form the crowd of
    // two. The one at 0 stands alone and must not be chosen although it was added first.
    TargetSkill* s = skill({{"crowds_target", Value(ValueMap{{"range", Value(100)},
                                                             {"min_targets", Value(2)},
                                                             {"find_random", Value(true)}})}});
    EXPECT_TRUE(s->findTargets());
    ASSERT_NE(s->getTarget(), nullptr);
    EXPECT_EQ(s->getTarget()->getObject(), crowded);
    ASSERT_EQ(stage.crowdCalls.size(), 1u);
    EXPECT_EQ(stage.crowdCalls[0].crowdSize, 2);
    EXPECT_TRUE(stage.crowdCalls[0].countAll) << "always the largest crowd";
    EXPECT_TRUE(stage.crowdCalls[0].random);
    // A record with "crowds_target" goes to the crowd search instead of the list search.
    EXPECT_TRUE(stage.listCalls.empty());

    // Three enemies on the stage can never form a crowd of four, so this search fails and waits as
    // briefly as a failed list search.
    TargetSkill* big = skill(
        {{"crowds_target", Value(ValueMap{{"range", Value(100)}, {"min_targets", Value(4)}})}});
    big->cooldownRemaining = 0.0f;
    EXPECT_FALSE(big->findTargets());
    EXPECT_FLOAT_EQ(big->getCooldownRemaining(), 0.15f);
}

// --- The unit filter ---

using UnitFilterTest = TargetingTest;

TEST_F(UnitFilterTest, RecordKeysAgainstUnits) {
    // The record goes to the skill and unitConfig to the unit. The states are set on the finished
    // unit just before the filter runs, so they override what its config gave it.
    struct Case {
        const char* name;
        ValueMap record;
        ValueMap unitConfig;
        std::map<std::string, int> states;
        bool valid;
    };
    // The units below are named "grunt", which is the tag that the include and exclude lists are
    // matched against.
    const ValueVector grunt{Value("grunt")};
    // Some rows fix rules that are easy to break. An include list that is present but empty
    // refuses the unit, unlike a missing list. A fill that wants false needs the state to exist
    // with 0, since an absent state fails. Negative magic armour does not count as armour. A
    // warlord is refused along with bosses. The exclude list for untargetable units has no effect
    // on a unit that can be targeted.
    const std::vector<Case> cases = {
        {"plain", {}, {}, {}, true},
        {"empty include list excludes all",
         {{"includes_targets", Value(ValueVector{})}},
         {},
         {},
         false},
        {"included tag", {{"includes_targets", Value(grunt)}}, {}, {}, true},
        {"excluded tag", {{"excludes_targets", Value(grunt)}}, {}, {}, false},
        {"other tag excluded",
         {{"excludes_targets", Value(ValueVector{Value("ogre")})}},
         {},
         {},
         true},
        {"fill false, state absent",
         {{"custom_fills", Value(ValueMap{{"isStunned", Value(false)}})}},
         {{"bare_states", Value(true)}},
         {},
         false},
        {"fill false, state 0",
         {{"custom_fills", Value(ValueMap{{"isStunned", Value(false)}})}},
         {},
         {{"isStunned", 0}},
         true},
        {"fill false, state 1",
         {{"custom_fills", Value(ValueMap{{"isStunned", Value(false)}})}},
         {},
         {{"isStunned", 1}},
         false},
        {"fill true, state 1",
         {{"custom_fills", Value(ValueMap{{"petrified", Value(true)}})}},
         {},
         {{"petrified", 1}},
         true},
        {"flying allowed by default", {}, {{"flying", Value(true)}}, {}, true},
        {"flying refused",
         {{"targets_flying_units", Value(false)}},
         {{"flying", Value(true)}},
         {},
         false},
        {"armour needed, none", {{"targets_only_armored_units", Value(true)}}, {}, {}, false},
        {"armour needed, magic",
         {{"targets_only_armored_units", Value(true)}},
         {{"armor", Value(10)}, {"armor_type", Value(1)}},
         {},
         true},
        {"armour needed, negative magic",
         {{"targets_only_armored_units", Value(true)}},
         {{"armor", Value(-10)}, {"armor_type", Value(1)}},
         {},
         false},
        {"armour needed, physical",
         {{"targets_only_armored_units", Value(true)}},
         {{"armor", Value(5)}},
         {},
         true},
        {"boss excluded", {{"exclude_boss", Value(true)}}, {{"is_boss", Value(true)}}, {}, false},
        {"warlord excluded as boss",
         {{"exclude_boss", Value(true)}},
         {{"is_warlord", Value(true)}},
         {},
         false},
        {"walk type filter", {{"filter_only_if_walk_type", Value(3)}}, {}, {}, false},
        {"untargetable, tag not excluded", {}, {{"can_be_targeted", Value(false)}}, {}, true},
        {"untargetable, tag excluded",
         {{"excludes_untargeteable_targets", Value(grunt)}},
         {{"can_be_targeted", Value(false)}},
         {},
         false},
        {"untargetable list ignored for targetable units",
         {{"excludes_untargeteable_targets", Value(grunt)}},
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        TargetUnit* u = unit(c.unitConfig);
        u->setName("grunt");
        for (const auto& [name, value] : c.states) u->setStateValue(name, value);
        // A new skill is built from the row's record, so no target or hit from an earlier row can
        // affect the result.
        EXPECT_EQ(skill(c.record)->isValidTarget(u), c.valid) << c.name;
    }
}

TEST_F(UnitFilterTest, HealthBandsIncludeTheirRoundedEdge) {
    // round(0.5 x 101) = 51 (half away from zero).
    const struct {
        const char* key;
        int health;
        bool valid;
    } cases[] = {
        {"target_max_health_percentage", 51, true},
        {"target_max_health_percentage", 52, false},
        {"target_min_health_percentage", 51, true},
        {"target_min_health_percentage", 50, false},
    };
    for (const auto& c : cases) {
        TargetUnit* u = unit();
        // With 101 as the maximum, half is 50.5 and the edge depends on rounding. A limit of 50
        // would refuse 51 in the first row and accept 50 in the last one.
        u->setHealthValues(c.health, 101);
        EXPECT_EQ(skill({{c.key, Value(0.5f)}})->isValidTarget(u), c.valid)
            << c.key << " " << c.health;
    }
}

TEST_F(UnitFilterTest, DeadUnitsAndTheOwnerItself) {
    TargetUnit* dead = unit();
    dead->setHealthValues(0, 100);
    // A unit with no health left is refused unless the record asks for dead units.
    EXPECT_FALSE(skill()->isValidTarget(dead));
    EXPECT_TRUE(skill({{"targets_dead_units", Value(true)}})->isValidTarget(dead));

    TargetUnit* self = unit();
    // "exclude_me" refers to the skill's owner, so this skill has to belong to the very unit it
    // tests. Another unit passes the same filter.
    TargetSkill* own = TargetSkill::make(self, {{"exclude_me", Value(true)}});
    EXPECT_FALSE(own->isValidTarget(self));
    EXPECT_TRUE(own->isValidTarget(unit()));
}

TEST_F(UnitFilterTest, SilenceableTargetsAreUnitsBusyWithACast) {
    // The factory must know the key while the units are being made, because their skills are built
    // from the config at that time. The key is unregistered afterwards since the factory is shared
    // with other tests.
    GVSkillFactory::getInstance()->registerSkill("test_target", [] { return new TargetSkill(); });
    auto unitWith = [this](bool canBeSilenced) {
        return unit({{"skills", Value(ValueVector{Value(ValueMap{
                                    {"key", Value("test_target")},
                                    {"can_be_silenced", Value(canBeSilenced)}})})}});
    };
    TargetUnit* caster = unitWith(true);
    TargetUnit* deaf = unitWith(false);
    // This unit has no skill in its config at all, unlike the two before it.
    TargetUnit* bare = unit({});
    GVSkillFactory::getInstance()->unregisterSkill("test_target");
    TargetSkill* s = skill({{"targets_silenceable_units", Value(true)}});
    EXPECT_FALSE(s->isValidTarget(caster)) << "idle: no cast to cut short";
    EXPECT_FALSE(s->isValidTarget(bare));
    // Busy with a cast, whatever its skill's own flag says.
    for (TargetUnit* busy : {caster, deaf}) {
        // Making the skill the unit's active one stands in for a running cast. It is cleared again
        // below so that the unit does not stay busy.
        busy->setActiveSkill(busy->getSkillByKey("test_target"));
        EXPECT_TRUE(s->isValidTarget(busy));
        busy->setActiveSkill(nullptr);
    }
}

TEST_F(UnitFilterTest, ExcludedSkillIdSkipsDummies) {
    GVSkillFactory::getInstance()->registerSkill("test_target", [] { return new TargetSkill(); });
    TargetUnit* armed =
        unit({{"skills", Value(ValueVector{Value(
                             ValueMap{{"key", Value("test_target")}, {"id", Value("shield")}})})}});
    // The decoy carries the same skill id as the armed unit and differs just in the dummy flag, so
    // that flag alone decides the outcome.
    TargetUnit* decoy = unit(
        {{"skills",
          Value(ValueVector{Value(ValueMap{
              {"key", Value("test_target")}, {"id", Value("shield")}, {"dummy", Value(true)}})})}});
    GVSkillFactory::getInstance()->unregisterSkill("test_target");
    // This makes sure the factory really built the skill. Without it, a unit that has no shield
    // would fail the filter check below for an unrelated reason.
    ASSERT_NE(armed->getSkill("shield"), nullptr);
    TargetSkill* s = skill({{"exclude_skills_id", Value("shield")}});
    EXPECT_FALSE(s->isValidTarget(armed));
    EXPECT_TRUE(s->isValidTarget(decoy));
    // Objects are excluded by any skill of that id, dummy or not.
    EXPECT_FALSE(s->isValidTargetObject(decoy));
}

TEST_F(UnitFilterTest, ObjectFilter) {
    auto* object = gameplay_test::ProbeObject::make();
    object->setName("barrel");
    EXPECT_TRUE(skill()->isValidTargetObject(object));
    // An empty include list refuses objects just as it refuses units.
    EXPECT_FALSE(skill({{"includes_targets", Value(ValueVector{})}})->isValidTargetObject(object));
    EXPECT_FALSE(
        TargetSkill::make(object, {{"exclude_me", Value(true)}})->isValidTargetObject(object));
    // The state "lit" does not exist on the object yet, so a fill that wants it true fails.
    // Setting it to 1 below makes the same record pass.
    EXPECT_FALSE(skill({{"custom_fills", Value(ValueMap{{"lit", Value(true)}})}})
                     ->isValidTargetObject(object));
    object->setStateValue("lit", 1);
    EXPECT_TRUE(skill({{"custom_fills", Value(ValueMap{{"lit", Value(true)}})}})
                    ->isValidTargetObject(object));
}

// --- Retargeting ---

using RetargetTest = TargetingTest;

TEST_F(RetargetTest, LivingActionTargetIsKeptAndCountedAsHit) {
    TargetUnit* a = enemy();
    TargetSkill* s = skill({{"max_targets", Value(1)}});
    // Just the target is set, not the action target. The retarget has to promote it and record the
    // hit by itself.
    s->setTarget(recordOf(a));
    s->retarget();
    ASSERT_NE(s->getActionTarget(), nullptr);
    EXPECT_EQ(s->getActionTarget()->getObject(), a);
    EXPECT_EQ(s->getHits(), std::vector<GVGameObject*>{a});
    // The flag must be down again after the call, because a failed search behaves differently
    // while it is up: it leaves the cooldown alone.
    EXPECT_FALSE(s->retargeting);
    EXPECT_TRUE(stage.listCalls.empty()) << "no search while the target lives";
}

TEST_F(RetargetTest, ListDropsTheUsedEntryAndTheDeadUpToTheFirstLiving) {
    TargetSkill* s = skill({{"max_targets", Value(5)}});
    TargetUnit* first = unit();
    TargetUnit* dead1 = unit();
    TargetUnit* dead2 = unit();
    TargetUnit* alive = unit();
    TargetUnit* deadLater = unit();
    for (TargetUnit* u : {first, dead1, dead2, alive, deadLater}) s->addTarget(recordOf(u));
    // The units die after they were listed, as happens in the middle of a cast.
    for (TargetUnit* u : {first, dead1, dead2, deadLater}) u->setHealthValues(0, 100);

    s->retarget();
    // The front entry becomes the action target although it is dead by now. It then leaves the
    // list together with dead1 and dead2, and the clean-up stops at the first living unit, so
    // deadLater stays behind it.
    EXPECT_EQ(s->getActionTarget()->getObject(), first);
    EXPECT_EQ(s->getTargets(), (std::vector<GVGameObject*>{alive, deadLater}));
    EXPECT_FALSE(s->isTargetLost());
}

TEST_F(RetargetTest, NothingLeftLosesTheTarget) {
    TargetSkill* s = skill({{"max_targets", Value(1)}});
    // There is no target and the stage is empty. The retarget tries one search and then reports
    // the target as lost.
    s->retarget();
    EXPECT_TRUE(s->isTargetLost());
    EXPECT_EQ(stage.listCalls.size(), 1u);

    // A dead action target with nothing else in reach stays the target.
    TargetSkill* t = skill({{"max_targets", Value(1)}});
    // The dying unit is not on the stage, so the search that follows its death finds no
    // replacement.
    TargetUnit* dying = unit();
    t->setTarget(recordOf(dying));
    dying->setHealthValues(0, 100);
    t->retarget();
    EXPECT_TRUE(t->isTargetLost());
    ASSERT_NE(t->getTarget(), nullptr);
    // Being lost does not clear the target: the skill keeps its record and can still aim where the
    // dead unit was.
    EXPECT_EQ(t->getTarget()->getObject(), dying);
}

TEST_F(RetargetTest, ForcedRetargetTakesANewUnitNeverOneAlreadyHit) {
    TargetUnit* a = enemy();
    TargetUnit* b = enemy();
    TargetSkill* s = skill({{"max_targets", Value(1)}});
    // With this flag the skill looks for another unit even though the present target is alive, the
    // opposite of the first test of this group.
    s->forceRetarget = true;
    ASSERT_TRUE(s->findTargets());
    s->retarget();  // a is hit; the search skips it
    EXPECT_EQ(s->getTarget()->getObject(), b);
    s->retarget();  // b is hit too: nothing new, b stays
    EXPECT_EQ(s->getTarget()->getObject(), b);
    // The second retarget finds no unit without a hit and falls back on b. Both units are listed
    // once, in the order they were hit.
    EXPECT_EQ(s->getHits(), (std::vector<GVGameObject*>{a, b}));
    EXPECT_FALSE(s->isTargetLost());

    // A new cast starts with no hits.
    s->start();
    EXPECT_TRUE(s->getHits().empty());
    // The start above made the skill the owner's active one, so the owner is freed again before
    // the test ends.
    owner->setActiveSkill(nullptr);
}

TEST_F(RetargetTest, SideRules) {
    owner->setPosition(Vec2(100.0f, 100.0f));
    // Sides are judged from the owner's anchor point, so the test units are placed as offsets from
    // that point and not from the position set above.
    const Vec2 ownerPoint = owner->getAnchorWorldPosition();
    // With left-or-right switched off, it is up against down that decides. The action target is
    // above, so a unit 10 above passes, one 10 below is refused, and one level with the owner
    // passes.
    TargetSkill* s = skill({{"retarget_same_left_or_right", Value(false)}});
    s->setActionTarget(recordOf(unit({}, ownerPoint + Vec2(0.0f, 40.0f))));  // above
    const struct {
        Vec2 offset;
        bool valid;
    } upDown[] = {{{5.0f, 10.0f}, true}, {{0.0f, -10.0f}, false}, {{-30.0f, 0.0f}, true}};
    for (const auto& c : upDown) {
        EXPECT_EQ(s->isValidRetarget(unit({}, ownerPoint + c.offset)), c.valid) << c.offset.y;
    }

    // The other key leaves left against right to decide. The action target is on the left, so a
    // unit 5 to the left passes however high it is, and one 5 to the right is refused.
    TargetSkill* sides = skill({{"retarget_same_up_or_down", Value(false)}});
    sides->setActionTarget(recordOf(unit({}, ownerPoint + Vec2(-40.0f, 0.0f))));  // left
    EXPECT_TRUE(sides->isValidRetarget(unit({}, ownerPoint + Vec2(-5.0f, 50.0f))));
    EXPECT_FALSE(sides->isValidRetarget(unit({}, ownerPoint + Vec2(5.0f, 0.0f))));
    // A unit exactly on the owner's point belongs to both sides and is accepted.
    EXPECT_TRUE(sides->isValidRetarget(unit({}, ownerPoint)));

    EXPECT_TRUE(skill()->isValidRetarget(unit({}, ownerPoint + Vec2(0.0f, -50.0f))))
        << "no action target: anything goes";
}

// --- Records leave with their units ---

using TargetRecordTest = TargetingTest;

TEST_F(TargetRecordTest, RemovedUnitIsForgottenButTheRecordsStay) {
    TargetSkill* s = skill({{"max_targets", Value(3)}});
    TargetUnit* gone = unit();
    TargetUnit* kept = unit();
    s->setTarget(recordOf(gone));
    s->addTarget(recordOf(gone));
    s->addTarget(recordOf(kept));
    s->addHit(recordOf(gone));
    // The record of the removed unit stays in place with a null object, so code that reads a
    // record must check its object. The list still holds two records, but getTargets skips the
    // emptied one. The hits drop the unit altogether.
    s->removeTarget(gone);
    ASSERT_NE(s->getTarget(), nullptr);
    EXPECT_EQ(s->getTarget()->getObject(), nullptr);
    EXPECT_EQ(s->getTargetRecords().size(), 2u);
    EXPECT_EQ(s->getTargets(), std::vector<GVGameObject*>{kept});
    EXPECT_TRUE(s->getHits().empty());
}

TEST_F(TargetRecordTest, SceneForgetReachesTheOwnersSkills) {
    GVSkillFactory::getInstance()->registerSkill("test_target", [] { return new TargetSkill(); });
    auto* shooter = gameplay_test::ProbeObject::make(
        {{"skills", Value(ValueVector{Value(ValueMap{{"key", Value("test_target")}})})}});
    GVSkillFactory::getInstance()->unregisterSkill("test_target");
    scene->addChild(shooter);
    // The scene reaches the skills through its registered objects, so the shooter is registered as
    // well as added as a child.
    scene->registerGameObject(shooter);
    // The record names no id, so the skill is looked up by its key.
    auto* s = static_cast<TargetSkill*>(shooter->getSkill("test_target"));
    ASSERT_NE(s, nullptr);
    TargetUnit* victim = unit();
    s->setTarget(recordOf(victim));
    s->addHit(recordOf(victim));
    scene->forgetObject(victim);
    EXPECT_EQ(s->getTarget()->getObject(), nullptr);
    EXPECT_TRUE(s->getHits().empty());
}

TEST_F(TargetRecordTest, SettersRetainAndRelease) {
    TargetSkill* s = skill();
    GVTarget* a = recordOf(unit());
    GVTarget* b = recordOf(unit());
    a->retain();
    s->setTarget(a);
    // The three references are the pool's, the test's own and the skill's.
    EXPECT_EQ(a->getReferenceCount(), 3u);
    s->setTarget(a);
    EXPECT_EQ(a->getReferenceCount(), 3u) << "setting the same record keeps one reference";
    // Replacing the record gives up the skill's reference to the old one, which leaves the pool's
    // and the test's. Clearing with null below does the same for b.
    s->setTarget(b);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    s->setTarget(nullptr);
    a->release();
}

// --- Tower abilities ---

using TowerPathTest = TargetingTest;

TEST_F(TowerPathTest, OnePathNeedsNoSearch) {
    TargetSkill* s = skill();
    s->ownerTower = owner;
    // An entry is a path followed by the tower's node on it. With a single entry, path 4 is taken
    // without counting units.
    stage.towerNodes = {{4, 10}};
    s->chooseTowerPath(true);
    EXPECT_EQ(s->getChosenPath(), 4);
    EXPECT_TRUE(stage.listCalls.empty());
}

TEST_F(TowerPathTest, MostUnitsWinTiesGoToTheLowestPath) {
    TargetSkill* s = skill({{"max_targets", Value(1)}});
    s->ownerTower = owner;
    stage.towerNodes = {{0, 0}, {1, 0}, {2, 0}};
    // Puts a unit on the given path and adds it to the stage, so that the search counts it.
    auto onPath = [&](int path) {
        TargetUnit* u = unit({{"walk_type", Value(1)}});
        u->setPathPosition(gvDataPath{path, 0, 5});
        stage.units.push_back(u);
    };
    onPath(2);
    onPath(1);
    onPath(2);
    onPath(1);
    // Paths 1 and 2 have two units each and path 0 has none. Path 1 wins the tie by its lower
    // number although a unit on path 2 was added first.
    s->chooseTowerPath(true);
    EXPECT_EQ(s->getChosenPath(), 1);
    ASSERT_EQ(stage.listCalls.size(), 1u);
    // Counting needs the units without a limit, so the search ignores the record's max_targets of
    // 1.
    EXPECT_EQ(stage.listCalls[0].mostResults, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(stage.listCalls[0].includeUntargetable);

    // A fifth unit makes it three against two, so the larger count now beats the lower number.
    onPath(2);
    s->chooseTowerPath(true);
    EXPECT_EQ(s->getChosenPath(), 2);
}

TEST_F(TowerPathTest, NoUnitsPicksAPathOfTheTower) {
    TargetSkill* s = skill();
    s->ownerTower = owner;
    stage.towerNodes = {{3, 1}, {6, 1}};
    std::set<int> seen;
    // Without units the path is picked at random. At even odds, the chance that one of two paths
    // never comes up in 40 picks is 2 x 0.5^40, so the test is stable in practice.
    for (int i = 0; i < 40; ++i) {
        s->chooseTowerPath(false);
        seen.insert(s->getChosenPath());
    }
    EXPECT_EQ(seen, (std::set<int>{3, 6}));

    // A tower without any path nodes yields -1, which callers must not use as a path number.
    stage.towerNodes.clear();
    s->chooseTowerPath(false);
    EXPECT_EQ(s->getChosenPath(), -1);
}

TEST_F(TowerPathTest, ForwardMeansPastTheTowerNode) {
    TargetSkill* s = skill();
    s->ownerTower = owner;
    TargetUnit* u = unit({{"walk_type", Value(1)}, {"speed", Value(40)}});
    u->setPathPosition(gvDataPath{1, 0, 5});
    u->setDestination(u->getLaneNodePosition(6));  // walking on
    // The comparison uses the node the unit is predicted to reach in 0.7 s, not the one it stands
    // on. The tower nodes below are therefore set relative to that prediction.
    const int reached = u->predictPathPosition(true, 0.7f).node;
    EXPECT_GT(reached, 5) << "the test wants a unit that moves";
    // With the tower one node behind the predicted node the unit counts as forward; one node
    // ahead, it counts as backward. On the same node it is neither, as both comparisons are
    // strict.
    stage.towerNodes = {{1, reached - 1}};
    EXPECT_TRUE(s->isValidTowerTarget(u, true));
    EXPECT_FALSE(s->isValidTowerTarget(u, false));
    stage.towerNodes = {{1, reached + 1}};
    EXPECT_FALSE(s->isValidTowerTarget(u, true));
    EXPECT_TRUE(s->isValidTowerTarget(u, false));
    stage.towerNodes = {{1, reached}};
    EXPECT_FALSE(s->isValidTowerTarget(u, true));
    EXPECT_FALSE(s->isValidTowerTarget(u, false));
    stage.towerNodes = {{0, reached - 1}};
    EXPECT_FALSE(s->isValidTowerTarget(u, true)) << "the tower is not near the unit's path";
}

}  // namespace
