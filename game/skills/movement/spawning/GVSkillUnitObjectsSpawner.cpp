/*
 * Spawns units and common objects at computed places. execAction fills a list of places
 * (spawnPoints on the stage or pathSpawnPoints on the path) and the list chosenNames, which
 * spawnNextAtPoint or spawnNextGroup then works through, rescheduling itself on the owner when
 * "delay" is set. Units pass through createSpawnedUnit and then adoptSpawnedUnit, which remembers
 * them if they must die with the owner. The replicant variant adds a spawn budget that shrinks or
 * grows by generation, as its record lists it.
 */
#include "game/skills/movement/spawning/GVSkillUnitObjectsSpawner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/uikit/GVRetainedList.h"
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
using engine::ValueVector;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

namespace {

constexpr const char* kTag = "spawner";

// A point of exactly (0, 0) stands for "no stage point": the spawn methods pass a default Vec2
// when the place is a path node, and the receivers use this test to choose between the two.
bool isOrigin(const Vec2& point) { return point.x == 0.0f && point.y == 0.0f; }



}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitObjectsSpawner)

bool GVSkillUnitObjectsSpawner::canStart() {
    if (!GVSkill::canStart()) return false;
    // Without "range" the cast needs no target at all.
    return !has(data, "range") || findTargets();
}

bool GVSkillUnitObjectsSpawner::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    GVGameObject* self = getOwner();
    if (!has(data, "range") || self == nullptr) return true;
    // Range is judged where the unit is predicted to be, so one about to walk out of the ring is
    // refused although it still stands inside.
    const Vec2 ahead = unit->predictPosition(true, 8.0f, 0.7f);
    return GVUtils::isInsideRange(self->getTargetPosition(), ahead,
                                  static_cast<float>(skill_record::intOr(data, "range_min", 0)),
                                  static_cast<float>(get(data, "range").asInt()), Vec2());
}

void GVSkillUnitObjectsSpawner::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    // The values are read from baseData and written to data. Reading from data would fail at the
    // next level, since the per-level source would already have been replaced by a single level's
    // value.
    if (has(baseData, "qty")) data["qty"] = GVUtils::getIntForLevel(level, get(baseData, "qty"));
    if (has(baseData, "custom_spawn_points")) {
        data["custom_spawn_points"] =
            GVUtils::getVectorForLevel(level, get(baseData, "custom_spawn_points"));
    }
}

void GVSkillUnitObjectsSpawner::finish() {
    if (skill_record::boolOr(data, "destroy_unit_on_finish", false)) {
        if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) {
            // The owner leaves the stage here and the base finish is skipped; an owner that is not
            // a unit falls through to the normal ending.
            unit->remove(false);
            return;
        }
    }
    GVSkillUnitAnimation::finish();
}

bool GVSkillUnitObjectsSpawner::onDeath(bool flag) {
    // The base result is not used; this method answers true whatever the base returns.
    GVSkillUnitAnimation::onDeath(flag);
    if (skill_record::boolOr(data, "destroy_units_on_death", false)) destroySpawnedUnits();
    return true;
}

void GVSkillUnitObjectsSpawner::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    if (spawnedUnits.empty()) return;
    auto* unit = dynamic_cast<GVUnit*>(object);
    // Ceasing to be a target does not mean being gone: a spawned unit that is still alive stays in
    // the list, so destroySpawnedUnits can reach it later.
    if (unit == nullptr || !(unit->isDead() || unit->isRemoved())) return;
    std::erase_if(spawnedUnits, [unit](const GVWeak<GVUnit>& kept) { return kept.get() == unit; });
}

std::vector<GVUnit*> GVSkillUnitObjectsSpawner::getSpawnedUnits() const {
    std::vector<GVUnit*> units;
    for (const GVWeak<GVUnit>& kept : spawnedUnits) {
        // The list holds weak references, so units that no longer exist are passed over here.
        if (GVUnit* unit = kept.get()) units.push_back(unit);
    }
    return units;
}

