/*
 * Throws a bullet out to a far point and back, and strikes units of the target's army that it
 * passes. The start animation records the starting point, `updateDestination` derives the turning
 * point and the speed from it, and `throwFromHere` turns both into one chain of actions that moves
 * the bullet and finally removes it. Meanwhile `update` sweeps the surroundings at intervals.
 * `unitsHit` limits a unit to one blow per leg, and `onTurn` empties it for the way back.
 */
#include "game/bullets/GVBulletBoomerang.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/bullets/GVBulletServices.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {
constexpr float kAimLookAhead = 0.4f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kEaseRate = 2.0f;
// "offset_speed" and "offset_destination" are given per this many units.
constexpr float kOffsetScale = 70.0f;

engine::ActionInterval* outbound(float duration, const Vec2& to) {
    return engine::EaseOut::create(engine::MoveTo::create(duration, to), kEaseRate);
}
engine::ActionInterval* inbound(float duration, const Vec2& to) {
    return engine::EaseIn::create(engine::MoveTo::create(duration, to), kEaseRate);
}
}  // namespace

GVBulletBoomerang::~GVBulletBoomerang() = default;

void GVBulletBoomerang::runStartAnimation() {
    GVBullet::runStartAnimation();
    startPoint = getPosition();
    // A tick of 0 makes every update in flight a sweep.
    damageTick = static_cast<float>(intAt(data, "damage_tick"));
    tickTimer = 0.0f;
    // Kept apart from `target`, which `sweepUnit` replaces with the unit it has struck.
    sweptArmy = target ? target->getArmy() : 0;
}

void GVBulletBoomerang::updateDestination() {
    if (target == nullptr) return;
    target->update(kAimLookAhead);
    // Where the followed unit will have walked to, from its current walk
    // point.
    GVUnit* unit = target->getObject();
    Vec2 aim = unit ? unit->predictPointAlongLane(-1, kAimLookAhead) : target->getPosition();
    aim.y += target->getHitHeight();
    Vec2 dir = aim - startPoint;
    dir.normalize();
    // Read afresh on each call, so a second call, as in `launch`, does not add the distance bonus
    // twice.
    speed = floatAt(data, "speed");
    const float offsetSpeed = static_cast<float>(intAt(data, "offset_speed"));
    const float offsetDestination = static_cast<float>(intAt(data, "offset_destination"));

    int range = 0;
    Vec2 centre;
    const auto& reach = GVBulletServices::get().shooterRange;
    GVGameObject* from = shooter.get();
    if (from == nullptr || !reach || !reach(from, range, centre) || range <= 0) {
        // Without a shooter's range there is no edge to reach: the throw
        // goes to the aim point and back.
        destination = aim;
        return;
    }
    Vec2 edge = aim;
    // The range is an ellipse flattened to 0.7 of its width: a range of 200 gives a height of 140.
    const int height = static_cast<int>(std::floor(0.7f * static_cast<float>(range)));
    for (const Vec2& relative : GVUtils::lineEllipseIntersections(height, range, startPoint, aim, centre)) {
        const Vec2 point = relative + centre;
        // The line crosses the ellipse on both sides of the thrower. A point counts when it lies
        // on the aim's side on both axes. If none does, `edge` stays at the aim and the second
        // branch below is taken.
        if ((point.x - startPoint.x) * (aim.x - startPoint.x) >= 0.0f &&
            (point.y - startPoint.y) * (aim.y - startPoint.y) >= 0.0f) {
            edge = point;
            break;
        }
    }
    const float u = startPoint.distance(aim);
    const float w = startPoint.distance(edge);
    // If the aim lies beyond the edge, the throw goes `offset_destination` past the aim. Otherwise
    // it goes to the edge, corrected by how far that is from the neutral distance. With the edge
    // 70 units beyond neutral, an `offset_speed` of 30 adds 30 to the speed and an
    // `offset_destination` of 20 turns the bullet 20 units short of the edge.
    if (w < u) {
        speed += (u - kNeutralDistance) * offsetSpeed / kOffsetScale;
        destination = startPoint + dir * (u + offsetDestination);
    } else {
        speed += (w - kNeutralDistance) * offsetSpeed / kOffsetScale;
        destination = edge + dir * ((kNeutralDistance - w) * offsetDestination / kOffsetScale);
    }
}

