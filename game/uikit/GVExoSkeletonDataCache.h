#pragma once

#include <string>
#include <unordered_map>

#include "game/uikit/GVRetained.h"

class GVExoSkeletonDataAsset;

// The loaded skeletons by key (a skeleton file's name without
// "_animations.plist"), one reference per entry. Main thread only.
class GVExoSkeletonDataCache {
public:
    static GVExoSkeletonDataCache* getInstance();

    // Replaces (and releases) an asset already stored under the key.
    void add(GVExoSkeletonDataAsset* asset, const std::string& key);
    void remove(const std::string& key);
    // Not retained for the caller; null when the key holds nothing.
    GVExoSkeletonDataAsset* find(const std::string& key) const;

    // The key of a skeleton file: its name up to the first
    // "_animations.plist", or the whole name without that suffix.
    static std::string keyForFileName(const std::string& fileName);

private:
    GVExoSkeletonDataCache();
    ~GVExoSkeletonDataCache() = default;

    std::unordered_map<std::string, GVRetained<GVExoSkeletonDataAsset>> assets_;
};
