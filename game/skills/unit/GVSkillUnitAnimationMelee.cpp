/*
 * Deals melee damage to one victim or an area, in one or several hits per cast, and holds an
 * instakill variant. canStart finds a target and resets the per-cast state (damageFactor,
 * extraHitIndex); execAction then strikes and reschedules itself for each extra hit. A single hit
 * passes in turn through the victim's dodge, the miss roll, damage and modifier, effects, spiked
 * armor and the spawn on death. An area hit leaves the damage to the entities layer, which reports
 * units back through onAreaUnitHit. The instakill variant reuses the start check and target choice
 * but has its own setup, strike and finish.
 */
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"

#include <climits>

#include "engine/2d/ActionInterval.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitAnimationDodge.h"
#include "game/skills/unit/GVSkillUnitSpikedArmor.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

// The resolved stats "items" written as "stats_data" into a modifier
// description, or into each description of a list.
void insertStatsItems(Value& modifier, const Value& items) {
    // A modifier that is neither a map nor a list stays as it is, so an absent one remains NONE
    // and singleHit still skips it.
    if (skill_record::isMap(modifier)) {
        modifier.asValueMap()["stats_data"] = items;
    } else if (skill_record::isList(modifier)) {
        for (Value& entry : modifier.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
}

}  // namespace

GVSkillUnitAnimationMelee* GVSkillUnitAnimationMelee::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationMelee>(owner, std::move(record));
}

GVSkillUnitAnimationMelee::~GVSkillUnitAnimationMelee() = default;

bool GVSkillUnitAnimationMelee::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // Only the presence of the entry is noted here; loadLevelValues reads the delays themselves.
    hasExtraHits = has(data, "extra_hits");
    extraHitIndex = 0;
    damageType = get(data, "damage_type").asInt();
    const Value& sound = get(data, "melee_sound");
    meleeSound = skill_record::isMap(sound) ? sound.asValueMap()
                                            : ValueMap{{"id", Value("group_generic_combat")}};
    // A copy taken out of the record: the hits use this member, and applyStatsData changes it
    // without touching data.
    modifier = get(data, "modifier");
    if (skill_record::isMap(get(data, "area"))) {
        const ValueMap& area = get(data, "area").asValueMap();
        isArea = true;
        areaMaxUnits = skill_record::intOr(area, "max_units", 0);
        areaRadius = skill_record::floatOr(area, "range", 0.0f);
        areaCenterOffset = melee_effects::pointOf(get(area, "centerOffset"));
        decal = get(area, "decal");
        hitFx = get(area, "hit_fx");
    }
    // Set after the base init, so these values replace whatever it left in the two fields.
    castOnMoving = false;
    flipTowardTargetEnabled = true;
    onIdleBlock = boolOr(data, "on_idle_block", false);
    // Only an explicit false turns the pop off; a record that says nothing gets one of the default
    // pops below.
    if (has(data, "has_pop") && !get(data, "has_pop").asBool()) {
        hasPop = false;
        return true;
    }
    hasPop = true;
    GameSettings* settings = GameSettings::getInstance();
    if (skill_record::isMap(get(data, "pop"))) {
        ValueMap pop = get(data, "pop").asValueMap();
        // The resolved pop is written back into data once, so singleHit can use it at each blow
        // without resolving it again.
        data["pop"] = Value(settings->resolveDefinition(pop, 1));
    } else {
        const bool large = ownerObject != nullptr && ownerObject->getSizeClass() == 1;
        data["pop"] = Value(settings->getDefinition(large ? "pop_melee_large" : "pop_melee", 1));
    }
    return true;
}

void GVSkillUnitAnimationMelee::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    // The level's damage is the total for the cast, split evenly over the first hit and the extra
    // ones. Three extra hits give a share of 0.25, so a damage of 50 becomes 12.5 and is cut to 12
    // per hit, 48 in all. An "extra_hits" that is not a list leaves the share at 1.
    float share = 1.0f;
    if (skill_record::isList(get(data, "extra_hits"))) {
        extraHits = get(data, "extra_hits").asValueVector();
        share = 1.0f / static_cast<float>(extraHits.size() + 1);
    }
    if (has(data, "damage")) {
        damageMin = damageMax =
            engine::truncateSaturating<int>(share * GVUtils::getFloatForLevel(level, get(data, "damage")));
    } else {
        damageMin =
            engine::truncateSaturating<int>(share * GVUtils::getFloatForLevel(level, get(data, "damage_min")));
        damageMax =
            engine::truncateSaturating<int>(share * GVUtils::getFloatForLevel(level, get(data, "damage_max")));
    }
    ignoreArmorPoints = GVUtils::getIntForLevel(level, get(data, "ignore_armor_points"));
    // Without the entry the field keeps the value it already has.
    if (has(data, "penetration")) penetration = get(data, "penetration").asFloat();
}

