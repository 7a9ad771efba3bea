/*
 * Runs the UTF-8 and UTF-32 converters in both directions, and the check for a single UTF-8
 * sequence, over fixed lists of bytes and code points. Two helpers wrap the converters: each
 * allocates an output buffer of a chosen size, passes in pointers that the converter moves, and
 * returns the result code with the written part and the number of source units taken. A test can
 * therefore check three things at once: why the conversion ended, what was written before that,
 * and where the source pointer was left. Both helpers convert in strict mode unless a test asks
 * for the lenient one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/utf/ConvertUTF.h"

namespace {

using engine::StringUtils::ConvertMode;
using engine::StringUtils::ConvertResult;
using engine::StringUtils::UTF32;
using engine::StringUtils::UTF8;

struct Decoded {
    ConvertResult result;
    std::u32string text;  // what was written
    size_t consumed;      // source bytes the pointer moved past
};

// Here room counts code points, not bytes, so a room of 1 holds one character of any encoded
// length.
Decoded decode(const std::vector<UTF8>& bytes, size_t room = 16,
               ConvertMode flags = ConvertMode::STRICT) {
    std::vector<UTF32> out(room);
    const UTF8* source = bytes.data();
    UTF32* target = out.data();
    // The converter moves source and target themselves, so both end pointers are taken from the
    // vectors. Afterwards target marks the end of the written text and source the first byte not
    // taken.
    const ConvertResult result = engine::StringUtils::convertUTF8ToUTF32(
        source, bytes.data() + bytes.size(), target, out.data() + out.size(), flags);
    // Copies only up to target. The rest of out is still zero from the vector's constructor and
    // would turn up as trailing NUL characters.
    return {result, std::u32string(out.data(), target), static_cast<size_t>(source - bytes.data())};
}

struct Encoded {
    ConvertResult result;
    std::vector<UTF8> bytes;
    size_t consumed;
};

// The counterpart of decode with the units swapped: room counts bytes, and consumed counts code
// points.
Encoded encode(const std::u32string& text, size_t room = 32,
               ConvertMode flags = ConvertMode::STRICT) {
    std::vector<UTF8> out(room);
    const UTF32* source = text.data();
    UTF8* target = out.data();
    const ConvertResult result = engine::StringUtils::convertUTF32ToUTF8(
        source, text.data() + text.size(), target, out.data() + out.size(), flags);
    return {result, std::vector<UTF8>(out.data(), target),
            static_cast<size_t>(source - text.data())};
}

// One, two, three, four and four bytes add up to the 14 consumed. As an example, C3 A9 gives 0x03
// << 6 | 0x29 = 0xE9.
TEST(ConvertUTFTest, DecodesEverySequenceLength) {
    const Decoded d = decode(
        {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF});
    EXPECT_EQ(d.result, ConvertResult::OK);
    EXPECT_EQ(d.text, (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF}));
    EXPECT_EQ(d.consumed, 14u);
}

// The last three code points sit on the length borders: 0x7FF is the last to fit in two bytes (DF
// BF), 0x800 the first to need three (E0 A0 80), and 0xFFFF the last to need three.
TEST(ConvertUTFTest, EncodesEverySequenceLength) {
    const Encoded e = encode({U'A', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0x7FF, 0x800, 0xFFFF});
    EXPECT_EQ(e.result, ConvertResult::OK);
    EXPECT_EQ(e.bytes, (std::vector<UTF8>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F,
                                          0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF, 0xDF, 0xBF,
                                          0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}));
    EXPECT_EQ(e.consumed, 8u);
}

struct BadUTF8 {
    const char* name;
    std::vector<UTF8> bytes;
    ConvertResult result;
};

TEST(ConvertUTFTest, StopsAtTheFirstBadUTF8Sequence) {
    // Each case starts with "a" so that the stop position is checked too.
    // A first byte announces how many bytes follow; when fewer are left the
    // input is exhausted, whatever those bytes are.
    const BadUTF8 cases[] = {
        {"stray continuation", {0x61, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"missing continuation", {0x61, 0xC3, 0x28}, ConvertResult::SOURCE_ILLEGAL},
        {"overlong NUL", {0x61, 0xC0, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"overlong two bytes", {0x61, 0xC1, 0xBF}, ConvertResult::SOURCE_ILLEGAL},
        {"overlong three bytes", {0x61, 0xE0, 0x80, 0xAF}, ConvertResult::SOURCE_ILLEGAL},
        {"overlong four bytes", {0x61, 0xF0, 0x80, 0x80, 0xAF}, ConvertResult::SOURCE_ILLEGAL},
        {"high surrogate", {0x61, 0xED, 0xA0, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"low surrogate", {0x61, 0xED, 0xBF, 0xBF}, ConvertResult::SOURCE_ILLEGAL},
        {"above U+10FFFF", {0x61, 0xF4, 0x90, 0x80, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"lead byte F5", {0x61, 0xF5, 0x80, 0x80, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"five-byte lead", {0x61, 0xF8, 0x88, 0x80, 0x80, 0x80}, ConvertResult::SOURCE_ILLEGAL},
        {"six-byte lead",
         {0x61, 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80},
         ConvertResult::SOURCE_ILLEGAL},
        {"truncated at the end", {0x61, 0xE2, 0x82}, ConvertResult::SOURCE_EXHAUSTED},
        {"truncated bad sequence", {0x61, 0xE2, 0x28}, ConvertResult::SOURCE_EXHAUSTED},
        {"byte FF at the end", {0x61, 0xFF}, ConvertResult::SOURCE_EXHAUSTED},
    };
    // Length is judged before content: C3 28 has its full two bytes and is illegal, while E2 28
    // lacks a third byte and counts as exhausted. In both, the pointer stays on the lead byte, at
    // index 1.
    for (const auto& c : cases) {
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.result, c.result) << c.name;
        EXPECT_EQ(d.text, U"a") << c.name;
        EXPECT_EQ(d.consumed, 1u) << c.name;
    }
}

// Pairs the values on either side of a limit: E0 A0 80 is U+0800, while E0 9F BF would be U+07FF
// in too many bytes; ED 9F BF is U+D7FF, and ED A0 80 the first surrogate; F4 8F BF BF is
// U+10FFFF, and F4 90 80 80 one past it.
TEST(ConvertUTFTest, LegalSequenceTable) {
    struct Case {
        std::vector<UTF8> bytes;
        bool legal;
    };
    const Case cases[] = {
        {{0x41}, true},
        {{0x80}, false},
        {{0xC2, 0x80}, true},
        {{0xC1, 0xBF}, false},
        {{0xE0, 0xA0, 0x80}, true},
        {{0xE0, 0x9F, 0xBF}, false},
        {{0xED, 0x9F, 0xBF}, true},
        {{0xED, 0xA0, 0x80}, false},
        {{0xEF, 0xBF, 0xC0}, false},
        {{0xF0, 0x90, 0x80, 0x80}, true},
        {{0xF0, 0x8F, 0xBF, 0xBF}, false},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true},
        {{0xF4, 0x90, 0x80, 0x80}, false},
        {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // For the empty case the length is 0 and data() may be null, so the answer has to come
        // from the length without reading a byte.
        EXPECT_EQ(engine::StringUtils::isLegalUTF8Sequence(c.bytes.data(),
                                                           static_cast<int>(c.bytes.size())),
                  c.legal)
            << ::testing::PrintToString(c.bytes);
    }
}

// Unlike a surrogate in strict mode, a value that is too large does not end the conversion. U+FFFD
// (EF BF BD) takes its place and "b" still follows, but the result code keeps the error, so
// SOURCE_ILLEGAL does not imply that input is left over.
TEST(ConvertUTFTest, CodePointAboveTheRangeEncodesAsReplacementAndGoesOn) {
    const Encoded e = encode({0x110000, U'b'});
    EXPECT_EQ(e.result, ConvertResult::SOURCE_ILLEGAL);
    EXPECT_EQ(e.bytes, (std::vector<UTF8>{0xEF, 0xBF, 0xBD, 0x62}));
    EXPECT_EQ(e.consumed, 2u);
}

// Strict mode stops in front of the surrogate, at index 1. Lenient mode writes each half as three
// bytes of its own, D800 as ED A0 80 and DFFF as ED BF BF, and does not join the two into one code
// point.
TEST(ConvertUTFTest, SurrogatesStopStrictAndAreEncodedWhenLenient) {
    const Encoded strict = encode({U'a', 0xD800, U'b'});
    EXPECT_EQ(strict.result, ConvertResult::SOURCE_ILLEGAL);
    EXPECT_EQ(strict.bytes, std::vector<UTF8>{0x61});
    EXPECT_EQ(strict.consumed, 1u);

    const Encoded lenient = encode({U'a', 0xD800, 0xDFFF, U'b'}, 32, ConvertMode::LENIENT);
    EXPECT_EQ(lenient.result, ConvertResult::OK);
    EXPECT_EQ(lenient.bytes, (std::vector<UTF8>{0x61, 0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF, 0x62}));

    // A surrogate is never a legal UTF-8 sequence, whatever the mode.
    const Decoded decoded = decode({0xED, 0xA0, 0x80, 0x62}, 16, ConvertMode::LENIENT);
    EXPECT_EQ(decoded.result, ConvertResult::SOURCE_ILLEGAL);
    EXPECT_EQ(decoded.text, U"");
    EXPECT_EQ(decoded.consumed, 0u);
}

// A sequence is taken whole or not at all. With the single slot used by "a", the three bytes of
// the next character stay unread and consumed is 1, so neither side is left in the middle of a
// character.
TEST(ConvertUTFTest, FullTargetStopsBeforeTheSequence) {
    const Decoded d = decode({0x61, 0xE2, 0x82, 0xAC}, 1);
    EXPECT_EQ(d.result, ConvertResult::TARGET_EXHAUSTED);
    EXPECT_EQ(d.text, U"a");
    EXPECT_EQ(d.consumed, 1u);

    // "€" needs three bytes and only two are left.
    const Encoded e = encode({U'a', 0x20AC}, 3);
    EXPECT_EQ(e.result, ConvertResult::TARGET_EXHAUSTED);
    EXPECT_EQ(e.bytes, std::vector<UTF8>{0x61});
    EXPECT_EQ(e.consumed, 1u);
}

// Start and end pointers are equal here, which has to count as success and not as exhausted input.
TEST(ConvertUTFTest, EmptySourceIsOk) {
    EXPECT_EQ(decode({}).result, ConvertResult::OK);
    EXPECT_EQ(encode(U"").result, ConvertResult::OK);
}

}  // namespace
