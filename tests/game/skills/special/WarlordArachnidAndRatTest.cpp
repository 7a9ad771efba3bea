// The warlord nightmare's level-up and summons, the arachnid's jumps
// between paths and the tutorial rat.
#include "BossTestSupport.h"
#include "game/meta/GameTutorial.h"
#include "tests/game/gameplay/LessonStageFixture.h"
#include "game/skills/special/SkillRatTutorial.h"
#include "game/skills/special/SkillUnitArachnidJump.h"
#include "game/skills/special/SkillWarlordNightmare.h"

namespace boss_test {
namespace {

class WarlordTest : public BossTest {
protected:
    // The warlord on node 20 that rises as "warlord_risen" when another
    // warlord dies.
    GVUnit* warlord() {
        // The offset of (3, 4) differs on both axes, so a swapped or dropped coordinate shows up
        // in the effect's recorded position.
        ValueMap effect = fxProbe();
        effect["offset"] = ValueMap{{"x", Value(3)}, {"y", Value(4)}};
        return onPath(0, 0, 0, 20,
                      {Value(skillRecord("warlord_nightmare_level_up",
                                         {{"new_unit", Value("warlord_risen")}, {"effect", Value(effect)}}))},
                      {}, "warlord");
    }
    // The unit dies from damage instead of being taken away with remove(), because the level-up
    // has to answer a death.
    static void kill(GVUnit* unit) { unit->receiveDamage(100000, 3, 0, nullptr, nullptr, 0.0f); }
};

// The new unit type is registered first, since the level-up creates its unit by that name. In the
// namesake case the dying warlord is at node 10 and the owner at node 20, so a risen unit near
// node 20 shows that it replaces the owner and not the dead one.
TEST_F(WarlordTest, OnlyANamesakesDeathRaisesTheWarlordInTheSameStep) {
    addUnitType("warlord_risen", 300);
    const struct {
        const char* name;
        const char* dying;  // null: the warlord itself
        bool rises;
    } cases[] = {{"another name", "grunt", false}, {"the warlord itself", nullptr, false}, {"a namesake", "warlord", true}};
    for (const auto& c : cases) {
        // Effects recorded by an earlier case would break the expected count of exactly one.
        effects.clear();
        GVUnit* owner = warlord();
        // The position is saved before the kill, because the owner may be gone from its place
        // afterwards.
        const Vec2 at = owner->getPosition();
        GVUnit* dying = c.dying != nullptr ? onPath(0, 0, 0, 10, {}, {}, c.dying) : owner;
        kill(dying);
        // No frame runs between the kill and this lookup, so a level-up put off to a later update
        // would fail here.
        const std::vector<GVUnit*> risen = unitsNamed(0, "warlord_risen");
        ASSERT_EQ(risen.size(), c.rises ? 1u : 0u) << c.name;
        if (c.rises) {
            EXPECT_TRUE(owner->isRemoved()) << "the risen warlord takes its place";
            EXPECT_EQ(risen[0]->getPathIndex(), 0);
            EXPECT_NEAR(risen[0]->getNodeIndex(), 20, 1);
            EXPECT_EQ(risen[0]->getPosition(), at);
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0], at + owner->getFootPosition() + Vec2(3, 4));
        }
        // A warlord left from one case would answer the next case's death as a namesake and spoil
        // the count of risen units.
        for (const char* name : {"warlord", "grunt", "warlord_risen"}) {
            for (GVUnit* unit : unitsNamed(0, name)) unit->remove(false);
        }
        runFor(0.1f);
    }
}

// The keys of spawn_nodes are path indexes written as strings, and the values list nodes of that
// path. The owner walks path 0, so a list under "1" gives it nothing.
TEST_F(WarlordTest, SummonsComeOncePerListedNodeOfTheUnitsOwnPath) {
    const struct {
        const char* name;
        ValueMap nodes;
        int spawns;
    } cases[] = {
        {"nodes 10 and 20 of path 0", {{"0", Value(ValueVector{Value(10), Value(20)})}}, 2},
        {"only path 1 listed", {{"1", Value(ValueVector{Value(10)})}}, 0},
    };
    for (const auto& c : cases) {
        GVUnit* owner = onPath(0, 0, 0, 5,
                               {Value(skillRecord("warlord_nightmare_summon",
                                                  {{"spawn_nodes", Value(c.nodes)},
                                                   {"cooldown_override", Value(true)},
                                                   {"object", Value(ValueMap{{"type", Value("reinforcement")}})}}))});
        auto* summon = skillOf<SkillWarlordNightmareSummon>(owner, "warlord_nightmare_summon");
        ASSERT_NE(summon, nullptr);
        std::vector<int> startedAt;
        // The walk includes the nodes right before and after the listed ones. Starting at 9 or 19
        // would be too early, and starting at 11 would be a second summon for node 10.
        for (int node : {5, 9, 10, 11, 15, 19, 20, 25, 39}) {
            owner->setPathPosition(gvDataPath{0, 0, node});
            if (!summon->canStart()) continue;
            summon->start();
            startedAt.push_back(node);
        }
        // The summoned units are counted only after a short run of the stage, once the started
        // casts have had time to act.
        runFor(0.1f);
        EXPECT_EQ(static_cast<int>(startedAt.size()), c.spawns) << c.name;
        if (c.spawns == 2) { EXPECT_EQ(startedAt, (std::vector<int>{10, 20})); }
        EXPECT_EQ(static_cast<int>(unitsNamed(0, "reinforcement").size()), c.spawns) << c.name;
        // The second case expects no reinforcements at all, so those of the first must be gone.
        for (GVUnit* unit : unitsNamed(0, "reinforcement")) unit->remove(false);
        owner->remove(false);
    }
}

