/*
 * Builds a shooter figure from its record, loops its idle animation and picks the point a
 * projectile starts from. The shoot points are read once at creation, and a point of (0, 0) means
 * that the record gave none. The current facing and mirroring then select among them at each
 * query, falling back to the plain shoot position.
 */
#include "game/towers/GVTowerUnit.h"

#include "engine/2d/ActionComposite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

using engine::valueAt;

// A point entry {"x", "y"}; (0, 0), which counts as "not given", otherwise.
Vec2 pointAt(const ValueMap& map, const char* key) {
    const Value& value = valueAt(map, key);
    return value.getType() == Value::Type::MAP ? GVUtils::vec2FromValueMap(value.asValueMap())
                                               : Vec2::ZERO;
}

// A record therefore cannot use (0, 0) as a special point: it is treated as missing and the
// fallback applies.
bool given(const Vec2& point) {
    return point != Vec2::ZERO;
}

}  // namespace

GVTowerUnit* GVTowerUnit::create(const ValueMap& data) {
    return engine::initAndAutorelease(new (std::nothrow) GVTowerUnit(),
                                      [&](GVTowerUnit* unit) { return unit->initShooter(data); });
}

bool GVTowerUnit::initShooter(const ValueMap& record) {
    if (!initWithData(record, Vec2::ZERO)) return false;
    const Value& animations = valueAt(record, "animations");
    initAnimations(animations.getType() == Value::Type::MAP ? animations.asValueMap() : ValueMap{});
    playLoopAnimation("idleDown");
    flipOnShoot = valueAt(record, "flip_on_shoot").asBool();
    shootPosition = pointAt(record, "shoot_position");
    shootPositionFlipped = pointAt(record, "shoot_position_flipped");
    shootPositionUp = pointAt(record, "shoot_position_up");
    shootPositionUpFlipped = pointAt(record, "shoot_position_up_flipped");
    return true;
}

void GVTowerUnit::runIdleAnimation() {
    playLoopAnimation(facingDown ? "idleDown" : "idleUp");
}

// The old loop is stopped even when the name yields no animation, which leaves the figure without
// a running action.
void GVTowerUnit::playLoopAnimation(const std::string& name) {
    stopAllActions();
    if (engine::Action* animate = createAnimateAction(name)) {
        runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(animate)));
    }
}

// Facing up and mirrored tries the mirrored up point, then the up point, then the plain one;
// shoot_position_flipped is not consulted. With only (5, 40) as the plain point and (-5, 40) as
// the flipped one, that case returns (5, 40).
Vec2 GVTowerUnit::getShootPosition() const {
    const bool mirrored = isFlippedX();
    if (!mirrored) {
        if (facingDown || !given(shootPositionUp)) return shootPosition;
        return shootPositionUp;
    }
    if (facingDown) return given(shootPositionFlipped) ? shootPositionFlipped : shootPosition;
    if (given(shootPositionUpFlipped)) return shootPositionUpFlipped;
    return given(shootPositionUp) ? shootPositionUp : shootPosition;
}
