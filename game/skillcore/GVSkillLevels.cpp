// Level values, level changes, the range and cooldown factors, run-time data
// changes and the small level-dependent helpers of a skill.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::hasLevelValue;

namespace {

// The skills whose level is being set by the chain of "skills_to_upgrade"
// now running. Lists that name each other in a circle would otherwise level
// the same skills up without end; each skill is levelled once per chain.
std::vector<const GVSkill*>* upgradeChain = nullptr;

}  // namespace

// Re-reads the level-dependent fields for the current `level`. Cooldown, target count and range
// take their numbers from `baseData`, the others from `data`. A key that is missing leaves its
// field as it was, except `chance` and `maxTargets`, which fall back to 0 and 1.
void GVSkill::loadLevelValues() {
    markRecordChanged();
    // Presence is tested in `data`, the number comes from `baseData`. A present "cooldown" also
    // shuts out the min/max pair, even when `baseData` has no usable value for it.
    if (has(data, "cooldown")) {
        if (hasLevelValue(baseData, "cooldown")) {
            cooldown = GVUtils::getFloatForLevel(level, get(baseData, "cooldown"));
        }
    } else if (has(data, "cooldown_min") && has(data, "cooldown_max") &&
               hasLevelValue(baseData, "cooldown_min") && hasLevelValue(baseData, "cooldown_max")) {
        const float low = GVUtils::getFloatForLevel(level, get(baseData, "cooldown_min"));
        const float high = GVUtils::getFloatForLevel(level, get(baseData, "cooldown_max"));
        // Drawn once per load and then kept: resetCooldown reuses this number until the next load
        // draws again.
        cooldown = GVUtils::randomRange(low, high);
    }
    // Has to follow the reads above, since it multiplies the cooldown just read by the factor.
    resetCooldown();
    // Zero is not ready yet: canStart wants a value below zero, so the next updateCooldown that
    // takes time off makes the skill ready.
    if (isMain || boolOr(baseData, "first_cooldown_clear", false)) cooldownRemaining = 0.0f;

    if (hasLevelValue(data, "max_health_percentage")) {
        hasMaxHealthPercentage = true;
        maxHealthPercentage = GVUtils::getFloatForLevel(level, get(data, "max_health_percentage"));
    }
    if (hasLevelValue(data, "target_max_health_percentage")) {
        hasTargetMaxHealthPercentage = true;
        targetMaxHealthPercentage =
            GVUtils::getFloatForLevel(level, get(data, "target_max_health_percentage"));
    }
    if (hasLevelValue(data, "target_min_health_percentage")) {
        hasTargetMinHealthPercentage = true;
        targetMinHealthPercentage =
            GVUtils::getFloatForLevel(level, get(data, "target_min_health_percentage"));
    }
    // With a chance of 0, rollChance lets every start through without a roll.
    chance = hasLevelValue(data, "chance") ? GVUtils::getFloatForLevel(level, get(data, "chance"))
                                           : 0.0f;
    maxTargets = hasLevelValue(baseData, "max_targets")
                     ? GVUtils::getIntForLevel(level, get(baseData, "max_targets"))
                     : 1;
    if (hasLevelValue(baseData, "range")) range = GVUtils::getIntForLevel(level, get(baseData, "range"));

    GVGameObject* ownerObject = owner.get();
    // What follows changes the owner, so a skill still at level 0 stops here and shows no layers
    // and gives no modifiers.
    if (ownerObject == nullptr || level < 1) return;
    // `layersShown` keeps this to one time over repeated loads. Skills with `turnOnLayerOnStart`
    // are left out because start and finish switch their layers.
    if (!turnOnLayerOnStart && !layersShown && !layers.empty()) {
        ownerObject->setLayersVisible(layers, true);
        layersShown = true;
    }
    // Applied on every load that gets this far, so each level change hands the modifiers over
    // again at the new level.
    if (has(data, "modifiers_on_self")) {
        // Flags 1 and army 2: the skill's own record already chose the owner.
        GVModifierFactory::getInstance()->applyModifiers(ownerObject, get(data, "modifiers_on_self"),
                                                         level, 1, 2, nullptr);
    }
}

void GVSkill::refreshLevelValues() { loadLevelValues(); }

// An absent or null "can_level_up" allows the step; only a false value refuses it.
void GVSkill::levelUp() {
    if (has(data, "can_level_up") && !get(data, "can_level_up").asBool()) return;
    setLevel(level + 1);
    notifyInfoChanged();
}

