#include "engine/text/utf/ConvertUTF.h"

#include <cstddef>

namespace engine {

namespace {

constexpr UTF32 kReplacementCharacter = 0xFFFD;
constexpr UTF32 kMaxCodePoint = 0x10FFFF;

bool isSurrogate(UTF32 codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}
bool isContinuation(UTF8 byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

ConversionResult convertUTF8ToUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
                                    UTF32*& targetStart, UTF32* targetEnd, ConversionFlags flags) {
    ConversionResult result = ConversionResult::OK;
    const UTF8* source = sourceStart;
    UTF32* target = targetStart;

    while (source < sourceEnd) {
        const UTF8 lead = *source;
        size_t trailing = 0;
        UTF32 codePoint = 0;
        UTF32 smallest = 0;  // below this the sequence is overlong
        if (lead < 0x80) {
            codePoint = lead;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            trailing = 1;
            codePoint = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            trailing = 2;
            codePoint = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            trailing = 3;
            codePoint = lead & 0x07;
            smallest = 0x10000;
        } else {
            // A stray continuation byte or a lead byte no sequence uses.
            result = ConversionResult::SOURCE_ILLEGAL;
            break;
        }

        const size_t available = static_cast<size_t>(sourceEnd - source) - 1;
        bool wellFormed = true;
        for (size_t i = 1; i <= trailing && i <= available; ++i) {
            if (!isContinuation(source[i])) {
                wellFormed = false;
                break;
            }
            codePoint = (codePoint << 6) | (source[i] & 0x3F);
        }
        if (!wellFormed) {
            result = ConversionResult::SOURCE_ILLEGAL;
            break;
        }
        if (available < trailing) {
            result = ConversionResult::SOURCE_EXHAUSTED;
            break;
        }
        if (codePoint < smallest) {
            result = ConversionResult::SOURCE_ILLEGAL;
            break;
        }
        if (target >= targetEnd) {
            result = ConversionResult::TARGET_EXHAUSTED;
            break;
        }
        if (isSurrogate(codePoint)) {
            if (flags == ConversionFlags::STRICT) {
                result = ConversionResult::SOURCE_ILLEGAL;
                break;
            }
            codePoint = kReplacementCharacter;
        } else if (codePoint > kMaxCodePoint) {
            result = ConversionResult::SOURCE_ILLEGAL;
            codePoint = kReplacementCharacter;
        }
        *target++ = codePoint;
        source += trailing + 1;
    }

    sourceStart = source;
    targetStart = target;
    return result;
}

ConversionResult convertUTF32ToUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
                                    UTF8*& targetStart, UTF8* targetEnd, ConversionFlags flags) {
    ConversionResult result = ConversionResult::OK;
    const UTF32* source = sourceStart;
    UTF8* target = targetStart;

    while (source < sourceEnd) {
        UTF32 codePoint = *source;
        bool replaced = false;
        if (isSurrogate(codePoint)) {
            if (flags == ConversionFlags::STRICT) {
                result = ConversionResult::SOURCE_ILLEGAL;
                break;
            }
            codePoint = kReplacementCharacter;
        } else if (codePoint > kMaxCodePoint) {
            codePoint = kReplacementCharacter;
            replaced = true;
        }

        const ptrdiff_t length = codePoint < 0x80      ? 1
                                 : codePoint < 0x800   ? 2
                                 : codePoint < 0x10000 ? 3
                                                       : 4;
        if (targetEnd - target < length) {
            result = ConversionResult::TARGET_EXHAUSTED;
            break;
        }
        switch (length) {
            case 1:
                target[0] = static_cast<UTF8>(codePoint);
                break;
            case 2:
                target[0] = static_cast<UTF8>(0xC0 | (codePoint >> 6));
                target[1] = static_cast<UTF8>(0x80 | (codePoint & 0x3F));
                break;
            case 3:
                target[0] = static_cast<UTF8>(0xE0 | (codePoint >> 12));
                target[1] = static_cast<UTF8>(0x80 | ((codePoint >> 6) & 0x3F));
                target[2] = static_cast<UTF8>(0x80 | (codePoint & 0x3F));
                break;
            default:
                target[0] = static_cast<UTF8>(0xF0 | (codePoint >> 18));
                target[1] = static_cast<UTF8>(0x80 | ((codePoint >> 12) & 0x3F));
                target[2] = static_cast<UTF8>(0x80 | ((codePoint >> 6) & 0x3F));
                target[3] = static_cast<UTF8>(0x80 | (codePoint & 0x3F));
                break;
        }
        target += length;
        ++source;
        if (replaced) result = ConversionResult::SOURCE_ILLEGAL;
    }

    sourceStart = source;
    targetStart = target;
    return result;
}

}  // namespace engine
