/*
 * Surrounds a tower with fog objects on the first cast and deals area damage on the casts after
 * it. addDecoration works out the ring points and damage figures that execAction uses later, where
 * fogPending picks between building and hurting. The objects appear after short random delays and
 * are then kept as weak handles, read through filtering getters. The swap skill at the end moves
 * those handles to another tower's fog skill, and fogHandedOver then keeps the first tower from
 * fading them out.
 */
#include "game/skills/tower/GVSkillTowerRottenForestFog.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/TowerPathRings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

// The two windows meet at 0.15, so an inner object is due no later than an outer one: inner delays
// are drawn from 0 to 0.15, outer ones from 0.15 to 0.3.
constexpr float kInnerDelayMax = 0.15f;
constexpr float kOuterDelayMax = 0.3f;
constexpr float kUpgradeDelayMax = 0.5f;
constexpr float kUpgradeDrop = 15.0f;
constexpr float kFadeOut = 0.3f;

// Dead handles are skipped, not erased, so a list may be non-empty while this returns nothing. The
// raw pointers are for immediate use; delayed work needs a weak handle.
std::vector<GVGameObject*> alive(const std::vector<GVWeak<GVGameObject>>& list) {
    std::vector<GVGameObject*> found;
    for (const auto& handle : list) {
        if (GVGameObject* object = handle.get()) found.push_back(object);
    }
    return found;
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerRottenForestFog)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSwapRottenForest)

bool GVSkillTowerRottenForestFog::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    fogHandedOver = false;
    fogPending = true;
    return true;
}

void GVSkillTowerRottenForestFog::addDecoration(float x, float y) {
    GVSkill::addDecoration(x, y);
    // With an owner that is not a GVTower no points are set, and the first cast then has nothing
    // to place. The rings use getRange() as it is now; a later change of range does not move them
    // until this runs again.
    if (const auto* tower = dynamic_cast<const GVTower*>(getOwner())) {
        tower_path_rings::Rings rings = tower_path_rings::place(*tower, getRange());
        innerFogPoints = std::move(rings.inner);
        outerFogPoints = std::move(rings.outer);
    }
    // A single "damage" wins over the pair and fills both ends: a level value of 12 gives 12 to
    // 12.
    if (has(data, "damage")) {
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(data, "damage"));
    } else {
        damageMin = GVUtils::getIntForLevel(level, get(data, "damage_min"));
        damageMax = GVUtils::getIntForLevel(level, get(data, "damage_max"));
    }
    damageType = skill_record::intOr(data, "damage_type", 0);
}

bool GVSkillTowerRottenForestFog::canStart() {
    if (!GVSkill::canStart()) return false;
    // While the fog is pending no search is made, so the first cast needs no enemy in range. Later
    // casts need a found target, in the single slot or in the list.
    return fogPending || (findTargets() && (target != nullptr || !targets.empty()));
}

bool GVSkillTowerRottenForestFog::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVGameObject* ownerObject = getOwner();
    return ownerObject != nullptr &&
           GVUtils::isInsideEllipse(getRange(), unit->getAnchorWorldPosition(),
                                    ownerObject->getTargetPosition());
}

void GVSkillTowerRottenForestFog::start() {
    GVSkill::start();
    execAction();
}

void GVSkillTowerRottenForestFog::execAction() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (fogPending) {
        ValueMap fog = melee_effects::resolve(get(data, "object"), level);
        fog["level"] = level;
        createFogObjects(std::move(fog));
        fogPending = false;
    } else if (GVStage* scene = GVStage::current();
               scene && scene->getLayerEntities()) {
        int low = damageMin;
        int high = damageMax;
        if (isMainSkill()) {
            // The owner's factor applies to the main skill alone, and the fraction is dropped: 15
            // at a factor of 1.5 is 22.5 and becomes 22.
            low = engine::truncateSaturating<int>(static_cast<float>(low) * ownerObject->getDamageFactor());
            high = engine::truncateSaturating<int>(static_cast<float>(high) * ownerObject->getDamageFactor());
        }
        const int army = GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy);
        const Vec2 centre = ownerObject->getTargetPosition();
        // Held through the hit: a death it causes may take the tower's last
        // reference with it.
        retain();
        scene->getLayerEntities()->damageUnitsInArea(
            getRange(), low, high, damageType, army, false, get(data, "modifier"), centre.x,
            centre.y, 0.0f, -1, 0, nullptr, boolOr(data, "damage_flying_units", false), nullptr,
            level, ownerObject, false);
        release();
    }
    GVSkill::finish();
}