// Calls the GVSkill check directly, not that of GVSkillUnitAnimation. A unit with block type 3
// gets its target from findTargets, any other must already be in melee. The call changes state:
// success resets the per-cast fields, and a failed search clears the unit's engaged and fighting
// flags.
bool GVSkillUnitAnimationMelee::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = getAnimatedUnit();
    if (unit == nullptr) return false;
    if (unit->getBlockType() != 3) return canMeleeAttack();
    if (findTargets()) {
        damageFactor = 1.0f;
        extraHitIndex = 0;
        return true;
    }
    unit->setEngaged(false);
    unit->setFighting(false);
    return false;
}

bool GVSkillUnitAnimationMelee::canMeleeAttack() {
    GVUnit* unit = getAnimatedUnit();
    if (unit == nullptr || !unit->isInMelee(false)) return false;
    if (onIdleBlock && !unit->shouldUseIdleBlock()) return false;
    // The victim may be null here; the two exclusions below then do not apply and the attack may
    // still start.
    GVUnit* victim = getMeleeTarget();
    if (hasExcludeModifierId && victim != nullptr && victim->hasModifierWithId(excludeModifierId)) {
        return false;
    }
    if (excludeBoss && victim != nullptr && (victim->isBoss() || victim->isWarlord())) {
        return false;
    }
    // A dodge in an earlier cast may have left a smaller factor, and its extra hits a higher
    // index. Both must start fresh, or the new cast would begin weakened and without its
    // experience and modifier.
    damageFactor = 1.0f;
    extraHitIndex = 0;
    return true;
}

// Asked again at each hit, so the extra hits follow a partner or target that changed during the
// cast, and the result may be null.
GVUnit* GVSkillUnitAnimationMelee::getMeleeTarget() const {
    GVUnit* unit = getAnimatedUnit();
    if (unit == nullptr) return nullptr;
    if (unit->getBlockType() == 3) return target ? target->getObject() : nullptr;
    return unit->getPartner();
}

bool GVSkillUnitAnimationMelee::isValidTarget(GVUnit* candidate) {
    GVUnit* unit = getAnimatedUnit();
    if (unit == nullptr || !GVSkill::isValidTarget(candidate)) return false;
    // Runs from the unit's target position to the candidate's anchor position, with no minimum
    // distance.
    return GVUtils::isInsideRange(unit->getTargetPosition(), candidate->getAnchorWorldPosition(),
                                  0.0f, unit->getRtsMeleeRange(), Vec2::ZERO);
}

void GVSkillUnitAnimationMelee::execAction() {
    GVUnit* unit = getAnimatedUnit();
    if (unit == nullptr) return;
    // The unit dies in place of striking: no damage, experience, extra hit or sound follows.
    if (boolOr(data, "death_on_melee", false)) {
        unit->die(true, true, true, true);
        return;
    }
    // The extra hits come back through this method with a higher index, so experience is given
    // once per cast.
    if (extraHitIndex == 0) addExperience();
    GVUnit* victim = getMeleeTarget();
    if (isArea) {
        areaHit();
    } else if (victim != nullptr && victim->isActive() && !victim->isDead()) {
        singleHit(victim);
    }
    // Each hit schedules the next, so a delay counts from the hit before it. With delays 0.2 and
    // 0.3 the blows fall at 0, 0.2 and 0.5 seconds, and at index 2 the chain stops. A victim that
    // dies meanwhile does not break the chain; those hits only find nobody to strike.
    if (hasExtraHits && extraHitIndex < static_cast<int>(extraHits.size())) {
        const float delay = extraHits[static_cast<size_t>(extraHitIndex)].asFloat();
        ++extraHitIndex;
        scheduleOn(unit, delay, [this] { execAction(); });
    }
    // A single hit dodged completely (factor 0) makes no sound.
    if (isArea || damageFactor > 0.0f) playSound(meleeSound);
}

