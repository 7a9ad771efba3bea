#pragma once

#include <string>
#include <unordered_map>

class GVExoSkeletonDataAsset;

// The skeletal bodies of the loaded animation files, by key. Holds one
// reference per asset. Main thread only.
class GVExoSkeletonDataCache {
public:
    static GVExoSkeletonDataCache* getInstance();

    GVExoSkeletonDataCache() = default;
    ~GVExoSkeletonDataCache();
    GVExoSkeletonDataCache(const GVExoSkeletonDataCache&) = delete;
    GVExoSkeletonDataCache& operator=(const GVExoSkeletonDataCache&) = delete;

    // Stores the asset under the key, replacing (and releasing) one stored
    // there before.
    void add(const std::string& key, GVExoSkeletonDataAsset* asset);
    // Releases and forgets the asset of the key; nothing when absent.
    void remove(const std::string& key);
    // Null for a key the cache does not hold.
    GVExoSkeletonDataAsset* find(const std::string& key) const;

private:
    std::unordered_map<std::string, GVExoSkeletonDataAsset*> assets_;
};
