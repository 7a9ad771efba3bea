/*
 * Holds four small tower skills and the partner one of them calls. The oil-on-death skill works
 * from death events and counts toward a payout on the stage. The caravan pack acts on level-up: it
 * draws a pack id and hands it with a cost to placePack, which makes the object and starts the
 * player's placing action. The extractor and the fungi do their work in execAction, the first
 * paying gold, the second placing effects on two rings of points it keeps after working them out.
 */
#include "game/skills/tower/GVSkillTowerOilSkills.h"

#include "engine/base/EventCustom.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/skills/tower/TowerPathRings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// The pending player action that places an object with the next map tap.
constexpr int kPlaceObjectAction = 2;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSKillTowerPassiveOilOnDeath)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerCaravanSpawnPack)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerOilExtractor)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerRadioactiveFungi)

// --- oil on death ---

bool GVSKillTowerPassiveOilOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    setManualType();
    oilReward = intOr(data, "oil_reward", 0);
    deathsToReward = intOr(data, "deaths_to_reward", 0);
    deathCount = 0;
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    return true;
}

bool GVSKillTowerPassiveOilOnDeath::isValidTarget(GVUnit* unit) {
    // The dummy test comes first, so a dummy skill counts no deaths at all; onUnitDeath relies on
    // this method for its range check.
    if (dummy || unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVGameObject* ownerObject = getOwner();
    return ownerObject != nullptr &&
           GVUtils::isInsideRange(ownerObject->getAnchorWorldPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(getRange()), Vec2(0.0f, 0.0f));
}

void GVSKillTowerPassiveOilOnDeath::onUnitDeath(engine::EventCustom* event) {
    auto* dying = static_cast<GVUnit*>(event->getUserData());
    GVGameObject* ownerObject = getOwner();
    if (dying == nullptr || ownerObject == nullptr || dying->isTransformed()) return;
    // A target army of 3 lets a death of either side through; any other value must equal the dying
    // unit's army. Units marked as transformed were already turned away above.
    const int army = GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy);
    if (army != 3 && army != dying->getArmyType()) return;
    if (!isValidTarget(dying)) return;
    ++deathCount;
    const Vec2 at = dying->getHitPosition();
    // Effect and sound belong to each counted death, not just to the one that pays.
    if (skill_record::isMap(get(data, "fx"))) {
        melee_effects::place(melee_effects::resolve(get(data, "fx"), level), at);
    }
    if (skill_record::isMap(get(data, "sound_action"))) playSound(get(data, "sound_action").asValueMap());
    // With "deaths_to_reward" at 5, deaths one to four return here, the fifth pays and the count
    // starts again at 0. A value of 0 or 1 pays for each counted death.
    if (deathCount < deathsToReward) return;
    deathCount = 0;
    if (GVStage* scene = GVStage::current()) scene->addOil(oilReward);
}

// --- caravan pack ---

void GVSkillTowerSpawnOnLocation::placePack(const std::string& packId, int cost) {
    auto* tower = dynamic_cast<GVTower*>(getOwnerTower());
    if (tower == nullptr) return;
    // confirm is a copy, so the pack and cost written below do not end up in the skill's record.
    ValueMap confirm = mapAt(data, "object_confirm");
    confirm["pack"] = get(mapAt(data, "spawn_packs"), packId.c_str());
    confirm["cost"] = cost;
    GVGameObject* object = tower_shot_effects::placeObject(confirm, nullptr, tower, Vec2(0.0f, 0.0f));
    if (auto* common = dynamic_cast<GVCommonObject*>(object)) common->caller = tower;
    // The placing action needs an object to place. Hiding the wave flags and the tower's call
    // animation do not depend on it.
    if (object != nullptr) {
        GVGameplayActions::getInstance()->startAction(kPlaceObjectAction, object, ValueMap());
    }
    if (GVStage* scene = GVStage::current()) scene->hideWaveFlags();
    if (GVSkill* call = tower->getSkill("call_anim")) tower->startOrQueueSkill(call);
}

bool GVSkillTowerCaravanSpawnPack::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (ownerObject != nullptr) {
        // Looked up once, so the partner must be among the owner's skills by the time this init
        // runs. If it is missing or of another class the pointer stays null and levelUp does
        // nothing.
        spawnOnLocationSkill =
            dynamic_cast<GVSkillTowerSpawnOnLocation*>(ownerObject->getSkill("tower_spawn_on_location"));
    }
    return true;
}

void GVSkillTowerCaravanSpawnPack::levelUp() {
    if (spawnOnLocationSkill == nullptr) return;
    // The cost list is checked before a pack is drawn, because front() on an empty list is
    // undefined.
    const Value& costs = get(data, "cost");
    if (!skill_record::isList(costs) || costs.asValueVector().empty()) {
        engine::log("caravan pack \"%s\": \"cost\" must be a list with the pack's cost first",
                    getId().c_str());
        return;
    }
    std::string packId;
    const Value& ids = get(data, "spawn_pack_id");
    if (skill_record::isList(ids)) {
        const engine::ValueVector& list = ids.asValueVector();
        if (list.empty()) return;
        // A list of three ids draws between 0 and 2. The empty list had to leave above, as its
        // upper bound would be -1.
        packId = list[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(list.size()) - 1))]
                     .asString();
    } else {
        packId = ids.asString();
    }
    // The first cost applies whichever id was drawn.
    spawnOnLocationSkill->placePack(packId, costs.asValueVector().front().asInt());
}

// --- oil extractor ---

void GVSkillTowerOilExtractor::execAction() {
    // A record without "oil" adds 0, and without a current stage nothing is paid.
    if (GVStage* scene = GVStage::current()) scene->addGold(intOr(data, "oil", 0), false);
}

// --- radioactive fungi ---

bool GVSkillTowerRadioactiveFungi::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVGameObject* ownerObject = getOwner();
    // The range is measured around the owner's holder, not the owner itself; an owner without a
    // holder has no valid targets.
    const GVGameObject* holder = ownerObject ? ownerObject->getHolder() : nullptr;
    return holder != nullptr && GVUtils::isInsideEllipse(getRange(), unit->getAnchorWorldPosition(),
                                                         holder->getTargetPosition());
}

bool GVSkillTowerRadioactiveFungi::canStart() {
    // The search runs only once the base check has passed, and it must leave a single target or a
    // filled list behind.
    return GVSkill::canStart() && findTargets() && (target != nullptr || !targets.empty());
}

void GVSkillTowerRadioactiveFungi::execAction() {
    // Empty inner points mean the rings are still to be worked out. If the holder is no tower they
    // stay empty and the next action tries again; once filled, they keep the range of that first
    // time even if it changes later.
    if (innerFxPoints.empty()) {
        const GVGameObject* ownerObject = getOwner();
        const auto* tower = dynamic_cast<const GVTower*>(ownerObject ? ownerObject->getHolder() : nullptr);
        if (tower != nullptr) {
            tower_path_rings::Rings rings = tower_path_rings::place(*tower, getRange());
            innerFxPoints = std::move(rings.inner);
            outerFxPoints = std::move(rings.outer);
        }
    }
    spawnFx();
}

void GVSkillTowerRadioactiveFungi::spawnFx() {
    if (!has(data, "fx")) return;
    // Both rings get the same "fx" entry at the skill's level; an empty ring has no points to
    // place at.
    tower_shot_effects::createObjectsAt(get(data, "fx"), innerFxPoints, level);
    tower_shot_effects::createObjectsAt(get(data, "fx"), outerFxPoints, level);
}
