// The power-up counters and the tower catalogue.
#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "game/meta/PowerUpInventory.h"
#include "game/meta/TowerCatalogue.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Every known key has a fixed id from 1 to 12, and an unknown key gives 0, which is no power-up's
// id.
TEST(PowerUpInventoryTest, KeysMapToTheirIdsAndUsesCountBelowZero) {
    PowerUpInventory* inventory = PowerUpInventory::getInstance();
    // The order is the expectation: the key at index i must have id i + 1, so an entry moved here
    // changes the id it is tested for.
    const char* const keys[] = {
        "GV4_POWER_UP_BOMB",           "GV4_POWER_UP_DRILL_MINE",    "GV4_POWER_UP_VALYRIAN_FIRE",
        "GV4_POWER_UP_JUGGERNAUT_REMOTE_CONTROL", "GV4_POWER_UP_RING_OF_CONTROL",
        "GV4_POWER_UP_SOUL_SIPHON",    "GV4_POWER_UP_QORVATH_WRATH", "GV4_POWER_UP_THIEF_GOBLIN",
        "GV4_POWER_UP_SOULS_IN_A_CAN", "GV4_POWER_UP_FREEZE_MINION", "GV4_POWER_UP_PARTY_SARCOPHAGUS",
        "GV4_POWER_UP_HEALING_POTION",
    };
    for (int id = 1; id <= 12; ++id) EXPECT_EQ(inventory->getPowerUpId(keys[id - 1]), id) << keys[id - 1];
    EXPECT_EQ(inventory->getPowerUpId("GV4_POWER_UP_NOTHING"), 0);

    // The inventory is shared by the whole program, so the amount is compared with what was there
    // before. There is no floor at zero: two uses from 0 leave -2.
    const int before = inventory->getPowerUpAmount(6);
    inventory->addPowerUpAmount(6, -1);
    inventory->addPowerUpAmount(6, -1);
    EXPECT_EQ(inventory->getPowerUpAmount(6), before - 2);
    EXPECT_EQ(inventory->getSelectedPowerAt(0), "");
}

TEST(TowerCatalogueTest, GroupsAndSpecialsLandOnTheirTypesIdsAndEveryActionIsUnlocked) {
    TowerCatalogue* catalogue = TowerCatalogue::getInstance();
    // A copy, because the catalogue is a singleton and gets its own settings back at the end.
    const ValueMap saved = catalogue->getSettings();
    auto typed = [](const char* type) { return Value(ValueMap{{"type", Value(type)}}); };
    catalogue->setSettings({{"tower_groups", Value(ValueVector{typed("GV4_TOWER_ORC_DENTS"), typed("GV4_TOWER_X"),
                                                               typed("GV4_TOWER_ICE_BLOCK"), typed("GV4_TOWER_Y")})},
                            {"tower_specials", Value(ValueVector{typed("GV4_TOWER_SPIDER_NEST")})},
                            {"ui", Value(ValueMap{{"positions", Value(ValueVector{Value("stale")})}})}});
    const auto& groups = catalogue->getGroups();
    // Four groups make three entries, under 1, 19 and -1, since the two unknown types fall on the
    // same id.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at(1).at("type").asString(), "GV4_TOWER_ORC_DENTS");
    EXPECT_EQ(groups.at(19).at("type").asString(), "GV4_TOWER_ICE_BLOCK");
    EXPECT_EQ(groups.at(-1).at("type").asString(), "GV4_TOWER_Y") << "unknown types share -1, the later winning";
    const ValueMap& state = catalogue->getStates().at(1);
    EXPECT_EQ(state.at("key").asString(), "GV4_TOWER_ORC_DENTS");
    EXPECT_EQ(state.at("position").asInt(), -1);
    EXPECT_FALSE(state.at("selected").asBool());
    EXPECT_EQ(catalogue->getSpecials().count(18), 1u);
    // The stale list is replaced by the type of every group in settings order. It is a list and
    // not keyed by id, so both unknown types keep a place and there are four.
    const ValueVector& positions =
        catalogue->getSettings().at("ui").asValueMap().at("positions").asValueVector();
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[1].asString(), "GV4_TOWER_X");
    EXPECT_TRUE(catalogue->isActionUnlocked("any_action"));
    catalogue->setSettings(saved);
}

}  // namespace
