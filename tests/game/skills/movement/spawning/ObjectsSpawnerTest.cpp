// Summoners: which names a cast picks, where the spawn points lie, single
// and group timing, data that would index past the points, the owner's
// death taking its summons along, and the replicants' budget per
// generation.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "../MovementTestSupport.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"

namespace movement_test {
namespace {

// A cast picks names by weight, looks each one up among the record's objects and places the result
// on spawn points built around the owner. The tests run that path through execAction, or build the
// points alone where only geometry matters. Summoned units are counted in the owner's army by
// type, while effect probes leave their positions in `effects` in the order they appear. The
// spawner helper makes a new caster and stores it in `owner`, which the counting and the expected
// positions then refer to. Delayed spawns need runFor before they can be seen.
class ObjectsSpawnerTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        // The types must be in the settings before a cast makes units by name. Their common prefix
        // is what summoned() filters by.
        for (const char* type : {"imp_a", "imp_b", "imp_c"}) {
            GameSettings::getInstance()->unitsSettings[type] =
                ValueMap{{"health", Value(50)}, {"walk_type", Value(0)}};
        }
    }
    // The is_unit mark is what makes an entry count as a unit; the tests that watch positions use
    // effect probes instead.
    static ValueMap unitEntry(const std::string& type) {
        return ValueMap{{"is_unit", Value(true)}, {"type", Value(type)}};
    }
    static ValueMap weights(std::initializer_list<const char*> names) {
        ValueMap map;
        // Equal weights favour no name, so the expected counts rest on the picking rule alone.
        for (const char* name : names) map[name] = 1.0f;
        return map;
    }
    // `count` custom points 30 apart to the right of the owner.
    static ValueVector customPoints(int count) {
        ValueVector points;
        for (int i = 0; i < count; ++i) {
            // Starting at i + 1 keeps the first point off the owner: three points lie at 30, 60
            // and 90.
            points.emplace_back(ValueMap{{"x", Value(30 * (i + 1))}, {"y", Value(0)}});
        }
        return points;
    }
    // A body of frames lets the owner be mirrored.
    GVSkillUnitObjectsSpawner* spawner(ValueMap record, const char* key = "spawner",
                                       Vec2 at = Vec2(300, 300)) {
        // The key chooses the skill and the id is what getSkill finds it by, so one string serves
        // both. The cast below gives null if the unit has no such spawner.
        record["key"] = key;
        record["id"] = key;
        owner = unitAt(0, at, {Value(record)}, ValueMap{{"animations", Value(ValueMap{})}});
        return dynamic_cast<GVSkillUnitObjectsSpawner*>(owner->getSkill(key));
    }
    // Units of each summoned type now in the owner's army.
    std::map<std::string, int> summoned() const {
        std::map<std::string, int> counts;
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test. It keeps out casters left standing from earlier cases.
            if (unit != owner && unit->getName().rfind("imp_", 0) == 0) ++counts[unit->getName()];
        }
        return counts;
    }

    GVUnit* owner = nullptr;
};

TEST_F(ObjectsSpawnerTest, WithoutReplacementEveryNameComesBeforeAnyRepeats) {
    struct Case {
        const char* name;
        int quantity;
        std::initializer_list<const char*> names;
        // Four picks from two names must come as 2 and 2, because the set is refilled only once it
        // is empty. Independent draws could also give 3 and 1.
        std::map<std::string, int> expected;
    } cases[] = {
        {"three names, three picks", 3, {"imp_a", "imp_b", "imp_c"},
         {{"imp_a", 1}, {"imp_b", 1}, {"imp_c", 1}}},
        {"two names, four picks", 4, {"imp_a", "imp_b"}, {{"imp_a", 2}, {"imp_b", 2}}},
    };
    for (const Case& c : cases) {
        // One seed could pass by luck: three independent draws from three names all differ 2 times
        // in 9. Five such rounds in a row would happen about once in 1800.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            GVUtils::seedRandom(seed);
            ValueMap objects;
            for (const char* name : c.names) objects[name] = unitEntry(name);
            // There are as many points as picks, since a cast of single entries stops when the
            // points run out and would hide the later picks.
            GVSkillUnitObjectsSpawner* skill =
                spawner({{"qty", Value(c.quantity)},
                         {"probabilities", Value(weights(c.names))},
                         {"objects", Value(objects)},
                         {"custom_spawn_points", Value(customPoints(c.quantity))}});
            ASSERT_NE(skill, nullptr);
            skill->execAction();
            EXPECT_EQ(summoned(), c.expected) << c.name << ", seed " << seed;
            // Clears the caster and its summons away, or the next round would count them again.
            for (GVUnit* unit : layer->getUnitsOfArmy(0)) unit->remove(false);
        }
    }
}

