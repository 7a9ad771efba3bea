/*
 * Pins down how the GVUtils merge functions differ when an override is laid over base data made of
 * nested maps and record lists. On flat maps all five map functions agree; they part in how deep
 * they merge nested maps and in whether lists are matched by the records' "id". In every merge
 * call the override is the first argument and its values win. The last test covers flattening a
 * tree of groups into one map of leaves.
 */
#include <gtest/gtest.h>

#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Wraps the entries in a Value, so that nested maps can be written in place as entries of other
// maps.
Value map(std::initializer_list<std::pair<const std::string, Value>> entries) {
    return Value(ValueMap(entries));
}

Value record(const char* id) {
    return map({{"id", Value(id)}});
}

}  // namespace

TEST(GVUtilsMerge, OverrideComesFirstAndTheArgumentsStayAsTheyWere) {
    const ValueMap override{{"a", Value(1)}};
    const ValueMap base{{"a", Value(2)}, {"b", Value(3)}};
    const ValueMap expected{{"a", Value(1)}, {"b", Value(3)}};
    // "a" is in both maps and takes the override's 1; "b" is only in the base and is carried over.
    EXPECT_EQ(GVUtils::mergeValueMaps(override, base), expected);
    EXPECT_EQ(GVUtils::mergeValueMapsDeep(override, base), expected);
    EXPECT_EQ(GVUtils::mergeValueMapsRecursive(override, base), expected);
    EXPECT_EQ(GVUtils::mergeValueMapsInside(override, base), expected);
    EXPECT_EQ(GVUtils::mergeValueMapsById(override, base), expected);
    EXPECT_EQ(base.at("a"), Value(2));
    EXPECT_EQ(override.size(), 1u);
}

TEST(GVUtilsMerge, DepthOfNestedMaps) {
    const ValueMap base{
        {"m", map({{"x", Value(0)}, {"y", Value(5)}, {"n", map({{"z", Value(1)}})}})}};

    const ValueMap shallow{{"m", map({{"x", Value(1)}})}};
    // One level down, x is replaced while y and n survive from the base.
    EXPECT_EQ(
        GVUtils::mergeValueMapsDeep(shallow, base),
        (ValueMap{{"m", map({{"x", Value(1)}, {"y", Value(5)}, {"n", map({{"z", Value(1)}})}})}}));
    // mergeValueMaps replaces the nested map whole.
    EXPECT_EQ(GVUtils::mergeValueMaps(shallow, base), shallow);

    // The override now touches a map two levels down, where the functions differ: the deep merge
    // stops at "m" and replaces "n" whole, losing z, while the recursive one goes on into "n" and
    // keeps both z and w.
    const ValueMap deeper{{"m", map({{"n", map({{"w", Value(2)}})}})}};
    const ValueMap deep = GVUtils::mergeValueMapsDeep(deeper, base);
    EXPECT_EQ(deep.at("m").asValueMap().at("n"), map({{"w", Value(2)}}));
    const ValueMap recursive = GVUtils::mergeValueMapsRecursive(deeper, base);
    EXPECT_EQ(recursive.at("m").asValueMap().at("n"), map({{"z", Value(1)}, {"w", Value(2)}}));
    EXPECT_EQ(recursive.at("m").asValueMap().at("y"), Value(5));

    // A null or non-map base value is simply replaced.
    EXPECT_EQ(GVUtils::mergeValueMapsRecursive({{"m", map({{"x", Value(1)}})}}, {{"m", Value()}}),
              (ValueMap{{"m", map({{"x", Value(1)}})}}));
    EXPECT_EQ(GVUtils::mergeValueMapsInside({{"m", map({{"x", Value(1)}})}}, {{"m", Value(4)}}),
              (ValueMap{{"m", map({{"x", Value(1)}})}}));
}

TEST(GVUtilsMerge, VectorsMergeRecordsByIdAndPutNewOnesInFront) {
    // "b" matches by id, so it is merged at its place in the base and v becomes 2; "c" has no
    // match and goes in front, giving c, a, b.
    const ValueVector override{map({{"id", Value("b")}, {"v", Value(2)}}), record("c")};
    const ValueVector base{record("a"), map({{"id", Value("b")}, {"v", Value(1)}})};
    const ValueVector expected{record("c"), record("a"),
                               map({{"id", Value("b")}, {"v", Value(2)}})};
    EXPECT_EQ(GVUtils::mergeValueVectorsInside(override, base), expected);
    EXPECT_EQ(GVUtils::mergeValueVectorsById(override, base), expected);

    // Unmatched elements land in front in reverse order; plain values never
    // match.
    EXPECT_EQ(GVUtils::mergeValueVectorsInside({record("x"), record("y"), Value(3)}, {Value(3)}),
              (ValueVector{Value(3), record("y"), record("x"), Value(3)}));
    // Records without "id" match each other; the base record read for its
    // "id" keeps a null one.
    EXPECT_EQ(GVUtils::mergeValueVectorsInside({map({{"v", Value(1)}})}, {map({{"w", Value(2)}})}),
              (ValueVector{map({{"id", Value()}, {"v", Value(1)}, {"w", Value(2)}})}));
    // Records walked past before the match gain it too; the matched one
    // had its own.
    EXPECT_EQ(GVUtils::mergeValueVectorsById({record("b")}, {map({{"w", Value(2)}}), record("b")}),
              (ValueVector{map({{"id", Value()}, {"w", Value(2)}}), record("b")}));
}

