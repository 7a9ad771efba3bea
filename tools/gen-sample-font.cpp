// Writes the sample bundle's bitmap font: sample-font.png (256 pixels wide,
// white glyphs with their coverage as alpha, so a label's colour tints them)
// and sample-font.fnt (the text form of the bitmap-font description: info,
// common, page, chars, char and kerning lines). The glyphs are printable
// ASCII in DejaVu Sans Bold (fonts-dejavu-core) at 28 points, drawn by
// FreeType a pixel a point and packed in rows; the image and every figure of
// the description are written at the game's two pixels a point.
//
//   g++ -std=c++20 tools/gen-sample-font.cpp $(pkg-config --cflags --libs freetype2 libpng) -o /tmp/gen-sample-font && /tmp/gen-sample-font bundle/fonts

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace {

constexpr const char* kTool = "gen-sample-font";
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFace = "DejaVu Sans Bold";
constexpr const char* kName = "sample-font";
constexpr int kPixelSize = 28;
constexpr int kImageWidth = 256;
constexpr int kSpacing = 2;  // empty pixels around each glyph, against bleeding
constexpr unsigned long kFirst = 32;
constexpr unsigned long kLast = 126;

[[noreturn]] void fail(const std::string& what) { png_writer::fail(kTool, what.c_str()); }

struct Glyph {
    unsigned long code = 0;
    int width = 0, height = 0;
    int left = 0, top = 0;  // bearing from the pen position and the baseline
    int advance = 0;
    std::vector<unsigned char> coverage;
    int x = 0, y = 0;  // place in the image
};

// Places the glyphs in rows left to right; answers the height used.
int pack(std::vector<Glyph>& glyphs) {
    int x = kSpacing, y = kSpacing, rowHeight = 0;
    for (Glyph& glyph : glyphs) {
        if (glyph.width == 0) continue;
        if (x + glyph.width + kSpacing > kImageWidth) {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + kSpacing;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    return y + rowHeight + kSpacing;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen-sample-font OUTPUT_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont, 0, &face) != 0) {
        fail(std::string("cannot load ") + kFont);
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int(face->size->metrics.height >> 6);

    std::vector<Glyph> glyphs;
    for (unsigned long code = kFirst; code <= kLast; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.code = code;
        glyph.width = int(slot->bitmap.width);
        glyph.height = int(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = int(slot->advance.x >> 6);
        for (int row = 0; row < glyph.height; ++row) {
            const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
            glyph.coverage.insert(glyph.coverage.end(), line, line + glyph.width);
        }
        glyphs.push_back(std::move(glyph));
    }

    // Heights rounded up to a multiple of four, as block-based GPUs prefer.
    const int imageHeight = (pack(glyphs) + 3) / 4 * 4;
    png_writer::Bytes rgba(size_t(kImageWidth) * size_t(imageHeight) * 4, 0);
    for (const Glyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                unsigned char* p =
                    &rgba[(size_t(glyph.y + row) * kImageWidth + size_t(glyph.x + column)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
            }
        }
    }
    const png_writer::Bytes png = png_writer::encodeArt(rgba, kImageWidth, imageHeight);
    png_writer::writeFile(kTool, directory + kName + ".png", png.data(), png.size());
    // Every figure below is in the image's pixels.
    constexpr int k = png_writer::kPixelsPerPoint;

    std::string fnt;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d\n",
                  kFace, kPixelSize * k, kSpacing * k, kSpacing * k);
    fnt += line;
    std::snprintf(line, sizeof(line),
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  lineHeight * k, ascender * k, kImageWidth * k, imageHeight * k);
    fnt += line;
    std::snprintf(line, sizeof(line), "page id=0 file=\"%s.png\"\n", kName);
    fnt += line;
    std::snprintf(line, sizeof(line), "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof(line),
                      "char id=%lu x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d "
                      "xadvance=%d page=0 chnl=15\n",
                      g.code, g.x * k, g.y * k, g.width * k, g.height * k, g.left * k,
                      (ascender - g.top) * k, g.advance * k);
        fnt += line;
    }
    // Kerning pairs, where the font's kerning table has any.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& first : glyphs) {
            for (const Glyph& second : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first.code),
                                   FT_Get_Char_Index(face, second.code), FT_KERNING_DEFAULT,
                                   &delta) != 0 ||
                    (delta.x >> 6) == 0) {
                    continue;
                }
                std::snprintf(line, sizeof(line), "kerning first=%lu second=%lu amount=%ld\n",
                              first.code, second.code, long(delta.x >> 6) * k);
                kernings.push_back(line);
            }
        }
    }
    std::snprintf(line, sizeof(line), "kernings count=%zu\n", kernings.size());
    fnt += line;
    for (const std::string& k : kernings) fnt += k;
    png_writer::writeFile(kTool, directory + kName + ".fnt", fnt.data(), fnt.size());

    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
