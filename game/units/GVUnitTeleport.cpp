/*
 * Carries a unit from one place to another as a timed show. Init takes the unit out of play and
 * builds one action sequence that runs on the teleport object itself: effects at the old place,
 * the unit vanishing, a hidden wait, the move, effects at the new place, the unit arriving. The
 * last step puts the unit back in play, applies modifiers, announces the end and removes the
 * teleport. The configuration is read both while the sequence is built and later, as the effect
 * and move steps run.
 */
#include "game/units/GVUnitTeleport.h"

#include <algorithm>
#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVModifierCalls.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// A fade of the vanishing and arrival steps when the unit has no animation
// of its own for them.
constexpr float kFadeTime = 0.033f;

using engine::valueAt;

using engine::isPresent;

using engine::mapOf;

// The unit's animation `name` when the key is set and the unit has it, else
// a short fade (out when vanishing, in when arriving).
engine::FiniteTimeAction* unitStep(GVUnit* unit, const Value& name, bool vanishing) {
    // The cast matters because a sequence takes only finite actions; an animation that is not one
    // falls through to the fade, so the step always has something to play.
    if (isPresent(name) && unit->hasAnimation(name.asString())) {
        if (auto* animation = dynamic_cast<engine::FiniteTimeAction*>(
                unit->createAnimateAction(name.asString()))) {
            return animation;
        }
    }
    if (vanishing) return GVFadeOut::create(kFadeTime);
    return GVFadeIn::create(kFadeTime);
}

}  // namespace

GVUnitTeleport* GVUnitTeleport::create(GVUnit* unit, const ValueMap& configuration) {
    auto* teleport = new (std::nothrow) GVUnitTeleport();
    if (teleport == nullptr) return nullptr;
    if (!teleport->init(unit, configuration)) {
        delete teleport;
        return nullptr;
    }
    teleport->autorelease();
    return teleport;
}

// Both failing exits come before the unit is deactivated, so a teleport that could not be set up
// leaves the unit in play.
bool GVUnitTeleport::init(GVUnit* unit, const ValueMap& configuration) {
    if (unit == nullptr) {
        engine::log("GVUnitTeleport: no unit to carry");
        return false;
    }
    if (!initWithData(configuration, Vec2::ZERO)) return false;
    unit_ = unit;
    unit->deactivate(false);

    // The keys are named from opposite sides. Vanishing uses anim_out for the effects, the phase
    // "in" and unit_anim_in for the unit; arrival uses anim_in, the phase "out" and unit_anim_out.
    // Keep the pairs crossed when changing either half.
    const std::string animOut =
        isPresent(data["anim_out"]) ? data["anim_out"].asString() : std::string("out");
    const std::string animIn =
        isPresent(data["anim_in"]) ? data["anim_in"].asString() : std::string("in");
    modifiers_ = data["modifiers"];
    if (data["sound_start"].getType() == Value::Type::MAP) {
        playStartSound(unit, data["sound_start"].asValueMap());
    }

    // The unit's own steps play inside the sequence, which keeps the unit
    // (retained) while they run; every other step first checks that the unit
    // is still in the game and ends the show when it is not.
    auto* vanish = engine::TargetedAction::create(
        unit, engine::Sequence::create(unitStep(unit, data["unit_anim_in"], true),
                                       engine::Hide::create(), nullptr));
    // Show comes first here, as Hide comes last when vanishing: the unit is visible during both of
    // its own steps and hidden for the wait and the move between them.
    auto* arrive = engine::TargetedAction::create(
        unit, engine::Sequence::create(engine::Show::create(),
                                       unitStep(unit, data["unit_anim_out"], false), nullptr));
    const float delayIn = isPresent(data["delay_in"]) ? data["delay_in"].asFloat() : kFadeTime;
    // Wraps a body as an instant action that looks the unit up anew when it runs. The wrapper
    // returns straight after finish, because that call may release the teleport.
    const auto step = [this](auto&& body) {
        return engine::CallFunc::create([this, body] {
            GVUnit* u = unit_.get();
            if (u == nullptr) {
                finish();
                return;
            }
            body(u);
        });
    };
    // An empty body still makes a useful step: the check in the wrapper runs after a delay and
    // ends the show before the unit's own animation begins.
    const auto stillThere = [](GVUnit*) {};
    std::vector<engine::FiniteTimeAction*> sequence = {
        step([this, animOut](GVUnit* u) { spawnEffects(u, animOut, "in"); }),
        engine::DelayTime::create(data["delay_out"].asFloat()),
        step(stillThere),
        vanish,
        engine::DelayTime::create(data["duration"].asFloat()),
        step([this](GVUnit* u) { moveUnit(u); }),
        step([this, animIn](GVUnit* u) { spawnEffects(u, animIn, "out"); }),
        engine::DelayTime::create(delayIn),
        step(stillThere),
        arrive,
        step([this](GVUnit* u) {
            // The unit is active and in its new place before the modifiers reach it, and listeners
            // to the event see it with both done. Finish comes last since it may destroy this
            // object, whose modifiers are still read above.
            u->activate();
            if (isPresent(modifiers_)) {
                applyModifierDescriptions(u, modifiers_, 1, kModifierSkipTargetRules,
                                          kModifierNoArmy, nullptr);
            }
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                "gv_event_on_teleport_end", u);
            finish();
        }),
    };
    runAction(engine::Sequence::create(sequence));
    return true;
}

