#pragma once

#include <string_view>

// Where a line of text may end, shared by every text layout so that a label
// drawn from a font atlas and text drawn by the system break alike.
//
// Chinese and Japanese are written without spaces and break between any two
// of their letters, except that no line may begin with a closing mark, a
// small kana or a prolonged-sound mark, and none may end with an opening
// mark. Korean separates its words with spaces and breaks only there.

namespace ct {

// Marks that stay on the line of the letter before them: closing brackets
// and quotes, stops and commas, iteration and prolonged-sound marks, small
// kana, and their full-width and half-width forms.
inline constexpr std::u32string_view kClosingMarks =
    U")]},.?!:;%’”…‥"
    U"、。々〉》」』】〕〗〙〛〞〟〻・ーヽヾゝゞ゛゜〜"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"！％），．：；？］｝～｠｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ";

// Marks that stay on the line of the letter after them.
inline constexpr std::u32string_view kOpeningMarks = U"([{‘“〈《「『【〔〖〘〚〝（［｛｟｢";

constexpr bool isClosingMark(char32_t c) {
    return kClosingMarks.find(c) != std::u32string_view::npos;
}

constexpr bool isOpeningMark(char32_t c) {
    return kOpeningMarks.find(c) != std::u32string_view::npos;
}

// Letters of scripts written without spaces: CJK marks, kana, ideographs and
// full-width forms. Hangul, its half-width forms included, is not among them.
constexpr bool breaksBetweenLetters(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x2FF0 && c <= 0x30FF) ||
           (c >= 0x3100 && c <= 0x312F) || (c >= 0x31A0 && c <= 0x31FF) ||
           (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF9F) || (c >= 0xFFE0 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0x1F004 && c <= 0x1F682);
}

// Whether a line may end after `before` when `after` follows it, for text
// without a space between the two.
constexpr bool mayBreakBetween(char32_t before, char32_t after) {
    if (isClosingMark(after) || isOpeningMark(before)) return false;
    return breaksBetweenLetters(before) || breaksBetweenLetters(after);
}

}  // namespace ct
