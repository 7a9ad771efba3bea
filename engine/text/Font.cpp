/*
 * Gives fonts that do not override them zero kerning and line height.
 */
#include "engine/text/Font.h"

namespace engine {

int Font::getPairKerning(char32_t, char32_t) const {
    return 0;
}

int Font::getLineHeight() const {
    return 0;
}

}  // namespace engine
