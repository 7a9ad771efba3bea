/*
 * Adds a flat gold bonus whose amount is read from the record for the current level and handed to
 * the stage when payReward is called; a shooter's skill is looked up by key through of.
 */
#include "game/skills/unit/GVSkillUnitExtraGold.h"

#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

GVSkillUnitExtraGold* GVSkillUnitExtraGold::create(GVGameObject* owner, engine::ValueMap record) {
    return createSkillObject<GVSkillUnitExtraGold>(owner, std::move(record));
}

bool GVSkillUnitExtraGold::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    type = GVSkillTypeManual;
    return true;
}

void GVSkillUnitExtraGold::loadLevelValues() {
    GVSkill::loadLevelValues();
    // Without "gold_reward" the bonus becomes 0, so a reload never keeps the amount of an earlier
    // level.
    goldReward = skill_record::has(data, "gold_reward")
                     ? GVUtils::getIntForLevel(level, skill_record::get(data, "gold_reward"))
                     : 0;
}

void GVSkillUnitExtraGold::payReward() {
    if (GVStage* scene = GVStage::current()) scene->addGold(goldReward, false);
}

// A null shooter, a missing skill and a skill of another class under this key all give null.
GVSkillUnitExtraGold* GVSkillUnitExtraGold::of(GVGameObject* shooter) {
    return shooter ? dynamic_cast<GVSkillUnitExtraGold*>(shooter->getSkillByKey("extra_gold"))
                   : nullptr;
}
