/*
 * Drives the cycle of calm and storm from update, frame by frame. In the calm cooldownTimer runs
 * down to startStorm; in a storm durationLeft runs down to endStorm, while objectTimer and
 * modifierTimer trigger single objects and repeated status effects. endStorm draws the next calm,
 * which closes the cycle. Subclasses steer it through the virtual methods, and findBusiestPathNode
 * gives them a place where units crowd.
 */
#include "game/objects/stage/COStormController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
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

constexpr int kBothArmies = 3;
constexpr int kPlayerArmy = 1;
constexpr int kNoLimit = 2147483647;
constexpr int kRandomOrder = 2;

// The area the storm objects cover: the stage's tile map, or the design
// size of a stage when there is none.
engine::Size stageSize() {
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->getTileMap() != nullptr) {
        return scene->getTileMap()->getContentSize();
    }
    return engine::Size(1068.0f, 600.0f);
}

// A random amount up to `offset` either way: the amount is drawn first.
int scatter(int offset) {
    const int amount = GVUtils::randomInt(0, offset);
    return amount * GVUtils::randomSign();
}

}  // namespace

COStormController::~COStormController() = default;

bool COStormController::init(ValueMap record, Vec2 position, GVTarget* target,
                             GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    setVisible(false);
    cooldownMin = valueAt(data, "cooldown_min").asFloat();
    cooldownMax = valueAt(data, "cooldown_max").asFloat();
    duration = valueAt(data, "duration").asFloat();
    modifiersTick = valueAt(data, "modifiers_tick").asFloat();
    objectCooldown = valueAt(data, "object_cooldown").asFloat();
    const Value& firstObject = valueAt(data, "first_object_cooldown");
    // The timer is set here and after each spawn but not by startStorm, so it carries over between
    // storms. With first_object_cooldown 2 the first try comes 2 seconds into the first storm; if
    // a storm ends with 3 seconds left on the timer, the next one tries after 3.
    objectTimer = isPresent(firstObject) ? firstObject.asFloat() : objectCooldown;
    if (const Value& off = valueAt(data, "waves_off"); off.getType() == Value::Type::VECTOR) {
        for (const Value& wave : off.asValueVector()) {
            const bool number = wave.getType() == Value::Type::INTEGER ||
                                wave.getType() == Value::Type::FLOAT ||
                                wave.getType() == Value::Type::DOUBLE;
            wavesOff.push_back(number ? wave.asInt() : 0);
        }
    }
    if (const Value& objects = valueAt(data, "init_objects");
        objects.getType() == Value::Type::VECTOR) {
        // These objects are not put in stormObjects, so endStorm leaves them standing.
        tileObjects(objects.asValueVector(), false);
    }
    cooldownTimer = GVUtils::randomFloat(cooldownMin, cooldownMax);
    return true;
}

bool COStormController::isSuspended() const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->isPreWave()) return true;
    const int wave = scene->getCurrentWaveNumber();
    // Wave numbers start at 1, so an element that read as 0 never matches.
    return wave != 0 && std::find(wavesOff.begin(), wavesOff.end(), wave) != wavesOff.end();
}

void COStormController::update(float dt) {
    GVGameObject::update(dt);
    if (isSuspended()) {
        // endStorm also draws a new calm, so a storm cut short is followed by a full calm once
        // fighting resumes. A calm that is interrupted keeps the time it had left.
        if (stormActive) endStorm();
        return;
    }
    if (!stormActive) {
        cooldownTimer -= dt;
        if (cooldownTimer <= 0.0f) startStorm();
        return;
    }
    // The end is tested before the other timers, so the last frame of a storm creates no object
    // and applies no effect.
    durationLeft -= dt;
    if (durationLeft <= 0.0f) {
        endStorm();
        return;
    }
    objectTimer -= dt;
    if (objectTimer <= 0.0f) spawnStormObject();
    modifierTimer -= dt;
    if (modifierTimer <= 0.0f) {
        // startStorm has already applied the effects once, so a storm of 10 seconds with a tick of
        // 3 applies them at about 0, 3, 6 and 9 seconds. The overshoot of a tick is dropped, and a
        // tick of 0 applies them on each frame.
        applyModifiersToUnits();
        applyModifiersToTowers();
        modifierTimer = modifiersTick;
    }
}

// An override has to call this one: without stormActive set and with cooldownTimer already run
// out, update would start the storm again on the next frame.
void COStormController::startStorm() {
    applyModifiersToTowers();
    applyModifiersToUnits();
    stormActive = true;
    durationLeft = duration;
    modifierTimer = modifiersTick;
    if (const Value& objects = valueAt(data, "storm_objects");
        objects.getType() == Value::Type::VECTOR) {
        tileObjects(objects.asValueVector(), true);
    }
}

Vec2 COStormController::getStormObjectPosition() { return Vec2::ZERO; }

void COStormController::spawnStormObject() {
    const Vec2 at = getStormObjectPosition();
    if (at != Vec2::ZERO) {
        const Value& object = valueAt(data, "object");
        if (object.getType() == Value::Type::MAP) {
            weather::placeObject(object.asValueMap(), at);
        } else {
            engine::log("Storm controller: a place was chosen but there is no \"object\" record");
        }
    }
    // Set even when no place was found, so a failed choice is tried again after a full
    // object_cooldown and not on the next frame.
    objectTimer = objectCooldown;
}

// Serves both the status effects and findBusiestPathNode, so a unit left out by the name lists
// neither gets the effects nor counts towards the busiest place.
bool COStormController::isValidUnitTarget(GVUnit* unit) {
    if (unit == nullptr || unit->isDead()) return false;
    return !GVUtils::isNameExcluded(valueAt(data, "excludes_units_targets"),
                                    valueAt(data, "include_units_targets"), unit->getName());
}

