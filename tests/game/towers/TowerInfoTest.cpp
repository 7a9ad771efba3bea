/*
 * Checks what a tower tells the player about itself: texts worked out from a definition map alone,
 * tooltips, and the merged information record. Tests put definitions into the GameSettings
 * singleton or hand them to build, then compare what comes back. A tooltip call has three outputs
 * to follow: the list it returns, the texts it writes into the record passed in, and a range
 * circle it leaves in the scene. The merge tests layer a carried unit or a soldier type over the
 * attack's own statistics.
 */
#include <gtest/gtest.h>

#include "TowerMenuTestSupport.h"

namespace towers_test {
namespace {

// A tower that can be handed carried units directly.
class CarrierTower : public GVTower {
public:
    using GVGameObject::addAttachedUnit;
};

// A carried unit with a fixed information record.
class InfoUnit : public GVGameObject {
public:
    // The unit is autoreleased, so once the pool drains it lives only while something retains it;
    // the test hands it straight to a tower. Its record is set after init, so init itself sees an
    // empty one.
    static InfoUnit* make(const std::string& name, ValueMap info) {
        auto* unit = new InfoUnit();
        unit->init();
        unit->setName(name);
        unit->info = std::move(info);
        unit->autorelease();
        return unit;
    }
    ValueMap getInfoData() override { return info; }
    ValueMap info;
};

class TowerInfoTest : public TowerMenuTest {
protected:
    void SetUp() override {
        TowerMenuTest::SetUp();
        GVTowerFactory::getInstance()->registerCreator("carrier_tower",
                                                       &createBasicInstance<CarrierTower>);
    }

