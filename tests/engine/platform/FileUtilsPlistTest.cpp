/*
 * Writes property lists to disk or memory, reads them back through the shared utils object, and
 * checks the type and value of what arrives. Files under bundle stand for shipped resources and
 * are read by bare name, while files under writable use full paths and take the output of the
 * write calls. settingsObject supplies one tree that the format test stores as XML and binary, and
 * that the corruption test cuts short. The tests also pin what a failed read or write leaves
 * behind: an empty container, or the file as it was.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtilsApple.h"
#include "system/foundation/PropertyList.h"
#include "tests/engine/platform/FileUtilsFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using fnd::Object;
using Type = Value::Type;

class FileUtilsPlistTest : public test::FileUtilsTest {};

// The tree has six top-level keys, a number the first test asserts, so adding a key here means
// changing that count. The nested array sits at index 2 of levels, where the same test looks for
// it.
Object settingsObject() {
    return Object::dictionary({
        {"damage", Object::real(12.5)},
        {"flying", Object::boolean(true)},
        {"count", Object::integer(1)},
        {"name", Object::string("archer")},
        {"levels", Object::array({Object::integer(1), Object::integer(2),
                                  Object::array({Object::string("nested")})})},
        {"range", Object::dictionary({{"min", Object::real(0.5)}, {"max", Object::integer(300)}})},
    });
}

TEST_F(FileUtilsPlistTest, XmlAndBinaryPlistsReadAsEqualMaps) {
    bundle.write("xml.plist", *fnd::xmlPropertyListData(settingsObject()));
    bundle.write("bin.plist", *fnd::binaryPropertyListData(settingsObject()));
    const ValueMap fromXml = utils->getValueMapFromFile("xml.plist");
    const ValueMap fromBinary = utils->getValueMapFromFile("bin.plist");
    // Equality covers the whole tree, so the checks that follow need to look at only one of the
    // two maps.
    EXPECT_EQ(Value(fromXml), Value(fromBinary));
    ASSERT_EQ(fromXml.size(), 6u);
    EXPECT_EQ(fromXml.at("damage").getType(), Type::DOUBLE);
    EXPECT_EQ(fromXml.at("flying").getType(), Type::BOOLEAN);
    EXPECT_EQ(fromXml.at("count").getType(), Type::INTEGER);
    EXPECT_EQ(fromXml.at("count").asInt(), 1);
    EXPECT_EQ(fromXml.at("levels").asValueVector().at(2).asValueVector().at(0).asString(),
              "nested");
    EXPECT_EQ(fromXml.at("range").asValueMap().at("min").asDouble(), 0.5);
}

TEST_F(FileUtilsPlistTest, WrittenMapsReadBack) {
    // The fractions 1.5 and 0.25 are exact in binary, so they can be compared with equality after
    // passing through text. The value of big is above the signed 32-bit maximum of 2147483647,
    // which makes it a test of the sign bit.
    ValueMap tower{{"hp", Value(100)},     {"speed", Value(1.5f)}, {"armor", Value(0.25)},
                   {"boss", Value(false)}, {"id", Value("t1")},    {"big", Value(4000000000u)}};
    ValueVector path{Value(1), Value("two"), Value(tower)};
    ValueMap save{{"tower", Value(tower)}, {"path", Value(path)}};
    const std::string file = writable.str() + "slot_1.plist";
    ASSERT_TRUE(utils->writeValueMapToFile(save, file));
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // file starts with an XML declaration.
    EXPECT_EQ(test::readFile(file).rfind("<?xml", 0), 0u);

    const ValueMap back = utils->getValueMapFromFile(file);
    const ValueMap& t = back.at("tower").asValueMap();
    EXPECT_EQ(t.at("hp"), Value(100));
    // A float comes back as a double, an unsigned as an integer.
    EXPECT_EQ(t.at("speed"), Value(1.5));
    EXPECT_EQ(t.at("big").getType(), Type::INTEGER);
    EXPECT_EQ(t.at("big").asUnsignedInt(), 4000000000u);
    EXPECT_EQ(t.at("boss"), Value(false));
    EXPECT_EQ(back.at("path").asValueVector().at(1), Value("two"));

    const std::string list = writable.str() + "list.plist";
    ASSERT_TRUE(utils->writeValueVectorToFile(path, list));
    EXPECT_EQ(Value(utils->getValueVectorFromFile(list)), Value(back.at("path").asValueVector()));
}

TEST_F(FileUtilsPlistTest, NumbersAndUnsupportedObjects) {
    // The wide number is 2^32 + 1, whose low 32 bits are 1. The integer 1 and the true element
    // stand side by side to show that a boolean is not read as a number, nor the reverse.
    bundle.write("odd.plist",
                 "<plist><dict><key>wide</key><integer>4294967297</integer>"
                 "<key>one</key><integer>1</integer><key>yes</key><true/>"
                 "<key>blob</key><data>AAEC</data>"
                 "<key>when</key><date>2020-01-01T00:00:00Z</date></dict></plist>");
    const ValueMap map = utils->getValueMapFromFile("odd.plist");
    EXPECT_EQ(map.at("wide"), Value(1));  // kept to 32 bits
    EXPECT_EQ(map.at("one").getType(), Type::INTEGER);
    EXPECT_EQ(map.at("yes").getType(), Type::BOOLEAN);
    // Data and date objects have no matching Value type. Their keys stay in the map with a NONE
    // value, and the rest of the dictionary is still read.
    EXPECT_EQ(map.at("blob").getType(), Type::NONE);
    EXPECT_EQ(map.at("when").getType(), Type::NONE);
}

TEST_F(FileUtilsPlistTest, NoneValuesAreDroppedFromMapsAndFailVectors) {
    const std::string file = writable.str() + "slot.plist";
    // The map is not const because writing compacts it in place, at nested levels too. Of the
    // three keys here, keep and inner survive, which gives the size of 2 read back below.
    ValueMap map{{"keep", Value(1)},
                 {"drop", Value()},
                 {"inner", Value(ValueMap{{"drop", Value()}, {"keep", Value(2)}})}};
    ASSERT_TRUE(utils->writeValueMapToFile(map, file));
    // The caller's own map lost its NONE values.
    EXPECT_EQ(map.count("drop"), 0u);
    EXPECT_EQ(map.at("inner").asValueMap().count("drop"), 0u);
    EXPECT_EQ(utils->getValueMapFromFile(file).size(), 2u);

    const std::string before = test::readFile(file);
    // A NONE directly inside the vector being written makes the write fail. The same vector nested
    // in a map, as in the next case, is compacted first, shrinks from two elements to one and is
    // written.
    ValueVector vector{Value(1), Value()};
    EXPECT_FALSE(utils->writeValueVectorToFile(vector, file));
    ValueMap withBadVector{{"list", Value(ValueVector{Value(1), Value()})}};
    EXPECT_TRUE(utils->writeValueMapToFile(withBadVector, file));  // compaction removes it
    EXPECT_EQ(withBadVector.at("list").asValueVector().size(), 1u);

    // The bytes FF and FE never occur in valid UTF-8, so this string cannot be stored as plist
    // text. The failed write must leave the previous file contents in place.
    ValueMap badText{{"name", Value("\xFF\xFE")}};
    const std::string kept = test::readFile(file);
    EXPECT_FALSE(utils->writeValueMapToFile(badText, file));
    EXPECT_EQ(test::readFile(file), kept);
    EXPECT_NE(before, "");
}

TEST_F(FileUtilsPlistTest, WritingIntoAMissingDirectoryCreatesNothing) {
    ValueMap map{{"a", Value(1)}};
    EXPECT_FALSE(utils->writeValueMapToFile(map, writable.str() + "missing/slot.plist"));
    EXPECT_FALSE(utils->writeToFile(map, writable.str() + "missing/slot.plist"));
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "missing"));
    // The same map is written successfully once the directory exists, which shows that the two
    // failures above came from the path and not from the data.
    EXPECT_TRUE(utils->writeToFile(map, writable.str() + "slot.plist"));
}

TEST_F(FileUtilsPlistTest, CorruptOrTruncatedPlistsReadAsEmpty) {
    const std::string xml = *fnd::xmlPropertyListData(settingsObject());
    const std::string binary = *fnd::binaryPropertyListData(settingsObject());
    // Every cut before the closing tag of the outermost dictionary leaves that dictionary open.
    // Cuts after it are not tested, since the dictionary is complete by then.
    const size_t dictEnd = xml.find("</dict>\n</plist>");
    for (size_t length = 0; length < dictEnd; length += 7) {
        EXPECT_TRUE(utils->getValueMapFromData(xml.data(), static_cast<int>(length)).empty());
    }
    // A binary plist ends in a trailer that locates its objects, so each shorter prefix has lost
    // part of it and must read as empty. That is why every length is tried here, while the XML
    // loop steps by 7.
    for (size_t length = 0; length < binary.size(); ++length) {
        EXPECT_TRUE(utils->getValueMapFromData(binary.data(), static_cast<int>(length)).empty());
    }
    // The root object decides which getter succeeds: an array root gives an empty map but a vector
    // of one element.
    bundle.write("array.plist", *fnd::xmlPropertyListData(Object::array({Object::integer(1)})));
    EXPECT_TRUE(utils->getValueMapFromFile("array.plist").empty());
    EXPECT_EQ(utils->getValueVectorFromFile("array.plist").size(), 1u);
    EXPECT_TRUE(utils->getValueVectorFromFile("missing.plist").empty());
    bundle.write("garbage.plist", "\x00\x01not a plist");
    EXPECT_TRUE(utils->getValueMapFromFile("garbage.plist").empty());
    EXPECT_TRUE(utils->getValueVectorFromFile("garbage.plist").empty());
    // A null pointer with a positive length and a valid pointer with a negative length must both
    // give an empty map.
    EXPECT_TRUE(utils->getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(utils->getValueMapFromData(xml.data(), -1).empty());
}

}  // namespace
