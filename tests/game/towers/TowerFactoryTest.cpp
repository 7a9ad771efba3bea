#include <gtest/gtest.h>

#include "TowerTestSupport.h"

namespace towers_test {
namespace {

ValueMap map(std::initializer_list<std::pair<const std::string, Value>> entries) {
    return ValueMap(entries);
}

TEST_F(TowerTest, TheDefinitionIsLaidOverTheDefaultsOneLevelDown) {
    const ValueMap defaults = map(
        {{"a", Value(1)},
         {"m",
          Value(map({{"p", Value(1)}, {"q", Value(map({{"r", Value(1)}, {"s", Value(2)}}))}}))}});
    const ValueMap definition = map({{"a", Value(2)},
                                     {"m", Value(map({{"q", Value(map({{"r", Value(5)}}))}}))},
                                     {"n", Value(map({{"x", Value(1)}}))}});
    // The inner map under q replaces the default's whole: s is gone.
    const ValueMap expected =
        map({{"a", Value(2)},
             {"m", Value(map({{"p", Value(1)}, {"q", Value(map({{"r", Value(5)}}))}}))},
             {"n", Value(map({{"x", Value(1)}}))}});
    EXPECT_EQ(GVTowerFactory::layOver(defaults, definition), expected);

    // The factory lays the definition over "default_config" and always
    // stamps the type and army it was given.
    GameSettings::getInstance()->towersSettings["default_config"] = defaults;
    ValueMap stamped = definition;
    stamped["type"] = "other";
    stamped["army_type"] = 7;
    GVTower* tower = build("plain", stamped);
    ASSERT_NE(tower, nullptr);
    ValueMap data = tower->getData();
    EXPECT_EQ(data["a"].asInt(), 2);
    EXPECT_EQ(data["m"].asValueMap(), expected.at("m").asValueMap());
    EXPECT_EQ(data["type"].asString(), "plain");
    EXPECT_EQ(data["army_type"].asInt(), 1);
    EXPECT_EQ(tower->getName(), "plain");
    EXPECT_EQ(tower->getArmyType(), 1);
}

TEST_F(TowerTest, BuildSpotsTakeTheFrameOfTheirTerrainKind) {
    GameSettings::getInstance()->towersSettings["holder_types"] =
        map({{"wasteland", Value("w.png")},
             {"wasteland_blocked", Value("wb.png")},
             {"swamp", Value("s.png")}});
    struct Case {
        gvTerrainType terrain;
        bool blocked;
        const char* frame;
    };
    for (const Case& c : {Case{0, false, "w.png"}, Case{0, true, "wb.png"}, Case{1, false, "s.png"},
                          Case{1, true, ""}, Case{2, false, "w.png"}, Case{3, true, "wb.png"},
                          Case{7, false, "w.png"}}) {
        ValueMap config = map({{"blocked", Value(c.blocked)}, {"single_frame", Value("old.png")}});
        GVTowerFactory::getHolderFrameName(config, c.terrain);
        EXPECT_EQ(config["single_frame"].asString(), c.frame) << c.terrain << " " << c.blocked;
    }

    // Only a configuration marked as a build spot is given one.
    GVTower* spot = build("holder", map({{"is_holder", Value(true)}}));
    GVTower* tower = build("tower", map({{"single_frame", Value("mine.png")}}));
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(spot->getData()["single_frame"].asString(), "w.png");
    EXPECT_EQ(tower->getData()["single_frame"].asString(), "mine.png");
    // A build spot takes no touch and has no ability arrow.
    EXPECT_FALSE(spot->canBeTapped());
    EXPECT_EQ(spot->getAbilityArrow(), nullptr);
    EXPECT_NE(tower->getAbilityArrow(), nullptr);
}

TEST_F(TowerTest, RegisteredTypesBuildTheirOwnClassAndOthersAPlainTower) {
    EXPECT_NE(build<MenuTower>("menu_tower", {}), nullptr);
    GVTower* plain = build("no_such_class", {});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<MenuTower*>(plain), nullptr);
}

}  // namespace
}  // namespace towers_test
