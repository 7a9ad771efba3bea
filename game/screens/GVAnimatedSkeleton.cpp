/*
 * Wraps a cached skeleton in a node and turns its animations into actions. The key is looked up
 * once, in `initWithKey`; if that finds nothing, `skeleton_` stays null and the other methods test
 * for it. `playAnimation` builds on `createAnimateAction`, which callers can also use for steps of
 * their own sequences.
 */
#include "game/screens/GVAnimatedSkeleton.h"

#include "engine/2d/ActionComposite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/uikit/GVExoSkeletonAnimate.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

// Marks the action started by playAnimation, so that replacing it leaves other actions on the
// node, such as moves and fades, running.
constexpr int kSkeletonAnimationTag = 0x5ce1;

}  // namespace

GVAnimatedSkeleton* GVAnimatedSkeleton::create(const std::string& skeletonKey) {
    return engine::initAndAutorelease(new GVAnimatedSkeleton(), [&](GVAnimatedSkeleton* body) {
        return body->initWithKey(skeletonKey);
    });
}

bool GVAnimatedSkeleton::initWithKey(const std::string& skeletonKey) {
    if (!init()) return false;
    key_ = skeletonKey;
    setCascadeOpacityEnabled(true);
    GVExoSkeletonDataAsset* asset = GVExoSkeletonDataCache::getInstance()->find(skeletonKey);
    if (asset == nullptr) {
        engine::log("GVAnimatedSkeleton: no skeleton \"%s\" is loaded; nothing is drawn",
                    skeletonKey.c_str());
        // Still a success: the caller gets a node it can place and run actions on.
        return true;
    }
    GVExoSkeletonData* data = GVExoSkeletonData::create();
    data->initWithAsset(asset);
    skeleton_ = GVExoSkeletonNode::create(data);
    if (skeleton_ != nullptr) addChild(skeleton_);
    return true;
}

void GVAnimatedSkeleton::updateDisplayedOpacity(uint8_t parentOpacity) {
    engine::Node::updateDisplayedOpacity(parentOpacity);
    // Maps 0 to 255 onto 0 to 1: a displayed opacity of 51 gives a factor of 0.2.
    if (skeleton_ != nullptr) skeleton_->setOpacityFactor(float(getDisplayedOpacity()) / 255.0f);
}

bool GVAnimatedSkeleton::hasAnimation(const std::string& name) const {
    return skeleton_ != nullptr && skeleton_->getData() != nullptr &&
           skeleton_->getData()->findAnimationIndex(name) >= 0;
}

engine::ActionInterval* GVAnimatedSkeleton::createAnimateAction(const std::string& name) {
    if (hasAnimation(name)) {
        GVExoSkeletonAnimate* action = GVExoSkeletonAnimate::create();
        if (action->initWithAnimation(name, skeleton_, false)) return action;
    }
    // Never null, so the result can go straight into a Sequence, which moves on to its next step
    // at once.
    return engine::DelayTime::create(0.0f);
}

void GVAnimatedSkeleton::playAnimation(const std::string& name, bool loop) {
    stopActionByTag(kSkeletonAnimationTag);
    // The old animation has been stopped by now, so an unknown name leaves the body without a
    // running one.
    if (!hasAnimation(name)) return;
    engine::ActionInterval* action = createAnimateAction(name);
    engine::Action* run = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(action))
                               : static_cast<engine::Action*>(action);
    run->setTag(kSkeletonAnimationTag);
    runAction(run);
}
