#pragma once

#include <cstdint>

namespace engine {

using UTF8 = uint8_t;
using UTF32 = char32_t;

enum class ConversionResult : int {
    OK = 0,
    SOURCE_EXHAUSTED = 1,  // the source ends inside a sequence
    TARGET_EXHAUSTED = 2,  // no room in the target for the next code point
    SOURCE_ILLEGAL = 3,    // an ill-formed sequence or a code point that is not allowed
};

enum class ConversionFlags : int {
    STRICT = 0,   // a surrogate code point stops the conversion
    LENIENT = 1,  // a surrogate code point becomes U+FFFD
};

// Converts UTF-8 to UTF-32 between the given pointers. Stops at the first
// truncated, ill-formed or overlong sequence (a surrogate counts as one when
// strict), leaving `sourceStart` at its first byte. A well-formed sequence for
// a code point above U+10FFFF is written as U+FFFD and the conversion goes
// on, answering SOURCE_ILLEGAL at the end. Both pointers are advanced past
// what was converted.
ConversionResult convertUTF8ToUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
                                    UTF32*& targetStart, UTF32* targetEnd, ConversionFlags flags);

// Converts UTF-32 to UTF-8 with the same results: a surrogate stops a strict
// conversion, and a code point above U+10FFFF is written as U+FFFD with
// SOURCE_ILLEGAL while the conversion goes on.
ConversionResult convertUTF32ToUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
                                    UTF8*& targetStart, UTF8* targetEnd, ConversionFlags flags);

}  // namespace engine
