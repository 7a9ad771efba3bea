#pragma once

#include <string>

#include "game/gameplay/core/GVGameObject.h"

// A game object hung on a named attach point of a skeletal body: it sits
// where the point is in the body's current pose. With automatic update it
// follows the point in the gameplay scene's late-update pass, otherwise in
// a per-frame update of its own (screens without a gameplay scene).
class GVExoSkeletonAttachPoint : public GVGameObject {
public:
    // Null for a null skeleton. Autoreleased.
    static GVExoSkeletonAttachPoint* create(GVExoSkeletonNode* skeleton,
                                            const std::string& attachPointName,
                                            bool visibleByDefault, bool automaticUpdate);

    void lateUpdate(float dt) override;
    // Moves onto the attach point of the current pose (stays put when the
    // pose has no such point).
    void followAttachPoint();
    const std::string& getAttachPointName() const { return attachPointName_; }

private:
    GVExoSkeletonAttachPoint() = default;

    // The body this object hangs on; it is the object's parent, so it
    // outlives the object in the scene graph.
    GVExoSkeletonNode* skeleton_ = nullptr;
    std::string attachPointName_;
};
