/*
 * Works out a blast's damage and area from several sources, then plays it on a timer. configure
 * has to settle the numbers before the damage callback reads them. init starts the animation and
 * the damage timer side by side and may add a listener for a unit's death; timer and listener both
 * end in doDamage, where a flag lets the first one through. Start and hit effects go through
 * createEffect, which shares its centre point with the blast.
 */
#include "game/objects/GVCOWithAreaDamage.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

GVCOWithAreaDamage* GVCOWithAreaDamage::create(ValueMap record, const Vec2& position,
                                               GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOWithAreaDamage>(record, position, target, source);
}

// Damage comes from the first source that has "damage_min": the custom data itself, then its entry
// named like this object, then the record. The two custom sources are taken as plain numbers; the
// record's are chosen by level.
void GVCOWithAreaDamage::configure(const ValueMap& /*record*/) {
    const std::string name =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const ValueMap custom = getCustomData();
    const Value& entry = valueAt(custom, name);
    // Points into the local copy custom, so it is valid only inside this function.
    const ValueMap* own = entry.getType() == Value::Type::MAP ? &entry.asValueMap() : nullptr;
    if (!custom.empty() && isPresent(custom, "damage_min")) {
        damageMin = valueAt(custom, "damage_min").asInt();
        damageMax = valueAt(custom, "damage_max").asInt();
    } else if (own != nullptr && isPresent(*own, "damage_min")) {
        damageMin = valueAt(*own, "damage_min").asInt();
        damageMax = valueAt(*own, "damage_max").asInt();
    } else {
        const Value& fixed = valueAt(data, "damage");
        const Value& low = valueAt(data, "damage_min");
        const Value& high = valueAt(data, "damage_max");
        // A missing bound is filled from "damage": 30 with a "damage_max" of 50 gives 30 to 50,
        // and 30 alone gives 30 to 30.
        damageMin = GVUtils::getIntForLevel(level, isPresent(low) ? low : fixed);
        damageMax = GVUtils::getIntForLevel(level, isPresent(high) ? high : fixed);
    }
    // Chosen apart from the damage, so custom data may change the area and leave the damage to the
    // record.
    if (isPresent(custom, "area")) {
        data["area"] = valueAt(custom, "area");
    } else if (own != nullptr && isPresent(*own, "area")) {
        data["area"] = valueAt(*own, "area");
    }
    if (const Value& explode = valueAt(data, "animation_explode"); isPresent(explode)) {
        data["animation_explode"] = GVUtils::getStringForLevel(level, explode);
    }
}

bool GVCOWithAreaDamage::init(ValueMap record, Vec2 position, GVTarget* target,
                              GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    const Value& animations = valueAt(data, "animations");
    if (animations.getType() != Value::Type::MAP) {
        // The explosion's animation is its whole life.
        engine::log("Area damage: no \"animations\"; the effect is refused");
        return false;
    }
    initAnimations(animations.asValueMap());
    const Value& explode = valueAt(data, "animation_explode");
    const std::string name = isPresent(explode) ? explode.asString() : "explode";
    excludeDamageTarget = valueAt(data, "exclude_damage_target").asBool();
    stopAllActions();
    std::vector<engine::FiniteTimeAction*> life;
    if (auto* animate = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name))) {
        life.push_back(animate);
    } else {
        engine::log("Area damage: no animation \"%s\"; it ends at once", name.c_str());
    }
    life.push_back(engine::CallFunc::create([this] { removeSelf(); }));
    // Both branches start together, so "action_time" counts from the start of the animation: with
    // 0.3 and a 1 s animation, the blast lands at 0.3 s and the object goes at 1 s.
    runAction(engine::Spawn::create(
        engine::Sequence::create(engine::DelayTime::create(valueAt(data, "action_time").asFloat()),
                                 engine::CallFunc::create([this] { doDamage(); }), nullptr),
        engine::Sequence::create(life), nullptr));
    if (const Value& fx = valueAt(data, "fx_start"); fx.getType() == Value::Type::MAP) {
        createEffect(fx.asValueMap());
    }
    // operator[] inserts an empty value when the key is missing, which is why the last branch
    // erases it. Modifier maps get this object's level written in before doDamage hands them on.
    if (Value& modifiers = data["modifiers"]; modifiers.getType() == Value::Type::MAP) {
        modifiers.asValueMap()["level"] = level;
    } else if (modifiers.getType() == Value::Type::VECTOR) {
        for (Value& entry : modifiers.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) entry.asValueMap()["level"] = level;
        }
    } else {
        data.erase("modifiers");
    }
    if (valueAt(data, "child_target").asBool() &&
        valueAt(data, "instant_explode_on_death").asBool()) {
        auto* listener = engine::EventListenerCustom::create(
            "gv_event_unit_death", [this](engine::EventCustom* event) {
                onUnitDeath(static_cast<GVUnit*>(event->getUserData()));
            });
        // Scene-graph priority ties the listener to this node, so it goes with the node and the
        // captured pointer is not used afterwards.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

// A child's position is relative to its parent: (0, 20) on a unit at (300, 100) gives (300, 120).
Vec2 GVCOWithAreaDamage::stagePoint() const {
    Vec2 point = getPosition();
    if (valueAt(data, "child_target").asBool() && getParent() != nullptr) {
        point += getParent()->getPosition();
    }
    return point;
}

void GVCOWithAreaDamage::doDamage() {
    // The parent's death and the timer may both ask; the blast lands once.
    if (damaged) return;
    // Set before the damage is dealt: the blast may kill the parent, whose death event could
    // otherwise lead back in here.
    damaged = true;
    if (GVLayerEntities* entities = GVLayerEntities::current()) {
        GVUnit* excluded = nullptr;
        if (excludeDamageTarget && getTarget() != nullptr) excluded = getTarget()->getObject();
        const Vec2 centre = stagePoint();
        entities->damageUnitsInArea(valueAt(data, "area").asInt(), damageMin, damageMax,
                                    valueAt(data, "damage_type").asInt(),
                                    valueAt(data, "army").asInt(), false,
                                    valueAt(data, "modifiers"), centre.x, centre.y, 0.0f, -1, 0,
                                    excluded, true, nullptr, level, source.get(), false);
    }
    if (const Value& fx = valueAt(data, "fx_on_action"); fx.getType() == Value::Type::MAP) {
        createEffect(fx.asValueMap());
    }
}

void GVCOWithAreaDamage::createEffect(ValueMap description) {
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(description, level);
    Vec2 point = stagePoint();
    // The offset is read from the description as passed in, not from its resolved form.
    if (const Value& offset = valueAt(description, "position");
        offset.getType() == Value::Type::MAP) {
        point += GVUtils::vec2FromValueMap(offset.asValueMap());
    }
    GVStage::createCommonObject(resolved, point);
}

void GVCOWithAreaDamage::onUnitDeath(GVUnit* unit) {
    // The null test matters: the cast gives null when the parent is not a unit, and a null event
    // unit would then match it.
    if (unit != nullptr && unit == dynamic_cast<GVUnit*>(getParent())) doDamage();
}