// Needs a non-null animated unit, which execAction has checked. Without a layer no damage is done,
// but the decals and the effect are still placed.
void GVSkillUnitAnimationMelee::areaHit() {
    GVUnit* unit = getAnimatedUnit();
    GVLayerEntities* layer = GVLayerEntities::current();
    Vec2 offset = areaCenterOffset;
    // The offset is written for an unflipped unit: (20, 5) becomes (-20, 5) when it is flipped.
    if (unit->isFlippedX()) offset.x = -offset.x;
    const Vec2 centre = unit->getPosition() + offset;
    if (layer != nullptr) {
        // No "max_units" hits one unit; a negative count has no limit.
        const int most = areaMaxUnits == 0 ? 1 : (areaMaxUnits < 0 ? -1 : areaMaxUnits);
        layer->damageUnitsInArea(
            engine::truncateSaturating<int>(areaRadius), damageMin, damageMax, damageType,
            GVLayerEntities::getOpposingArmy(unit->getArmyType()), false, modifier, centre.x,
            centre.y, 0.0f, most, 0, nullptr, true,
            [this](GVUnit* hit, int damage) { onAreaUnitHit(hit, damage); }, level, unit, false);
    }
    if (skill_record::isList(decal)) {
        for (const Value& entry : decal.asValueVector()) {
            if (skill_record::isMap(entry)) createDecal(entry.asValueMap(), centre.x, centre.y);
        }
    } else if (skill_record::isMap(decal)) {
        createDecal(decal.asValueMap(), centre.x, centre.y);
    }
    if (!skill_record::isMap(hitFx)) return;
    const ValueMap resolved = melee_effects::resolve(hitFx, level);
    // With "use_hit_position" the effect belongs to the units struck, and onAreaUnitHit places it;
    // here it would appear a second time at the centre.
    if (boolOr(resolved, "use_hit_position", false)) return;
    const Vec2 at = has(resolved, "offset")
                        ? unit->getPosition() + melee_effects::pointOf(get(resolved, "offset"))
                        : centre;
    placeHitFx(resolved, at);
}

