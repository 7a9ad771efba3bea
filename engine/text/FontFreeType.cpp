/*
 * Opens font files through FreeType and turns characters into coverage bitmaps, metrics and
 * kerning, which a font atlas copies into its pages. One library handle and one cache of file
 * bytes serve all fonts; two generation counters record when either was dropped, and a font
 * compares its own stamps with them before it uses a handle. create loads a face first;
 * renderGlyph then yields a bitmap for copyGlyphToPage, which also frees it when the font is
 * outlined. The shared state has no lock.
 */
#include "engine/text/FontFreeType.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/DistanceField.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TextServices.h"

namespace engine {

namespace {

constexpr int kPageWidth = FontAtlas::CacheTextureWidth;
constexpr int kPageHeight = FontAtlas::CacheTextureHeight;

// Usable only while libraryInitialised is true; releaseLibrary resets both together.
FT_Library library = nullptr;
bool libraryInitialised = false;
// Counts library starts, so that a font can tell whether its face and
// stroker belong to the library that is open now.
uint64_t libraryGeneration = 0;

// One font file's bytes and the number of fonts holding them. FT_New_Memory_Face reads from this
// buffer without copying it, so an entry must outlive every face opened on it.
struct FaceData {
    Data bytes;
    int32_t useCount = 0;
};
std::unordered_map<std::string, FaceData> faceDataCache;
// Counts the times the shared bytes were dropped, so that a font from before
// a release never gives back a count that a newer font took.
uint64_t faceDataGeneration = 0;

// A failed start leaves the flag false, so the next call tries again. A restart after
// releaseLibrary raises the generation, say from 1 to 2, and faces stamped 1 are then known to be
// dead.
bool initLibrary() {
    if (!libraryInitialised && FT_Init_FreeType(&library) == 0) {
        libraryInitialised = true;
        ++libraryGeneration;
    }
    return libraryInitialised;
}

std::u32string glyphSetCharacters(GlyphSet set) {
    std::u32string characters;
    // 94 characters, or 95 with the space added below; LATIN_1 adds another 94 and so comes to
    // 189.
    for (char32_t ch = 0x21; ch <= 0x7E; ++ch) characters.push_back(ch);
    if (set == GlyphSet::LATIN_1) {
        for (char32_t ch = 0xA1; ch <= 0xFE; ++ch) characters.push_back(ch);
    }
    characters.push_back(U' ');
    return characters;
}

// Copies `width` x `height` pixels of `bytesPerPixel` bytes from a bitmap
// into a page of 512 x 512 such pixels at (x, y), dropping what falls outside.
void copyClipped(unsigned char* page, int x, int y, const unsigned char* bitmap, long width,
                 long height, int bytesPerPixel) {
    if (width <= 0 || height <= 0) return;
    // First bitmap column that lands on the page: x = -3 gives 3, and an x of 0 or more gives 0.
    const long left = std::max(0L, -static_cast<long>(x));
    // One past the last column that fits: on a 512-pixel page, x = 500 and width 20 give 12, so
    // columns 0 to 11 are copied.
    const long right = std::min(width, static_cast<long>(kPageWidth) - x);
    if (right <= left) return;
    for (long row = 0; row < height; ++row) {
        // Rows above the page are skipped one by one, but the first row below it ends the loop, as
        // later rows lie lower still.
        const long pageRow = y + row;
        if (pageRow < 0) continue;
        if (pageRow >= kPageHeight) break;
        // x + left is never negative because left is at least -x. Offsets are counted in pixels
        // and scaled to bytes last.
        std::memcpy(page + (pageRow * kPageWidth + x + left) * bytesPerPixel,
                    bitmap + (row * width + left) * bytesPerPixel,
                    static_cast<size_t>(right - left) * bytesPerPixel);
    }
}

}  // namespace

FontFreeType* FontFreeType::create(const std::string& fontName, float fontSize, GlyphSet glyphSet,
                                   const char* customGlyphs, bool distanceFieldEnabled,
                                   float outlineSize) {
    auto* font = new FontFreeType(distanceFieldEnabled, outlineSize);
    font->glyphSet_ = glyphSet;
    // A null string counts as an empty one; the other glyph sets ignore the argument.
    if (glyphSet == GlyphSet::CUSTOM) font->customGlyphs_ = customGlyphs ? customGlyphs : "";
    if (!font->loadFace(fontName, fontSize)) {
        // The destructor gives back the count that loadFace took in the shared bytes, even when
        // loading failed halfway.
        font->release();
        return nullptr;
    }
    font->autorelease();
    return font;
}

// Makes the stroker once for the font's life; only the face is left to loadFace. Without a stroker
// outlineSize_ still stands, and renderGlyphOutline answers null.
FontFreeType::FontFreeType(bool distanceFieldEnabled, float outlineSize)
    : encoding_(FT_ENCODING_UNICODE), distanceFieldEnabled_(distanceFieldEnabled) {
    if (outlineSize > 0) {
        if (distanceFieldEnabled_) {
            // A distance field is made from one coverage channel; an outlined
            // glyph has two. The outline wins.
            log("FontFreeType: a font cannot have both an outline and a distance field");
            distanceFieldEnabled_ = false;
        }
        outlineSize_ = outlineSize * textServices::getContentScaleFactor();
        if (initLibrary() && FT_Stroker_New(library, &stroker_) == 0) {
            strokerGeneration_ = libraryGeneration;
            // The radius is in 26.6 fixed point: an outline of 2 at scale factor 1 is passed as
            // 128.
            FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(outlineSize_ * 64),
                           FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        } else {
            stroker_ = nullptr;
        }
    }
}

// Handles from an earlier library generation must not reach FreeType again: closing the library
// destroyed its faces, and a stroker still refers to the closed library. The file bytes are given
// back last because an open face reads from them.
FontFreeType::~FontFreeType() {
    if (libraryInitialised) {
        if (stroker_ && strokerGeneration_ == libraryGeneration) FT_Stroker_Done(stroker_);
        if (face_ && faceGeneration_ == libraryGeneration) FT_Done_Face(face_);
    }
    releaseFaceData();
}

// Harmless to call twice, as faceDataHeld_ is cleared first. It looks the entry up by fontName_,
// so loadFace must call it before storing a new name.
void FontFreeType::releaseFaceData() {
    if (!faceDataHeld_) return;
    faceDataHeld_ = false;
    // The count went with the cleared cache; an entry of the same name made since then counts
    // newer fonts only.
    if (dataGeneration_ != faceDataGeneration) return;
    const auto found = faceDataCache.find(fontName_);
    // With two fonts on one file the first release leaves a count of 1 and the bytes stay; the
    // second brings it to 0 and frees them.
    if (found != faceDataCache.end() && --found->second.useCount <= 0) faceDataCache.erase(found);
}

// face_ keeps its old value after releaseLibrary, so methods that need the face ask here instead
// of testing the pointer.
FT_Face FontFreeType::face() const {
    if (!face_ || !libraryInitialised || faceGeneration_ != libraryGeneration) return nullptr;
    return face_;
}

FT_Face FontFreeType::getFace() const {
    return face();
}

bool FontFreeType::hasGlyph(char32_t codePoint) const {
    FT_Face ftFace = face();
    // A font without a live face answers true as well, so a false always means that the character
    // map was searched.
    if (!ftFace || encoding_ != FT_ENCODING_UNICODE) return true;
    return FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(codePoint)) != 0;
}

