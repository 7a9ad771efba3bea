/*
 * Implements unit skills that act on their owner, or on units around it, when a cooldown, a hit or
 * a death calls for it. The cooldown-driven ones restart their cooldown at the start, do one piece
 * of work and return without finish(). The health-threshold skill is different: a damage callback
 * starts it, and it then runs its animation and its delayed action side by side. Settings come
 * from the skill record, and some are replaced by level values or by the skill's custom data.
 * Units that may die during a call are retained around it.
 */
#include "game/skills/movement/passive/GVDamageReactionSkills.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/tower/GVSkillTowerAttachUnit.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSelfDamageOverTime)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitSwapModifiers)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitDataOnDamaged)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitModifierOnSelf)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitPassiveInstakill)
VELMORA_DEFINE_SKILL_CREATE(SkillUnitPassiveSound)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveDettachFromTower)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveMovePositionsOnIdleBlock)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveRefreshRecentlyDamaged)

namespace {

// Gives null for a null object as well as for one that is not a unit, so callers need a single
// check.
GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

Vec2 pointOf(const Value& value) {
    if (!skill_record::isMap(value)) return Vec2();
    const ValueMap& map = value.asValueMap();
    return Vec2(skill_record::floatOr(map, "x", 0.0f), skill_record::floatOr(map, "y", 0.0f));
}

// A modifier record (or list) with the skill's resolved "items" as its
// "stats_data", when the skill has any.
Value withItems(Value description, const ValueMap& custom) {
    // The description is a by-value parameter, so the items are put into this function's own value
    // and the skill's record keeps its modifier as written.
    if (!custom.empty() && has(custom, "items")) tower_shot_effects::insertStatsItems(description, get(custom, "items"));
    return description;
}

}  // namespace

// --- damage over time ---

void GVSkillUnitSelfDamageOverTime::loadLevelValues() {
    GVSkill::loadLevelValues();
    // Read again whenever level values are loaded, so the damage follows the level; start() uses
    // the stored number.
    damagePerStart = GVUtils::getIntForLevel(level, get(data, "damage_over_time"));
}

void GVSkillUnitSelfDamageOverTime::start() {
    resetCooldown();
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    // The damage can kill the owner, and this may drop its last reference. The retain keeps the
    // unit valid for the isDead() check and setRemoved().
    unit->retain();
    unit->receiveDamage(damagePerStart, 3, 0, nullptr, nullptr, 0.0f);
    if (unit->isDead()) unit->setRemoved(true);
    unit->release();
}

// --- swap modifiers ---

bool GVSkillUnitSwapModifiers::init(GVGameObject* ownerObject, ValueMap record) {
    // The first change comes on the first update, also after the owner's
    // level reloads the cooldown.
    record["first_cooldown_clear"] = true;
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Anything other than a list counts as an empty one; start() then just restarts the cooldown.
    modifiers = skill_record::isList(get(data, "modifiers")) ? get(data, "modifiers").asValueVector()
                                                             : ValueVector{};
    nextIndex = 0;
    currentId.clear();
    // Set after the base init, so that nothing it loads can overwrite the cleared cooldown or the
    // type below.
    cooldownRemaining = 0.0f;
    type = GVSkillTypeCustomCancel;
    return true;
}

void GVSkillUnitSwapModifiers::start() {
    resetCooldown();
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    // The old modifier goes before the new one is applied. With a single entry in the list both
    // have the same id, and removing afterwards would take off the one just put on.
    if (!currentId.empty()) self->removeModifierById(currentId);
    if (modifiers.empty()) return;
    const Value& next = modifiers[static_cast<size_t>(nextIndex)];
    GVModifierFactory::getInstance()->applyModifiers(self, next, 1, 0, GVModifierFactory::kNoArmy,
                                                     nullptr);
    currentId = skill_record::isMap(next) ? get(next.asValueMap(), "id").asString() : std::string();
    // The index wraps within the list: with three entries it runs 0, 1, 2, 0. This keeps the
    // unchecked access above in range, provided the list doesn't shrink after init.
    nextIndex = (nextIndex + 1) % static_cast<int>(modifiers.size());
}

// --- data on damaged ---

bool SkillUnitDataOnDamaged::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Registers for the owner's hits; onReceiveDamage is the way in for this skill.
    if (GVUnit* unit = asUnit(ownerObject)) unit->addDamageListener(this);
    healthThreshold = skill_record::floatOr(data, "hp_threshold_percentage", 0.0f);
    return true;
}

