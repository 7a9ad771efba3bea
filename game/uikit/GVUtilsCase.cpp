// Upper case by code point, for banners and titles in
// every language the game ships: a byte-wise toupper would split UTF-8
// sequences and leave every non-ASCII letter alone.
#include "engine/base/StringUtils.h"
#include "game/uikit/GVUtils.h"

namespace {

// Pairs laid out upper, lower, upper, lower from `first` (even offsets are
// the capitals) up to and including `last`.
char32_t pairedUpper(char32_t c, char32_t first, char32_t last) {
    if (c < first || c > last) return 0;
    return ((c - first) % 2 == 1) ? c - 1 : c;
}

char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return U'I';  // Turkish dotless i
    if (c == 0x17F) return U'S';
    if (char32_t u = pairedUpper(c, 0x100, 0x12F)) return u;
    if (c == 0x130) return c;
    if (char32_t u = pairedUpper(c, 0x132, 0x137)) return u;
    if (c >= 0x139 && c <= 0x148) return (c % 2 == 0) ? c - 1 : c;
    if (char32_t u = pairedUpper(c, 0x14A, 0x177)) return u;
    if (c >= 0x179 && c <= 0x17E) return (c % 2 == 0) ? c - 1 : c;
    // Greek.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (char32_t u = pairedUpper(c, 0x460, 0x481)) return u;
    if (char32_t u = pairedUpper(c, 0x48A, 0x4BF)) return u;
    if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    if (char32_t u = pairedUpper(c, 0x4D0, 0x52F)) return u;
    // Latin Extended Additional (Vietnamese and others).
    if (char32_t u = pairedUpper(c, 0x1E00, 0x1E95)) return u;
    if (char32_t u = pairedUpper(c, 0x1EA0, 0x1EFF)) return u;
    return c;
}

template <typename Map>
std::string mapCodePoints(const std::string& text, Map map, bool asciiFallback) {
    std::u32string wide;
    if (!engine::StringUtils::UTF8ToUTF32(text, wide)) {
        // Not valid UTF-8: only ASCII bytes are touched, as they can never
        // be part of a longer sequence.
        std::string out = text;
        if (asciiFallback) {
            for (char& c : out) {
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            }
        }
        return out;
    }
    for (char32_t& c : wide) c = map(c);
    std::string out;
    if (!engine::StringUtils::UTF32ToUTF8(wide, out)) return text;
    return out;
}

}  // namespace

std::string GVUtils::toUpperCase(const std::string& text) {
    return mapCodePoints(text, upperOf, true);
}