bool GVSkillUnitObjectsSpawner::usesStagePoints() const {
    // This answer selects which of the two place lists is in use. execAction, spawnNextAtPoint and
    // spawnNextGroup all ask here, so that the list that was filled is the list that is read.
    return has(data, "custom_spawn_points") ||
           skill_record::boolOr(data, "spawn_in_elipse", false);
}

const Value& GVSkillUnitObjectsSpawner::objectsFor(const std::string& name) const {
    const Value& objects = get(data, "objects");
    if (skill_record::isMap(objects)) {
        // The result refers into data, or to the shared empty value when the name is unknown. An
        // empty value is neither map nor list, so callers treat an unknown name as nothing to
        // spawn.
        const Value& entry = get(objects.asValueMap(), name.c_str());
        if (entry.getType() != Value::Type::NONE) return entry;
    }
    engine::log("%s: \"objects\" has no entry \"%s\"; nothing spawned", kTag, name.c_str());
    return engine::emptyValue;
}

void GVSkillUnitObjectsSpawner::execAction() {
    addExperience();
    if (usesStagePoints()) {
        // The two stage builders only append, so places left from an earlier cast must go first;
        // buildPathPoints clears its own list.
        spawnPoints.clear();
        // The ellipse wins when the record has both "spawn_in_elipse" and "custom_spawn_points".
        if (skill_record::boolOr(data, "spawn_in_elipse", false)) {
            buildEllipsePoints();
        } else {
            buildCustomPoints();
        }
    } else {
        buildPathPoints();
    }

    const int quantity = skill_record::intOr(data, "qty", 0);
    const Value& weights = get(data, "probabilities");
    // A record that fails here stops only the drawing of names; the effects and the halting of the
    // owner below still happen. Clearing chosenNames keeps names of an earlier cast from being
    // spawned now.
    if (quantity < 1 || !skill_record::isMap(weights) || weights.asValueMap().empty()) {
        engine::log("%s: \"qty\" below 1 or no \"probabilities\"; nothing spawned", kTag);
        chosenNames.clear();
    } else {
        chosenNames = GVUtils::pickWeightedKeys(weights.asValueMap(), quantity,
                                                skill_record::boolOr(data, "replacement", false));
    }

    GVGameObject* self = getOwner();
    const Value& fx = get(data, "fx");
    GVStage* scene = GVStage::current();
    if (self != nullptr && scene != nullptr) {
        if (skill_record::isMap(fx)) {
            melee_effects::place(melee_effects::resolve(fx, level), self->getPosition());
        } else if (skill_record::isList(fx)) {
            spawn_placement::placeEffects(self, fx, level, self->getPosition());
        }
    }

    if (!chosenNames.empty()) {
        // The entry of the first drawn name sets the mode for the whole cast: a map means one
        // place per name, anything else means one group per name. A later name of the other shape
        // spawns nothing.
        if (skill_record::isMap(objectsFor(chosenNames.front()))) {
            spawnNextAtPoint();
        } else {
            spawnNextGroup();
        }
    }

    if (skill_record::boolOr(data, "destroy_unit_on_finish", false)) {
        // Halted, the owner ticks no skill or status effect any more and is
        // no target; it leaves when the cast ends.
        if (auto* unit = dynamic_cast<GVUnit*>(self)) {
            unit->setHalted(true);
            unit->setActive(false);
        }
        // The halted owner is removed in finish, so the cast must not be canceled before it gets
        // there.
        canBeCanceled = false;
    }
}

void GVSkillUnitObjectsSpawner::buildCustomPoints() {
    GVGameObject* self = getOwner();
    const Value& points = get(data, "custom_spawn_points");
    if (self == nullptr || !skill_record::isList(points)) return;
    const Vec2 origin = self->getTargetPosition();
    const bool mirrored = self->isFlippedX();
    for (const Value& item : points.asValueVector()) {
        const Vec2 offset = melee_effects::pointOf(item);
        // Offsets are mirrored with the owner, in x only: with the owner at x 300, an offset of 40
        // gives 340, or 260 when it is flipped.
        spawnPoints.emplace_back(mirrored ? origin.x - offset.x : origin.x + offset.x,
                                 origin.y + offset.y);
    }
}

