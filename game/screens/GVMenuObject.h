#pragma once

#include <cstdint>
#include <string>

#include "game/core/GVGameObject.h"

namespace engine {
class FiniteTimeAction;
}

// A game object shown on a menu: a body read from cached skeleton data or
// from an animation file, played by name. A skeleton body draws its own
// alphas and ignores its parents' opacity, so the object hands the opacity
// it shows (its own times its parents' when they cascade) on to the body:
// it fades with the panel or button it sits on. Without its art it is an
// empty object (the object core logs it) whose animations last no time.
class GVMenuObject : public GVGameObject {
public:
    // A body from the skeleton data cached under `key`.
    static GVMenuObject* createWithSkeleton(const std::string& key);
    // A body from an animation file the game settings hold.
    static GVMenuObject* createFromAnimationFile(const std::string& file);

    // Stops the animation this call started before and repeats `name` for
    // ever; a body without it stays still.
    void loopAnimation(const std::string& name);
    // `name` played once, for a sequence; an action of no time when the body
    // lacks it.
    engine::FiniteTimeAction* animationOnce(const std::string& name);

    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // The skeleton key or animation file the body was asked from.
    const std::string& getBodyKey() const { return bodyKey_; }

protected:
    GVMenuObject() = default;

private:
    static GVMenuObject* createWithBody(const std::string& key, bool skeleton);

    std::string bodyKey_;
};
