#pragma once

#include <string>

#include "engine/base/Value.h"

// The screens' tooltips take their look from a named style of the tooltip
// settings and their words from the screen.
namespace screen_tooltip {

// A copy of the tooltip style `name`; empty when the settings have none.
engine::ValueMap style(const std::string& name);
// `style` with its title and main texts set.
engine::ValueMap withTexts(engine::ValueMap style, const std::string& title,
                           const std::string& text);
// The style `name` with its title and main texts set.
engine::ValueMap style(const std::string& name, const std::string& title, const std::string& text);

}  // namespace screen_tooltip