bool GVBulletBoomerang::init(const ValueMap& record, GVTarget* aim, GVGameObject* from,
                             int bulletLevel, float x, float y) {
    // The base `init` already runs this class's `runStartAnimation` and `updateDestination`, so
    // the speed and destination are ready for the throw.
    if (!GVBullet::init(record, aim, from, bulletLevel, x, y)) return false;
    if (target == nullptr) return true;  // thrown when launched
    return throwFromHere();
}

void GVBulletBoomerang::launch(GVTarget* aim, engine::Node* layer) {
    GVBullet::launch(aim, layer);
    if (target == nullptr) return;
    // It waited on its shooter: it leaves from its place in the new layer,
    // and sweeps the army of the target it was given now.
    startPoint = getPosition();
    sweptArmy = target->getArmy();
    tickTimer = 0.0f;
    // The base `launch` has already called this, but with the old starting point, so it is worked
    // out again.
    updateDestination();
    // `launch` has no result through which to report a refused throw, so the bullet is removed
    // here.
    if (!throwFromHere()) removeBullet();
}

bool GVBulletBoomerang::throwFromHere() {
    // Written as a negated comparison so that a speed that is not a number is refused along with
    // zero and negative ones. The speed is the divisor of the flight time.
    if (!(speed > 0.0f)) {
        engine::log("Boomerang refused: its speed %.2f never brings it back", speed);
        return false;
    }
    damageMultiplier = 1.0f;
    const Vec2 here = getPosition();
    // Out and back: 300 units at speed 200 take 3 seconds, 1.5 for each leg.
    flightTime = 2.0f * here.distance(destination) / speed;
    const float half = flightTime / 2.0f;
    engine::Node* bullets = GVUtils::getLayerByName("bullets");

    const std::string spinner = stringAt(data, "animations_spiner");
    if (!spinner.empty() && bullets) {
        GVGameObject* companion = GVGameObject::create();
        companion->loadAnimationsFromData(spinner);
        if (companion->hasAnimation("run")) {
            if (auto* run = dynamic_cast<engine::ActionInterval*>(companion->createAnimateAction("run"))) {
                companion->runAction(engine::RepeatForever::create(run));
            }
        }
        companion->setPosition(here);
        bullets->addChild(companion, -1);
        // Uses the same durations and easing as the bullet, so the companion keeps pace with it
        // without being attached. It removes itself at the end.
        companion->runAction(engine::Sequence::create(outbound(half, destination),
                                                      inbound(half, startPoint),
                                                      engine::RemoveSelf::create()));
    }

    const std::string trailFrame = stringAt(data, "particle_boomerang");
    if (!trailFrame.empty() && bullets) {
        if (engine::Sprite* trail = engine::Sprite::createWithSpriteFrameName(trailFrame)) {
            trail->setAnchorPoint(Vec2(0.0f, 0.5f));
            trail->setPosition(here);
            const Vec2 back = here - destination;
            // The sprite is anchored at its left end and stretches back towards the thrower. For a
            // throw to the right `back` points left and the angle is -180.
            trail->setRotation(-std::atan2(back.y, back.x) * kDegreesPerRadian);
            trail->setOpacity(0);
            bullets->addChild(trail, -1);
            const Vec2 out = destination - here;
            const float turned = -std::atan2(out.y, out.x) * kDegreesPerRadian;
            // The trail fades in over a tenth of the flight on the way out. At the turn it is
            // hidden and swung round to stay behind the bullet, then waits a tenth and fades in
            // again. For a flight of 3 seconds these steps last 0.3 seconds each.
            trail->runAction(engine::Sequence::create(
                engine::Spawn::create(outbound(half, destination),
                                      engine::FadeIn::create(0.1f * flightTime)),
                engine::CallFunc::create([trail, turned] {
                    trail->setRotation(turned);
                    trail->setOpacity(0);
                }),
                engine::Spawn::create(inbound(half, startPoint),
                                      engine::Sequence::create(
                                          engine::DelayTime::create(0.1f * flightTime),
                                          engine::FadeIn::create(0.1f * flightTime))),
                engine::RemoveSelf::create()));
        }
    }

    // This chain is what moves the bullet and also what removes it. Stopping the bullet's actions
    // in flight would leave it hanging on the stage.
    runAction(engine::Sequence::create(outbound(half, destination),
                                       engine::CallFunc::create([this] { onTurn(); }),
                                       inbound(half, startPoint),
                                       engine::CallFunc::create([this] { removeBullet(); })));
    return true;
}

