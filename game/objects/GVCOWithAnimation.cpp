/*
 * Turns a data record into a timed effect on a sprite. init builds a list of steps that run as one
 * sequence, ending by default with the object's removal; follow-up effects are spawned from a
 * callback in that sequence or from a second, separate action. The callbacks read data and the
 * position again when they fire, so they need the object still in place. Both follow-up routes
 * meet in spawnEffect, which chooses between a unit and a common object.
 */
#include "game/objects/GVCOWithAnimation.h"

#include <cstdint>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVPetAdopter.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kDefaultPopChance = 0.2f;

// The first delay of "fx_with_delay" draws from "init_delay_min/max"; every
// other one (and the first without those) from "add_delay_min/max", or is
// the fixed "add_delay".
float drawDelay(const ValueMap& effect, bool first) {
    if (first && isPresent(effect, "init_delay_min")) {
        return GVUtils::randomFloat(valueAt(effect, "init_delay_min").asFloat(),
                                    valueAt(effect, "init_delay_max").asFloat());
    }
    if (isPresent(effect, "add_delay_min")) {
        return GVUtils::randomFloat(valueAt(effect, "add_delay_min").asFloat(),
                                    valueAt(effect, "add_delay_max").asFloat());
    }
    return valueAt(effect, "add_delay").asFloat();
}

// Gives null both for a null action and for one that is not finite, so the result must be tested
// before it goes into a sequence.
engine::FiniteTimeAction* finite(engine::Action* action) {
    return dynamic_cast<engine::FiniteTimeAction*>(action);
}

}  // namespace

GVCOWithAnimation* GVCOWithAnimation::create(ValueMap record, const Vec2& position,
                                             GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOWithAnimation>(record, position, target, source);
}

// The entry is looked up by "id", or by "key" when there is no "id". If a link on the way is
// missing, the function leaves and the record's own duration stays. The result is written back as
// a plain number because init reads it without regard to level.
void GVCOWithAnimation::configure(const ValueMap& /*record*/) {
    const Value& stats = valueAt(data, "stats_data");
    if (stats.getType() != Value::Type::MAP) return;
    const Value& items = valueAt(stats.asValueMap(), "items");
    if (items.getType() != Value::Type::MAP) return;
    const std::string name =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const Value& entry = valueAt(items.asValueMap(), name);
    if (entry.getType() != Value::Type::MAP) return;
    const Value& duration = valueAt(entry.asValueMap(), "destroy_with_duration");
    if (isPresent(duration)) {
        data["destroy_with_duration"] = GVUtils::getFloatForLevel(level, duration);
    }
}

