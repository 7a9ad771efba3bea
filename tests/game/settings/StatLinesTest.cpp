/*
 * Checks how GameSettings::getStatLines turns a stats record and a level into the lines shown for
 * them. A line's value sits at the top of the result under its key, while its title and icon sit
 * under the same key in the nested "titles" and "icons" maps. The tests build small records in
 * place and look at one or more of these three spots. Those about items nest further records under
 * "items" to see which of their values reach the outer lines.
 */
#include <gtest/gtest.h>

#include "game/settings/GameSettings.h"
#include "tests/game/settings/SettingsTestSupport.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A damage line is a pair of ints, even when both bounds are equal.
ValueMap range(int low, int high) {
    return ValueMap{{"min", low}, {"max", high}};
}

// The result points into the given map, which must outlive it.
const ValueMap& titles(const ValueMap& lines) {
    return lines.at("titles").asValueMap();
}
const ValueMap& icons(const ValueMap& lines) {
    return lines.at("icons").asValueMap();
}

// At level 2 the range list gives its second entry, 120. A variation of 0.2 spreads 10 damage by 2
// each way, to 8 and 12. The whole map is compared, so an icon entry for the range, which has none
// in the record, would fail the test.
TEST(StatLines, DamageRangeAndTheirLabels) {
    const ValueMap lines = GameSettings::getStatLines({{"damage", 10},
                                                       {"multiplier_damage_variation", 0.2f},
                                                       {"range", ValueVector{100, 120}},
                                                       {"damage_title", "T_DAMAGE"},
                                                       {"range_title", "T_RANGE"},
                                                       {"damage_icon", "i_damage.png"}},
                                                      2);
    EXPECT_TRUE(test::sameMap({{"damage", range(8, 12)},
                               {"range", 120},
                               {"titles", ValueMap{{"damage", "T_DAMAGE"}, {"range", "T_RANGE"}}},
                               {"icons", ValueMap{{"damage", "i_damage.png"}}}},
                              lines));
}

TEST(StatLines, NoDamageKeyGivesNoLineButKeepsTheTitle) {
    const ValueMap lines = GameSettings::getStatLines({{"damage_title", "T_DAMAGE"}}, 1);
    EXPECT_EQ(lines.count("damage"), 0u);
    EXPECT_EQ(titles(lines).at("damage"), Value("T_DAMAGE"));
    // Zero damage still shows the minimum of 1.
    EXPECT_EQ(GameSettings::getStatLines({{"damage", 0}}, 1).at("damage"), Value(range(1, 1)));
}

// Four ticks of 2.25 make 9 a second. Rounding each tick to 2 before scaling up would give 8.
TEST(StatLines, DamageOverTimeIsShownPerSecond) {
    const ValueMap lines =
        GameSettings::getStatLines({{"damage", 9}, {"duration", 1}, {"tick_time", 0.25f}}, 1);
    EXPECT_EQ(lines.at("damage"), Value(range(9, 9)));
    EXPECT_EQ(lines.at("duration"), Value(1.0f));
}

TEST(StatLines, ReloadCooldownWithDefaultOrOwnTitle) {
    const ValueMap plain = GameSettings::getStatLines(
        {{"show_reload_cooldown", 3.5f}, {"reload_cooldown_icon", "i_reload.png"}}, 1);
    // The number shown is the value of the show key itself.
    EXPECT_EQ(plain.at("reload_cooldown"), Value(3.5f));
    EXPECT_EQ(titles(plain).at("reload_cooldown"), Value("UI_INFO_RELOAD_COOLDOWN"));
    EXPECT_EQ(icons(plain).at("reload_cooldown"), Value("i_reload.png"));

    const ValueMap titled = GameSettings::getStatLines(
        {{"show_reload_cooldown", 3.5f}, {"reload_cooldown_title", "T_RELOAD"}}, 1);
    EXPECT_EQ(titles(titled).at("reload_cooldown"), Value("T_RELOAD"));
}

