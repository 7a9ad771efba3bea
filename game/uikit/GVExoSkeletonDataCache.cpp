#include "game/uikit/GVExoSkeletonDataCache.h"

#include "game/uikit/GVExoSkeletonDataAsset.h"

GVExoSkeletonDataCache* GVExoSkeletonDataCache::getInstance() {
    static GVExoSkeletonDataCache instance;
    return &instance;
}

GVExoSkeletonDataCache::~GVExoSkeletonDataCache() {
    for (auto& entry : assets_) entry.second->release();
}

void GVExoSkeletonDataCache::add(const std::string& key, GVExoSkeletonDataAsset* asset) {
    if (asset == nullptr) return;
    asset->retain();
    remove(key);
    assets_[key] = asset;
}

void GVExoSkeletonDataCache::remove(const std::string& key) {
    const auto found = assets_.find(key);
    if (found == assets_.end()) return;
    found->second->release();
    assets_.erase(found);
}

GVExoSkeletonDataAsset* GVExoSkeletonDataCache::find(const std::string& key) const {
    const auto found = assets_.find(key);
    return found == assets_.end() ? nullptr : found->second;
}