    // A tower whose main attack reports `stats`, with the "info" record and
    // an ability cooldown of 12 s.
    CarrierTower* infoTower(ValueMap info) {
        ValueMap definition{
            {"skills", Value(ValueVector{unlockSkill("attack", ValueMap{{"main", Value(true)}})})},
            {"info", Value(std::move(info))},
            {"power", Value(ValueMap{{"cooldown", Value(12.0f)}})}};
        auto* tower = build<CarrierTower>("carrier_tower", definition);
        if (tower == nullptr) return nullptr;
        // The three keys play different parts in a merge: "damage" and "range" also occur in the
        // merged records and get replaced, while "own" occurs in none of them and shows that the
        // attack's record was extended, not swapped.
        unlockOf(tower, "attack")->stats =
            ValueMap{{"damage", Value("1-2")}, {"range", Value(100)}, {"own", Value(1)}};
        return tower;
    }
};

TEST_F(TowerInfoTest, TooltipTextsOfDefinitions) {
    struct Case {
        const char* name;
        ValueMap definition;
        float factor;
        const char* damage;
    };
    // The factor is applied before the fraction is cut: 10 * 1.55 = 15.5 gives "15". A list stands
    // for levels, and its first entry is used. In a modifier list the damage comes from the entry
    // with the key "damage_over_time", so 4 * 2.0 gives "8"; a modifier map needs no such key.
    // Without a damage the text is "0".
    const Case cases[] = {
        {"damage times the factor, truncated", {{"damage", Value(10)}}, 1.55f, "15"},
        {"damage of the first level",
         {{"damage", Value(ValueVector{Value(12), Value(20)})}},
         1.0f,
         "12"},
        {"damage range", {{"damage_min", Value(10)}, {"damage_max", Value(20)}}, 1.0f, "10-20"},
        {"damage over time in a modifier list",
         {{"modifier", Value(ValueVector{Value(ValueMap{{"key", Value("slow")}}),
                                         Value(ValueMap{{"key", Value("damage_over_time")},
                                                        {"damage", Value(4)}})})}},
         2.0f,
         "8"},
        {"modifier list without damage over time",
         {{"modifier", Value(ValueVector{Value(ValueMap{{"key", Value("slow")}})})}},
         1.0f,
         "0"},
        {"modifier map", {{"modifier", Value(ValueMap{{"damage", Value(6)}})}}, 1.0f, "6"},
        {"no damage at all", {}, 1.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GVTower::getDamageText(c.definition, c.factor), c.damage);
    }

    // A higher number means a shorter cooldown, and a limit belongs to the slower class: 0.4 gives
    // 4 but 0.5 already gives 3. The limits are exact in binary floating point, so rounding can't
    // move them across.
    const std::pair<float, const char*> cooldowns[] = {{0.4f, "COOLDOWN_4"},
                                                       {0.5f, "COOLDOWN_3"},
                                                       {1.0f, "COOLDOWN_2"},
                                                       {1.5f, "COOLDOWN_1"},
                                                       {2.0f, "COOLDOWN_0"}};
    for (const auto& [seconds, key] : cooldowns) {
        EXPECT_EQ(GVTower::getCooldownText(ValueMap{{"cooldown", Value(seconds)}}), key) << seconds;
    }
    // Here a limit belongs to the lower class: 30 is still class 1 and 31 is class 2, 90 is class
    // 3 and 91 is class 4.
    const std::pair<int, const char*> armors[] = {
        {0, "ARMOR_0"}, {30, "ARMOR_1"}, {31, "ARMOR_2"}, {90, "ARMOR_3"}, {91, "ARMOR_4"}};
    for (const auto& [armor, key] : armors) {
        EXPECT_EQ(GVTower::getArmorText(ValueMap{{"armor", Value(armor)}}), key) << armor;
    }
    // A definition without the keys counts as armour 0 and health 0.
    EXPECT_EQ(GVTower::getArmorText(ValueMap{}), "ARMOR_0");
    EXPECT_EQ(GVTower::getHealthValue(ValueMap{}).asInt(), 0);
}

TEST_F(TowerInfoTest, AnAbilityTooltipNamesTheNextUpgradeAndShowsItsRange) {
    // Three ranges are listed and the circle below is expected at 200, the last of them; the inner
    // limit of 30 sits one map deeper, in "stats_data".
    ValueMap mainAttack{{"key", Value("range_unit")},
                        {"main", Value(true)},
                        {"range", Value(ValueVector{Value(100), Value(150), Value(200)})},
                        {"stats_data", Value(ValueMap{{"range_min", Value(30)}})}};
    // The settings' definition gives the range; the tower itself needs only
    // the ability.
    GameSettings::getInstance()->towersSettings["gun_tower"] =
        ValueMap{{"skills", Value(ValueVector{Value(mainAttack)})}};
    GVTower* tower =
        build("gun_tower", ValueMap{{"skills", Value(ValueVector{unlockSkill("power")})}});
    ASSERT_NE(tower, nullptr);
    // With one level gained, the tooltip has to speak of the second, hence the suffix _2 on the
    // title and description keys. The bottom text carries no level.
    tower->levelUpSkill("power");

    ValueMap record{{"tooltip_key", Value("tk")}, {"show_range", Value(true)}};
    const ValueVector stats = tower->fillTooltip("upgrade_skill", "power", record);

    EXPECT_EQ(stats.size(), 4u);
    EXPECT_EQ(record["title_text"].asValueMap()["text"].asString(), "tk_TITLE_2");
    EXPECT_EQ(record["main_text"].asValueMap()["text"].asString(), "tk_DESCRIPTION_2");
    EXPECT_EQ(record["bottom_text"].asValueMap()["text"].asString(), "tk_BOTTOM_TEXT");
    ASSERT_EQ(scene->getRangeCircles().count("range"), 1u);
    const GVGameplayScene::RangeCircle circle = scene->getRangeCircles().at("range");
    EXPECT_EQ(circle.radius, 200);
    EXPECT_EQ(circle.minimum, 30);
    EXPECT_EQ(circle.centre, tower->getRangeCenter());

    ValueMap quiet{{"tooltip_key", Value("tk")}, {"without_bottom_text", Value(true)}};
    tower->fillTooltip("upgrade_skill", "power", quiet);
    EXPECT_EQ(quiet["bottom_text"].asValueMap()["text"].asString(), "");

    ValueMap empty;
    EXPECT_TRUE(tower->fillTooltip("upgrade_skill", "power", empty).empty());
    EXPECT_TRUE(empty.empty());
}

TEST_F(TowerInfoTest, AnUpgradeTooltipShowsTheNewTowersStats) {
    GameSettings* settings = GameSettings::getInstance();
    // The upgrade's damage lies in the nested "proyectile" map, not in the skill itself; 3 and 5
    // become "3-5", and 0.6 s falls into COOLDOWN_3.
    settings->towersSettings["gun_tower_2"] = ValueMap{
        {"skills", Value(ValueVector{Value(ValueMap{
                       {"key", Value("range_unit")},
                       {"main", Value(true)},
                       {"range", Value(150)},
                       {"cooldown", Value(0.6f)},
                       {"proyectile",
                        Value(ValueMap{{"damage_min", Value(3)}, {"damage_max", Value(5)}})}})})}};
    // The first skill is a decoy: it has the same key, but the second is the main one, so 11 and
    // 1.0 s must win over 9 and 1.6 s. Armour 40 lies in class 2, and health is a list of which
    // the first entry, 70, is shown.
    settings->unitsSettings["guard"] =
        ValueMap{{"armor", Value(40)},
                 {"health", Value(ValueVector{Value(70), Value(90)})},
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("melee")},
                                                             {"damage", Value(9)},
                                                             {"cooldown", Value(1.6f)}}),
                                              Value(ValueMap{{"key", Value("melee")},
                                                             {"main", Value(true)},
                                                             {"damage", Value(11)},
                                                             {"cooldown", Value(1.0f)}})})}};
    GVTower* tower = build("gun_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);

    ValueMap record{{"main_text", Value(ValueMap{})}};
    ValueVector stats = tower->fillTooltip("upgrade_tower", "gun_tower_2", record);
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_EQ(stats[0].asString(), "3-5");
    EXPECT_EQ(stats[1].asString(), "COOLDOWN_3");
    EXPECT_EQ(scene->getRangeCircles().at("range").radius, 150);

    // Naming a unit turns the statistics over to that unit. The same record is reused, with
    // whatever the first call wrote still in it.
    record["unit_key"] = "guard";
    stats = tower->fillTooltip("upgrade_tower", "gun_tower_2", record);
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_EQ(stats[0].asString(), "11");
    EXPECT_EQ(stats[1].asString(), "COOLDOWN_2");
    EXPECT_EQ(stats[2].asString(), "ARMOR_2");
    EXPECT_EQ(stats[3].asInt(), 70);
}