// Stopping the actions drops the steps still to come, so an early end neither moves nor activates
// anything. Removal from the parent may free the object; no member may be touched after it.
void GVUnitTeleport::finish() {
    stopAllActions();
    removeFromParentAndCleanup(true);
}

void GVUnitTeleport::playStartSound(GVUnit* unit, const ValueMap& sound) {
    if (!isPresent(valueAt(sound, "id"))) return;
    const std::string name = valueAt(sound, "id").asString();
    const auto play = [name] {
        if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) {
            engine->playSound(name);
        }
    };
    if (!isPresent(valueAt(sound, "delay"))) {
        play();
        return;
    }
    // A delayed sound runs on the unit's linked node, or on the unit, and not on the teleport, so
    // finish does not cut it off. The name is captured by value because the action outlives this
    // call.
    engine::Node* on = unit->getLinkedNode() ? unit->getLinkedNode() : unit;
    on->runAction(
        engine::Sequence::create(engine::DelayTime::create(valueAt(sound, "delay").asFloat()),
                                 engine::CallFunc::create(play), nullptr));
}

void GVUnitTeleport::spawnEffects(GVUnit* unit, const std::string& subtype,
                                  const std::string& phase) {
    const Value& effect = data["effect"];
    const bool single = effect.getType() == Value::Type::MAP;
    if (!single && effect.getType() != Value::Type::VECTOR) return;
    // A single map and a list are brought to one form here, but they are shown differently below:
    // a single effect goes to the top layer, a listed one is made through the stage and is skipped
    // when there is no stage.
    const ValueVector entries = single ? ValueVector{effect} : effect.asValueVector();
    GVStage* scene = GVStage::current();
    for (const Value& entry : entries) {
        if (entry.getType() != Value::Type::MAP) continue;
        ValueMap record = entry.asValueMap();
        ValueMap description = GameSettings::getInstance()->resolveDefinition(record, 1);
        description["subtype"] = subtype;
        const Value& only = valueAt(description, "inOut");
        // An entry that names a phase shows only in that phase, so one marked "in" appears where
        // the unit vanishes and not where it arrives. An entry without the key shows at both ends.
        if (isPresent(only) && only.asString() != phase) continue;
        const Vec2 offset = isPresent(valueAt(description, "offset"))
                                ? Vec2(valueAt(mapOf(description["offset"]), "x").asFloat(),
                                       valueAt(mapOf(description["offset"]), "y").asFloat())
                                : Vec2::ZERO;
        // With the unit at (100, 50), its foot at (0, -10) and an offset of (5, 0), the effect
        // appears at (105, 40). The unit's position is read at this moment, so the arrival effects
        // need the move to have run before them.
        const Vec2 at = unit->getPosition() + unit->getFootPosition() + offset;
        GVGameObject* object = nullptr;
        if (single) {
            object = makeCommonObject(description, at, nullptr, nullptr);
            if (object != nullptr && scene != nullptr) scene->addToTopLayer(object, 0);
        } else if (scene != nullptr) {
            // A listed effect goes to the layer its description names.
            object = scene->createCommonObjectWithOwner(description, at, nullptr, nullptr);
            // One naming no layer would otherwise be made and never shown.
            if (object != nullptr && object->getParent() == nullptr) scene->addToTopLayer(object, 0);
        }
        if (object == nullptr) continue;
        object->setAnchorPoint(unit->getAnchorPoint());
        // The effect grows with the unit: a size scale of 1.5 and a factor of 2 give 3. Without a
        // factor the size scale is used alone.
        if (!valueAt(description, "prevent_scale").asBool()) {
            const Value& factor = valueAt(description, "scale_factor");
            object->setScale(unit->getSizeScale() * (isPresent(factor) ? factor.asFloat() : 1.0f));
        }
    }
}

