#include "game/uikit/GVExoSkeletonDataAsset.h"

#include "engine/base/Log.h"

GVExoSkeletonDataAsset* GVExoSkeletonDataAsset::create() {
    auto* asset = new GVExoSkeletonDataAsset();
    asset->autorelease();
    return asset;
}

bool GVExoSkeletonDataAsset::load(const engine::ValueMap& plist) {
    const auto parts = plist.find("parts");
    if (parts == plist.end() || parts->second.getType() == engine::Value::Type::NONE) {
        engine::log("GVExoSkeletonDataAsset: skeletal data without \"parts\"; not loaded");
        return false;
    }
    plist_ = plist;
    loaded_ = true;
    return true;
}
