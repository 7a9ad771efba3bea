#pragma once

#include <string>

#include "engine/base/Value.h"

// A save slot's map as the JSON text its cloud record holds, and back.
// Floats come back as doubles, bytes and small unsigned values as integers,
// integer-keyed maps as null. A text that does not parse, or whose root is
// not an object, reads as an empty map.
std::string valueMapToJson(const engine::ValueMap& map);
engine::ValueMap jsonToValueMap(const std::string& text);
