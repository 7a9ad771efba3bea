/*
 * Works through queues of spawn entries on a timer and puts units on paths or objects on layers. A
 * controller's setup turns a config into a spawner, its update ticks the spawners, and each
 * spawner counts down the front entry before it moves to the next. Spawns and the end of a queue
 * travel back through the controller to the owner object as named events. The queueable controller
 * instead feeds a single spawner that has no controller, so it reports nothing.
 */
#include "game/level/GVGenericSpawner.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVSpawnerOwner.h"
#include "game/level/PathAndLane.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

namespace {

// A key that is present but holds a NONE value counts as missing, so the helpers below use their
// fallback for it too. The pointer leads into map and is good only while that entry exists.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr : &it->second;
}

int intOr(const engine::ValueMap& map, const char* key, int fallback) {
    const engine::Value* value = find(map, key);
    return value ? value->asInt() : fallback;
}

float floatOr(const engine::ValueMap& map, const char* key, float fallback) {
    const engine::Value* value = find(map, key);
    return value ? value->asFloat() : fallback;
}

// Leaves point untouched when it returns false, so a caller's earlier value survives. A map that
// lacks "x" or "y" still counts as a point, with 0 for the missing part.
bool pointOf(const engine::ValueMap& map, const char* key, engine::Vec2& point) {
    const engine::Value* value = find(map, key);
    if (!value || value->getType() != engine::Value::Type::MAP) return false;
    point = engine::Vec2(floatOr(value->asValueMap(), "x", 0.0f),
                         floatOr(value->asValueMap(), "y", 0.0f));
    return true;
}

}  // namespace

// --- GVGenericSpawner -------------------------------------------------------

GVGenericSpawner::GVGenericSpawner(const engine::ValueVector& spawns, int path,
                                   GVGenericSpawnerController* controller, float intervalSpawns,
                                   float x, float y) {
    configure(spawns, path, controller, intervalSpawns, x, y);
}

void GVGenericSpawner::configure(const engine::ValueVector& spawns, int path,
                                 GVGenericSpawnerController* controller, float intervalSpawns,
                                 float x, float y) {
    spawns_ = spawns;
    path_ = path;
    controller_ = controller;
    intervalSpawns_ = intervalSpawns;
    defaultPosition_ = engine::Vec2(x, y);
    // A zero timer makes the first entry spawn on the next update of an active spawner, with no
    // initial wait.
    timer_ = 0.0f;
}

// Wakes a spawner that had finished. The timer is not reset and stands still while inactive: if
// the last entry left it at an interval of 2 seconds, the new entries wait those 2 seconds first.
void GVGenericSpawner::addSpawns(const engine::ValueVector& spawns) {
    spawns_.insert(spawns_.end(), spawns.begin(), spawns.end());
    active_ = true;
}

// Runs the queue. With "cant" 3, "interval" 0.5 and an interval between entries of 2, spawns fall
// at about 0, 0.5 and 1.0 seconds, and the next entry starts at about 3.0. The timer is set rather
// than added to, so time overshot by a long frame is not carried over.
void GVGenericSpawner::update(float dt) {
    if (!active_) return;
    timer_ -= dt;
    while (timer_ <= 0.0f && !spawns_.empty()) {
        if (spawns_.front().getType() != engine::Value::Type::MAP) {
            engine::log("Spawner: a spawn entry is not a map; it is skipped");
            spawns_.erase(spawns_.begin());
            continue;
        }
        engine::ValueMap& entry = spawns_.front().asValueMap();
        // Set before the spawn, so it is the wait until the next one of this entry. Without
        // "interval" it is 0, the loop condition stays true and the whole entry spawns in one
        // tick.
        timer_ = floatOr(entry, "interval", 0.0f);
        int count = intOr(entry, "cant", 0);
        if (count > 0) {
            // The spawn gets its own copy because code run from inside it may change the queue and
            // leave the entry reference dangling. For the same reason the front is fetched anew
            // below when the count is written back.
            spawnNext(engine::ValueMap(entry));
            --count;
            // The entry may have been dropped by a reset from inside the spawn.
            if (spawns_.empty()) break;
            spawns_.front().asValueMap()["cant"] = engine::Value(count);
        }
        // An entry with nothing left to spawn (also a negative count, which
        // would otherwise block the queue for good) leaves the queue.
        if (count <= 0) {
            spawns_.erase(spawns_.begin());
            // Replaces the entry's own interval with the longer-term wait before the next entry.
            // An entry that came with "cant" 0 also passes here, so it spawns nothing but still
            // costs one such wait.
            timer_ = intervalSpawns_;
        }
    }
    // Also reached after clearSpawns, so a reset reports the end on the next tick. The flag drops
    // before the call, which makes the report come once and lets entries added during the call
    // switch the spawner on again.
    if (spawns_.empty()) {
        active_ = false;
        if (controller_) controller_->onFinalSpawnEnded();
    }
}