TEST(StatLines, DistanceAndCounts) {
    const ValueMap lines = GameSettings::getStatLines({{"nodes", -3},
                                                       {"max_units", 2},
                                                       {"max_targets", 4},
                                                       {"max_effects", 5},
                                                       {"max_effects_icon", "i_fx.png"}},
                                                      1);
    // The distance drops the sign of "nodes", so -3 is shown as 3.
    EXPECT_EQ(lines.at("distance"), Value(3));
    EXPECT_EQ(lines.at("max_units"), Value(2));
    EXPECT_EQ(lines.at("max_targets"), Value(4));
    EXPECT_EQ(lines.at("max_effects"), Value(5));
    EXPECT_EQ(icons(lines).at("max_effects"), Value("i_fx.png"));
}

// The show flag is present but false here, and the multiplier is still shown;
// ItemMultiplierNeedsTheShowFlag leaves the key out and gets no line.
ValueMap multiplierItem(float multiplier, bool asFactor) {
    ValueMap item{{"multiplier", multiplier}, {"show_modifier_multiplier", false}};
    // Moves the line from the "multiplier" keys to the "factor" keys.
    if (asFactor) item["show_multiplier_as_factor"] = true;
    return item;
}

TEST(StatLines, ItemMultipliersFillTheFirstKeyThenTheSecond) {
    // Items are taken in name order: a, b, then c overwrites b's second line.
    const ValueMap stats{{"multiplier_title", "T_MULT"},
                         {"multiplier_icon", "i_mult.png"},
                         {"items", ValueMap{{"c", multiplierItem(3.0f, true)},
                                            {"a", multiplierItem(1.0f, true)},
                                            {"b", multiplierItem(2.0f, true)}}}};
    const ValueMap lines = GameSettings::getStatLines(stats, 1);
    EXPECT_EQ(lines.at("factor"), Value(1.0f));
    EXPECT_EQ(lines.at("factor_2"), Value(3.0f));
    EXPECT_EQ(titles(lines).at("factor"), Value("T_MULT"));
    EXPECT_EQ(icons(lines).at("factor"), Value("i_mult.png"));
    // The outer record's title goes to the first key alone.
    EXPECT_EQ(titles(lines).count("factor_2"), 0u);

    const ValueMap plain = GameSettings::getStatLines(
        {{"items",
          ValueMap{{"a", multiplierItem(1.5f, false)}, {"b", multiplierItem(2.5f, false)}}}},
        1);
    EXPECT_EQ(plain.at("multiplier"), Value(1.5f));
    EXPECT_EQ(plain.at("multiplier_2"), Value(2.5f));
    EXPECT_EQ(plain.count("factor"), 0u);
}

TEST(StatLines, ItemMultiplierNeedsTheShowFlag) {
    const ValueMap lines =
        GameSettings::getStatLines({{"items", ValueMap{{"a", ValueMap{{"multiplier", 2}}}}}}, 1);
    EXPECT_EQ(lines.count("multiplier"), 0u);
}

// A missing flag counts as true; an explicit false hides the duration.
TEST(StatLines, ItemDurationFollowsItsShowFlag) {
    const auto durationOf = [](const ValueMap& item) {
        return GameSettings::getStatLines({{"items", ValueMap{{"burn", item}}}}, 1)
            .count("duration");
    };
    EXPECT_EQ(durationOf({{"duration", 3}}), 1u);
    EXPECT_EQ(durationOf({{"duration", 3}, {"show_duration", true}}), 1u);
    EXPECT_EQ(durationOf({{"duration", 3}, {"show_duration", false}}), 0u);
}

TEST(StatLines, ItemDamageReplacesTheRecordsDamage) {
    const ValueMap lines = GameSettings::getStatLines(
        {{"damage", 10}, {"items", ValueMap{{"shard", ValueMap{{"damage", 4}}}}}}, 1);
    // The item's 4 takes the place of the outer 10; the two are not added up to 14.
    EXPECT_EQ(lines.at("damage"), Value(range(4, 4)));
}

}  // namespace