void SkillUnitDataOnDamaged::onReceiveDamage(int /*damage*/) {
    GVUnit* unit = asUnit(getOwner());
    // The dummy flag doubles as the mark that the skill has fired. The check for a maximum above 0
    // also protects the division below.
    if (dummy || unit == nullptr || unit->isDead() || unit->getMaxHealth() <= 0) return;
    const float share =
        static_cast<float>(unit->getHealth()) / static_cast<float>(unit->getMaxHealth());
    // With a threshold of 0.25 and a maximum of 200, health 51 gives 0.255 and nothing happens,
    // while health 50 gives 0.25 and fires. With the default of 0, a unit that still has health
    // doesn't trigger it.
    if (share > healthThreshold) return;
    // Must come before start(), or the skill would be cancelled along with the others. The unit
    // also leaves its block and can't be blocked again unless something turns that back on, such
    // as "can_be_blocked" in execAction().
    unit->cancelAllSkills(true);
    unit->releaseBlock();
    unit->setCanBeBlocked(false);
    start();
    dummy = true;
}

void SkillUnitDataOnDamaged::start() {
    GVSkill::start();
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    const std::string animation = get(data, "animation_start").asString();
    if (!animation.empty()) {
        // A Sequence needs a finite-time action. If the unit gives none for this name, the skill
        // ends through the zero-delay call, as it does without an animation.
        auto* animate = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction(animation));
        if (animate != nullptr) {
            unit->runAction(engine::Sequence::create(
                animate, engine::CallFunc::create(guardCall([this] { finish(); }))));
        } else {
            scheduleOn(unit, 0.0f, [this] { finish(); });
        }
    } else {
        // Finishing through a scheduled call rather than directly lets the rest of start() set up
        // the action while the skill is still running.
        scheduleOn(unit, 0.0f, [this] { finish(); });
    }
    // Off the unit's own actions, which stop when it goes idle; still gone
    // with a cancel, a stun or its death.
    scheduleWhileOwnerActs(skill_record::floatOr(data, "action_time", 0.0f),
                           [this] { execAction(); });
}

// Runs an action on each of the owner's skills whose id is in the list under this key. A missing
// list or an unknown id is passed over. The action is a plain function pointer, so the lambdas
// given to it can't capture anything.
void SkillUnitDataOnDamaged::forEachNamedSkill(const char* key, void (*action)(GVSkill*)) {
    GVGameObject* self = getOwner();
    const Value& ids = get(data, key);
    if (self == nullptr || !skill_record::isList(ids)) return;
    for (const Value& id : ids.asValueVector()) {
        if (GVSkill* skill = self->getSkill(id.asString())) action(skill);
    }
}