void GVGenericSpawner::spawnNext(const engine::ValueMap& entry) {
    const engine::Value* isUnit = find(entry, "is_unit");
    if (isUnit && isUnit->asBool()) {
        spawnUnit(entry);
    } else {
        spawnObject(entry);
    }
    // Sent once per attempt, also when the entry was turned down above and nothing appeared.
    if (controller_) controller_->onSpawn();
}

void GVGenericSpawner::spawnUnit(const engine::ValueMap& entry) {
    const engine::Value* type = find(entry, "type");
    if (!type) {
        engine::log("Spawner: a unit entry has no \"type\"; nothing spawned");
        return;
    }
    const engine::Value* subpath = find(entry, "subpath");
    // Without a "subpath" the lane is drawn anew for each spawn, so the units of one entry can
    // spread over the lanes.
    const int lane = subpath ? subpath->asInt() : GVUtils::randomInt(0, 2);
    const int node = intOr(entry, "node", 0);
    const int army = intOr(entry, "army_type", 0);
    const int walkDirection = intOr(entry, "walk_direction", 0);
    const int64_t pathAndLane = packPathAndLane(path_, lane);
    GVStage* scene = GVStage::current();
    if (!scene) return;
    engine::Vec2 point;
    const bool ownPoint = pointOf(entry, "position", point);
    GVUnit* unit = nullptr;
    // The entry's own "position" wins over the spawner's default, even at (0, 0). A default of (0,
    // 0) means there is none, and the unit is then placed by its path and node alone.
    if (ownPoint || defaultPosition_ != engine::Vec2::ZERO) {
        if (!ownPoint) point = defaultPosition_;
        unit = scene->spawnUnitAt(type->asString(), pathAndLane, node, army, walkDirection,
                                  point.x, point.y);
    } else {
        unit = scene->spawnUnit(type->asString(), pathAndLane, node, army, walkDirection, true, 0,
                                0.0f, 0.0f, false, "spawn");
    }
    const engine::Value* flip = find(entry, "flip_x");
    if (unit && flip && flip->asBool()) {
        if (GVLayerEntities* layer = scene->getLayerEntities()) layer->flipUnitX(unit);
    }
}

// Resolves the entry into a full definition and places the object from that. Unlike a unit, an
// object has no fallback to the spawner's default position: without a "position" in the definition
// it is dropped.
void GVGenericSpawner::spawnObject(const engine::ValueMap& entry) {
    engine::ValueMap record = entry;
    engine::ValueMap definition = GameSettings::getInstance()->resolveDefinition(record, 1);
    engine::Vec2 point;
    if (!pointOf(definition, "position", point)) {
        engine::log("Spawner: an object entry has no \"position\"; nothing spawned");
        return;
    }
    std::string layerName = "entities";
    int z = 0;
    // A "decal" map may name another layer and a z order; without one the object goes on
    // "entities" at z 0.
    if (const engine::Value* decal = find(definition, "decal")) {
        if (decal->getType() == engine::Value::Type::MAP) {
            layerName = decal->asValueMap().count("decal")
                            ? decal->asValueMap().at("decal").asString()
                            : layerName;
            z = intOr(decal->asValueMap(), "z", 0);
        }
    }
    engine::Node* layer = GVUtils::getLayerByName(layerName);
    if (!layer) {
        engine::log("Spawner: no layer \"%s\" for a spawned object", layerName.c_str());
        return;
    }
    // The position is cut to whole units, towards zero: (12.7, -3.2) becomes (12, -3).
    GVGameObject* object = makeCommonObject(
        definition,
        engine::Vec2(static_cast<float>(engine::truncateSaturating<int>(point.x)),
                     static_cast<float>(engine::truncateSaturating<int>(point.y))),
        nullptr, nullptr);
    if (object) layer->addChild(object, z);
}

