/*
 * Copies a named point of a skeletal body's pose into a game object's position. Creation picks
 * what drives the copying, the late-update pass or a scheduled callback, and both end in the same
 * follow step, which looks the pose up again on each call.
 */
#include "game/gameplay/core/GVExoSkeletonAttachPoint.h"

#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonNode.h"

GVExoSkeletonAttachPoint* GVExoSkeletonAttachPoint::create(GVExoSkeletonNode* skeleton,
                                                           const std::string& attachPointName,
                                                           bool visibleByDefault,
                                                           bool automaticUpdate) {
    if (skeleton == nullptr) return nullptr;
    auto* point = new GVExoSkeletonAttachPoint();
    if (!point->init()) {
        delete point;
        return nullptr;
    }
    point->skeleton_ = skeleton;
    point->attachPointName_ = attachPointName;
    point->setVisible(visibleByDefault);
    point->joinsLateUpdate = automaticUpdate;
    if (!automaticUpdate) {
        point->schedule([point](float) { point->followAttachPoint(); }, 0.0f,
                        "follow_attach_point");
    }
    point->autorelease();
    return point;
}

void GVExoSkeletonAttachPoint::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    followAttachPoint();
}

void GVExoSkeletonAttachPoint::followAttachPoint() {
    // A body without data leaves the object where it was.
    if (skeleton_ == nullptr || skeleton_->getData() == nullptr) return;
    if (const GVExoSkeletonAttachPose* pose =
            skeleton_->getData()->findAttachPose(attachPointName_)) {
        // Nothing is added for the body's own position, because the object is the body's child and
        // moves with it.
        setPosition(pose->getAttachPosition());
    }
}
