/*
 * Launches a wave of drones from a tower at randomly picked enemies. startAbility picks the
 * targets and, when there are some, plays the opening and schedules execAction; that builds one
 * action sequence of timed launches, the closing animation and finish. The inherited target list
 * is shared by these steps: queryEnemies fills it, execAction deals the drones out over it and
 * finish empties it. applyStatsData can run beforehand to put the damage from the stats into the
 * drone's record.
 */
#include "game/skills/tower/GVSkillTowerDroneHive.h"

#include <algorithm>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::timedAnimation;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Added to the tower's position to place a new drone: a tower at (100, 200) launches from (115,
// 235).
const Vec2 kLaunchOffset(15.0f, 35.0f);
constexpr int kEnemies = 0;

}  // namespace

GVSkillTowerDroneHive* GVSkillTowerDroneHive::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerDroneHive>(owner, std::move(record));
}

bool GVSkillTowerDroneHive::init(GVGameObject* ownerObject, ValueMap record) {
    return initDroneHive(ownerObject, std::move(record));
}

bool GVSkillTowerDroneHive::initDroneHive(GVGameObject* ownerObject, ValueMap record) {
    return GVSkillTowerBaseAbility::init(ownerObject, std::move(record));
}

// Serves as the filter of queryEnemies, and accepts null by answering false.
bool GVSkillTowerDroneHive::isValidTarget(GVUnit* unit) {
    return unit != nullptr && unit->isActive() && !unit->isDead() && !unit->isInPathMargin();
}

// The old list is cleared first, so a second call never mixes new picks with earlier ones. The
// list may end up empty; callers have to check it.
void GVSkillTowerDroneHive::queryEnemies() {
    targets.clear();
    const auto filter = [this](GVUnit* unit) { return isValidTarget(unit); };
    for (GVTarget* record : GVSkillTargetQueries::get().getUnitsInRange(
             kEnemies, intOr(data, "max_targets", 0), GVSkillSearchType::RANDOM, filter, true,
             false)) {
        addTarget(record);
    }
}

// Enemies are looked up before the tower is touched: when none is found, its animation and its
// other skills go on undisturbed. The opening animation and the delay of "actionTime" then run
// side by side on the tower, so the delay and not the animation's length decides when the drones
// leave.
bool GVSkillTowerDroneHive::startAbility() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return false;
    queryEnemies();
    if (targets.empty()) return false;
    tower->stopAllActions();
    tower->cancelAllSkills(true);
    GVSkill::start();
    tower->runAction(timedAnimation(tower->createAnimateAction("specialDroneOpen")));
    tower->runAction(engine::Sequence::create(
        engine::DelayTime::create(floatOr(data, "actionTime", 0.0f)),
        engine::CallFunc::create(guardCall([this] { execAction(); }))));
    return true;
}

// Stops what is left of the opening animation, then replaces it with the launch sequence.
void GVSkillTowerDroneHive::execAction() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    tower->stopAllActions();
    // Targets may have died during the opening. A new pick is made only when none is left alive;
    // none_of is also true for an empty list. With at least one survivor the old list stays, dead
    // entries included, and launchDrone skips those.
    if (std::none_of(targets.begin(), targets.end(),
                     [](GVTarget* record) { return record->isTargetAlive(); })) {
        queryEnemies();
    }
    std::vector<engine::FiniteTimeAction*> steps;
    const int drones = intOr(data, "max_drones", 0);
    if (!targets.empty() && drones > 0) {
        const float delay = floatOr(data, "delay_between_spawns", 0.0f);
        for (int n = 0; n < drones; ++n) {
            // The drones go round the list in turn: 5 drones over 2 targets take entries 0, 1, 0,
            // 1, 0. The division needs a list that is not empty, which the condition above
            // ensures.
            GVTarget* record = targets[static_cast<size_t>(n) % targets.size()];
            // The first drone leaves at once and the others each add a delay: 3 drones with a
            // delay of 0.5 leave at 0, 0.5 and 1 seconds.
            if (n == 0) {
                launchDrone(record);
                continue;
            }
            record->retain();  // held by the step, released by its clean-up
            // Copies of the callback share this one pointer, so the single retain is matched by a
            // single release, even if the sequence is stopped before the step runs. The record
            // therefore outlives a clearing of the target list.
            std::shared_ptr<GVTarget> hold(record, [](GVTarget* r) { r->release(); });
            steps.push_back(engine::DelayTime::create(delay));
            steps.push_back(engine::CallFunc::create(
                guardCall([this, hold] { launchDrone(hold.get()); })));
        }
    }
    // Added with or without launches, so the hive closes and the skill finishes even when no
    // target was left.
    steps.push_back(timedAnimation(tower->createAnimateAction("specialDroneClose")));
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    tower->runAction(engine::Sequence::create(steps));
}

void GVSkillTowerDroneHive::launchDrone(GVTarget* record) {
    GVGameObject* tower = getOwner();
    // Checked again at launch time, as later steps run long after the pick. A drone whose target
    // has died is dropped, not sent elsewhere.
    if (tower == nullptr || record == nullptr || !record->isTargetAlive()) return;
    tower_shot_effects::placeObject(mapAt(data, "drone"), record, nullptr,
                                    tower->getPosition() + kLaunchOffset);
}

void GVSkillTowerDroneHive::finish() {
    targets.clear();
    GVSkill::finish();
}

void GVSkillTowerDroneHive::applyStatsData(ValueMap override) {
    GVSkill::applyStatsData(std::move(override));
    if (!has(data, "stats_data")) return;
    const ValueMap custom = getCustomData();
    if (has(custom, "amount")) {
        const int amount = get(custom, "amount").asInt();
        baseData["drones_per_target"] = amount;
        getData()["drones_per_target"] = amount;
    }
    // A bound missing from the stats keeps the value it had before.
    if (has(custom, "damage_min")) droneDamageMin = get(custom, "damage_min").asFloat();
    if (has(custom, "damage_max")) droneDamageMax = get(custom, "damage_max").asFloat();
    // The index operator adds the entry when it is absent; anything that is not a map is replaced
    // by an empty one, so the two writes below always have a map to go into.
    Value& drone = getData()["drone"];
    if (!skill_record::isMap(drone)) drone = Value(ValueMap{});
    drone.asValueMap()["damage_min"] = droneDamageMin;
    drone.asValueMap()["damage_max"] = droneDamageMax;
}
