#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "system/foundation/PropertyList.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::Object;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

Object sampleDictionary() {
    Object::DictionaryType nested{{"name", Object::string("arrow")}, {"level", Object::integer(3)}};
    Object::ArrayType list{Object::integer(-5), Object::real(0.25), Object::boolean(false),
                           Object::array({Object::string("deep")})};
    return Object::dictionary({
        {"real", Object::real(1.5)},
        {"yes", Object::boolean(true)},
        {"big", Object::integer(5000000000)},
        {"text", Object::string("caf\xC3\xA9 <&>")},
        {"bytes", Object::data({0, 1, 2, 255})},
        {"list", Object::array(list)},
        {"tower", Object::dictionary(nested)},
    });
}

TEST(PropertyListTest, XmlAndBinaryFormsReadTheSame) {
    const Object original = sampleDictionary();
    const auto xml = fnd::xmlPropertyListData(original);
    const auto binary = fnd::binaryPropertyListData(original);
    ASSERT_TRUE(xml && binary);
    ASSERT_EQ(binary->rfind("bplist00", 0), 0u);

    const auto fromXml = fnd::propertyListFromData(xml->data(), xml->size());
    const auto fromBinary = fnd::propertyListFromData(binary->data(), binary->size());
    ASSERT_TRUE(fromXml && fromBinary);
    EXPECT_EQ(*fromXml, original);
    EXPECT_EQ(*fromBinary, original);
    // Every real reads back as a double, whatever it was made from.
    EXPECT_EQ(fromXml->dictionaryValue().at("real").numberTypeCode(), 'd');
    EXPECT_EQ(fromXml->dictionaryValue().at("yes").numberTypeCode(), 'c');
}

TEST(PropertyListTest, WritesXmlThatReadsBack) {
    test::TempDir dir;
    const std::string path = dir.str() + "out.plist";
    ASSERT_TRUE(fnd::writePropertyListToFile(sampleDictionary(), path));
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
    EXPECT_EQ(fnd::propertyListFromFile(path), sampleDictionary());
}

TEST(PropertyListTest, ObjectsNoPropertyListCanHoldFailTheWrite) {
    const struct {
        const char* name;
        Object object;
    } cases[] = {
        {"null in a dictionary", Object::dictionary({{"a", Object()}})},
        {"null in an array", Object::array({Object::integer(1), Object()})},
        {"bad UTF-8 string", Object::dictionary({{"a", Object::string("\xC3(")}})},
        {"bad UTF-8 key", Object::dictionary({{"\xFF", Object::integer(1)}})},
        {"surrogate", Object::string("\xED\xA0\x80")},
        {"overlong", Object::string("\xC0\xAF")},
    };
    test::TempDir dir;
    const std::string path = dir.write("keep.plist", "previous");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(fnd::isPropertyListObject(c.object));
        EXPECT_FALSE(fnd::xmlPropertyListData(c.object));
        EXPECT_FALSE(fnd::writePropertyListToFile(c.object, path));
        EXPECT_EQ(readAll(path), "previous");
    }
}

TEST(PropertyListTest, TruncatedOrCorruptInputIsNoPropertyList) {
    const auto xml = *fnd::xmlPropertyListData(sampleDictionary());
    const auto binary = *fnd::binaryPropertyListData(sampleDictionary());
    // Any cut inside the dictionary loses data and must be refused.
    const size_t dictEnd = xml.find("</dict>");
    for (size_t length = 0; length < dictEnd; ++length) {
        EXPECT_FALSE(fnd::propertyListFromData(xml.data(), length)) << "XML cut at " << length;
    }
    for (size_t length = 0; length < binary.size(); ++length) {
        EXPECT_FALSE(fnd::propertyListFromData(binary.data(), length))
            << "binary cut at " << length;
    }
    std::string flipped = binary;
    for (size_t i = 8; i < flipped.size(); i += 3) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        fnd::propertyListFromData(flipped.data(), flipped.size());  // must not crash
    }
    const std::string garbage = "<plist><dict><key>a</key><array></dict></plist>";
    EXPECT_FALSE(fnd::propertyListFromData(garbage.data(), garbage.size()));
    EXPECT_FALSE(fnd::propertyListFromFile("/nonexistent/file.plist"));
}

TEST(PropertyListTest, NumbersReadLikeFoundation) {
    const struct {
        const char* name;
        Object object;
        bool asBool;
        int asInt;
        double asDouble;
    } cases[] = {
        {"true", Object::boolean(true), true, 1, 1.0},
        {"integer", Object::integer(-7), true, -7, -7.0},
        {"wide integer saturates", Object::integer(5000000000), true, 2147483647, 5e9},
        {"real truncates", Object::real(-3.9), true, -3, -3.9},
        {"huge real saturates", Object::real(1e30), true, 2147483647, 1e30},
        {"numeric text", Object::string("  42abc"), true, 42, 42.0},
        {"text yes", Object::string("yes"), true, 0, 0.0},
        {"text zero", Object::string("000"), false, 0, 0.0},
        {"text 0.5", Object::string("0.5"), false, 0, 0.5},
        {"data", Object::data({1}), false, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object.boolValue(), c.asBool);
        EXPECT_EQ(c.object.intValue(), c.asInt);
        EXPECT_DOUBLE_EQ(c.object.doubleValue(), c.asDouble);
    }
}

}  // namespace