TEST_F(ObjectsSpawnerTest, EllipsePointsLieAQuarterTurnApartAroundTheOwner) {
    // A ratio of 50 is the horizontal half axis; the vertical one is 0.7 of it, 35.
    GVSkillUnitObjectsSpawner* skill = spawner({{"qty", Value(4)}, {"ratio", Value(50)}});
    skill->buildEllipsePoints();
    const std::vector<Vec2>& points = skill->getSpawnPoints();
    ASSERT_EQ(points.size(), 4u);
    const Vec2 centre = owner->getTargetPosition();
    // On the unit circle once scaled by the half axes 50 and 35.
    std::vector<Vec2> unit;
    for (const Vec2& p : points) unit.emplace_back((p.x - centre.x) / 50.0f, (p.y - centre.y) / 35.0f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(unit[i].x * unit[i].x + unit[i].y * unit[i].y, 1.0f, 1e-3f) << i;
        // Turning (x, y) by 90 degrees gives (-y, x), so (1, 0) leads to (0, 1). Points are
        // compared with their neighbours, which leaves the starting angle open, and the remainder
        // joins the last point to the first.
        const Vec2& next = unit[(i + 1) % 4];
        EXPECT_NEAR(next.x, -unit[i].y, 1e-3f) << "point " << i << " to the next turns 90 degrees";
        EXPECT_NEAR(next.y, unit[i].x, 1e-3f) << i;
    }
}

TEST_F(ObjectsSpawnerTest, CustomPointsFollowTheOwnersMirror) {
    for (bool mirrored : {false, true}) {
        GVSkillUnitObjectsSpawner* skill = spawner(
            {{"custom_spawn_points", Value(ValueVector{Value(ValueMap{{"x", Value(20)}, {"y", Value(5)}})})}});
        // The mirror is read when the points are built, so it has to be set before. It turns the x
        // offset of 20 into -20 and leaves the y offset of 5 alone.
        owner->setFlippedX(mirrored);
        skill->buildCustomPoints();
        const Vec2 at = owner->getTargetPosition();
        ASSERT_EQ(skill->getSpawnPoints().size(), 1u);
        EXPECT_EQ(skill->getSpawnPoints()[0], Vec2(at.x + (mirrored ? -20.0f : 20.0f), at.y + 5.0f))
            << (mirrored ? "mirrored" : "not mirrored");
    }
}

TEST_F(ObjectsSpawnerTest, SingleModeSpawnsNoMoreThanThereArePoints) {
    // Three picks meet two points, so the third has nowhere to go and is dropped instead of
    // reading past the list.
    GVSkillUnitObjectsSpawner* skill =
        spawner({{"qty", Value(3)},
                 {"probabilities", Value(weights({"imp_a", "imp_b", "imp_c"}))},
                 {"objects", Value(ValueMap{{"imp_a", Value(unitEntry("imp_a"))},
                                            {"imp_b", Value(unitEntry("imp_b"))},
                                            {"imp_c", Value(unitEntry("imp_c"))}})},
                 {"custom_spawn_points", Value(customPoints(2))}});
    skill->execAction();
    int total = 0;
    // Which two of the names come is random, so only their sum is checked.
    for (const auto& [name, count] : summoned()) total += count;
    EXPECT_EQ(total, 2);
}

