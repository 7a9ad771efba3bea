/*
 * Builds tooltip looks by copying a named style out of the game settings and writing the screen's
 * words into the copy, so the shared settings stay unchanged.
 */
#include "game/screens/TooltipStyle.h"

#include "engine/base/ValueLookup.h"
#include "game/settings/GameSettings.h"

namespace screen_tooltip {

engine::ValueMap style(const std::string& name) {
    return engine::mapOf(engine::valueAt(GameSettings::getInstance()->tooltipSettings, name));
}

engine::ValueMap withTexts(engine::ValueMap style, const std::string& title,
                           const std::string& text) {
    for (const auto& [key, value] :
         {std::pair{"title_text", &title}, std::pair{"main_text", &text}}) {
        // Works on a copy of the part and stores it back, so its other keys survive; a missing
        // part ends up holding just "text".
        engine::ValueMap part = engine::mapOf(engine::valueAt(style, key));
        part["text"] = *value;
        style[key] = part;
    }
    return style;
}

engine::ValueMap style(const std::string& name, const std::string& title, const std::string& text) {
    return withTexts(style(name), title, text);
}

}  // namespace screen_tooltip