void GVSkillUnitObjectsSpawner::buildEllipsePoints() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    const int ratio = skill_record::intOr(data, "ratio", 0);
    const int quantity = skill_record::intOr(data, "qty", 0);
    const Vec2 centre = self->getTargetPosition();
    int angle = static_cast<int>(GVUtils::randomUnit() * 360.0f);
    // This also keeps the division 360 / quantity below away from zero.
    if (quantity < 1) {
        spawnPoints.push_back(centre);
        return;
    }
    const int width = 2 * ratio;
    // The ellipse is flattened to 0.7 of its width: "ratio" 100 gives width 200 and height 140.
    // The saturating conversion keeps a huge "ratio" from overflowing int at this step.
    const int height = engine::truncateSaturating<int>(2.0f * static_cast<float>(ratio) * 0.7f);
    for (int i = 0; i < quantity; ++i) {
        spawnPoints.push_back(GVUtils::pointOnEllipse(angle, height, width, centre));
        // The step is a whole number of degrees, so the last gap takes the remainder: 7 points are
        // 51 degrees apart, and 54 degrees remain between the last and the first.
        angle += 360 / quantity;
    }
}

void GVSkillUnitObjectsSpawner::buildPathPoints() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    pathSpawnPoints.clear();
    if (unit == nullptr || layer == nullptr) return;
    gvDataPath origin = unit->getPathPosition(false, 0);
    if (!origin.isValid()) return;
    if (has(data, "origin_offset")) {
        // The search origin itself is moved along the path, so the places collected below and the
        // fallback at the end both start from the shifted node.
        layer->findUsablePathNode(origin, get(data, "origin_offset").asInt());
    }
    const int wanted = skill_record::intOr(data, "qty_objects", skill_record::intOr(data, "qty", 0));
    // The nodes toward the path's start and those toward its end alternate.
    const bool towardStart = skill_record::boolOr(data, "search_to_init", true);
    const bool towardEnd = skill_record::boolOr(data, "search_to_end", true);
    // One place more than wanted is requested, so that dropping the first below still leaves
    // enough: for "qty" 3, four are asked for and three remain if all were found.
    pathSpawnPoints = layer->collectPathPlaces(
        wanted + 1, skill_record::intOr(data, "step_in_nodes", 0), origin.path, origin.node,
        skill_record::intOr(data, "min_nodes", 0), skill_record::intOr(data, "max_nodes", 0),
        false, towardStart, towardEnd);
    if (skill_record::boolOr(data, "use_center", false) && !pathSpawnPoints.empty()) {
        pathSpawnPoints.erase(pathSpawnPoints.begin());
    }
    // When the search yields nothing, the origin serves as the single place, so one spawn can
    // still happen.
    if (pathSpawnPoints.empty()) pathSpawnPoints.push_back(origin);
}

void GVSkillUnitObjectsSpawner::spawnNextAtPoint() {
    if (chosenNames.empty()) return;
    gvDataPath location;
    Vec2 point;
    if (usesStagePoints()) {
        if (spawnPoints.empty()) {
            engine::log("%s: no spawn point left for \"%s\"", kTag, chosenNames.front().c_str());
            chosenNames.clear();
            return;
        }
        // A place is used up by each name, even if the name's entry turns out not to be a map and
        // nothing appears there.
        point = spawnPoints.front();
        spawnPoints.erase(spawnPoints.begin());
    } else {
        if (pathSpawnPoints.empty()) {
            engine::log("%s: no path point left for \"%s\"", kTag, chosenNames.front().c_str());
            chosenNames.clear();
            return;
        }
        location = pathSpawnPoints.front();
        pathSpawnPoints.erase(pathSpawnPoints.begin());
    }
    const Value& entry = objectsFor(chosenNames.front());
    if (skill_record::isMap(entry)) {
        // The entry is copied so that spawning does not depend on a reference into the skill's
        // data.
        const ValueMap copy = entry.asValueMap();
        if (skill_record::boolOr(copy, "is_unit", false)) {
            spawnObject(copy, location, point);
        } else {
            spawnCommonObjectEntry(copy, location, point);
        }
    }
    chosenNames.erase(chosenNames.begin());
    // The chain ends when either names or places run out: 5 names with 3 points give three spawns,
    // and the two names left over are replaced by the next execAction.
    if (chosenNames.empty() || (spawnPoints.empty() && pathSpawnPoints.empty())) return;
    if (has(data, "delay")) {
        // Each call schedules only its successor: with "delay" 0.5, three names come at 0, 0.5 and
        // 1.0 seconds. Without the key, the recursion spawns them all within the first call.
        scheduleOn(getOwner(), get(data, "delay").asFloat(), [this] { spawnNextAtPoint(); });
    } else {
        spawnNextAtPoint();
    }
}

