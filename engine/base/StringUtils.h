#pragma once

#include <string>

namespace engine::StringUtils {

// printf-style formatting into a new string. A format the C library cannot
// render (for instance a wide character with no encoding in the current
// locale) is logged and gives the empty string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Strict conversions between UTF-8 and UTF-32. An ill-formed or truncated
// sequence, a surrogate or a code point above U+10FFFF fails: the answer is
// false and the output is left as it was.
bool UTF8ToUTF32(const std::string& utf8, std::u32string& outUtf32);
bool UTF32ToUTF8(const std::u32string& utf32, std::string& outUtf8);

// Character classes used by line breaking.
bool isUnicodeSpace(char32_t ch);
bool isCJKUnicode(char32_t ch);
bool isUnicodeNonBreaking(char32_t ch);

}  // namespace engine::StringUtils