// Works through bytes, face, character map and size, and stores the face in face_ only when all
// four succeed. A failure leaves face_ null, but the count in the shared bytes is kept until the
// next load or the destructor.
bool FontFreeType::loadFace(const std::string& fontName, float fontSize) {
    // A second load replaces the first.
    if (face()) FT_Done_Face(face_);
    face_ = nullptr;
    releaseFaceData();

    fontName_ = fontName;
    auto found = faceDataCache.find(fontName);
    if (found != faceDataCache.end()) {
        ++found->second.useCount;
    } else {
        found = faceDataCache.emplace(fontName, FaceData{}).first;
        // The entry is counted even when the read fails. Its null bytes stay for other fonts of
        // that name until the last holder lets go; after that the file is read afresh.
        found->second.useCount = 1;
        found->second.bytes = FileUtils::getInstance()->getDataFromFile(fontName);
    }
    faceDataHeld_ = true;
    dataGeneration_ = faceDataGeneration;
    const Data& bytes = found->second.bytes;
    if (bytes.isNull()) {
        log("FontFreeType: cannot read font file %s", fontName.c_str());
        return false;
    }

    // The result is not needed, since the flag is tested below. The 0 passed when opening selects
    // the first face of the file.
    initLibrary();
    FT_Face face = nullptr;
    if (!libraryInitialised ||
        FT_New_Memory_Face(library, bytes.getBytes(), static_cast<FT_Long>(bytes.getSize()), 0,
                           &face) != 0) {
        log("FontFreeType: cannot open font file %s", fontName.c_str());
        return false;
    }

    // Fonts without a Unicode map, such as some symbol fonts, fall back to their first map with a
    // known encoding. Codes given to renderGlyph are then in that encoding.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Encoding encoding = FT_ENCODING_NONE;
        for (FT_Int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding != FT_ENCODING_NONE) {
                encoding = face->charmaps[i]->encoding;
                break;
            }
        }
        if (encoding == FT_ENCODING_NONE || FT_Select_Charmap(face, encoding) != 0) {
            log("FontFreeType: %s has no usable character map", fontName.c_str());
            // The face is still only a local here, so each failure from this point on has to close
            // it itself.
            FT_Done_Face(face);
            return false;
        }
        encoding_ = encoding;
    }

    // 26.6 fixed point at 72 dpi, where a point is a pixel: 12 points at scale factor 2 give 1536,
    // which is 24 pixels.
    const double size =
        static_cast<double>(fontSize * 64.0f * textServices::getContentScaleFactor());
    // The range is tested before the casts because converting NaN or an oversized value to an
    // integer is undefined.
    if (!std::isfinite(size) || size < 0 || size > 2147483647.0 ||
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(size), static_cast<FT_F26Dot6>(size), 72,
                         72) != 0) {
        log("FontFreeType: cannot set size %g for %s", static_cast<double>(fontSize),
            fontName.c_str());
        FT_Done_Face(face);
        return false;
    }

    face_ = face;
    faceGeneration_ = libraryGeneration;
    // The descender is negative below the baseline, so subtracting adds it: 1216 and -320 give
    // 1536, which is 24 pixels.
    lineHeight_ =
        static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    return true;
}

