/*
 * Runs a looping portal that attaches a teleport to units in range and can apply modifiers to
 * units around it. Two routes lead to teleportUnits: one delayed sweep set up in init, and the
 * tick chain in which onTick sweeps and scheduleNextTick re-arms and applies the modifiers. Both
 * share teleportedCount, which caps the total and triggers the ending. goEnd closes the base loop,
 * ends the effects kept since init and creates the closing ones.
 */
#include "game/objects/GVCOTeleportPortal.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitTeleport.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

using common_objects::listsName;

// Tag of the portal's pending tick.
constexpr int kTickTag = 0x7e1e;

Vec2 offsetOf(const ValueMap& entry) {
    const Value& offset = valueAt(entry, "offset");
    if (offset.getType() != Value::Type::MAP) return Vec2::ZERO;
    return Vec2(valueAt(offset.asValueMap(), "x").asFloat(),
                valueAt(offset.asValueMap(), "y").asFloat());
}

}  // namespace

GVCOTeleportPortal* GVCOTeleportPortal::create(ValueMap record, const Vec2& position,
                                               GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTeleportPortal>(record, position, target, source);
}

GVCOTeleportPortal::~GVCOTeleportPortal() = default;

// The base goes first, so that values from the custom data are written over what the record
// supplied. Without custom data the record stands.
void GVCOTeleportPortal::configure(const ValueMap& record) {
    GVCOWithLoopAnimation::configure(record);
    if (customData.empty()) return;
    if (const Value& duration = valueAt(customData, "duration"); isPresent(duration)) {
        data["duration"] = duration.asFloat();
    }
    if (const Value& nodes = valueAt(customData, "nodes"); isPresent(nodes)) {
        Value& config = data["teleport_config"];
        // Replaces a missing or non-map configuration with an empty map, so that "nodes" can be
        // stored in it.
        if (config.getType() != Value::Type::MAP) config = Value(ValueMap{});
        config.asValueMap()["nodes"] = nodes.asInt();
    }
    if (const Value& most = valueAt(customData, "max_units"); isPresent(most)) {
        data["max_units"] = most.asInt();
    }
}

bool GVCOTeleportPortal::init(ValueMap record, Vec2 position, GVTarget* target,
                              GVGameObject* sourceObject) {
    if (!GVCOWithLoopAnimation::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    delayToTeleport = valueAt(data, "delay_to_teleport").asFloat();
    targetArmyMode = valueAt(data, "target_army").asInt();
    // This sweep is separate from the tick chain and happens once, after "delay_to_teleport".
    after(delayToTeleport, [this] { teleportUnits(); });
    if (const Value& effects = valueAt(data, "effects_portal");
        effects.getType() == Value::Type::VECTOR) {
        const engine::ValueVector list = effects.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() != Value::Type::MAP) continue;
            const ValueMap& effect = entry.asValueMap();
            // Entries marked "on_end" are left for goEnd to create.
            if (valueAt(effect, "on_end").asBool()) continue;
            GVCommonObject* made = createPortalEffect(effect);
            if (made == nullptr || !valueAt(effect, "run_on_end_animation").asBool()) continue;
            auto* looping = dynamic_cast<GVCOWithLoopAnimation*>(made);
            if (looping == nullptr) {
                engine::log("Portal: an effect ended with the portal must be a looping effect; "
                            "it is left to end by itself");
                continue;
            }
            // The list holds a reference to the effect, so the pointer stays valid until goEnd
            // even if the effect leaves the stage earlier.
            endEffects.push_back(looping);
        }
    }
    return true;
}

GVCommonObject* GVCOTeleportPortal::createPortalEffect(ValueMap entry) {
    // On the layer it names, the entities layer when none: placed by the
    // owner-taking call, an effect without "layer" would be made and never shown.
    const Vec2 at = getPosition() + offsetOf(entry);
    const ValueMap definition = GameSettings::getInstance()->resolveDefinition(entry, level);
    return dynamic_cast<GVCommonObject*>(GVStage::createCommonObject(definition, at));
}

int GVCOTeleportPortal::portalArmy() const {
    return GVLayerEntities::getTargetArmy(getArmyType(), targetArmyMode);
}

// scheduleNextTick ends with the area modifiers, so they are applied as soon as ticking starts,
// while the first teleport sweep of the chain comes one tickTime later.
void GVCOTeleportPortal::startTicking() { scheduleNextTick(); }

void GVCOTeleportPortal::onTick() {
    teleportUnits();
    scheduleNextTick();
}

void GVCOTeleportPortal::scheduleNextTick() {
    // The start animation and the loop may both start the ticks; arming the
    // next tick replaces any tick still pending, so one chain runs.
    if (!(notTickOnFadeout && hasEnded())) {
        stopActionByTag(kTickTag);
        engine::Action* next = engine::Sequence::create(
            engine::DelayTime::create(tickTime), engine::CallFunc::create([this] { onTick(); }),
            nullptr);
        // The tag must be on the action before it runs, because stopActionByTag above finds the
        // pending tick by it.
        next->setTag(kTickTag);
        runAction(next);
    }
    applyAreaModifiers();
}

void GVCOTeleportPortal::teleportUnits() {
    if (GVLayerEntities* entities = GVLayerEntities::current()) {
        // The counting call serves as a loop over the army's units: the callback does the
        // teleporting, and the resulting count is not used.
        entities->countUnits(
            portalArmy(), 0, [this](GVUnit* unit) { return tryTeleportUnit(unit); }, nullptr,
            false);
    }
}

