/*
 * Drops a number of projectiles or effects over an area, one after another, and removes the
 * controller once the last has been dropped. init reads the settings and lays an optional shadow;
 * startRain queues the drops as delayed actions and counts them in pendingDrops. dropOne chooses a
 * point on an ellipse, near enemies or on a crowd, and dropAt fires or creates something there and
 * lowers the count. Later choices build on earlier ones through lastDestination, nextAngle and
 * usedDestinations, so a point has to be chosen when its drop is due and not in advance.
 */
#include "game/objects/GVCOWithRainController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

constexpr int kEnemyCandidates = 10;
constexpr float kEnemyLookAhead = 6.0f;
constexpr int kPathSearchRange = 30;
// Smallest horizontal size of the scatter ellipse. It keeps the later drops away from the centre,
// where the first one lands.
constexpr float kRingMinimum = 15.0f;
// Added to the window height, so a projectile from the sky starts more than a full window above
// its drop point.
constexpr float kSkyMargin = 50.0f;

// A map value, or one element drawn at random from a list of maps.
const Value* pickRecord(const Value& value) {
    if (value.getType() == Value::Type::MAP) return &value;
    if (value.getType() != Value::Type::VECTOR || value.asValueVector().empty()) return nullptr;
    const ValueVector& list = value.asValueVector();
    // A list of three gives an index from 0 to 2. If the drawn element is not a map the result is
    // null, and no second draw is made.
    const Value& chosen =
        list[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(list.size()) - 1))];
    return chosen.getType() == Value::Type::MAP ? &chosen : nullptr;
}

// Writes "scale" into a record or into every record of a list.
void writeScale(Value& records, float scale) {
    if (records.getType() == Value::Type::MAP) {
        records.asValueMap()["scale"] = scale;
    } else if (records.getType() == Value::Type::VECTOR) {
        for (Value& entry : records.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) entry.asValueMap()["scale"] = scale;
        }
    }
}

}  // namespace

GVCOWithRainController* GVCOWithRainController::create(ValueMap record, const Vec2& position,
                                                       GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOWithRainController>(record, position, target, source);
}

void GVCOWithRainController::configure(const ValueMap& /*record*/) {
    for (const char* key : {"max_effects", "width"}) {
        // Stats data wins over the record. The chosen value is resolved for the level and stored
        // as a whole number, which is how init and startRain find it.
        const Value& fromStats = valueAt(customData, key);
        data[key] = GVUtils::getIntForLevel(level,
                                            isPresent(fromStats) ? fromStats : valueAt(data, key));
    }
}

bool GVCOWithRainController::init(ValueMap record, Vec2 position, GVTarget* target,
                                  GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    nextAngle = 0;
    firstDrop = true;
    pendingDrops = 0;
    destinationType = valueAt(data, "destination_type").asInt();
    width = valueAt(data, "width").asFloat();
    maxDistanceOnPath = valueAt(data, "max_distance_on_path").asFloat();
    // Before the first drop the controller's own position serves as the last destination, so the
    // distance check in isValidDropTarget has a centre from the start.
    lastDestination = getPosition();
    if (const Value& list = valueAt(data, "damage_multiplier");
        list.getType() == Value::Type::VECTOR) {
        damageMultipliers = list.asValueVector();
    }
    // Must follow the reading of width, which sets the size of the shadow.
    layShadow();
    if (const Value& crowds = valueAt(data, "crowds_target"); crowds.getType() == Value::Type::MAP) {
        const ValueMap& c = crowds.asValueMap();
        crowdsTarget = true;
        minTargets = valueAt(c, "min_targets").asInt();
        crowdRange = valueAt(c, "range").asInt();
        rangeBetweenShoots = valueAt(c, "range_between_shoots").asInt();
        crowdRandom = valueAt(c, "crowd_random").asBool();
    }
    if (const Value& objects = valueAt(data, "destination_objects");
        objects.getType() == Value::Type::VECTOR) {
        // Iterates over a copy, so creating an object cannot invalidate the list if data changes
        // meanwhile.
        const ValueVector list = objects.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() != Value::Type::MAP) continue;
            const ValueMap& element = entry.asValueMap();
            GVStage::createCommonObject(element, getPosition());
        }
    }
    if (const Value& delay = valueAt(data, "controller_delay"); isPresent(delay)) {
        runAction(engine::Sequence::create(engine::DelayTime::create(delay.asFloat()),
                                           engine::CallFunc::create([this] { startRain(); }),
                                           nullptr));
    } else {
        startRain();
    }
    // May follow startRain because that only queues actions, even for the first drop. The damage
    // is therefore in place before dropAt reads the projectile.
    applyStatsDamage();
    return true;
}