void GVSkillUnitObjectsSpawner::spawnNextGroup() {
    if (chosenNames.empty()) return;
    const std::string name = chosenNames.front();
    chosenNames.erase(chosenNames.begin());
    const Value& group = objectsFor(name);
    const float delay = skill_record::floatOr(data, "delay", 0.0f);
    const bool stagePoints = usesStagePoints();
    // Groups do not use up places. Each group starts again at the first one, so with 3 points a
    // group of three takes 0 to 2 and a following group of two takes 0 and 1.
    const size_t points = stagePoints ? spawnPoints.size() : pathSpawnPoints.size();
    if (!skill_record::isList(group)) {
        engine::log("%s: the group \"%s\" is no list; skipped", kTag, name.c_str());
    } else if (group.asValueVector().size() > points) {
        // A group that does not fit is skipped whole, not cut short: 4 entries for 3 points spawn
        // none, and the next group still gets its turn.
        engine::log("%s: the group \"%s\" has %zu entries for %zu points; skipped", kTag,
                    name.c_str(), group.asValueVector().size(), points);
    } else {
        const ValueVector& entries = group.asValueVector();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!skill_record::isMap(entries[i])) continue;
            const ValueMap entry = entries[i].asValueMap();
            const gvDataPath location = stagePoints ? gvDataPath{} : pathSpawnPoints[i];
            const Vec2 point = stagePoints ? spawnPoints[i] : Vec2();
            // The callback holds its own copies of entry and place, since a new cast may rebuild
            // the lists before it runs. The time follows the index: with "delay" 0.5 the third
            // entry comes at 1.0 seconds, even if the second was skipped for not being a map.
            scheduleOn(getOwner(), static_cast<float>(i) * delay, [this, entry, location, point] {
                if (skill_record::boolOr(entry, "is_unit", false)) {
                    spawnObject(entry, location, point);
                } else {
                    spawnCommonObjectEntry(entry, location, point);
                }
            });
        }
    }
    if (chosenNames.empty()) return;
    if (has(data, "delay")) {
        // The next group follows one delay after this one starts, not after its last entry. With
        // "delay" 0.5 it starts at 0.5 seconds, when the second entry of this group is also due.
        scheduleOn(getOwner(), delay, [this] { spawnNextGroup(); });
    } else {
        spawnNextGroup();
    }
}

void GVSkillUnitObjectsSpawner::spawnCommonObjectEntry(const ValueMap& entry, gvDataPath location,
                                                       Vec2 point) {
    GVStage* scene = GVStage::current();
    GVGameObject* self = getOwner();
    if (scene == nullptr || self == nullptr) return;
    // No stage point was given, so the path node supplies the coordinates; without a valid node
    // there is nowhere to put the object.
    if (isOrigin(point)) {
        if (!location.isValid()) return;
        point = scene->getPathNodePosition(location.path, location.subpath, location.node);
    }
    ValueMap definition = melee_effects::resolve(Value(entry), level);
    const ValueMap custom = getCustomData();
    // The skill's custom "items" go in after the level values are resolved, so they replace a
    // "stats_data" the entry may have brought along.
    if (!custom.empty() && has(custom, "items")) definition["stats_data"] = get(custom, "items");
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(definition, point, nullptr, nullptr);
    if (object == nullptr) return;
    // Only objects placed to the right of the owner are flipped; those to its left keep their
    // facing.
    if (skill_record::boolOr(data, "flip_objects_to_parent", false) &&
        object->getPositionX() > self->getPositionX()) {
        object->setFlippedX(true);
    }
    scene->addToEntitiesLayer(object, 0);
    melee_effects::applyColorGrading(object);
}

