#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityTestSupport.h"
#include "game/level/GVHolderCache.h"
#include "game/skills/tower/SkillTowerSpawnOnPath.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;

// The fixture's tower, whose holder reaches nodes 10 to 30 of path 0 and no
// other path; no enemy stands in range, so casts use that path.
class TowerSpawnOnPath : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        for (const char* type : {"rat", "rat_big", "imp_a", "imp_b"}) {
            GameSettings::getInstance()->unitsSettings[type] =
                ValueMap{{"health", Value(30)}, {"speed", Value(60)}};
        }
        givePathPoints(tower);
        GVHolderCache* cache = tower->getHolderCache();
        ASSERT_NE(cache, nullptr);
        cache->clear();
        cache->addNode(0, 10);
        cache->addNode(0, 30);
    }

    template <typename Skill = SkillTowerSpawnOnPath>
    ranged_test::Open<Skill>* spawner(const ValueMap& extra) {
        const ValueMap base{{"key", Value("spawn_on_path")},
                            {"level", Value(1)},
                            {"range", Value(300)},
                            {"cooldown", Value(5)},
                            {"unit", Value("rat")},
                            {"add_to_tower", Value(true)},
                            {"spawn_position_offset", point(0, -40)}};
        return makeSkill<Skill>(base, extra);
    }

    template <typename Skill>
    bool cast(Skill* skill) {
        skill->ready();
        if (!skill->canStart()) return false;
        skill->start();
        return true;
    }

    std::vector<std::string> towerUnitNames() const {
        std::vector<std::string> names;
        for (GVUnit* unit : tower->getUnits()) {
            names.push_back(unit->getName());
        }
        return names;
    }
    GVUnit* towerUnit(size_t index) const {
        GVRetainedList<GVUnit> all = tower->getUnits();
        GVUnit* found = index < all.size() ? all[index] : nullptr;
        return found;
    }
    static void kill(GVUnit* unit) { unit->instakill(false, false, {}); }
};

// A cap of 3 with batches of 2: 2, then 4 (2 was below the cap), then no
// cast until two counted units have died.
TEST_F(TowerSpawnOnPath, CapHoldsCastsUntilCountedUnitsDie) {
    auto* skill = spawner({{"max_units", Value(3)}, {"amount", Value(2)}});
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getUnitCount(), 2);
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getUnitCount(), 4);
    ASSERT_EQ(tower->getUnitCount(), 4);
    EXPECT_FALSE(cast(skill));
    kill(towerUnit(0));
    EXPECT_FALSE(cast(skill)) << "3 is still at the cap";
    kill(towerUnit(1));
    EXPECT_EQ(skill->getUnitCount(), 2);
    EXPECT_TRUE(cast(skill));
}

// A unit that leaves play without dying, and a spawn that makes no unit,
// count down too: the cap is not reached for good.
TEST_F(TowerSpawnOnPath, UnitsLeavingWithoutDeathAndMissingSpawnsCountDown) {
    auto* skill = spawner({{"max_units", Value(2)}, {"amount", Value(2)}});
    ASSERT_TRUE(cast(skill));
    ASSERT_FALSE(cast(skill));
    towerUnit(0)->remove(false);
    EXPECT_TRUE(cast(skill)) << "the removed unit no longer counts";
    EXPECT_EQ(skill->getUnitCount(), 3);

    auto* unknown = spawner({{"max_units", Value(2)}, {"unit", Value("no_such_unit")}});
    ASSERT_TRUE(cast(unknown));
    EXPECT_EQ(unknown->getUnitCount(), 0) << "no unit was made";

    // An empty list of places names no path: nothing is spawned.
    auto* nowhere = spawner({{"max_units", Value(2)},
                             {"node_interpolation_value", Value(ValueVector{})}});
    const int before = tower->getUnitCount();
    ASSERT_TRUE(cast(nowhere));
    EXPECT_EQ(tower->getUnitCount(), before);
    EXPECT_EQ(nowhere->getUnitCount(), 0);
}