bool GVCOWithAnimation::init(ValueMap record, Vec2 position, GVTarget* target,
                             GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    std::vector<engine::FiniteTimeAction*> steps;

    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
        // The name falls back to "subtype_default", and to an empty string when that is not among
        // the animations either. An empty name skips just the animation step; the wait, fade and
        // removal still follow.
        std::string name = isPresent(data, "subtype") ? valueAt(data, "subtype").asString() : "run";
        if (!hasAnimation(name)) {
            const Value& fallback = valueAt(data, "subtype_default");
            name = isPresent(fallback) && hasAnimation(fallback.asString()) ? fallback.asString()
                                                                            : std::string();
        }
        if (!name.empty()) {
            // Shows the first frame now, so the sprite has its picture before the action takes its
            // first step.
            showAnimationFrame(name, 0);
            if (engine::FiniteTimeAction* animate = finite(createAnimateAction(name))) {
                steps.push_back(animate);
            }
        }
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }

    // Added after the animation's own time, not instead of it: a 0.5 s animation with a wait of 2
    // puts the fade at 2.5 s.
    if (const float wait = valueAt(data, "destroy_with_duration").asFloat(); wait != 0.0f) {
        steps.push_back(engine::DelayTime::create(wait));
    }

    engine::FiniteTimeAction* fade = nullptr;
    if (const float seconds = valueAt(data, "fadeout").asFloat(); seconds != 0.0f) {
        fade = GVFadeOut::create(seconds);
    }
    engine::FiniteTimeAction* scale = nullptr;
    if (const Value& scaleTo = valueAt(data, "scale_to"); scaleTo.getType() == Value::Type::MAP) {
        const ValueMap& to = scaleTo.asValueMap();
        scale =
            engine::ScaleTo::create(valueAt(to, "duration").asFloat(), valueAt(to, "to").asFloat());
    }
    // Fade and scale start together, and the step lasts as long as the longer one: 0.3 s of fade
    // with 0.5 s of scale takes 0.5 s.
    if (fade && scale) {
        steps.push_back(engine::Spawn::create(fade, scale, nullptr));
    } else if (fade || scale) {
        steps.push_back(fade ? fade : scale);
    }

    if (const Value& delayed = valueAt(data, "fx_with_delay"); isPresent(delayed)) {
        if (delayed.getType() == Value::Type::MAP) {
            scheduleDelayedEffect(drawDelay(delayed.asValueMap(), true));
        } else {
            engine::log("Animated effect: \"fx_with_delay\" is not an effect description");
        }
    }
    // Goes before the removal step, since spawning reads this object's position and, for the
    // "parent" layer, its parent.
    if (isPresent(data, "fx")) {
        steps.push_back(engine::CallFunc::create([this] { spawnEffectList(); }));
    }
    // A missing flag counts as true; an explicit false keeps the object after its steps. With
    // nothing else to play, the removal is the whole sequence.
    const Value& destroyAfter = valueAt(data, "destroy_after_anim");
    if (!isPresent(destroyAfter) || destroyAfter.asBool()) {
        // Not `destroy`: the end of an effect announces nothing.
        steps.push_back(engine::CallFunc::create([this] { removeSelf(); }));
    }
    if (!steps.empty()) runAction(engine::Sequence::create(steps));

    if (valueAt(data, "pop").getType() == Value::Type::MAP) dropPop();
    return true;
}

// The pop is resolved at level 1, whatever the object's own level, and the resolved form replaces
// the one in data.
void GVCOWithAnimation::dropPop() {
    ValueMap pop = valueAt(data, "pop").asValueMap();
    pop = GameSettings::getInstance()->resolveDefinition(pop, 1);
    data["pop"] = pop;
    const Value& chance = valueAt(pop, "chance");
    const float odds = isPresent(chance) ? chance.asFloat() : kDefaultPopChance;
    // The draw must fall strictly below the odds: at the default 0.2 a draw of 0.15 drops the pop
    // and 0.2 does not.
    if (!(odds > GVUtils::randomUnit())) return;
    engine::Node* layer = GVUtils::getLayerByName("pop");
    if (layer == nullptr) {
        engine::log("Animated effect: no top layer for its pop");
        return;
    }
    if (GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            pop, getPosition(), nullptr, nullptr)) {
        layer->addChild(object);
    }
}

// One call gives one effect; onDelayedEffect calls it again for a repeat, with a new draw. Given
// an init range of 1 to 2 and an add range of 3 to 5, the first effect comes after 1 to 2 s and
// the repeats follow 3 to 5 s apart.
void GVCOWithAnimation::scheduleDelayedEffect(float delay) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { onDelayedEffect(); }),
                                       nullptr));
}

void GVCOWithAnimation::onDelayedEffect() {
    const Value& delayed = valueAt(data, "fx_with_delay");
    if (delayed.getType() != Value::Type::MAP) return;
    const ValueMap effect = delayed.asValueMap();
    spawnEffect(effect);
    if (valueAt(effect, "repeat").asBool()) scheduleDelayedEffect(drawDelay(effect, false));
}

void GVCOWithAnimation::spawnEffectList() {
    const Value& fx = valueAt(data, "fx");
    if (fx.getType() == Value::Type::VECTOR) {
        const engine::ValueVector list = fx.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() == Value::Type::MAP) {
                spawnEffect(entry.asValueMap());
            } else {
                engine::log("Animated effect: an \"fx\" entry is not an effect description");
            }
        }
    } else if (fx.getType() == Value::Type::MAP) {
        spawnEffect(ValueMap(fx.asValueMap()));
    } else if (isPresent(fx)) {
        engine::log("Animated effect: \"fx\" is not an effect description");
    }
}

void GVCOWithAnimation::spawnEffect(const ValueMap& description) {
    if (valueAt(description, "is_unit").asBool()) {
        spawnUnitEffect(description);
    } else {
        spawnObjectEffect(description);
    }
}