// Exclusion is checked first, so a name on both lists is refused. Without "includes_targets" every
// name that is not excluded goes on to the state check, where all entries of "custom_fills" must
// match: true asks for state value 1, false for 0.
bool GVCOTeleportPortal::passesNameAndStateRules(GVUnit* unit) const {
    const std::string& name = unit->getName();
    if (listsName(valueAt(data, "excludes_targets"), name)) return false;
    if (const Value& only = valueAt(data, "includes_targets");
        isPresent(only) && !listsName(only, name)) {
        return false;
    }
    if (const Value& fills = valueAt(data, "custom_fills"); fills.getType() == Value::Type::MAP) {
        for (const auto& [state, wanted] : fills.asValueMap()) {
            if (!unit->hasStateValue(state, wanted.asBool() ? 1 : 0)) return false;
        }
    }
    return true;
}

// Returns true when a teleport was attached to the unit. The cap is tested for each unit, so one
// sweep over a crowd stops sending as soon as maxUnits is reached.
bool GVCOTeleportPortal::tryTeleportUnit(GVUnit* unit) {
    if (unit == nullptr || teleportedCount >= maxUnits) return false;
    if (unit->isBoss() || unit->isWarlord() || unit->isDead()) return false;
    if (unit->isFlying() && !valueAt(data, "target_flyers").asBool()) return false;
    if (!passesNameAndStateRules(unit)) return false;
    // The object that created the portal is not sent through it.
    if (unit == source.get()) return false;
    const float range = static_cast<float>(valueAt(data, "range").asInt());
    if (!GVUtils::isInsideRange(getPosition(), unit->getPosition(), 0.0f, range, Vec2::ZERO)) {
        return false;
    }
    // Each unit gets its own copy of the configuration, so the "datapath" chosen below does not
    // stay in data for the next one.
    ValueMap config;
    if (const Value& own = valueAt(data, "teleport_config"); own.getType() == Value::Type::MAP) {
        config = own.asValueMap();
    }
    if (const Value& places = valueAt(data, "datapaths_iterate");
        places.getType() == Value::Type::VECTOR) {
        const engine::ValueVector& list = places.asValueVector();
        if (list.empty()) {
            engine::log("Portal: \"datapaths_iterate\" is empty; the unit goes where its "
                        "configuration says");
        } else {
            // Destinations are handed out in turn by the number of units already sent: with two
            // places, units 1, 2 and 3 get places 0, 1 and 0.
            config["datapath"] = list[static_cast<size_t>(teleportedCount) % list.size()];
        }
    }
    GVUnitTeleport* teleport = GVUnitTeleport::create(unit, config);
    // A failed creation returns before the counter moves, so it uses up neither a slot under the
    // cap nor a turn in the destination list.
    if (teleport == nullptr) return false;
    unit->addChild(teleport);
    // The equality holds just once, when the last permitted unit is counted, so a single ending is
    // queued from here.
    if (++teleportedCount == maxUnits) after(2.0f, [this] { goEnd(); });
    return true;
}

void GVCOTeleportPortal::applyAreaModifiers() {
    if (!isPresent(data, "area_modifiers")) return;
    if (GVLayerEntities* entities = GVLayerEntities::current()) {
        entities->countUnits(
            portalArmy(), 0, [this](GVUnit* unit) { return applyAreaModifiersTo(unit); }, nullptr,
            false);
    }
}

bool GVCOTeleportPortal::applyAreaModifiersTo(GVUnit* unit) {
    if (!common_objects::reaches(areaRules("area_modifier_range", "area_modifiers_flying"), unit)) {
        return false;
    }
    // A copy, because the custom data is merged into it for this application while the modifiers
    // in data stay as configured.
    Value copy = valueAt(data, "area_modifiers");
    if (!customData.empty()) copy = common_objects::withStats(std::move(copy), Value(customData));
    GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                     GVModifierFactory::kNoArmy, source.get());
    return true;
}

void GVCOTeleportPortal::goEnd() {
    // The ending can be asked for more than once, for example by the 2 s timer after the portal
    // has ended in another way. This keeps the closing effects from being created twice.
    if (hasEnded()) return;
    // The base may remove the portal at once; it stays alive to the end.
    retain();
    GVCOWithLoopAnimation::goEnd();
    // Their own ends run on them; the list lets them go.
    {
        // Moving the list out empties the member first, so the references are dropped at the end
        // of this block even if the portal itself lives on.
        const GVRetainedList<GVCOWithLoopAnimation> effects = std::move(endEffects);
        for (GVCOWithLoopAnimation* fx : effects) fx->goEnd();
    }
    if (const Value& list = valueAt(data, "effects_portal");
        list.getType() == Value::Type::VECTOR) {
        // The closing effects still read data and the portal's position, which is why the
        // reference taken above is held until after this loop.
        const engine::ValueVector entries = list.asValueVector();
        for (const Value& entry : entries) {
            if (entry.getType() == Value::Type::MAP &&
                valueAt(entry.asValueMap(), "on_end").asBool()) {
                createPortalEffect(entry.asValueMap());
            }
        }
    }
    // This may destroy the portal, so nothing may touch its members after this line.
    release();
}
