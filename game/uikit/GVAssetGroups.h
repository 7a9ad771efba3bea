#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

// Start-up set-up and the asset groups that the loading scene works
// through. The set-up runs once at launch, before the first scene, in the
// order setupResolution, setupSearchPaths, setupShaders.
class GVAssetGroups {
public:
    static constexpr const char* kSpriteRoot = "GV4/Sprites/HD/";
    static constexpr float kDesignWidth = 1068;
    static constexpr float kDesignHeight = 600;

    // Made on first use; lives until the process ends.
    static GVAssetGroups* getInstance();

    // Puts the sprite root first in the search paths and sets the content
    // scale factor to 2.
    void setupResolution();
    // Appends the game's resource folders to the search paths.
    void setupSearchPaths();
    // Builds the "colorGrading" and "spotlight" programs into the program
    // cache.
    void setupShaders();

    const std::string& getSpriteRoot() const { return spriteRoot_; }
    // Each group: "plist", "asset_key", "vector_keys", "group_key", "group".
    engine::ValueVector& getGroups() { return groups_; }
    int32_t getCurrentGroup() const { return currentGroup_; }
    // No bound check: the caller compares with the number of groups.
    void nextGroup() { ++currentGroup_; }
    void resetCurrentGroup() { currentGroup_ = 0; }

    // The folders setupSearchPaths appends, in order.
    static const char* const kSearchFolders[];
    static const size_t kSearchFolderCount;

private:
    GVAssetGroups() = default;

    std::string spriteRoot_;
    engine::ValueVector groups_;
    int32_t currentGroup_ = 0;
};
