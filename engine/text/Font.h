#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class FontAtlas;

// A font that a font atlas is built from: TrueType, bitmap (.fnt) or char map.
class Font : public Ref {
public:
    // The font's atlas; who owns it depends on the kind of font.
    virtual FontAtlas* createAtlas() = 0;
    // One kerning value per letter of `text`: entry i + 1 is the adjustment
    // between letters i and i + 1, entry 0 is 0. Null when the font has none
    // (then `outNumLetters` may be left as it was).
    virtual std::unique_ptr<int[]> getKerningsForText(const std::u32string& text,
                                                      int& outNumLetters) const = 0;
    // Kerning between two letters in pixels.
    virtual int getPairKerning(char32_t first, char32_t second) const;
    // The font's own line height in pixels.
    virtual int getLineHeight() const;
};

}  // namespace engine
