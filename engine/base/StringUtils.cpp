#include "engine/base/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/text/utf/ConvertUTF.h"

namespace engine::StringUtils {

namespace {

constexpr size_t kInitialFormatSize = 512;
// A formatting error rarely goes away with a bigger buffer, so the growing
// retries stop here instead of eating all memory.
constexpr int kMaxFormatErrorRetries = 8;

// Runs one of the UTF converters over the whole input into a worst-case
// sized work string; `output` only changes when everything converted.
template <typename From, typename To, typename Converter>
bool utfConvert(const From& input, To& output, size_t unitsPerInputUnit, Converter convert) {
    using SourceUnit = std::remove_pointer_t<typename Converter::source_pointer>;
    using TargetUnit = std::remove_pointer_t<typename Converter::target_pointer>;

    if (input.empty()) {
        output.clear();
        return true;
    }

    To work(input.size() * unitsPerInputUnit, 0);
    const SourceUnit* source = reinterpret_cast<const SourceUnit*>(input.data());
    const SourceUnit* sourceEnd = source + input.size();
    TargetUnit* targetBegin = reinterpret_cast<TargetUnit*>(work.data());
    TargetUnit* target = targetBegin;
    if (convert(source, sourceEnd, target, targetBegin + work.size()) != ConvertResult::OK) {
        return false;
    }
    work.resize(static_cast<size_t>(target - targetBegin));
    output = std::move(work);
    return true;
}

struct FromUTF8 {
    using source_pointer = const UTF8*;
    using target_pointer = UTF32*;
    ConvertResult operator()(const UTF8*& source, const UTF8* sourceEnd, UTF32*& target,
                                UTF32* targetEnd) const {
        return convertUTF8ToUTF32(source, sourceEnd, target, targetEnd, ConvertMode::STRICT);
    }
};

struct FromUTF32 {
    using source_pointer = const UTF32*;
    using target_pointer = UTF8*;
    ConvertResult operator()(const UTF32*& source, const UTF32* sourceEnd, UTF8*& target,
                                UTF8* targetEnd) const {
        return convertUTF32ToUTF8(source, sourceEnd, target, targetEnd, ConvertMode::STRICT);
    }
};

}  // namespace

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);

    std::string text(kInitialFormatSize, '\0');
    int errorRetries = 0;
    for (;;) {
        // The argument list is consumed by each pass, so every pass gets its own copy.
        va_list pass;
        va_copy(pass, args);
        const int length = std::vsnprintf(text.data(), text.size() + 1, format, pass);
        va_end(pass);

        if (length >= 0 && static_cast<size_t>(length) <= text.size()) {
            text.resize(static_cast<size_t>(length));
            break;
        }
        if (length >= 0) {
            // Too long: the next pass has exactly the room it asked for.
            text.resize(static_cast<size_t>(length));
            continue;
        }
        if (errorRetries++ == kMaxFormatErrorRetries) {
            log("StringUtils::format error: cannot format \"%s\"", format);
            text.clear();
            break;
        }
        text.resize(text.size() * 3 / 2);
    }

    va_end(args);
    return text;
}

bool UTF8ToUTF32(const std::string& utf8, std::u32string& outUtf32) {
    return utfConvert(utf8, outUtf32, 1, FromUTF8{});
}

bool UTF32ToUTF8(const std::u32string& utf32, std::string& outUtf8) {
    return utfConvert(utf32, outUtf8, 4, FromUTF32{});
}

bool isUnicodeSpace(char32_t ch) {
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 ||
           ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 ||
           ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

bool isCJKUnicode(char32_t ch) {
    return (ch >= 0x2E80 && ch <= 0x2FDF)        // radicals, Kangxi radicals
           || (ch >= 0x2FF0 && ch <= 0x31BF)     // description characters, kana, Bopomofo, Hangul
           || (ch >= 0x31C0 && ch <= 0x4DFF)     // strokes, enclosed, extension A, hexagrams
           || (ch >= 0x4E00 && ch <= 0x9FBF)     // unified ideographs
           || (ch >= 0xAC00 && ch <= 0xD7AF)     // Hangul syllables
           || (ch >= 0xF900 && ch <= 0xFAFF)     // compatibility ideographs
           || (ch >= 0xFE30 && ch <= 0xFE4F)     // compatibility forms
           || (ch >= 0x1F004 && ch <= 0x1F682);  // game symbols and pictographs
}

bool isUnicodeNonBreaking(char32_t ch) {
    return ch == 0x00A0 || ch == 0x2007 || ch == 0x202F || ch == 0x2060;
}

}  // namespace engine::StringUtils