void GVSkillUnitAnimationMelee::singleHit(GVUnit* victim) {
    GVUnit* unit = getAnimatedUnit();
    // The dodge has to come first, because its factor goes into the amount computed below.
    if (GVSkillUnitAnimationDodge* dodge = victim->getDodgeSkill(); dodge && dodge->tryDodge()) {
        damageFactor = dodge->dodge();
    }
    if (hasPop) {
        const Value& pop = get(data, "pop");
        if (skill_record::isMap(pop)) {
            // Thrown before the miss roll, so a blow that misses can show a pop as well.
            melee_effects::spawnWithChance(pop.asValueMap(),
                                           victim->getHeadPosition() + Vec2(0.0f, 10.0f), 0.2f);
        }
    }
    const int roll = GVUtils::randomInt(damageMin, damageMax);
    // With a multiplier of 1.5, a roll of 20 and a factor of 0.25 the amount is 7.5, cut to 7.
    const int amount =
        engine::truncateSaturating<int>(getDamageMultiplier() * static_cast<float>(roll) * damageFactor);
    // A miss or a complete dodge skips both the damage and the modifier, while the effect, the
    // spikes and the spawn check below still run.
    if (!rollMissChance() && damageFactor != 0.0f) {
        victim->receiveDamage(
            amount, damageType, ignoreArmorPoints,
            [this](GVUnit* hit, int damage) { onDamageReceived(hit, damage); }, unit, penetration);
        // Only the first hit of a cast carries the modifier. If that one misses, the extra hits do
        // not make up for it.
        if (modifier.getType() != Value::Type::NONE && extraHitIndex == 0) {
            GVModifierFactory::getInstance()->applyModifiers(victim, modifier, level, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
        }
    }
    if (has(data, "hit_fx")) {
        const ValueMap resolved = melee_effects::resolve(get(data, "hit_fx"), level);
        Vec2 offset = melee_effects::pointOf(get(resolved, "offset"));
        if (unit->isFlippedX()) offset.x = -offset.x;
        const Vec2 base = boolOr(resolved, "use_hit_position", false) ? victim->getHitPosition()
                                                                      : unit->getPosition();
        placeHitFx(resolved, base + offset);
    }
    // The spikes answer the blow that was struck, whether it landed or not.
    if (GVSkillUnitSpikedArmor* spikes = victim->getSpikedArmorSkill(); spikes && unit) {
        spikes->reflectDamage(unit, amount);
    }
    // Checked after the damage, so that a victim killed by this very blow counts.
    if (has(data, "spawn_on_death") && victim->isDead()) spawnOnDeath(victim);
}

void GVSkillUnitAnimationMelee::placeHitFx(const ValueMap& resolved, const Vec2& point) {
    melee_effects::place(resolved, point);
}

// Handed to damageUnitsInArea as its callback. It acts only on a description with
// "use_hit_position", the case areaHit leaves out, so the effect is placed by one of the two and
// not by both.
void GVSkillUnitAnimationMelee::onAreaUnitHit(GVUnit* hit, int /*damage*/) {
    if (!skill_record::isMap(hitFx) || hit == nullptr) return;
    const ValueMap resolved = melee_effects::resolve(hitFx, level);
    if (!boolOr(resolved, "use_hit_position", false)) return;
    placeHitFx(resolved, hit->getHitPosition() + melee_effects::pointOf(get(resolved, "offset")));
}

void GVSkillUnitAnimationMelee::createDecal(const ValueMap& description, float x, float y) {
    melee_effects::placeDecal(melee_effects::resolve(Value(description), level), Vec2(x, y));
}

void GVSkillUnitAnimationMelee::onDamageReceived(GVUnit* hit, int damage) {
    GVSkill::onDamageReceived(hit, damage);
    if (!skill_record::isMap(get(data, "modifier_healing_self"))) return;
    ValueMap& healing = data["modifier_healing_self"].asValueMap();
    // The damage reported for the hit becomes the points to heal: 12 damage writes 12. The entry
    // in data is overwritten each time, so nothing adds up between hits. Area hits use another
    // callback and do not come through here.
    healing["healing_custom_points"] = Value(damage);
    if (GVGameObject* ownerObject = getOwner()) {
        GVModifierFactory::getInstance()->applyModifiers(ownerObject, Value(healing), level, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
}

// The base call goes first because statValues is read after it. The items go into the modifier
// member, which is what the hits hand to the factory.
void GVSkillUnitAnimationMelee::applyStatsData(ValueMap override) {
    GVSkillUnitAnimation::applyStatsData(std::move(override));
    if (statValues.empty() || !has(statValues, "items")) return;
    insertStatsItems(modifier, get(statValues, "items"));
}

// Spawns a unit for the attacker's army where the victim fell. Every condition present in the
// record must hold; an absent one does not restrict.
void GVSkillUnitAnimationMelee::spawnOnDeath(GVUnit* victim) {
    GVUnit* unit = getAnimatedUnit();
    GVLayerEntities* layer = GVLayerEntities::current();
    const Value& entry = get(data, "spawn_on_death");
    if (unit == nullptr || layer == nullptr || !skill_record::isMap(entry)) return;
    const ValueMap& spawn = entry.asValueMap();
    // The attacker's own distance counts: with 5 nodes left and 10 required, nothing is spawned.
    if (has(spawn, "safe_nodes_to_exit") &&
        static_cast<int64_t>(unit->getNodesLeft()) < get(spawn, "safe_nodes_to_exit").asInt()) {
        return;
    }
    if (boolOr(spawn, "exclude_hero", false) && victim->isHero()) return;
    if (skill_record::isMap(get(spawn, "custom_fills"))) {
        for (const auto& [name, wanted] : get(spawn, "custom_fills").asValueMap()) {
            if (!victim->hasStateValue(name, wanted.asBool() ? 1 : 0)) return;
        }
    }
    if (has(spawn, "chance") && GVUtils::randomUnit() > get(spawn, "chance").asFloat()) return;
    const std::string type = get(spawn, "unit").asString();
    // On a path the new unit takes the victim's path, lane and node and starts at its death
    // position; otherwise it is placed freely at the victim's target position.
    if (boolOr(spawn, "walk_type_on_path", false)) {
        const gvDataPath place = victim->getPathPosition(false, 0);
        const Vec2 at = victim->getDeathPosition();
        layer->spawnUnit(type, packPathAndLane(place.path, place.subpath), place.node, unit->getArmyType(), 0, true, 0, at.x, at.y,
                         boolOr(spawn, "without_gold", false), "spawn");
    } else {
        const Vec2 at = victim->getTargetPosition();
        layer->spawnFreeUnit(type, unit->getArmyType(), true, 0, "spawn", 1, at.x, at.y);
    }
    // Reached only after a spawn. A record whose "custom_fills" wants this state set will then
    // refuse the same victim another time.
    victim->setStateValue("canSpawnOnDeath", 0);
}

// A unit no longer blocked by an enemy plays its end animation first, and the skill stays
// unfinished until that is over. If the animation cannot be created, the length stays 0 and the
// finish is still scheduled.
void GVSkillUnitAnimationMelee::finish() {
    GVUnit* unit = getAnimatedUnit();
    if (unit != nullptr && !unit->isBlockedByEnemy() && !endAnimation.empty()) {
        firstTimeAnimation = configuredFirstTimeAnimation;
        auto* animate =
            dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction(endAnimation));
        float length = 0.0f;
        if (animate != nullptr) {
            length = animate->getDuration();
            unit->runAction(animate);
        }
        // The callback goes to the base finish; calling this override again would start the end
        // animation once more.
        scheduleOn(unit, length, [this] { GVSkillUnitAnimation::finish(); });
        return;
    }
    GVSkillUnitAnimation::finish();
}

// --- Instakill ---

GVSkillUnitAnimationMeleeInstakill* GVSkillUnitAnimationMeleeInstakill::create(GVGameObject* owner,
                                                                               ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationMeleeInstakill>(owner, std::move(record));
}

// Starts from GVSkillUnitAnimation::init and passes over the plain melee one, so area, modifier,
// extra hits and default pop are not read from the record. Without "melee_sound" the sound map
// stays empty.
bool GVSkillUnitAnimationMeleeInstakill::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    const Value& sound = get(data, "melee_sound");
    meleeSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    castOnMoving = false;
    flipTowardTargetEnabled = true;
    return true;
}

void GVSkillUnitAnimationMeleeInstakill::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    lifeActivation = GVUtils::getFloatForLevel(level, get(data, "life_activation"));
}