// The new level is stored first because the steps below read it. It is set as given, with no check
// against the old one, so setting the same level again repeats all of them.
void GVSkill::setLevel(int value) {
    level = value;
    GVGameObject* ownerObject = owner.get();
    // Forwards only when the owner is itself the tower; the skill levelled there is the one named
    // by "forward_key".
    if (ownerObject && boolOr(data, "forward_units", false) && ownerTower.is(ownerObject)) {
        ownerObject->levelUpSkill(get(data, "forward_key").asString());
    }
    if (ownerObject && skill_record::isList(get(data, "skills_to_upgrade"))) levelUpLinkedSkills();
    applyStatsData({});
    loadLevelValues();
    // Must come after loadLevelValues, which starts a full cooldown again.
    if (boolOr(data, "clean_cooldown_on_upgrade", false)) cooldownRemaining = 0.0f;
}

// Levels each listed skill once per chain. If A lists B and B lists A, levelling A records A, then
// B; B's own list finds A already recorded and stops, so both rise by one level.
void GVSkill::levelUpLinkedSkills() {
    std::vector<const GVSkill*> chain;
    const bool startsChain = upgradeChain == nullptr;
    // The outermost call lends its local list to the nested calls that arrive through levelUp and
    // setLevel. It must clear the pointer at the end, because the list dies with its frame.
    if (startsChain) upgradeChain = &chain;
    std::vector<const GVSkill*>& visited = *upgradeChain;
    if (std::find(visited.begin(), visited.end(), this) == visited.end()) visited.push_back(this);

    // A copy: levelling another skill may change this skill's data.
    const ValueVector ids = get(data, "skills_to_upgrade").asValueVector();
    for (const Value& id : ids) {
        GVGameObject* ownerObject = owner.get();
        // The owner is read again on each pass, as levelling a skill may have ended it. Leaving by
        // `break` still reaches the line that clears `upgradeChain`.
        if (ownerObject == nullptr) break;
        GVSkill* other = ownerObject->getSkill(id.asString());
        if (other == nullptr) continue;
        if (std::find(visited.begin(), visited.end(), other) != visited.end()) continue;
        // Recorded before levelUp, so that neither a nested list nor a repeated id in this one
        // levels it again.
        visited.push_back(other);
        other->levelUp();
    }
    if (startsChain) upgradeChain = nullptr;
}

// The level becomes the number of leading entries that `ownerLevel` has reached. With [1, 5, 9]
// and owner level 6, 1 and 5 count and 9 ends the loop, giving level 2. The list must be in
// ascending order, since the first larger entry stops the count. When no entry is reached the
// level stays as it is.
void GVSkill::activateOnLevel(int ownerLevel) {
    const Value& levels = get(data, "activate_on_level");
    if (!skill_record::isList(levels)) return;
    int count = 0;
    for (const Value& entry : levels.asValueVector()) {
        if (entry.asInt() > ownerLevel) break;
        ++count;
    }
    if (count >= 1) setLevel(count);
}

// The retarget bonus is added before the factor: range 100, bonus 20 and factor 1.5 give 180 while
// retargeting and 150 otherwise. Any fraction is dropped.
int GVSkill::getRange() {
    const int reach = range + (retargeting ? retargetExtraRange : 0);
    return engine::truncateSaturating<int>(static_cast<float>(reach) * rangeFactor);
}

void GVSkill::multiplyRangeFactor(float x) {
    rangeFactor *= x;
    notifyInfoChanged();
}

// Takes back an earlier multiplyRangeFactor of the same `x`, which must not be zero.
void GVSkill::divideRangeFactor(float x) {
    rangeFactor /= x;
    notifyInfoChanged();
}

// A cooldown already running keeps its length; the factor takes effect at the next resetCooldown.
void GVSkill::multiplyCooldownFactor(float x) {
    cooldownFactor *= x;
    notifyInfoChanged();
}

void GVSkill::divideCooldownFactor(float x) {
    cooldownFactor /= x;
    notifyInfoChanged();
}

// Changes only a key the record already holds with a value that is not null; it does not add new
// ones.
void GVSkill::mergeData(const std::string& key, ValueMap map) {
    if (!has(data, key.c_str())) return;
    markRecordChanged();
    Value& entry = data[key];
    // The flag is read from the incoming map, which then replaces the entry whole, even one that
    // is not a map.
    if (boolOr(map, "merge_replace_skill", false)) {
        entry = std::move(map);
        return;
    }
    if (!skill_record::isMap(entry)) {
        engine::log("GVSkill: cannot merge a map into \"%s\", which is not a map", key.c_str());
        return;
    }
    entry = GVUtils::mergeValueMapsDeep(map, entry.asValueMap());
}

