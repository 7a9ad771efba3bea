/*
 * Swaps a unit for a newly created one of another type and kills the old one. init chooses the
 * type and transforms at once if no time remains; otherwise the swap happens in customRemove, when
 * the modifier ends. transform carries health, gold, gems and shield across, then may give the new
 * unit a nested modifier that later turns it back by the same route, with the old unit's type and
 * health stored in it. The done flag limits each modifier to one attempt.
 */
#include "game/modifiers/GVModifierPolymorph.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/2d/Node.h"
#include "game/core/GVCommonObjectMaker.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitEntrance.h"
#include "game/units/GVUnitFactory.h"
#include "game/units/GVUnitShield.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using modifier_values::get;
using modifier_values::has;

namespace {

void showHealth(GVUnit* unit) {
    if (GVHealthBar* bar = unit->getHealthBar()) bar->setMaxHealth(unit->getMaxHealth(), unit->getHealth());
}

GVUnitShield* shieldSkillOf(GVUnit* unit) { return unit->getShieldSkillById("shield"); }

}  // namespace

bool GVModifierPolymorph::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    if (target != nullptr && has(workingData, "add_custom_fill")) {
        target->setStateValue(get(workingData, "add_custom_fill").asString(), 1);
    }
    const ValueMap& nested = modifier_values::mapOf(get(workingData, "polymorph_modifier"));
    // When the nested modifier is the one that turns the unit back, this one has nothing to wait
    // for and the swap happens at the end of init.
    if (get(nested, "revert_polymorph").asBool()) remaining = 0.0f;
    const Value& types = get(workingData, "new_unit");
    if (types.getType() == Value::Type::VECTOR) {
        const engine::ValueVector& list = types.asValueVector();
        if (!list.empty()) {
            // Both bounds are meant to be reachable: a list of three draws an index from 0 to 2.
            // An empty list leaves newUnit unchanged.
            newUnit = list[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(list.size()) - 1))].asString();
        }
    } else {
        newUnit = types.asString();
    }
    if (remaining == 0.0f) transform();
    return true;
}

void GVModifierPolymorph::customRemove() {
    // transform kills the unit that carries this modifier, which may drop the last other reference
    // before the base call below.
    retain();
    transform();
    GVModifier::customRemove();
    release();
}

void GVModifierPolymorph::setupFromData() {
    GVModifier::setupFromData();
    if (!has(workingData, "stats_data")) return;
    const std::string id = has(workingData, "id") ? get(workingData, "id").asString() : get(workingData, "key").asString();
    const ValueMap& entry =
        modifier_values::mapOf(get(modifier_values::mapOf(get(workingData, "stats_data")), id.c_str()));
    if (entry.empty()) return;
    if (has(entry, "duration")) workingData["duration"] = GVUtils::getIntForLevel(level, get(entry, "duration"));
    // A modifier that turns a unit back takes only its duration from the stats; its health comes
    // from the values saved at the first swap.
    if (get(workingData, "revert_polymorph").asBool()) return;
    if (has(entry, "percentage_health")) {
        workingData["percentage_health"] = GVUtils::getFloatForLevel(level, get(entry, "percentage_health"));
    }
}

