/*
 * Converts text between UTF-8 and UTF-32 in caller-supplied buffers, one code point per loop turn.
 * Decoding sizes a sequence from its first byte, checks it with isLegalUTF8Sequence, then
 * accumulates the bytes and subtracts a precomputed offset; encoding picks a length from the value
 * and fills the bytes from the last to the first. Both directions work on local copies of the
 * positions and write them back once at the end, so after an early stop the caller can resume from
 * them.
 */
#include "engine/text/utf/ConvertUTF.h"

#include <cstddef>

namespace engine::StringUtils {

namespace {

constexpr UTF32 kReplacementCharacter = 0xFFFD;
constexpr UTF32 kMaxCodePoint = 0x10FFFF;

bool isSurrogate(UTF32 codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// Number of bytes that follow a first byte. Bytes that cannot start a
// sequence get a count too; the legality test rejects them afterwards.
int trailingBytes(UTF8 first) {
    if (first < 0xC0) return 0;
    if (first < 0xE0) return 1;
    if (first < 0xF0) return 2;
    if (first < 0xF8) return 3;
    if (first < 0xFC) return 4;
    return 5;
}

// What the marker bits of a sequence with `extra` trailing bytes add up to
// while the bytes are accumulated six bits at a time; subtracting it leaves
// the payload. Bits shifted past 32 are lost, as in the accumulation itself.
constexpr UTF32 markerOffset(int extra) {
    // Worked for one trailing byte: 0xC0 << 6 is 0x3000, and the 0x80 marker of the second byte
    // makes it 0x3080.
    constexpr UTF32 firstByteMarks[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    UTF32 offset = extra * 6 < 32 ? firstByteMarks[extra] << (6 * extra) : 0;
    for (int k = 0; k < extra; ++k) offset += UTF32{0x80} << (6 * k);
    return offset;
}
constexpr UTF32 kOffsets[6] = {markerOffset(0), markerOffset(1), markerOffset(2),
                               markerOffset(3), markerOffset(4), markerOffset(5)};
static_assert(kOffsets[1] == 0x3080);
static_assert(kOffsets[3] == 0x03C82080);

// Indexed by the sequence length, so entry 0 is a filler; a one-byte sequence needs no marker
// bits.
constexpr UTF8 kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

}  // namespace

// Reads up to `length` bytes without knowing where the buffer ends, so the caller must have
// checked that they are there.
bool isLegalUTF8Sequence(const UTF8* source, int length) {
    if (length < 1 || length > 4) return false;
    const UTF8 first = source[0];
    if (length == 4 && (source[3] < 0x80 || source[3] > 0xBF)) return false;
    if (length >= 3 && (source[2] < 0x80 || source[2] > 0xBF)) return false;
    if (length >= 2) {
        const UTF8 second = source[1];
        if (second < 0x80 || second > 0xBF) return false;
        // These first bytes narrow the range of the second one, which rules
        // out overlong forms, surrogates and code points above U+10FFFF.
        switch (first) {
            // E0 followed by less than A0 would encode a value below 0x800, which fits in two
            // bytes.
            case 0xE0:
                if (second < 0xA0) return false;
                break;
            // ED followed by A0 or more would land in the surrogates, from 0xD800 on.
            case 0xED:
                if (second > 0x9F) return false;
                break;
            case 0xF0:
                if (second < 0x90) return false;
                break;
            case 0xF4:
                if (second > 0x8F) return false;
                break;
            default:
                break;
        }
    }
    // 0x80 to 0xBF are trailing bytes, and C0 or C1 could only start an overlong form of a value
    // below 0x80.
    if (first >= 0x80 && first < 0xC2) return false;
    return first <= 0xF4;
}

ConvertResult convertUTF8ToUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
                                 UTF32*& targetStart, UTF32* targetEnd, ConvertMode mode) {
    ConvertResult result = ConvertResult::OK;
    const UTF8* source = sourceStart;
    UTF32* target = targetStart;

    while (source < sourceEnd) {
        const int extra = trailingBytes(*source);
        // Must come before the legality test, which reads all extra + 1 bytes. With two bytes
        // left, a first byte of E2 has extra = 2 and stops here.
        if (extra >= sourceEnd - source) {
            result = ConvertResult::SOURCE_EXHAUSTED;
            break;
        }
        if (!isLegalUTF8Sequence(source, extra + 1)) {
            result = ConvertResult::SOURCE_ILLEGAL;
            break;
        }
        const UTF8* sequenceStart = source;
        UTF32 ch = 0;
        // For C3 A9 the sum is 0x30C0 + 0xA9 = 0x3169; taking off 0x3080 leaves 0xE9.
        for (int i = 0; i <= extra; ++i) ch = (ch << 6) + *source++;
        ch -= kOffsets[extra];

        if (target >= targetEnd) {
            // The bytes are already consumed at this point, so the position goes back to let a
            // later call decode the same sequence again.
            source = sequenceStart;
            result = ConvertResult::TARGET_EXHAUSTED;
            break;
        }
        if (ch <= kMaxCodePoint) {
            if (isSurrogate(ch)) {
                if (mode == ConvertMode::STRICT) {
                    source = sequenceStart;
                    result = ConvertResult::SOURCE_ILLEGAL;
                    break;
                }
                *target++ = kReplacementCharacter;
            } else {
                *target++ = ch;
            }
        } else {
            result = ConvertResult::SOURCE_ILLEGAL;
            *target++ = kReplacementCharacter;
        }
    }

    sourceStart = source;
    targetStart = target;
    return result;
}

ConvertResult convertUTF32ToUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
                                 UTF8*& targetStart, UTF8* targetEnd, ConvertMode mode) {
    ConvertResult result = ConvertResult::OK;
    const UTF32* source = sourceStart;
    UTF8* target = targetStart;

    while (source < sourceEnd) {
        UTF32 ch = *source;
        if (mode == ConvertMode::STRICT && isSurrogate(ch)) {
            result = ConvertResult::SOURCE_ILLEGAL;
            break;
        }
        ptrdiff_t length;
        if (ch < 0x80) {
            length = 1;
        } else if (ch < 0x800) {
            length = 2;
        } else if (ch < 0x10000) {
            length = 3;
        } else if (ch <= kMaxCodePoint) {
            length = 4;
        } else {
            // U+FFFD itself takes three bytes. The result set here survives later good code
            // points, though a full target still replaces it.
            length = 3;
            ch = kReplacementCharacter;
            result = ConvertResult::SOURCE_ILLEGAL;
        }
        // Checked for the whole sequence before the first byte is written, so the output never
        // ends in a partial one.
        if (targetEnd - target < length) {
            result = ConvertResult::TARGET_EXHAUSTED;
            break;
        }
        // Each turn takes the low six bits. U+20AC gives AC, then 82, and the remaining 2 joins
        // the mark E0 to make E2.
        for (ptrdiff_t i = length - 1; i > 0; --i) {
            target[i] = static_cast<UTF8>(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        target[0] = static_cast<UTF8>(ch | kFirstByteMark[length]);
        target += length;
        ++source;
    }

    sourceStart = source;
    targetStart = target;
    return result;
}

}  // namespace engine::StringUtils