// Unlike mergeData it ignores "merge_replace_skill" and has no way to replace the entry whole.
void GVSkill::mergeDataShallow(const std::string& key, const ValueMap& map) {
    if (!has(data, key.c_str())) return;
    markRecordChanged();
    Value& entry = data[key];
    if (!skill_record::isMap(entry)) {
        engine::log("GVSkill: cannot merge a map into \"%s\", which is not a map", key.c_str());
        return;
    }
    entry = GVUtils::mergeValueMaps(map, entry.asValueMap());
}

void GVSkill::setDataValue(const std::string& key, ValueVector list) {
    if (!has(data, key.c_str())) return;
    data[key] = std::move(list);
    markRecordChanged();
}

// Fields that loadLevelValues filled from the record keep their old numbers until it runs again.
void GVSkill::assignDataValue(const std::string& key, const Value& value) {
    if (!has(data, key.c_str())) return;
    data[key] = value;
    markRecordChanged();
}

int GVSkill::getMaxLevel() const { return skill_record::intOr(data, "max_level", 0); }

// The price of the next level: at level 2 it reads the value for level 3. A record without a
// usable "cost" gives 0.
int GVSkill::getUpgradeCost() const {
    if (!hasLevelValue(data, "cost")) return 0;
    return engine::truncateSaturating<int>(GVUtils::getFloatForLevel(level + 1, get(data, "cost")));
}

std::string GVSkill::getUpgradeSound() const { return get(data, "upgrade_sound").asString(); }

void GVSkill::notifyInfoChanged() {
    GVGameObject* ownerObject = owner.get();
    if (isMain && ownerObject && ownerObject->isInfoShown()) ownerObject->postInfoChanged();
}

float GVSkill::getDamageMultiplier() const {
    if (boolOr(data, "override_damage_multiplier", false)) return 1.0f;
    GVGameObject* ownerObject = owner.get();
    return ownerObject ? ownerObject->getDamageFactor() : 1.0f;
}

// The amount grows with the level: a multiplier of 0.5 at level 3 gives 1.5. Owners that are not
// units gain nothing.
void GVSkill::addExperience() {
    GVGameObject* unit = ownerUnit.get();
    GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
    if (xpMultiplier == 0.0f || unit == nullptr || queries == nullptr) return;
    queries->gainExperience(unit, getId(), xpMultiplier * static_cast<float>(level));
}

// Each entry gets its own delay, and the Spawn runs them side by side, so the times count from the
// same moment: entries of 0.5 and 1.0 fire at 0.5 and 1.0 seconds, not at 0.5 and 1.5.
void GVSkill::runTriggeredSkills() {
    GVGameObject* ownerObject = owner.get();
    const Value& triggered = get(data, "triggered_skills");
    if (ownerObject == nullptr || !skill_record::isList(triggered)) return;
    std::vector<engine::FiniteTimeAction*> calls;
    // The calls run later, when skill or owner may be gone, so they carry the shared Life, a weak
    // owner and a copy of the id instead of `this`.
    std::shared_ptr<Life> life = life_;
    GVWeak<GVGameObject> target = ownerObject;
    for (const Value& entry : triggered.asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& map = entry.asValueMap();
        const std::string id = get(map, "skillId").asString();
        auto call = [life, target, id] {
            GVGameObject* object = target.get();
            if (life->skill && object) object->triggerSkill(id);
        };
        calls.push_back(engine::Sequence::create(
            engine::DelayTime::create(skill_record::floatOr(map, "action_time", 0.0f)),
            engine::CallFunc::create(std::move(call))));
    }
    if (calls.empty()) return;
    ownerObject->runAction(engine::Spawn::create(calls));
}

// A tower owner answers itself. For a unit owner the tower is asked of its holder when that is a
// unit too, otherwise of the unit itself. Any other owner, or a unit while no queries are
// installed, gives null.
GVGameObject* GVSkill::getOwnerTower() const {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return nullptr;
    if (ownerTower.is(ownerObject)) return ownerObject;
    GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
    if (queries == nullptr || !ownerUnit.is(ownerObject)) return nullptr;
    GVGameObject* holder = ownerObject->getHolder();
    return queries->getTower(holder && queries->isUnit(holder) ? holder : ownerObject);
}
