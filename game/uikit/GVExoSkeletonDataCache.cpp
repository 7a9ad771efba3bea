/*
 * Keeps one skeleton asset per key in a single process-wide table, taking and dropping references
 * through its GVRetained entries as assets are added, replaced and removed.
 */
#include "game/uikit/GVExoSkeletonDataCache.h"

#include "game/uikit/GVExoSkeletonDataAsset.h"

GVExoSkeletonDataCache* GVExoSkeletonDataCache::getInstance() {
    // Lives as long as the process; its assets go with it.
    static auto* instance = new GVExoSkeletonDataCache();
    return instance;
}

GVExoSkeletonDataCache::GVExoSkeletonDataCache() {
    assets_.max_load_factor(1.0f);
}

void GVExoSkeletonDataCache::add(GVExoSkeletonDataAsset* asset, const std::string& key) {
    if (asset == nullptr) return;
    assets_[key].reset(asset);
}

void GVExoSkeletonDataCache::remove(const std::string& key) {
    auto it = assets_.find(key);
    if (it == assets_.end()) return;
    assets_.erase(it);
}

GVExoSkeletonDataAsset* GVExoSkeletonDataCache::find(const std::string& key) const {
    auto it = assets_.find(key);
    return it == assets_.end() ? nullptr : it->second.get();
}

std::string GVExoSkeletonDataCache::keyForFileName(const std::string& fileName) {
    // Everything from the suffix on is cut: "hero_animations.plist" gives "hero". A key passed in
    // again comes back unchanged.
    const size_t at = fileName.find("_animations.plist");
    return at == std::string::npos ? fileName : fileName.substr(0, at);
}