bool COStormController::isValidTowerTarget(GVTower* tower) {
    return tower != nullptr &&
           !GVUtils::isNameExcluded(valueAt(data, "excludes_towers_targets"),
                                    valueAt(data, "include_towers_targets"), tower->getName());
}

// Removes what tileObjects kept and starts a new calm. Objects made by spawnStormObject are not in
// stormObjects, so this does not remove them.
void COStormController::endStorm() {
    for (GVCommonObject* object : stormObjects) object->removeFromParentAndCleanup(true);
    stormObjects.clear();
    stormActive = false;
    cooldownTimer = GVUtils::randomFloat(cooldownMin, cooldownMax);
}

void COStormController::applyModifiersToUnits() {
    const Value& modifiers = valueAt(data, "modifier_units");
    GVStage* scene = GVStage::current();
    if (!isPresent(modifiers) || scene == nullptr) return;
    const engine::Vector<GVTarget*> targets = scene->getUnitsInRange(
        kBothArmies, kNoLimit, kRandomOrder,
        [this](GVUnit* unit) { return isValidUnitTarget(unit); }, false, false);
    for (GVTarget* target : targets) {
        if (GVUnit* unit = target->getObject()) {
            GVModifierFactory::getInstance()->applyModifiers(unit, modifiers, level, 0,
                                                             kBothArmies, nullptr);
        }
    }
}

void COStormController::applyModifiersToTowers() {
    const Value& modifiers = valueAt(data, "modifier_towers");
    GVStage* scene = GVStage::current();
    if (!isPresent(modifiers) || scene == nullptr || scene->getLayerEntities() == nullptr) return;
    const engine::Vector<GVTower*> towers = scene->getLayerEntities()->getTowersOfArmy(
        kPlayerArmy, 0, true, [this](GVTower* tower) { return isValidTowerTarget(tower); });
    for (GVTower* tower : towers) {
        GVModifierFactory::getInstance()->applyModifiers(tower, modifiers, level, 0, kBothArmies,
                                                         nullptr);
    }
}

bool COStormController::findBusiestPathNode(BusiestPlace& place) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getLayerEntities() == nullptr) return false;
    const engine::Vector<GVTarget*> targets = scene->getUnitsInRange(
        kBothArmies, kNoLimit, 0, [this](GVUnit* unit) { return isValidUnitTarget(unit); },
        false, false);
    // Nodes are grouped by path alone, so units on different lanes of one path count together.
    // Units at nodes 12 and 14 of path 0 and one at node 30 of path 2 give {0: [12, 14], 2: [30]}.
    std::map<int, std::vector<int>> nodesByPath;
    for (GVTarget* target : targets) {
        const gvDataPath& at = target->getPathPosition();
        nodesByPath[at.path].push_back(at.node);
    }
    const weather::BusiestNode busiest = weather::findBusiestNode(nodesByPath);
    if (busiest.path < 0) return false;
    const auto path = scene->getLayerEntities()->getPath(busiest.path);
    // The place is filled in only past this test, so a caller that gets true has a node count of
    // at least 1.
    if (path == nullptr || path->getNodeCount() <= 0) return false;
    place.path = busiest.path;
    place.node = busiest.node;
    place.nodeCount = path->getNodeCount();
    return true;
}

// Counts are rounded up so that no strip at the far edges stays bare. A stage of 1068 by 600 with
// cells of 200 by 200 gives ceil(5.34) = 6 columns and 3 rows, so 18 copies; the first is centred
// at (100, 100), the last column at x = 1100, past the edge.
void COStormController::tileObjects(const ValueVector& records, bool keep) {
    const engine::Size stage = stageSize();
    for (const Value& entry : records) {
        if (entry.getType() != Value::Type::MAP) continue;
        ValueMap record = entry.asValueMap();
        const Value& size = valueAt(record, "size");
        const ValueMap cellMap =
            size.getType() == Value::Type::MAP ? size.asValueMap() : ValueMap{};
        const float width = valueAt(cellMap, "width").asFloat();
        const float height = valueAt(cellMap, "height").asFloat();
        if (width <= 0.0f || height <= 0.0f) {
            engine::log("Storm controller: a tile record of \"%s\" has no cell size; skipped",
                        valueAt(record, "type").asString().c_str());
            continue;
        }
        // A very small cell can give a quotient beyond the range of int, where a plain cast would
        // be undefined.
        const int columns = engine::truncateSaturating<int>(std::ceil(stage.width / width));
        const int rows = engine::truncateSaturating<int>(std::ceil(stage.height / height));
        if (columns <= 0 || rows <= 0) continue;
        const Value& offset = valueAt(record, "offset");
        const bool scattered = offset.getType() == Value::Type::MAP;
        const int offsetX = scattered ? valueAt(offset.asValueMap(), "x").asInt() : 0;
        const int offsetY = scattered ? valueAt(offset.asValueMap(), "y").asInt() : 0;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                Vec2 at(j * width + width / 2.0f, i * height + height / 2.0f);
                const ValueMap resolved =
                    GameSettings::getInstance()->resolveDefinition(record, level);
                if (scattered) {
                    at.x += static_cast<float>(scatter(offsetX));
                    at.y += static_cast<float>(scatter(offsetY));
                }
                GVCommonObject* object = weather::placeObject(resolved, at);
                // A null result is left out because endStorm calls through each pointer in the
                // list.
                if (keep && object != nullptr) stormObjects.push_back(object);
            }
        }
    }
}