// Three kinds of target are tried in order: a fixed point, a given path node, then a number of
// nodes along the unit's own path. The first two return early, so the modifier call at the end is
// reached only when neither is configured.
void GVUnitTeleport::moveUnit(GVUnit* unit) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (data["destiny"].getType() == Value::Type::MAP) {
        const ValueMap& destiny = data["destiny"].asValueMap();
        const Vec2 point(valueAt(destiny, "x").asFloat(), valueAt(destiny, "y").asFloat());
        // The home point moves along with the unit, so both name the same place afterwards.
        unit->setHomePoint(point);
        unit->setPosition(point);
        // A path walker re-attaches to the nearest node of its path.
        if (unit->getWalkType() == GVUnit::WalkPath) unit->setRejoinPath(true);
        return;
    }
    if (data["datapath"].getType() == Value::Type::MAP) {
        const GVPathLocation place =
            GVUtils::pathLocationFromValueMap(data["datapath"].asValueMap());
        std::shared_ptr<GVPath> path = layer ? layer->getPath(place.path) : nullptr;
        GVLanePtr nodes = path ? path->getLane(place.subpath) : nullptr;
        // The node index comes from the configuration and is checked against the lane before it is
        // used. A bad one leaves the position alone, and the sequence still goes on to the
        // arrival.
        if (!nodes || place.node < 0 || place.node >= static_cast<int>(nodes->size())) {
            engine::log("GVUnitTeleport: no node %d on path %d lane %d; the unit stays", place.node,
                        place.path, place.subpath);
            return;
        }
        // A lane was found, so the layer cannot be null here. The unit stands on the given node
        // but its path position is the next one, unless that is blocked: for node 4 it is 5, or 4
        // when 5 is blocked.
        const bool nextBlocked = layer->isPathNodeBlocked(place.path, place.node + 1, true);
        unit->setPathPosition(
            gvDataPath{place.path, place.subpath, nextBlocked ? place.node : place.node + 1});
        unit->setPosition((*nodes)[static_cast<size_t>(place.node)]);
        return;
    }
    if (unit->getWalkType() == GVUnit::WalkPath && layer != nullptr) {
        gvDataPath place = unit->getPathPosition(false, 0);
        int n = data["nodes"].asInt();
        if (isPresent(data["chance_direction"])) {
            const float r = GVUtils::randomUnit();
            // The chance is that of keeping the configured direction. With 0.3, a roll of 0.2
            // keeps n and a roll of 0.5 turns 3 nodes into -3.
            if (!(r < data["chance_direction"].asFloat())) n = -n;
        }
        layer->findUsablePathNode(place, n);
        std::shared_ptr<GVPath> path = layer->getPath(place.path);
        GVLanePtr nodes = path ? path->getLane(place.subpath) : nullptr;
        if (nodes && !nodes->empty()) {
            // The index is held inside the lane before it is used: with 10 nodes, 12 becomes 9 and
            // -2 becomes 0. The empty lane is ruled out first, as it would leave the clamp an
            // upper bound below its lower one.
            place.node = std::clamp(place.node, 0, static_cast<int>(nodes->size()) - 1);
            const bool nextBlocked = layer->isPathNodeBlocked(place.path, place.node + 1, true);
            unit->setPathPosition(
                gvDataPath{place.path, place.subpath, nextBlocked ? place.node : place.node + 1});
            unit->setPosition((*nodes)[static_cast<size_t>(place.node)]);
        }
        unit->deselect();
    }
    applyModifiers(unit);
}

void GVUnitTeleport::applyModifiers(GVUnit* unit) {
    if (!isPresent(modifiers_)) return;
    // The stats are written into a copy, so the stored modifiers stay as configured for the last
    // step, which applies them again. A list gets the stats in each of its map entries, a single
    // map gets them directly.
    Value copy = modifiers_;
    const ValueMap& stats = getCustomData();
    if (!stats.empty()) {
        if (copy.getType() == Value::Type::VECTOR) {
            for (Value& entry : copy.asValueVector()) {
                if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = stats;
            }
        } else if (copy.getType() == Value::Type::MAP) {
            copy.asValueMap()["stats_data"] = stats;
        }
    }
    applyModifierDescriptions(unit, copy, 1, 0, kModifierNoArmy, this);
}
