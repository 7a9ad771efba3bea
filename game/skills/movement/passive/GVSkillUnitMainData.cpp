/*
 * Turns the values of a skill's level into lasting changes on the owner unit. loadLevelValues
 * reads the values and, if the unit is already initialised, goes on to applyPendingGains, which
 * compares level with appliedLevel and calls applyMainData. For a unit still being set up,
 * applyPendingGains has to be called again once the unit is ready. The changes build on the unit's
 * current stats, so the level check is what keeps a reload from adding them twice.
 */
#include "game/skills/movement/passive/GVSkillUnitMainData.h"

#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

GVSkillUnitMainData* GVSkillUnitMainData::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitMainData>(owner, std::move(record));
}

bool GVSkillUnitMainData::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    setDummy(true);
    return true;
}

void GVSkillUnitMainData::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "speed_factor")) {
        speedFactor = GVUtils::getFloatForLevel(level, get(data, "speed_factor"));
    }
    if (has(data, "anim_walk_prefix")) {
        walkPrefix = GVUtils::getStringForLevel(level, get(data, "anim_walk_prefix"));
    }
    if (has(baseData, "gain_armor")) {
        // Read from baseData and written to data as one number, so baseData keeps its per-level
        // form for the next level and applyMainData can read a plain int.
        data["gain_armor"] = GVUtils::getIntForLevel(level, get(baseData, "gain_armor"));
    }
    if (has(data, "gain_health")) {
        healthGain = GVUtils::getIntForLevel(level, get(data, "gain_health"));
    }
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit != nullptr && unit->isInitialised()) applyPendingGains();
}

void GVSkillUnitMainData::applyPendingGains() {
    if (level < 1 || level == appliedLevel) return;
    // Recorded before the gains are given, so a nested call at the same level stops at the check
    // above.
    appliedLevel = level;
    applyMainData();
}

void GVSkillUnitMainData::applyMainData() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // Multiplies the current factor: 1.5 on a unit at 2.0 gives 3.0, and a second pass would give
    // 4.5.
    if (has(data, "speed_factor")) unit->setSpeedFactor(unit->getSpeedFactor() * speedFactor);
    if (has(data, "anim_walk_prefix")) unit->setWalkPrefix(walkPrefix);
    unit->modifyArmor(intOr(data, "gain_armor", 0), intOr(data, "armor_type", 0),
                      boolOr(data, "armor_diff", false));
    const Value& changes = get(data, "change_skill_level");
    const auto changeLevel = [unit](const Value& entry) {
        if (!skill_record::isMap(entry)) return;
        const ValueMap& change = entry.asValueMap();
        if (GVSkill* skill = unit->getSkill(get(change, "id").asString())) {
            skill->setLevel(get(change, "level").asInt());
        }
    };
    // The record may hold one change or a list of them; entries that are not maps and skills that
    // are not found are passed over.
    if (skill_record::isList(changes)) {
        for (const Value& entry : changes.asValueVector()) changeLevel(entry);
    } else {
        changeLevel(changes);
    }
    if (has(data, "gain_health")) {
        // Both values rise by the same amount, so the missing health stays the same: 60 of 100
        // with a gain of 20 becomes 80 of 120.
        unit->setMaxHealth(unit->getMaxHealth() + healthGain);
        unit->setHealth(unit->getHealth() + healthGain);
        unit->resetHealthBars();
    }
}