void GVBulletBoomerang::onTurn() {
    // Units struck on the way out may be struck once more on the way back. The damage multiplier
    // stays at 1 unless the record gives one for the return.
    unitsHit.clear();
    if (has(data, "damage_return_mult")) damageMultiplier = floatAt(data, "damage_return_mult");
}

void GVBulletBoomerang::update(float dt) {
    GVBullet::update(dt);
    updateRotation();
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
    // Rotation and particles go on for a waiting bullet, but it deals no blows.
    if (idle || !initialised) return;
    tickTimer += dt;
    if (tickTimer < damageTick) return;
    tickTimer = 0.0f;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // A blow may remove objects from the scene: walk a copy.
    const std::vector<GVGameObject*> objects = scene->getGameObjects();
    // Every candidate is held before the first blow, which may end others.
    GVRetainedList<GVUnit> candidates;
    for (GVGameObject* object : objects) {
        auto* unit = dynamic_cast<GVUnit*>(object);
        if (unit && unit->getArmyType() == sweptArmy) candidates.push_back(unit);
    }
    // A blow may remove the bullet itself. The extra reference keeps the object valid during the
    // loop, and the `initialised` test then skips the remaining units.
    retain();
    for (GVUnit* unit : candidates) {
        if (initialised) sweepUnit(unit);
    }
    release();
}

void GVBulletBoomerang::sweepUnit(GVUnit* unit) {
    if (unitsHit.contains(unit)) return;
    if (!unit->isActive() || unit->isDead() || !unit->canBeTargeted()) return;
    const int width = intAt(data, "range");
    if (!GVUtils::isInsideEllipse(width, unit->getHitPosition(), getPosition())) return;
    // Recorded before the blow: if the blow ends the unit, `forgetObject` can still take it off
    // the list.
    unitsHit.push_back(unit);
    const GVBulletServices& services = GVBulletServices::get();
    // Rounded down after the multiplier: a roll of 15 at 0.5 gives 7.
    const int amount = engine::truncateSaturating<int>(
        std::floor(damageMultiplier * static_cast<float>(GVUtils::randomInt(damageMin, damageMax))));
    if (services.receiveDamage) {
        services.receiveDamage(unit, amount, damageType, ignoreArmorPoints,
                               [this](GVUnit* u, int d) { onDamageDealt(u, d); }, shooter.get(),
                               0.0f);
    } else {
        GVBulletServices::reportMissing("unit damage");
    }
    if (has(data, "modifier")) {
        GVModifierFactory::getInstance()->applyModifiers(unit, data["modifier"], level, 0, army,
                                                         nullptr);
    }
    // The struck unit becomes the target, and the last one struck is what `removeBullet` hands to
    // the warned skill. The flight is not affected, since its actions already hold their end
    // points.
    setTarget(GVTarget::createWithObject(unit));
    playHitEffects(true);
}

void GVBulletBoomerang::forgetObject(GVGameObject* object) {
    GVBullet::forgetObject(object);
    for (size_t index = 0; index < unitsHit.size(); ++index) {
        if (unitsHit[index] == object) {
            unitsHit.eraseAt(index);
            // `sweepUnit` does not add a unit twice, so the search can stop at the first match.
            break;
        }
    }
}

// Tells the shooter's skill named by `warn_skill` that the bullet is ending, before the base class
// takes it off the stage. If the shooter is gone, the notice is skipped and the removal goes on.
void GVBulletBoomerang::removeBullet() {
    const std::string warned = stringAt(data, "warn_skill");
    if (!warned.empty()) {
        if (GVGameObject* from = shooter.get()) {
            GVSkill* skill = from->getSkill(warned);
            const auto& warn = GVBulletServices::get().receiveProyectil;
            if (skill && warn) warn(skill, target);
        }
    }
    GVBullet::removeBullet();
}
