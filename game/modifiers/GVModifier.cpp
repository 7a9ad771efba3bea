#include "game/modifiers/GVModifier.h"

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifiedTower.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using modifier_values::has;
using modifier_values::get;

// --- Weak handles ---

GVWeakBase::GVWeakBase(GVModifier* modifier)
    : GVWeakBase(modifier ? modifier->getWeakBlock() : nullptr) {}

GVWeakBlock* GVModifier::getWeakBlock() {
    return GVWeakBlock::of(weakBlock_, this, removed);
}

GVModifier::~GVModifier() {
    // Handles read null from here on, whatever still holds them.
    GVWeakBlock::release(weakBlock_);
    // The scene keeps the objects until removeFx takes them out; here only
    // our references go, with the lists.
}

GVUnit* GVModifier::getUnit() const { return unit.get(); }

bool GVModifier::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    // Per-card stats for this modifier's id override its damage, duration,
    // tick and multiplier.
    if (has(data, "stats_data")) {
        const ValueMap stats = modifier_values::mapOf(get(data, "stats_data"));
        const std::string id =
            has(data, "id") ? get(data, "id").asString() : get(data, "key").asString();
        const auto entry = stats.find(id);
        if (entry != stats.end() && entry->second.getType() == Value::Type::MAP) {
            const ValueMap& e = entry->second.asValueMap();
            data.erase("damage");
            data.erase("damage_min");
            data.erase("damage_max");
            data["damage"] = get(e, "damage").asInt();
            if (has(e, "duration")) data["duration"] = get(e, "duration");
            if (has(e, "tick_time")) data["tick_time"] = get(e, "tick_time").asFloat();
            if (has(e, "multiplier") && get(e, "multiplier").getType() != Value::Type::VECTOR) {
                data["multiplier"] = get(e, "multiplier").asFloat();
            }
        }
    }
    description = data;
    workingData = data;
    target = targetObject;
    unit = dynamic_cast<GVUnit*>(targetObject);
    towerSide = dynamic_cast<GVModifiedTower*>(targetObject);
    tower = towerSide != nullptr ? targetObject : nullptr;
    source = sourceObject;
    stopped = get(workingData, "dummy").asBool();

    if (target != nullptr && has(workingData, "hide_modifiers")) {
        for (const Value& id : modifier_values::vectorOf(get(workingData, "hide_modifiers"))) {
            if (GVModifier* other = target->getModifierById(id.asString(), true)) {
                other->hideEffects();
            }
        }
    }
    createFx();
    if (GVUnit* u = unit.get()) {
        if (has(workingData, "visible_parts")) {
            // A skeletal body draws the named parts again.
            for (const Value& name : modifier_values::vectorOf(get(workingData, "visible_parts"))) {
                u->unmaskBodyPart(name.asString(), false);
            }
        }
        if (u->isSpawning()) hideEffects();
    }
    setLevel(has(description, "level") ? get(description, "level").asInt() : 1);
    ending = false;
    return true;
}

void GVModifier::setLevel(int value) {
    level = value;
    setupFromData();
    startDuration();
}

void GVModifier::startDuration() { remaining = get(workingData, "duration").asFloat(); }

void GVModifier::setupFromData() {
    // The duration is resolved from the description, which keeps the values
    // of every level: the working copy only holds the last level's, so a
    // modifier raised to a higher level would otherwise keep its old length.
    // A subclass may have set a working duration the description lacks.
    const ValueMap& durations = has(description, "duration") ? description : workingData;
    workingData["duration"] =
        has(durations, "duration") ? GVUtils::getFloatForLevel(level, get(durations, "duration")) : 0.0f;
    if (!has(description, "on_unit_death")) return;
    const ValueMap& death = modifier_values::mapOf(get(description, "on_unit_death"));
    if (!has(death, "area_damage")) return;
    ValueMap area = modifier_values::mapOf(get(death, "area_damage"));
    if (has(area, "damage")) {
        area["damage"] = GVUtils::getIntForLevel(level, area["damage"]);
    } else {
        area["damage_min"] = GVUtils::getIntForLevel(level, get(area, "damage_min"));
        area["damage_max"] = GVUtils::getIntForLevel(level, get(area, "damage_max"));
    }
    ValueMap workingDeath = modifier_values::mapOf(get(workingData, "on_unit_death"));
    workingDeath["area_damage"] = area;
    workingData["on_unit_death"] = workingDeath;
}