void GVCOWithAnimation::spawnObjectEffect(ValueMap description) {
    // The layer name comes from the resolved record, so this has to precede the layer lookup. The
    // layer is settled before the object is made, so a missing layer leaves no object without a
    // parent.
    const ValueMap record = GameSettings::getInstance()->resolveDefinition(description, level);
    const std::string layerName = valueAt(record, "layer").asString();
    engine::Node* layer = layerName == "parent" ? getParent() : GVUtils::getLayerByName(layerName);
    if (layer == nullptr) {
        engine::log("Animated effect: no layer \"%s\" for its effect; it is skipped",
                    layerName.c_str());
        return;
    }
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(record, getPosition(), nullptr, nullptr);
    if (object == nullptr) {
        engine::log("Animated effect: its effect \"%s\" could not be made; it is skipped",
                    valueAt(record, "key").asString().c_str());
        return;
    }
    // Flip and scale come from this object's data, not from the effect's description. Without
    // "fx_scale" the new object keeps its own scale.
    object->setFlippedX(valueAt(data, "fx_flipped_x").asBool());
    if (const Value& scale = valueAt(data, "fx_scale"); isPresent(scale)) {
        object->setScale(scale.asFloat());
    }
    layer->addChild(object);
}

void GVCOWithAnimation::spawnUnitEffect(const ValueMap& description) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) {
        engine::log("Animated effect: no stage to spawn a unit on");
        return;
    }
    // Such a unit is dropped silently while the stage is in its pre-wave state, not postponed.
    if (valueAt(description, "unit_on_fight").asBool() && scene->isPreWave()) return;
    const std::string type = valueAt(description, "unit").asString();
    const int army = valueAt(description, "army").asInt();
    const int walkDirection = valueAt(description, "walkDir").asInt();
    Vec2 at = getPosition();
    if (const Value& offset = valueAt(description, "unit_offset");
        offset.getType() == Value::Type::MAP) {
        at += Vec2(valueAt(offset.asValueMap(), "x").asFloat(),
                   valueAt(offset.asValueMap(), "y").asFloat());
    }
    GVUnit* unit = nullptr;
    // With a path the stage makes the unit, taking path and lane packed in one integer plus a node
    // index; otherwise the entity layer makes a free unit. With no entity layer the unit stays
    // null, which the check below reports.
    if (valueAt(description, "with_path").asBool()) {
        const int64_t pathAndLane = packPathAndLane(valueAt(description, "path_index").asInt(),
                                                    valueAt(description, "subpath_index").asInt());
        unit = scene->spawnUnit(type, pathAndLane, valueAt(description, "node_index").asInt(), army,
                                walkDirection, true, 0, at.x, at.y, false, "spawn");
    } else if (GVLayerEntities* entities = scene->getLayerEntities()) {
        unit = entities->spawnFreeUnit(type, army, true, walkDirection, "spawn", level, at.x, at.y);
    }
    if (unit == nullptr) {
        engine::log("Animated effect: the unit \"%s\" could not be spawned", type.c_str());
        return;
    }
    unit->setSkillsLevel(level);
    // May be null. The pet branch tests it before use, and the tower cast below turns null into
    // null, so a unit without a caller still spawns, uncredited.
    GVGameObject* credited = caller.get();
    if (const Value& pet = valueAt(description, "add_to_pet"); isPresent(pet)) {
        const std::string id = pet.asString();
        if (credited == nullptr) {
            engine::log("Animated effect: no caller to add the pet \"%s\" to", id.c_str());
        } else if (auto* pets = dynamic_cast<GVPetAdopter*>(credited->getSkill(id))) {
            pets->addPets({unit});
        } else {
            engine::log("Animated effect: the caller has no pet skill \"%s\"", id.c_str());
        }
    }
    // Units count as soldiers unless the flag says otherwise. The link is made in both directions,
    // unit to tower and tower to unit; a caller that is not a tower skips it.
    if (!valueAt(description, "not_is_soldier").asBool()) {
        if (auto* tower = dynamic_cast<GVTower*>(credited)) {
            unit->setOwnerTower(tower);
            tower->addUnit(unit);
        }
    }
}