void GVCOWithRainController::layShadow() {
    const Value& frame = valueAt(data, "shadow_sprite");
    if (!isPresent(frame)) return;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame.asString()) ==
        nullptr) {
        engine::log("Rain: no sprite frame \"%s\" for its shadow", frame.asString().c_str());
        return;
    }
    engine::Node* decals = GVUtils::getLayerByName("decals");
    if (decals == nullptr) return;
    engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName(frame.asString());
    const Value& opacityValue = valueAt(data, "shadow_opacity");
    const uint8_t opacity =
        isPresent(opacityValue) ? static_cast<uint8_t>(opacityValue.asInt() & 0xff) : 255;
    shadow->setOpacity(opacity);
    shadow->setPosition(getPosition());
    // Stretches the sprite to the rain's width: a width of 120 and a sprite 60 wide give a scale
    // of 2. The check avoids a division by zero for an empty sprite.
    if (const float contentWidth = shadow->getContentSize().width; contentWidth > 0.0f) {
        shadow->setScale(width / contentWidth);
    }
    decals->addChild(shadow);
    if (const Value& fadeIn = valueAt(data, "shadow_fade_in_time"); isPresent(fadeIn)) {
        shadow->setOpacity(0);
        // FadeTo takes the duration first and the opacity second, the reverse of GVFadeTo.
        shadow->runAction(engine::FadeTo::create(fadeIn.asFloat(), opacity));
    }
    // Runs beside the fade-in, so "shadow_duration" counts from now and includes it: with a
    // fade-in of 0.5 and a duration of 2 the shadow starts to vanish at 2 seconds. The shadow
    // lives in the decals layer and removes itself, whether or not the controller still exists.
    shadow->runAction(engine::Sequence::create(
        engine::DelayTime::create(valueAt(data, "shadow_duration").asFloat()),
        engine::FadeTo::create(valueAt(data, "shadow_fadeout_time").asFloat(), 0),
        engine::RemoveSelf::create(true), nullptr));
}

void GVCOWithRainController::applyStatsDamage() {
    const Value& items = valueAt(customData, "items");
    if (items.getType() != Value::Type::MAP) return;
    const auto projectile = data.find("proyectile");
    if (projectile == data.end() || projectile->second.getType() != Value::Type::MAP) return;
    // A reference, because the new damage has to land in data, where dropAt picks up the
    // projectile for each drop.
    ValueMap& p = projectile->second.asValueMap();
    const std::string name =
        isPresent(p, "id") ? valueAt(p, "id").asString() : valueAt(p, "type").asString();
    const Value& entry = valueAt(items.asValueMap(), name);
    if (entry.getType() != Value::Type::MAP) return;
    const ValueMap& e = entry.asValueMap();
    // A fixed damage and a damage range must not stand side by side, so all three keys go before
    // either form is written.
    const auto clear = [&p] {
        for (const char* key : {"damage", "damage_min", "damage_max"}) p.erase(key);
    };
    if (isPresent(e, "damage")) {
        clear();
        p["damage"] = valueAt(e, "damage").asInt();
    }
    // When the stats give both forms the range wins, since this second clear also takes out the
    // fixed damage written just above.
    if (isPresent(e, "damage_min")) {
        clear();
        p["damage_min"] = valueAt(e, "damage_min").asInt();
        p["damage_max"] = valueAt(e, "damage_max").asInt();
    }
}

