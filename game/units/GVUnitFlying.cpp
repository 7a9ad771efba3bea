#include "game/units/GVUnitFlying.h"

void GVUnitFlying::onSkillStarted() {
    // A cast plays its own animation over the hover loop; the next request
    // starts the loop again.
    GVUnit::onSkillStarted();
    idleLoopRunning = false;
}

void GVUnitFlying::activate() {
    // Back in play (after a teleport, say), the loop starts once more.
    idleLoopRunning = false;
    GVUnit::activate();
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