GVUnit* GVSkillUnitObjectsSpawner::spawnObject(const ValueMap& entry, gvDataPath location,
                                               Vec2 point) {
    GVUnit* unit = createSpawnedUnit(entry, location, point,
                                     skill_record::boolOr(data, "spawn_at_datapath", false),
                                     "spawn", 1);
    // Adoption is a separate step because the replicant variant has its own spawnObject, which
    // creates the unit with other arguments but adopts it in the same way.
    if (unit != nullptr) adoptSpawnedUnit(unit, entry);
    return unit;
}

GVUnit* GVSkillUnitObjectsSpawner::createSpawnedUnit(const ValueMap& entry, gvDataPath location,
                                                     Vec2 point, bool atNode,
                                                     const std::string& entrance, int freeLevel) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    GVGameObject* self = getOwner();
    if (scene == nullptr || layer == nullptr || self == nullptr) return nullptr;
    const std::string type = get(entry, "type").asString();
    const int walkDirection = skill_record::intOr(entry, "walk_direction", 0);
    // A stage point takes precedence and yields a free unit with no path place. The entrance and
    // freeLevel arguments are used on this route alone.
    if (!isOrigin(point)) {
        return layer->spawnFreeUnit(type, self->getArmyType(), true, walkDirection, entrance,
                                    freeLevel, point.x, point.y);
    }
    if (!location.isValid()) return nullptr;
    if (skill_record::boolOr(data, "random_subpath", false)) {
        // The lane is drawn before the coordinates are computed, so the position and the lane
        // passed to spawnUnit agree.
        location.subpath = GVUtils::randomInt(0, 2);
    }
    // The unit belongs to location.node in either case; atNode only decides whether it first
    // appears at that node or at the owner's target position.
    const Vec2 at = atNode ? scene->getPathNodePosition(location.path, location.subpath,
                                                        location.node)
                           : self->getTargetPosition();
    return layer->spawnUnit(type, packPathAndLane(location.path, location.subpath), location.node,
                            self->getArmyType(), walkDirection, true, 0, at.x, at.y,
                            skill_record::boolOr(entry, "without_gold", true), "spawn");
}

void GVSkillUnitObjectsSpawner::adoptSpawnedUnit(GVUnit* unit, const ValueMap& entry) {
    GVGameObject* self = getOwner();
    // Gold is withheld unless the entry sets "without_gold" to false. The free-unit route passes
    // no such flag, so this is where it takes effect for those units.
    if (skill_record::boolOr(entry, "without_gold", true)) unit->clearGold();
    unit->setLevel(level, level);
    if (skill_record::boolOr(entry, "flip_unit", false) && self != nullptr) {
        // The unit faces the opposite way to its owner, whichever way that is.
        unit->setFlippedX(!self->isFlippedX());
    }
    if (skill_record::boolOr(data, "use_unit_position", false) && self != nullptr) {
        // This overrides the place chosen earlier, for path units and free units alike.
        unit->setPosition(self->getPosition());
    }
    // Units are remembered only under this key; without it the list stays empty and removeTarget
    // has nothing to forget.
    if (skill_record::boolOr(data, "destroy_units_on_death", false)) {
        spawnedUnits.emplace_back(unit);
    }
}