TEST_F(TowerInfoTest, TheInfoRecordMergesACarriedUnitOverTheAttack) {
    const ValueMap info{{"merge_unit_info", Value("gunner")}};
    CarrierTower* tower = infoTower(info);
    ASSERT_NE(tower, nullptr);
    // "loader" is added first and has a damage of its own, so taking the first carried unit
    // instead of the named one would give "5".
    tower->addAttachedUnit(InfoUnit::make("loader", ValueMap{{"damage", Value("5")}}));
    tower->addAttachedUnit(
        InfoUnit::make("gunner", ValueMap{{"damage", Value("9-12")}, {"range", Value(220)}}));

    ValueMap record = tower->getInfoData();

    EXPECT_EQ(record["damage"].asString(), "9-12");
    EXPECT_EQ(record["range"].asInt(), 220);
    EXPECT_EQ(record["own"].asInt(), 1);
    EXPECT_EQ(record["basic_info"].asValueMap(), info);
    EXPECT_FLOAT_EQ(record["ability"].asFloat(), 12.0f);
}

TEST_F(TowerInfoTest, TheInfoRecordMergesTheSoldierType) {
    // The soldier's figures sit in "stats_data" of its main skill, while health stands at the top
    // level of the unit's definition.
    GameSettings::getInstance()->unitsSettings["soldier"] = ValueMap{
        {"health", Value(50)},
        {"skills", Value(ValueVector{
                       Value(ValueMap{{"key", Value("melee")},
                                      {"main", Value(true)},
                                      {"stats_data", Value(ValueMap{{"damage", Value(7)},
                                                                    {"cooldown", Value(1.2f)},
                                                                    {"range", Value(60)}})}})})}};
    struct Case {
        const char* name;
        bool keepCooldown;
        bool withUnitName;  // "merge_unit_info" set, but no unit is carried
    };
    // The last row names a unit that nobody carries: the merge then falls back to the soldier type
    // and, lacking the keep flag, drops the cooldown too.
    const Case cases[] = {
        {"soldier cooldown erased", false, false},
        {"soldier cooldown kept", true, false},
        {"units gone: the soldier instead", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap info{{"merge_soldier_info", Value("soldier")}};
        if (c.keepCooldown) info["not_erase_soldier_cooldown"] = true;
        if (c.withUnitName) info["merge_unit_info"] = "gunner";
        CarrierTower* tower = infoTower(info);
        ASSERT_NE(tower, nullptr);

        ValueMap record = tower->getInfoData();

        EXPECT_EQ(record["range"].asInt(), 60);
        EXPECT_EQ(record["health"].asInt(), 50);
        EXPECT_EQ(record["own"].asInt(), 1);
        EXPECT_NE(record["damage"].asString(), "1-2");
        // The attack's record has no cooldown, so one found here can only be the soldier's. The
        // lookup uses count because operator[] would create the key.
        EXPECT_EQ(record.count("cooldown") != 0, c.keepCooldown);
    }
}

TEST_F(TowerInfoTest, ATowerWithoutInfoOrAbilityReportsItsAttackAlone) {
    GVTower* tower = build("gun_tower", ValueMap{});
    ASSERT_NE(tower, nullptr);
    ValueMap record = tower->getInfoData();
    EXPECT_EQ(record.count("basic_info"), 0u);
    EXPECT_FLOAT_EQ(record["ability"].asFloat(), 0.0f);
}

}  // namespace
}  // namespace towers_test
