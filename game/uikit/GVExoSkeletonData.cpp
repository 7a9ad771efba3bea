#include "game/uikit/GVExoSkeletonData.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

GVExoSkeletonData* GVExoSkeletonData::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVExoSkeletonData());
}

GVExoSkeletonData::~GVExoSkeletonData() {
    if (asset_ != nullptr) asset_->release();
}

bool GVExoSkeletonData::initWithAsset(GVExoSkeletonDataAsset* asset) {
    if (asset == nullptr) {
        engine::log("GVExoSkeletonData: no asset");
        return false;
    }
    asset->retain();
    if (asset_ != nullptr) asset_->release();
    asset_ = asset;
    parts_ = asset->getParts();
    if (const GVExoSkeletonAnimationFrame* frame = asset->getFrame(0, 0)) {
        setPose(frame->partIndices, frame->matrices, frame->attachPoses, frame->alphas);
    } else {
        engine::log("GVExoSkeletonData: the skeleton has no frame; it shows nothing");
        setPose({}, {}, {}, {});
    }
    return true;
}

void GVExoSkeletonData::setPose(const std::vector<int32_t>& indices,
                                const std::vector<engine::Mat4>& matrices,
                                const std::vector<GVExoSkeletonAttachPose>& attachPoses,
                                const std::vector<int32_t>& alphas) {
    partIndices_ = indices;
    matrices_ = matrices;
    attachPoses_ = attachPoses;
    alphas_ = alphas;
}

int GVExoSkeletonData::findAnimationIndex(const std::string& name) const {
    if (asset_ == nullptr) return -1;
    const auto& animations = asset_->getAnimations();
    for (size_t i = 0; i < animations.size(); ++i) {
        if (animations[i]->name == name) return int(i);
    }
    return -1;
}

const GVExoSkeletonAttachPose* GVExoSkeletonData::findAttachPose(const std::string& name) const {
    for (const GVExoSkeletonAttachPose& pose : attachPoses_) {
        if (pose.name == name) return &pose;
    }
    return nullptr;
}
