/*
 * Moves the unit between its walk and idle loops through one-shot transitions. The `walking` flag
 * flips as a transition starts, not as it ends, and decides whether a request plays the transition
 * or goes straight to the loop.
 */
#include "game/units/LenaDummy.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"

void LenaDummy::runWalkAnimation() {
    if (inSkillAnimation) return;
    stopActions();
    if (walking) {
        // A repeated walk request during the start transition also lands here, because the flag is
        // already true.
        runWalkLoop();
    } else {
        walking = true;
        playTransition("animation_walk_start", &LenaDummy::runWalkLoop);
    }
    walkAnimationSector = facingSector;
}

void LenaDummy::runIdleAnimation() {
    stopActions();
    if (!walking) {
        runIdleLoop();
        return;
    }
    walking = false;
    playTransition("animation_walk_end", &LenaDummy::runIdleLoop);
}

void LenaDummy::runWalkLoop() {
    startWalkLoop();
}

void LenaDummy::runIdleLoop() {
    startIdleLoop();
}

void LenaDummy::playTransition(const char* key, void (LenaDummy::*next)()) {
    const std::string name = walkPrefix + data[key].asString();
    auto* once = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name));
    if (once == nullptr) {
        // No such animation: straight to the loop.
        (this->*next)();
        return;
    }
    currentAnimation = name;
    runAction(engine::Sequence::create(
        once, engine::CallFunc::create([this, next] { (this->*next)(); }), nullptr));
}
