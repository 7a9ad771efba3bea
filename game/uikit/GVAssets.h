#pragma once

#include <string>

#include "engine/base/Value.h"

// Preloads what a screen needs from an asset list: a bundle plist of groups,
// each naming sprite sheets (with their textures' pixel format), animation
// files and sound lists.
namespace GVAssets {

// The list read from `file` (the load time logged): the map under
// `groupKey`, or the whole file when the key is empty. A group the file
// does not hold is reported and reads as empty.
engine::ValueMap readAssetList(const std::string& file, const std::string& groupKey);
void loadAssetGroup(const std::string& file, const std::string& groupKey);
// Loads the sheets, then the animation files, then the sound lists.
void loadAssets(const engine::ValueMap& entry);
// The engine's pixel format code of a format name; RGBA8888 (2), logged,
// for a name it does not know.
int pixelFormatFromName(const std::string& name);

}  // namespace GVAssets
