#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Value.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Type = engine::Value::Type;

TEST(ValueTest, DefaultIsNoneAndReadsAsZero) {
    const Value v;
    EXPECT_EQ(v.getType(), Type::NONE);
    EXPECT_EQ(v.asInt(), 0);
    EXPECT_EQ(v.asUnsignedInt(), 0u);
    EXPECT_EQ(v.asByte(), 0);
    EXPECT_EQ(v.asFloat(), 0.0f);
    EXPECT_EQ(v.asDouble(), 0.0);
    EXPECT_FALSE(v.asBool());
    EXPECT_EQ(v.asString(), "");
    EXPECT_EQ(v, engine::emptyValue);
}

TEST(ValueTest, ConstructorsSetTheTag) {
    EXPECT_EQ(Value(1).getType(), Type::INTEGER);
    EXPECT_EQ(Value(1u).getType(), Type::UNSIGNED);
    EXPECT_EQ(Value(1.0f).getType(), Type::FLOAT);
    EXPECT_EQ(Value(1.0).getType(), Type::DOUBLE);
    EXPECT_EQ(Value(true).getType(), Type::BOOLEAN);
    EXPECT_EQ(Value("a").getType(), Type::STRING);
    EXPECT_EQ(Value(std::string("a")).getType(), Type::STRING);
    EXPECT_EQ(Value(ValueVector{}).getType(), Type::VECTOR);
    EXPECT_EQ(Value(ValueMap{}).getType(), Type::MAP);

    const Value fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.getType(), Type::STRING);
    EXPECT_EQ(fromNull.asString(), "");
}

struct StringCase {
    const char* name;
    Value value;
    std::string text;
};

TEST(ValueTest, AsStringFollowsTheType) {
    const StringCase cases[] = {
        {"float has seven decimals", Value(1.5f), "1.5000000"},
        {"double has sixteen decimals", Value(1.5), "1.5000000000000000"},
        {"true", Value(true), "true"},
        {"false", Value(false), "false"},
        {"negative integer", Value(-7), "-7"},
        {"unsigned", Value(4000000000u), "4000000000"},
        {"string is copied", Value("hello"), "hello"},
        {"vector is empty text", Value(ValueVector{Value(1)}), ""},
        {"map is empty text", Value(ValueMap{{"a", Value(1)}}), ""},
        {"huge double keeps every digit", Value(1e20), "100000000000000000000.0000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asString(), c.text) << c.name;
    }
}

TEST(ValueTest, StringsConvertToNumbersByTheirLeadingDigits) {
    EXPECT_EQ(Value("12abc").asInt(), 12);
    EXPECT_EQ(Value("12abc").asUnsignedInt(), 12u);
    EXPECT_EQ(Value("abc").asInt(), 0);
    EXPECT_EQ(Value("-5").asInt(), -5);
    EXPECT_EQ(Value("300").asByte(), 44);  // low byte of 300
    EXPECT_FLOAT_EQ(Value("2.5xyz").asFloat(), 2.5f);
    // Only seven digits of the fraction are read.
    EXPECT_DOUBLE_EQ(Value("3.14159265").asDouble(), 3.1415926);
    // Out-of-range text clamps instead of wrapping.
    EXPECT_EQ(Value("99999999999").asInt(), INT_MAX);
    EXPECT_EQ(Value("-99999999999").asInt(), INT_MIN);
}

TEST(ValueTest, FloatsTruncateTowardZeroAndSaturate) {
    EXPECT_EQ(Value(3.9f).asInt(), 3);
    EXPECT_EQ(Value(-3.9).asInt(), -3);
    EXPECT_EQ(Value(-3.9f).asUnsignedInt(), 0u);
    EXPECT_EQ(Value(1e20).asInt(), INT_MAX);
    EXPECT_EQ(Value(-1e20f).asInt(), INT_MIN);
    EXPECT_EQ(Value(1e20).asUnsignedInt(), UINT_MAX);
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(258.7f).asByte(), 2);  // truncated to 258, then the low byte
}

