/*
 * Turns text keys into the player's language and draws texts as labels. A lookup that finds the
 * text table empty loads the current language's file into two shared tables, one of plain texts
 * and one of lists of variants; the reset hook given to the save game empties both, so the next
 * lookup loads again. The label functions share one builder, which takes colour tags out of the
 * text, lays out what is left and then tints the tagged letters. The tables have no lock, so
 * lookups, loads and resets belong on one thread.
 */
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/StringUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontDefinition.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"
#include "engine/text/TrueTypeConfig.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

namespace {

// The process-wide language tables: filled from one language file on first
// lookup, emptied when the player changes the language.
std::map<std::string, std::string>& textTable() {
    // A function-local static is built at its first use, so the table also exists for code that
    // runs during static initialisation.
    static std::map<std::string, std::string> table;
    return table;
}

std::map<std::string, std::vector<std::string>>& listTable() {
    static std::map<std::string, std::vector<std::string>> table;
    return table;
}

int currentLanguage() { return GameSave::getInstance()->getLanguage(); }

const char* const kArabicFont = "fonts/NotoSansArabic-Bold.ttf";

std::string trim(const std::string& text, const char* characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::string trimBlanks(const std::string& text) { return trim(text, " \t"); }

// The characters are a set, not a sequence: any run of them at the front goes, in whatever order
// they stand. The same holds for trim and stripBack.
std::string stripFront(const std::string& text, const char* characters) {
    const size_t first = text.find_first_not_of(characters);
    return first == std::string::npos ? "" : text.substr(first);
}

std::string stripBack(const std::string& text, const char* characters) {
    const size_t last = text.find_last_not_of(characters);
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty string is found at every
// position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// With two or more values this takes one draw from the shared integer stream, so looking up a text
// with variants moves the replayable random sequence on. A single value takes no draw, as
// randomInt returns at once when its bounds are equal.
std::string randomElement(const std::vector<std::string>& values) {
    if (values.empty()) return "";
    return values[size_t(GVUtils::randomInt(0, int(values.size()) - 1))];
}

// A colour tag: "<color=" and three three-digit fields at 7, 11 and 15, the
// whole tag 19 characters long.
constexpr size_t kOpenTagLength = 19;
// The tag for color=255,128,000 counts 7 characters, then 11 for the fields and their separators,
// then 1 for the bracket: 19. The fields are read at fixed places, so small values need leading
// zeros.
const std::u32string kOpenTag = U"<color=";
const std::u32string kCloseTag = U"</color>";

// The caller has checked that the closing tag starts behind the whole opening tag, so the three
// positions exist. Reading stops at the first character that is not a digit, and larger numbers
// wrap to a byte: 300 becomes 44.
uint8_t componentAt(const std::u32string& text, size_t at) {
    std::string digits;
    for (size_t i = at; i < at + 3; ++i) digits.push_back(char(text[i] & 0x7f));
    return uint8_t(std::atoi(digits.c_str()) & 0xff);
}

using ColourRanges = std::map<std::pair<size_t, size_t>, engine::Color3B>;

// Takes the colour tags out of `text` and records what they coloured. A tag
// that is cut off, or whose closing tag is missing or comes too early, ends
// the search: the rest of the text is shown as written.
std::string extractColourRanges(const std::string& text, ColourRanges& ranges) {
    std::u32string letters;
    // Positions are counted in code points, so an accented or Chinese letter counts as one. Text
    // that cannot be converted is returned with its tags still in it.
    if (!engine::StringUtils::UTF8ToUTF32(text, letters)) return text;
    // Each round removes one pair of tags and searches again from the front, so the text before
    // the next opening tag is already free of handled tags and its position needs no correction.
    for (size_t open = letters.find(kOpenTag); open != std::u32string::npos;
         open = letters.find(kOpenTag)) {
        // This is the first closing tag of the whole text, so a stray one in front of the opening
        // tag also ends the search.
        const size_t close = letters.find(kCloseTag);
        if (close == std::u32string::npos || close < open + kOpenTagLength) break;
        const engine::Color3B colour(componentAt(letters, open + 7),
                                     componentAt(letters, open + 11),
                                     componentAt(letters, open + 15));
        // Stored as start and length. With "Hi " before the opening tag and "you" inside it, open
        // is 3 and close is 3 + 19 + 3 = 25, which gives (3, 3): three letters from index 3.
        ranges.emplace(std::make_pair(open, close - open - kOpenTagLength), colour);
        // The closing tag goes first; erasing the opening tag before it would move the closing one
        // 19 places forward and make its position wrong.
        letters.erase(close, kCloseTag.size());
        letters.erase(open, kOpenTagLength);
    }
    std::string out;
    engine::StringUtils::UTF32ToUTF8(letters, out);
    return out;
}

engine::Label* makeTaggedLabel(const std::string& text, const std::string& fontFile, int size,
                               const engine::Color3B& color, const engine::Size& dimensions,
                               int hAlignment, int vAlignment, float x, float y, float anchorX,
                               float anchorY) {
    ColourRanges ranges;
    const std::string plain = extractColourRanges(text, ranges);
    // The alignment numbers are cast without a check, so callers must pass values that the
    // engine's enums define.
    const auto h = engine::TextHAlignment(hAlignment);
    const auto v = engine::TextVAlignment(vAlignment);
    engine::Label* label = engine::Label::createWithTTF(plain, fontFile, float(size), dimensions,
                                                        h, v);
    if (label == nullptr) {
        engine::log("GVUtils: font \"%s\" missing, label drawn with the system font",
                    fontFile.c_str());
        label = engine::Label::create();
        if (label == nullptr) return nullptr;
        label->setSystemFontSize(float(size));
        label->setDimensions(dimensions.width, dimensions.height);
        label->setAlignment(h, v);
        label->setString(plain);
    }
    label->setTextColor(engine::Color4B(color.r, color.g, color.b, 255));
    label->setPosition(engine::Vec2(x, y));
    label->setAnchorPoint(engine::Vec2(anchorX, anchorY));
    // Right-to-left layout reorders the letters, so runs measured in the
    // written order would colour the wrong ones: they stay uncoloured.
    if (label->getEffectiveTextDirection() == engine::Label::RIGHT_TO_LEFT) return label;
    for (const auto& [range, colour] : ranges) {
        for (size_t i = range.first; i < range.first + range.second; ++i) {
            // An index for which the label has no letter sprite gives null and is passed over; the
            // rest of the range is still coloured.
            if (engine::LabelLetter* letter = label->getLetterSprite(int32_t(i))) {
                letter->setColor(colour);
            }
        }
    }
    return label;
}

}  // namespace

engine::Label* GVUtils::createLabel(const std::string& text, const std::string& fontFile, int size,
                                    const engine::Color3B& color, const engine::Size& dimensions,
                                    float x, float y, float anchorX, float anchorY) {
    return makeTaggedLabel(text, fontFile, size, color, dimensions, 0, 0, x, y, anchorX, anchorY);
}

engine::Label* GVUtils::createLabelWithDimensions(const std::string& text,
                                                  const std::string& fontFile, int size,
                                                  const engine::Color3B& color,
                                                  const engine::Size& dimensions, int hAlignment,
                                                  int vAlignment, float x, float y, float anchorX,
                                                  float anchorY) {
    return makeTaggedLabel(text, fontFile, size, color, dimensions, hAlignment, vAlignment, x, y,
                           anchorX, anchorY);
}

engine::Label* GVUtils::createLabelWithShadow(const std::string& text, const std::string& fontFile,
                                              int size, const engine::Color3B& color,
                                              const engine::Color3B& overlayColor,
                                              const engine::Color4B& outlineColor,
                                              const engine::Size& dimensions, int outlineSize,
                                              float x, float y, int hAlignment) {
    engine::Label* label = createLabel(text, fontFile, size, color, dimensions, x, y, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    // Outline, overflow and alignment have to be set before the shadow is made, because
    // addLabelShadow lays the label out and reads its height.
    label->enableOutline(outlineColor, outlineSize);
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setAlignment(engine::TextHAlignment(hAlignment), engine::TextVAlignment::CENTER);

    engine::Label* copy = addLabelShadow(label, overlayColor, outlineSize, 0.5f);
    // A label without its shadow is still usable, so it is returned as it is.
    if (copy == nullptr) return label;
    const engine::Size labelSize = label->getContentSize();
    const engine::Size copySize = copy->getContentSize();
    float dx = 0;
    // The shift from the centred position. In a box 200 wide, a copy 80 wide gives 60, which
    // alignment 0 turns into -60 and alignment 2 keeps. Alignment 1, or a box without a width,
    // leaves the copy centred.
    if (hAlignment != 1 && dimensions.width > 0) {
        dx = (dimensions.width - copySize.width) * 0.5f;
        if (hAlignment == 0) dx = -dx;
    }
    // The copy's anchor is (0, 1), so this sets its left and top edges, replacing the position
    // from addLabelShadow. With label width 200 and copy width 80, a shift of -60 puts the left
    // edge at 0 and a shift of 60 puts it at 120, flush with the box on either side. Its lower
    // edge lies on the label's middle line.
    copy->setPosition(engine::Vec2(dx + labelSize.width * 0.5f - copySize.width * 0.5f,
                                   labelSize.height * 0.5f + copySize.height));
    label->addChild(copy);
    return label;
}

// The copy is returned without a parent: the caller has to add it to the label, whose own
// coordinates its position is given in. Its top edge starts out "drop" below the top of the label.
engine::Label* GVUtils::addLabelShadow(engine::Label* label, const engine::Color3B& color,
                                       int drop, float heightFactor) {
    if (label == nullptr) return nullptr;
    // Laid out first, so that the copy takes the size the label is drawn at:
    // a label that shrinks to fit its box would otherwise get a copy at the
    // size it asked for, standing out of the box.
    label->getContentSize();
    const engine::TrueTypeConfig& config = label->getTrueTypeConfig();
    // A label built in this file holds its text with the tags already removed, so the copy has one
    // colour throughout, even where the label has tinted words.
    engine::Label* copy =
        createLabel(label->getString(), config.fontFile, int(config.fontSize), color,
                    engine::Size(0, 0), 0, label->getContentSize().height - float(drop), 0, 1);
    if (copy == nullptr) return nullptr;
    // The width setting is kept and the height becomes a share of the laid-out height: 40 with a
    // factor of 0.5 gives 20.
    copy->setDimensions(copy->getDimensions().width, copy->getContentSize().height * heightFactor);
    copy->setAdditionalKerning(label->getAdditionalKerning());
    copy->setCascadeOpacityEnabled(true);
    return copy;
}

namespace {

// A text key (capitals, digits and underscores, such as "UI_PAUSE_TITLE")
// with no text in the table is shown to the player as it is: said once per
// key, so a missing text is found without flooding the log. Anything else
// passed through (a number, a name, a text already translated) is not a key.
void reportMissingText(const std::string& key) {
    // "UI_PAUSE_TITLE" passes; "OK" fails for its length and "Level_1" for its small letters.
    const bool looksLikeKey =
        key.size() > 2 && key.find('_') != std::string::npos && key.front() >= 'A' && key.front() <= 'Z' &&
        key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
    if (!looksLikeKey) return;
    // Allocated and not freed, so the set is still there for a lookup made while other statics are
    // destroyed at exit.
    static std::set<std::string>* reported = new std::set<std::string>();
    if (!reported->insert(key).second) return;
    engine::log("GVUtils: no text for the key \"%s\"; the key is shown", key.c_str());
}

}  // namespace

// Later finds win over earlier ones: the text of key, then a pick from its list, then the text of
// secondKey, then a pick from its list. An empty string does not displace an earlier find. If key
// has "Play" and secondKey has no entry, the answer is "Play"; if nothing is found, key itself
// comes back.
std::string GVUtils::localize(const std::string& key, const std::string& secondKey) {
    auto& texts = textTable();
    auto& lists = listTable();
    // An empty text table stands for "not loaded yet". If the file is missing, the table stays
    // empty and each further lookup tries the file again. The two references stay valid, because
    // the load fills these same tables.
    if (texts.empty()) loadLocalizationFile(getLocalizationFileName(currentLanguage()));

    std::string answer;
    const auto take = [&answer](const std::string& found) {
        if (!found.empty()) answer = found;
    };
    if (auto it = texts.find(key); it != texts.end()) take(it->second);
    if (auto it = lists.find(key); it != lists.end()) take(randomElement(it->second));
    if (!secondKey.empty()) {
        if (auto it = texts.find(secondKey); it != texts.end()) take(it->second);
        if (auto it = lists.find(secondKey); it != lists.end()) {
            const std::string picked = randomElement(it->second);
            if (!picked.empty()) return picked;
        }
    }
    if (!answer.empty()) return answer;
    reportMissingText(key);
    return key;
}

std::string GVUtils::getLocalizedString(const std::string& key, const std::string& secondKey) {
    return localize(key, secondKey);
}

// Nothing is loaded here; the next localize call does that for the language then set. Labels
// already made keep their old text.
void GVUtils::resetLocalization() {
    textTable().clear();
    listTable().clear();
}

namespace {

// A new language chosen through the save game reloads the texts.
const bool kTextResetInstalled = [] {
    // This runs as a static initialiser, in no fixed order with those of other files, so
    // setTextReset must not depend on anything they set up.
    GameSave::setTextReset([] { GVUtils::resetLocalization(); });
    return true;
}();

}  // namespace

// Adds to the tables without clearing them, one entry a line. The first entry for a key stays: a
// duplicate further down, or in a second file loaded on top, is ignored.
void GVUtils::loadLocalizationFile(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string contents = files->getStringFromFile(files->fullPathForFilename(file));
    if (contents.empty()) {
        engine::log("GVUtils: localisation file \"%s\" missing or empty", file.c_str());
        return;
    }
    auto& texts = textTable();
    auto& lists = listTable();
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        const std::string line = contents.substr(start, end - start);
        start = end + 1;

        // The marks count anywhere in the line, also inside the quotes, so a text containing two
        // slashes cannot be stored.
        if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // The character before "=" (the blank of `"KEY" = "text";`) is not
        // part of the key.
        const std::string key =
            trim(trimBlanks(line.substr(0, equals == 0 ? 0 : equals - 1)), "\"");
        // The line is split at its first equals sign, so further ones stay in the text. What
        // follows loses its outer blanks and then the semicolon, leaving the quoted text.
        std::string value = stripBack(trimBlanks(line.substr(equals + 1)), ";");

        // A quote directly followed by a bracket marks a list. From "["a","b"]" the two strips
        // leave a","b, which splits at the comma into a" and "b; trimming the quotes gives a and
        // b.
        if (value.size() >= 2 && value[0] == '"' && value[1] == '[') {
            value = stripBack(stripFront(value, "[\""), "]\"");
            replaceAll(value, "\\n", "\n");
            std::vector<std::string> pieces;
            // Every comma separates, also one inside quotes, so a variant cannot contain a comma.
            // An empty piece is stored as well; when localize draws it, the pick is ignored.
            size_t from = 0;
            for (;;) {
                const size_t comma = value.find(',', from);
                const std::string piece =
                    value.substr(from, comma == std::string::npos ? std::string::npos
                                                                  : comma - from);
                pieces.push_back(trim(trimBlanks(piece), "\""));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            lists.emplace(key, std::move(pieces));
        } else if (!value.empty() && value[0] == '"') {
            value = stripFront(value, "\"");
            const size_t lastQuote = value.rfind('"');
            if (lastQuote == std::string::npos) {
                // No closing quote: the line is not a text, so it is left out.
                engine::log("GVUtils: \"%s\" in \"%s\" has no closing quote", key.c_str(),
                            file.c_str());
                continue;
            }
            // Everything from the last quote on goes, including what follows it. Escaped quotes
            // further in survive the cut and become plain ones below: Say \"hi\" ends up as Say
            // "hi".
            value.erase(lastQuote);
            replaceAll(value, "\\n", "\n");
            replaceAll(value, "\\\"", "\"");
            texts.emplace(key, std::move(value));
        }
    }
}

// The language number is the index into this array, so the order of the entries must not change: 7
// is Localized_tr and 14 is Localized_ar. A number outside the array falls back to Localized_en.
std::string GVUtils::getLocalizationFileName(int language) {
    static const char* const kFiles[] = {
        "Localized_en", "Localized_en-gb", "Localized_sp",    "Localized_de",
        "Localized_fr", "Localized_fr-ca", "Localized_it",    "Localized_tr",
        "Localized_pt-br", "Localized_ru", "Localized_ko",    "Localized_ja",
        "Localized_zh-tw", "Localized_zh-cn", "Localized_ar", "Localized_nl",
    };
    if (language < 0 || language >= int(std::size(kFiles))) return kFiles[0];
    return kFiles[language];
}

std::string GVUtils::getFontPath(const std::string& style) {
    // The number styles are settled before the language is looked at, so digits keep the same font
    // in every language.
    if (style == "numbers") return "fonts/Freeroad Regular.ttf";
    if (style == "numbers-bold") return "fonts/Freeroad Bold.ttf";
    if (style == "numbers-bold-italic") return "fonts/Freeroad Bold Italic.ttf";
    // These are the indexes of the array in getLocalizationFileName: 7 and 9 for tr and ru, 10 and
    // 11 for ko and ja, 12 and 13 for zh-tw and zh-cn. Both places have to change together. For
    // these languages the requested style is ignored.
    switch (currentLanguage()) {
        case 7:
        case 9:
            return "fonts/PTSans-Bold.ttf";
        case 10:
        case 11:
            return "fonts/NotoSansCJKjp-Black.otf";
        case 12:
        case 13:
            return "fonts/NotoSansCJKsc-Black.otf";
        case kLanguageArabic:
            return kArabicFont;
        default:
            // Here the style is a file name and is appended unchanged, so it must bring its own
            // extension.
            return "fonts/" + style;
    }
}

float GVUtils::getArabicLabelOffset(engine::Label* label) {
    if (label == nullptr) return 0;
    const engine::FontAtlas* atlas = label->getFontAtlas();
    // A label without an atlas passes an empty font name, which matches neither Arabic name, so
    // its offset is 0.
    return getArabicOffsetForFont(atlas != nullptr ? atlas->getFontName() : "",
                                  label->getRenderingFontSize());
}

float GVUtils::getArabicOffsetForFont(const std::string& fontName, float fontSize) {
    if (currentLanguage() != kLanguageArabic) return 0;
    // The font can be given by its path or by its bare file name, so both are compared. A size of
    // 40 then gives -20.
    if (fontName != kArabicFont && fontName != "NotoSansArabic-Bold.ttf") return 0;
    return -0.5f * fontSize;
}

// The position comes back unchanged whatever the font, as the size does in adjustFontSize.
engine::Vec2 GVUtils::adjustFontOffset(const std::string& /*fontFile*/, float x, float y) {
    return engine::Vec2(x, y);
}

int GVUtils::adjustFontSize(int size, const std::string& /*fontFile*/) { return size; }

// Works on whole UTF-8 sequences, since each of these small letters takes two bytes. Plain a to z
// and accented letters not in the list stay as they are. The dotless i becomes a plain one-byte I,
// so the result can be shorter than the input.
std::string GVUtils::upperCaseAccentedLetters(const std::string& text) {
    static const std::pair<const char*, const char*> kPairs[] = {
        {"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"}, {"ú", "Ú"}, {"ñ", "Ñ"},
        {"ô", "Ô"}, {"ö", "Ö"}, {"ã", "Ã"}, {"ç", "Ç"}, {"ş", "Ş"}, {"ğ", "Ğ"},
        {"ü", "Ü"}, {"ä", "Ä"}, {"à", "À"}, {"ı", "I"},
    };
    std::string out = text;
    for (const auto& [lower, upper] : kPairs) replaceAll(out, lower, upper);
    return out;
}

// Changes the text in place. Only a to z are raised, and only a space starts a new word: "new
// game-mode" becomes "New Game-mode". A word that begins with an accented letter stays as it is.
void GVUtils::capitalizeWords(std::string& text) {
    if (text.empty()) return;
    const auto upper = [](char c) {
        return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    };
    text[0] = upper(text[0]);
    // The bound keeps the letter after the space inside the string, so a space at the very end is
    // not followed any further.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ' ') text[i + 1] = upper(text[i + 1]);
    }
}
