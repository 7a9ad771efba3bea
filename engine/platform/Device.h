#pragma once

#include <string>

#include "engine/base/Data.h"

namespace engine {

struct FontDefinition;

// Services of the machine the game runs on: screen density, text in a named
// or system font drawn to a bitmap, keeping the screen awake, vibration.
class Device {
public:
    Device() = delete;

    // Screen density in dots per inch, computed once.
    static int getDPI();

    // The text drawn into an RGBA bitmap (4 bytes a pixel, premultiplied
    // alpha, rows from the top): in the definition's font, size, colours and
    // box, aligned by `align` (low four bits horizontal: 1 left, 2 right,
    // 3 centre; high four bits vertical: 1 top, 2 bottom, 3 centre). A box of
    // 0 × 0 fits the bitmap to the text. Empty when there is nothing to draw
    // (no text, no font, text that is not UTF-8, nothing that fits); the
    // three outputs are set only when a bitmap is made.
    static Data getTextureDataForText(const char* text, const FontDefinition& textDefinition,
                                      int align, int& width, int& height,
                                      bool& hasPremultipliedAlpha);

    static void setKeepScreenOn(bool keepScreenOn);
    // A short buzz; the duration is not used.
    static void vibrate(float duration);
};

}  // namespace engine
