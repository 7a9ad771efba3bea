#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"

namespace {

namespace StringUtils = engine::StringUtils;

TEST(StringUtilsTest, FormatsLikePrintf) {
    EXPECT_EQ(StringUtils::format("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
}

TEST(StringUtilsTest, FormatKeepsEveryCharacterAroundTheFirstBufferSize) {
    for (size_t length : {511u, 512u, 513u, 5000u}) {
        const std::string text(length, 'q');
        EXPECT_EQ(StringUtils::format("%s", text.c_str()), text) << length;
    }
}

TEST(StringUtilsTest, FormatsLongTextWithEveryArgumentIntact) {
    // The second pass must read the arguments afresh.
    const std::string head(600, 'a');
    const std::string result = StringUtils::format("%s|%d|%s|%c", head.c_str(), 42, "tail", 'z');
    EXPECT_EQ(result, head + "|42|tail|z");
}

std::string logged;
void captureLog(const char* line) {
    logged += line;
}

TEST(StringUtilsTest, FormatGivesUpOnAFormattingError) {
    // In the C locale a non-ASCII wide character cannot be converted, so
    // every pass fails however large the buffer grows.
    logged.clear();
    const engine::LogForwarder previous = engine::setLogForwarder(&captureLog);
    testing::internal::CaptureStdout();
    const std::string result = StringUtils::format("%ls", L"\u00e9");
    testing::internal::GetCapturedStdout();
    engine::setLogForwarder(previous);
    EXPECT_EQ(result, "");
    EXPECT_EQ(logged, "StringUtils::format error: cannot format \"%ls\"\n");
}

TEST(StringUtilsTest, UTF8ToUTF32ConvertsValidText) {
    std::u32string out;
    EXPECT_TRUE(StringUtils::UTF8ToUTF32("a\xE2\x82\xAC\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, (std::u32string{U'a', 0x20AC, 0x1F600}));

    out = U"old";
    EXPECT_TRUE(StringUtils::UTF8ToUTF32("", out));
    EXPECT_TRUE(out.empty());
}

TEST(StringUtilsTest, UTF8ToUTF32RejectsBadTextAndKeepsTheOutput) {
    const char* const bad[] = {
        "\xC3\x28",          // ill-formed continuation
        "ab\xE2\x82",        // truncated
        "\xC0\xAF",          // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
    };
    for (const char* text : bad) {
        std::u32string out = U"previous";
        EXPECT_FALSE(StringUtils::UTF8ToUTF32(text, out)) << text;
        EXPECT_EQ(out, U"previous");
    }
}

TEST(StringUtilsTest, UTF32ToUTF8) {
    std::string out;
    EXPECT_TRUE(StringUtils::UTF32ToUTF8(U"a\u20AC\U0001F600", out));
    EXPECT_EQ(out, "a\xE2\x82\xAC\xF0\x9F\x98\x80");

    for (const std::u32string& bad : {std::u32string{0xD800}, std::u32string{U'a', 0x110000}}) {
        out = "previous";
        EXPECT_FALSE(StringUtils::UTF32ToUTF8(bad, out));
        EXPECT_EQ(out, "previous");
    }
}

TEST(StringUtilsTest, UnicodeClasses) {
    for (char32_t ch : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029,
                        0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(StringUtils::isUnicodeSpace(ch)) << std::hex << static_cast<uint32_t>(ch);
    }
    for (char32_t ch : {0x08, 0x0E, 0x41, 0x200B, 0x2060}) {
        EXPECT_FALSE(StringUtils::isUnicodeSpace(ch)) << std::hex << static_cast<uint32_t>(ch);
    }

    for (char32_t ch :
         {0x2E80, 0x3042, 0x4E2D, 0x9FBF, 0xAC00, 0xD7AF, 0xF900, 0xFE30, 0x1F004, 0x1F682}) {
        EXPECT_TRUE(StringUtils::isCJKUnicode(ch)) << std::hex << static_cast<uint32_t>(ch);
    }
    for (char32_t ch : {0x41, 0x2E7F, 0x2FE0, 0x9FC0, 0xD7B0, 0xFE50, 0x1F003, 0x1F683}) {
        EXPECT_FALSE(StringUtils::isCJKUnicode(ch)) << std::hex << static_cast<uint32_t>(ch);
    }

    for (char32_t ch : {0xA0, 0x2007, 0x202F, 0x2060}) {
        EXPECT_TRUE(StringUtils::isUnicodeNonBreaking(ch)) << std::hex << static_cast<uint32_t>(ch);
    }
    for (char32_t ch : {0x20, 0x2008, 0x3000}) {
        EXPECT_FALSE(StringUtils::isUnicodeNonBreaking(ch))
            << std::hex << static_cast<uint32_t>(ch);
    }
}

}  // namespace
