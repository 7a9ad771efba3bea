/*
 * Packs rendered glyphs onto texture pages and records where each character went. prepareLetters
 * does the main work: it picks the characters not yet known, renders them, copies them side by
 * side into a page buffer in memory and uploads the rows it touched. The write position, row
 * height and page number are kept between calls, so later text goes on where earlier text stopped.
 * Only FreeType fonts are rendered here; for other fonts, letters and pages come in through
 * addLetter and addTexture.
 */
#include "engine/text/FontAtlas.h"

#include <ft2build.h>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include FT_FREETYPE_H

#include "engine/base/EventDispatcher.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/FontTextures.h"
#include "engine/text/TextServices.h"

namespace engine {

const char* const FontAtlas::CMD_PURGE_FONTATLAS = "__engine_PURGE_FONTATLAS";
const char* const FontAtlas::CMD_RESET_FONTATLAS = "__engine_RESET_FONTATLAS";

namespace {

constexpr int kPageWidth = FontAtlas::CacheTextureWidth;
constexpr int kPageHeight = FontAtlas::CacheTextureHeight;
constexpr size_t kPagePixels = static_cast<size_t>(kPageWidth) * kPageHeight;
// What iconv_open returns on failure. It differs from null, so both have to be ruled out before
// the converter is used or closed.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Code points that are never drawn (controls, joiners, marks of direction,
// the zero-width no-break space ligatures leave behind): no font needs them.
bool isInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// A letter the font lacks draws as an empty box: said once per font file
// and letter for the whole run, however many atlases, labels and frames ask.
void reportMissingGlyph(const std::string& fontName, char32_t c) {
    // Allocated once and never freed, so it is still usable by code that runs while static objects
    // are being destroyed.
    static std::set<std::pair<std::string, char32_t>>* reported =
        new std::set<std::pair<std::string, char32_t>>();
    // emplace reports false for a pair already in the set, which ends repeated reports here.
    if (!reported->emplace(fontName, c).second) return;
    std::string letter;
    StringUtils::UTF32ToUTF8(std::u32string(1, c), letter);
    log("FontAtlas: missing glyph U+%04X \"%s\" in %s", static_cast<unsigned>(c), letter.c_str(),
        fontName.c_str());
}

}  // namespace

FontAtlas::FontAtlas(Font* font) : font_(font) {
    font_->retain();
    // Null for other kinds of font; the remaining methods test this pointer to tell whether the
    // atlas can render glyphs itself.
    fontFreeType_ = dynamic_cast<FontFreeType*>(font_);
    if (fontFreeType_) {
        lineHeight_ = static_cast<float>(fontFreeType_->getLineHeight());
        fontAscender_ = fontFreeType_->getAscender();
        // One blank pixel on each side of a glyph.
        letterEdgeExtend_ = 2;
        // Three pixels on each side, the same margin makeDistanceField adds around a bitmap.
        if (fontFreeType_->isDistanceFieldEnabled()) letterPadding_ = 6;
        const float outline = fontFreeType_->getOutlineSize();
        // The outline adds its thickness both above and below the line.
        if (outline > 0) lineHeight_ += 2 * outline;
    }
}

FontAtlas::~FontAtlas() {
    // The font must not hand this atlas out again should it outlive it.
    if (fontFreeType_ && fontFreeType_->atlas_ == this) fontFreeType_->atlas_ = nullptr;
    // Must follow the access to atlas_ above, as this may be the last reference to the font.
    font_->release();
    auto* textures = FontTextures::getInstance();
    for (auto& [index, texture] : textures_) {
        if (texture) textures->release(texture);
    }
    freePageBuffers();
    if (iconv_ && iconv_ != kNoConverter) iconv_close(static_cast<iconv_t>(iconv_));
}

// Clears the pointers along with the memory: prepareLetters takes a null currentPageData_ to mean
// that no page has been started.
void FontAtlas::freePageBuffers() {
    std::free(currentPageData_);
    currentPageData_ = nullptr;
    currentPageDataSize_ = 0;
    std::free(currentPageDataRGBA_);
    currentPageDataRGBA_ = nullptr;
    currentPageDataSizeRGBA_ = 0;
}

// The texture starts out zeroed, so rows that have not been uploaded yet are blank. Outlined fonts
// need four bytes per pixel, others one. Returns null when the temporary buffer cannot be
// allocated.
Texture2D* FontAtlas::newPageTexture() const {
    const bool rgba = fontFreeType_ && fontFreeType_->getOutlineSize() > 0;
    const size_t length = rgba ? kPagePixels * 4 : kPagePixels;
    auto* zeros = static_cast<unsigned char*>(std::calloc(length, 1));
    if (!zeros) return nullptr;
    Texture2D* texture =
        FontTextures::getInstance()->newPageTexture(zeros, length, rgba, kPageWidth, kPageHeight);
    std::free(zeros);
    return texture;
}

void FontAtlas::startFirstPage() {
    freePageBuffers();
    currentPageDataSize_ = kPagePixels;
    if (fontFreeType_ && fontFreeType_->getOutlineSize() > 0) {
        // An outlined page keeps two bytes per pixel in memory; the RGBA buffer is where
        // uploadPageRows expands them.
        currentPageDataSize_ = kPagePixels * 2;
        currentPageDataSizeRGBA_ = kPagePixels * 4;
        currentPageDataRGBA_ =
            static_cast<unsigned char*>(std::calloc(currentPageDataSizeRGBA_, 1));
    }
    currentPageData_ = static_cast<unsigned char*>(std::calloc(currentPageDataSize_, 1));

    // The atlas's reference is the one the new texture comes with.
    Texture2D* page = newPageTexture();
    const auto found = textures_.find(0);
    if (found != textures_.end() && found->second)
        FontTextures::getInstance()->release(found->second);
    textures_[0] = page;
}

void FontAtlas::reset() {
    auto* textures = FontTextures::getInstance();
    for (auto& [index, texture] : textures_) {
        if (texture) textures->release(texture);
    }
    // Has to happen before startFirstPage, which would otherwise find page 0 still listed and
    // release it a second time.
    textures_.clear();
    currentRowHeight_ = 0;
    currentPage_ = 0;
    currentPageOrigX_ = 0;
    currentPageOrigY_ = 0;
    letters_.clear();
    startFirstPage();
}

// Starts the atlas over and then tells listeners, passing the atlas along. When the events arrive
// it has a blank first page and no letters, so text laid out with it needs preparing again. Does
// nothing for fonts that cannot render their glyphs again here.
void FontAtlas::resetForPurge() {
    if (!fontFreeType_) return;
    reset();
    if (EventDispatcher* dispatcher = textServices::getEventDispatcher()) {
        dispatcher->dispatchCustomEvent(CMD_PURGE_FONTATLAS, this);
        dispatcher->dispatchCustomEvent(CMD_RESET_FONTATLAS, this);
    }
}

void FontAtlas::addLetter(char32_t character, const LetterDefinition& letter) {
    letters_[character] = letter;
}

bool FontAtlas::getLetter(char32_t character, LetterDefinition& outLetter) const {
    const auto found = letters_.find(character);
    if (found == letters_.end()) return false;
    outLetter = found->second;
    // A known letter that cannot be shown still fills outLetter, although the result is false.
    return outLetter.valid;
}

void FontAtlas::scaleLetters(float factor) {
    for (auto& [character, letter] : letters_) {
        letter.width *= factor;
        letter.height *= factor;
        letter.offsetX *= factor;
        letter.offsetY *= factor;
        // The advance is a whole number and is cut, not rounded: 7 scaled by 1.5 gives 10.
        letter.xAdvance = static_cast<int32_t>(static_cast<float>(letter.xAdvance) * factor);
    }
}

void FontAtlas::addTexture(Texture2D* texture, int pageIndex) {
    auto* textures = FontTextures::getInstance();
    // Retained before the old texture is released, so adding the texture that is already on that
    // page does not destroy it.
    if (texture) textures->retain(texture);
    const auto found = textures_.find(pageIndex);
    if (found != textures_.end() && found->second) textures->release(found->second);
    textures_[pageIndex] = texture;
}

Texture2D* FontAtlas::getTexture(int pageIndex) const {
    const auto found = textures_.find(pageIndex);
    return found == textures_.end() ? nullptr : found->second;
}

// Strips the directory: "fonts/a.ttf" gives "a.ttf". A backslash counts as a separator only when
// the name has no forward slash.
std::string FontAtlas::getFontName() const {
    if (!fontFreeType_) return "";
    const std::string& name = fontFreeType_->getFontName();
    auto slash = name.rfind('/');
    if (slash == std::string::npos) slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void FontAtlas::convertToGBK(const std::u32string& characters,
                             std::vector<std::pair<char32_t, uint32_t>>& outCharacters) {
    // Room for two bytes per character. It starts zeroed, so whatever the conversion does not
    // reach reads as code 0.
    std::vector<char> gbk(characters.size() * 2, 0);
    if (!iconvTried_) {
        // Set before the attempt, so a failed open is logged once and not tried again for this
        // atlas.
        iconvTried_ = true;
        iconv_ = iconv_open("GBK//TRANSLIT", "UTF-32LE");
        if (iconv_ == kNoConverter) log("FontAtlas: cannot convert text to GBK");
    }
    if (iconv_ && iconv_ != kNoConverter) {
        // The text is UTF-32 in this machine's order; the converter reads
        // little-endian.
        std::vector<char> input(characters.size() * 4);
        for (size_t i = 0; i < characters.size(); ++i) {
            const uint32_t ch = characters[i];
            for (int b = 0; b < 4; ++b)
                input[i * 4 + b] = static_cast<char>((ch >> (8 * b)) & 0xFF);
        }
        char* in = input.data();
        size_t inLeft = input.size();
        char* out = gbk.data();
        size_t outLeft = gbk.size();
        // With null buffers iconv returns to its initial state, so an earlier conversion that
        // stopped midway cannot affect this one.
        iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
        iconv(static_cast<iconv_t>(iconv_), &in, &inLeft, &out, &outLeft);
    }

    size_t position = 0;
    for (const char32_t ch : characters) {
        if (ch <= 0xFF) {
            outCharacters.emplace_back(ch, ch);
            position += 1;
        } else {
            uint32_t code = 0;
            if (position + 1 < gbk.size()) {
                // The first byte is the high one: 0xB0 0xA1 becomes 0xB0A1.
                code = (static_cast<uint32_t>(static_cast<unsigned char>(gbk[position])) << 8) |
                       static_cast<unsigned char>(gbk[position + 1]);
            }
            outCharacters.emplace_back(ch, code);
            position += 2;
        }
    }
}

// Lists the characters of text that letters_ does not hold yet, each with the code the font looks
// it up by. fontFreeType_ must not be null. For an encoding other than the two below the list
// stays empty, so prepareLetters adds nothing.
void FontAtlas::findNewCharacters(const std::u32string& text,
                                  std::vector<std::pair<char32_t, uint32_t>>& outCharacters) {
    std::u32string newCharacters;
    if (letters_.empty()) {
        newCharacters = text;
    } else {
        for (const char32_t ch : text) {
            if (letters_.find(ch) == letters_.end()) newCharacters.push_back(ch);
        }
    }
    if (newCharacters.empty()) return;

    std::vector<std::pair<char32_t, uint32_t>> codes;
    switch (fontFreeType_->getEncoding()) {
        case FT_ENCODING_GB2312:
            convertToGBK(newCharacters, codes);
            break;
        case FT_ENCODING_UNICODE:
            for (const char32_t ch : newCharacters) codes.emplace_back(ch, ch);
            break;
        default:
            return;
    }
    // Each character once, the first time it appears.
    std::unordered_set<char32_t> seen;
    // A new character can occur several times in one text, because letters_ is not filled until
    // later. Without this step "aba" would put a on the page twice.
    for (const auto& entry : codes) {
        if (seen.insert(entry.first).second) outCharacters.push_back(entry);
    }
}

// Returns true only when at least one character was added to letters_; false also covers text
// whose characters are all known already.
bool FontAtlas::prepareLetters(const std::u32string& text) {
    if (!fontFreeType_) return false;
    if (!currentPageData_) startFirstPage();
    if (!currentPageData_) return false;

    std::vector<std::pair<char32_t, uint32_t>> characters;
    findNewCharacters(text, characters);
    if (characters.empty()) return false;

    const bool outlined = fontFreeType_->getOutlineSize() > 0;
    const float scale = textServices::getContentScaleFactor();
    const int halfPadding = letterPadding_ / 2;
    const int halfEdge = letterEdgeExtend_ / 2;
    // The first row to upload. It is the top of the row in progress, so glyphs an earlier call put
    // there are sent again along with the new ones.
    int startRow = static_cast<int>(currentPageOrigY_);

    for (const auto& [character, code] : characters) {
        // Invisible characters are only kept out of the log; they are rendered and stored like the
        // others.
        if (!isInvisible(character) && !fontFreeType_->hasGlyph(code)) {
            reportMissingGlyph(fontFreeType_->getFontName(), character);
        }
        long bitmapWidth = 0;
        long bitmapHeight = 0;
        Rect rect;
        int advance = 0;
        unsigned char* bitmap =
            fontFreeType_->renderGlyph(code, bitmapWidth, bitmapHeight, rect, advance);

        LetterDefinition letter;
        // The space taken on the page, margins included: a 20 pixel wide glyph with a distance
        // field takes 20 + 6 + 2 = 28.
        const float glyphWidth = rect.size.width + letterPadding_ + letterEdgeExtend_;
        const float glyphHeight = rect.size.height + letterPadding_ + letterEdgeExtend_;
        const bool fitsAPage = glyphWidth <= kPageWidth && glyphHeight <= kPageHeight;
        if (bitmap && bitmapWidth >= 1 && bitmapHeight >= 1 && !fitsAPage) {
            log("FontAtlas: glyph %u of %s is too large for a page", static_cast<unsigned>(code),
                fontFreeType_->getFontName().c_str());
            // An outlined glyph's bitmap is a heap block that has to be freed here, since it will
            // not reach copyGlyphToPage.
            if (outlined) std::free(bitmap);
            // Sends the glyph to the branch without a picture, where it keeps its advance, so the
            // text after it stays in place.
            bitmap = nullptr;
        }
        if (bitmap && bitmapWidth >= 1 && bitmapHeight >= 1) {
            // The stored rectangle includes the margins, so its corner moves out by half of them:
            // 3 + 1 = 4 pixels with a distance field.
            letter.offsetX = rect.origin.x - halfPadding - halfEdge;
            letter.offsetY = rect.origin.y + fontAscender_ - halfPadding - halfEdge;

            // The glyph does not fit in the rest of the row: the next row starts below the tallest
            // glyph of this one.
            if (currentPageOrigX_ + glyphWidth > kPageWidth) {
                currentPageOrigY_ += currentRowHeight_;
                currentRowHeight_ = 0;
                currentPageOrigX_ = 0;
                // Room is checked once per row, using the line height plus margins rather than the
                // height of this glyph.
                if (currentPageOrigY_ + lineHeight_ + letterPadding_ + letterEdgeExtend_ >=
                    kPageHeight) {
                    // Must come before the buffer is cleared and the page number goes up, because
                    // it reads both. The position is already below the last row and the row height
                    // is 0, so exactly the finished rows are sent.
                    uploadPageRows(startRow);
                    currentPageOrigY_ = 0;
                    std::memset(currentPageData_, 0, currentPageDataSize_);
                    ++currentPage_;
                    textures_[currentPage_] = newPageTexture();
                    startRow = 0;
                }
            }
            currentRowHeight_ =
                std::max(currentRowHeight_,
                         static_cast<int>(letterPadding_ + bitmapHeight + letterEdgeExtend_));

            // Placed one pixel in from the corner, which leaves the blank edge free around the
            // glyph.
            fontFreeType_->copyGlyphToPage(
                currentPageData_, static_cast<int>(halfEdge + currentPageOrigX_),
                static_cast<int>(halfEdge + currentPageOrigY_), bitmap, bitmapWidth, bitmapHeight);

            // Page positions and sizes are stored divided by the content scale: at scale 2, pixel
            // 100 becomes 50.
            letter.u = currentPageOrigX_ / scale;
            letter.v = currentPageOrigY_ / scale;
            letter.width = glyphWidth / scale;
            letter.height = glyphHeight / scale;
            letter.pageIndex = currentPage_;
            letter.valid = true;
            letter.xAdvance = advance;
            letter.rotated = false;

            // One more pixel separates neighbouring glyphs.
            currentPageOrigX_ += glyphWidth + 1;
        } else {
            // A character without a picture, such as a space, still counts as valid when it moves
            // the text along.
            letter.valid = advance != 0;
            letter.xAdvance = advance;
            currentPageOrigX_ += 1;
        }
        // Stored even when it is not valid, so that findNewCharacters does not pick it for
        // rendering again.
        letters_[character] = letter;
    }

    uploadPageRows(startRow);
    return true;
}

// Sends the rows from startRow down to the bottom of the row in progress to the current page's
// texture. With that row at 40, a row height of 30 and startRow 40, rows 40 to 69 are sent.
void FontAtlas::uploadPageRows(int startRow) {
    const int rows =
        std::min(static_cast<int>(currentPageOrigY_) + currentRowHeight_, kPageHeight) - startRow;
    // Nothing to send, for instance when the new characters had no pictures and the row is still
    // empty.
    if (rows < 1 || startRow < 0) return;
    Texture2D* texture = getTexture(currentPage_);
    auto* textures = FontTextures::getInstance();
    const size_t pixels = static_cast<size_t>(rows) * kPageWidth;
    const size_t firstPixel = static_cast<size_t>(startRow) * kPageWidth;

    if (fontFreeType_ && fontFreeType_->getOutlineSize() > 0) {
        // The expanded rows are written from the start of this buffer, while the source is read
        // from startRow on.
        std::memset(currentPageDataRGBA_, 0, pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned char* pair = currentPageData_ + (firstPixel + i) * 2;
            unsigned char* rgba = currentPageDataRGBA_ + i * 4;
            // The first byte of a pair goes to red and the second to alpha; green and blue stay 0.
            rgba[0] = pair[0];
            rgba[3] = pair[1];
        }
        textures->updatePageTexture(texture, currentPageDataRGBA_, 0, startRow, kPageWidth, rows);
    } else {
        // One byte per pixel matches the texture, and full-width rows lie next to each other, so
        // the page buffer can be passed without a copy.
        textures->updatePageTexture(texture, currentPageData_ + firstPixel, 0, startRow, kPageWidth,
                                    rows);
    }
}

}  // namespace engine