void FontFreeType::releaseLibrary() {
    if (!libraryInitialised) return;
    // Closing the library also closes its faces, so it must come before the bytes they read are
    // dropped. libraryGeneration rises only at the next start; until then the cleared flag makes
    // face() answer null.
    FT_Done_FreeType(library);
    library = nullptr;
    faceDataCache.clear();
    ++faceDataGeneration;
    libraryInitialised = false;
}

// Glyphs are prepared up front for the fixed sets only. A dynamic set, or a custom string that is
// not valid UTF-8, leaves the atlas without prepared letters.
FontAtlas* FontFreeType::createAtlas() {
    if (atlas_) return atlas_;
    atlas_ = new FontAtlas(this);
    if (glyphSet_ != GlyphSet::DYNAMIC) {
        std::u32string characters;
        bool converted = true;
        if (glyphSet_ == GlyphSet::CUSTOM) {
            converted = StringUtils::UTF8ToUTF32(customGlyphs_, characters);
        } else {
            characters = glyphSetCharacters(glyphSet_);
        }
        if (converted) atlas_->prepareLetters(characters);
    }
    return atlas_;
}

// Entry i holds the adjustment between letters i - 1 and i, so entry 0 stays 0: two letters give
// {0, k}. Without a face the result is null and outNumLetters is left untouched; for empty text it
// is null with a count of 0.
std::unique_ptr<int[]> FontFreeType::getKerningsForText(const std::u32string& text,
                                                        int& outNumLetters) const {
    FT_Face ftFace = face();
    if (!ftFace) return nullptr;
    outNumLetters = static_cast<int>(text.size());
    if (text.empty()) return nullptr;
    auto kernings = std::make_unique<int[]>(text.size());
    if (FT_HAS_KERNING(ftFace) && text.size() >= 2) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            kernings[i + 1] = getPairKerning(text[i], text[i + 1]);
        }
    }
    return kernings;
}

