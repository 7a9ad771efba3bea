/*
 * Checks the GVUtils helpers that turn loosely typed Value data, numbers and names into settings
 * and display text. Every test feeds them literal inputs and shares no state with the others, so
 * the tests can run in any order. The per-level tests pin what odd levels and odd value types fall
 * back to. The reader tests cover records, name lists and flags, and the last two pin the exact
 * limits of text-key bands and number formatting.
 */
#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Levels count from 1, so level 2 of {5, 7, 9} reads index 1 and gives 7. Levels of zero or below
// go to the last element, 9, not to the nearest one, 5.
TEST(GVUtilsPerLevel, LevelsOutsideTheVectorReadTheLastElement) {
    const Value perLevel(ValueVector{Value(5), Value(7), Value(9)});
    struct Case {
        int level;
        int expected;
    };
    // INT32_MIN is included because level - 1 overflows an int there, so an index computed before
    // the range check would be undefined.
    for (const Case& c : {Case{1, 5}, Case{2, 7}, Case{3, 9}, Case{4, 9}, Case{0, 9}, Case{-1, 9},
                          Case{INT32_MIN, 9}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GVUtils::getIntForLevel(c.level, perLevel), c.expected);
        EXPECT_EQ(GVUtils::getIntFromVector(c.level, perLevel.asValueVector()), c.expected);
        EXPECT_FLOAT_EQ(GVUtils::getFloatForLevel(c.level, perLevel),
                        static_cast<float>(c.expected));
        EXPECT_EQ(GVUtils::getStringForLevel(c.level, perLevel), std::to_string(c.expected));
    }
    // A single value serves every level.
    for (int level : {-3, 0, 1, 50}) EXPECT_EQ(GVUtils::getIntForLevel(level, Value(3)), 3);
    EXPECT_EQ(GVUtils::getStringFromVector(2, ValueVector{Value("a"), Value("b")}), "b");
}

// An absent, empty or wrongly typed value is no error: the caller gets 0, an empty string or an
// empty container.
TEST(GVUtilsPerLevel, EmptyOrMissingValuesReadAsDefaults) {
    EXPECT_EQ(GVUtils::getIntForLevel(1, Value(ValueVector{})), 0);
    EXPECT_EQ(GVUtils::getStringFromVector(1, ValueVector{}), "");
    EXPECT_TRUE(GVUtils::getValueMapForLevel(1, Value()).empty());
    EXPECT_TRUE(GVUtils::getValueMapForLevel(1, Value(4)).empty());
    // A map keyed by level has no last-element fallback: level 3 with only the key "1" reads as
    // empty.
    EXPECT_TRUE(
        GVUtils::getVectorForLevel(3, Value(ValueMap{{"1", Value(ValueVector{})}})).empty());
    EXPECT_TRUE(GVUtils::getVectorForLevel(1, Value("text")).empty());
}

TEST(GVUtilsPerLevel, MapsAndVectorsForALevel) {
    const ValueMap one{{"damage", Value(1)}};
    const ValueMap two{{"damage", Value(2)}};
    // A bare map serves any level, while a vector of maps is indexed by level and falls back to
    // its last map.
    EXPECT_EQ(GVUtils::getValueMapForLevel(7, Value(one)), one);
    EXPECT_EQ(GVUtils::getValueMapForLevel(2, Value(ValueVector{Value(one), Value(two)})), two);
    EXPECT_EQ(GVUtils::getValueMapForLevel(9, Value(ValueVector{Value(one), Value(two)})), two);

    const ValueVector first{Value(1)};
    const ValueVector second{Value(2), Value(2)};
    // Vectors per level sit in a map under the level's decimal text. A plain vector is itself the
    // value, so level 1 of it returns the whole vector, not its first element.
    const Value byLevel(ValueMap{{"1", Value(first)}, {"2", Value(second)}});
    EXPECT_EQ(GVUtils::getVectorForLevel(2, byLevel), second);
    EXPECT_EQ(GVUtils::getVectorForLevel(1, Value(second)), second);
}