TEST_F(TowerSpawnOnPath, UnitToDeductCountsOnlyMatchingNames) {
    struct Case {
        const char* deduct;
        const char* unit;
        int countAfterDeath;
    };
    for (const Case& c : {Case{"big", "rat", 1}, Case{"big", "rat_big", 0},
                          Case{"", "rat", 0}}) {
        SCOPED_TRACE(std::string(c.deduct) + " / " + c.unit);
        auto* skill = spawner({{"max_units", Value(3)},
                               {"unit", Value(c.unit)},
                               {"unit_to_deduct", Value(c.deduct)}});
        const int before = tower->getUnitCount();
        ASSERT_TRUE(cast(skill));
        ASSERT_EQ(tower->getUnitCount(), before + 1);
        kill(towerUnit(static_cast<size_t>(before)));
        EXPECT_EQ(skill->getUnitCount(), c.countAfterDeath);
    }
}

// With no target the single path in reach is chosen; the node comes from
// the interval 10..30 by "node_interpolation_value".
TEST_F(TowerSpawnOnPath, NodeInterpolationReadsSinglePrecisionRealsAndRanges) {
    struct Case {
        const char* name;
        Value value;
        int node;
    };
    const std::vector<Case> cases{{"absent", Value(), 20},
                                  {"real as double", Value(1.0), 20},
                                  {"real as float", Value(0.25f), 15},
                                  {"integer", Value(1), 20},
                                  {"range of one value",
                                   Value(ValueMap{{"min", Value(0.75)}, {"max", Value(0.75)}}), 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap extra;
        if (c.value.getType() != Value::Type::NONE) extra["node_interpolation_value"] = c.value;
        auto* skill = spawner(extra);
        ASSERT_TRUE(cast(skill));
        EXPECT_EQ(skill->getChosenPath(), 0);
        const gvDataPath place = skill->getSpawnPathPosition();
        EXPECT_EQ(place.path, 0);
        EXPECT_EQ(place.node, c.node);
        EXPECT_GE(place.subpath, 0);
        EXPECT_LE(place.subpath, 2);
    }
}

// A batch of 3 with "delay_units" 0.5 counts 3 at once and comes at 0,
// 0.5 and 1.0 s, even though the tower's next start stops its actions.
TEST_F(TowerSpawnOnPath, DelayedUnitsComeSpacedAndCountAtOnce) {
    auto* skill = spawner({{"amount", Value(3)}, {"delay_units", Value(0.5f)}});
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getUnitCount(), 3);
    EXPECT_EQ(tower->getUnitCount(), 1);
    tower->stopAllActions();
    framesFor(0.45f);
    EXPECT_EQ(tower->getUnitCount(), 1);
    framesFor(0.1f);
    EXPECT_EQ(tower->getUnitCount(), 2);
    framesFor(0.5f);
    EXPECT_EQ(tower->getUnitCount(), 3);
}

// Types in turn over the whole life of the skill: A, B, A, then B first.
TEST_F(TowerSpawnOnPath, MultipleTakesTypesInTurnAcrossCasts) {
    auto* skill = spawner<SkillTowerSpawnOnPathMultiple>(
        {{"key", Value("multiple_spawn_on_path")},
         {"units", Value(ValueVector{Value("imp_a"), Value("imp_b")})},
         {"amount", Value(3)},
         {"use_rally", Value(true)}});
    ASSERT_TRUE(cast(skill));
    frame();
    EXPECT_EQ(towerUnitNames(), (std::vector<std::string>{"imp_a", "imp_b", "imp_a"}));
    ASSERT_TRUE(cast(skill));
    frame();
    ASSERT_EQ(tower->getUnitCount(), 6);
    EXPECT_EQ(towerUnitNames()[3], "imp_b");
    // A unit that dies leaves the tower's units.
    kill(towerUnit(0));
    EXPECT_EQ(tower->getUnitCount(), 5);
}

}  // namespace
