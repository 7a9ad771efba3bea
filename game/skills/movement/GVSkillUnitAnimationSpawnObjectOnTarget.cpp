/*
 * Drops effects and objects on or near the targets at the action moment of a cast. canStart does
 * the search; execAction then plays the "fx" effects, grants experience, tops up the list through
 * retarget and places the objects, in that order. Objects pass from execAction through
 * spawnObjectsOnTarget, which unpacks a map or a list, to spawnObjectAtTarget, which builds a
 * single one. With maxTargets 1 the current target is used, otherwise the target list.
 * isValidTarget and isValidRetarget share one ring test but measure it from the caster and from
 * the first target.
 */
#include "game/skills/movement/GVSkillUnitAnimationSpawnObjectOnTarget.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Seconds. The ring test and the refresh of a target at the action moment both use it, so a change
// here shifts which units are chosen as well as where things land.
constexpr float kLookAhead = 0.7f;

// The layer a description names ("entities" when it names none).
}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationSpawnObjectOnTarget)

bool GVSkillUnitAnimationSpawnObjectOnTarget::init(GVGameObject* ownerObject, ValueMap record) {
    return GVSkillUnitAnimation::init(ownerObject, std::move(record));
}

bool GVSkillUnitAnimationSpawnObjectOnTarget::canStart() {
    // The search is part of the condition: without a target the cast does not start, and what it
    // finds is what execAction works on.
    return GVSkillUnitAnimation::canStart() && findTargets();
}

bool GVSkillUnitAnimationSpawnObjectOnTarget::isInRing(GVUnit* unit, const Vec2& centre, float reach,
                                                       const char* minimumKey) const {
    // The inner limit is 0 when its key is missing, which leaves no hole in the middle. With a
    // minimum of 50 and a reach of 200, counted sideways from the centre, a unit now at 210 that
    // will be at 190 is accepted, and one that will be at 40 is not.
    return GVUtils::isInsideRange(centre, unit->predictPosition(true, 8.0f, kLookAhead),
                                  static_cast<float>(intOr(data, minimumKey, 0)), reach, Vec2::ZERO);
}

bool GVSkillUnitAnimationSpawnObjectOnTarget::isValidTarget(GVUnit* unit) {
    if (!GVSkillUnitAnimation::isValidTarget(unit)) return false;
    GVGameObject* self = getOwner();
    // Without a "range" key there is no ring and the base filter alone decides; the same goes when
    // there is no owner to measure from.
    if (!has(data, "range") || self == nullptr) return true;
    return isInRing(unit, self->getTargetPosition(), static_cast<float>(getRange()), "range_min");
}

bool GVSkillUnitAnimationSpawnObjectOnTarget::isValidRetarget(GVUnit* unit) {
    // A unit already in the list is turned down, so the top-up does not give it a second record.
    for (GVTarget* record : targets) {
        if (record->getObject() == unit) return false;
    }
    // The base filter is called by name. This class's own isValidTarget would also demand a place
    // in the ring around the caster, while a retarget is measured from the first target.
    if (!GVSkillUnitAnimation::isValidTarget(unit)) return false;
    if (!has(data, "range")) return true;
    // With fewer than two targets allowed the current target is the reference, otherwise the first
    // of the list. Without a reference no unit qualifies.
    GVTarget* reference = maxTargets < 2 ? target : (targets.empty() ? nullptr : targets.front());
    if (reference == nullptr) return false;
    return isInRing(unit, reference->getPosition(),
                    static_cast<float>(intOr(data, "range_retarget", 0)), "range_min_retarget");
}

void GVSkillUnitAnimationSpawnObjectOnTarget::retarget() {
    GVGameObject* self = getOwner();
    // Only the free places are filled: with maxTargets 5 and two records in the list, three more
    // are asked for.
    const int wanted = maxTargets - static_cast<int>(targets.size());
    if (self == nullptr || wanted <= 0) return;
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    // The result is kept apart and added after the search, because the filter reads the target
    // list while the search is running.
    const GVRetainedList<GVTarget> found = queries.getUnitsInRange(
        queries.getTargetArmy(self->getArmyType(), targetArmy), wanted, searchType,
        [this](GVUnit* unit) { return isValidRetarget(unit); }, findTargetsWithPriority, false);
    for (GVTarget* record : found) addTarget(record);
}