TEST(GVUtilsReaders, RecordsFromValueMaps) {
    // Numbers stored as text are converted, so "-2" reads as -2.0, and a missing coordinate reads
    // as 0.
    const engine::Vec2 point = GVUtils::vec2FromValueMap({{"x", Value(1.5f)}, {"y", Value("-2")}});
    EXPECT_FLOAT_EQ(point.x, 1.5f);
    EXPECT_FLOAT_EQ(point.y, -2.0f);
    const engine::Vec2 partial = GVUtils::vec2FromValueMap({{"x", Value(3)}});
    EXPECT_FLOAT_EQ(partial.x, 3.0f);
    EXPECT_FLOAT_EQ(partial.y, 0.0f);

    // A channel keeps only the low byte: 266 wraps to 10 instead of clamping to 255.
    ValueMap colour{{"r", Value(256 + 10)}, {"g", Value(255)}};
    const engine::Color3B c = GVUtils::colorFromValueMap(colour);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    // This has to be an ASSERT, since at() below throws if the key is absent.
    ASSERT_EQ(colour.count("b"), 1u) << "the missing key is added to the record";
    EXPECT_EQ(colour.at("b").getType(), Value::Type::NONE);

    ValueMap partialLocation{{"path", Value(3)}};
    const GVPathLocation fromPartial = GVUtils::pathLocationFromValueMap(partialLocation);
    EXPECT_EQ(fromPartial.subpath, 0);
    EXPECT_EQ(fromPartial.node, 0);
    // Reading adds both absent keys, so the record grows from one entry to three.
    EXPECT_EQ(partialLocation.size(), 3u);
    EXPECT_EQ(partialLocation.at("node").getType(), Value::Type::NONE);

    const GVPathLocation location = GVUtils::pathLocationFromValueMap(
        {{"path", Value(2)}, {"subpath", Value(1)}, {"node", Value(40)}});
    EXPECT_EQ(location.path, 2);
    EXPECT_EQ(location.subpath, 1);
    EXPECT_EQ(location.node, 40);
    EXPECT_TRUE(GVUtils::isPathLocationValid(location));
    // One negative part is enough to make a location invalid, and a default-constructed one is
    // invalid too.
    EXPECT_FALSE(GVUtils::isPathLocationValid({2, -1, 40}));
    EXPECT_FALSE(GVUtils::isPathLocationValid(GVPathLocation{}));
}

TEST(GVUtilsReaders, ExcludeAndIncludeLists) {
    const Value none;
    const Value onlyA(ValueVector{Value("a")});
    struct Case {
        const char* name;
        // The rows hold references, so the two lists above must outlive the array.
        const Value& exclude;
        const Value& include;
        const char* tested;
        bool excluded;
    };
    // The exclude list is decisive when it names the tested entry. The include list restricts only
    // when there is one: a NONE value lets every name through.
    const Case cases[] = {
        {"no lists", none, none, "a", false},
        {"listed in exclude", onlyA, none, "a", true},
        {"not listed in exclude", onlyA, none, "b", false},
        {"listed in include", none, onlyA, "a", false},
        {"not listed in include", none, onlyA, "b", true},
        {"exclude wins over include", onlyA, onlyA, "a", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GVUtils::isNameExcluded(c.exclude, c.include, c.tested), c.excluded) << c.name;
    }
}

TEST(GVUtilsReaders, FlagsAndContains) {
    EXPECT_EQ(GVUtils::combineFlags({}), 0);
    EXPECT_EQ(GVUtils::combineFlags({Value(6)}), 6);
    // Flags are joined with a bitwise OR, so a repeated bit counts once: 1 | 4 | 5 is 5, where a
    // sum would give 10.
    EXPECT_EQ(GVUtils::combineFlags({Value(1), Value(4), Value(5)}), 5);
    EXPECT_TRUE(GVUtils::contains("tower", ""));
    EXPECT_TRUE(GVUtils::contains("tower", "we"));
    EXPECT_FALSE(GVUtils::contains("tower", "wet"));
}