TEST(ValueTest, IntegersAndBooleansConvert) {
    EXPECT_EQ(Value(-1).asUnsignedInt(), UINT_MAX);
    EXPECT_EQ(Value(4294967295u).asInt(), -1);
    EXPECT_EQ(Value(0x1234).asByte(), 0x34);
    EXPECT_FLOAT_EQ(Value(7).asFloat(), 7.0f);
    EXPECT_DOUBLE_EQ(Value(7u).asDouble(), 7.0);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(true).asFloat(), 1.0f);
    EXPECT_EQ(Value(false).asDouble(), 0.0);
    EXPECT_TRUE(Value(5).asBool());
    EXPECT_FALSE(Value(0u).asBool());
    EXPECT_TRUE(Value(0.5f).asBool());
    EXPECT_FALSE(Value(0.0).asBool());
}

TEST(ValueTest, StringAsBoolIsFalseOnlyForZeroAndFalse) {
    const std::pair<const char*, bool> cases[] = {
        {"false", false}, {"0", false},   {"", true},      {"no", true},
        {"00", true},     {"true", true}, {"FALSE", true}, {"1", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Value(text).asBool(), expected) << '"' << text << '"';
    }
}

TEST(ValueTest, EqualityNeedsTheSameType) {
    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_EQ(Value("abc"), Value(std::string("abc")));
    EXPECT_NE(Value("abc"), Value("abd"));
    EXPECT_EQ(Value(true), Value(true));
    EXPECT_NE(Value(true), Value(false));
}

TEST(ValueTest, FloatingEqualityUsesMachineEpsilon) {
    EXPECT_EQ(Value(1.0f), Value(1.0f + FLT_EPSILON / 2));
    EXPECT_NE(Value(1.0f), Value(1.0f + 4 * FLT_EPSILON));
    EXPECT_EQ(Value(0.5), Value(0.5 + DBL_EPSILON / 4));
    EXPECT_NE(Value(1.0), Value(1.0 + 4 * DBL_EPSILON));

    const Value nan(std::nanf(""));
    EXPECT_NE(nan, Value(std::nanf("")));
    EXPECT_EQ(nan, nan);  // a value always equals itself
}

TEST(ValueTest, ContainerEquality) {
    const ValueVector list{Value(1), Value("x")};
    EXPECT_EQ(Value(list), Value(list));
    EXPECT_NE(Value(list), Value(ValueVector{Value(1)}));
    EXPECT_NE(Value(list), Value(ValueVector{Value("x"), Value(1)}));

    const ValueMap small{{"a", Value(1)}};
    const ValueMap larger{{"a", Value(1)}, {"b", Value(2)}};
    EXPECT_NE(Value(small), Value(larger));
    EXPECT_NE(Value(larger), Value(small));
    EXPECT_NE(Value(larger), Value(ValueMap{{"a", Value(1)}, {"c", Value(2)}}));
    EXPECT_NE(Value(larger), Value(ValueMap{{"a", Value(1)}, {"b", Value(3)}}));
    EXPECT_EQ(Value(larger), Value(ValueMap{{"b", Value(2)}, {"a", Value(1)}}));
}

TEST(ValueTest, CopiesAreDeep) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value(2)})}});
    Value copy(original);
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

    Value assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    assigned.asValueMap().clear();
    EXPECT_EQ(original.asValueMap().size(), 1u);
}

TEST(ValueTest, MapCopyKeepsTheMaximumLoadFactor) {
    ValueMap map{{"a", Value(1)}};
    map.max_load_factor(0.5f);
    EXPECT_FLOAT_EQ(Value(map).asValueMap().max_load_factor(), 0.5f);
    EXPECT_FLOAT_EQ(Value(ValueMap{}).asValueMap().max_load_factor(), 1.0f);
}