void GVCOWithRainController::startRain() {
    const int drops = valueAt(data, "max_effects").asInt();
    // Counts the dropAt calls still to come, and the object is removed when it reaches zero. Four
    // drops of which two repeat make six, so each repeat has to be added before any drop runs.
    pendingDrops = drops;
    const float chance = valueAt(data, "chance_repeat").asFloat();
    const float repeatDelay = valueAt(data, "chance_repeat_delay").asFloat();
    if (drops <= 0) return;
    const float delay = valueAt(data, "delay").asFloat();
    float t = 0.0f;
    for (int i = 0; i < drops; ++i) {
        // Decided in advance for each drop. A chance of 0 or less never repeats, and no random
        // number is drawn for it.
        const bool repeat = chance > 0.0f && chance > GVUtils::randomUnit();
        if (repeat) ++pendingDrops;
        runAction(engine::Sequence::create(
            engine::DelayTime::create(t),
            engine::CallFunc::create([this, repeat, repeatDelay] { dropOne(repeat, repeatDelay); }),
            nullptr));
        // t adds up, so the first drop falls at once and with a delay of 0.5 the third falls after
        // 1 second. A delay of zero means a new random gap after each drop.
        t += delay != 0.0f ? delay
                           : GVUtils::randomFloat(valueAt(data, "delay_min").asFloat(),
                                                  valueAt(data, "delay_max").asFloat());
    }
}

void GVCOWithRainController::dropOne(bool repeat, float repeatDelay) {
    const Vec2 point = getDropPosition();
    // Recorded before the drop is made, so the next search starts from here.
    lastDestination = point;
    dropAt(point);
    if (!repeat) return;
    // The repeat uses the captured point and chooses no new one, so it hits the same spot and
    // leaves lastDestination and the angle alone.
    runAction(engine::Sequence::create(engine::DelayTime::create(repeatDelay),
                                       engine::CallFunc::create([this, point] { dropAt(point); }),
                                       nullptr));
}

Vec2 GVCOWithRainController::getDropPosition() {
    // Type 1 aims at enemies, 0 scatters on the ellipse below, and any other value looks for a
    // crowd.
    if (destinationType == 1) return findDestinationOnEnemies();
    if (destinationType != 0) return findDestinationOnCrowd();
    if (firstDrop) {
        firstDrop = false;
        return getPosition();
    }
    const int angle = nextAngle;
    // Steps by 70 degrees and wraps at 360: 0, 70, 140, 210, 280, 350, then 350 - 290 = 60.
    // Successive drops land on different sides instead of clustering.
    nextAngle = angle > 289 ? angle - 290 : angle + 70;
    // With a width of 100 and a random 0.5 this gives 65, and the height below becomes 45. The
    // flatter height makes the scatter look as if it lay on the ground.
    const int w = engine::truncateSaturating<int>(GVUtils::randomUnit() * width + kRingMinimum);
    const int h = static_cast<int>(0.7f * static_cast<float>(w));
    return GVUtils::pointOnEllipse(angle, h, w, getPosition());
}

int GVCOWithRainController::opposingArmy() const {
    return GVLayerEntities::getTargetArmy(getArmyType(), 0);
}

Vec2 GVCOWithRainController::findDestinationOnEnemies() {
    if (firstDrop) {
        firstDrop = false;
        return getPosition();
    }
    GVLayerEntities* entities = GVLayerEntities::current();
    if (entities == nullptr) return getPosition();
    const engine::Vector<GVTarget*> candidates = entities->getUnitsInRange(
        opposingArmy(), kEnemyCandidates, 0,
        [this](GVUnit* unit) { return isValidDropTarget(unit); }, false, false);
    if (!candidates.empty()) {
        const int pick = GVUtils::randomInt(0, static_cast<int>(candidates.size()) - 1);
        // Aims at where the unit is expected to be, since the projectile needs time to arrive.
        return candidates.at(static_cast<size_t>(pick))->getPredictedPosition(kEnemyLookAhead);
    }
    // With no unit to aim at, the drop goes to a path near the previous one, so the rain still
    // looks directed at the road.
    const gvDataPath found =
        entities->findNearestPathNode(lastDestination, kPathSearchRange, false, false, false, false);
    if (!found.isValid()) return getPosition();
    const std::shared_ptr<GVPath> path = entities->getPath(found.path);
    // Without a path object the found node is the highest index known, so the clamp below cannot
    // go past it.
    const int last = path ? path->getNodeCount() - 1 : found.node;
    // How many nodes to stray from the nearest one: a width of 160 allows 0 to 10.
    const int spread = GVUtils::randomInt(0, engine::truncateSaturating<int>(width / 16.0f));
    // With node 5, a spread of 10 and a negative sign, -5 becomes 0. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires, when a path has no nodes.
    const int k = std::clamp(found.node + spread * GVUtils::randomSign(), 0, std::max(last, 0));
    const auto lane = [&found](int subpath) { return packPathAndLane(found.path, subpath); };
    // A blocked node is given up for the nearest one found, on its own lane; only a free node gets
    // a random lane from 0 to 2.
    if (entities->isPathNodeBlocked(found.path, k, false)) {
        return entities->getPathNodePosition(lane(found.subpath), found.node);
    }
    return entities->getPathNodePosition(lane(GVUtils::randomInt(0, 2)), k);
}

