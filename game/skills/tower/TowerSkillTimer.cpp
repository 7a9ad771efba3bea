/*
 * Holds one child node from attachTo until destruction: a second attachTo changes nothing, and the
 * retain keeps the pointer valid even if the owner drops its children first.
 */
#include "game/skills/tower/TowerSkillTimer.h"

#include "engine/2d/Node.h"

TowerSkillTimer::~TowerSkillTimer() {
    if (timer == nullptr) return;
    timer->removeFromParentAndCleanup(true);
    timer->release();
}

void TowerSkillTimer::attachTo(engine::Node* owner) {
    if (owner == nullptr || timer != nullptr) return;
    timer = engine::Node::create();
    if (timer == nullptr) return;
    timer->retain();
    owner->addChild(timer);
}
