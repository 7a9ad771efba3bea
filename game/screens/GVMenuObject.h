#pragma once

#include <cstdint>
#include <string>

#include "game/core/GVGameObject.h"

namespace engine {
class FiniteTimeAction;
}

// A bare game object that a menu builds for one of its animated pieces (a
// scenery, a logo, a clock, a chest, a spark), its body a skeleton from the
// cache or the body an animation file describes. A skeleton draws its own
// alphas and ignores its parent's opacity: this object hands the opacity it
// shows (its own and, when its parents cascade, theirs) to its skeleton, so
// the piece fades with the panel it sits on.
class GVMenuObject : public GVGameObject {
public:
    // The body is the skeleton cached under `key`; without it the object
    // shows nothing (logged) and its animations are absent.
    static GVMenuObject* createWithSkeleton(const std::string& key);
    // The body an animation file of the game settings describes (the file
    // must have been loaded).
    static GVMenuObject* createFromFile(const std::string& file);

    // The animation played once; an action that lasts no time when the
    // body lacks it, so a sequence built around it still runs its steps.
    engine::FiniteTimeAction* animationStep(const std::string& name);
    // Stops the animation this call started before, then plays `name`,
    // repeated for ever when `loop`; nothing when the body lacks it.
    void playAnimation(const std::string& name, bool loop);

    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // The key the skeleton was asked for (also when the cache lacked it);
    // empty for a body from a file.
    const std::string& getSkeletonKey() const { return skeletonKey_; }

protected:
    GVMenuObject() = default;

private:
    std::string skeletonKey_;
};
