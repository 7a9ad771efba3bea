#include "game/units/GVUnitFlying.h"

void GVUnitFlying::onSkillStarted() {
    // Kept so the unit does not freeze: a cast's animation stops the hover
    // loop, and with the flag left set no later request would restart it.
    GVUnit::onSkillStarted();
    idleLoopRunning = false;
}

void GVUnitFlying::activate() {
    GVUnit::activate();
    // Back in play (after a teleport, say), the next request starts the loop once more.
    idleLoopRunning = false;
}

void GVUnitFlying::runWalkAnimation() {
    runIdleAnimation();
}

void GVUnitFlying::runIdleAnimation() {
    if (idleLoopRunning) return;
    GVUnit::runIdleAnimation();
    idleLoopRunning = true;
}

void GVUnitFlying::runAnimationDeath() {
    GVUnit::runAnimationDeath();
    idleLoopRunning = false;
}
