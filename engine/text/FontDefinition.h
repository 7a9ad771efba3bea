#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class TextHAlignment : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment : int32_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontShadow {
    Size shadowOffset;
    float shadowBlur = 0.0f;
    float shadowOpacity = 0.0f;
    bool shadowEnabled = false;
};

struct FontStroke {
    Color3B strokeColor = Color3B(0, 0, 0);
    float strokeSize = 0.0f;
    bool strokeEnabled = false;
    uint8_t strokeAlpha = 255;
};

// How a system-font label wants its text drawn: font, size, alignment, box
// and colours.
struct FontDefinition {
    std::string fontName;
    int32_t fontSize = 0;
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    // 0 × 0 fits the box to the text.
    Size dimensions;
    Color3B fontFillColor = Color3B(255, 255, 255);
    uint8_t fontAlpha = 255;
    FontShadow shadow;
    FontStroke stroke;
    bool enableWrap = true;
    // 1 clamps, 2 shrinks the font until the text fits the box.
    int32_t overflow = 0;
};

}  // namespace engine