void GVSkillTowerRottenForestFog::createFogObjects(ValueMap objectData) {
    // Counts handles, not living objects: fog taken over from another tower, or fog that has since
    // gone, also prevents a second build.
    if (!fogObjects.empty()) return;
    GVGameObject* ownerObject = getOwner();
    engine::Node* node = ownerObject ? ownerObject->getLinkedNode() : nullptr;
    if (node == nullptr) node = ownerObject;
    if (node == nullptr) return;
    // The delayed call holds its own copies of the description and the point, since the locals
    // here are gone when it runs.
    const auto schedule = [&](const Vec2& point, float low, float high) {
        scheduleOn(node, GVUtils::randomFloat(low, high),
                   [this, objectData, point] { createFogObject(objectData, point); });
    };
    for (const Vec2& point : innerFogPoints) schedule(point, 0.0f, kInnerDelayMax);
    for (const Vec2& point : outerFogPoints) schedule(point, kInnerDelayMax, kOuterDelayMax);
}

void GVSkillTowerRottenForestFog::createFogObject(const ValueMap& objectData, const Vec2& point) {
    if (GVGameObject* fog = melee_effects::place(objectData, point)) fogObjects.emplace_back(fog);
}

void GVSkillTowerRottenForestFog::setLevel(int value) {
    GVSkill::setLevel(value);
    for (GVGameObject* fog : getFogObjects()) {
        if (auto* common = dynamic_cast<GVCommonObject*>(fog)) common->setLevel(value);
    }
    // Tests for 2 exactly: a call with 3 passes the new level to the placed fog but adds no second
    // layer.
    if (value == 2) spawnUpgradeFog(mapAt(data, "fog"));
}

void GVSkillTowerRottenForestFog::spawnUpgradeFog(const ValueMap& upgrade) {
    for (GVGameObject* fog : getFogObjects()) {
        GVWeak<GVGameObject> handle(fog);
        scheduleOn(fog, GVUtils::randomFloat(0.0f, kUpgradeDelayMax), [this, handle, upgrade] {
            if (GVGameObject* still = handle.get()) addUpgradeFog(still, upgrade);
        });
    }
}

void GVSkillTowerRottenForestFog::addUpgradeFog(GVGameObject* fogObject, const ValueMap& upgrade) {
    const Vec2 at = fogObject->getPosition() - Vec2(0.0f, kUpgradeDrop);
    GVGameObject* made = melee_effects::place(upgrade, at);
    if (made == nullptr) return;
    if (GVUtils::randomSign() == 1) made->setFlippedX(true);
    upgradeFogObjects.emplace_back(made);
}

void GVSkillTowerRottenForestFog::onOwnerRemoved() {
    if (fogHandedOver) return;
    std::vector<GVGameObject*> all = getFogObjects();
    for (GVGameObject* object : getUpgradeFogObjects()) all.push_back(object);
    for (GVGameObject* object : all) {
        // Running actions are stopped first so that nothing else drives the object during the
        // fade; the removal stands last in the sequence, after the fade has played.
        object->stopAllActions();
        object->runAction(engine::Sequence::create(GVFadeOut::create(kFadeOut),
                                                   engine::RemoveSelf::create(true)));
    }
}

std::vector<GVWeak<GVGameObject>> GVSkillTowerRottenForestFog::handOverFogObjects() {
    fogHandedOver = true;
    return fogObjects;
}

void GVSkillTowerRottenForestFog::takeFogObjects(std::vector<GVWeak<GVGameObject>> list) {
    // fogPending is left alone: the receiver's first cast still takes the fog branch, finds the
    // list filled, builds nothing and clears the flag.
    fogObjects = std::move(list);
}

std::vector<GVGameObject*> GVSkillTowerRottenForestFog::getFogObjects() const {
    return alive(fogObjects);
}

std::vector<GVGameObject*> GVSkillTowerRottenForestFog::getUpgradeFogObjects() const {
    return alive(upgradeFogObjects);
}

bool GVSkillTowerSwapRottenForest::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSwap::init(ownerObject, std::move(record))) return false;
    setManualType();
    if (auto* tower = dynamic_cast<GVTower*>(ownerObject)) tower->addSwapSkill(this);
    return true;
}

void GVSkillTowerSwapRottenForest::transferFog(GVGameObject* other) {
    GVGameObject* tower = getOwnerTower();
    if (tower == nullptr) tower = dynamic_cast<GVTower*>(getOwner());
    if (other == nullptr || tower == nullptr) return;
    auto* theirs = dynamic_cast<GVSkillTowerRottenForestFog*>(other->getSkillByKey("rotten_forest_fog"));
    auto* ours = dynamic_cast<GVSkillTowerRottenForestFog*>(tower->getSkillByKey("rotten_forest_fog"));
    // Both skills are looked up before anything changes, because handOverFogObjects also switches
    // off the fade: with no receiver the fog must still go with its tower. The transfer has to
    // come before the old tower's onOwnerRemoved, which would otherwise have started the fade
    // already.
    if (theirs == nullptr || ours == nullptr) return;
    theirs->takeFogObjects(ours->handOverFogObjects());
}
