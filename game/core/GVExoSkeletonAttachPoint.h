#pragma once

#include <string>

#include "game/core/GVGameObject.h"

// A game object hung on a named attach point of a skeletal body: each frame
// it moves to the point's pose, takes the pose's opacity, and hides while the
// current frame has no such point. With update by the scene it follows the
// point in the gameplay scene's late-update pass; on the campaign map, and
// when asked, in a per-frame update of its own.
class GVExoSkeletonAttachPoint : public GVGameObject {
public:
    // Autoreleased; null when the game object's init fails.
    static GVExoSkeletonAttachPoint* create(GVExoSkeletonNode* skeleton,
                                            const std::string& attachPointName,
                                            bool visibleByDefault, bool updateByScene);

    // Binds an object already built to the point (the label's way in).
    bool initWithNode(GVExoSkeletonNode* skeleton, const std::string& attachPointName,
                      bool visibleByDefault, bool updateByScene);

    // Follows the pose of the current frame.
    void lateUpdate(float dt) override;

    const std::string& getAttachPointName() const { return attachPointName_; }
    bool isVisibleByDefault() const { return visibleByDefault_; }

protected:
    GVExoSkeletonAttachPoint();

    // Runs once a pose is found, before the object takes it.
    virtual void applyPose() {}

    // Poses are looked up on this body's current frame; attach points are
    // children of the body or of its owner, so it outlives them.
    GVExoSkeletonNode* skeleton_ = nullptr;
    std::string attachPointName_;
    bool visibleByDefault_ = true;
};
