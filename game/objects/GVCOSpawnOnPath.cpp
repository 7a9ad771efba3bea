/*
 * Places common objects in rows along a path. After an optional delay, startSpawning fixes one
 * path location, layRows walks outward from it node by node, and scheduleRemoval times the fade
 * and exit from the number of rows laid. The first group is created at once, while later rows are
 * queued as delayed actions on the spawner, so it has to outlive the last of them. Location, spawn
 * type and lane state live in members, which must be set before the laying starts.
 */
#include "game/objects/GVCOSpawnOnPath.h"

#include <cmath>
#include <cstdlib>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kTargetPathRadius = 10;
// Used in two places: as the pause added after a long "run" animation, and as the pause after the
// last row when "delay_to_remove" is absent.
constexpr float kDefaultRemovalWait = 0.5f;
constexpr float kDefaultJitter = 8.0f;

// The offset on one axis of "random_offset": a whole number drawn between
// the axis's "min" and "max". An axis without both is logged and gives 0.
float axisOffset(const ValueMap& offsets, const char* axis) {
    const Value& bounds = valueAt(offsets, axis);
    if (bounds.getType() != Value::Type::MAP || !isPresent(bounds.asValueMap(), "min") ||
        !isPresent(bounds.asValueMap(), "max")) {
        engine::log("Spawn on path: \"random_offset\" lacks \"min\" or \"max\" for \"%s\"", axis);
        return 0.0f;
    }
    const ValueMap& b = bounds.asValueMap();
    // Truncation goes toward zero: a draw of 4.9 gives 4 and one of -3.7 gives -3. With bounds -5
    // and 5, everything between -1 and 1 becomes 0, a span twice as wide as the one behind any
    // other result. The bounds are read as integers, so fractions in the record have no effect.
    return std::trunc(GVUtils::randomRange(static_cast<float>(valueAt(b, "min").asInt()),
                                           static_cast<float>(valueAt(b, "max").asInt())));
}

}  // namespace

GVCOSpawnOnPath* GVCOSpawnOnPath::create(ValueMap record, const Vec2& position, GVTarget* target,
                                         GVGameObject* source) {
    return createInstance<GVCOSpawnOnPath>(record, position, target, source);
}

// Lets the creator's "stats_data" override the row count. The stats are looked up under this
// object's "id", or its "key" when it has no "id", and a missing or non-map level of that lookup
// leaves "max_objects" as the record gave it.
void GVCOSpawnOnPath::configure(const ValueMap& /*record*/) {
    const Value& stats = valueAt(data, "stats_data");
    if (stats.getType() != Value::Type::MAP) return;
    const std::string id =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const Value& own = valueAt(stats.asValueMap(), id);
    if (own.getType() != Value::Type::MAP) return;
    if (const Value& rows = valueAt(own.asValueMap(), "max_objects"); isPresent(rows)) {
        // The value for the current level replaces the whole entry, and layRows later passes that
        // plain number through getIntForLevel again.
        data["max_objects"] = GVUtils::getIntForLevel(level, rows);
    }
}

bool GVCOSpawnOnPath::init(ValueMap record, Vec2 position, GVTarget* target,
                           GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // These members are filled before the branch below because, without "delay", startSpawning
    // runs inside init and reads them straight away.
    description_ = valueAt(data, "object");
    spawnType_ = valueAt(data, "spawn_type").asInt();
    alternatingSide_ = 2;
    runLength_ = common_objects::playRunOnce(this, data);
    if (isPresent(data, "delay")) {
        // The position is captured by value, since the parameter is gone by the time the delayed
        // call runs.
        runAction(GVUtils::createDelayedCall([this, position] { startSpawning(position); },
                                             valueAt(data, "delay").asFloat()));
    } else {
        startSpawning(position);
    }
    return true;
}

// Returns an invalid place when there is no stage, or when the target's path is asked for and
// there is no target or entities layer. startSpawning checks for that before it lays anything.
gvDataPath GVCOSpawnOnPath::findSpawnLocation(const Vec2& position) const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return {};
    if (valueAt(data, "use_target_path").asBool()) {
        GVTarget* target = getTarget();
        GVLayerEntities* layer = scene->getLayerEntities();
        if (target == nullptr || layer == nullptr) return {};
        gvDataPath nearest;
        bool haveNearest = false;
        const gvDataPath found =
            layer->findPathNodeOnPath(position, target->getPathPosition().path, kTargetPathRadius,
                                      false, true, false, nearest, haveNearest, true);
        // An exact hit on the target's path wins; otherwise the nearest node reported by the
        // search is taken, if it reported one.
        if (found.isValid()) return found;
        return haveNearest ? nearest : gvDataPath{};
    }
    const int radius = isPresent(data, "min_distance_away_path")
                           ? valueAt(data, "min_distance_away_path").asInt()
                           : 10;
    const int mode = isPresent(data, "max_distance_away_path")
                         ? valueAt(data, "max_distance_away_path").asInt()
                         : 25;
    // Alternative paths are allowed by default: the key has to be present and false to rule them
    // out.
    const bool alternatives = !isPresent(data, "allow_alternative_paths") ||
                              valueAt(data, "allow_alternative_paths").asBool();
    return scene->findNearestPathNode(position, radius, false, mode, false, alternatives);
}

