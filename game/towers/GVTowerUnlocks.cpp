// The card side of a tower: the unlocks its card brings, the ability levels
// bought in the stage (each level a skill variant of the tower whose unlock
// is switched on), and which equipment cards fit its free slots.

#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerRecord.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;
using tower_record::mapAt;

// Splits the card's list in two. Entries with a "type" are levels to buy in the stage and are kept
// in cardUnlocks; the others name skills that come with the card, which are unlocked at once and
// not kept. The skills must therefore exist before this is called.
void GVTower::setCardUnlocks(const ValueVector& list) {
    cardUnlocks.clear();
    for (const Value& value : list) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& entry = value.asValueMap();
        if (has(entry, "type")) {
            cardUnlocks.push_back(value);
        } else if (GVSkill* skill = getSkill(get(entry, "key").asString())) {
            skill->applyUnlock();
        }
    }
}

// Moves an ability to the given level by switching off the variant one level below and switching
// on its own. For level 3 the variant of level 2 goes off, that of level 3 goes on and skillLevels
// records 3. If the new variant does not take its unlock, both the earlier variant and the earlier
// record come back.
GVTower::UnlockResult GVTower::applySkillLevel(const std::string& key, int level, int maxLevel) {
    const std::string id = CardManager::getUpgradedName(key, level);
    GVSkill* variant = getSkill(id);
    if (variant == nullptr) {
        // Recording the level or dropping the previous tier here would leave
        // the tower with neither tier of the ability.
        engine::log("Tower \"%s\": no skill \"%s\" for level %d of \"%s\"", getName().c_str(),
                    id.c_str(), level, key.c_str());
        return UnlockResult::NoSuchSkill;
    }
    const auto recorded = skillLevels.find(key);
    // A copy is needed because the next line overwrites the entry. A null value marks a key that
    // had no record, so that the rollback erases it instead of storing a null level.
    const Value recordedLevel = recorded != skillLevels.end() ? recorded->second : Value();
    skillLevels[key] = level;
    GVSkill* previous =
        level >= 2 ? getSkill(CardManager::getUpgradedName(key, level - 1)) : nullptr;
    // Whether the lower tier was really on is remembered, so the rollback does not switch on a
    // variant that was off before.
    const bool previousRemoved = previous != nullptr && previous->isUnlockApplied();
    if (previousRemoved) previous->removeUnlock();
    // The level stays recorded in this case, but the result differs from Applied, so buySkillLevel
    // takes no payment.
    if (variant->isUnlockApplied()) return UnlockResult::AlreadyApplied;
    variant->applyUnlock();
    if (!variant->isUnlockApplied()) {
        // A skill with nothing to switch on would be paid for and change
        // nothing: the tower stays as it was.
        engine::log("Tower \"%s\": skill \"%s\" has no unlock; level %d of \"%s\" is not taken",
                    getName().c_str(), id.c_str(), level, key.c_str());
        if (previousRemoved) previous->applyUnlock();
        if (recordedLevel.getType() == Value::Type::NONE) {
            skillLevels.erase(key);
        } else {
            skillLevels[key] = recordedLevel;
        }
        return UnlockResult::NoSuchSkill;
    }
    // At the highest level there is no further tier to offer, so the card entry is left as it is.
    if (level < maxLevel) refreshCardUnlock(id, level);
    return UnlockResult::Applied;
}

bool GVTower::setSkillLevel(const std::string& key, int level, int maxLevel) {
    return applySkillLevel(key, level, maxLevel) != UnlockResult::Applied;
}

// Payment follows only a level that was really applied, so a refused purchase costs nothing. The
// method does not compare the price with the stage's oil; callers have to do that first.
bool GVTower::buySkillLevel(const std::string& key, int level, int maxLevel, int price) {
    if (applySkillLevel(key, level, maxLevel) != UnlockResult::Applied) return false;
    if (GVStage* scene = GVStage::current()) scene->addOil(-price);
    // The total is raised before the event goes out: with 50 spent and a price of 30, listeners
    // read 80. They receive a pointer to the tower's own field, not a copy.
    oilSpent += price;
    // Listeners read the tower's total of oil spent.
    getEventDispatcher()->dispatchCustomEvent("oil_spent", &oilSpent);
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->playSound("vl_sfx_ingameSkillConfirm");
    return true;
}

// Replaces the offer whose key equals id with the card's configuration for the following level.
// The id must be the name the entry carries now, which is why callers pass different names for a
// fresh list and for one already advanced.
void GVTower::refreshCardUnlock(const std::string& id, int level) {
    for (Value& value : cardUnlocks) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& entry = value.asValueMap();
        if (!has(entry, "type") || get(entry, "key").asString() != id) continue;
        // The next level stops at the entry's maximum: with a maxLevel of 3, level 1 leads to 2
        // and level 3 stays at 3.
        const int next = get(entry, "maxLevel").asInt() > level ? level + 1 : level;
        ValueMap refreshed = CardManager::getInstance()->getUnlockableSkillConfig(
            cardKey, get(entry, "key_base").asString(), true, next);
        if (refreshed.empty()) {
            engine::log("Tower \"%s\": card \"%s\" has no unlockable skill \"%s\"",
                        getName().c_str(), cardKey.c_str(),
                        get(entry, "key_base").asString().c_str());
            continue;
        }
        // entry refers to the map inside value, so it must not be read after this assignment.
        value = Value(std::move(refreshed));
    }
}

std::vector<std::string> GVTower::getAppliedUnlockKeys() const {
    std::vector<std::string> keys;
    for (const Value& value : cardUnlocks) {
        if (value.getType() != Value::Type::MAP) continue;
        const std::string key = get(value.asValueMap(), "key").asString();
        GVSkill* skill = getSkill(key);
        if (skill != nullptr && skill->isUnlockApplied()) keys.push_back(key);
    }
    return keys;
}

// Add-ons fit any free add-on slot, whatever its type, while weapons also need a slot of their own
// weapon type. A "gun" item is refused when the gun slot is equipped and only a "rocket" slot is
// free. Nothing is reserved here; the slots are only read.
bool GVTower::canEquip(const std::string& itemKey) const {
    const ValueMap& units = GameSettings::getInstance()->unitsSettings;
    if (!has(units, itemKey.c_str())) return false;
    const ValueMap& item = mapAt(units, itemKey.c_str());
    auto freeSlot = [](const Value& slot) {
        return slot.getType() == Value::Type::MAP && !get(slot.asValueMap(), "equipped").asBool();
    };
    if (get(item, "add_on").asBool()) {
        for (const Value& slot : listAt(data, "add_ons")) {
            if (freeSlot(slot)) return true;
        }
        return false;
    }
    const std::string weaponType = get(item, "weapon_type").asString();
    for (const Value& slot : listAt(data, "weapons")) {
        if (freeSlot(slot) && get(slot.asValueMap(), "type").asString() == weaponType) return true;
    }
    return false;
}