void GVSkillUnitAnimationSpawnObjectOnTarget::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    const Value& fx = get(data, "fx");
    if (skill_record::isMap(fx)) {
        spawnEffect(fx.asValueMap());
    } else if (skill_record::isList(fx)) {
        for (const Value& entry : fx.asValueVector()) {
            if (skill_record::isMap(entry)) spawnEffect(entry.asValueMap());
        }
    }
    addExperience();
    if (hasRetarget && static_cast<int>(targets.size()) < maxTargets) retarget();
    // A record may describe effects only; those, the experience and the retarget are done by now.
    if (!has(data, "object")) return;
    if (maxTargets == 1) {
        // Nothing to place on without a current target.
        if (target != nullptr) spawnObjectsOnTarget(target);
        return;
    }
    const bool staggered = has(data, "delay");
    const float delay = floatOr(data, "delay", 0.0f);
    // The delayed objects survive the end of the cast (which stops the
    // owner's actions), and go with the owner's acting (a cancel, a stun,
    // its death).
    for (size_t i = 0; i < targets.size() && static_cast<int>(i) <= maxTargets - 1; ++i) {
        GVTarget* record = targets[i];
        // Without a "delay" key everything is placed at once. With a delay of 0.3 the first target
        // gets its objects now, the second after 0.3 s and the third after 0.6 s.
        if (!staggered || i == 0) {
            spawnObjectsOnTarget(record);
            continue;
        }
        // The scheduled call outlives this loop, and the target list may have changed by then. The
        // record is therefore retained, and the shared pointer's deleter releases it once the last
        // copy of the call is gone, whether it ran or was dropped.
        record->retain();
        std::shared_ptr<GVTarget> held(record, [](GVTarget* r) { r->release(); });
        scheduleWhileOwnerActs(static_cast<float>(i) * delay,
                               [this, held] { spawnObjectsOnTarget(held.get()); });
    }
}

void GVSkillUnitAnimationSpawnObjectOnTarget::spawnEffect(const ValueMap& description) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    Vec2 point = self->getPosition();
    // The caster's position is the default. Only an explicit "fx_on_unit" of false moves the
    // effect to the target, and only when there is a current target.
    if (has(description, "fx_on_unit") && !boolOr(description, "fx_on_unit", true) && target != nullptr) {
        if (updateTargetOnExec) target->update(kLookAhead);
        point = target->getPositionByName(targetPositionType);
    }
    Vec2 offset = melee_effects::pointOf(get(description, "offset"));
    if (boolOr(description, "flip", false) && self->isFlippedX()) offset.x = -offset.x;
    const ValueMap definition = melee_effects::resolve(Value(description), level);
    GVGameObject* object = GVStage::createCommonObject(definition, point + offset);
    if (object == nullptr) return;
    melee_effects::applyColorGrading(object);
}

void GVSkillUnitAnimationSpawnObjectOnTarget::spawnObjectsOnTarget(GVTarget* record) {
    if (record == nullptr) return;
    const Value& objects = get(data, "object");
    if (skill_record::isMap(objects)) {
        spawnObjectAtTarget(record, objects.asValueMap());
    } else if (skill_record::isList(objects)) {
        for (const Value& entry : objects.asValueVector()) {
            if (skill_record::isMap(entry)) spawnObjectAtTarget(record, entry.asValueMap());
        }
    }
}

void GVSkillUnitAnimationSpawnObjectOnTarget::spawnObjectAtTarget(GVTarget* record,
                                                                  const ValueMap& description) {
    GVGameObject* self = getOwner();
    if (self == nullptr || record == nullptr) return;
    if (updateTargetOnExec) record->update(kLookAhead);
    // The keys added below go into a copy, so the skill's record stays as written and the next
    // target starts from the same description.
    ValueMap copy = melee_effects::resolve(Value(description), level);
    // Each node is written only where the place is valid; otherwise its key is not added here. A
    // caster that is not a unit passes on no node of its own.
    if (boolOr(data, "add_road_node", false)) {
        if (GVUnit* caster = movement_steps::unitOf(this)) {
            const gvDataPath place = caster->getPathPosition(false, 0);
            if (place.isValid()) copy["caster_road_node"] = place.node;
        }
        if (record->getPathPosition().isValid()) copy["target_road_node"] = record->getPathPosition().node;
    }
    copy["army_type"] = self->getArmyType();
    Vec2 point;
    // At the caster's own position neither the named point of the target nor the "offset" applies.
    if (boolOr(data, "use_unit_position", false)) {
        point = self->getPosition();
    } else {
        // A position type in the object's description wins over the one of the skill, so objects
        // of one cast can sit at different points of the same target.
        const std::string type =
            has(copy, "target_position_type") ? get(copy, "target_position_type").asString() : targetPositionType;
        point = record->getPositionByName(type);
        // This offset belongs to the skill's record, not to the object's description, so it shifts
        // all objects of the cast alike.
        if (has(data, "offset")) point += melee_effects::pointOf(get(data, "offset"));
    }
    GVStage* stage = GVStage::current();
    GVGameObject* object = stage != nullptr ? stage->createCommonObjectWithOwner(copy, point, record, self) : nullptr;
    if (object == nullptr) return;
    // A node without a parent is not part of the scene and would not be drawn. An object that has
    // a parent already stays in its layer.
    if (object->getParent() == nullptr) {
        if (engine::Node* layer = GVUtils::getLayerByName("entities")) layer->addChild(object);
    }
    melee_effects::applyColorGrading(object);
}
