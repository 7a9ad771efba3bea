/*
 * Keeps a game object on a named point of a skeleton by copying that point's pose once per frame.
 * initWithNode chooses who drives lateUpdate, the scene's pass or a schedule of the object's own;
 * lateUpdate then looks up the pose and gives a subclass its turn through applyPose.
 */
#include "game/core/GVExoSkeletonAttachPoint.h"

#include <cstdint>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

// The campaign map has no gameplay scene to run a late-update pass.
bool onCampaignMap() {
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running != nullptr && running->getName() == "MapScene";
}

}  // namespace

GVExoSkeletonAttachPoint::GVExoSkeletonAttachPoint() {
    joinsLateUpdate = true;
}

GVExoSkeletonAttachPoint* GVExoSkeletonAttachPoint::create(GVExoSkeletonNode* skeleton,
                                                           const std::string& attachPointName,
                                                           bool visibleByDefault,
                                                           bool updateByScene) {
    auto* point = new GVExoSkeletonAttachPoint();
    if (!point->initWithNode(skeleton, attachPointName, visibleByDefault, updateByScene)) {
        delete point;
        return nullptr;
    }
    point->autorelease();
    return point;
}

bool GVExoSkeletonAttachPoint::initWithNode(GVExoSkeletonNode* skeleton,
                                            const std::string& attachPointName,
                                            bool visibleByDefault, bool updateByScene) {
    visibleByDefault_ = visibleByDefault;
    if (!init()) return false;
    if (onCampaignMap() || !updateByScene) {
        // Only one driver may stay on: with the flag left set, the scene's pass could run
        // lateUpdate a second time each frame.
        joinsLateUpdate = false;
        schedule([this](float dt) { lateUpdate(dt); }, 0.0f, "attach_point_late_update");
    }
    skeleton_ = skeleton;
    attachPointName_ = attachPointName;
    // Lets children such as a label fade with the pose's opacity, which lateUpdate sets on this
    // object.
    setCascadeOpacityEnabled(true);
    return true;
}

void GVExoSkeletonAttachPoint::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    // Until a skeleton with data is there, position and visibility stay as they are.
    if (skeleton_ == nullptr || skeleton_->getData() == nullptr) return;
    const GVExoSkeletonAttachPose* pose = skeleton_->getData()->findAttachPose(attachPointName_);
    if (pose == nullptr) {
        setVisible(false);
        return;
    }
    applyPose();
    setPosition(pose->getAttachPosition());
    setOpacity(static_cast<uint8_t>(pose->alpha));
    // An object not visible by default stays hidden after a frame without the point, until
    // something else shows it.
    if (visibleByDefault_) setVisible(true);
}
