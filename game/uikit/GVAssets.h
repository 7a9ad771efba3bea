#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/renderer/backend/PixelFormat.h"

// Preloading and releasing the art and sound a screen needs. An asset list
// is a plist that maps group keys to asset entries (or to maps of sub-keys to
// entries); an entry names sprite sheets with the pixel format of their
// textures ("textures"), animation files ("animations") and sound lists
// ("sounds").
namespace GVAssets {

// The entry under `groupKey` in the list (the whole file for an empty key).
// Logs the time the read took. A missing group logs and gives an empty map.
engine::ValueMap readAssetList(const std::string& file, const std::string& groupKey);

void loadAssetGroup(const std::string& file, const std::string& groupKey);
void loadAssetSubgroup(const std::string& file, const std::string& subKey,
                       const std::string& groupKey);
void loadAssetSubgroups(const std::string& file, const engine::ValueVector& subKeys,
                        const std::string& groupKey);
void unloadAssetGroup(const std::string& file, const std::string& groupKey);
void unloadAssetSubgroup(const std::string& file, const std::string& subKey,
                         const std::string& groupKey);
void unloadAssetSubgroups(const std::string& file, const engine::ValueVector& subKeys,
                          const std::string& groupKey);

// Sheets first (each in its own pixel format, which stays the default for
// textures with alpha afterwards), then animations, then sounds.
void loadAssets(const engine::ValueMap& entry);
// Animations, then sheets and their textures, then sounds.
void unloadAssets(const engine::ValueMap& entry);

// The pixel format of an exact name ("RGBA8888", "RGBA4444", ...); any other
// name logs "Texture format not found" and gives RGBA8888.
engine::backend::PixelFormat pixelFormatFromName(const std::string& name);

// Loads the animation file each definition names under "animations" /
// "animations_file" (the game settings' units); a definition naming none is
// passed over.
void loadAnimationFilesOf(const engine::ValueMap& definitions);
// Forgets the sheet's frames and releases its texture, whose key is the
// sheet's name cut before its first '.' with ".png" appended.
void unloadTexture(const std::string& sheet);

}  // namespace GVAssets
