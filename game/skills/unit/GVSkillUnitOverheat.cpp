/*
 * Turns the death of a unit into a timed state that ends in an explosion or a repair. The refused
 * death in onDeath triggers start, which leads to enterOverheat once the opening animation, if
 * there is one, has run. From there explode is reached by a tagged timer on the unit or by the
 * check in updateCustom, while onRepaired is the way back into play. They all share the overheated
 * state value kept on the unit: explode, updateCustom and cancelActiveCustom do nothing while it
 * is not set.
 */
#include "game/skills/unit/GVSkillUnitOverheat.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::get;
using skill_record::has;

const char* const GVSkillUnitOverheat::kOverheatedState = "overheated";
const char* const GVSkillUnitOverheat::kBeingRepairedState = "being_repaired";

namespace {

// An entry that is absent or not a map becomes an empty map, so init can store the sounds without
// checking the record first.
ValueMap mapOrEmpty(const Value& value) {
    return skill_record::isMap(value) ? value.asValueMap() : ValueMap{};
}

// Enemies still fighting: alive, or dead with a death spawn still to come.
bool hasLivingEnemies(GVLayerEntities* layer) {
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
        if (unit->hasLeftGame()) continue;
        // A unit at 0 health counts only while its death spawn is pending, so the explosion waits
        // until those spawned units have had their turn too.
        if (unit->getHealth() >= 1 || unit->isSpawningOnDeath()) return true;
    }
    return false;
}

}  // namespace

GVSkillUnitOverheat* GVSkillUnitOverheat::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitOverheat>(owner, std::move(record));
}

bool GVSkillUnitOverheat::isOverheated(const GVGameObject* unit) {
    return unit != nullptr && unit->hasStateValue(kOverheatedState, 1);
}

bool GVSkillUnitOverheat::isBeingRepaired(const GVGameObject* unit) {
    return unit != nullptr && unit->hasStateValue(kBeingRepairedState, 1);
}

void GVSkillUnitOverheat::setBeingRepaired(GVGameObject* unit, bool value) {
    if (unit != nullptr) unit->setStateValue(kBeingRepairedState, value ? 1 : 0);
}

bool GVSkillUnitOverheat::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    soundLoop = mapOrEmpty(get(data, "sound_loop"));
    soundDeath = mapOrEmpty(get(data, "sound_death"));
    checkTimer = 0.0f;
    checkInterval = 0.03f;
    updateWhileDisabled = true;
    // Only a death starts it, never the tick.
    type = GVSkillTypeManual;
    return true;
}

GVUnit* GVSkillUnitOverheat::getUnit() const {
    return dynamic_cast<GVUnit*>(getOwner());
}

void GVSkillUnitOverheat::setOverheated(bool value) {
    if (GVGameObject* ownerObject = getOwner()) {
        ownerObject->setStateValue(kOverheatedState, value ? 1 : 0);
    }
}

bool GVSkillUnitOverheat::canStart() {
    return true;
}

bool GVSkillUnitOverheat::onDeath(bool /*withAnimation*/) {
    const GVUnit* unit = getUnit();
    // A unit already dying, or no unit at all, lets the death pass. Otherwise the overheat is
    // triggered and false refuses the death.
    const bool outright = unit == nullptr || unit->isDying();
    if (!outright) manualTrigger();
    return outright;
}

void GVSkillUnitOverheat::start() {
    GVSkill::start();
    checkTimer = 0.0f;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    const Value& fx = get(data, "fx");
    if (skill_record::isMap(fx)) {
        ownerObject->runAction(
            GVUtils::createDelayedCall(guardCall([this] { spawnFx(); }),
                                       skill_record::floatOr(fx.asValueMap(), "delay", 0.0f)));
    }
    // Without an opening animation the state is entered within this call; the effect above still
    // waits for its own "delay".
    if (!has(data, "animation_start")) {
        enterOverheat();
        return;
    }
    // The state is set only when this animation has ended, so until then isOverheated is false and
    // the wave check cannot cause an explosion.
    ownerObject->runAction(GVUtils::createSequenceWithCall(
        skill_animation::timedAnimation(
            ownerObject->createAnimateAction(get(data, "animation_start").asString())),
        guardCall([this] { enterOverheat(); })));
}