void GVModifierPolymorph::transform() {
    GVUnit* old = getUnit();
    if (old == nullptr || done) return;
    const ValueMap w = workingData;
    GVStage* scene = GVStage::current();
    int army = old->getArmyType();
    // Unless "is_allie" is set the new unit changes sides. Without a stage there is no opposing
    // army to ask for, so it keeps the old one.
    if (!get(w, "is_allie").asBool() && scene != nullptr) army = scene->getOpposingArmy(army);
    GVUnit* next = GVUnitFactory::getInstance()->createUnit(newUnit, nullptr, army, 0, 0, 1, old->getPosition());
    if (next == nullptr) {
        // Nothing to turn into: the unit stays as it is.
        engine::log("GVModifierPolymorph: cannot create \"%s\"; the unit is kept", newUnit.c_str());
        // Counts as the one attempt, so the end of the modifier does not try again.
        done = true;
        return;
    }
    // Both units are held to the end: the new one has no layer until late in this method, and the
    // old one may be let go when it is killed.
    next->retain();
    old->retain();
    const int walk = next->getWalkType();
    if (walk == 0 || walk == 3) {
        next->setHomePoint(old->getPosition());
    } else if (walk == 1) {
        next->setRejoinPath(true);
        next->walkOnPath(50, 0, false, 1000, false, false);
        if (get(w, "check_protective_zone").asBool()) next->updatePathMarginFlag(-1, -1);
    }

    // The health rules run in order and later ones work on or overwrite earlier results;
    // "new_health", the last, wins over all of them.
    if (get(w, "copy_health").asBool()) {
        next->setMaxHealth(old->getMaxHealth());
        next->setHealth(old->getHealth());
        showHealth(next);
    }
    const float share = get(w, "percentage_health").asFloat();
    if (share > 0.0f) {
        next->setMaxHealth(engine::truncateSaturating<int>(share * static_cast<float>(old->getMaxHealth())));
        // With a share of 0.5, a unit at 75 of 200 becomes one at 37 of 100. The floor of 1 keeps
        // a nearly dead unit from arriving with no health.
        next->setHealth(std::max(1, engine::truncateSaturating<int>(share * static_cast<float>(old->getHealth()))));
        showHealth(next);
    }
    if (get(w, "percentage_enemy_health").asBool() && old->getMaxHealth() > 0) {
        // Keeps the fraction of health rather than the amount: an old unit at 50 of 200 gives
        // 0.25, so a new one with 80 starts at 20.
        const float ratio = static_cast<float>(old->getHealth()) / static_cast<float>(old->getMaxHealth());
        next->setHealth(std::max(1, engine::truncateSaturating<int>(ratio * static_cast<float>(next->getHealth()))));
    }
    // Gold is copied by default; only an explicit false prevents it.
    if (!has(w, "copy_gold") || get(w, "copy_gold").asBool()) next->setGold(old->getGold());
    if (const int h = get(w, "new_health").asInt(); h > 0) {
        next->setMaxHealth(get(w, "new_init_health").asInt());
        next->setHealth(h);
        showHealth(next);
    }
    if (const int s = get(w, "new_shield_points").asInt(); s > 0) {
        // The shield is only ever lowered to the saved value: 100 points with 30 saved take 70
        // damage, while a shield already below 30 is not refilled.
        if (GVUnitShield* shield = shieldSkillOf(next); shield != nullptr && shield->getShieldPoints() > s) {
            shield->damageShield(shield->getShieldPoints() - s);
        }
    }

    next->setGems(old->getGems());
    // The old unit is emptied before it is killed below, so its death finds no gold or gems left
    // on it.
    old->setGems(0);
    old->clearGold();
    old->setTransformed(true);

    if (has(w, "polymorph_modifier")) {
        const bool immune = next->isModifierImmune();
        // Immunity is lifted only while the nested modifier is applied, since an immune unit could
        // otherwise refuse it and never turn back; the earlier setting is restored afterwards.
        next->setModifierImmune(false);
        ValueMap nested = modifier_values::mapOf(get(w, "polymorph_modifier"));
        nested["stats_data"] = get(w, "stats_data");
        if (get(nested, "revert_polymorph").asBool()) {
            // Saved now, while the old unit is still alive. A unit at 60 of 150 returns at 60 of
            // 150, whatever happened to its other form in between.
            nested["new_health"] = old->getHealth();
            nested["new_init_health"] = old->getMaxHealth();
            GVUnitShield* shield = shieldSkillOf(old);
            nested["new_shield_points"] = shield != nullptr ? shield->getShieldPoints() : 0;
            nested["id"] = get(w, "id");
            nested["add_custom_fill"] = get(w, "add_custom_fill");
        }
        GVModifierFactory::getInstance()->applyModifiers(next, Value(nested), level, 0, GVModifierFactory::kNoArmy,
                                                         nullptr);
        // The way back is found under this modifier's own id, which the nested one was given
        // above. Its target type is the old unit's type, known only here and not in the data.
        if (auto* back = dynamic_cast<GVModifierPolymorph*>(next->getModifierById(get(w, "id").asString(), true))) {
            back->setNewUnit(get(old->getData(), "type").asString());
        }
        next->setModifierImmune(immune);
    }
    if (has(w, "fx")) {
        const ValueMap& fx = modifier_values::mapOf(get(w, "fx"));
        if (get(fx, "on_new_unit").asBool()) {
            // Carried by the new unit: its centre, in the unit's own space.
            if (GVGameObject* effect = makeCommonObject(fx, Vec2::ZERO, nullptr, nullptr)) {
                effect->setPosition(next->getModifierPoint());
                next->addChild(effect);
            }
        } else if (GVGameObject* effect = makeCommonObject(fx, old->getTargetPosition() - Vec2(0, 1), nullptr, nullptr)) {
            if (engine::Node* layer = GVUtils::getLayerByName(get(fx, "layer").asString()))
                layer->addChild(effect);
        }
    }
    if (get(w, "revert_polymorph").asBool() && has(w, "add_custom_fill")) {
        next->setStateValue(get(w, "add_custom_fill").asString(), 0);
    }
    if (scene != nullptr) scene->addUnitToLayer(next, nullptr);
    if (has(w, "fx_on_polymorph")) spawnPolymorphFx(modifier_values::mapOf(get(w, "fx_on_polymorph")));
    if (get(w, "trigger_spawn_skill").asBool()) {
        if (auto* entrance = dynamic_cast<GVUnitEntrance*>(next->getSkillBase("spawn"))) {
            // Comes after the unit has been added to its layer, so the entrance starts on a unit
            // that is already in the scene.
            entrance->startEntrance();
        }
    }
    if (has(w, "active_skill_on_end")) {
        GVModifierHooks& hooks = GVModifierHooks::get();
        // The hook is optional; when it is not set the skill is simply not woken.
        if (hooks.wakeSkill) hooks.wakeSkill(next, get(w, "active_skill_on_end").asString());
    }
    if (get(w, "on_transform").asBool()) old->setStateValue("onTransform", 1);
    if (get(w, "instakill_immortal").asBool()) old->setInvulnerable(false);
    // Set before the kill, because the unit's death can end this modifier and lead through
    // customRemove back into transform.
    done = true;
    old->instakill(get(w, "do_death_animation").asBool(), false, nullptr);
    old->release();
    next->release();
}

void GVModifierPolymorph::spawnPolymorphFx(ValueMap definition) {
    GVUnit* old = getUnit();
    if (old == nullptr) return;
    definition = GameSettings::getInstance()->resolveDefinition(definition, level);
    Vec2 at = old->getPosition();
    // The configured position is an offset from the old unit, which is why this must run before
    // that unit is killed.
    if (has(definition, "position")) at += GVUtils::vec2FromValueMap(modifier_values::mapOf(get(definition, "position")));
    GVGameObject* effect = makeCommonObject(definition, at, nullptr, nullptr);
    if (effect == nullptr) return;
    if (engine::Node* layer = GVUtils::getLayerByName(get(definition, "layer").asString())) {
        layer->addChild(effect);
    }
}