// With "use_target_direction" the row runs from the caster's node toward the target's: caster 60
// and target 45 give 2 (backward), while equal nodes give 1. Under "use_target_path" the caster's
// node is location_.node, so this must be called after location_ has been found.
int GVCOSpawnOnPath::getSpawnDirection() const {
    if (valueAt(data, "use_target_direction").asBool()) {
        const int caster = valueAt(data, "use_target_path").asBool()
                               ? location_.node
                               : valueAt(data, "caster_road_node").asInt();
        return caster > valueAt(data, "target_road_node").asInt() ? 2 : 1;
    }
    return valueAt(data, "path_direction").asInt();
}

// Starting from lane 0, type 3 stays on 0; type 2 goes 1, 2, 0; type 1 goes 1, 0, 2, 0, returning
// to the middle between sides; other types go 2, 1, 0. Type 1 flips alternatingSide_, so a call
// changes state and must be made once per row.
int GVCOSpawnOnPath::nextLane(int lane) {
    switch (spawnType_) {
        case 3:
            return 0;
        case 2:
            return (lane + 1) % 3;
        case 1:
            if (lane != 0) return 0;
            alternatingSide_ = alternatingSide_ == 2 ? 1 : 2;
            return alternatingSide_;
        default:
            return (lane + 2) % 3;
    }
}

void GVCOSpawnOnPath::startSpawning(const Vec2& position) {
    // Laying happens once per spawner; a second call would double the rows and queue a second
    // removal.
    if (started_) return;
    started_ = true;
    location_ = findSpawnLocation(position);
    // Nothing to lay: no rows and no removal.
    if (!location_.isValid()) return;
    // This affects the first group alone, because later rows take their lane from nextLane.
    if (valueAt(data, "firs_object_on_middle").asBool()) location_.subpath = 0;

    const int rows = layRows(getSpawnDirection());
    const float step = valueAt(data, "delay_between_objects").asFloat();
    // The last row appears at step * (rows - 1), so this is one step after it. With 4 rows and a
    // step of 0.2 the rows come at 0, 0.2, 0.4 and 0.6, wait is 0.8, and the default pause makes
    // it 1.3.
    float wait = step * static_cast<float>(rows);
    // If the spawner's own animation outlasts the rows, or no row was laid, the animation sets the
    // time and "delay_to_remove" is not consulted.
    if (runLength_ >= 0.0f && (rows == 0 || runLength_ > wait)) {
        wait = runLength_ + kDefaultRemovalWait;
    } else {
        const Value& extra = valueAt(data, "delay_to_remove");
        wait += isPresent(extra) ? extra.asFloat() : kDefaultRemovalWait;
    }
    scheduleRemoval(wait);
}

// For node 40, offset 2 and gap 3, direction 1 uses nodes 42, 45, 48 and direction 2 uses 38, 35,
// 32. Direction 0 starts at 42, then takes 45 with 35 and 48 with 32. A blocked starting node
// gives 0 rows.
int GVCOSpawnOnPath::layRows(int direction) {
    GVStage* scene = GVStage::current();
    const int maxRows = GVUtils::getIntForLevel(level, valueAt(data, "max_objects"));
    if (scene == nullptr || maxRows <= 0) return 0;
    const int path = location_.path;
    const int node = location_.node;
    const int gap = GVUtils::getIntForLevel(level, valueAt(data, "nodes_between_objects"));
    int offset = valueAt(data, "start_nodes_offset").asInt();
    if (direction == 2) offset = -offset;
    const float step = valueAt(data, "delay_between_objects").asFloat();
    const auto blocked = [&](int at) { return scene->isPathNodeBlocked(path, at, true); };

    if (blocked(node + offset)) return 0;
    // Leaving out the first group does not change the count: rows still starts at 1, so one row
    // fewer is visible and the next one keeps its delay. This first point also gets no random
    // shift.
    if (!valueAt(data, "exclude_first_position").asBool()) {
        spawnObjectsAt(scene->getPathNodePosition(path, location_.subpath, node + offset));
    }
    int lane = nextLane(0);
    int distance = std::abs(offset) + gap;
    int rows = 1;
    while (rows < maxRows) {
        // Both sides are tested anew for each distance, so one blocked side neither stops the
        // other nor stays closed for later rows. The walk ends when neither side is open.
        const bool forward = (direction == 0 || direction == 1) && !blocked(node + distance);
        const bool backward = (direction == 0 || direction == 2) && !blocked(node - distance);
        if (!forward && !backward) break;
        const float delay = step * static_cast<float>(rows);
        for (const bool ahead : {true, false}) {
            if (ahead ? !forward : !backward) continue;
            // The point, with its random shift, is settled now and not when the row appears. In
            // direction 0 the two sides share lane and delay but draw separate shifts.
            const Vec2 point = getSpawnPoint(path, lane, ahead ? node + distance : node - distance);
            runAction(GVUtils::createDelayedCall([this, point] { spawnObjectsAt(point); }, delay));
        }
        lane = nextLane(lane);
        distance += gap;
        ++rows;
    }
    return rows;
}