Vec2 GVCOWithRainController::randomPathPoint() const {
    GVLayerEntities* entities = GVLayerEntities::current();
    if (entities == nullptr) return getPosition();
    const gvDataPath place = entities->getRandomPathPlace();
    if (!place.isValid()) return getPosition();
    return entities->getPathNodePosition(packPathAndLane(place.path, place.subpath), place.node);
}

Vec2 GVCOWithRainController::findDestinationOnCrowd() {
    Vec2 point = getPosition();
    GVLayerEntities* entities = GVLayerEntities::current();
    GVTarget* crowd =
        entities == nullptr
            ? nullptr
            : entities->findTarget(
                  opposingArmy(), minTargets,
                  [this](GVUnit* unit) { return isValidDropTarget(unit); },
                  [this](GVUnit* unit, const Vec2& at) { return isCrowdMember(unit, at); },
                  crowdRandom);
    // Without a layer or a suitable crowd the drop falls on a random path point, and on the
    // controller itself if that cannot be found either.
    point = crowd != nullptr ? crowd->getFirstPosition() : randomPathPoint();
    // Random path points are recorded as well as crowds, so later targets keep their distance from
    // both.
    usedDestinations.push_back(point);
    return point;
}

bool GVCOWithRainController::isValidDropTarget(GVUnit* unit) const {
    if (unit == nullptr || unit->isDead()) return false;
    const Vec2 anchor = unit->getAnchorWorldPosition();
    // Measured from the last drop and not from the controller, so the rain can wander step by step
    // with the units. A width of 0 turns the check off.
    if (width > 0.0f && !GVUtils::isInsideRange(lastDestination, anchor, 0.0f, width, Vec2::ZERO)) {
        return false;
    }
    // Holds that wandering within a fixed distance of the controller; 0 means no such limit.
    if (maxDistanceOnPath > 0.0f &&
        !GVUtils::isInsideRange(getPosition(), anchor, 0.0f, maxDistanceOnPath, Vec2::ZERO)) {
        return false;
    }
    if (!crowdsTarget) return true;
    // Crowd targeting only: with a spacing of 60, a unit within 60 of any earlier destination is
    // refused, which spreads the drops over different groups.
    const float spacing = static_cast<float>(rangeBetweenShoots);
    return std::none_of(usedDestinations.begin(), usedDestinations.end(), [&](const Vec2& used) {
        return GVUtils::isInsideRange(used, unit->getPosition(), 0.0f, spacing, Vec2::ZERO);
    });
}

bool GVCOWithRainController::isCrowdMember(GVUnit* unit, const Vec2& point) const {
    return GVUtils::isInsideRange(point, unit->getPosition(), 0.0f,
                                  static_cast<float>(crowdRange), Vec2::ZERO);
}

Vec2 GVCOWithRainController::getOrigin(const Vec2& point) {
    if (valueAt(data, "from_sky").asBool()) {
        const float height = engine::Director::getInstance()->getWinSize().height;
        // Directly above the drop point, so the projectile falls straight down. A window 768 high
        // puts the start 818 above it.
        return Vec2(point.x, point.y + height + kSkyMargin);
    }
    // Without an "origin" the projectile starts on its destination.
    const Value* origin = pickRecord(valueAt(data, "origin"));
    // The origin is an offset from the drop point and not a stage position. With a list, each
    // projectile draws its own entry.
    return origin ? point + GVUtils::vec2FromValueMap(origin->asValueMap()) : point;
}

