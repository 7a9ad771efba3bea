#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// Small readers shared by the settings store and its stat computations, and
// the two services they take from the rest of the game (which screen is
// running, the random draw), injectable so that tests and the finished game
// can supply their own.
namespace settings {

// Which kind of screen the director is running, as far as the info panels
// care: the campaign map (with the deck builder) hides the lines a
// definition's "deck_info" lists, a stage those of its "card_info".
enum class SceneKind { Other, Map, Gameplay };
using SceneKindProbe = SceneKind (*)();
// A null probe goes back to the default, which reports Other.
void setSceneKindProbe(SceneKindProbe probe);
SceneKind runningSceneKind();

// A uniform integer from 0 to 99. A null source goes back to the game's
// seedable random source.
using PercentSource = int (*)();
void setPercentSource(PercentSource source);
// a + (r / 100) * (b - a) for one draw r of the percent source: 100 evenly
// spaced values from a up to, but not including, b.
float randomRange(float a, float b);

// Present and not of type none: both mean "absent" in a settings record.
bool has(const engine::ValueMap& map, const std::string& key);
// The value under `key`, or a value of type none; never inserts.
const engine::Value& get(const engine::ValueMap& map, const std::string& key);
// The map under `key`, or an empty one when the value is absent or not a map.
const engine::ValueMap& getMap(const engine::ValueMap& map, const std::string& key);
// The map's keys in sorted order, so walks over a map do not depend on the
// hash order.
std::vector<std::string> sortedKeys(const engine::ValueMap& map);

// {"min": low, "max": high}, the shape of every damage line.
engine::ValueMap damageRange(int low, int high);
// target[line] = record[key] as text, when the record has the key.
void copyText(const engine::ValueMap& record, const std::string& key, engine::ValueMap& target,
              const std::string& line);

// Truncates toward zero into an int, saturating at the int range; NaN gives 0.
int truncToInt(float value);

}  // namespace settings