TEST(GVUtilsTextKeys, StatAndArmourBands) {
    // Both sides of each limit are listed, because the upper bounds are inclusive: 30 is still
    // band 1 and 31 starts band 2. Negative values share band 0 with zero.
    const std::pair<int, const char*> armour[] = {
        {-5, "ARMOR_0"}, {0, "ARMOR_0"},  {1, "ARMOR_1"},  {30, "ARMOR_1"}, {31, "ARMOR_2"},
        {60, "ARMOR_2"}, {61, "ARMOR_3"}, {90, "ARMOR_3"}, {91, "ARMOR_4"}};
    for (const auto& [value, key] : armour) EXPECT_EQ(GVUtils::getArmorKey(value), key) << value;

    const std::pair<int, int> tiers[] = {{0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}};
    for (const auto& [value, tier] : tiers) EXPECT_EQ(GVUtils::getStatTier(value), tier) << value;

    // Here the lower bounds are inclusive and shorter cooldowns get higher numbers: 0.49 gives 4,
    // 0.5 gives 3. A negative time lands in band 0 along with 2.0.
    const std::pair<float, const char*> cooldowns[] = {
        {-0.1f, "COOLDOWN_0"}, {0.0f, "COOLDOWN_4"}, {0.49f, "COOLDOWN_4"}, {0.5f, "COOLDOWN_3"},
        {0.8f, "COOLDOWN_2"},  {1.5f, "COOLDOWN_1"}, {1.99f, "COOLDOWN_1"}, {2.0f, "COOLDOWN_0"}};
    for (const auto& [seconds, key] : cooldowns) {
        EXPECT_EQ(GVUtils::getCooldownKey(seconds), key) << seconds;
    }

    // -1 is a marker for melee, not a distance, and -2 has no key at all. The key number jumps
    // from 2 at 999 to 4 at 1000.
    const std::pair<int, const char*> ranges[] = {
        {-2, ""},         {-1, "RANGE_MELEE"}, {0, "RANGE_0"},   {319, "RANGE_0"}, {320, "RANGE_1"},
        {359, "RANGE_1"}, {360, "RANGE_2"},    {999, "RANGE_2"}, {1000, "RANGE_4"}};
    for (const auto& [range, key] : ranges) EXPECT_EQ(GVUtils::getRangeKey(range), key) << range;

    EXPECT_EQ(GVUtils::getWorldInfoKey("overgrown"), "UI_INFO_OVERGROWN_CITY");
    EXPECT_EQ(GVUtils::getWorldInfoKey("underground"), "UI_INFO_UNDERGROUND");
    EXPECT_EQ(GVUtils::getWorldInfoKey("Swamp"), "UNDEFINED_WORLD_KEY");
}

TEST(GVUtilsNumbers, TextsAndArithmetic) {
    EXPECT_EQ(GVUtils::intToString(-42), "-42");
    EXPECT_EQ(GVUtils::floatToString(1.5f), "1.5");
    // Six significant digits are kept, so large values lose digits and switch to exponent form.
    EXPECT_EQ(GVUtils::floatToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(GVUtils::formatString("%s-%03d", "wave", 7), "wave-007");
    // A long argument shows that the result is not cut to a fixed buffer: 5000 characters plus "!"
    // make 5001.
    const std::string longText(5000, 'x');
    EXPECT_EQ(GVUtils::formatString("%s!", longText.c_str()).size(), 5001u);

    // Runs of the separator yield no empty words, but a newline ends a word and is returned as a
    // word of its own.
    EXPECT_EQ(GVUtils::splitWords("a  b\nc", ' '), (std::vector<std::string>{"a", "b", "\n", "c"}));
    EXPECT_TRUE(GVUtils::splitWords("   ", ' ').empty());

    // Zero counts as sharing the sign of a negative number.
    EXPECT_TRUE(GVUtils::haveSameSign(0.0f, -3.0f));
    EXPECT_FALSE(GVUtils::haveSameSign(2.0f, -3.0f));

    EXPECT_FLOAT_EQ(GVUtils::remapClamped(0, 10, 100, 200, -1), 100.0f);
    EXPECT_FLOAT_EQ(GVUtils::remapClamped(0, 10, 100, 200, 11), 200.0f);
    EXPECT_FLOAT_EQ(GVUtils::remapClamped(0, 10, 100, 200, 2.5f), 125.0f);
    // An input range of zero width would divide by zero, so the start of the output range is
    // expected.
    EXPECT_FLOAT_EQ(GVUtils::remapClamped(5, 5, 100, 200, 5), 100.0f);

    // The result is cut toward zero: 5.5 becomes 5 and -5.5 becomes -5, where rounding down would
    // give -6.
    EXPECT_EQ(GVUtils::lerpInt(0, 10, 0.55f), 5);
    EXPECT_EQ(GVUtils::lerpInt(0, -10, 0.55f), -5);

    EXPECT_EQ(GVUtils::roundUpToMultiple(10, 4), 12);
    EXPECT_EQ(GVUtils::roundUpToMultiple(12, 4), 12);
    // A multiple of zero leaves the number unchanged.
    EXPECT_EQ(GVUtils::roundUpToMultiple(10, 0), 10);
}
