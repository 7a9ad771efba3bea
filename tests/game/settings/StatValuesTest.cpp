/*
 * Checks the numbers GameSettings::computeStatValues derives from a record, a level and a
 * per-second flag. A parameterised table covers the fixed results, comparing the whole returned
 * map for each case. The cooldown drawn from a range has its own fixture, whose tests can replace
 * the percent source with a function that returns a file-level variable, so a test picks the draw
 * by setting that variable before it computes. The source is global state, cleared after each test
 * of the fixture so that the default source is back for the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/settings/GameSettings.h"
#include "game/settings/SettingsSupport.h"
#include "tests/game/settings/SettingsTestSupport.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One row of the table. The expected map must be complete, since a computed key that is not listed
// fails the case just as a missing one does.
struct StatCase {
    const char* name;
    ValueMap record;
    int level;
    bool perSecond;
    ValueMap expected;
};

// Without this overload GoogleTest would print the struct as raw bytes when a case fails.
void PrintTo(const StatCase& c, std::ostream* out) {
    *out << c.name;
}

class StatValuesTable : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatValuesTable, ComputesTheValuesOfTheLevel) {
    const StatCase& c = GetParam();
    EXPECT_TRUE(
        test::sameMap(c.expected, GameSettings::computeStatValues(c.record, c.level, c.perSecond)));
}

// Literal types matter: ranges and counts come back as ints, damage, durations and cooldowns as
// floats. Level 1 adds no bonus, so at level 3 damage is 10 * (1 + 0.1 * 2) = 12. Damage per tick
// is the total over the tick count: 10 over 1 s in ticks of 0.2 s is five ticks of 2, while three
// ticks give 3.33, rounded to 3. Damage rounds, so 2.5 becomes 3, but a "range_min" of 5.7 is cut
// to 5. Lists count from level 1, and level 0 or 5 of a three-entry list takes the last entry.
const StatCase kStatCases[] = {
    {"LevelMultiplierScalesDamage",
     {{"damage", 10}, {"multiplier_damage_level", 0.1f}},
     3,
     false,
     {{"damage", 12.0f}}},
    // 9 over four ticks is 2.25 a tick, 9 a second.
    {"DamagePerTick",
     {{"damage", 9}, {"duration", 1}, {"tick_time", 0.25f}},
     1,
     false,
     {{"damage", 2.0f}, {"duration", 1.0f}, {"tick_time", 0.25f}}},
    {"DamagePerSecond",
     {{"damage", 9}, {"duration", 1}, {"tick_time", 0.25f}},
     1,
     true,
     {{"damage", 9.0f}, {"duration", 1.0f}, {"tick_time", 0.25f}}},
    {"DefaultTickIsAFifthOfASecond",
     {{"damage", 10}, {"duration", 1}},
     1,
     false,
     {{"damage", 2.0f}, {"duration", 1.0f}, {"tick_time", 0.2f}}},
    // 0.5 s in ticks of 0.2 s is three ticks (the last one partial).
    {"PartialTickCountsAsATick",
     {{"damage", 10}, {"duration", 0.5f}, {"tick_time", 0.2f}},
     1,
     false,
     {{"damage", 3.0f}, {"duration", 0.5f}, {"tick_time", 0.2f}}},
    {"NotTickKeepsTheWholeDamageAndTheLevelDuration",
     {{"damage", 10}, {"duration", ValueVector{1, 2}}, {"not_tick", true}},
     2,
     true,
     {{"damage", 10.0f}, {"duration", 2.0f}}},
    {"ZeroTickTimeIsOneTick",
     {{"damage", 10}, {"duration", 1}, {"tick_time", 0}},
     1,
     true,
     {{"damage", 10.0f}, {"duration", 1.0f}, {"tick_time", 0.0f}}},
    {"NegativeTickTimeIsOneTick",
     {{"damage", 10}, {"duration", 2}, {"tick_time", -0.5f}},
     1,
     true,
     {{"damage", 10.0f}, {"duration", 2.0f}, {"tick_time", -0.5f}}},
    {"ZeroDurationDoesNotTick",
     {{"damage", 10}, {"duration", 0}},
     1,
     true,
     {{"damage", 10.0f}, {"duration", 0.0f}, {"tick_time", 0.2f}}},
    // The damage is one number: a list reads as 0, and so as the least
    // damage, 1, whatever the level.
    {"DamageListReadsAsZero",
     {{"damage", ValueVector{6, 8, 10}}, {"multiplier_damage_level", 0.5f}},
     2,
     false,
     {{"damage", 1.0f}}},
    {"DamageNeverBelowOne", {{"damage", 0.3f}}, 1, false, {{"damage", 1.0f}}},
    {"HalvesRoundAwayFromZero", {{"damage", 2.5f}}, 1, false, {{"damage", 3.0f}}},
    {"TextDamageIsParsed", {{"damage", "7"}}, 1, false, {{"damage", 7.0f}}},
    {"VariationGivesABand",
     {{"damage", 10}, {"multiplier_damage_variation", 0.2f}},
     1,
     false,
     {{"damage_min", 8.0f}, {"damage_max", 12.0f}}},
    {"LevelPastTheListTakesTheLast",
     {{"range", ValueVector{100, 120, 140}}},
     5,
     false,
     {{"range", 140}}},
    {"LevelBelowOneTakesTheLast",
     {{"range", ValueVector{100, 120, 140}}},
     0,
     false,
     {{"range", 140}}},
    {"EmptyListReadsAsZero",
     {{"range", ValueVector{}}, {"cooldown", ValueVector{}}},
     2,
     false,
     {{"range", 0}, {"cooldown", 0.0f}}},
    // 20 * (1 + 0.45 * 7) truncates to 83 with one fused multiply-add; a
    // separately rounded product would give 82.
    {"HitPointTargetUsesAFusedLevelFactor",
     {{"max_hp_target", 20}, {"multiplier_max_hp_level", 0.45f}},
     8,
     false,
     {{"max_hp_target", 83}}},
    // 10 * (1 + 0.9 * 6) is 63 in single precision (64 in double).
    {"HitPointTargetIsSinglePrecision",
     {{"min_hp_target", 10}, {"multiplier_min_hp_level", 0.9f}},
     7,
     false,
     {{"min_hp_target", 63}}},
    {"PerLevelCopiesKeepTheirTypes",
     {{"follow_target_cooldown", ValueVector{1, 2}},
      {"range_min", 5.7f},
      {"multiplier", ValueVector{1.5f, 1.75f}},
      {"factor", 2},
      {"bounces_max", ValueVector{2, 3}},
      {"amount", 4},
      {"heal_points", ValueVector{10, 20}},
      {"max_targets", 3},
      {"max_objects", 6},
      {"max_effects", 2},
      {"width", 40},
      {"nodes", -3},
      {"max_units", ValueVector{2, 3}},
      {"time_to_deduct", 1},
      {"lifesteal", 0.25f},
      {"area", 30},
      {"percentage_health", 0.5f},
      {"damage_receive_multiplier", ValueVector{1.1f, 1.2f}},
      {"show_duration", false}},
     2,
     false,
     {{"follow_target_cooldown", 2.0f},
      {"range_min", 5},
      {"multiplier", 1.75f},
      {"factor", 2.0f},
      {"bounces_max", 3},
      {"amount", 4},
      {"heal_points", 20},
      {"max_targets", 3},
      {"max_objects", 6},
      {"max_effects", 2},
      {"width", 40},
      {"nodes", -3},
      {"max_units", 3},
      {"time_to_deduct", 1.0f},
      {"lifesteal", 0.25f},
      {"area", 30.0f},
      {"percentage_health", 0.5f},
      {"damage_receive_multiplier", 1.2f},
      {"show_duration", false}}},
    // Items take the same level and flag, down to their own items.
    {"ItemsAreComputedRecursively",
     {{"items",
       ValueMap{
           {"fire",
            ValueMap{{"damage", 6},
                     {"duration", 3},
                     {"tick_time", 0.5f},
                     {"items", ValueMap{{"spark", ValueMap{{"range", ValueVector{1, 2}}}}}}}}}}},
     2,
     true,
     {{"items",
       ValueMap{{"fire", ValueMap{{"damage", 2.0f},
                                  {"duration", 3.0f},
                                  {"tick_time", 0.5f},
                                  {"items", ValueMap{{"spark", ValueMap{{"range", 2}}}}}}}}}}},
    {"AbsentKeysStayAbsent", {{"title", "X"}}, 1, false, {}},
};

// Case names replace the default numeric suffixes, so each must be unique and hold only letters,
// digits or underscores, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(StatValues, StatValuesTable, ::testing::ValuesIn(kStatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The source takes no arguments, so a test passes it the next draw through this variable.
int scriptedPercent = 0;
int scriptedSource() {
    return scriptedPercent;
}

class CooldownDraw : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a scripted draw cannot leak into later tests.
    void TearDown() override { settings::setPercentSource(nullptr); }
};

// Level 2 picks 2 and 4 from the lists, and the cooldown is 2 + (4 - 2) * percent / 100. A draw of
// 50 gives 3 and the highest, 99, gives 3.98, so the upper bound itself is not reached.
TEST_F(CooldownDraw, SpansTheRangeInHundredSteps) {
    settings::setPercentSource(scriptedSource);
    const ValueMap record{{"cooldown_min", ValueVector{1, 2}}, {"cooldown_max", ValueVector{3, 4}}};
    for (const auto& [percent, cooldown] : {std::pair{0, 2.0f}, {50, 3.0f}, {99, 3.98f}}) {
        scriptedPercent = percent;
        const ValueMap values = GameSettings::computeStatValues(record, 2, false);
        EXPECT_NEAR(values.at("cooldown").asFloat(), cooldown, 1e-5f) << "draw " << percent;
    }
}

// The fixed 5 lies outside the range of 2 to 4, so no draw could produce it by chance; the
// scripted 99 would give 3.98.
TEST_F(CooldownDraw, FixedCooldownWinsOverTheRange) {
    settings::setPercentSource(scriptedSource);
    scriptedPercent = 99;
    const ValueMap values = GameSettings::computeStatValues(
        {{"cooldown", 5}, {"cooldown_min", 2}, {"cooldown_max", 4}}, 1, false);
    EXPECT_FLOAT_EQ(values.at("cooldown").asFloat(), 5.0f);
}

// The draws are random here, so the test checks what must hold for every one of them: a value from
// 2 to 3.98 that is a whole number of steps above 2.
TEST_F(CooldownDraw, DefaultSourceStaysOnTheGrid) {
    const ValueMap record{{"cooldown_min", 2}, {"cooldown_max", 4}};
    for (int i = 0; i < 200; ++i) {
        const float cooldown =
            GameSettings::computeStatValues(record, 1, false).at("cooldown").asFloat();
        ASSERT_GE(cooldown, 2.0f);
        ASSERT_LE(cooldown, 3.98f + 1e-5f);
        // A hundredth of the span of 2 is 0.02, so 3.5 is step 75. The quotient is compared with
        // its nearest whole number within a tolerance, as float division seldom lands on it
        // exactly.
        const float steps = (cooldown - 2.0f) / 0.02f;
        ASSERT_NEAR(steps, std::round(steps), 1e-3f) << cooldown;
    }
}

}  // namespace
