/*
 * Moves a game object in a straight line by one fixed simulation step per call. The factory picks
 * the movement from the record's "key"; step then advances the owner, and hasReached and isSettled
 * tell whether it has arrived. Distance per step comes from the owner's effective speed at that
 * moment, so a change of speed shows on the next call. The owner is held weakly, so each method
 * first checks that it still exists.
 */
#include "game/powers/GVMovement.h"

#include "engine/base/InitAndAutorelease.h"
#include "game/gameplay/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

bool GVMovement::init(GVGameObject* owner, const ValueMap& record) {
    owner_ = owner;
    record_ = record;
    return true;
}

GVMovementInLine* GVMovementInLine::create(GVGameObject* owner, const ValueMap& record) {
    return engine::initAndAutorelease(new GVMovementInLine(), [&](GVMovementInLine* movement) {
        return movement->init(owner, record);
    });
}

void GVMovementInLine::step(const Vec2& target) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return;
    const Vec2 from = owner->getPosition();
    const float distance = from.distance(target);
    const float reach = owner->getEffectiveSpeed() * GVGameplayScene::FIXED_STEP;
    // Lands exactly on the target when one step would reach or pass it, which avoids overshooting
    // and swinging back. The zero test also keeps the division below from dividing by 0.
    if (distance <= reach || distance <= 0.0f) {
        owner->setPosition(target);
        return;
    }
    // From (0, 0) toward (30, 40) the distance is 50; a reach of 10 moves the owner a fifth of the
    // way, to (6, 8).
    owner->setPosition(from + (target - from) * (reach / distance));
}

bool GVMovementInLine::hasReached(bool snap, const Vec2& target) {
    GVGameObject* owner = getOwner();
    if (owner == nullptr) return false;
    // One step's length plus a little slack, so an owner that stands still has still arrived when
    // it is within 0.1 of the target.
    const float reach = owner->getEffectiveSpeed() * GVGameplayScene::FIXED_STEP + 0.1f;
    if (!(owner->getPosition().distance(target) < reach)) return false;
    if (snap) owner->setPosition(target);
    return true;
}

bool GVMovementInLine::isSettled() {
    GVGameObject* owner = getOwner();
    // Has no slack, unlike hasReached: the owner must stand on its walk target, where the snap in
    // step puts it. Without an owner there is nothing left to move, so the answer is true.
    return owner == nullptr || owner->getPosition().distance(owner->getWalkTarget()) <= 0.0f;
}

GVMovementFactory* GVMovementFactory::getInstance() {
    static GVMovementFactory instance;
    return &instance;
}

GVMovement* GVMovementFactory::createMovement(GVGameObject* owner, const ValueMap& record) {
    // A record without a "key" is treated like one with an unknown key.
    const auto key = record.find("key");
    if (key != record.end() && key->second.asString() == "in_line") {
        return GVMovementInLine::create(owner, record);
    }
    return nullptr;
}