int FontFreeType::getPairKerning(char32_t first, char32_t second) const {
    FT_Face ftFace = face();
    if (!ftFace) return 0;
    const FT_UInt firstIndex = FT_Get_Char_Index(ftFace, first);
    const FT_UInt secondIndex = FT_Get_Char_Index(ftFace, second);
    // Index 0 is the missing-glyph box, which takes no part in kerning.
    if (firstIndex == 0 || secondIndex == 0) return 0;
    FT_Vector kerning;
    if (FT_Get_Kerning(ftFace, firstIndex, secondIndex, FT_KERNING_DEFAULT, &kerning) != 0) {
        return 0;
    }
    // From 26.6 to whole pixels: -128 becomes -2, drawing the pair together.
    return static_cast<int>(kerning.x >> 6);
}

int FontFreeType::getAscender() const {
    FT_Face ftFace = face();
    return ftFace ? static_cast<int>(ftFace->size->metrics.ascender >> 6) : 0;
}

// Reads the glyph slot of face_ without checking it, so renderGlyph must have loaded a glyph just
// before. A converted bitmap lives in grayCopy_ and is overwritten by the next conversion.
unsigned char* FontFreeType::grayBitmap(long& width, long& height) {
    FT_Bitmap& bitmap = face_->glyph->bitmap;
    width = bitmap.width;
    height = bitmap.rows;
    // Callers step through rows by width alone, so a pitch that differs from the width needs the
    // copy below.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch == static_cast<int>(bitmap.width)) {
        return bitmap.buffer;
    }
    // Monochrome, few-level, colour or padded bitmaps (embedded strikes)
    // become one byte of coverage per pixel in a buffer of the font's.
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    if (FT_Bitmap_Convert(library, &bitmap, &converted, 1) != 0) {
        FT_Bitmap_Done(library, &converted);
        width = 0;
        height = 0;
        return nullptr;
    }
    // Stretches the levels to 0..255: two levels map to 0 and 255, and level 2 of four gives 2 *
    // 255 / 3 = 170.
    const int levels = converted.num_grays > 1 ? converted.num_grays - 1 : 1;
    grayCopy_.assign(static_cast<size_t>(converted.width) * converted.rows, 0);
    for (unsigned row = 0; row < converted.rows; ++row) {
        const unsigned char* source = converted.buffer + static_cast<long>(row) * converted.pitch;
        for (unsigned column = 0; column < converted.width; ++column) {
            grayCopy_[static_cast<size_t>(row) * converted.width + column] =
                static_cast<unsigned char>(source[column] * 255 / levels);
        }
    }
    width = converted.width;
    height = converted.rows;
    FT_Bitmap_Done(library, &converted);
    return grayCopy_.empty() ? nullptr : grayCopy_.data();
}

