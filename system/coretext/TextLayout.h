#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <vector>

#include "system/coretext/AttributedString.h"

namespace ct::detail {

struct PlacedGlyph {
    std::shared_ptr<const Font> font;
    FT_UInt index = 0;
    double x = 0;  // pen position from the start of the line
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    double width = 0;  // without trailing blanks
};

struct TextLayout {
    std::vector<Line> lines;
    double ascender = 0;
    double lineHeight = 0;
};

// Breaks the text into lines no wider than `maxWidth` (hard breaks at line
// and paragraph separators), each glyph in the first font that has it.
TextLayout layoutText(const AttributedString& string, double maxWidth);

// How many lines of the layout fit in `maxHeight`: at least one.
size_t linesThatFit(const TextLayout& layout, double maxHeight);

}  // namespace ct::detail
