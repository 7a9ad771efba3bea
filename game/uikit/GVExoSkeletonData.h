#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"

// The pose one skeleton node shows: its asset, its own copy of the parts
// (so a part's colour can change for this node alone) and the lists of the
// current frame.
class GVExoSkeletonData : public engine::Ref {
public:
    static GVExoSkeletonData* create();
    ~GVExoSkeletonData() override;
    virtual bool init() { return true; }

    // Retains the asset, copies its parts and takes frame 0 of animation 0
    // as the current pose (an empty pose when the asset has no frame).
    bool initWithAsset(GVExoSkeletonDataAsset* asset);
    void setPose(const std::vector<int32_t>& indices, const std::vector<engine::Mat4>& matrices,
                 const std::vector<GVExoSkeletonAttachPose>& attachPoses,
                 const std::vector<int32_t>& alphas);
    // The first animation with exactly that name, or -1.
    int findAnimationIndex(const std::string& name) const;
    // The first current attach pose of that name, or null.
    const GVExoSkeletonAttachPose* findAttachPose(const std::string& name) const;

    GVExoSkeletonDataAsset* getAsset() const { return asset_; }
    std::vector<GVExoSkeletonPart>& getParts() { return parts_; }
    const std::vector<GVExoSkeletonPart>& getParts() const { return parts_; }
    const std::vector<int32_t>& getPartIndices() const { return partIndices_; }
    const std::vector<engine::Mat4>& getMatrices() const { return matrices_; }
    const std::vector<GVExoSkeletonAttachPose>& getAttachPoses() const { return attachPoses_; }
    const std::vector<int32_t>& getAlphas() const { return alphas_; }

protected:
    GVExoSkeletonData() = default;

private:
    GVExoSkeletonDataAsset* asset_ = nullptr;  // retained
    std::vector<GVExoSkeletonPart> parts_;
    std::vector<int32_t> partIndices_;
    std::vector<engine::Mat4> matrices_;
    std::vector<GVExoSkeletonAttachPose> attachPoses_;
    std::vector<int32_t> alphas_;
};
