/*
 * Checks that property lists survive writing and reading in XML and binary form, and that damaged
 * or unwritable input gives nothing instead of a wrong value. Binary inputs are put together by
 * hand from header, objects, offset table and trailer, which allows shapes such as an array that
 * holds itself. The helper parse hands such bytes to the reader, and an empty optional means
 * refusal. Objects are compared by value, so a round trip is checked with a single equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// Lays out a binary property list object by object: each object is its
// encoded bytes, references are one byte wide, offsets two bytes wide.
std::string binaryList(const std::vector<std::string>& objects, uint8_t top = 0) {
    // The header is eight bytes long and offsets count from the start of the file, so the first
    // object lies at offset 8.
    std::string out = "bplist00";
    std::vector<size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const size_t table = out.size();
    for (const size_t offset : offsets) {
        // Numbers in this format are stored high byte first. With two bytes for each offset, the
        // objects must end below 65536.
        out += static_cast<char>(offset >> 8);
        out += static_cast<char>(offset & 0xFF);
    }
    // The 32-byte trailer holds the offset width in byte 6, the reference width in byte 7, and
    // then three eight-byte numbers: the object count up to byte 15, the top object up to byte 23
    // and the start of the offset table up to byte 31. Just the low bytes are filled in, as these
    // lists are small.
    std::string trailer(32, '\0');
    trailer[6] = 2;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size() & 0xFF);
    trailer[14] = static_cast<char>(objects.size() >> 8);
    trailer[23] = static_cast<char>(top);
    trailer[30] = static_cast<char>(table >> 8);
    trailer[31] = static_cast<char>(table & 0xFF);
    return out + trailer;
}

// Taking ints lets callers write values above 127 without narrowing errors, and zero bytes are
// kept, where a C string would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

// Containers nested `depth` times, each array holding the next one.
std::string deepBinary(int depth) {
    std::string out = "bplist00";
    std::vector<size_t> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(out.size());
        if (i + 1 < depth) {
            // Array i refers to object i + 1, and two bytes are needed because depths go past 255.
            // For i = 299 the reference is 300, stored as 0x01 0x2C.
            out += bytes({0xA1, 0x00, 0x00});  // one 2-byte reference
            out[out.size() - 2] = static_cast<char>((i + 1) >> 8);
            out[out.size() - 1] = static_cast<char>((i + 1) & 0xFF);
        } else {
            // The innermost array is empty and ends the chain.
            out += bytes({0xA0});
        }
    }
    const size_t table = out.size();
    for (const size_t offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(offset >> shift);
    }
    std::string trailer(32, '\0');
    // The widths differ from those in binaryList: four bytes for an offset and two for a
    // reference. The top object stays 0, the outermost array.
    trailer[6] = 4;
    trailer[7] = 2;
    trailer[14] = static_cast<char>(depth >> 8);
    trailer[15] = static_cast<char>(depth & 0xFF);
    for (int i = 0; i < 4; ++i) trailer[28 + i] = static_cast<char>(table >> (24 - 8 * i));
    return out + trailer;
}

std::string deepXml(int depth) {
    std::string out = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) out += "<array>";
    for (int i = 0; i < depth; ++i) out += "</array>";
    return out + "</plist>";
}

// Passes the string's own length on, so zero bytes inside binary data reach the reader.
std::optional<Object> parse(const std::string& bytes) {
    return fnd::propertyListFromData(bytes.data(), bytes.size());
}

// Holds values that are easily lost on the way: an integer beyond 32 bits, accented text with
// XML's special characters, strings and a key made of nothing but white space, an empty string,
// and bytes from 0 to 255.
Object sampleDictionary() {
    Object::DictionaryType nested{{"name", Object::string("arrow")}, {"level", Object::integer(3)}};
    Object::ArrayType list{Object::integer(-5), Object::real(0.25), Object::boolean(false),
                           Object::array({Object::string("deep")})};
    return Object::dictionary({
        {"real", Object::real(1.5)},
        {"yes", Object::boolean(true)},
        {"big", Object::integer(5000000000)},
        {"text", Object::string("caf\xC3\xA9 <&>")},
        {" ", Object::string(" ")},
        {"blank", Object::string("\n\t ")},
        {"empty", Object::string("")},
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
    // The type code keeps a boolean distinct from the integer 1 after reading.
    EXPECT_EQ(fromXml->dictionaryValue().at("yes").numberTypeCode(), 'c');
}

TEST(PropertyListTest, WritesXmlThatReadsBack) {
    test::TempDir dir;
    const std::string path = dir.str() + "out.plist";
    ASSERT_TRUE(fnd::writePropertyListToFile(sampleDictionary(), path));
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
    // The function returns an optional, and an empty one never equals an object, so this also
    // fails if the file cannot be read.
    EXPECT_EQ(fnd::propertyListFromFile(path), sampleDictionary());
}

TEST(PropertyListTest, ObjectsNoPropertyListCanHoldFailTheWrite) {
    // The bad strings break UTF-8 in different ways: a lead byte with no continuation, a byte that
    // never occurs, the surrogate U+D800 in three bytes, and "/" spread over two bytes.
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
        // Both readable from a binary list; neither can be written back.
        {"date that is not a number", Object::date(std::nan(""))},
        {"date past the writer's range", Object::array({Object::date(1e12)})},
    };
    test::TempDir dir;
    // The file exists beforehand so that a write which emptied it before noticing the bad object
    // would be caught.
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
    // In binary form each shorter length must fail, down to a single missing byte, since the
    // trailer is located from the end of the data.
    for (size_t length = 0; length < binary.size(); ++length) {
        EXPECT_FALSE(fnd::propertyListFromData(binary.data(), length))
            << "binary cut at " << length;
    }
    std::string flipped = binary;
    // Starts after the eight-byte header so that the data still passes for a binary list. The
    // changes pile up from round to round, and the result is ignored because some altered lists
    // may still be readable.
    for (size_t i = 8; i < flipped.size(); i += 3) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        fnd::propertyListFromData(flipped.data(), flipped.size());  // must not crash
    }
    const std::string garbage = "<plist><dict><key>a</key><array></dict></plist>";
    EXPECT_FALSE(fnd::propertyListFromData(garbage.data(), garbage.size()));
    EXPECT_FALSE(fnd::propertyListFromFile("/nonexistent/file.plist"));
}

TEST(PropertyListTest, NumbersReadLikeFoundation) {
    // Out-of-range values stop at the limit of int: 5000000000 gives 2147483647, where wrapping
    // would give 705032704. Reals lose their fraction toward zero, and text is read up to the
    // first character that does not fit. The boolean of a text follows rules of its own: "yes" is
    // true although its number is 0, while "0.5" is false although its number is not.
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

// Damaged or hostile files: each is read without a crash, an assertion or a
// runaway allocation, and the result is either the value or nothing.
TEST(PropertyListTest, HostileBinaryListsAreReadSafely) {
    const std::string key = bytes({0x53, 'a', 0x00, 'b'});  // "a\0b", ASCII
    const std::string one = bytes({0x10, 0x01});
    // Object 0 is a dictionary with one pair, whose key is object 1 and whose value is object 2.
    // The marker 0x53 announces three ASCII characters, one of them a zero byte.
    const std::string nulKey = binaryList({bytes({0xD1, 0x01, 0x02}), key, one});
    const auto read = parse(nulKey);
    ASSERT_TRUE(read);
    // The explicit length is needed, since a plain literal would end at the zero byte and look up
    // "a".
    EXPECT_EQ(read->dictionaryValue().at(std::string("a\0b", 3)), Object::integer(1));

    // In the first case object 0 is an array whose one reference is 0, itself. Naming a container
    // twice is refused even without a loop, as sharing repeated level by level can double the
    // result each time. A marker ending in 0xF says that the length follows as an integer, which
    // here is far larger than the file.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"array holding itself", binaryList({bytes({0xA1, 0x00})})},
        {"container named twice", binaryList({bytes({0xA2, 0x01, 0x01}), bytes({0xA0})})},
        {"reference past the table", binaryList({bytes({0xA1, 0x07})})},
        {"key that is not a string", binaryList({bytes({0xD1, 0x01, 0x01}), one})},
        {"string longer than the file", binaryList({bytes({0x5F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF})})},
        {"data longer than the file", binaryList({bytes({0x4F, 0x12, 0x7F, 0xFF, 0xFF})})},
        {"array longer than the file", binaryList({bytes({0xAF, 0x13, 0xF0, 0x00, 0x00, 0x00})})},
        {"unknown marker", binaryList({bytes({0x70})})},
        {"top object past the table", binaryList({one}, 5)},
        {"nested 5000 deep", deepBinary(5000)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse(c.bytes));
    }
    // The same builder at 300 levels is accepted, so the refusal at 5000 is due to depth and not
    // to a badly built list.
    EXPECT_TRUE(parse(deepBinary(300)));
}

TEST(PropertyListTest, HostileXmlListsAreReadSafely) {
    EXPECT_FALSE(parse(deepXml(5000)));
    // Shows that ordinary nesting still reads, so the line above fails for its depth alone.
    EXPECT_TRUE(parse(deepXml(50)));
    // The long integer is about 1e20, past even the unsigned 64-bit range of about 1.8e19. Numbers
    // with trailing junk are refused as a whole, unlike the numeric text of a string object, which
    // is read as far as it goes.
    const struct {
        const char* name;
        const char* text;
    } refused[] = {
        {"key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without a key", "<plist><dict><string>a</string></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"integer past 64 bits", "<plist><integer>99999999999999999999</integer></plist>"},
        {"integer with junk", "<plist><integer>12abc</integer></plist>"},
        {"real with junk", "<plist><real>1.5x</real></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"empty document", "<plist></plist>"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse(c.text));
    }
    const auto read = parse(
        "<plist><dict><key>a&#x1;b</key><integer> -0x10 </integer>"
        "<key>d</key><date>2001-01-02T00:00:01Z</date><key>r</key><real>+2.5e1</real>"
        "<key>x</key><data>AAEC\n/w==</data></dict></plist>");
    ASSERT_TRUE(read);
    const auto& map = read->dictionaryValue();
    // The key literal is split in two because "\x01b" would be read as one escape, 0x1B. The
    // integer shows that surrounding spaces, a sign and hexadecimal digits are accepted together.
    EXPECT_EQ(map.at("a\x01" "b"), Object::integer(-16));
    // Dates count seconds from the start of 2001 in UTC, so one day and one second later is 86400
    // + 1.
    EXPECT_EQ(map.at("d"), Object::date(86401));
    EXPECT_EQ(map.at("r"), Object::real(25));
    // The line break inside the base64 text is skipped: "AAEC" gives 0, 1, 2 and "/w==" gives 255.
    EXPECT_EQ(map.at("x"), Object::data({0, 1, 2, 255}));
}

}  // namespace
