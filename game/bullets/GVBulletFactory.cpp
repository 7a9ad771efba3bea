/*
 * Turns a bullet record into a ready bullet by looking its "type" string up in one of two maps of
 * creator functions. The constructor fills both maps through initTables, which binds each kind's
 * class to one of the two templates below. Each template allocates the bullet, runs its init and
 * gives back either an autoreleased object or null. The two create methods differ in the map they
 * search and in the bounce count and hit list that the second passes on.
 */
#include "game/bullets/GVBulletFactory.h"

#include <new>

#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletBoomerang.h"
#include "game/bullets/GVBulletFlame.h"
#include "game/bullets/GVBulletLaunchAndTurn.h"
#include "game/bullets/GVBulletParabole.h"
#include "game/bullets/GVBulletPointToPoint.h"
#include "game/bullets/GVBulletRay.h"
#include "game/bullets/GVBulletSelfGuided.h"
#include "game/bullets/GVBulletWithForce.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

template <typename T>
GVBullet* createBasicInstance(ValueMap record, Vec2 start, GVTarget* target, GVGameObject* shooter,
                              int level) {
    // The nothrow form makes a failed allocation return null, so it reaches the caller the same
    // way as a refused record.
    T* bullet = new (std::nothrow) T();
    if (bullet == nullptr) return nullptr;
    if (!bullet->init(record, target, shooter, level, start.x, start.y)) {
        // A refused bullet never reaches the autorelease pool, so the reference that came with
        // creation has to be given up here.
        bullet->release();
        return nullptr;
    }
    // The pool now owns the creation reference: the caller must parent or retain the bullet before
    // the pool is drained.
    bullet->autorelease();
    return bullet;
}

// Follows the same steps through initWithBounce, so the new bullet learns its place in the chain
// and the targets already hit.
template <typename T>
GVBullet* createBasicInstanceWithBounce(ValueMap record, Vec2 start, GVTarget* target,
                                        GVGameObject* shooter, int level, int bounceCount,
                                        const std::vector<GVTarget*>& hitTargets) {
    T* bullet = new (std::nothrow) T();
    if (bullet == nullptr) return nullptr;
    if (!bullet->initWithBounce(record, target, shooter, level, bounceCount, hitTargets, start.x,
                                start.y)) {
        bullet->release();
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

}  // namespace

GVBulletFactory* GVBulletFactory::getInstance() {
    // Built on the first call, so the tables are full before anyone can ask for a bullet.
    static GVBulletFactory instance;
    return &instance;
}

GVBulletFactory::GVBulletFactory() { initTables(); }

void GVBulletFactory::initTables() {
    // A map iterates in key order, so the key also goes into a vector that keeps registration
    // order. Registering a key twice would replace its creator but list the key twice.
    const auto plain = [this](const std::string& key, Creator creator) {
        creators_[key] = std::move(creator);
        order_.push_back(key);
    };
    const auto bouncing = [this](const std::string& key, BounceCreator creator) {
        bounceCreators_[key] = std::move(creator);
        bounceOrder_.push_back(key);
    };
    plain("parabole", createBasicInstance<GVBulletParabole>);
    plain("self_guided", createBasicInstance<GVBulletSelfGuided>);
    plain("with_force", createBasicInstance<GVBulletWithForce>);
    plain("launch_and_turn", createBasicInstance<GVBulletLaunchAndTurn>);
    plain("point_to_point", createBasicInstance<GVBulletPointToPoint>);
    plain("ray", createBasicInstance<GVBulletRay>);
    plain("flame", createBasicInstance<GVBulletFlame>);
    plain("boomerang", createBasicInstance<GVBulletBoomerang>);
    plain("lena_missile", createBasicInstance<GVBulletLenaMissile>);
    plain("from_sky", createBasicInstance<GVBulletFromSky>);
    // The keys repeat those of the plain table, so one record type works in both. A kind absent
    // here, such as "flame" or "boomerang", gets null from createBulletWithBounce.
    bouncing("parabole", createBasicInstanceWithBounce<GVBulletParabole>);
    bouncing("self_guided", createBasicInstanceWithBounce<GVBulletSelfGuided>);
    bouncing("with_force", createBasicInstanceWithBounce<GVBulletWithForce>);
    bouncing("launch_and_turn", createBasicInstanceWithBounce<GVBulletLaunchAndTurn>);
    bouncing("ray", createBasicInstanceWithBounce<GVBulletRay>);
}

GVBullet* GVBulletFactory::createBullet(const ValueMap& record, const Vec2& start,
                                        GVTarget* target, GVGameObject* shooter, int level) {
    const auto type = record.find("type");
    // The value's type is checked before it is read as a string; a missing or non-string "type"
    // gives null, just like an unknown kind.
    if (type == record.end() || type->second.getType() != Value::Type::STRING) return nullptr;
    const auto creator = creators_.find(type->second.asString());
    if (creator == creators_.end()) return nullptr;
    return creator->second(record, start, target, shooter, level);
}

GVBullet* GVBulletFactory::createBulletWithBounce(const ValueMap& record, const Vec2& start,
                                                  GVTarget* target, GVGameObject* shooter,
                                                  int level, int bounceCount,
                                                  const std::vector<GVTarget*>& hitTargets) {
    const auto type = record.find("type");
    if (type == record.end() || type->second.getType() != Value::Type::STRING) return nullptr;
    const auto creator = bounceCreators_.find(type->second.asString());
    if (creator == bounceCreators_.end()) return nullptr;
    return creator->second(record, start, target, shooter, level, bounceCount, hitTargets);
}

std::vector<std::string> GVBulletFactory::getKinds() const { return order_; }

std::vector<std::string> GVBulletFactory::getBouncingKinds() const { return bounceOrder_; }
