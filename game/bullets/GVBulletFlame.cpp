/*
 * Sends out a stream of sprites and moves them in equal steps until they reach a shared
 * destination. init fixes the destination and the step, then queues delayed actions that call
 * emitFlame for the earlier flames and emitLastFlame for the bullet itself. Both add to one list
 * of weak references, which moveFlames walks on every update. The first arrival triggers the hit,
 * and the bullet's own arrival ends its life.
 */
#include "game/bullets/GVBulletFlame.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {
// The flames aim this far ahead of a moving target.
constexpr float kFlameLookAhead = 0.7f;
}  // namespace

bool GVBulletFlame::init(const ValueMap& record, GVTarget* aim, GVGameObject* from,
                         int bulletLevel, float x, float y) {
    if (!GVBullet::init(record, aim, from, bulletLevel, x, y)) return false;
    hitDone = false;
    // The destination must be set before the step is worked out from it.
    updateDestination();
    const Vec2 way = destination - Vec2(x, y);
    // The duration counts updates, not seconds: a way of (300, 0) over 30 steps gives a velocity
    // of (10, 0) per update, whatever dt is.
    const float steps = floatAt(data, "travel_duration");
    // A trip of no steps arrives in the first one.
    velocity = steps > 0.0f ? way * (1.0f / steps) : way;
    setVisible(false);

    const int count = intAt(data, "flames");
    const float delay = floatAt(data, "delay_betweeen_flames");
    // With 4 flames and a delay of 0.1, sprites leave at 0, 0.1 and 0.2 and the bullet itself
    // follows at 0.3. With a count of 0 or 1 the loop does nothing and the bullet leaves at once.
    for (int i = 0; i < count - 1; ++i) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * delay),
            engine::CallFunc::create([this] { emitFlame(); })));
    }
    const float last = count > 1 ? static_cast<float>(count - 1) * delay : 0.0f;
    runAction(engine::Sequence::create(engine::DelayTime::create(last),
                                       engine::CallFunc::create([this] { emitLastFlame(); })));
    return true;
}

void GVBulletFlame::updateDestination() {
    // Without a target the destination keeps the value it had.
    if (target == nullptr) return;
    target->update(kFlameLookAhead);
    destination = boolAt(data, "average_destination", false) ? target->getFirstPosition()
                                                             : target->getHitPosition();
}

void GVBulletFlame::emitFlame() {
    engine::Node* parent = getParent();
    // Flames are siblings of the bullet, not children, so their positions share its coordinates;
    // with no parent there is nowhere to put one.
    if (parent == nullptr) return;
    GVGameObject* flame = GVGameObject::create();
    if (flame == nullptr) return;
    const ValueMap animations = mapAt(data, "animations");
    if (!animations.empty()) flame->initAnimations(animations);
    flame->setAnchorPoint(getAnchorPoint());
    flame->setPosition(getPosition());
    flame->setRotation(static_cast<float>(GVUtils::randomInt(0, 90)));
    if (flame->hasAnimation("travel")) {
        if (auto* travel = dynamic_cast<engine::FiniteTimeAction*>(flame->createAnimateAction("travel"))) {
            flame->runAction(travel);
        }
    }
    if (has(data, "scale_flame_init")) flame->setScale(floatAt(data, "scale_flame_init"));
    if (has(data, "scale_flame")) {
        flame->runAction(
            engine::ScaleTo::create(floatAt(data, "scale_flame_time"), floatAt(data, "scale_flame")));
    }
    parent->addChild(flame);
    // The parent keeps the sprite alive; this list only watches it.
    flames.emplace_back(flame);
}

void GVBulletFlame::emitLastFlame() {
    // Must be set for the bullet to stay visible, because update hides it again while this is
    // false.
    lastEmitted = true;
    setVisible(true);
    if (hasAnimation("travel")) {
        if (auto* travel = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("travel"))) {
            runAction(travel);
        }
    }
    setRotation(static_cast<float>(GVUtils::randomInt(0, 90)));
    flames.emplace_back(this);
}

void GVBulletFlame::update(float dt) {
    GVBullet::update(dt);
    // The base shows a hidden bullet after its show delay; this one stays
    // hidden until it joins the stream itself.
    if (!lastEmitted) setVisible(false);
    moveFlames();
}

void GVBulletFlame::moveFlames() {
    // The hit or the removal below may drop the last other reference, and members are still used
    // afterwards.
    retain();
    const float stepLength = velocity.length();
    std::vector<GVGameObject*> arrived;
    for (const GVWeak<GVGameObject>& entry : flames) {
        GVGameObject* flame = entry.get();
        if (flame == nullptr) continue;
        const Vec2 here = flame->getPosition();
        // A flame aimed at its own start has no step to take: it is there
        // (with `<` alone it would never hit nor leave).
        if (here.distance(destination) < stepLength || here == destination) {
            // Less than one step was left, so the flame snaps to the end instead of overshooting.
            // One exactly a step away still moves and arrives on the next update.
            flame->setPosition(destination);
            arrived.push_back(flame);
            if (!hitDone) {
                // Set before the call, so a later flame cannot hit again.
                hitDone = true;
                hit();
            }
        } else {
            flame->setPosition(here + velocity);
        }
    }
    bool selfArrived = false;
    // Arrived flames are taken out after the walk, since erasing during it would invalidate the
    // loop's iterator.
    for (GVGameObject* flame : arrived) {
        for (auto it = flames.begin(); it != flames.end(); ++it) {
            if (it->get() == flame) {
                flames.erase(it);
                break;
            }
        }
        if (flame == this) {
            selfArrived = true;
        } else {
            flame->removeFromParentAndCleanup(true);
        }
    }
    // The bullet's own removal waits until the list is no longer needed.
    if (selfArrived && initialised) removeBullet();
    release();
}
