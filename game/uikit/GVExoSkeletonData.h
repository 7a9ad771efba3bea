#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class GVExoSkeletonDataAsset;

// One node's view of a cached skeleton: the asset it shows and the lookups
// the node and its action make into it.
class GVExoSkeletonData : public engine::Ref {
public:
    static GVExoSkeletonData* create();
    ~GVExoSkeletonData() override;

    // Binds the data to a cached asset (retained).
    void setAsset(GVExoSkeletonDataAsset* asset);
    GVExoSkeletonDataAsset* getAsset() const { return asset_; }

    // The index of the animation named `name`, or -1.
    int32_t findAnimationIndex(const std::string& name) const;
    int32_t getAnimationCount() const;
    // How long each frame of an animation shows, in seconds (empty for an
    // unknown animation).
    std::vector<float> getFrameDurations(int32_t animationIndex) const;
    // The record of one frame; empty when the animation or frame is unknown.
    const engine::ValueMap& getFrame(int32_t animationIndex, int32_t frameIndex) const;

private:
    GVExoSkeletonData() = default;
    const engine::ValueVector& animations() const;

    GVExoSkeletonDataAsset* asset_ = nullptr;  // retained
};
