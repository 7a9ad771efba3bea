// The unit factory: the registered classes by key, the stamped record, and
// the failures that give no unit.
#include "UnitTestSupport.h"

#include <typeinfo>

#include "SettingsTestSupport.h"
#include "game/units/GVUnitFlying.h"
#include "game/units/HeroDallas.h"
#include "game/units/LenaDummy.h"
#include "game/units/MadEsper.h"
#include "game/units/UnitRollerDozer.h"

namespace units_test {
namespace {

using GVUnitFactoryTest = UnitTest;

// Walks a table of keys through the factory. Each key gets a small record in the settings first,
// because a type without a record gives no unit. The exact class, the name and the position of the
// result are then checked.
TEST_F(GVUnitFactoryTest, RegisteredKeysBuildTheirClassesAndOthersAPlainUnit) {
    // The types are held by reference because a type_info cannot be copied.
    const std::pair<const char*, const std::type_info&> cases[] = {
        {"roller_dozer", typeid(UnitRollerDozer)},
        {"van_bomber", typeid(GVUnitFlying)},
        {"mad_esper", typeid(MadEsper)},
        {"dallas", typeid(HeroDallas)},
        {"lena_drone", typeid(GVUnitFlying)},
        {"lena_drone_upgraded", typeid(GVUnitFlying)},
        {"lena_drone_upgraded_2", typeid(GVUnitFlying)},
        {"lena_dummy", typeid(LenaDummy)},
        {"lena_dummy_upgraded", typeid(LenaDummy)},
        {"lena_dummy_upgraded_2", typeid(LenaDummy)},
        {"aster", typeid(GVUnitFlying)},
        {"viper", typeid(GVUnitFlying)},
        {"dummy", typeid(GVUnit)},
        {"grunt", typeid(GVUnit)},
    };
    for (const auto& [key, type] : cases) {
        ValueMap record{{"speed", Value(10)}};
        // The roller dozer cannot be made without its health levels.
        if (std::string(key) == "roller_dozer") record["health_levels"] = ValueVector{Value(10)};
        GameSettings::getInstance()->unitsSettings[key] = record;
        GVUnit* unit =
            GVUnitFactory::getInstance()->createUnit(key, nullptr, 0, 0, 0, 1, Vec2(5, 5));
        ASSERT_NE(unit, nullptr) << key;
        // typeid on the dereferenced pointer gives the object's real class, so a class derived
        // from the expected one would not pass.
        EXPECT_EQ(typeid(*unit), type) << key;
        EXPECT_EQ(unit->getName(), key);
        EXPECT_EQ(unit->getPosition(), Vec2(5, 5));
    }
    // The table above has 14 rows. "dummy" and "grunt" are not registered and fall back on the
    // plain unit, which leaves 12.
    EXPECT_EQ(GVUnitFactory::getInstance()->getTable().size(), 12u);
}

TEST_F(GVUnitFactoryTest, CallersValuesReplaceThoseOfTheRecord) {
    // Each value here conflicts with the call below, so a field taken from the record would show:
    // gems 7 against 0, army 0 against 1, direction 0 against 1, and a foreign type name.
    GameSettings::getInstance()->unitsSettings["grunt"] = ValueMap{
        {"gems", Value(7)}, {"army_type", Value(0)}, {"walk_direction", Value(0)},
        {"type", Value("other")}};
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit("grunt", nullptr, 1, 0, 1, 2, Vec2());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getGems(), 0);
    EXPECT_EQ(unit->getArmyType(), 1);
    EXPECT_EQ(unit->getWalkDirection(), 1);
    EXPECT_EQ(unit->getLevel(), 2);
    EXPECT_EQ(unit->getName(), "grunt");
    // The table's own record is untouched.
    EXPECT_EQ(GameSettings::getInstance()->unitsSettings["grunt"].asValueMap().at("gems").asInt(), 7);
}

TEST_F(GVUnitFactoryTest, UnknownTypeLogsAndGivesNoUnit) {
    test::LogCapture log;
    // Looking the type up with operator[] would add an entry for "nobody" and raise this size by
    // one.
    const size_t before = GameSettings::getInstance()->unitsSettings.size();
    EXPECT_EQ(GVUnitFactory::getInstance()->createUnit("nobody", nullptr, 0, 0, 0, 1, Vec2()),
              nullptr);
    // The log line has to name the type, or a misspelt key in the data would be hard to find.
    EXPECT_TRUE(log.hasLineWith({"nobody"}));
    // The lookup leaves no empty entry behind.
    EXPECT_EQ(GameSettings::getInstance()->unitsSettings.size(), before);
}

TEST_F(GVUnitFactoryTest, EntryThatIsNotARecordGivesNoUnit) {
    // The key exists but holds a string, so finding an entry is not enough: the factory must also
    // check its kind before reading fields from it.
    GameSettings::getInstance()->unitsSettings["broken"] = Value("not a record");
    test::LogCapture log;
    EXPECT_EQ(GVUnitFactory::getInstance()->createUnit("broken", nullptr, 0, 0, 0, 1, Vec2()),
              nullptr);
    EXPECT_TRUE(log.hasLineWith({"broken"}));
}

}  // namespace
}  // namespace units_test
