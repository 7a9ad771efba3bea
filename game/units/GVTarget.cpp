/*
 * Takes and refreshes the snapshot of points that aimers read. A point target is filled once by
 * initWithPosition() and has no unit, so update() leaves it alone. A unit target passes through
 * refresh(), first at creation and then at each update(), which rewrites its points and path
 * places together. When the weak handle reads null, nothing is rewritten and the last values keep
 * answering.
 */
#include "game/units/GVTarget.h"

#include <new>

#include "game/units/GVUnit.h"

using engine::Vec2;

GVTarget* GVTarget::createWithPosition(const Vec2& point, bool flying) {
    GVTarget* target = new (std::nothrow) GVTarget();
    if (target == nullptr) return nullptr;
    target->initWithPosition(point, flying);
    target->autorelease();
    return target;
}

GVTarget* GVTarget::createWithObject(GVUnit* unit) {
    GVTarget* target = new (std::nothrow) GVTarget();
    if (target == nullptr) return nullptr;
    // The zero first position is what lets refresh() take the unit's own. With a null unit the
    // record is still returned, following nothing, with its points at (0, 0).
    target->setAllPoints(Vec2::ZERO);
    target->initWithObject(unit);
    target->autorelease();
    return target;
}

void GVTarget::setAllPoints(const Vec2& point) {
    hitPosition_ = position_ = predictedPosition_ = point;
    pathCenterPosition_ = predictedPathCenterPosition_ = point;
    firstPosition_ = modifierPosition_ = point;
    pathPosition_ = predictedPathPosition_ = gvDataPath{};
}

bool GVTarget::initWithPosition(const Vec2& point, bool flying) {
    object_.reset();
    setAllPoints(point);
    army_ = 0;
    hitHeight_ = 0.0f;
    height_ = 0.0f;
    setFlying(flying);
    return true;
}

bool GVTarget::initWithObject(GVUnit* unit) {
    if (unit == nullptr) return false;
    refresh(unit, kLookAhead);
    setFlying(unit->isFlying());
    return true;
}

void GVTarget::update(float lookAhead) {
    if (GVUnit* unit = object_.get()) refresh(unit, lookAhead);
}

void GVTarget::refresh(GVUnit* unit, float lookAhead) {
    if (!object_.is(unit)) object_ = unit;
    hitPosition_ = unit->getHitPosition();
    position_ = unit->getAnchorWorldPosition();
    // Taken once: a crowd query may have stored the crowd's mean here.
    if (firstPosition_.x == 0.0f && firstPosition_.y == 0.0f) firstPosition_ = unit->getPosition();
    predictedPosition_ = unit->predictPosition(true, 8.0f, lookAhead);
    pathCenterPosition_ = unit->getCenterLanePosition(false, 0.0f);
    predictedPathCenterPosition_ = unit->getCenterLanePosition(true, lookAhead);
    army_ = unit->getArmyType();
    // The hit point's height above the anchor: a hit point at y 230 over an anchor at y 200 gives
    // 30.
    hitHeight_ = unit->getHitPosition().y - unit->getAnchorWorldPosition().y;
    pathPosition_ = unit->getPathPosition(false, 0);
    predictedPathPosition_ = unit->predictPathPosition(false, lookAhead);
    height_ = unit->getHeight();
    modifierPosition_ = unit->getAnchorWorldPosition() + unit->getModifierPosition();
}

void GVTarget::setObject(GVUnit* unit) { object_ = unit; }

void GVTarget::clearIfObject(GVGameObject* gone) {
    if (object_.is(gone)) object_.reset();
}

bool GVTarget::isTargetAlive() const {
    const GVUnit* unit = object_.get();
    return unit != nullptr && unit->isActive() && !unit->isDead();
}

Vec2 GVTarget::getPositionByName(const std::string& name) const {
    if (name == "hit") return hitPosition_;
    if (name == "center") return pathCenterPosition_;
    if (name == "average") return firstPosition_;
    if (name == "node_floor") return predictedPosition_;
    if (name == "node_floor_center") return predictedPathCenterPosition_;
    if (name == "modifier") return modifierPosition_;
    // "floor" ends here too, as it has no test of its own.
    return position_;
}

Vec2 GVTarget::getPredictedPosition(float nodeSpacing) const {
    // Looks ahead by kLookAhead whatever the last update() used, so the result can differ from the
    // cached predicted position.
    if (const GVUnit* unit = object_.get()) return unit->predictPosition(true, nodeSpacing, kLookAhead);
    return position_;
}

gvDataPath GVTarget::getPredictedPathPosition() const {
    if (const GVUnit* unit = object_.get()) return unit->predictPathPosition(true, kLookAhead);
    return pathPosition_;
}
