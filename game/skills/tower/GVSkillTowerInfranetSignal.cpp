/*
 * Holds two tower skills. The first sends signals to towers that are cooling down: canStart looks
 * for one, start plays the animation, fireVolley visits the towers near the owner and
 * shootSignalAt sends a bullet to each suitable one; receiveProyectil later handles the landing
 * and cuts the cooldown. The field volleyCounter links the launch to the landings, so that one
 * volley shortens one cooldown at most. The second skill turns its owner's targetable flag off in
 * init and on again in start.
 */
#include "game/skills/tower/GVSkillTowerInfranetSignal.h"

#include <algorithm>

#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

// The signal aims a little above the tower's foot.
constexpr float kSignalHeight = 20.0f;
// A volley visits this many towers at most, nearest first.
constexpr int kVolleyTowers = 50;

// Null while no stage is running; canStart then refuses.
GVLayerEntities* entities() {
    GVStage* scene = GVStage::current();
    return scene ? scene->getLayerEntities() : nullptr;
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerInfranetSignal)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerOverchargeCrystal)

bool GVSkillTowerInfranetSignal::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // The key is spelled this way in the code and the data has to match. When it is absent the
    // threshold is 0, and since only towers with a cooldown left are considered, no signal has an
    // effect.
    cooldownShareThreshold = skill_record::floatOr(data, "cooldown_percentage_treshold", 0.0f);
    if (skill_record::isMap(get(data, "shooter_offset"))) {
        const ValueMap& offset = get(data, "shooter_offset").asValueMap();
        shooterOffset = Vec2(static_cast<float>(skill_record::intOr(offset, "x", 0)),
                             static_cast<float>(skill_record::intOr(offset, "y", 0)));
    }
    return true;
}

// The holding tower comes first; the owner itself is the fallback and gives null when it is not a
// tower.
GVTower* GVSkillTowerInfranetSignal::ownTower() const {
    if (auto* tower = dynamic_cast<GVTower*>(getOwnerTower())) return tower;
    return dynamic_cast<GVTower*>(getOwner());
}

int GVSkillTowerInfranetSignal::towerArmy() const {
    const GVGameObject* ownerObject = getOwner();
    return GVLayerEntities::getTargetArmy(ownerObject ? ownerObject->getArmyType() : 1, targetArmy);
}

// Used both to decide whether a cast is worthwhile and to choose the towers of the volley, so the
// two judge a tower by the same conditions.
bool GVSkillTowerInfranetSignal::isValidSignalTower(GVTower* tower) {
    const GVGameObject* ownerObject = getOwner();
    if (tower == nullptr || ownerObject == nullptr || !isValidTargetObject(tower)) return false;
    if (skill_record::isMap(get(data, "custom_fills_towers"))) {
        // Each listed state must match, with true read as 1 and false as 0; a single mismatch
        // rules the tower out.
        for (const auto& [name, value] : get(data, "custom_fills_towers").asValueMap()) {
            if (!tower->hasStateValue(name, value.asBool() ? 1 : 0)) return false;
        }
    }
    // A tower that is already ready has nothing to gain.
    if (!(tower->getAbilityCooldown() > 0.0f)) return false;
    if (excludeMe && tower == ownTower()) return false;
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), tower->getTargetPosition(), 0.0f,
                                  static_cast<float>(getRange()), Vec2(0.0f, 0.0f));
}

// The base conditions are asked first, so the towers are searched only when the skill could
// otherwise start.
bool GVSkillTowerInfranetSignal::canStart() {
    if (!GVSkill::canStart()) return false;
    GVLayerEntities* layer = entities();
    return layer != nullptr &&
           layer->hasAtLeastTowers(towerArmy(), 1,
                                   [this](GVTower* tower) { return isValidSignalTower(tower); });
}

void GVSkillTowerInfranetSignal::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Two callbacks share the animation: the volley goes out "action_time" seconds into it, and
    // the skill finishes at its end.
    ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
        timedAnimation(ownerObject->createAnimateAction(stringAt(data, "animation_start"))),
        guardCall([this] { finish(); }), guardCall([this] { fireVolley(); }),
        skill_record::floatOr(data, "action_time", 0.0f)));
}

