/*
 * Checks how a list of chest maps becomes one reward map, and how chests wait in a shared queue
 * until they are taken. No chest gives an empty map, a single one passes through unchanged, and
 * several are merged into a pack that also keeps the originals.
 */
#include "game/screens/frontend/StageChests.h"

#include <gtest/gtest.h>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

Value card(const char* type, int amount) {
    return Value(ValueMap{{"type", Value(type)}, {"amount", Value(amount)}});
}

TEST(StageChestsTest, OneChestIsShownAsItIsSeveralAsAPackWithTheirTotals) {
    EXPECT_TRUE(stage_chests::toReward({}).empty());

    const ValueMap wood{{"chest_type", Value("wood")},
                        {"coins", Value(20)},
                        {"cards", Value(ValueVector{card("card_a", 2)})}};
    EXPECT_EQ(stage_chests::toReward({Value(wood)}), wood);

    const ValueMap silver{{"chest_type", Value("silver")},
                          {"coins", Value(5)},
                          {"cards", Value(ValueVector{card("card_a", 1), card("card_b", 3)})},
                          {"cardsGold", Value(ValueVector{card("card_c", 4)})}};
    // Coins add up, 20 + 5 = 25, while card lists are joined without merging equal types: card_a
    // is in both chests, so 1 + 2 entries give 3.
    const ValueMap pack = stage_chests::toReward({Value(wood), Value(silver)});
    EXPECT_TRUE(pack.at("show_separeted_chests").asBool());
    EXPECT_EQ(pack.at("chests_rewards").asValueVector(), (ValueVector{Value(wood), Value(silver)}));
    EXPECT_EQ(pack.at("chest_type").asString(), "wood");
    EXPECT_EQ(pack.at("coins").asInt(), 25);
    EXPECT_EQ(pack.at("cards").asValueVector().size(), 3u);
    EXPECT_EQ(pack.at("cardsGold").asValueVector().size(), 1u);
    EXPECT_EQ(pack.count("plutonium"), 0u) << "no chest gave plutonium: the recap shows none, not 0";
}

TEST(StageChestsTest, TheQueueHandsItsChestsOverOnce) {
    stage_chests::queue({Value(ValueMap{{"chest_type", Value("wood")}}), Value("not a chest")});
    stage_chests::queue({Value(ValueMap{{"chest_type", Value("silver")}})});
    const ValueVector taken = stage_chests::take();
    // Three values were queued over two calls; the plain string is dropped, which leaves two
    // chests in queueing order.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].asValueMap().at("chest_type").asString(), "silver");
    EXPECT_TRUE(stage_chests::take().empty());
}

}  // namespace
