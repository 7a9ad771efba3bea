/*
 * Spawns units or objects from its record in steps spread over time. canStart stores the owner's
 * path place in spawnLocation, start shows the effects and hands the records to schedule, and a
 * delayed callback then runs spawnUnits or spawnObject. On a path, spawnUnits picks the lanes and
 * delays each unit once more before spawnUnitAt places it. Because spawnLocation is shared, a
 * callback works with the place held when it runs, not the one that start saw.
 */
#include "game/skills/movement/passive/GVSkillUnitPassiveSpawn.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/SpawnPlacement.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveSpawn)

bool GVSkillUnitPassiveSpawn::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    actionTime = skill_record::floatOr(data, "action_time", 0.0f);
    return true;
}

bool GVSkillUnitPassiveSpawn::canStart() {
    // The base check comes first: while it fails, spawnLocation keeps its last value for spawns
    // that are still pending.
    if (!GVSkill::canStart()) return false;
    if (!boolOr(data, "use_node_position", false)) return true;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return false;
    spawnLocation = unit->getPathPosition(true, skill_record::intOr(data, "nodes_offset", 0));
    return spawnLocation.isValid();
}

void GVSkillUnitPassiveSpawn::start() {
    resetCooldown();
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    showEffects();
    // The point is fixed now and copied into the callbacks, so an owner that moves during
    // "action_time" does not shift a spawn made without "use_node_position".
    const Vec2 point = self->getTargetPosition();
    const Value& object = get(data, "object");
    if (skill_record::isMap(object)) {
        schedule(object.asValueMap(), point);
    } else if (skill_record::isList(object)) {
        // A list spawns its objects up to and including its first unit.
        for (const Value& item : object.asValueVector()) {
            if (!skill_record::isMap(item)) continue;
            schedule(item.asValueMap(), point);
            if (has(item.asValueMap(), "type")) break;
        }
    }
}

void GVSkillUnitPassiveSpawn::showEffects() {
    GVGameObject* self = getOwner();
    // Made with no source: they only show the start.
    if (self != nullptr) {
        spawn_placement::placeEachEffect(self, get(data, "fx"), level, self->getPosition(), false);
    }
}

// Pending spawns outlive the owner's walk animation restarting (which stops
// its own actions), and go with its acting: a cancel, a stun, its death.
void GVSkillUnitPassiveSpawn::schedule(const ValueMap& record, const Vec2& point) {
    // The key "type" marks a unit; a record without it becomes an object. The callbacks copy
    // record and point, since they run later, when the references passed in may be gone.
    if (has(record, "type")) {
        scheduleWhileOwnerActs(actionTime, [this, record, point] { spawnUnits(record, point); });
    } else {
        scheduleWhileOwnerActs(actionTime, [this, record, point] { spawnObject(record, point); });
    }
}

void GVSkillUnitPassiveSpawn::spawnUnits(const ValueMap& record, const Vec2& point) {
    if (!boolOr(data, "use_node_position", false)) {
        // The empty place is not read on this route: spawnUnitAt uses location only with
        // "use_node_position".
        spawnUnitAt(record, point, gvDataPath{});
        return;
    }
    GVStage* scene = GVStage::current();
    // Tested again because this runs after a delay, in which another canStart may have stored a
    // place that is not valid.
    if (scene == nullptr || !spawnLocation.isValid()) return;
    std::vector<int> lanes = {0, 1};
    // Without "random_sub_path" this stays one unit on lane 0, the first in the list.
    int count = 1;
    if (boolOr(data, "random_sub_path", false)) {
        if (has(data, "qty_max")) {
            const int most = get(data, "qty_max").asInt();
            // Keeps count within the two lanes, so that the index into lanes below stays in
            // bounds: 5 becomes 2, and 0 or less becomes 1.
            const int kept = std::clamp(most, 1, kMaxLaneUnits);
            if (kept != most) {
                engine::log("passive_spawner: \"qty_max\" %d kept to %d (one unit a lane)", most,
                            kept);
            }
            count = GVUtils::randomInt(1, kept);
        }
        // One draw of the stage's source seeds the shuffle, so a stage
        // replays the same lanes.
        std::shuffle(lanes.begin(), lanes.end(),
                     std::mt19937(static_cast<uint32_t>(GVUtils::drawRandom())));
    }
    for (int i = 0; i < count; ++i) {
        gvDataPath place = spawnLocation;
        place.subpath = lanes[static_cast<size_t>(i)];
        const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
        // Each unit draws its own short delay on top of "action_time": with 1.0, a unit appears
        // about 1.0 to 1.3 seconds after start. The point and place are copied, as both belong to
        // this pass of the loop.
        scheduleWhileOwnerActs(GVUtils::randomFloat(0.0f, 0.3f),
                               [this, record, at, place] { spawnUnitAt(record, at, place); });
    }
}

void GVSkillUnitPassiveSpawn::spawnUnitAt(const ValueMap& record, Vec2 point,
                                          const gvDataPath& location) {
    GVLayerEntities* layer = GVLayerEntities::current();
    GVGameObject* self = getOwner();
    if (layer == nullptr || self == nullptr) return;
    if (has(data, "offset")) point += melee_effects::pointOf(get(data, "offset"));
    const std::string type = get(record, "type").asString();
    const int walkDirection = skill_record::intOr(record, "walk_direction", 0);
    const std::string entrance =
        has(record, "spawn_id") ? get(record, "spawn_id").asString() : std::string("spawn");
    if (boolOr(data, "use_node_position", false)) {
        // A node spawn passes path, lane and node along with the point; the free spawn below gets
        // a point alone.
        layer->spawnUnit(type, packPathAndLane(location.path, location.subpath), location.node,
                         self->getArmyType(), walkDirection, true, 0, point.x, point.y, false,
                         entrance);
    } else {
        layer->spawnFreeUnit(type, self->getArmyType(), true, walkDirection, entrance, 1, point.x,
                             point.y);
    }
    // The effect starts from the point already moved by the skill's offset: (100, 50) with a skill
    // offset of (0, 10) and an effect offset of (5, 0) puts it at (105, 60).
    if (skill_record::isMap(get(data, "effect"))) {
        const ValueMap effect = melee_effects::resolve(get(data, "effect"), 1);
        GVGameObject* made =
            melee_effects::place(effect, point + melee_effects::pointOf(get(effect, "offset")));
        if (made != nullptr) made->setAnchorPoint(self->getAnchorPoint());
    }
}

void GVSkillUnitPassiveSpawn::spawnObject(const ValueMap& record, Vec2 point) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (boolOr(data, "use_node_position", false)) {
        if (!spawnLocation.isValid()) return;
        // Replaces the point passed in, so the owner's target position counts only without
        // "use_node_position". Objects use lane 0 and are not spread over the lanes.
        point = scene->getPathNodePosition(spawnLocation.path, 0, spawnLocation.node);
    }
    if (has(data, "offset")) point += melee_effects::pointOf(get(data, "offset"));
    melee_effects::place(melee_effects::resolve(Value(record), 1), point);
}
