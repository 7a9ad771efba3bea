#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

// The parsed data of one skeletal body, shared by every node that shows it.
// Reference counted; the data cache holds one reference per key.
class GVExoSkeletonDataAsset : public engine::Ref {
public:
    static GVExoSkeletonDataAsset* create();

    // Keeps the plist of a skeletal body. False (and nothing kept) when the
    // map has no "parts".
    bool load(const engine::ValueMap& plist);
    bool isLoaded() const { return loaded_; }
    const engine::ValueMap& getPlist() const { return plist_; }

private:
    GVExoSkeletonDataAsset() = default;

    engine::ValueMap plist_;
    bool loaded_ = false;
};
