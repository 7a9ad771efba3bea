// What a selected unit shows on the info panel, the card upgrades handed to
// its skills, and the status effects it ignores.

#include <algorithm>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

using engine::valueAt;

void writeOver(ValueMap& into, const ValueMap& from) {
    for (const auto& [key, value] : from) into[key] = value;
}

}  // namespace

ValueMap GVUnit::getInfoData() {
    ValueMap result;
    std::string mergeName;
    std::string partnerCard;
    const Value& info = data["info"];
    if (info.getType() == Value::Type::MAP) {
        ValueMap basic = info.asValueMap();
        if (displayName.empty()) displayName = valueAt(basic, "display_name").asString();
        basic["display_name"] = displayName;
        basic["army"] = armyType;
        if (basic.count("merge_unit_info") != 0) mergeName = basic["merge_unit_info"].asString();
        if (basic.count("partner") != 0) partnerCard = basic["partner"].asString();
        result["basic_info"] = std::move(basic);
    }
    if (skulls > 0) result["skulls"] = skulls;
    if (respawnSkill != nullptr) writeOver(result, respawnSkill->getStatsInfo());
    if (GVSkillBase* main = getAttackSkillBase()) writeOver(result, main->getStatsInfo());

    if (!mergeName.empty()) {
        // A mount shows its rider: where both define a key, the rider's wins.
        const GVRetainedList<GVGameObject> carried = getAttachedUnits();
        GVGameObject* match = nullptr;
        for (GVGameObject* unit : carried) {
            if (match == nullptr && unit->getName() == mergeName) match = unit;
        }
        if (auto* rider = dynamic_cast<GVUnit*>(match)) {
            result = GVUtils::mergeValueMaps(rider->getInfoData(), result);
        }
    }
    if (maxHealth > 0) {
        result["health"] = health;
        result["healthString"] = maxHealth;
        result["initHealth"] = maxHealth;
    }
    result["armor_0"] = armor;
    result["armor_1"] = magicArmor;
    // A partner names its card; any other unit is found through the card
    // that brings it.
    CardManager* cards = CardManager::getInstance();
    result["card_cooldown"] = partnerCard.empty() ? cards->getCardCooldownForUnit(getName())
                                                  : cards->getNewCardCooldown(partnerCard);
    return result;
}

void GVUnit::setSkillList(const ValueVector& list) {
    skillList = list;
    if (skillList.empty()) return;
    // Each skill reads its unlocks back from the stored list.
    for (const Value& entry : skillList) {
        if (entry.getType() != Value::Type::MAP) continue;
        const Value& key = valueAt(entry.asValueMap(), "key");
        if (GVSkillBase* skill = getSkillBase(key.asString())) skill->applyUnlock();
    }
}

void GVUnit::addExcludedModifier(const std::string& name) {
    excludedModifierKeys.emplace_back(name);
}

void GVUnit::removeExcludedModifier(const std::string& name) {
    const auto first =
        std::find_if(excludedModifierKeys.begin(), excludedModifierKeys.end(),
                     [&name](const Value& entry) { return entry.asString() == name; });
    if (first != excludedModifierKeys.end()) excludedModifierKeys.erase(first);
}
