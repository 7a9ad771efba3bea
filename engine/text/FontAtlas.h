#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Font;
class FontFreeType;
class Texture2D;

// Where one letter lies in an atlas page and how it sits on the line.
struct LetterDefinition {
    float u = 0;        // left edge in the page, points
    float v = 0;        // top edge in the page, points
    float width = 0;    // points
    float height = 0;   // points
    float offsetX = 0;  // pen position to the left edge, glyph pixels
    float offsetY = 0;  // line top down to the top edge, glyph pixels
    int32_t pageIndex = 0;
    bool valid = false;    // false: nothing to lay out (and no advance)
    int32_t xAdvance = 0;  // glyph pixels
    bool rotated = false;  // the rectangle holds the letter turned by 90 degrees
};

// The rendered letters of one font: pages of 512 x 512 pixels and a letter
// definition per character. TrueType atlases render letters into their pages
// on demand; bitmap and char-map fonts fill theirs once from their image.
//
// Each page lives in memory as a bitmap (one byte of coverage per pixel, or
// two — outline, then glyph — for an outlined font) whose new rows are sent to
// the page's texture after each batch of letters.
class FontAtlas : public Ref {
public:
    static constexpr int CacheTextureWidth = 512;
    static constexpr int CacheTextureHeight = 512;
    static const char* const CMD_PURGE_FONTATLAS;
    static const char* const CMD_RESET_FONTATLAS;

    explicit FontAtlas(Font* font);
    ~FontAtlas() override;

    void addLetter(char32_t character, const LetterDefinition& letter);
    // Copies the letter into `outLetter` and answers its valid flag; false
    // and `outLetter` untouched for a character with no letter.
    bool getLetter(char32_t character, LetterDefinition& outLetter) const;
    // Renders every character of `text` that has no letter yet (TrueType
    // fonts only); true when at least one new character was processed.
    bool prepareLetters(const std::u32string& text);

    std::unordered_map<char32_t, LetterDefinition> getLetters() const { return letters_; }
    void setLetters(const std::unordered_map<char32_t, LetterDefinition>& letters) {
        letters_ = letters;
    }
    // Scales sizes, offsets and advances (truncated) of every letter.
    void scaleLetters(float factor);

    // Retains `texture` and stores it as page `pageIndex`.
    void addTexture(Texture2D* texture, int pageIndex);
    // The page's texture; null when there is no such page (or it has none).
    Texture2D* getTexture(int pageIndex) const;
    int getPageCount() const { return static_cast<int>(textures_.size()); }

    float getLineHeight() const { return lineHeight_; }
    void setLineHeight(float height) { lineHeight_ = height; }
    Font* getFont() const { return font_; }
    // The TrueType font file's name without its directories; empty for
    // other fonts.
    std::string getFontName() const;

    // Forgets every letter and page and starts a fresh page 0.
    void reset();
    // For a TrueType atlas: reset, then tell listeners (purge, then reset
    // event, with the atlas as user data) so that they prepare again.
    void resetForPurge();

    // The page being filled, in memory: its index, its bitmap (rows of 512
    // pixels, 1 or 2 bytes each, null before the first page) and byte size.
    int getCurrentPage() const { return currentPage_; }
    const unsigned char* getCurrentPageData() const { return currentPageData_; }
    size_t getCurrentPageDataSize() const { return currentPageDataSize_; }

private:
    void startFirstPage();
    Texture2D* newPageTexture() const;
    // Character to the code the font renders, in text order, each once.
    void findNewCharacters(const std::u32string& text,
                           std::vector<std::pair<char32_t, uint32_t>>& outCharacters);
    void convertToGBK(const std::u32string& characters,
                      std::vector<std::pair<char32_t, uint32_t>>& outCharacters);
    void uploadPageRows(int startRow);
    void freePageBuffers();

    Font* font_ = nullptr;
    FontFreeType* fontFreeType_ = nullptr;
    std::map<int, Texture2D*> textures_;
    std::unordered_map<char32_t, LetterDefinition> letters_;
    float lineHeight_ = 0;
    void* iconv_ = nullptr;  // opened on first need; (void*)-1 after a failed open
    bool iconvTried_ = false;

    int currentPage_ = 0;
    float currentPageOrigX_ = 0;
    float currentPageOrigY_ = 0;
    int currentRowHeight_ = 0;
    unsigned char* currentPageData_ = nullptr;
    size_t currentPageDataSize_ = 0;
    unsigned char* currentPageDataRGBA_ = nullptr;
    size_t currentPageDataSizeRGBA_ = 0;

    int letterPadding_ = 0;
    int letterEdgeExtend_ = 0;
    int fontAscender_ = 0;
};

}  // namespace engine