// A plain font gets the slot's bitmap as it is. An outlined one gets a merged bitmap covering both
// shapes, built from a copy of the glyph and the result of renderGlyphOutline.
unsigned char* FontFreeType::renderGlyph(uint64_t code, long& outWidth, long& outHeight,
                                         Rect& outRect, int& xAdvance) {
    FT_Face ftFace = face();
    FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT;
    // Hinting would fit the shape to the pixel grid of this one size, while a distance field is
    // drawn at many.
    if (distanceFieldEnabled_) flags |= FT_LOAD_NO_HINTING;
    if (!ftFace || FT_Load_Char(ftFace, static_cast<FT_ULong>(code), flags) != 0) {
        outRect.size = Size::ZERO;
        xAdvance = 0;
        return nullptr;
    }

    const FT_Glyph_Metrics& metrics = ftFace->glyph->metrics;
    outRect.origin.x = static_cast<float>(metrics.horiBearingX >> 6);
    // FreeType measures the bearing upwards, the rectangle downwards: a bearing of 640 is 10
    // pixels and gives -10.
    outRect.origin.y = static_cast<float>(-(metrics.horiBearingY >> 6));
    outRect.size.width = static_cast<float>(metrics.width >> 6);
    outRect.size.height = static_cast<float>(metrics.height >> 6);
    xAdvance = static_cast<int>(metrics.horiAdvance >> 6);
    const long bearingY = static_cast<long>(metrics.horiBearingY >> 6);

    unsigned char* glyph = grayBitmap(outWidth, outHeight);
    // A glyph without pixels, such as a space, leaves here and so keeps its advance.
    if (outlineSize_ <= 0 || !glyph || outWidth < 1 || outHeight == 0) return glyph;

    const long glyphWidth = outWidth;
    const long glyphRows = outHeight;
    // renderGlyphOutline loads the character again, which overwrites the slot's bitmap, so the
    // pixels are copied first.
    auto* glyphCopy = static_cast<unsigned char*>(std::malloc(glyphWidth * glyphRows));
    if (glyphCopy) std::memcpy(glyphCopy, glyph, glyphWidth * glyphRows);
    FT_BBox box{};
    unsigned char* outline = glyphCopy ? renderGlyphOutline(code, box) : nullptr;
    if (!outline) {
        std::free(glyphCopy);
        outRect.size = Size::ZERO;
        xAdvance = 0;
        return nullptr;
    }

    // The box is grid-fitted to multiples of 64, so these shifts lose nothing. From here on, boxes
    // are in pixels with y upwards from the baseline.
    const long outlineMinX = box.xMin >> 6;
    const long outlineMaxX = box.xMax >> 6;
    const long outlineMinY = box.yMin >> 6;
    const long outlineMaxY = box.yMax >> 6;
    const long outlineWidth = (box.xMax - box.xMin) >> 6;
    const long outlineRows = (box.yMax - box.yMin) >> 6;
    const long glyphMinX = static_cast<long>(outRect.origin.x);
    const long glyphMaxX = glyphMinX + glyphWidth;
    const long glyphMaxY = bearingY;
    const long glyphMinY = bearingY - glyphRows;

    // The blend box is the union of both. A glyph at x 1..9, y 0..10 with an outline at -1..11,
    // -2..12 gives 12 x 14 pixels.
    const long blendMinX = std::min(outlineMinX, glyphMinX);
    const long blendMaxY = std::max(outlineMaxY, glyphMaxY);
    const long blendMaxX = std::max(outlineMaxX, glyphMaxX);
    const long blendMinY = std::min(outlineMinY, glyphMinY);
    const long width = blendMaxX - blendMinX;
    const long height = blendMaxY - blendMinY;

    outRect.origin.x = static_cast<float>(blendMinX);
    // Adding the outline size puts the top back at the plain glyph's height: 2 - 12 = -10 in that
    // example.
    outRect.origin.y = outlineSize_ - static_cast<float>(blendMaxY);

    unsigned char* blended = nullptr;
    if (width > 0 && height > 0) {
        // Two bytes a pixel, zeroed so that pixels covered by neither shape stay transparent.
        blended = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * height), 2));
    }
    if (blended) {
        // Both bitmaps lie inside the blend box; the checks only guard
        // against boxes that disagree with their bitmaps.
        auto put = [&](long px, long py, int channel, unsigned char value) {
            if (px < 0 || py < 0 || px >= width || py >= height) return;
            blended[(py * width + px) * 2 + channel] = value;
        };
        for (long y = 0; y < outlineRows; ++y) {
            for (long x = 0; x < outlineWidth; ++x) {
                put(outlineMinX - blendMinX + x, blendMaxY - outlineMaxY + y, 0,
                    outline[y * outlineWidth + x]);
            }
        }
        // Bitmap row 0 is the top, so rows count down from blendMaxY: in the example the glyph
        // starts at column 1 - (-1) = 2, row 12 - 10 = 2.
        for (long y = 0; y < glyphRows; ++y) {
            for (long x = 0; x < glyphWidth; ++x) {
                put(glyphMinX - blendMinX + x, blendMaxY - bearingY + y, 1,
                    glyphCopy[y * glyphWidth + x]);
            }
        }
    }
    outRect.size.width = static_cast<float>(width);
    outRect.size.height = static_cast<float>(height);
    outWidth = blended ? width : std::max(width, 0L);
    outHeight = blended ? height : std::max(height, 0L);
    std::free(outline);
    std::free(glyphCopy);
    return blended;
}