// --- GVGenericSpawnerController ---------------------------------------------

GVGenericSpawnerController* GVGenericSpawnerController::create() {
    return engine::initAndAutorelease(new GVGenericSpawnerController(),
                                      [](GVGenericSpawnerController* c) { return c->init(); });
}

void GVGenericSpawnerController::update(float dt) {
    // A spawn may set this controller up again and grow the list.
    for (size_t i = 0; i < spawners_.size(); ++i) {
        // The local shared pointer stays good when a set-up during the tick makes the vector move
        // its elements. The size is read again on each pass, so a spawner added that way is ticked
        // in this same round.
        std::shared_ptr<GVGenericSpawner> spawner = spawners_[i];
        spawner->update(dt);
    }
}

// Each set-up appends a spawner, and earlier ones keep running. Config and owner are replaced
// before "spawns" is checked, so even a set-up without spawns redirects the events of spawners
// already at work to the new owner.
void GVGenericSpawnerController::setup(const engine::ValueMap& config, GVGameObject* owner) {
    config_ = config;
    owner_ = owner;
    const engine::Value* spawns = find(config, "spawns");
    if (!spawns) return;
    if (spawns->getType() != engine::Value::Type::VECTOR) {
        engine::log("Spawner: \"spawns\" is not a list; no spawner started");
        return;
    }
    engine::Vec2 position;
    pointOf(config, "position", position);
    spawners_.push_back(std::make_shared<GVGenericSpawner>(
        spawns->asValueVector(), intOr(config, "path", 0), this,
        floatOr(config, "interval_spawns", 0.0f), position.x, position.y));
}

void GVGenericSpawnerController::reset() {
    for (const auto& spawner : spawners_) spawner->clearSpawns();
}

// An owner that is null or does not implement GVSpawnerOwner fails the cast, and the event is
// dropped.
void GVGenericSpawnerController::onSpawn() {
    if (auto* owner = dynamic_cast<GVSpawnerOwner*>(owner_.get())) owner->onSpawnerEvent("spawnFx");
}

// Called by each spawner for its own queue, so an owner with two set-ups running can get
// "finalSpawnEnded" twice.
void GVGenericSpawnerController::onFinalSpawnEnded() {
    if (auto* owner = dynamic_cast<GVSpawnerOwner*>(owner_.get())) {
        owner->onSpawnerEvent("finalSpawnEnded");
    }
}

// --- GVQueueableSpawnerController -------------------------------------------

GVQueueableSpawnerController::GVQueueableSpawnerController()
    : spawner_(engine::ValueVector(), 0, nullptr, 0.0f, 0.0f, 0.0f) {
    // The queue starts empty, so the spawner sleeps until setup adds entries.
    spawner_.setActive(false);
}

GVQueueableSpawnerController* GVQueueableSpawnerController::create() {
    return engine::initAndAutorelease(new GVQueueableSpawnerController(),
                                      [](GVQueueableSpawnerController* c) { return c->init(); });
}

// Sets path, interval and default position for all later entries. Entries still waiting are thrown
// away, so this belongs before the first setup.
void GVQueueableSpawnerController::configure(int path, float intervalSpawns, float x, float y) {
    spawner_.configure(engine::ValueVector(), path, nullptr, intervalSpawns, x, y);
}

// Reads only "spawns" from the config; a path, interval or position given there has no effect
// here, as those come from configure. The owner is ignored.
void GVQueueableSpawnerController::setup(const engine::ValueMap& config, GVGameObject*) {
    const engine::Value* spawns = find(config, "spawns");
    if (!spawns || spawns->getType() != engine::Value::Type::VECTOR) {
        engine::log("Spawner: a queued set-up has no \"spawns\" list; ignored");
        return;
    }
    spawner_.addSpawns(spawns->asValueVector());
}
