#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace engine {
class ActionInterval;
}

class GVExoSkeletonNode;

// A skeletal body taken from the skeleton cache by key, with its animations
// played by name: the screens' stand-in for a game object, whose class
// lives above them. Without the skeleton in the cache it is an empty node
// (logged once) and its animations are actions that last no time, so a
// screen without its art still runs its steps.
class GVAnimatedSkeleton : public engine::Node {
public:
    static GVAnimatedSkeleton* create(const std::string& skeletonKey);

    // The action playing `name` once; a no-time action when the body lacks it.
    engine::ActionInterval* createAnimateAction(const std::string& name);
    // Stops the body's running animation and plays `name`, repeated forever
    // when `loop`.
    void playAnimation(const std::string& name, bool loop);

    // The skeleton draws its own alphas: the node's opacity reaches it as
    // its opacity factor.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    GVExoSkeletonNode* getSkeleton() const { return skeleton_; }
    const std::string& getSkeletonKey() const { return key_; }
    bool hasAnimation(const std::string& name) const;

private:
    GVAnimatedSkeleton() = default;
    bool initWithKey(const std::string& skeletonKey);

    std::string key_;
    GVExoSkeletonNode* skeleton_ = nullptr;  // a child
};