void GVModifier::customRemove() {
    ending = true;
    if (effects.empty()) {
        remove();
        return;
    }
    // The first effect with end actions carries the removal; the others
    // are cut short when removeFx takes their objects away.
    bool scheduled = false;
    for (GVGameObject* object : std::vector<GVGameObject*>(effects.items())) {
        const ValueMap& data = object->getData();
        std::vector<engine::FiniteTimeAction*> actions;
        if (has(data, "animation_end")) {
            object->stopAllActions();
            if (has(data, "sound_end")) playEffectSound(modifier_values::mapOf(get(data, "sound_end")), object);
            if (engine::Action* animate = object->createAnimateAction(get(data, "animation_end").asString())) {
                actions.push_back(static_cast<engine::FiniteTimeAction*>(animate));
            }
        }
        if (has(data, "fade_out")) {
            actions.push_back(GVFadeOut::create(get(data, "fade_out").asFloat()));
            if (has(data, "sound_end")) playEffectSound(modifier_values::mapOf(get(data, "sound_end")), object);
        }
        if (!has(data, "animation_end") && !has(data, "fade_out")) object->stopAllActions();
        if (!stopped && !actions.empty()) {
            stopped = true;
            scheduled = true;
            actions.push_back(engine::CallFunc::create([this] { remove(); }));
        }
        if (!actions.empty()) object->runAction(engine::Sequence::create(actions));
    }
    // No end sequence carries the removal (none had end actions, or the
    // modifier was already stopped): it goes now, rather than staying
    // attached and ending for ever.
    if (!scheduled) remove();
}

void GVModifier::remove() {
    if (removed) return;
    removed = true;
    GVWeakBlock::clear(weakBlock_);
    // Held to the end: the target's list may hold the last reference.
    retain();
    GVUnit* u = unit.get();
    if (u != nullptr && u->isDead()) onTargetDeath();
    if (u != nullptr && has(workingData, "on_end_queue_skill")) {
        GVModifierHooks& hooks = GVModifierHooks::get();
        if (hooks.wakeSkill) hooks.wakeSkill(u, get(workingData, "on_end_queue_skill").asString());
    }
    removeFx();
    GVModifierHooks& hooks = GVModifierHooks::get();
    for (int id : loopSoundIds) {
        if (id >= 0 && hooks.stopSound) hooks.stopSound(id);
    }
    loopSoundIds.clear();
    if (target != nullptr && has(workingData, "hide_modifiers")) {
        for (const Value& id : modifier_values::vectorOf(get(workingData, "hide_modifiers"))) {
            if (GVModifier* other = target->getModifierById(id.asString(), true)) {
                other->showEffects();
            }
        }
    }
    if (GVGameObject* object = target) object->removeModifier(this);
    release();
}

void GVModifier::onTargetDeath() {
    GVUnit* u = unit.get();
    if (u == nullptr || !has(workingData, "on_unit_death")) return;
    const ValueMap death = modifier_values::mapOf(get(workingData, "on_unit_death"));
    u->setVisible(!get(death, "unit_hide").asBool());
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (get(death, "unit_explode").asBool() && hooks.explodeUnit) hooks.explodeUnit(u);
    if (has(death, "area_damage") && hooks.damageArea) {
        ValueMap area = modifier_values::mapOf(get(death, "area_damage"));
        if (has(area, "damage")) {
            area["damage_min"] = area["damage"];
            area["damage_max"] = area["damage"];
        }
        hooks.damageArea(u, area, level);
    }
    if (has(death, "spawn") && hooks.spawnOnDeath) {
        hooks.spawnOnDeath(u, modifier_values::mapOf(get(death, "spawn")), level);
    }
}

void GVModifier::forgetObject(GVGameObject* object) {
    if (object == nullptr || !object->hasLiveHandles()) return;
    if (unit.is(object)) unit.reset();
    if (tower.is(object)) tower.reset();
    if (source.is(object)) source.reset();
}
