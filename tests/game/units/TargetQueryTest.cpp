// Target searches over the army lists: orders, ties, priorities, the crowd
// search, counts and the area hit.
#include "UnitTestSupport.h"

#include <climits>

#include "game/skillcore/GVSkill.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"

namespace units_test {
namespace {

using level_test::pathRecord;

// Runs the layer's target searches over small armies placed by hand and compares the units found,
// and their order, with fixed lists. enemyWithNodesLeft puts a unit on the path at a known
// distance from the exit, while freeEnemy puts one at a point off any path. A search takes the
// side, the number wanted, one of these order types, a filter, a flag for priorities and a flag
// that admits untargetable units. Its targets go through units, which keeps their order for the
// comparison.
constexpr int kNormal = 0, kClose = 1, kFar = 3, kMaxHealth = 4, kMaxShield = 5;

// Accepts every unit, so that the search's own rules alone decide the result.
bool any(GVUnit*) { return true; }

class TargetQueryTest : public UnitTest {
protected:
    // One path of 40 points; the node arithmetic of enemyWithNodesLeft depends on that length.
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(40)});
    }
    // An enemy on lane 0 whose next node leaves `left` of the 40 nodes.
    GVUnit* enemyWithNodesLeft(int left, ValueMap record = {}) {
        // Only a default: a record that brings its own health keeps it, unlike in freeEnemy, which
        // writes over health and walk type.
        if (record.find("health") == record.end()) record["health"] = 10;
        GVUnit* unit = make(std::move(record), 0);
        // With 30 nodes left the next node is 10, with 10 left it is 30, so a smaller argument
        // means a unit nearer the exit.
        unit->setPathPosition(gvDataPath{0, 0, 40 - left});
        // Follows the new path position, so that the flag fits this node and not the one the unit
        // was made with.
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
        return unit;
    }
    // An enemy that walks no path, standing at `at`.
    GVUnit* freeEnemy(Vec2 at, ValueMap record = {}) {
        record["health"] = 10;
        record["walk_type"] = 0;
        GVUnit* unit = make(std::move(record), 0, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Unwraps the targets in the order found, so an expected list checks the ranking as well as
    // the members.
    static std::vector<GVUnit*> units(const engine::Vector<GVTarget*>& targets) {
        std::vector<GVUnit*> out;
        for (GVTarget* t : targets) out.push_back(t->getObject());
        return out;
    }
};

// The units join in the order 30, 10, 20, which is neither sorted order, so list order can be told
// from a sort. Sorting shows only when the limit is below the number of matches: two of three come
// sorted, while a limit of 5, or of 0 for no limit, gives list order.
TEST_F(TargetQueryTest, LaneProgressOrdersAndLimitsTheResult) {
    GVUnit* u30 = enemyWithNodesLeft(30);
    GVUnit* u10 = enemyWithNodesLeft(10);
    GVUnit* u20 = enemyWithNodesLeft(20);
    struct Case {
        const char* name;
        int count, type;
        std::vector<GVUnit*> expected;
    } cases[] = {
        {"close to exit, two", 2, kClose, {u10, u20}},
        {"close to exit, more than there are: list order", 5, kClose, {u30, u10, u20}},
        {"far from exit, two", 2, kFar, {u30, u20}},
        {"unknown type sorts as far from exit", 2, 42, {u30, u20}},
        {"close to exit, one", 1, kClose, {u10}},
        {"far from exit, one", 1, kFar, {u30}},
        {"normal, two: first matches", 2, kNormal, {u30, u10}},
        {"no limit", 0, kClose, {u30, u10, u20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(units(layer->getUnitsInRange(0, c.count, c.type, any, false, false)), c.expected)
            << c.name;
    }
}

// The unit off the path comes first in the list and still loses, so having a path counts for more
// than list order.
TEST_F(TargetQueryTest, SingleProgressSearchPrefersPathWalkers) {
    GVUnit* flyer = freeEnemy(Vec2(10, 10));
    GVUnit* walker = enemyWithNodesLeft(20);
    EXPECT_EQ(units(layer->getUnitsInRange(0, 1, kClose, any, false, false)),
              std::vector<GVUnit*>{walker});
    (void)flyer;
}

// Neither unit has any progress to compare, and in that tie the later one in the list replaces the
// earlier.
TEST_F(TargetQueryTest, SingleProgressSearchOverNonWalkersTakesTheLater) {
    freeEnemy(Vec2(10, 10));
    GVUnit* later = freeEnemy(Vec2(20, 10));
    EXPECT_EQ(units(layer->getUnitsInRange(0, 1, kClose, any, false, false)),
              std::vector<GVUnit*>{later});
}

// All three have health 10, so the path decides: 12 nodes left beats 25 and 15. Though three are
// asked for, this order type gives a single unit.
TEST_F(TargetQueryTest, MaxHealthTieGoesToTheUnitFurtherAlong) {
    enemyWithNodesLeft(25);
    GVUnit* ahead = enemyWithNodesLeft(12);
    enemyWithNodesLeft(15);
    EXPECT_EQ(units(layer->getUnitsInRange(0, 3, kMaxHealth, any, false, false)),
              std::vector<GVUnit*>{ahead});
}

// The shielded unit has 10 health and 5 shield points against unshielded units with 500 and 900,
// and one of those is also nearer the exit. They stand before and after it in the list, so neither
// health, progress nor position can explain the choice.
TEST_F(TargetQueryTest, MaxShieldPrefersAnyShieldedUnit) {
    enemyWithNodesLeft(25, ValueMap{{"health", Value(500)}});
    const ValueMap shield{{"key", Value("shield")}, {"shield_points", Value(5)}};
    ValueMap shielded = gameplay_test::withSkills({shield});
    shielded["health"] = 10;
    GVUnit* weak = enemyWithNodesLeft(30, shielded);
    ASSERT_NE(weak->getShieldSkill(), nullptr);
    enemyWithNodesLeft(10, ValueMap{{"health", Value(900)}});
    EXPECT_EQ(units(layer->getUnitsInRange(0, 1, kMaxShield, any, false, false)),
              std::vector<GVUnit*>{weak});
}

// The last argument brings back the unit that cannot be targeted, but the deactivated one stays
// out either way.
TEST_F(TargetQueryTest, EligibilityLeavesOutInactiveMarginAndUntargetableUnits) {
    GVUnit* plain = enemyWithNodesLeft(20);
    GVUnit* hidden = enemyWithNodesLeft(21, ValueMap{{"can_be_targeted", Value(false)}});
    GVUnit* asleep = enemyWithNodesLeft(22);
    asleep->deactivate(false);
    EXPECT_EQ(units(layer->getUnitsInRange(0, 0, kNormal, any, false, false)),
              std::vector<GVUnit*>{plain});
    EXPECT_EQ(units(layer->getUnitsInRange(0, 0, kNormal, any, false, true)),
              (std::vector<GVUnit*>{plain, hidden}));
    // The filter decides the rest.
    EXPECT_TRUE(
        layer->getUnitsInRange(0, 0, kNormal, [&](GVUnit* u) { return u != plain; }, false, false)
            .empty());
}

// Towers search every step: a search of one side walks that side's own
// lists, so the units it offers to the filter carry no extra reference from
// a copy of the army.
TEST_F(TargetQueryTest, SearchesOfOneSideWalkItsListsInPlace) {
    GVUnit* low = enemyWithNodesLeft(12, ValueMap{{"target_priority", Value(0)}});
    GVUnit* high = enemyWithNodesLeft(30, ValueMap{{"target_priority", Value(2)}});
    // Read after both units have joined the layer, so it includes the references held in play. The
    // other unit must have the same count because one number is compared with both.
    const uint32_t held = low->getReferenceCount();
    ASSERT_EQ(high->getReferenceCount(), held);
    for (const bool byPriority : {false, true}) {
        for (const int type : {kNormal, kClose}) {
            int offered = 0;
            layer->getUnitsInRange(0, 0, type,
                                   [&](GVUnit* u) {
                                       ++offered;
                                       EXPECT_EQ(u->getReferenceCount(), held)
                                           << "type " << type << " by priority " << byPriority;
                                       return true;
                                   },
                                   byPriority, false);
            // The check inside the filter would pass unnoticed if the filter were never called, so
            // the number of calls is checked as well.
            EXPECT_EQ(offered, 2);
        }
    }
}

// The low-priority unit is nearer the exit, 12 nodes against 30, so picking the other one shows
// that priority is weighed before progress.
TEST_F(TargetQueryTest, PrioritySearchStartsAtTheHighestPriority) {
    GVUnit* low = enemyWithNodesLeft(12, ValueMap{{"target_priority", Value(0)}});
    GVUnit* high = enemyWithNodesLeft(30, ValueMap{{"target_priority", Value(2)}});
    EXPECT_EQ(units(layer->getUnitsInRange(0, 1, kClose, any, true, false)),
              std::vector<GVUnit*>{high});
    // Nothing passes at priority 2: the search goes down to 0.
    EXPECT_EQ(units(layer->getUnitsInRange(0, 1, kClose, [&](GVUnit* u) { return u != high; },
                                           true, false)),
              std::vector<GVUnit*>{low});
    // Several wanted: priorities are joined, the highest first.
    EXPECT_EQ(units(layer->getUnitsInRange(0, INT_MAX, kNormal, any, true, false)),
              (std::vector<GVUnit*>{high, low}));
}

// A search told its filter's range skips far units before the filter: it
// must find what the filter alone finds, in the same order, also for units
// right on the ellipse's edge and just past it.
TEST_F(TargetQueryTest, SearchAreaFindsWhatTheRangeFilterFinds) {
    const Vec2 centre(100, 100);
    constexpr float kRange = 200;  // the ellipse is 200 wide and 140 high
    // The half axes are 100 and 70, so (200, 100) and (100, 170) lie on the edge and (201, 100)
    // and (100, 170.5) just outside. Off the axes, (170, 149) gives 0.49 + 0.49 = 0.98 and is
    // inside, while (171, 150) gives about 1.01 and is outside.
    for (const Vec2 at : {Vec2(500, 500), Vec2(200, 100), Vec2(201, 100), Vec2(100, 170),
                          Vec2(100, 170.5f), Vec2(0, 100), Vec2(170, 149), Vec2(171, 150),
                          Vec2(100, 100), Vec2(100, 29), Vec2(-2, 100)}) {
        freeEnemy(at);
    }
    const auto inRange = [&](GVUnit* u) {
        return GVUtils::isInsideRange(centre, u->getPosition(), 0.0f, kRange, Vec2());
    };
    // Must carry the same centre and range as the filter above, or the two searches would answer
    // different questions.
    const GVLayerEntities::SearchArea area{centre, kRange};
    struct Case {
        int count, type;
        bool byPriority;
    } cases[] = {{0, kClose, false}, {2, kNormal, false}, {1, kFar, false},
                 {3, kMaxHealth, false}, {0, kNormal, true}, {1, kClose, true}};
    for (const Case& c : cases) {
        const std::vector<GVUnit*> filtered =
            units(layer->getUnitsInRange(0, c.count, c.type, inRange, c.byPriority, false));
        // Two empty results would be equal too and prove nothing.
        EXPECT_FALSE(filtered.empty());
        // The filter now lets everything through, so the area alone has to keep far units out.
        EXPECT_EQ(units(layer->getUnitsInRange(0, c.count, c.type, any, c.byPriority, false,
                                               &area)),
                  filtered)
            << "count " << c.count << " type " << c.type << " by priority " << c.byPriority;
    }
}

// A crowd is counted around each candidate from the units less than 30 away. Two units miss the
// minimum of 3 and give no target. Later the first place holds three and the second four, so the
// larger crowd wins although its units come later in the list.
TEST_F(TargetQueryTest, CrowdSearchAimsAtTheMeanOfTheLargestCrowd) {
    const auto near = [](GVUnit* n, const Vec2& at) { return n->getPosition().distance(at) < 30; };
    freeEnemy(Vec2(100, 100));
    freeEnemy(Vec2(110, 100));
    EXPECT_EQ(layer->findTarget(0, 3, any, near, false), nullptr);

    GVUnit* first = freeEnemy(Vec2(300, 300));
    freeEnemy(Vec2(310, 300));
    freeEnemy(Vec2(300, 310));
    freeEnemy(Vec2(310, 310));
    freeEnemy(Vec2(120, 100));  // makes a crowd of three at the first place
    GVTarget* target = layer->findTarget(0, 3, any, near, false);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getObject(), first);
    // The mean of the four corners, (300 + 310 + 300 + 310) / 4 = 305 on both axes, which is not
    // the place of the unit the target names.
    EXPECT_EQ(target->getFirstPosition(), Vec2(305, 305));
}

// Asking for at least 0 units is answered with false even though three are there. For counting, 0
// means no limit and gives 3, while a limit of 2 stops at 2. An empty side still calls back, with
// 0.
TEST_F(TargetQueryTest, CountsAndExistenceTests) {
    for (int left : {10, 20, 30}) enemyWithNodesLeft(left);
    EXPECT_FALSE(layer->hasAtLeastUnits(0, 0, any, false));
    EXPECT_TRUE(layer->hasAtLeastUnits(0, 3, any, false));
    EXPECT_FALSE(layer->hasAtLeastUnits(0, 4, any, false));
    EXPECT_FALSE(layer->hasAtLeastUnits(1, 1, any, false));
    // Starts at a value no count can give, and the expected counts 2, 3 and 0 differ from each
    // other, so a callback that is not made shows up.
    int counted = -1;
    layer->countUnits(0, 2, any, [&](int n) { counted = n; }, false);
    EXPECT_EQ(counted, 2);
    layer->countUnits(0, 0, any, [&](int n) { counted = n; }, false);
    EXPECT_EQ(counted, 3);
    layer->countUnits(1, 0, any, [&](int n) { counted = n; }, false);
    EXPECT_EQ(counted, 0);
}

TEST_F(TargetQueryTest, AreaHitLimitsItsUnits) {
    struct Case {
        const char* name;
        int maxUnits;
        int hurt;
    } cases[] = {{"zero hurts one", 0, 1}, {"two", 2, 2}, {"negative: no limit", -1, 3}};
    for (const Case& c : cases) {
        std::vector<GVUnit*> inside;
        // The three stand within two points of each other at the centre of the hit, so only the
        // unit limit decides how many are hurt.
        for (int i = 0; i < 3; ++i) inside.push_back(freeEnemy(Vec2(500.0f + i, 500.0f)));
        GVUnit* outside = freeEnemy(Vec2(900, 900));
        layer->damageUnitsInArea(100, 4, 4, 3, 0, false, Value(), 500, 500, 0.0f, c.maxUnits, 0,
                                 nullptr, false, nullptr, 1, nullptr, false);
        int hurt = 0;
        // The hit takes 4 of 10 health and leaves 6. Only the number of units hurt is checked, not
        // which ones.
        for (GVUnit* u : inside) hurt += u->getHealth() == 6 ? 1 : 0;
        EXPECT_EQ(hurt, c.hurt) << c.name;
        EXPECT_EQ(outside->getHealth(), 10) << c.name;
        // Units left over would take up the limit of the next case, which hits the same place.
        for (GVUnit* u : inside) u->remove(false);
        outside->remove(false);
    }
}

}  // namespace
}  // namespace units_test