// Applies the new data. Most settings are touched only when their key is present, so a record can
// change one trait and leave the others as they were.
void SkillUnitDataOnDamaged::execAction() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    if (has(data, "anim_walk_prefix")) unit->setWalkPrefix(get(data, "anim_walk_prefix").asString());
    if (has(data, "speed_factor")) {
        // Multiplies the current factor instead of replacing it: 1.2 with a "speed_factor" of 0.5
        // becomes 0.6.
        unit->setSpeedFactor(unit->getSpeedFactor() * get(data, "speed_factor").asFloat());
    }
    if (has(data, "can_be_blocked")) unit->setCanBeBlocked(get(data, "can_be_blocked").asBool());
    if (has(data, "flying")) unit->setFlying(get(data, "flying").asBool());
    // The order of the four lists matters. A skill in both unlock lists ends with its unlock
    // removed, and the skills to run are started before any dummy flag is cleared.
    forEachNamedSkill("run_unlockable_skills", [](GVSkill* s) { s->applyUnlock(); });
    forEachNamedSkill("lock_unlockable_skills", [](GVSkill* s) { s->removeUnlock(); });
    forEachNamedSkill("run_skills", [](GVSkill* s) { s->start(); });
    forEachNamedSkill("undummy_skills", [](GVSkill* s) { s->setDummy(false); });
    // Starts from the unit's current points and writes the whole set back at the end, so points
    // without a key keep their values.
    GVUnit::BodyPoints points = unit->getBodyPoints();
    if (has(data, "hit_position")) points.hit = pointOf(get(data, "hit_position"));
    if (has(data, "head_position")) points.head = pointOf(get(data, "head_position"));
    if (has(data, "modifier_position")) points.modifier = pointOf(get(data, "modifier_position"));
    if (has(data, "life_bar")) {
        points.healthBar = GVUtils::offsetFromAnchor(
            unit, 0.0f, skill_record::floatOr(get(data, "life_bar").asValueMap(), "y", 0.0f));
    }
    if (has(data, "foot_position")) points.foot = pointOf(get(data, "foot_position"));
    unit->setBodyPoints(points);
    GVStage* scene = GVStage::current();
    if (skill_record::boolOr(data, "shake", false)) {
        if (scene != nullptr) scene->asNode()->runAction(GVShake::create(0.3f, 2.0f, 2.0f));
        if (GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer()) {
            player->playSound("vl_sfx_deepexplosion");
        }
    }
    if (has(data, "sound_action")) {
        if (GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer()) {
            player->playSound(get(data, "sound_action").asString());
        }
    }
    GVLayerEntities* layer = GVLayerEntities::current();
    // Every unit of the army inside the area (-1: no count limit).
    if (skill_record::isMap(get(data, "damage_area")) && layer != nullptr) {
        const ValueMap& area = get(data, "damage_area").asValueMap();
        const Vec2 at = unit->getPosition();
        layer->damageUnitsInArea(skill_record::intOr(area, "area", 0),
                                 skill_record::intOr(area, "min_damage", 0),
                                 skill_record::intOr(area, "max_damage", 0), 3,
                                 GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy),
                                 false, Value(), at.x, at.y, 0.0f, -1, 0, nullptr, true, nullptr,
                                 0, nullptr, false);
    }
}

// --- modifier on self ---

void SkillUnitModifierOnSelf::start() {
    // Comes before the checks, so a skill without a modifier also waits a full cooldown before it
    // is tried again.
    resetCooldown();
    GVGameObject* self = getOwner();
    if (self == nullptr || !has(data, "modifier_on_self")) return;
    GVModifierFactory::getInstance()->applyModifiers(
        self, withItems(get(data, "modifier_on_self"), getCustomData()), level, 0,
        GVModifierFactory::kNoArmy, nullptr);
}

// --- instakill ---

bool SkillUnitPassiveInstakill::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    damage = skill_record::intOr(data, "damage", 0);
    damageMin = skill_record::intOr(data, "damage_min", 0);
    damageMax = skill_record::intOr(data, "damage_max", 0);
    return true;
}

void SkillUnitPassiveInstakill::loadLevelValues() {
    GVSkill::loadLevelValues();
    const ValueMap custom = getCustomData();
    // Without custom damage values the numbers from init() stay, including a damage that hit() has
    // already drawn.
    if (!has(custom, "damage") && !has(custom, "damage_min") && !has(custom, "damage_max")) return;
    for (ValueMap* record : {&data, &baseData}) {
        for (const char* key : {"damage", "damage_min", "damage_max"}) {
            // Old keys are erased from both records even when the custom data lacks them. A record
            // with "damage" 50 and custom bounds of 10 and 20 thus loses the 50 and draws from the
            // bounds.
            record->erase(key);
            if (has(custom, key)) (*record)[key] = get(custom, key).asInt();
        }
    }
    // Also discards a damage drawn earlier, so after new bounds the next hit draws again. A custom
    // "damage" of 30 alone sets both bounds to 30.
    damage = skill_record::intOr(custom, "damage", 0);
    damageMin = damageMax = damage;
    if (has(custom, "damage_min")) damageMin = get(custom, "damage_min").asInt();
    if (has(custom, "damage_max")) damageMax = get(custom, "damage_max").asInt();
}

// Adds a distance check to the base rules, from 0 to the skill's range around the owner. start()
// applies it to each unit the scan offers.
bool SkillUnitPassiveInstakill::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const float width = static_cast<float>(getRange());
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f, width, Vec2());
}

bool SkillUnitPassiveInstakill::canStart() {
    GVGameObject* self = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkill::canStart() || self == nullptr || layer == nullptr) return false;
    // One fitting unit is enough. Without one the skill doesn't start, so its cooldown isn't spent
    // on an empty field.
    return layer->hasAtLeastUnits(GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy), 1,
                                  targetFilter, false);
}