void GVSkillUnitObjectsSpawner::destroySpawnedUnits() {
    // The loop runs over a retained copy, so the units stay valid and removeTarget may shorten
    // spawnedUnits while they die.
    const GVRetainedList<GVUnit> units(getSpawnedUnits());
    for (GVUnit* unit : units) {
        GVSkill* respawn = unit->getRespawnSkill();
        if (!unit->isDead()) {
            if (respawn != nullptr) {
                // The respawn skill is disabled and detached before the unit is killed, so that
                // this death does not bring it back.
                respawn->setDummy(true);
                unit->setRespawnSkill(nullptr);
            }
            // A unit with this state value leaves at once, without going through die.
            if (unit->hasStateValue("onTwister", 1)) {
                unit->remove(false);
            } else {
                unit->die(true, true, true, true);
            }
        } else if (respawn != nullptr || unit->isWaitingForRespawn()) {
            // The unit is already dead. If it is waiting for its respawn it is taken off the
            // stage; otherwise its respawn skill, which the outer condition guarantees to exist
            // here, is detached before it can act.
            if (unit->isWaitingForRespawn()) {
                unit->remove(false);
            } else {
                respawn->setDummy(true);
                unit->setRespawnSkill(nullptr);
            }
        }
    }
}

// --- Replicant ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSpawnerReplicant)

bool GVSkillUnitSpawnerReplicant::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitObjectsSpawner::init(ownerObject, std::move(record))) return false;
    spawnCount = 0;
    generation = 0;
    const Value& budget = get(data, "replicant_spawns");
    // A list holds one budget per generation, and a fresh skill takes the first; an empty list
    // means 0. A plain number is the budget itself, and a missing key gives -1, which canStart
    // reads as no limit.
    if (skill_record::isList(budget)) {
        spawnBudget = budget.asValueVector().empty() ? 0 : budget.asValueVector()[0].asInt();
    } else {
        spawnBudget = has(data, "replicant_spawns") ? budget.asInt() : -1;
    }
    return true;
}

bool GVSkillUnitSpawnerReplicant::canStart() {
    // The budget is compared once per cast, while spawnCount grows per unit: with budget 3 and two
    // units per cast, casts start at counts 0 and 2. The call goes to GVSkill directly, so "range"
    // does not demand a target here.
    return GVSkill::canStart() && (spawnBudget < 0 || spawnBudget > spawnCount);
}

void GVSkillUnitSpawnerReplicant::setGeneration(int value) {
    generation = value;
    const Value& budget = get(data, "replicant_spawns");
    // A generation beyond the list keeps 0 and can start no cast, which ends the replication: with
    // [3, 1], generation 0 has 3, generation 1 has 1 and generation 2 has none.
    spawnBudget = 0;
    if (skill_record::isList(budget) && value >= 0 &&
        static_cast<size_t>(value) < budget.asValueVector().size()) {
        spawnBudget = budget.asValueVector()[static_cast<size_t>(value)].asInt();
    }
}

GVUnit* GVSkillUnitSpawnerReplicant::spawnObject(const ValueMap& entry, gvDataPath location,
                                                 Vec2 point) {
    const std::string entrance = has(entry, "spawn_animation")
                                     ? get(entry, "spawn_animation").asString()
                                     : std::string("spawn");
    // Unlike the base variant, path units always appear at their node, and free units receive the
    // skill's level instead of 1.
    GVUnit* unit = createSpawnedUnit(entry, location, point, true, entrance, level);
    // A failed creation returns before the count, so it uses up none of the budget.
    if (unit == nullptr) return nullptr;
    ++spawnCount;
    adoptSpawnedUnit(unit, entry);
    if (skill_record::boolOr(entry, "copy_unlocked_skills", false)) {
        if (auto* parent = dynamic_cast<GVUnit*>(getOwner())) unit->setSkillList(parent->getSkillList());
    }
    if (skill_record::isList(get(data, "replicant_spawns"))) {
        // The new unit's skill is looked up by this skill's own id; if it has none, or one of
        // another type, no generation is passed on. A number as budget is not handed down either.
        if (auto* replica = dynamic_cast<GVSkillUnitSpawnerReplicant*>(unit->getSkill(getId()))) {
            replica->setGeneration(generation + 1);
        }
    }
    return unit;
}