void GVSkillTowerInfranetSignal::fireVolley() {
    // 1 means that the volley's effect is still to be had, 2 that a tower has used it. Setting it
    // here gives each volley a fresh chance.
    volleyCounter = 1;
    const GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    if (ownerObject == nullptr || scene == nullptr) return;
    const Vec2 from = ownerObject->getPosition();
    // The search serves as a walk over the towers: the shots are fired inside the condition, and
    // the result is not used.
    scene->hasAtLeastTowersNear(
        towerArmy(), kVolleyTowers, [this](GVTower* tower) { return trySignalTower(tower); },
        false, from.x, from.y);
}

bool GVSkillTowerInfranetSignal::trySignalTower(GVTower* tower) {
    if (tower == nullptr || tower == ownTower() || !isValidSignalTower(tower)) return false;
    // The target is a fixed spot taken now, 20 points above the tower's position; the tower itself
    // is only linked to it for the landing.
    GVTarget* spot = GVTarget::createWithPosition(tower->getPosition() + Vec2(0.0f, kSignalHeight), false);
    if (spot == nullptr) return false;
    // A weak link: a tower sold or destroyed before the signal lands reads
    // as gone.
    spot->setAssociatedObject(tower);
    shootSignalAt(spot);
    return false;
}

void GVSkillTowerInfranetSignal::shootSignalAt(GVTarget* spot) {
    GVTower* tower = ownTower();
    GVStage* scene = GVStage::current();
    if (tower == nullptr) return;
    // A copy of the record, so writing the skill's id into it leaves the skill's own data
    // unchanged.
    ValueMap signal = mapAt(data, "proyectile");
    signal["warn_skill"] = getId();
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        signal, tower->getPosition() + shooterOffset, spot, tower, level);
    if (bullet != nullptr && scene != nullptr) scene->addToTopLayer(bullet, 0);
}

void GVSkillTowerInfranetSignal::receiveProyectil(GVTarget* landed) {
    auto* tower = dynamic_cast<GVTower*>(landed ? landed->getAssociatedObject() : nullptr);
    // Null when the spot has no tower any more; such a landing does not use up the volley.
    if (tower == nullptr) return;
    const float remaining = tower->getAbilityCooldown();
    if (!(remaining > 0.0f)) return;
    const float full = tower->getScaledAbilityCooldown();
    // With a full cooldown of 20 and a threshold of 0.5, a tower with 8 left passes (0.4) and one
    // with 12 left does not (0.6). A refused tower leaves the counter at 1, so a later signal can
    // still take effect. The check for a full cooldown of 0 also prevents a division by zero.
    if (full <= 0.0f || remaining / full > cooldownShareThreshold) return;
    const float roll = GVUtils::randomUnit();
    if (volleyCounter != 1 || !(roll < 1.0f)) return;
    volleyCounter = 2;
    float left = 0.0f;
    // The first key that applies wins: a full reset, then the percentage, then the fixed value.
    if (boolOr(data, "reset_cooldown", false)) {
        left = 0.0f;
    } else if (has(data, "reduce_cooldown_percentage")) {
        // The percentage is taken from the full cooldown, not from what remains: 8 left of 20 with
        // 0.25 gives 8 - 5 = 3.
        left = remaining - get(data, "reduce_cooldown_percentage").asFloat() * full;
    } else if (has(data, "reduce_cooldown_value")) {
        left = remaining - get(data, "reduce_cooldown_value").asFloat();
    } else {
        return;
    }
    // A cut larger than the rest ends at 0: 2 left minus 5 would be -3.
    tower->setAbilityCooldown(std::max(left, 0.0f));
}

bool GVSkillTowerOverchargeCrystal::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Runs after the base init, because the owner is read through getOwner.
    setOwnerTargetable(false);
    return true;
}

// Writes the flag to the owner's data, which canStart reads, and to the unit, if the owner is one.
void GVSkillTowerOverchargeCrystal::setOwnerTargetable(bool value) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->getData()["can_be_targeted"] = value;
    // A unit read the key when it was made; keep its flag in step.
    if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) unit->setCanBeTargeted(value);
}

bool GVSkillTowerOverchargeCrystal::canStart() {
    GVGameObject* ownerObject = getOwner();
    // Once start has set the flag this refuses, so the skill does not run again. A missing key
    // counts as off.
    if (ownerObject == nullptr || boolOr(ownerObject->getData(), "can_be_targeted", false)) {
        return false;
    }
    return GVSkill::canStart();
}

void GVSkillTowerOverchargeCrystal::start() { setOwnerTargetable(true); }