TEST(GVUtilsMerge, InsideMergesAtEveryDepthWhileByIdStopsOneLevelBelowARecord) {
    // Builds a map with a list of one record under a fixed id, so the override's record and the
    // base's are matched and their "data" maps meet.
    auto skill = [](Value data) {
        return ValueMap{{"skills", Value(ValueVector{map({{"id", Value("s")}, {"data", data}})})}};
    };
    const ValueMap base =
        skill(map({{"inner", map({{"a", Value(1)}, {"b", Value(1)}})}, {"c", Value(1)}}));
    const ValueMap override = skill(map({{"inner", map({{"a", Value(2)}})}}));
    // Reads element 0, which is the merged record as long as both lists hold the same single id.
    // The result is a copy.
    auto dataOf = [](const ValueMap& merged) {
        return merged.at("skills").asValueVector()[0].asValueMap().at("data");
    };
    EXPECT_EQ(dataOf(GVUtils::mergeValueMapsInside(override, base)),
              map({{"inner", map({{"a", Value(2)}, {"b", Value(1)}})}, {"c", Value(1)}}));
    // Merging by id goes into "data", so c is kept, but replaces "inner" whole, so b is lost. The
    // inside merge above keeps b.
    EXPECT_EQ(dataOf(GVUtils::mergeValueMapsById(override, base)),
              map({{"inner", map({{"a", Value(2)}})}, {"c", Value(1)}}));
}

TEST(GVUtilsMerge, MergeReplaceWritesEverythingOver) {
    const ValueMap base{{"stats", map({{"hp", Value(10)}, {"armor", Value(5)}})},
                        {"list", Value(ValueVector{record("a")})},
                        {"kept", Value(1)}};
    const ValueMap override{{"merge_replace", Value(true)},
                            {"stats", map({{"hp", Value(20)}})},
                            {"list", Value(ValueVector{record("b")})}};
    // The flag in the override turns off merging of nested values: armor disappears and the list
    // holds only b. Base keys that the override does not name still stay, and the flag itself ends
    // up in the result.
    const ValueMap merged = GVUtils::mergeValueMapsById(override, base);
    EXPECT_EQ(merged.at("stats"), map({{"hp", Value(20)}}));
    EXPECT_EQ(merged.at("list"), Value(ValueVector{record("b")}));
    EXPECT_EQ(merged.at("merge_replace"), Value(true));
    EXPECT_EQ(merged.at("kept"), Value(1));

    ValueMap withoutReplace = override;
    // A flag that is present but false must act like none: stats are merged key by key and record
    // b is put in front of a.
    withoutReplace["merge_replace"] = false;
    const ValueMap layered = GVUtils::mergeValueMapsById(withoutReplace, base);
    EXPECT_EQ(layered.at("stats"), map({{"hp", Value(20)}, {"armor", Value(5)}}));
    EXPECT_EQ(layered.at("list"), Value(ValueVector{record("b"), record("a")}));
}

TEST(GVUtilsFlatten, LeavesOfAnyDepthKeyedByTheirOwnKeys) {
    const ValueMap tree{
        {"g1", map({{"s1", map({{"file", Value("x")}})}})},
        {"g2", map({{"g3", map({{"s2", map({{"file", Value("y")}})}})}, {"empty", map({})}})},
        {"s3", map({{"file", Value("z")}})},
    };
    // Group keys g1, g2 and g3 vanish and each leaf keeps just its own key, however deep it was;
    // the empty group adds nothing.
    EXPECT_EQ(GVUtils::flattenValueMap(tree), (ValueMap{{"s1", map({{"file", Value("x")}})},
                                                        {"s2", map({{"file", Value("y")}})},
                                                        {"s3", map({{"file", Value("z")}})}}));
    // Plain values at the top and a leaf next to them are already flat, so the map comes back
    // equal.
    const ValueMap leaf{{"v", Value(1)}, {"s", map({{"file", Value("x")}})}};
    EXPECT_EQ(GVUtils::flattenValueMap(leaf), leaf);
    EXPECT_TRUE(GVUtils::flattenValueMap({}).empty());
}