// --- arachnid ---

class ArachnidTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        // Path 1 beside the fixture's path 0.
        loadPaths({level_test::pathRecord(60, {}, 0.0f, 100.0f)});
    }
    // An arachnid on node 10 of path 0 whose jumps act on this stage.
    GVUnit* arachnid(ValueMap extra) {
        // The two paths are fixed for every arachnid here, overwriting whatever the caller passed.
        // Stage and world are filled in only when missing, which lets a case name a foreign stage
        // or world and keep the rest valid.
        extra["start_path"] = 0;
        extra["alternative_path"] = 1;
        if (!extra.count("stage")) extra["stage"] = scene->getStageIndex();
        if (!extra.count("world")) extra["world"] = scene->getWorldName();
        extra["cooldown_override"] = true;
        return onPath(0, 0, 0, 10, {Value(skillRecord("arachnid_jump", std::move(extra)))});
    }
    static SkillUnitArachnidJump* jumpOf(GVUnit* unit) {
        return skillOf<SkillUnitArachnidJump>(unit, "arachnid_jump");
    }
    static ValueVector nodes(std::initializer_list<int> list) {
        ValueVector out;
        for (int n : list) out.emplace_back(n);
        return out;
    }
};

// Entry k of both lists makes one jump, and the direction flips each time: 12 on path 0 to 20 on
// path 1, then 30 on path 1 to 25 on path 0. The third take-off, 45, has no landing to pair with,
// so the jumps end after two.
TEST_F(ArachnidTest, JumpsAlternateBetweenThePathsUntilTheShorterListEnds) {
    GVUnit* unit = arachnid({{"nodes_from_jump", Value(nodes({12, 30, 45}))}, {"nodes_to_jump", Value(nodes({20, 25}))}});
    SkillUnitArachnidJump* jump = jumpOf(unit);
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->canStart()) << "node 12 not passed yet";
    unit->setPathPosition(gvDataPath{0, 0, 12});
    EXPECT_FALSE(jump->canStart()) << "the take-off node itself is not past it";
    // Take-off needs a node strictly greater than the listed one: 12 is refused and 13 is enough.
    unit->setPathPosition(gvDataPath{0, 0, 13});
    ASSERT_TRUE(jump->canStart());
    jump->start();
    EXPECT_EQ(jump->getTarget()->getPosition(), scene->getPathNodePosition(1, 0, 20));
    // Once finish() has run, the next pair is in place, so take-off and landing are read after it
    // and not after start().
    jump->finish();
    EXPECT_EQ(jump->getJumpFrom(), (gvDataPath{1, 0, 30}));
    EXPECT_EQ(jump->getJumpTo(), (gvDataPath{0, 0, 25})) << "the way back";
    // The test puts the unit on the other path itself, one node past the take-off at 30.
    unit->setPathPosition(gvDataPath{1, 0, 31});
    ASSERT_TRUE(jump->canStart());
    jump->start();
    EXPECT_EQ(jump->getTarget()->getPosition(), scene->getPathNodePosition(0, 0, 25));
    jump->finish();
    EXPECT_EQ(jump->getJumpTo().path, -1) << "no landing left";
    // Node 50 is past the unused take-off at 45, so only the missing landing can explain the
    // refusal.
    unit->setPathPosition(gvDataPath{0, 0, 50});
    EXPECT_FALSE(jump->canStart());
}

// The first case is the control: every unit stands at node 15, past the take-off at 12, so each
// refusal comes from the one condition its case changes.
TEST_F(ArachnidTest, NoJumpOnAnotherStageOrWorldNorWhileEngagedUnlessAllowed) {
    const struct {
        const char* name;
        ValueMap extra;
        bool engaged;
        bool starts;
    } cases[] = {
        {"this stage", {}, false, true},
        {"another stage", {{"stage", Value(scene->getStageIndex() + 1)}}, false, false},
        {"another world", {{"world", Value("elsewhere")}}, false, false},
        {"engaged", {}, true, false},
        {"engaged with target_can_blocking", {{"target_can_blocking", Value(true)}}, true, true},
    };
    for (const auto& c : cases) {
        ValueMap extra = c.extra;
        extra["nodes_from_jump"] = nodes({12});
        extra["nodes_to_jump"] = nodes({20});
        GVUnit* unit = arachnid(std::move(extra));
        unit->setPathPosition(gvDataPath{0, 0, 15});
        // The soldier stands beside the arachnid in all cases, so being engaged is what matters
        // and not having an opponent near.
        GVUnit* soldier = onPath(1, 0, 0, 15);
        if (c.engaged) fight(soldier, unit);
        EXPECT_EQ(jumpOf(unit)->canStart(), c.starts) << c.name;
        soldier->remove(false);
        unit->remove(false);
    }
}

