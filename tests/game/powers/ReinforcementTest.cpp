// The object a reinforcement card drops: the soldiers it brings, and what
// stays on the map once it is gone.
#include <set>

#include "PowersTestSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/powers/GVPowerControllerReinforcement.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVUtils.h"

namespace powers_test {
namespace {

// Registers seven throwaway soldier kinds, enters the sample stage and makes reinforcement objects
// straight from data maps, so no card has to be played. Each test calls drop, then reads the
// object's squad, mostly as a list of unit names. The kinds live in the shared unit settings, so
// they must be there before the first drop and are taken out again at teardown.
const char* const kKinds[] = {"reinforce_a", "reinforce_b", "reinforce_c", "reinforce_d",
                              "reinforce_e", "reinforce_fixed_1", "reinforce_fixed_2"};

class ReinforcementTest : public HandStageTest {
protected:
    void SetUp() override {
        HandStageTest::SetUp();
        ValueMap& units = GameSettings::getInstance()->unitsSettings;
        for (const char* kind : kKinds) {
            units[kind] = ValueMap{{"health", Value(50)}, {"speed", Value(60)}};
        }
        // The asserts inside enter only leave enter itself; this wrapper stops SetUp as well when
        // one fails.
        ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a"})));
    }
    void TearDown() override {
        // The settings singleton outlives the test, so entries left here would be seen by later
        // ones.
        for (const char* kind : kKinds) GameSettings::getInstance()->unitsSettings.erase(kind);
        HandStageTest::TearDown();
    }

    // Returns null when the factory yields nothing or another type, and then adds nothing to the
    // stage; callers assert on the result before using it.
    GVPowerControllerReinforcement* drop(const ValueMap& data) {
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            data, engine::Vec2(500.0f, 300.0f), nullptr, nullptr);
        auto* reinforcement = dynamic_cast<GVPowerControllerReinforcement*>(object);
        if (reinforcement) stage->getLayerEntities()->addChild(reinforcement);
        return reinforcement;
    }
    static ValueVector names(std::initializer_list<const char*> list) { return ids(list); }
    // Keeps the squad's own order, which the melee test relies on; the squad must not be null.
    static std::vector<std::string> kindsOf(GVSquad* squad) {
        std::vector<std::string> kinds;
        for (GVUnit* unit : squad->getUnits()) kinds.push_back(unit->getName());
        return kinds;
    }
};

TEST_F(ReinforcementTest, MeleeSendsTwoDifferentCandidatesThenTheFixedSoldiersInOrder) {
    struct Case {
        ValueVector units;
        // The smaller of 2 and the number of candidates: five names give 2, one gives 1, none
        // gives 0.
        size_t drawn;
    };
    const Case cases[] = {
        {names({"reinforce_a"}), 1},
        {names({"reinforce_a", "reinforce_b"}), 2},
        {names({"reinforce_a", "reinforce_b", "reinforce_c", "reinforce_d", "reinforce_e"}), 2},
        {ValueVector{}, 0},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << c.units.size() << " candidates, seed " << seed);
            GVUtils::seedRandom(seed);
            GVPowerControllerReinforcement* object = drop(ValueMap{
                {"key", Value("power_reinforcement_melee")},
                {"units", Value(c.units)},
                {"fixed_units", Value(names({"reinforce_fixed_1", "reinforce_fixed_2"}))}});
            ASSERT_NE(object, nullptr);
            ASSERT_NE(object->getSquad(), nullptr);
            const std::vector<std::string> kinds = kindsOf(object->getSquad());
            // Fatal because the iterator range and the two indexed reads below need this many
            // entries; five candidates give 2 + 2 = 4.
            ASSERT_EQ(kinds.size(), c.drawn + 2);
            // A set folds duplicates, so the same kind drawn twice leaves it smaller than c.drawn.
            std::set<std::string> drawn(kinds.begin(), kinds.begin() + static_cast<long>(c.drawn));
            EXPECT_EQ(drawn.size(), c.drawn) << "the drawn soldiers differ";
            for (const std::string& kind : drawn) {
                bool candidate = false;
                for (const Value& name : c.units) candidate |= name.asString() == kind;
                EXPECT_TRUE(candidate) << kind;
            }
            EXPECT_EQ(kinds[c.drawn], "reinforce_fixed_1");
            EXPECT_EQ(kinds[c.drawn + 1], "reinforce_fixed_2");
        }
    }
}

TEST_F(ReinforcementTest, TheObjectLeavesAfterATenthOfASecondAndItsSquadStays) {
    GVPowerControllerReinforcement* object = drop(ValueMap{
        {"key", Value("power_reinforcement_melee")},
        {"units", Value(names({"reinforce_a", "reinforce_b"}))}});
    ASSERT_NE(object, nullptr);
    GVSquad* squad = object->getSquad();
    // Both are held because the object leaves the stage during the run and its parent is still
    // read afterwards.
    squad->retain();
    object->retain();
    const std::vector<GVUnit*> soldiers = squad->getUnits();
    // Whole frames of 1/60 s: five make about 0.083 s, and the next run brings the total past 0.13
    // s, either side of 0.1 s.
    run(0.08f);
    EXPECT_NE(object->getParent(), nullptr);
    run(0.05f);
    EXPECT_EQ(object->getParent(), nullptr) << "gone 0.1 s after it was made";
    // Given up before the soldiers are checked, so the test's own hold on the object is not what
    // keeps them there.
    object->release();
    for (GVUnit* soldier : soldiers) {
        EXPECT_NE(soldier->getParent(), nullptr);
        EXPECT_FALSE(soldier->isDead());
        EXPECT_EQ(soldier->getSquad(), squad);
    }
    EXPECT_NE(squad->getParent(), nullptr);
    squad->release();
}

TEST_F(ReinforcementTest, SupportBringsNoSoldiersOfItsOwn) {
    GVPowerControllerReinforcement* object = drop(ValueMap{
        {"key", Value("power_reinforcement_support")},
        {"units", Value(names({"reinforce_a", "reinforce_b"}))}});
    ASSERT_NE(object, nullptr);
    // The squad itself must still exist, since kindsOf reads it unchecked; only its list is empty,
    // despite two candidates.
    EXPECT_TRUE(kindsOf(object->getSquad()).empty());
}

}  // namespace
}  // namespace powers_test