// Asks only for melee contact. It leaves damageFactor and extraHitIndex alone, which this class's
// execAction does not read.
bool GVSkillUnitAnimationMeleeInstakill::canMeleeAttack() {
    GVUnit* unit = getAnimatedUnit();
    return unit != nullptr && unit->isInMelee(false);
}

bool GVSkillUnitAnimationMeleeInstakill::canStart() {
    if (!GVSkillUnitAnimationMelee::canStart()) return false;
    GVUnit* victim = getMeleeTarget();
    if (victim == nullptr) return false;
    // Tested here because canMeleeAttack above has no boss check and the search for block type 3
    // bypasses it anyway.
    if (excludeBoss && (victim->isBoss() || victim->isWarlord())) return false;
    // Keeps the division below from dividing by zero.
    if (victim->getMaxHealth() <= 0) return false;
    const float share =
        static_cast<float>(victim->getHealth()) / static_cast<float>(victim->getMaxHealth());
    // Strictly below the threshold: with 0.25, a victim at 20 of 100 health qualifies and one at
    // 25 of 100 does not.
    return share < lifeActivation;
}

void GVSkillUnitAnimationMeleeInstakill::execAction() {
    GVUnit* unit = getAnimatedUnit();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr) return;
    addExperience();
    GVUnit* victim = getMeleeTarget();
    if (boolOr(data, "target_all_blocked_units", false)) {
        if (layer != nullptr) {
            const int army = GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy);
            // Used as a walk over the army, not as a count: the callback kills each unit whose
            // partner is the attacker and returns false, so no unit is counted and the result is
            // ignored.
            layer->countUnits(
                army, INT_MAX,
                [unit](GVUnit* candidate) {
                    if (candidate->getPartner() == unit) candidate->instakill(false, true, nullptr);
                    return false;
                },
                nullptr, false);
        }
    } else if (victim != nullptr && victim->isActive() && !victim->isDead()) {
        if (skill_record::isMap(get(data, "pop"))) {
            // init does not resolve the pop in this class, so it happens at the strike. A pop
            // without "chance" appears with 0.2.
            ValueMap pop = get(data, "pop").asValueMap();
            data["pop"] = Value(GameSettings::getInstance()->resolveDefinition(pop, 1));
            const ValueMap& resolved = get(data, "pop").asValueMap();
            melee_effects::spawnWithChance(resolved, victim->getTargetPosition(),
                                           skill_record::floatOr(resolved, "chance", 0.2f));
        }
        victim->dieWithDeathConfig("fx_unit_explode", nullptr);
    }
    playSound(meleeSound);
}

// Goes straight to the GVSkillUnitAnimation finish, so the end animation of the plain melee skill
// is not played.
void GVSkillUnitAnimationMeleeInstakill::finish() {
    GVSkillUnitAnimation::finish();
}
