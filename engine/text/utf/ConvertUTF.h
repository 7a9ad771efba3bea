#pragma once

#include <cstdint>

namespace engine::StringUtils {

using UTF8 = uint8_t;
using UTF32 = char32_t;

enum class ConvertResult : int32_t {
    OK = 0,
    SOURCE_EXHAUSTED = 1,  // the input ends inside a sequence
    TARGET_EXHAUSTED = 2,  // the output area is full
    SOURCE_ILLEGAL = 3,    // an invalid sequence or code point
};

// STRICT is 0; any other value is lenient.
enum class ConvertMode : int32_t {
    STRICT = 0,
    LENIENT = 1,
};

// Converts UTF-8 to UTF-32 between the given positions. It stops at the first
// sequence that is truncated (SOURCE_EXHAUSTED) or not legal (SOURCE_ILLEGAL:
// overlong forms, surrogates, code points above U+10FFFF, five- and six-byte
// forms), and before a sequence that finds the output full; in each case the
// input position is left at that sequence's first byte. Both start positions
// are advanced past what was converted.
ConvertResult convertUTF8ToUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
                                 UTF32*& targetStart, UTF32* targetEnd, ConvertMode mode);

// True when the `length` bytes form one legal UTF-8 sequence; lengths outside
// 1 to 4 are never legal.
bool isLegalUTF8Sequence(const UTF8* source, int length);

// Converts UTF-32 to UTF-8. A surrogate stops a strict conversion before it
// (SOURCE_ILLEGAL) and is encoded like any other code point when lenient; a
// code point above U+10FFFF is written as U+FFFD, the result becomes
// SOURCE_ILLEGAL and the conversion goes on.
ConvertResult convertUTF32ToUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
                                 UTF8*& targetStart, UTF8* targetEnd, ConvertMode mode);

}  // namespace engine::StringUtils
