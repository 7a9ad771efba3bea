#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {
class Node;
}

// The texts of the stat rows of the enemy pop-up, the info panel and the
// encyclopedia.
namespace stat_text {

// The text of one stat value. Damage maps ("min", "max") are scaled by
// `damageFactor` and rounded half away from zero; armour rows have no text
// (their pips show the tier).
std::string format(const std::string& key, const engine::Value& value, float damageFactor);
// A damage map's text: "min" and "max" scaled by `factor` and rounded half
// away from zero, one number when they agree, "min-max" when not, the text
// of "NONE" for no damage (a zero, or anything but a map).
std::string damageText(const engine::Value& value, float factor);
bool isArmour(const std::string& key);
// The first entry whose key contains "damage", for an object whose damage
// goes by another name; null when there is none.
const engine::Value* findDamage(const engine::ValueMap& stats);
// Adds a unit's own armour at level 1 from its settings record ("armor",
// read as "armor_1" when its "armor_type" is not 0, else "armor_0") to the
// stat lines, unless they hold it already: the lines describe what the unit
// does, not what it wears.
void addRecordArmour(engine::ValueMap& stats, const engine::ValueMap& record);

// Three pip holders of "gui_bottom_info_armor_0003.png" on the icon, each
// holding a hidden pip of `pipFrame`.
void addArmourPips(engine::Node* icon, const std::string& pipFrame);
// Shows the first `tier` pips of the icon's three (tier of `value`).
void showArmourTier(engine::Node* icon, int value);

}  // namespace stat_text
