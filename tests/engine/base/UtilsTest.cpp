#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Utils.h"

namespace {

using engine::LanguageType;
namespace utils = engine::utils;

TEST(UtilsTest, NextPowerOfTwo) {
    const std::pair<unsigned int, unsigned int> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}, {0x80000000u, 0x80000000u},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(utils::nextPOT(x), expected) << x;
}

TEST(UtilsTest, AtofKeepsSevenDecimals) {
    EXPECT_DOUBLE_EQ(utils::atof("3.14159265"), 3.1415926);
    EXPECT_DOUBLE_EQ(utils::atof("12"), 12.0);
    EXPECT_DOUBLE_EQ(utils::atof("-0.5abc"), -0.5);
    EXPECT_DOUBLE_EQ(utils::atof("1.5e3"), 1500.0);
    EXPECT_EQ(utils::atof(nullptr), 0.0);
    EXPECT_EQ(utils::atof("abc"), 0.0);
}

TEST(UtilsTest, AtofHandlesTextLongerThanItsBuffer) {
    // Only the first 255 characters are read; a point beyond the first 248
    // does not cut the fraction.
    const std::string longInteger(300, '1');
    EXPECT_DOUBLE_EQ(utils::atof(longInteger.c_str()), std::stod(std::string(255, '1')));

    const std::string lateDot = std::string(249, '0') + "1.23456789";
    EXPECT_DOUBLE_EQ(utils::atof(lateDot.c_str()), 1.2345);  // cut at 255 characters only
}

TEST(UtilsTest, WallClockAgrees) {
    const double seconds = utils::gettime();
    const int64_t milliseconds = utils::getTimeInMilliseconds();
    EXPECT_GT(seconds, 1.6e9);
    EXPECT_NEAR(static_cast<double>(milliseconds) / 1000.0, seconds, 60.0);
}

TEST(UtilsTest, LanguageFromTheFirstTwoLetters) {
    const std::pair<const char*, LanguageType> cases[] = {
        {"en", LanguageType::ENGLISH},     {"zh-Hans", LanguageType::CHINESE},
        {"fr", LanguageType::FRENCH},      {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},      {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},       {"ru", LanguageType::RUSSIAN},
        {"ko", LanguageType::KOREAN},      {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN},   {"pt-BR", LanguageType::PORTUGUESE},
        {"ptx", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN},   {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH},     {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN},    {"bg", LanguageType::BULGARIAN},
        {"be", LanguageType::BELARUSIAN},  {"FR", LanguageType::ENGLISH},
        {"f", LanguageType::ENGLISH},      {"", LanguageType::ENGLISH},
        {"sv", LanguageType::ENGLISH},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(utils::getLanguageTypeByISO2(code), expected) << code;
    }
    EXPECT_EQ(static_cast<int>(LanguageType::PORTUGUESE), 11);
    EXPECT_EQ(static_cast<int>(LanguageType::BELARUSIAN), 19);
    EXPECT_EQ(utils::getLanguageTypeByISO2(nullptr), LanguageType::ENGLISH);
}

TEST(UtilsTest, ParseIntegerList) {
    EXPECT_EQ(utils::parseIntegerList("1 2  -3\n+4"), (std::vector<int>{1, 2, -3, 4}));
    EXPECT_EQ(utils::parseIntegerList(""), std::vector<int>{});
    // Reading stops at the first text that is not a number.
    EXPECT_EQ(utils::parseIntegerList("5 x 6"), std::vector<int>{5});
    EXPECT_EQ(utils::parseIntegerList("7,8"), std::vector<int>{7});
    // An out-of-range number is kept as strtol clamps it, and reading goes on.
    const std::vector<int> clamped = utils::parseIntegerList("99999999999999999999 9");
    ASSERT_EQ(clamped.size(), 2u);
    EXPECT_EQ(clamped[1], 9);
    EXPECT_EQ(errno, 0);
}

TEST(UtilsTest, EngineVersion) {
    EXPECT_STREQ(engine::engineVersion(), "engine-4.0");
}

}  // namespace