// Path places alternate ahead of and behind the owner, lane by lane; with
// "search_to_init" false none lies behind it, with "search_to_end" false
// none ahead.
TEST_F(ObjectsSpawnerTest, PathPlacesLieAroundTheOwnerOrOnTheSideAsked) {
    struct Case {
        bool towardStart;
        bool towardEnd;
        // With both sides open the places run from the owner's node to 2 ahead and 2 behind. With
        // one side closed each place lies a step further, 2, 4 and 6 nodes off, while the lane
        // goes 1, 2 and back to 0.
        std::vector<std::pair<int, int>> lanesAndNodes;  // node offsets from the owner's
    } cases[] = {
        {true, true, {{0, 0}, {1, 2}, {1, -2}}},
        {false, true, {{1, 2}, {2, 4}, {0, 6}}},
        {true, false, {{1, -2}, {2, -4}, {0, -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.towardStart) + " " + std::to_string(c.towardEnd));
        // The list keeps growing over the cases, and the comparison below is with the whole of it.
        effects.clear();
        // Starting at node 20 leaves room for the furthest offset of 6 nodes on either side.
        GVSkillUnitObjectsSpawner* skill =
            spawner({{"qty", Value(3)},
                     {"replacement", Value(true)},
                     {"step_in_nodes", Value(2)},
                     {"use_center", Value(true)},
                     {"search_to_init", Value(c.towardStart)},
                     {"search_to_end", Value(c.towardEnd)},
                     {"probabilities", Value(weights({"probe"}))},
                     {"objects", Value(ValueMap{{"probe", Value(fxProbe())}})}},
                    "spawner", level_test::nodePoint(0, 20));
        skill->execAction();
        ASSERT_FALSE(effects.empty());
        // The owner's node, from the first place (nodes lie 8 apart on x).
        const int origin = static_cast<int>(std::lround(effects.front().x / 8.0f)) -
                           c.lanesAndNodes.front().second;
        std::vector<Vec2> expected;
        for (const auto& [lane, offset] : c.lanesAndNodes) {
            expected.push_back(layer->getPathNodePosition(packPathAndLane(0, lane), origin + offset));
        }
        EXPECT_EQ(effects, expected);
        owner->remove(false);
    }
}

TEST_F(ObjectsSpawnerTest, GroupEntriesAndGroupsFollowTheDelay) {
    // One pick of this entry brings three objects, each needing a point of its own, so two picks
    // give six effects on three points.
    const ValueVector group{Value(fxProbe()), Value(fxProbe()), Value(fxProbe())};
    GVSkillUnitObjectsSpawner* skill =
        spawner({{"qty", Value(2)},
                 {"replacement", Value(true)},
                 {"delay", Value(0.5f)},
                 {"probabilities", Value(weights({"pack"}))},
                 {"objects", Value(ValueMap{{"pack", Value(group)}})},
                 {"custom_spawn_points", Value(customPoints(3))}});
    skill->execAction();
    // Group 1 at 0, 0.5 and 1.0 s; group 2 starts 0.5 s after group 1 and
    // uses the same three points.
    const std::pair<float, size_t> expected[] = {{0.05f, 1}, {0.5f, 3}, {0.5f, 5}, {0.5f, 6}};
    // The waits add up to 0.05, 0.55, 1.05 and 1.55 s, each a little after a spawn moment. At 0.55
    // s group 1 has placed two and group 2 one, making 3; at 1.05 s it is 3 and 2; the last of
    // group 2 makes 6.
    for (const auto& [wait, count] : expected) {
        runFor(wait);
        EXPECT_EQ(effects.size(), count) << "after another " << wait << " s";
    }
    const Vec2 at = owner->getTargetPosition();
    // The first object of a group goes to the first point, 30 to the right of the owner.
    EXPECT_EQ(effects[0], Vec2(at.x + 30.0f, at.y));
}

TEST_F(ObjectsSpawnerTest, DataThatWouldOverrunThePointsSpawnsNothing) {
    const ValueVector big{Value(fxProbe()), Value(fxProbe()), Value(fxProbe())};
    struct Case {
        const char* name;
        // Three objects on two points would ask for index 2 where 1 is the last. An empty group or
        // a qty of 0 leaves nothing to place, and "ghost" has a weight, so it can be picked, but
        // no entry to make it from.
        ValueMap record;
    } cases[] = {
        {"a group larger than the points",
         {{"qty", Value(1)},
          {"probabilities", Value(weights({"pack"}))},
          {"objects", Value(ValueMap{{"pack", Value(big)}})},
          {"custom_spawn_points", Value(customPoints(2))}}},
        {"an empty group list",
         {{"qty", Value(1)},
          {"probabilities", Value(weights({"pack"}))},
          {"objects", Value(ValueMap{{"pack", Value(ValueVector{})}})},
          {"custom_spawn_points", Value(customPoints(2))}}},
        {"qty 0",
         {{"qty", Value(0)},
          {"probabilities", Value(weights({"imp_a"}))},
          {"objects", Value(ValueMap{{"imp_a", Value(unitEntry("imp_a"))}})},
          {"spawn_in_elipse", Value(true)}}},
        {"a name missing from objects",
         {{"qty", Value(1)},
          {"probabilities", Value(weights({"ghost"}))},
          {"objects", Value(ValueMap{})},
          {"custom_spawn_points", Value(customPoints(2))}}},
    };
    for (const Case& c : cases) {
        spawner(c.record)->execAction();
        // Waiting catches anything a cast might place later instead of at once. Effects and units
        // are both checked because the cases use either kind.
        runFor(0.2f);
        EXPECT_TRUE(effects.empty()) << c.name;
        EXPECT_TRUE(summoned().empty()) << c.name;
    }
}

TEST_F(ObjectsSpawnerTest, OwnersDeathKillsItsSummonsForGood) {
    GVSkillUnitObjectsSpawner* skill =
        spawner({{"qty", Value(2)},
                 {"replacement", Value(true)},
                 {"destroy_units_on_death", Value(true)},
                 {"probabilities", Value(weights({"imp_a"}))},
                 {"objects", Value(ValueMap{{"imp_a", Value(unitEntry("imp_a"))}})},
                 {"custom_spawn_points", Value(customPoints(2))}});
    skill->execAction();
    // Copied before the death, so that the test keeps its own list whatever the owner does with
    // its summons.
    const std::vector<GVUnit*> summons = skill->getSpawnedUnits();
    ASSERT_EQ(summons.size(), 2u);
    // Only the first summon gets a respawn skill. Death alone would let it come back, so the skill
    // has to be both taken off the unit and turned into a dummy.
    GVSkill* respawn = skill_test::TestSkill::make(summons[0], {});
    summons[0]->setRespawnSkill(respawn);
    // Holding a reference keeps the units readable after they die; the loop below gives each one
    // back.
    for (GVUnit* unit : summons) unit->retain();
    owner->die(false, false, false, true);
    for (GVUnit* unit : summons) {
        EXPECT_TRUE(unit->isDead());
        EXPECT_EQ(unit->getRespawnSkill(), nullptr);
        unit->release();
    }
    EXPECT_TRUE(respawn->isDummy()) << "the respawn skill is switched off";
}

TEST_F(ObjectsSpawnerTest, CasterThatLeavesWhenDoneStandsStillMeanwhile) {
    GVSkillUnitObjectsSpawner* skill =
        spawner({{"qty", Value(1)},
                 {"destroy_unit_on_finish", Value(true)},
                 {"probabilities", Value(weights({"imp_a"}))},
                 {"objects", Value(ValueMap{{"imp_a", Value(unitEntry("imp_a"))}})},
                 {"custom_spawn_points", Value(customPoints(1))}});
    // finish() removes the owner, and its state is read after that, so a reference is held until
    // the end.
    owner->retain();
    ValueMap brief = probe();
    // The effect lasts 0.2 s and the test later waits 0.5 s, so it can only still be there if the
    // halted owner's effects do not age. It is applied before the cast because the cast is what
    // halts the owner.
    brief["duration"] = 0.2f;
    GVModifierFactory::getInstance()->applyModifiers(owner, Value(brief), 1, 0, 2, nullptr);
    ASSERT_TRUE(owner->hasModifierWithKey("probe"));
    skill->execAction();
    EXPECT_EQ(summoned()["imp_a"], 1);
    EXPECT_TRUE(owner->isHalted());
    EXPECT_FALSE(owner->isActive());
    EXPECT_FALSE(owner->canAct());
    runFor(0.5f);
    EXPECT_TRUE(owner->hasModifierWithKey("probe")) << "its status effects stand still";
    EXPECT_FALSE(owner->isRemoved());
    // The cast alone leaves the caster on the stage; the removal comes with finish().
    skill->finish();
    EXPECT_TRUE(owner->isRemoved());
    owner->release();
}

TEST_F(ObjectsSpawnerTest, ReplicantBudgetShrinksWithEachGeneration) {
    // The budget has one entry per generation: the first caster may cast twice, its replicas once
    // each, and their replicas lie past the end of the list and get none. That makes 2 + 2 = 4
    // summons in all.
    const ValueMap record{{"key", Value("spawner_replicant")},
                          {"id", Value("replicate")},
                          {"qty", Value(1)},
                          {"replicant_spawns", Value(ValueVector{Value(2), Value(1)})},
                          {"probabilities", Value(weights({"imp_a"}))},
                          {"objects", Value(ValueMap{{"imp_a", Value(unitEntry("imp_a"))}})},
                          {"custom_spawn_points", Value(customPoints(1))},
                          // Ready on every ask: only the budget may stop it.
                          {"cooldown_override", Value(true)}};
    // Replaces the plain entry from SetUp, so that each summoned imp_a carries the same spawner as
    // its caster and could go on replicating.
    GameSettings::getInstance()->unitsSettings["imp_a"] = ValueMap{
        {"health", Value(50)}, {"walk_type", Value(0)}, {"skills", Value(ValueVector{Value(record)})}};
    owner = unitAt(0, Vec2(300, 300), {Value(record)});
    // Casts a unit's skill until its budget stops it; answers the casts.
    auto castAll = [](GVUnit* unit) {
        auto* skill = dynamic_cast<GVSkillUnitSpawnerReplicant*>(unit->getSkill("replicate"));
        int casts = 0;
        // The limit of 5 ends the loop if the budget fails to, since the override keeps the skill
        // ready. A unit without the skill answers 0.
        while (skill != nullptr && skill->canStart() && casts < 5) {
            skill->execAction();
            ++casts;
            EXPECT_EQ(skill->getSpawnCount(), casts);
        }
        return casts;
    };
    EXPECT_EQ(castAll(owner), 2);
    // The first generation is listed before it casts, because afterwards its own replicas stand in
    // the same army.
    std::vector<GVUnit*> replicas;
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
        if (unit != owner) replicas.push_back(unit);
    }
    ASSERT_EQ(replicas.size(), 2u);
    for (GVUnit* replica : replicas) EXPECT_EQ(castAll(replica), 1);
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
        // The owner and the first replicas have spent their budgets and would answer 0 as well;
        // leaving them out makes the check about the last generation.
        if (unit == owner || std::find(replicas.begin(), replicas.end(), unit) != replicas.end()) {
            continue;
        }
        EXPECT_EQ(castAll(unit), 0) << "the replicas' replicas never act";
    }
}

}  // namespace
}  // namespace movement_test