// --- tutorial rat ---

// Outside the running lessons the rat is a weak enemy that prompts nothing.
class RatTest : public BossTest {
protected:
    GVUnit* rat() {
        return onPath(0, 0, 0, 10,
                      {Value(skillRecord("rat_tutorial", {{"road_node", Value(15)}, {"type", Value(1)}, {"cooldown_override", Value(true)}}))});
    }
};

TEST_F(RatTest, OutsideTheTutorialTheRatIsWeakAndNeverPrompts) {
    const struct {
        const char* name;
        bool tutorialStage;
    } cases[] = {{"no tutorial", false}, {"tutorial stage, tutorial over", true}};
    for (const auto& c : cases) {
        // The flag is set before the rat is made, because the rat's health is checked right after
        // its creation, with no frame in between.
        scene->setTutorial(c.tutorialStage);
        GameTutorial::getInstance()->reset();
        GVUnit* unit = rat();
        // Both the unit's data and its live maximum must hold the weak value, so code reading
        // either one sees the same health.
        EXPECT_EQ(unit->getData()["health"].asInt(), SkillRatTutorial::kPlainHealth) << c.name;
        EXPECT_EQ(unit->getMaxHealth(), SkillRatTutorial::kPlainHealth) << c.name;
        // Node 20 is past the rat's road node of 15, and the short run gives its skill time to
        // prompt if it were going to.
        unit->setPathPosition(gvDataPath{0, 0, 20});
        runFor(0.1f);
        EXPECT_FALSE(GameTutorial::getInstance()->isBlockingPlay()) << c.name;
        unit->remove(false);
    }
    // The last case leaves the flag on, so it is cleared here.
    scene->setTutorial(false);
}

// The first stage's own rat, sent by its waves while the lessons run.
class LessonStageRatTest : public gameplay_test::LessonStageFixture {
protected:
    // The rat is recognised by its skill and not by a unit name. The result is null while no such
    // unit is on the stage, which the test uses to wait for it.
    GVUnit* findRat() const {
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(0)) {
            if (unit->getSkill("rat_tutorial") != nullptr) return unit;
        }
        return nullptr;
    }
};

// The lessons are played up to step 10 before the rat is awaited, and its own lesson leads to step
// 11. The order matters, because outside the lessons the same skill gives the plain health and no
// prompt.
TEST_F(LessonStageRatTest, InTheTutorialTheRatStartsTheAbilityLessonOnceAtItsRoadNode) {
    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 10; })) << "step " << tutorial->getStep();
    ASSERT_TRUE(playUntil(60, [&] { return findRat() != nullptr; })) << "no rat";
    GVUnit* unit = findRat();
    const int roadNode = unit->getSkill("rat_tutorial")->getData()["road_node"].asInt();
    // A road node of 0 would make the position checks below hold from the start and prove nothing.
    ASSERT_GT(roadNode, 0);
    EXPECT_EQ(unit->getMaxHealth(), unit->getData()["health"].asInt()) << "its own health";
    EXPECT_NE(unit->getMaxHealth(), SkillRatTutorial::kPlainHealth);
    // Short of its node the rat holds nothing; at its node it starts the
    // lesson at its skill's next look, within the skill's 0.1 s cooldown.
    int framesAtNode = 0;
    // The blocking check comes first, so only frames in which play still runs are counted. The
    // comparison adds 1 for each such frame with the rat at or past its node.
    ASSERT_TRUE(playUntil(60, [&] {
        if (tutorial->isBlockingPlay()) return true;
        framesAtNode += unit->getPathPosition(true, 0).node >= roadNode;
        return false;
    })) << "the rat never holds play";
    EXPECT_GE(unit->getPathPosition(true, 0).node, roadNode);
    // At 60 frames a second the 0.1 s cooldown is 6 frames, and the limit of 7 leaves one to
    // spare.
    EXPECT_LE(framesAtNode, 7) << "the rat passed its node with no lesson";
    // The maximum was the rat's own health until now; starting the lesson sets its current health
    // to the tutorial value.
    EXPECT_EQ(unit->getHealth(), SkillRatTutorial::kTutorialHealth);
    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->getStep() == 11; })) << "step " << tutorial->getStep();
    // This lasts one full cooldown of the skill, long enough for another look at the node and a
    // second prompt if one were possible.
    advance(0.1f);
    EXPECT_FALSE(tutorial->isBlockingPlay()) << "never a second time";
    EXPECT_EQ(tutorial->getStep(), 11);
}

}  // namespace
}  // namespace boss_test