void SkillUnitPassiveInstakill::start() {
    resetCooldown();
    GVGameObject* self = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (self == nullptr || layer == nullptr) return;
    // The scene's scan: units in play and targetable, outside the path's
    // margins, each hit as the filter passes it (the scan walks a copy).
    layer->countUnits(GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy), 0,
                      [this](GVUnit* unit) {
                          if (!isValidTarget(unit)) return false;
                          // hit() may kill the unit, so it is held until the call is over.
                          unit->retain();
                          hit(unit);
                          unit->release();
                          return true;
                      },
                      nullptr, false);
}

void SkillUnitPassiveInstakill::hit(GVUnit* unit) {
    // The draw is stored in the field, so later units and later starts get the same damage until
    // level values reset it.
    if (damage == 0) damage = GVUtils::randomInt(damageMin, damageMax);
    // With damage 40, a unit at 41 health takes the hit and keeps 1, while one at 40 dies with the
    // death effect. A damage still 0 after the draw also kills outright.
    if (damage != 0 && damage < unit->getHealth()) {
        unit->receiveDamage(damage, 0, 0, nullptr, nullptr, 0.0f);
    } else {
        unit->dieWithDeathConfig("instakill_fx", nullptr);
    }
    GVGameObject* self = getOwner();
    // Applied per unit hit, not per start: three units hit in one scan mean three applications to
    // the owner.
    if (self != nullptr && has(data, "modifier_on_self")) {
        GVModifierFactory::getInstance()->applyModifiers(
            self, withItems(get(data, "modifier_on_self"), getCustomData()), level, 0,
            GVModifierFactory::kNoArmy, nullptr);
    }
}

// --- sound ---

void SkillUnitPassiveSound::start() {
    resetCooldown();
    if (!getStartSound().empty()) playSound(getStartSound());
}

// --- detach from tower ---

bool GVSkillUnitPassiveDettachFromTower::onDeath(bool /*flag*/) {
    GVUnit* unit = asUnit(getOwner());
    GVGameObject* spawner = unit != nullptr ? unit->getSpawnedBy() : nullptr;
    if (spawner == nullptr) return true;
    if (auto* attach =
            dynamic_cast<GVSkillTowerAttachUnit*>(spawner->getSkill(get(data, "skill_id").asString()))) {
        attach->detachUnit();
    }
    return true;
}

// --- health bar on idle block ---

bool GVSkillUnitPassiveMovePositionsOnIdleBlock::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    barMoved = false;
    // Lets the skill go on updating while disabled, so the bar can still follow the block state.
    updateWhileDisabled = true;
    return true;
}

// Does its work as a side effect of the start check and returns false on every path, so start() is
// not reached through it.
bool GVSkillUnitPassiveMovePositionsOnIdleBlock::canStart() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return false;
    const bool held = unit->shouldUseIdleBlock();
    // Acts on changes only: for a held state of no, yes, yes, no, the bar is handled at the second
    // and fourth check. barMoved is updated even when there is no bar or no "life_bar_y".
    if (held == barMoved) return false;
    barMoved = held;
    GVHealthBar* bar = unit->getHealthBar();
    if (bar == nullptr || !has(data, "life_bar_y")) return false;
    float y = skill_record::floatOr(data, "life_bar_y", 0.0f);
    if (!held) {
        // On release the height comes from the unit's own record, or is 0 when that has no
        // "life_bar" map.
        const Value& own = unit->getData()["life_bar"];
        y = skill_record::isMap(own) ? skill_record::floatOr(own.asValueMap(), "y", 0.0f) : 0.0f;
    }
    bar->setPosition(GVUtils::offsetFromAnchor(unit, 0.0f, y));
    return false;
}

// --- recently damaged ---

bool GVSkillUnitPassiveRefreshRecentlyDamaged::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    overrideOtherSkill = true;
    // Gives the unit a pointer to this skill, so that the unit's side can reach the cooldown when
    // it is hit; nothing in this class restarts it on a hit.
    if (GVUnit* unit = asUnit(ownerObject)) unit->setRecentlyDamagedSkill(this);
    return true;
}

void GVSkillUnitPassiveRefreshRecentlyDamaged::start() {
    if (GVUnit* unit = asUnit(getOwner())) unit->clearDamagedRecently();
    resetCooldown();
}