TEST(ValueTest, MoveLeavesTheSourceNone) {
    Value source("text");
    Value moved(std::move(source));
    EXPECT_EQ(source.getType(), Type::NONE);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.asString(), "text");

    Value target(5);
    target = std::move(moved);
    EXPECT_EQ(moved.getType(), Type::NONE);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(target.asString(), "text");

    ValueMap map{{"k", Value(1)}};
    const Value fromMap(std::move(map));
    EXPECT_EQ(fromMap.asValueMap().size(), 1u);
}

TEST(ValueTest, SelfAssignmentChangesNothing) {
    Value v(ValueVector{Value(1), Value("two")});
    const Value before(v);
    Value& alias = v;
    v = alias;
    EXPECT_EQ(v, before);
    v = std::move(alias);
    EXPECT_EQ(v, before);
}

TEST(ValueTest, AssigningAPartOfItselfIsSafe) {
    // The source lives inside the value's own container, which the
    // assignment frees: the payload must be taken out first.
    Value v(ValueVector{Value(ValueMap{{"k", Value("deep")}}), Value(2)});
    v = v.asValueVector()[0];
    ASSERT_EQ(v.getType(), Type::MAP);
    EXPECT_EQ(v.asValueMap().at("k").asString(), "deep");

    v = std::move(v.asValueMap()["k"]);
    EXPECT_EQ(v.asString(), "deep");

    Value outer(ValueMap{{"inner", Value(ValueMap{{"x", Value(1)}})}});
    outer = outer.asValueMap().at("inner").asValueMap();
    EXPECT_EQ(outer.asValueMap().at("x").asInt(), 1);
}

TEST(ValueTest, AssignmentSwitchesTypeAndReusesContainers) {
    Value v("text");
    v = 3;
    EXPECT_EQ(v.getType(), Type::INTEGER);
    v = 2.5f;
    EXPECT_EQ(v.getType(), Type::FLOAT);
    v = 2.5;
    EXPECT_EQ(v.getType(), Type::DOUBLE);
    v = false;
    EXPECT_EQ(v.getType(), Type::BOOLEAN);
    v = static_cast<const char*>(nullptr);
    EXPECT_EQ(v.getType(), Type::STRING);
    EXPECT_EQ(v.asString(), "");

    v = ValueVector{Value(1)};
    const ValueVector* held = &v.asValueVector();
    const ValueVector replacement{Value(7), Value(8)};
    v = replacement;
    EXPECT_EQ(&v.asValueVector(), held);
    EXPECT_EQ(v.asValueVector(), replacement);

    v = ValueMap{{"a", Value(1)}};
    const ValueMap* heldMap = &v.asValueMap();
    const ValueMap other{{"b", Value(2)}};
    v = other;
    EXPECT_EQ(&v.asValueMap(), heldMap);
    EXPECT_EQ(v, Value(other));

    v.clear();
    EXPECT_EQ(v.getType(), Type::NONE);
}

TEST(ValueTest, DescriptionOfAMap) {
    const Value v(ValueMap{{"a", Value(1)}});
    EXPECT_EQ(v.getDescription(), "\n{\n\ta: 1\n}\n");
}

TEST(ValueTest, DescriptionOfNestedContainers) {
    const Value scalar(true);
    EXPECT_EQ(scalar.getDescription(), "\ntrue\n");

    const Value nested(
        ValueVector{Value("x"), Value(ValueVector{Value(2)}), Value(ValueMap{{"k", Value(3u)}})});
    EXPECT_EQ(nested.getDescription(),
              "\n[\n"
              "\t0: x\n"
              "\t1: \n\t[\n\t\t0: 2\n\t]\n"
              "\t2: \n\t{\n\t\tk: 3\n\t}\n"
              "]\n");
}

TEST(ValueTest, EmptyConstantsAreEmpty) {
    EXPECT_EQ(engine::emptyValue.getType(), Type::NONE);
    EXPECT_TRUE(engine::emptyValueVector.empty());
    EXPECT_TRUE(engine::emptyValueMap.empty());
    EXPECT_TRUE(engine::emptyValueMapIntKey.empty());
}

}  // namespace
