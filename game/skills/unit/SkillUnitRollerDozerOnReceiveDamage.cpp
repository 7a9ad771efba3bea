/*
 * Listens to the damage its owner takes and turns it into level drops. init registers the skill as
 * a damage listener and takes the first threshold from the record; onReceiveDamage adds up the
 * hits, updates the shown health and, at the threshold, lowers the level and starts a new count.
 */
#include "game/skills/unit/SkillUnitRollerDozerOnReceiveDamage.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;

SkillUnitRollerDozerOnReceiveDamage* SkillUnitRollerDozerOnReceiveDamage::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillUnitRollerDozerOnReceiveDamage>(owner, std::move(record));
}

bool SkillUnitRollerDozerOnReceiveDamage::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    auto* unit = dynamic_cast<UnitRollerDozer*>(owner);
    if (unit == nullptr) {
        engine::log("SkillUnitRollerDozerOnReceiveDamage: the owner is not a roller dozer");
        return false;
    }
    dozer = unit;
    unit->addDamageListener(this);
    // The skill is made while the dozer reads its record, before the dozer
    // has kept its levels: read the first from the record itself.
    const Value& levels = unit->getData()["health_levels"];
    threshold = levels.getType() == Value::Type::VECTOR && !levels.asValueVector().empty()
                    ? levels.asValueVector().front().asInt()
                    : 0;
    accumulated = 0;
    return true;
}

void SkillUnitRollerDozerOnReceiveDamage::onReceiveDamage(int amount) {
    // The owner is held weakly, so it may be gone by now.
    UnitRollerDozer* unit = dozer.get();
    if (unit == nullptr || unit->isDead()) return;
    accumulated += amount;
    // With a threshold of 100 and 90 already counted, a hit of 30 makes 120: the display stops at
    // 0 and one level is lost.
    unit->showLevelHealth(std::max(threshold - accumulated, 0));
    if (accumulated < threshold) return;
    unit->levelDown();
    // Read after levelDown, so that the health and speed are those of the new level.
    threshold = unit->getLevelHealth();
    accumulated = 0;
    unit->setWalkSpeed(GVUtils::getIntForLevel(unit->getLevelIndex(), data["speed_levels"]));
}
