// The Brella and Dreadfur fight: the raising cast, the skills that answer
// the bosses' deaths, the bat, the revive and Dreadfur's disengage.
#include <algorithm>

#include "BossTestSupport.h"
#include "game/skills/special/SkillBrellaFight.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"

namespace boss_test {
namespace {

// Fixture for the fight, with both bosses in army 0. The skills find their partners by unit name,
// so the name given to onPath() decides who reacts to whom.
class BrellaFightTest : public BossTest {
protected:
    // Brella on node 5 with her raising cast (and `more` skills).
    GVUnit* brella(ValueMap raising, ValueVector more = {}) {
        raising["target_army"] = 1;
        if (!raising.count("spawn_unit")) {
            raising["spawn_unit"] = ValueMap{{"type", Value("raised")}};
        }
        // The raising skill goes in front of the skills a test adds, so every Brella built here
        // has it.
        more.insert(more.begin(), Value(skillRecord("spawner_boss_brella", std::move(raising))));
        return onPath(0, 0, 0, 5, std::move(more), {}, "brella");
    }
    static SkillBrellaSpawnBoss* raisingOf(GVUnit* unit) {
        return dynamic_cast<SkillBrellaSpawnBoss*>(unit->getSkill("spawner_boss_brella"));
    }
};

// The swap runs in two stages: Brella stops at once, then after the 0.5 s delay Dreadfur is
// replaced. The new unit keeps its maximum of 301 and starts at half of it, 150.5 cut to 150.
TEST_F(BrellaFightTest, TheRaisedUnitTakesDreadfursPlaceWithHalfItsHealth) {
    // Replaces the plain type of 100 health from the set-up. The odd health shows the rounding,
    // and the gold shows whether the raised unit keeps its reward.
    addUnitType("raised", 301, {{"gold", Value(12)}});
    const struct {
        const char* name;
        Value withoutGold;
        int gold;
    } cases[] = {{"without_gold absent", Value(), 0}, {"without_gold false", Value(false), 12}};
    for (const auto& c : cases) {
        ValueMap spawn{{"type", Value("raised")}};
        // An absent key and a false one mean different things: absent drops the gold to 0, false
        // keeps the 12. The key is therefore written only when the case has a value.
        if (c.withoutGold.getType() != Value::Type::NONE) spawn["without_gold"] = c.withoutGold;
        GVUnit* boss = brella({{"delay", Value(0.5f)}, {"spawn_unit", Value(spawn)}});
        GVUnit* dreadfur = onPath(0, 0, 0, 20, {}, {}, "dreadfur");
        SkillBrellaSpawnBoss* raising = raisingOf(boss);
        ASSERT_NE(raising, nullptr);
        raising->execAction();
        EXPECT_EQ(boss->getSpeedFactor(), 0.0f) << c.name << ": Brella stops";
        runFor(0.4f);
        EXPECT_EQ(unitsNamed(0, "dreadfur").size(), 1u) << c.name << ": the swap waits";
        runFor(0.2f);
        EXPECT_TRUE(unitsNamed(0, "dreadfur").empty()) << c.name;
        GVUnit* raised = raising->getSpawnedBoss();
        ASSERT_NE(raised, nullptr) << c.name;
        EXPECT_EQ(raised->getName(), "raised");
        EXPECT_EQ(raised->getMaxHealth(), 301);
        EXPECT_EQ(raised->getHealth(), 150);
        EXPECT_EQ(raised->getGold(), c.gold) << c.name;
        // On the path where Dreadfur stood (the search takes the first node
        // within reach, which may lie a little behind).
        EXPECT_EQ(raised->getPathIndex(), 0);
        EXPECT_NEAR(raised->getNodeIndex(), 20, 3) << c.name;
        (void)dreadfur;
        // Dreadfur is already gone through the swap, so removing these two leaves the path free
        // for the next case.
        boss->remove(false);
        raised->remove(false);
    }
}

// The list of excluded names counts only for units that cannot be targeted, and stealth overrides
// it. Two units share the name ghost and differ only in stealth, so one is skipped and the other
// reached.
TEST_F(BrellaFightTest, TheGlobalModifierReachesUntargetableUnitsOnlyAsTheListsOrStealthAllow) {
    GVUnit* boss = brella({{"global_modifier", Value(probe())},
                           {"excludes_untargeteable_targets", Value(ValueVector{Value("ghost")})}});
    // Needed for the cast to do anything, since one that finds no Dreadfur has no effect.
    onPath(0, 0, 0, 20, {}, {}, "dreadfur");
    GVUnit* plain = onPath(0, 0, 0, 10, {}, {}, "grunt");
    GVUnit* shade = onPath(0, 0, 0, 11, {}, {}, "shade");
    GVUnit* ghost = onPath(0, 0, 0, 12, {}, {}, "ghost");
    GVUnit* hidden = onPath(0, 0, 0, 13, {}, {}, "ghost");
    for (GVUnit* unit : {shade, ghost, hidden}) unit->setCanBeTargeted(false);
    hidden->setStealthed(true);
    raisingOf(boss)->execAction();
    const auto reached = [this](GVUnit* unit) {
        // Exactly one entry is asked for, so a unit given the modifier twice would fail as well.
        return std::count(applied.begin(), applied.end(), unit) == 1;
    };
    EXPECT_TRUE(reached(plain));
    EXPECT_TRUE(reached(shade)) << "untargetable, and no list leaves it out";
    EXPECT_FALSE(reached(ghost)) << "untargetable and excluded by name";
    EXPECT_TRUE(reached(hidden)) << "excluded by name but hidden by stealth";
    EXPECT_FALSE(reached(boss));
}

TEST_F(BrellaFightTest, ACastWithNoDreadfurChangesNothing) {
    GVUnit* boss = brella({{"spawn_vfx", Value(fxProbe())}});
    // The name contains the one searched for, which shows that the match is on the whole name.
    onPath(0, 0, 0, 20, {}, {}, "not_dreadfur");
    raisingOf(boss)->execAction();
    runFor(0.2f);
    EXPECT_EQ(boss->getSpeedFactor(), 1.0f);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(raisingOf(boss)->getSpawnedBoss(), nullptr);
    EXPECT_TRUE(unitsNamed(0, "raised").empty());
}

// The death of a unit named dreadfur_dead has two results for Brella: her link to the raised unit
// is cleared, and her spawn skill starts. If another skill is active at that moment, the spawn
// skill is queued instead and its start count stays 0.
TEST_F(BrellaFightTest, ADreadfurDeadDeathStartsOrQueuesTheStartPathSpawns) {
    for (bool busy : {false, true}) {
        GVUnit* boss = brella({}, {Value(gameplay_test::skill("brella_spawn_at_start_paths"))});
        auto* spawns = static_cast<gameplay_test::ProbeSkill*>(boss->getSkill("brella_spawn_at_start_paths"));
        // Gives her a link to lose, otherwise the null check after the death would prove nothing.
        raisingOf(boss)->setSpawnedBoss(onPath(0, 0, 0, 20));
        if (busy) boss->setActiveSkill(raisingOf(boss));
        GVUnit* dead = onPath(0, 0, 0, 25, {}, {}, "dreadfur_dead");
        dead->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        EXPECT_EQ(raisingOf(boss)->getSpawnedBoss(), nullptr) << "busy " << busy;
        EXPECT_EQ(spawns->starts, busy ? 0 : 1) << "busy " << busy;
        EXPECT_EQ(boss->isSkillQueued(spawns), busy);
        boss->setActiveSkill(nullptr);
        boss->remove(false);
    }
}

// Dreadfur listens for the death of Brella in particular. The bystander dies first to show that
// another unit's death neither unlocks the skill nor starts a spawn.
TEST_F(BrellaFightTest, BrellasDeathUnlocksDreadfursSkillAndRunsItsSpawnsOnce) {
    const ValueMap entry{{"path", Value(0)}, {"subpath", Value(1)}, {"delay", Value(0)},
                         {"unit", Value("spawned_wave")}};
    const ValueMap later{{"path", Value(0)}, {"subpath", Value(2)}, {"delay", Value(0.5f)},
                         {"unit", Value("spawned_wave")}};
    GVUnit* dreadfur = onPath(
        0, 0, 0, 20,
        {Value(skillRecord("dreadfur_on_brella_death",
                           {{"spawns", Value(ValueVector{Value(entry), Value(later)})}})),
         Value(skillRecord("unlockable_skill", {{"id", Value("DESBLOQUEO_DE_SKILL")}}))},
        {}, "dreadfur");
    GVUnit* boss = onPath(0, 0, 0, 5, {}, {}, "brella");
    onPath(0, 0, 0, 8, {}, {}, "bystander")->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    runFor(0.2f);
    EXPECT_TRUE(unitsNamed(0, "spawned_wave").empty()) << "another unit's death";
    EXPECT_FALSE(dreadfur->getSkill("DESBLOQUEO_DE_SKILL")->isUnlockApplied());

    boss->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    // Read before any time passes: the unlock comes with the death itself, while the spawns follow
    // their own delays.
    EXPECT_TRUE(dreadfur->getSkill("DESBLOQUEO_DE_SKILL")->isUnlockApplied());
    // Long enough for the entry delayed by 0.5 s. A second run of the spawns would put a lane in
    // the list twice, so the comparison also covers the once.
    runFor(1.5f);
    std::vector<int> lanes;
    for (GVUnit* unit : unitsNamed(0, "spawned_wave")) lanes.push_back(unit->getLane());
    std::sort(lanes.begin(), lanes.end());
    EXPECT_EQ(lanes, (std::vector<int>{1, 2}));
}

TEST_F(BrellaFightTest, TheBatEntersAtTheFirstUsableNodeBehindDreadfurOrNotAtAll) {
    // Path 1 has a protected stretch from node 30 to its end.
    loadPaths({level_test::pathRecord(40, level_test::zone(30, 39), 0.0f, 100.0f)});
    // Taken from the stage itself, so the expected node follows the path data that is loaded.
    int firstUsable = 0;
    while (scene->isPathNodeBlocked(0, firstUsable, false)) ++firstUsable;
    const struct {
        int path;
        int node;
        int distance;
        int bat;  // -1: none
    } cases[] = {{0, 20, 5, 15}, {0, 20, 30, firstUsable}, {1, 33, 0, -1}};
    // The search starts at Dreadfur's node less the distance and moves towards the path's end. 20
    // - 5 gives 15, 20 - 30 falls below 0 and begins at the first node, and 33 - 0 lies in the
    // closed stretch from 30 to 39, so no bat comes even though node 29 is free.
    for (const auto& c : cases) {
        // A weak reference, because the unit leaves the stage during the case. It then reads as
        // null, where a plain pointer could not be tested.
        GVWeak<GVGameObject> stage = onPath(1, 0, 0, 3,
                               {Value(skillRecord("skill_brella_bat_stage_boss_death",
                                                  {{"spawn_node_distance", Value(c.distance)}}))});
        // Dreadfur walks lane 1 while the bat is expected in lane 0, so the bat does not simply
        // take over the lane.
        GVUnit* dreadfur = onPath(0, c.path, 1, c.node, {}, {}, "dreadfur");
        dreadfur->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        runFor(0.1f);
        const std::vector<GVUnit*> bats = unitsNamed(0, "brella_bat");
        if (c.bat < 0) {
            EXPECT_TRUE(bats.empty()) << "node " << c.node;
        } else {
            ASSERT_EQ(bats.size(), 1u) << "node " << c.node;
            const gvDataPath place = bats[0]->getPathPosition(false, 0);
            EXPECT_EQ(place.path, c.path);
            EXPECT_EQ(place.subpath, 0);
            EXPECT_NEAR(place.node, c.bat, 1) << "entered at the node, walking on";
            // Taken away so that the next case counts only its own bat.
            bats[0]->remove(false);
        }
        EXPECT_EQ(stage.get(), nullptr) << "the stage unit leaves";
    }
}

// The cast needs both the right name and the range of 100. Each refusal breaks one of the two:
// first a Dreadfur too far off, then a near unit with another name.
TEST_F(BrellaFightTest, TheReviveCastsNearALivingDreadfurOnly) {
    GVUnit* bat = onPath(0, 0, 0, 10,
                         {Value(skillRecord("brella_revive",
                                            {{"range", Value(100)},
                                             {"cooldown_override", Value(true)},
                                             {"modifier_on_self", Value(probe())}}))});
    auto* revive = skillOf<SkillBrellaBatRevive>(bat, "brella_revive");
    ASSERT_NE(revive, nullptr);
    GVUnit* far = onPath(0, 0, 0, 25, {}, {}, "dreadfur");
    EXPECT_FALSE(revive->canStart()) << "out of range";
    onPath(0, 0, 0, 14, {}, {}, "not_dreadfur");
    EXPECT_FALSE(revive->canStart()) << "in range, but another unit";
    far->remove(false);
    onPath(0, 0, 0, 12, {}, {}, "dreadfur");
    EXPECT_TRUE(revive->canStart());
    revive->execAction();
    // The modifier goes to the bat that casts, not to the Dreadfur that allowed the cast.
    EXPECT_EQ(applied, (std::vector<GVGameObject*>{bat}));
}

TEST_F(BrellaFightTest, DisengagedDreadfurCannotBeBlockedForAWhile) {
    GVUnit* dreadfur = onPath(
        0, 0, 0, 20,
        {Value(skillRecord("dreadfur_melee_disengage", {{"disengage_time", Value(1.0f)}}))}, {},
        "dreadfur");
    auto* melee = skillOf<SkillDreadfurMeleeDisengage>(dreadfur, "dreadfur_melee_disengage");
    ASSERT_NE(melee, nullptr);
    // Ending the skill is what opens the window, so no attack has to be played first.
    melee->finish();
    EXPECT_FALSE(dreadfur->canBeBlocked());
    EXPECT_TRUE(melee->isDummy());
    // The checks at 0.9 s and 1.1 s stand on both sides of the 1 s set as disengage_time. Blocking
    // and the dummy state have to come back together.
    runFor(0.9f);
    EXPECT_FALSE(dreadfur->canBeBlocked());
    runFor(0.2f);
    EXPECT_TRUE(dreadfur->canBeBlocked());
    EXPECT_FALSE(melee->isDummy());
}

}  // namespace
}  // namespace boss_test