unsigned char* FontFreeType::renderGlyphOutline(uint64_t code, FT_BBox_& outBox) {
    FT_Face ftFace = face();
    if (!ftFace || !stroker_ || strokerGeneration_ != libraryGeneration) return nullptr;
    // Without embedded bitmaps and without rendering, the slot keeps the vector outline that the
    // stroker needs.
    if (FT_Load_Char(ftFace, static_cast<FT_ULong>(code), FT_LOAD_NO_BITMAP) != 0) return nullptr;
    FT_Glyph glyph = nullptr;
    if (ftFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
        FT_Get_Glyph(ftFace->glyph, &glyph) != 0) {
        return nullptr;
    }
    // The 0 asks for the outer border, and the 1 lets the stroked glyph replace and destroy the
    // original, so one FT_Done_Glyph is enough.
    FT_Glyph_StrokeBorder(&glyph, stroker_, 0, 1);
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &outBox);
    const long width = (outBox.xMax - outBox.xMin) >> 6;
    const long rows = (outBox.yMax - outBox.yMin) >> 6;
    if (width < 0 || rows < 0) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    // At least one byte, so that an empty box does not look like a failed allocation. It is zeroed
    // because the rasteriser writes only the spans it covers.
    auto* buffer = static_cast<unsigned char*>(
        std::calloc(static_cast<size_t>(std::max(width * rows, 1L)), 1));
    if (!buffer) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }

    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = static_cast<unsigned>(rows);
    target.width = static_cast<unsigned>(width);
    target.pitch = static_cast<int>(width);
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    target.buffer = buffer;
    FT_Raster_Params params{};
    params.target = &target;
    params.source = outline;
    params.flags = FT_RASTER_FLAG_AA;
    // The target bitmap starts at (0, 0), so the box's lower left corner is moved there. outBox
    // keeps the old position, which the caller needs for placing the result.
    FT_Outline_Translate(outline, -outBox.xMin, -outBox.yMin);
    FT_Outline_Render(library, outline, &params);
    // The outline is part of the glyph, so the glyph can go only after rendering.
    FT_Done_Glyph(glyph);
    return buffer;
}

// The constructor lets an outline switch the distance field off, so one branch fits each font.
// After the call the bitmap of an outlined font is gone.
void FontFreeType::copyGlyphToPage(unsigned char* page, int x, int y, unsigned char* bitmap,
                                   long width, long height) const {
    if (distanceFieldEnabled_) {
        unsigned char* field =
            makeDistanceField(bitmap, static_cast<int>(width), static_cast<int>(height));
        if (field) {
            // The field has a border of kDistanceFieldSpread pixels on each side, and (x, y) is
            // the corner of that border, not of the glyph.
            copyClipped(page, x, y, field, width + 2 * kDistanceFieldSpread,
                        height + 2 * kDistanceFieldSpread, 1);
        }
        std::free(field);
    } else if (outlineSize_ > 0) {
        copyClipped(page, x, y, bitmap, width, height, 2);
        std::free(bitmap);
    } else {
        copyClipped(page, x, y, bitmap, width, height, 1);
    }
}

}  // namespace engine
