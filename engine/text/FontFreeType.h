#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/text/Font.h"

// FreeType's handle types, declared as FreeType itself declares them so that
// this header does not pull FreeType in.
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;
struct FT_BBox_;

namespace engine {

// The letters a TrueType atlas prepares when it is created.
enum class GlyphSet : int32_t {
    DYNAMIC = 0,          // none: letters are prepared as texts need them
    PRINTABLE_ASCII = 1,  // U+0021 to U+007E and the space
    LATIN_1 = 2,          // U+0021 to U+007E, U+00A1 to U+00FE and the space
    CUSTOM = 3,           // the characters of the custom glyph string
};

// A TrueType or OpenType font read through FreeType at one size, optionally
// with a stroked outline or rendered as a distance field. The FreeType
// library and each font file's bytes are shared by all fonts.
class FontFreeType : public Font {
public:
    // Null when the file cannot be read or opened, has no usable character
    // map, or the size cannot be set. Sizes are in points.
    static FontFreeType* create(const std::string& fontName, float fontSize, GlyphSet glyphSet,
                                const char* customGlyphs, bool distanceFieldEnabled = false,
                                float outlineSize = 0);
    // Closes the library and forgets every font file's bytes. Fonts that
    // outlive it keep their letters but render no new ones.
    static void releaseLibrary();
    static void shutdownRasteriser() { releaseLibrary(); }

    bool loadFace(const std::string& fontName, float fontSize);

    // The font's atlas, made on the first call. The atlas owns the font; the
    // font only points back at it.
    FontAtlas* createAtlas() override;
    std::unique_ptr<int[]> getKerningsForText(const std::u32string& text,
                                              int& outNumLetters) const override;
    int getPairKerning(char32_t first, char32_t second) const override;
    int getLineHeight() const override { return lineHeight_; }
    int getAscender() const;

    // Renders one glyph, `code` being in the selected encoding. Answers the
    // coverage bitmap (outWidth x outHeight bytes; two bytes a pixel, outline
    // then glyph, for an outlined font) or null, the glyph's rectangle in
    // pixels (origin y measured down from the baseline) and its advance. A
    // plain bitmap stays FreeType's (valid until the next glyph); an outlined
    // one is the caller's, from malloc, and copyGlyphToPage frees it.
    unsigned char* renderGlyph(uint64_t code, long& outWidth, long& outHeight, Rect& outRect,
                               int& xAdvance);
    // The stroked outline of one glyph as a coverage bitmap from malloc (the
    // caller frees it) and its grid-fitted box in 26.6 units; null when the
    // glyph has no outline to stroke.
    unsigned char* renderGlyphOutline(uint64_t code, FT_BBox_& outBox);
    // Writes a rendered glyph into an atlas page of 512-pixel rows at (x, y),
    // as a distance field, as outline pairs, or as plain coverage.
    void copyGlyphToPage(unsigned char* page, int x, int y, unsigned char* bitmap, long width,
                         long height) const;

    bool isDistanceFieldEnabled() const { return distanceFieldEnabled_; }
    // In pixels: the requested outline size times the content scale factor.
    float getOutlineSize() const { return outlineSize_; }
    // The selected character-map encoding (an FT_Encoding value).
    uint32_t getEncoding() const { return encoding_; }
    const std::string& getFontName() const { return fontName_; }
    GlyphSet getGlyphSet() const { return glyphSet_; }
    FontAtlas* getAtlas() const { return atlas_; }
    // The open face; null when none is open or the library was released.
    FT_Face getFace() const;
    // Whether the font's character map has a glyph of its own for the code
    // point (FreeType draws the empty box of glyph 0 for one it lacks).
    // Fonts read through another encoding than Unicode answer true.
    bool hasGlyph(char32_t codePoint) const;

protected:
    FontFreeType(bool distanceFieldEnabled, float outlineSize);
    ~FontFreeType() override;

private:
    friend class FontAtlas;

    // The face, or null when none is open or the library it came from has
    // been released since.
    FT_Face face() const;
    // Points at a gray coverage copy when FreeType rendered the glyph in
    // another layout (monochrome, colour, padded rows).
    unsigned char* grayBitmap(long& width, long& height);
    // Gives back this font's count in its file's shared bytes.
    void releaseFaceData();

    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    uint32_t encoding_;
    std::string fontName_;
    bool distanceFieldEnabled_ = false;
    float outlineSize_ = 0;
    int lineHeight_ = 0;
    FontAtlas* atlas_ = nullptr;
    GlyphSet glyphSet_ = GlyphSet::DYNAMIC;
    std::string customGlyphs_;
    // The library starts that made face_ and stroker_, and the generation
    // of shared bytes this font counts in.
    uint64_t faceGeneration_ = 0;
    uint64_t strokerGeneration_ = 0;
    uint64_t dataGeneration_ = 0;
    bool faceDataHeld_ = false;
    std::vector<unsigned char> grayCopy_;
};

}  // namespace engine
