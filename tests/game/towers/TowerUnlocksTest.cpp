/*
 * Checks how a tower takes, pays for and offers skill tiers, and which equipment its slots accept.
 * A tier is an ordinary skill entry found by name: level 1 uses the base key, level 2 adds
 * "_upgraded" and level 3 adds "_upgraded_2". The tests build a tower through the fixture, change
 * levels with setSkillLevel or buySkillLevel, then read the counters of the UnlockSkill objects,
 * the scene's oil and the recorded levels. The card test also loads settings and state into the
 * shared CardManager before the tower gets its card key.
 */
#include <gtest/gtest.h>

#include "TowerMenuTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"

namespace towers_test {
namespace {

// A tower with three tiers of the ability "k" and one skill "j".
ValueMap tieredTower() {
    return ValueMap{{"skills", Value(ValueVector{unlockSkill("k"), unlockSkill("k_upgraded"),
                                                 unlockSkill("k_upgraded_2"), unlockSkill("j")})}};
}

TEST_F(TowerMenuTest, BuyingALevelSwitchesTheAbilityToThatTier) {
    GVTower* tower = build("gun_tower", tieredTower());
    ASSERT_NE(tower, nullptr);
    // The pointers are taken once, so their applies and removals add up over the whole test.
    UnlockSkill* tier1 = unlockOf(tower, "k");
    UnlockSkill* tier2 = unlockOf(tower, "k_upgraded");
    UnlockSkill* tier3 = unlockOf(tower, "k_upgraded_2");
    ASSERT_TRUE(tier1 && tier2 && tier3);

    // setSkillLevel answers false when it has just switched a tier on and true when it switched
    // nothing on, the reverse of a success flag.
    EXPECT_FALSE(tower->setSkillLevel("k", 1, 3));
    EXPECT_TRUE(tier1->applied);
    EXPECT_EQ(tier1->removals + tier2->removals + tier3->removals, 0);

    EXPECT_FALSE(tower->setSkillLevel("k", 2, 3));
    EXPECT_FALSE(tower->setSkillLevel("k", 3, 3));
    // Tier 2 went on at level 2 and off again at level 3, which makes its one removal.
    EXPECT_FALSE(tier2->applied);
    EXPECT_EQ(tier2->removals, 1);
    EXPECT_TRUE(tier3->applied);
    EXPECT_EQ(tower->getSkillLevels().at("k").asInt(), 3);

    // The same level again: already applied, nothing changes.
    EXPECT_TRUE(tower->setSkillLevel("k", 3, 3));
    EXPECT_EQ(tier3->applies, 1);
    EXPECT_EQ(tier2->removals, 1);
}

TEST_F(TowerMenuTest, OnlyAnAppliedUnlockIsPaid) {
    GVTower* tower = build("gun_tower", tieredTower());
    ASSERT_NE(tower, nullptr);
    scene->addOil(100);
    int posted = 0;
    // The callback writes to a local counter by reference, so the listener has to be removed
    // before the test returns. The checks up to that removal are EXPECTs, which carry on after a
    // failure; an ASSERT would return early and leave the listener registered.
    auto* listener = engine::EventListenerCustom::create(
        "oil_spent", [&posted](engine::EventCustom*) { ++posted; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The price is the last argument: 100 oil less 30 leaves 70, and the tower records the 30 as
    // spent. Unlike setSkillLevel, buySkillLevel answers true when the tier was taken.
    EXPECT_TRUE(tower->buySkillLevel("k", 1, 4, 30));
    EXPECT_EQ(scene->getOil(), 70);
    EXPECT_EQ(tower->getOilSpent(), 30);
    EXPECT_EQ(posted, 1);

    // Bought already: no charge.
    EXPECT_FALSE(tower->buySkillLevel("k", 1, 4, 30));
    // A tier the tower has no skill for: failure, no charge, the bought
    // tier stays applied and the recorded level stays.
    EXPECT_TRUE(tower->setSkillLevel("k", 4, 4));
    EXPECT_FALSE(tower->buySkillLevel("k", 4, 4, 30));
    // The two bool answers cannot tell "already on" from "no skill for this tier"; applySkillLevel
    // returns the reason itself.
    EXPECT_EQ(tower->applySkillLevel("k", 4, 4), GVTower::UnlockResult::NoSuchSkill);
    EXPECT_EQ(scene->getOil(), 70);
    EXPECT_EQ(tower->getOilSpent(), 30);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(unlockOf(tower, "k")->applied);
    EXPECT_EQ(tower->getSkillLevels().at("k").asInt(), 1);
    director->getEventDispatcher()->removeEventListener(listener);
}

// A tier whose skill has no unlock to switch on (a plain skill) would be
// paid for and change nothing: it is refused and the bought tier stays.
TEST_F(TowerMenuTest, ATierWithoutAnUnlockIsNeitherTakenNorPaid) {
    // The second entry has the id that level 2 looks for but is made from the "dummy" key, so the
    // lookup finds a skill that is not an unlock.
    GVTower* tower = build("gun_tower",
                           ValueMap{{"skills", Value(ValueVector{
                                                   unlockSkill("k"),
                                                   Value(ValueMap{{"key", Value("dummy")},
                                                                  {"id", Value("k_upgraded")}})})}});
    ASSERT_NE(tower, nullptr);
    scene->addOil(100);
    // The refusals below are measured against this purchase, which leaves 70 oil and 30 spent.
    ASSERT_TRUE(tower->buySkillLevel("k", 1, 3, 30));
    EXPECT_FALSE(tower->buySkillLevel("k", 2, 3, 30));
    EXPECT_FALSE(tower->buySkillLevel("k", 2, 3, 30)) << "not taken the second time either";
    EXPECT_EQ(scene->getOil(), 70);
    EXPECT_EQ(tower->getOilSpent(), 30);
    EXPECT_TRUE(unlockOf(tower, "k")->applied) << "the first tier stays on";
    EXPECT_EQ(tower->getSkillLevels().at("k").asInt(), 1);
}

TEST_F(TowerMenuTest, CardUnlocksDescribeTheNextPurchase) {
    CardManager* cards = CardManager::getInstance();
    // The points list starts at level 1, so the offer for level 2 carries its second number, 2.
    cards->setSettings(ValueMap{
        {"cards",
         Value(ValueMap{
             {"card_gun",
              Value(ValueMap{
                  {"type", Value(5)},
                  {"unlockable_skills",
                   Value(ValueVector{Value(ValueMap{{"key", Value("k")},
                                                    {"type", Value("ability")},
                                                    {"points", Value(ValueVector{Value(1), Value(2),
                                                                                 Value(3)})}}),
                                     Value(ValueMap{{"key", Value("j")}})})}})}})}});
    // A refresh of the offer takes maxLevel from the card's saved skill_1_level, here 3.
    cards->load(ValueMap{
        {"cards", Value(ValueMap{{"card_gun", Value(ValueMap{{"level", Value(1)},
                                                             {"skill_1_level", Value(3)}})}})}});
    GVTower* tower = build("gun_tower", tieredTower());
    ASSERT_NE(tower, nullptr);
    tower->setCardKey("card_gun");
    tower->setCardUnlocks(ValueVector{Value(ValueMap{{"type", Value("ability")},
                                                     {"key", Value("k")},
                                                     {"key_base", Value("k")},
                                                     {"maxLevel", Value(3)},
                                                     {"skillLevel", Value(1)}}),
                                      Value(ValueMap{{"key", Value("j")}})});
    // The entry without "type" applies at once and is not offered.
    EXPECT_TRUE(unlockOf(tower, "j")->applied);
    // An ASSERT, since the entry at index 0 is read below.
    ASSERT_EQ(tower->getCardUnlocks().size(), 1u);

    tower->setSkillLevel("k", 1, 3);
    // This is a copy, so it has to be read again after each level change. With level 1 on, the
    // offer moves to level 2: the key follows the tier while key_base stays "k".
    ValueMap next = tower->getCardUnlocks()[0].asValueMap();
    EXPECT_EQ(next["key"].asString(), "k_upgraded");
    EXPECT_EQ(next["key_base"].asString(), "k");
    EXPECT_EQ(next["skillLevel"].asInt(), 2);
    EXPECT_EQ(next["maxLevel"].asInt(), 3);
    EXPECT_EQ(next["points"].asInt(), 2);
    // Tier 1 and "j" are both on but not listed; in this test a key appears only once the ability
    // reaches its top level.
    EXPECT_EQ(tower->getAppliedUnlockKeys(), std::vector<std::string>{});

    tower->setSkillLevel("k", 2, 3);
    next = tower->getCardUnlocks()[0].asValueMap();
    EXPECT_EQ(next["key"].asString(), "k_upgraded_2");
    EXPECT_EQ(next["skillLevel"].asInt(), 3);

    // At the top level the entry is left as it is: a refresh would now read
    // the raised card level.
    cards->load(ValueMap{{"cards", Value(ValueMap{{"card_gun", Value([&] {
                             // Only the level changes in the copied state, from 3 to 5. A refresh
                             // at the top level would show as a maxLevel of 5 instead of 3 below.
                             ValueMap state = cards->getCardState("card_gun");
                             state["skill_1_level"] = 5;
                             return state;
                         }())}})}});
    tower->setSkillLevel("k", 3, 3);
    next = tower->getCardUnlocks()[0].asValueMap();
    EXPECT_EQ(next["key"].asString(), "k_upgraded_2");
    EXPECT_EQ(next["maxLevel"].asInt(), 3);
    EXPECT_EQ(tower->getAppliedUnlockKeys(), std::vector<std::string>{"k_upgraded_2"});

    tower->setCardUnlocks({});
    EXPECT_TRUE(tower->getCardUnlocks().empty());
}

TEST_F(TowerMenuTest, EquipmentFitsOnlyAFreeSlotOfItsKind) {
    ValueMap& units = GameSettings::getInstance()->unitsSettings;
    // The item's settings decide which slots count: an add_on item needs a free entry in
    // "add_ons", an item with a weapon_type a free entry of that type in "weapons".
    units["plate"] = ValueMap{{"add_on", Value(true)}};
    units["cannon"] = ValueMap{{"weapon_type", Value("heavy")}};
    auto slot = [](bool equipped, const char* type = "") {
        return Value(ValueMap{{"equipped", Value(equipped)}, {"type", Value(type)}});
    };
    struct Case {
        const char* name;
        const char* item;
        ValueVector addOns;
        ValueVector weapons;
        bool fits;
    };
    // Several refusals leave a slot of the wrong kind free: a heavy weapon slot does not take the
    // plate, and neither an add-on slot nor a light weapon slot takes the cannon.
    const Case cases[] = {
        {"unknown item", "ghost", {slot(false)}, {slot(false, "heavy")}, false},
        {"add-on, a free slot", "plate", {slot(true), slot(false)}, {}, true},
        {"add-on, every slot taken", "plate", {slot(true)}, {slot(false, "heavy")}, false},
        {"add-on, no slots", "plate", {}, {}, false},
        {"weapon, free slot of its type",
         "cannon",
         {},
         {slot(true, "light"), slot(false, "heavy")},
         true},
        {"weapon, its type taken, another free",
         "cannon",
         {slot(false)},
         {slot(true, "heavy"), slot(false, "light")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap definition;
        // An empty list leaves its key out of the definition, so these cases also cover a tower
        // without that entry.
        if (!c.addOns.empty()) definition["add_ons"] = c.addOns;
        if (!c.weapons.empty()) definition["weapons"] = c.weapons;
        GVTower* tower = build("gun_tower", definition);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->canEquip(c.item), c.fits);
    }
}

}  // namespace
}  // namespace towers_test
