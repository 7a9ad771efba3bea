#pragma once

#include <string>

#include "engine/text/FontFreeType.h"

namespace engine {

// How a label asks for a TrueType font. The atlas cache keys atlases by the
// file, size, outline size and distance field; the style flags act on the
// label alone.
struct TrueTypeConfig {
    std::string fontFile;
    float fontSize = 12;
    GlyphSet glyphSet = GlyphSet::DYNAMIC;
    const char* customText = nullptr;  // UTF-8 letters of the CUSTOM set, not owned
    bool distanceField = false;
    int outlineSize = 0;  // points
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TrueTypeConfig() = default;
    TrueTypeConfig(const std::string& file, float size = 12, GlyphSet glyphs = GlyphSet::DYNAMIC,
                   const char* customGlyphs = nullptr, bool useDistanceField = false,
                   int outline = 0, bool useItalic = false, bool useBold = false,
                   bool useUnderline = false, bool useStrikethrough = false)
        : fontFile(file),
          fontSize(size),
          glyphSet(glyphs),
          customText(customGlyphs),
          distanceField(useDistanceField),
          outlineSize(outline),
          italic(useItalic),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough) {}
};

}  // namespace engine
