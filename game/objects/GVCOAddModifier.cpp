/*
 * Turns one record into repeated passes over the units of an army. configure() settles the
 * duration, target limit and range for the level, and init() reads the remaining rules and starts
 * two separate action chains on this object. One runs tick(), which schedules its own successor;
 * the other runs onDurationEnd(), which may take the modifiers off and then removes the object.
 * Nothing links the two chains except the object they both run on.
 */
#include "game/objects/GVCOAddModifier.h"

#include <climits>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

using common_objects::listsName;

// The descriptions as a list: one map counts as a list of one.
engine::ValueVector descriptionsOf(const Value& modifiers) {
    if (modifiers.getType() == Value::Type::VECTOR) return modifiers.asValueVector();
    if (modifiers.getType() == Value::Type::MAP) return engine::ValueVector{modifiers};
    // Any other type gives an empty list, so the end of the duration finds nothing to take off.
    return {};
}

}  // namespace

GVCOAddModifier* GVCOAddModifier::create(ValueMap record, const Vec2& position, GVTarget* target,
                                         GVGameObject* source) {
    return createInstance<GVCOAddModifier>(record, position, target, source);
}

void GVCOAddModifier::configure(const ValueMap& /*record*/) {
    // The per-level value is replaced by a plain number, which init() can then read directly. A
    // "duration" in the object's own stats entry overrides it below.
    data["duration"] = GVUtils::getFloatForLevel(level, valueAt(data, "duration"));
    const Value& stats = valueAt(data, "stats_data");
    if (stats.getType() != Value::Type::MAP) return;
    // The stats are looked up by "id" first and by "key" only when there is no "id".
    const std::string name =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const Value& entry = valueAt(stats.asValueMap(), name);
    if (entry.getType() != Value::Type::MAP) return;
    const ValueMap& own = entry.asValueMap();
    // Only fields present in the stats entry replace those of the record, so a partial entry
    // leaves the others as they were.
    if (const Value& most = valueAt(own, "max_targets"); isPresent(most)) {
        data["max_targets"] = GVUtils::getIntForLevel(level, most);
    }
    if (const Value& range = valueAt(own, "range"); isPresent(range)) data["range"] = range;
    if (const Value& duration = valueAt(own, "duration"); isPresent(duration)) {
        data["duration"] = GVUtils::getFloatForLevel(level, duration);
    }
}

bool GVCOAddModifier::init(ValueMap record, Vec2 position, GVTarget* target,
                           GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    includeList = valueAt(data, "includes_untargeteable_targets");
    excludeList = valueAt(data, "excludes_untargeteable_targets");
    if (valueAt(data, "fixed_update").asBool()) {
        joinsUpdate = true;
        setSkillsLevel(level);
    }
    targetMode = valueAt(data, "target_army").asInt();
    if (const Value& stats = valueAt(data, "stats_data"); isPresent(stats)) {
        // Value(stats) passes a copy, because stats refers into data, the same map that this
        // statement writes to.
        data["modifiers"] = common_objects::withStats(valueAt(data, "modifiers"), Value(stats));
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(valueAt(data, "duration").asFloat()),
        engine::CallFunc::create([this] { onDurationEnd(); }), nullptr));
    // The first pass runs inside init(), so units are served at once and not after the first
    // "tick_time".
    tick();
    return true;
}

int GVCOAddModifier::targetedArmy() const {
    return GVLayerEntities::getTargetArmy(getArmyType(), targetMode);
}

// The exclusion list wins over the inclusion list. Without an inclusion list, any name that is not
// excluded passes.
bool GVCOAddModifier::passesTypeLists(GVUnit* unit) const {
    const std::string& name = unit->getName();
    if (listsName(excludeList, name)) return false;
    return includeList.getType() != Value::Type::VECTOR || listsName(includeList, name);
}

void GVCOAddModifier::tick() {
    GVLayerEntities* entities = GVLayerEntities::current();
    if (entities != nullptr) {
        const Value& most = valueAt(data, "max_targets");
        const int limit = isPresent(most) ? most.asInt() : INT_MAX;
        int counter = 0;
        // Only units that really got the modifiers use up the limit: with "max_targets" 3, two
        // units out of range and three within it still give three served. A limit of 0 serves
        // none, as it is tested before the first unit is served.
        for (GVUnit* unit : entities->getUnitsOfArmy(targetedArmy())) {
            if (unit->isDead() || !unit->isActive() || unit->isDying()) continue;
            if (counter >= limit) break;
            // The name lists are asked only about a unit that is neither targetable nor stealthed;
            // the others go straight to applyTo().
            if (!unit->canBeTargeted() && !unit->isStealthed() && !passesTypeLists(unit)) continue;
            counter += applyTo(unit);
        }
    }
    // Scheduled even when there was no entities layer, so the passes carry on until the object
    // goes.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(valueAt(data, "tick_time").asFloat()),
        engine::CallFunc::create([this] { tick(); }), nullptr));
}

int GVCOAddModifier::applyTo(GVUnit* unit) {
    if (valueAt(data, "ignore_moving_targets").asBool() && unit->isMoving()) return 0;
    if (!valueAt(data, "flying").asBool() && unit->isFlying()) return 0;
    // Without a "range" the distance does not matter, and the whole army qualifies.
    if (const Value& range = valueAt(data, "range"); isPresent(range)) {
        if (!GVUtils::isInsideRange(getPosition(), unit->getAnchorWorldPosition(), 0.0f,
                                    static_cast<float>(range.asInt()), Vec2::ZERO)) {
            return 0;
        }
    }
    // Works on a copy, so the item stats do not reach data. They replace any "stats_data" that
    // init() wrote into the descriptions.
    Value copy = valueAt(data, "modifiers");
    if (const Value& items = valueAt(customData, "items"); isPresent(items)) {
        copy = common_objects::withStats(std::move(copy), items);
    }
    GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    return 1;
}

void GVCOAddModifier::onDurationEnd() {
    if (valueAt(data, "modifiers_removed_by_object").asBool()) {
        const engine::ValueVector descriptions = descriptionsOf(valueAt(data, "modifiers"));
        GVLayerEntities* entities = GVLayerEntities::current();
        if (entities != nullptr) {
            // No record is kept of the units served, so each unit now in the army is asked for
            // each id. The lookup goes by id alone, not by which object gave the modifier.
            for (GVUnit* unit : entities->getUnitsOfArmy(targetedArmy())) {
                for (const Value& description : descriptions) {
                    if (description.getType() != Value::Type::MAP) continue;
                    const ValueMap& d = description.asValueMap();
                    const Value& id = isPresent(d, "id") ? valueAt(d, "id") : valueAt(d, "key");
                    if (!isPresent(id)) {
                        engine::log("Modifier object: a description without \"id\" or \"key\" "
                                    "cannot be taken off");
                        continue;
                    }
                    if (GVModifier* modifier = unit->getModifierById(id.asString(), true)) {
                        modifier->customRemove();
                    }
                }
            }
        }
    }
    // Stands outside the conditions, so the object goes whether or not it had modifiers to take
    // off.
    removeSelf();
}