GVTarget* GVCOWithRainController::makeDropTarget(const Vec2& point) const {
    GVTarget* target = GVTarget::createWithPosition(point, false);
    if (target == nullptr) return nullptr;
    GVTarget* own = getTarget();
    // A bare position has no army, so the target takes that of the controller's own target or,
    // without one, of the opposing side.
    target->setArmy(own != nullptr ? own->getArmy() : opposingArmy());
    return target;
}

float GVCOWithRainController::applyRandomScale(ValueMap& projectile) const {
    const Value& random = valueAt(data, "random_scale");
    if (!isPresent(random)) return 1.0f;
    // "random_scale" is the lower bound: 0.6 gives a scale between 0.6 and 1. Hit, decal and
    // particle records get the same value as the projectile, so their sizes match.
    const float scale = GVUtils::randomFloat(random.asFloat(), 1.0f);
    for (const char* key : {"hit", "decal"}) {
        if (const auto it = projectile.find(key); it != projectile.end()) {
            // Written into the stored projectile. The value is assigned and not multiplied, so
            // each drop replaces the scale of the one before.
            writeScale(it->second, scale);
        }
    }
    if (const auto particle = projectile.find("particle");
        particle != projectile.end() && particle->second.getType() == Value::Type::MAP) {
        for (const char* key : {"object", "object_swap"}) {
            ValueMap& p = particle->second.asValueMap();
            if (const auto it = p.find(key); it != p.end()) writeScale(it->second, scale);
        }
    }
    return scale;
}

void GVCOWithRainController::fireProjectile(const ValueMap& projectile, const Vec2& point,
                                            GVGameObject* shooter, float scale) {
    GVTarget* target = makeDropTarget(point);
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(projectile, getOrigin(point),
                                                                    target, shooter, level);
    if (bullet == nullptr) {
        engine::log("Rain: its projectile could not be made");
        return;
    }
    // Without "random_scale" the bullet keeps the scale it was created with and is not forced to
    // 1.
    if (isPresent(data, "random_scale")) bullet->setScale(scale);
    if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
}

void GVCOWithRainController::dropEffect(const Vec2& point) {
    const Value* effect = pickRecord(valueAt(data, "effect"));
    if (effect == nullptr) {
        engine::log("Rain: nothing to drop (no \"proyectile\" nor \"effect\")");
        return;
    }
    ValueMap record = effect->asValueMap();
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, level);
    // The layer's name comes from the controller's data, not from the effect's record.
    engine::Node* layer = GVUtils::getLayerByName(valueAt(data, "layer").asString());
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(resolved, point, nullptr, nullptr);
    if (layer != nullptr && object != nullptr) layer->addChild(object);
}

void GVCOWithRainController::dropAt(Vec2 point) {
    // The bullet may finish the stage's last unit and so the stage; the
    // object stays alive until its own drop is counted.
    retain();
    if (const auto it = data.find("proyectile");
        it != data.end() && it->second.getType() == Value::Type::MAP) {
        ValueMap& projectile = it->second.asValueMap();
        const float scale = applyRandomScale(projectile);
        // Each drop, a repeat included, uses up one multiplier from the front of the list.
        if (!damageMultipliers.empty()) {
            const float m = damageMultipliers.front().asFloat();
            damageMultipliers.erase(damageMultipliers.begin());
            const auto multiply = [&projectile, m](const char* key) {
                if (isPresent(projectile, key)) {
                    // The product goes back into the stored projectile, so the factors build on
                    // each other: a damage of 100 with multipliers 0.5 and 0.5 gives 50, then 25.
                    // When the list runs out, later drops keep the last value. Fractions are cut
                    // off.
                    projectile[key] = engine::truncateSaturating<int>(m * valueAt(projectile, key).asFloat());
                }
            };
            multiply("damage");
            if (isPresent(projectile, "damage_min")) {
                multiply("damage_min");
                multiply("damage_max");
            }
        }
        fireProjectile(ValueMap(projectile), point, source.get(), scale);
    } else {
        dropEffect(point);
    }
    // Also reached when a projectile or effect could not be made, so a failed drop does not keep
    // the controller alive.
    if (--pendingDrops == 0) removeSelf();
    // This may free the object, so no member can be used after it.
    release();
}
