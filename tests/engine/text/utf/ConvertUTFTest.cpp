#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/utf/ConvertUTF.h"

namespace {

using engine::ConversionFlags;
using engine::ConversionResult;
using engine::UTF32;
using engine::UTF8;

struct Decoded {
    ConversionResult result;
    std::u32string text;  // what was written
    size_t consumed;      // source bytes the pointer moved past
};

Decoded decode(const std::vector<UTF8>& bytes, size_t room = 16,
               ConversionFlags flags = ConversionFlags::STRICT) {
    std::vector<UTF32> out(room);
    const UTF8* source = bytes.data();
    UTF32* target = out.data();
    const ConversionResult result = engine::convertUTF8ToUTF32(
        source, bytes.data() + bytes.size(), target, out.data() + out.size(), flags);
    return {result, std::u32string(out.data(), target), static_cast<size_t>(source - bytes.data())};
}

struct Encoded {
    ConversionResult result;
    std::vector<UTF8> bytes;
    size_t consumed;
};

Encoded encode(const std::u32string& text, size_t room = 32,
               ConversionFlags flags = ConversionFlags::STRICT) {
    std::vector<UTF8> out(room);
    const UTF32* source = text.data();
    UTF8* target = out.data();
    const ConversionResult result = engine::convertUTF32ToUTF8(
        source, text.data() + text.size(), target, out.data() + out.size(), flags);
    return {result, std::vector<UTF8>(out.data(), target),
            static_cast<size_t>(source - text.data())};
}

TEST(ConvertUTFTest, DecodesEverySequenceLength) {
    const Decoded d = decode(
        {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF});
    EXPECT_EQ(d.result, ConversionResult::OK);
    EXPECT_EQ(d.text, (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF}));
    EXPECT_EQ(d.consumed, 14u);
}

TEST(ConvertUTFTest, EncodesEverySequenceLength) {
    const Encoded e = encode({U'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0x7FF, 0x800, 0xFFFF});
    EXPECT_EQ(e.result, ConversionResult::OK);
    EXPECT_EQ(e.bytes, (std::vector<UTF8>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F,
                                          0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF, 0xDF, 0xBF,
                                          0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}));
    EXPECT_EQ(e.consumed, 8u);
}

struct BadUTF8 {
    const char* name;
    std::vector<UTF8> bytes;
    ConversionResult result;
};

TEST(ConvertUTFTest, StopsAtTheFirstBadUTF8Sequence) {
    // Each case starts with "a" so that the stop position is checked too.
    const BadUTF8 cases[] = {
        {"stray continuation", {0x61, 0x80}, ConversionResult::SOURCE_ILLEGAL},
        {"missing continuation", {0x61, 0xC3, 0x28}, ConversionResult::SOURCE_ILLEGAL},
        {"overlong two bytes", {0x61, 0xC0, 0xAF}, ConversionResult::SOURCE_ILLEGAL},
        {"overlong three bytes", {0x61, 0xE0, 0x80, 0xAF}, ConversionResult::SOURCE_ILLEGAL},
        {"overlong four bytes", {0x61, 0xF0, 0x80, 0x80, 0xAF}, ConversionResult::SOURCE_ILLEGAL},
        {"high surrogate", {0x61, 0xED, 0xA0, 0x80}, ConversionResult::SOURCE_ILLEGAL},
        {"low surrogate", {0x61, 0xED, 0xBF, 0xBF}, ConversionResult::SOURCE_ILLEGAL},
        {"five-byte lead", {0x61, 0xF8, 0x88, 0x80, 0x80, 0x80}, ConversionResult::SOURCE_ILLEGAL},
        {"byte FF", {0x61, 0xFF}, ConversionResult::SOURCE_ILLEGAL},
        {"truncated at the end", {0x61, 0xE2, 0x82}, ConversionResult::SOURCE_EXHAUSTED},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.result, c.result) << c.name;
        EXPECT_EQ(d.text, U"a") << c.name;
        EXPECT_EQ(d.consumed, 1u) << c.name;
    }
}

TEST(ConvertUTFTest, CodePointAboveTheRangeBecomesReplacementAndGoesOn) {
    // F4 90 80 80 would be U+110000; F7 BF BF BF U+1FFFFF.
    const Decoded d = decode({0xF4, 0x90, 0x80, 0x80, 0x62, 0xF7, 0xBF, 0xBF, 0xBF});
    EXPECT_EQ(d.result, ConversionResult::SOURCE_ILLEGAL);
    EXPECT_EQ(d.text, (std::u32string{0xFFFD, U'b', 0xFFFD}));
    EXPECT_EQ(d.consumed, 9u);

    const Encoded e = encode({0x110000, U'b'});
    EXPECT_EQ(e.result, ConversionResult::SOURCE_ILLEGAL);
    EXPECT_EQ(e.bytes, (std::vector<UTF8>{0xEF, 0xBF, 0xBD, 0x62}));
    EXPECT_EQ(e.consumed, 2u);
}

TEST(ConvertUTFTest, SurrogatesStopStrictAndAreReplacedWhenLenient) {
    const Encoded strict = encode({U'a', 0xD800, U'b'});
    EXPECT_EQ(strict.result, ConversionResult::SOURCE_ILLEGAL);
    EXPECT_EQ(strict.bytes, std::vector<UTF8>{0x61});
    EXPECT_EQ(strict.consumed, 1u);

    const Encoded lenient = encode({U'a', 0xDFFF, U'b'}, 32, ConversionFlags::LENIENT);
    EXPECT_EQ(lenient.result, ConversionResult::OK);
    EXPECT_EQ(lenient.bytes, (std::vector<UTF8>{0x61, 0xEF, 0xBF, 0xBD, 0x62}));

    const Decoded decoded = decode({0xED, 0xA0, 0x80, 0x62}, 16, ConversionFlags::LENIENT);
    EXPECT_EQ(decoded.result, ConversionResult::OK);
    EXPECT_EQ(decoded.text, (std::u32string{0xFFFD, U'b'}));
}

TEST(ConvertUTFTest, FullTargetStopsBeforeTheSequence) {
    const Decoded d = decode({0x61, 0xE2, 0x82, 0xAC}, 1);
    EXPECT_EQ(d.result, ConversionResult::TARGET_EXHAUSTED);
    EXPECT_EQ(d.text, U"a");
    EXPECT_EQ(d.consumed, 1u);

    // "€" needs three bytes and only two are left.
    const Encoded e = encode({U'a', 0x20AC}, 3);
    EXPECT_EQ(e.result, ConversionResult::TARGET_EXHAUSTED);
    EXPECT_EQ(e.bytes, std::vector<UTF8>{0x61});
    EXPECT_EQ(e.consumed, 1u);
}

TEST(ConvertUTFTest, EmptySourceIsOk) {
    EXPECT_EQ(decode({}).result, ConversionResult::OK);
    EXPECT_EQ(encode(U"").result, ConversionResult::OK);
}

}  // namespace