void GVSkillUnitOverheat::spawnFx() {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ValueMap definition = melee_effects::resolve(get(data, "fx"), level);
    // The layer comes from the skill's own record and replaces whatever the resolved effect names.
    definition["layer"] = get(data, "layer").asString();
    melee_effects::place(definition, ownerObject->getPosition());
}

void GVSkillUnitOverheat::enterOverheat() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Must come before the timer is started, because explode returns at once when the state is not
    // set.
    setOverheated(true);
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(
            ownerObject->createAnimateAction(get(data, "animation_loop").asString()))) {
        ownerObject->runAction(engine::RepeatForever::create(loop));
    }
    engine::Action* timer = GVUtils::createDelayedCall(
        guardCall([this] { explode(); }), skill_record::floatOr(data, "duration", 0.0f));
    // The tag lets cancelExplosionTimer stop this one action and leave the looping animation
    // running.
    timer->setTag(kExplosionTimerTag);
    ownerObject->runAction(timer);
    playSoundWhileActive(soundLoop);
}

void GVSkillUnitOverheat::updateCustom() {
    const GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    // A null scene leaves layer null, so the first test also guards the call on scene in the
    // second.
    if (layer == nullptr || !scene->areAllWavesSpawned() || !isOverheated(getOwner())) return;
    // With frames of 0.016 seconds the first adds up to 0.016 and returns; the second reaches
    // 0.032, passes 0.03 and looks for enemies.
    checkTimer += deltaTime;
    if (checkTimer < checkInterval) return;
    checkTimer = 0.0f;
    if (!hasLivingEnemies(layer)) explode();
}

void GVSkillUnitOverheat::explode() {
    GVUnit* unit = getUnit();
    if (unit == nullptr || !isOverheated(unit)) return;
    // The death may drop the last reference to the unit or to this skill, and both are still used
    // after it.
    retain();
    unit->retain();
    stopLoopSound();
    // Cleared before die, so a later call from the timer or the tick stops at the check above.
    setOverheated(false);
    setBeingRepaired(unit, false);
    // The death the overheat held back, without asking the skills again:
    // the event, the rewards and the death animation, once.
    unit->die(true, true, false, false);
    playSound(soundDeath);
    unit->release();
    release();
}

void GVSkillUnitOverheat::onRepaired() {
    GVUnit* unit = getUnit();
    if (unit == nullptr) return;
    // Also removes the explosion timer and the animation loop. It has to precede runIdleAnimation,
    // whose action it would stop as well.
    unit->stopAllActions();
    stopLoopSound();
    unit->setActive(true);
    const float share = skill_record::floatOr(data, "health_percentage", 0.0f);
    // The fraction is cut off: a share of 0.5 of 301 health is 150.5 and gives 150.
    unit->setHealth(engine::truncateSaturating<int>(share * static_cast<float>(unit->getMaxHealth())));
    unit->updateHealthBars();
    if (GVHealthBar* bar = unit->getHealthBar()) bar->setVisible(true);
    setOverheated(false);
    unit->runIdleAnimation();
    unit->setCanUseSkills(true);
    finish();
}

void GVSkillUnitOverheat::cancelExplosionTimer() {
    // The unit stays overheated, so the wave check can still make it explode while the timer is
    // gone.
    if (GVGameObject* ownerObject = getOwner()) ownerObject->stopActionByTag(kExplosionTimerTag);
}

int GVSkillUnitOverheat::getRepairLoopTimes() const {
    return skill_record::intOr(data, "repair_loop_times", 0);
}

void GVSkillUnitOverheat::cancelActiveCustom() {
    // Clearing the state is enough to disarm a timer that is still running, since explode then
    // finds nothing to do.
    if (!isOverheated(getOwner())) return;
    stopLoopSound();
    setOverheated(false);
}