void GVCOSpawnOnPath::scheduleRemoval(float wait) {
    const float fade = valueAt(data, "fade_out").asFloat();
    runAction(engine::Sequence::create(engine::DelayTime::create(wait), GVFadeOut::create(fade),
                                       engine::CallFunc::create([this] { removeSelf(); }),
                                       nullptr));
    // The value of "fadeout_sound" is the length of the sound's fade, timed to finish as the
    // visual fade begins: with wait 1.3 and length 0.5 it starts at 0.8. A length greater than
    // wait starts at once.
    if (const Value& sound = valueAt(data, "fadeout_sound"); isPresent(sound)) {
        const float length = sound.asFloat();
        runAction(engine::Sequence::create(engine::DelayTime::create(std::max(0.0f, wait - length)),
                                           GVActionSoundFadeOut::create(loopingSoundId, length),
                                           nullptr));
    }
}

Vec2 GVCOSpawnOnPath::getSpawnPoint(int path, int lane, int node) const {
    GVStage* scene = GVStage::current();
    const Vec2 base = scene != nullptr ? scene->getPathNodePosition(path, lane, node) : Vec2::ZERO;
    if (valueAt(data, "without_offset").asBool()) return base;
    if (const Value& offsets = valueAt(data, "random_offset");
        offsets.getType() == Value::Type::MAP) {
        return base +
               Vec2(axisOffset(offsets.asValueMap(), "x"), axisOffset(offsets.asValueMap(), "y"));
    }
    // The default shift runs from 0 to 8 on both axes, so it moves points toward positive x and y
    // and is not centred on the node.
    const float x = GVUtils::randomRange(0.0f, kDefaultJitter);
    const float y = GVUtils::randomRange(0.0f, kDefaultJitter);
    return base + Vec2(x, y);
}

// A map gives one object and a list gives one for each map in it, all at the same point; list
// entries of other types are skipped.
void GVCOSpawnOnPath::spawnObjectsAt(const Vec2& point) {
    if (description_.getType() == Value::Type::MAP) {
        spawnObject(description_.asValueMap(), point);
        return;
    }
    if (description_.getType() != Value::Type::VECTOR) {
        engine::log("Spawn on path: no \"object\" to spawn");
        return;
    }
    for (const Value& entry : description_.asValueVector()) {
        if (entry.getType() == Value::Type::MAP) spawnObject(entry.asValueMap(), point);
    }
}

void GVCOSpawnOnPath::spawnObject(ValueMap description, const Vec2& point) {
    ValueMap resolved = GameSettings::getInstance()->resolveDefinition(description, level);
    std::string layerName = valueAt(description, "layer").asString();
    if (valueAt(resolved, "random_animation_file").asBool() &&
        valueAt(resolved, "animations").getType() == Value::Type::MAP) {
        ValueMap& animations = resolved["animations"].asValueMap();
        // Taken as a copy because the chosen file is written over this same entry a few lines
        // below.
        const Value files = valueAt(animations, "animations_file");
        if (files.getType() == Value::Type::VECTOR && !files.asValueVector().empty()) {
            const int count = static_cast<int>(files.asValueVector().size());
            const size_t i = static_cast<size_t>(GVUtils::randomInt(0, count - 1));
            animations["animations_file"] = files.asValueVector()[i];
            const Value& layers = valueAt(animations, "animations_layers");
            // The layer list runs parallel to the file list, so the same index picks both. When it
            // is too short, the layer from the description stays.
            if (layers.getType() == Value::Type::VECTOR && i < layers.asValueVector().size()) {
                layerName = layers.asValueVector()[i].asString();
            }
        }
    }
    if (const ValueMap custom = getCustomData(); !custom.empty()) {
        // The spawner's custom data replaces the object's "stats_data" as a whole; the two are not
        // merged.
        resolved["stats_data"] = Value(custom);
    }
    common_objects::placeInLayer(resolved, layerName, point, source.get(), "Spawn on path");
}
