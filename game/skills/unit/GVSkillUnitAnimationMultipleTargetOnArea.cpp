/*
 * Finds the valid units of an army in an area and strikes them with modifiers, damage or instant
 * death. canStart chooses a side and stores it in sideMode; getCenterOffset turns that into the
 * offset which the range test, the decal, the objects and the owner's facing share. execAction
 * passes isValidAreaTarget to the layer's count, so units are hit while they are being counted,
 * and hitDeferredTargets then fills the places left. hitUnderWay and usePredictedNode make
 * isValidTarget judge differently during the hit than during the search. The heal and both-armies
 * variants override the filters or the effect and keep this flow.
 */
#include "game/skills/unit/GVSkillUnitAnimationMultipleTargetOnArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

// A copy of a modifier description (or list) with `items` as the
// "stats_data" of each description.
Value withStatsItems(const Value& modifier, const Value& items) {
    // Working on a copy leaves the skill's record unchanged, so items from one cast do not stay in
    // it for the next.
    Value copy = modifier;
    if (skill_record::isMap(copy)) {
        copy.asValueMap()["stats_data"] = items;
    } else if (skill_record::isList(copy)) {
        for (Value& entry : copy.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
    return copy;
}

}  // namespace

GVSkillUnitAnimationMultipleTargetOnArea* GVSkillUnitAnimationMultipleTargetOnArea::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationMultipleTargetOnArea>(owner, std::move(record));
}

GVSkillUnitAnimationMultipleTargetOnArea::~GVSkillUnitAnimationMultipleTargetOnArea() = default;

bool GVSkillUnitAnimationMultipleTargetOnArea::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    minUnits = skill_record::intOr(data, "min_units", 1);
    lookForward = boolOr(data, "look_forward", false);
    preferBetterTargets = boolOr(data, "prefer_better_targets", false);
    // Only the parts of the area damage that do not depend on the level are read here;
    // loadLevelValues reads the amounts.
    if (skill_record::isMap(get(data, "area_damage"))) {
        const ValueMap& area = get(data, "area_damage").asValueMap();
        damageType = get(area, "damage_type").asInt();
        ignoreArmorPoints = skill_record::intOr(area, "ignore_armor_points", 0);
    }
    sideMode = 0;
    if (has(data, "center_offset"))
        centerOffset = melee_effects::pointOf(get(data, "center_offset"));
    dontFlipOffsetY = boolOr(data, "dont_flip_offset_y", false);
    areaInstakill = boolOr(data, "area_instakill", false);
    hasRange = has(data, "range");
    excludeByModifierKey = boolOr(data, "exclude_targets_by_modifier_key", false);
    return true;
}

void GVSkillUnitAnimationMultipleTargetOnArea::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    if (!skill_record::isMap(get(data, "area_damage"))) return;
    const ValueMap& area = get(data, "area_damage").asValueMap();
    // The first form found wins: a fixed "damage", then a share of the victim's health, then a
    // range. A fixed damage of 40 sets both bounds to 40, so the roll in dealAreaDamage can only
    // give 40.
    if (has(area, "damage")) {
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(area, "damage"));
    } else if (has(area, "hp_damage_factor")) {
        hpDamageFactor = GVUtils::getFloatForLevel(level, get(area, "hp_damage_factor"));
    } else {
        damageMin = GVUtils::getIntForLevel(level, get(area, "damage_min"));
        damageMax = GVUtils::getIntForLevel(level, get(area, "damage_max"));
    }
}

// For an offset of (80, 20), side 1 gives (-80, -20), or (-80, 20) with "dont_flip_offset_y", and
// side 2 gives (80, 20). Side 0 is centred on the owner.
Vec2 GVSkillUnitAnimationMultipleTargetOnArea::getCenterOffset() const {
    switch (sideMode) {
        case 1:
            return Vec2(-centerOffset.x, dontFlipOffsetY ? centerOffset.y : -centerOffset.y);
        case 2:
            return centerOffset;
        default:
            return Vec2::ZERO;
    }
}

int GVSkillUnitAnimationMultipleTargetOnArea::targetArmyOfOwner() const {
    GVGameObject* ownerObject = getOwner();
    return GVLayerEntities::getTargetArmy(ownerObject ? ownerObject->getArmyType() : 1, targetArmy);
}

bool GVSkillUnitAnimationMultipleTargetOnArea::canStart() {
    if (!GVSkill::canStart()) return false;
    // The nodes must be up to date before the count below, because isTargetAhead compares
    // candidates with them.
    if (lookForward) updateLookForwardNodes();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return false;
    const int army = targetArmyOfOwner();
    auto enough = [&] { return layer->hasAtLeastUnits(army, minUnits, targetFilter, false); };
    if (centerOffset != Vec2::ZERO) {
        // sideMode is set before each count because the range test reads it through
        // getCenterOffset. When both sides hold enough units the mirrored one is kept, and
        // execAction and flipTowardTarget later use the side left here.
        sideMode = 1;
        if (enough()) return true;
        sideMode = 2;
        return enough();
    }
    sideMode = 0;
    return enough();
}

void GVSkillUnitAnimationMultipleTargetOnArea::updateLookForwardNodes() {
    GVGameObject* ownerObject = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (ownerObject == nullptr || layer == nullptr) return;
    const Vec2 here = ownerObject->getPosition();
    // The node search is repeated only after the owner has moved; an owner that stands still
    // reuses the list from its last search.
    if (here == lookForwardOrigin) return;
    lookForwardNodes = layer->findPathNodes(here, 25, false, false, 0, false, true);
    lookForwardOrigin = here;
}

bool GVSkillUnitAnimationMultipleTargetOnArea::isValidTarget(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // getRange is virtual and grows by "extra_range" once the hit is under way, so this same test
    // reaches further in execAction than in canStart.
    if (hasRange &&
        !GVUtils::isInsideRange(ownerObject->getAnchorWorldPosition() + getCenterOffset(),
                                unit->getAnchorWorldPosition(), 0.0f,
                                static_cast<float>(getRange()), Vec2::ZERO)) {
        return false;
    }
    // A skill that neither damages nor kills has only its modifiers to offer, so a unit that can
    // take none of them is no target. With damage or instant kill, such a unit still counts.
    if (damageMax == 0 && hpDamageFactor == 0.0f && !areaInstakill && !canReceiveModifiers(unit)) {
        return false;
    }
    // The look-ahead test comes last because it has a side effect: it stores the position to turn
    // to, which should come from a unit that passed the tests above.
    return !lookForward || isTargetAhead(unit);
}

bool GVSkillUnitAnimationMultipleTargetOnArea::isTargetAhead(GVUnit* candidate) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // The search before a cast judges where the candidate is predicted to be; isValidAreaTarget
    // clears the flag, so the hit itself goes by the candidate's present place on the path.
    const gvDataPath place = usePredictedNode ? candidate->predictPathPosition(true, 0.7f)
                                              : candidate->getPathPosition(true, 0);
    bool ahead = false;
    // An owner that walks the path compares node numbers directly: from node 12, a unit on the
    // same path at node 15 is ahead, and one at node 12 is not.
    if (unit != nullptr && unit->getWalkType() == GVUnit::WalkPath) {
        ahead = place.path == unit->getPathIndex() && place.node > unit->getNodeIndex();
    } else {
        // For other owners the candidate must still have one of the nearby nodes before it on the
        // same path. With a nearby node 30, a unit at node 22 is ahead and one at node 30 is not,
        // unless a later nearby node exists.
        ahead = std::any_of(lookForwardNodes.begin(), lookForwardNodes.end(),
                            [&](const gvDataPath& near) {
                                return near.path == place.path && near.node > place.node;
                            });
    }
    if (ahead) lookForwardTargetPos = candidate->getAnchorWorldPosition();
    return ahead;
}

// In a list, one entry the unit can take is enough, even if the others are ruled out by key or id.
// A missing modifier gives false.
bool GVSkillUnitAnimationMultipleTargetOnArea::canReceiveModifiers(GVUnit* candidate) {
    const Value& description = get(data, "modifier");
    auto qualifies = [&](const ValueMap& entry) {
        if (excludeByModifierKey && candidate->hasModifierWithKey(get(entry, "key").asString())) {
            return false;
        }
        return candidate->isKeyAllowed(get(entry, "id").asString());
    };
    if (skill_record::isList(description)) {
        for (const Value& entry : description.asValueVector()) {
            if (skill_record::isMap(entry) && qualifies(entry.asValueMap())) return true;
        }
        return false;
    }
    return skill_record::isMap(description) && qualifies(description.asValueMap());
}

int GVSkillUnitAnimationMultipleTargetOnArea::getRange() {
    // With a range of 100 and an extra of 20, targets are searched within 100 but hit within 120,
    // so a unit that steps slightly out during the animation can still be struck.
    const int extra = hitUnderWay ? get(data, "extra_range").asInt() : 0;
    return GVSkill::getRange() + extra;
}

Vec2 GVSkillUnitAnimationMultipleTargetOnArea::basePoint(bool realPosition) const {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return Vec2::ZERO;
    return realPosition ? ownerObject->getAnchorWorldPosition() : ownerObject->getPosition();
}

void GVSkillUnitAnimationMultipleTargetOnArea::execAction() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (skill_record::isMap(get(data, "loop_sound"))) {
        playSoundWhileActive(get(data, "loop_sound").asValueMap());
    }
    addExperience();
    // Units put aside in an earlier cast and never hit may still be listed, so the list starts
    // empty each time.
    deferredTargets.clear();
    // Must be set before the count, so that the extra range applies to the hit pass.
    hitUnderWay = true;
    // The hit pass and the effects below may take the owner out of play.
    retain();
    if (GVLayerEntities* layer = GVLayerEntities::current()) {
        // The predicate does the hitting, so this call is the attack itself and not just a count.
        // The second callback receives the number of units hit and may add deferred ones.
        layer->countUnits(
            targetArmyOfOwner(), skill_record::intOr(data, "max_units", 0),
            [this](GVUnit* unit) { return isValidAreaTarget(unit); },
            [this](int hitCount) { hitDeferredTargets(hitCount); }, false);
    }
    // Read once after the hits, so that the decal and all objects share the side chosen in
    // canStart.
    const Vec2 offset = getCenterOffset();
    if (has(data, "decal")) {
        const ValueMap definition = melee_effects::resolve(get(data, "decal"), level);
        melee_effects::placeDecal(
            definition, basePoint(boolOr(data, "decal_use_real_position", false)) + offset);
    }
    if (skill_record::isList(get(data, "objects"))) {
        for (const Value& entry : get(data, "objects").asValueVector()) {
            const ValueMap definition = melee_effects::resolve(entry, level);
            const Value& positions = get(definition, "positions");
            if (!skill_record::isList(positions)) continue;
            std::vector<Vec2> points;
            for (const Value& position : positions.asValueVector()) {
                if (!skill_record::isMap(position)) continue;
                const ValueMap& point = position.asValueMap();
                // Each position is relative: the owner's point, plus the area's offset, plus the
                // entry's own offset. The entry itself chooses which of the owner's two points it
                // starts from.
                points.push_back(basePoint(boolOr(point, "position_use_real_position", false)) + offset +
                                 melee_effects::pointOf(position));
            }
            // A small random spread keeps the objects from stacking.
            if (GVStage* scene = GVStage::current()) scene->createCommonObjectsAt(definition, points, 5);
        }
    }
    // The owner gets the modifier once per cast, whether or not any unit was hit.
    if (boolOr(data, "add_to_self", false) && has(data, "modifier")) {
        Value description = get(data, "modifier");
        if (!statValues.empty() && has(statValues, "items")) {
            description = withStatsItems(description, get(statValues, "items"));
        }
        GVModifierFactory::getInstance()->applyModifiers(ownerObject, description, level, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    // Pairs with the retain above. An early return added between the two would leak a reference to
    // the skill.
    release();
}

bool GVSkillUnitAnimationMultipleTargetOnArea::isValidAreaTarget(GVUnit* candidate) {
    // The flag is lowered only for this one test and raised again on both ways out, because
    // searches outside the hit pass expect prediction.
    usePredictedNode = false;
    if (!isValidTarget(candidate)) {
        usePredictedNode = true;
        return false;
    }
    usePredictedNode = true;
    const Value& description = get(data, "modifier");
    // Only a single modifier description can defer a unit; with a list, units are hit at once.
    // Returning false for a deferred unit keeps it from being counted as hit.
    if (preferBetterTargets && skill_record::isMap(description) &&
        candidate->hasModifierWithId(get(description.asValueMap(), "id").asString())) {
        deferredTargets.push_back(candidate);
        return false;
    }
    hitUnit(candidate);
    return true;
}

void GVSkillUnitAnimationMultipleTargetOnArea::hitDeferredTargets(int hitCount) {
    if (!preferBetterTargets) return;
    // With "max_units" 5, three units hit and four put aside, two more are hit and two stay in the
    // list. Without "max_units" the limit is 0 and no deferred unit is hit.
    const int most = skill_record::intOr(data, "max_units", 0);
    while (hitCount < most && hitFirstDeferredTarget()) ++hitCount;
}

bool GVSkillUnitAnimationMultipleTargetOnArea::hitFirstDeferredTarget() {
    if (deferredTargets.empty()) return false;
    // Held across its hit, which may end it or drop it from the list.
    const GVRetained<GVUnit> unit(deferredTargets.front());
    // Removed before the hit: removeTarget may change the list during it, and erasing index 0
    // afterwards could then drop a different unit.
    deferredTargets.eraseAt(0);
    hitUnit(unit.get());
    return true;
}

void GVSkillUnitAnimationMultipleTargetOnArea::hitUnit(GVUnit* unit) {
    if (has(data, "modifier")) {
        Value description = get(data, "modifier");
        if (!statValues.empty() && has(statValues, "items")) {
            description = withStatsItems(description, get(statValues, "items"));
        }
        GVModifierFactory::getInstance()->applyModifiers(unit, description, level, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    // Damage follows the modifiers, and the instant kill comes last and does not depend on the
    // damage dealt.
    dealAreaDamage(unit);
    if (areaInstakill) unit->dieWithDeathConfig("fx_unit_explode", nullptr);
}

void GVSkillUnitAnimationMultipleTargetOnArea::dealAreaDamage(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (!has(data, "area_damage") || ownerObject == nullptr) return;
    int amount = 0;
    // A health share wins over the range and ignores the owner's damage factor: 0.25 of 410 is
    // 102.5, dealt as 102. Otherwise the roll is scaled by that factor: 30 at 1.25 is 37.5, dealt
    // as 37.
    if (hpDamageFactor > 0.0f) {
        amount = engine::truncateSaturating<int>(hpDamageFactor * static_cast<float>(unit->getMaxHealth()));
    } else {
        amount = engine::truncateSaturating<int>(static_cast<float>(GVUtils::randomInt(damageMin, damageMax)) *
                                  ownerObject->getDamageFactor());
    }
    unit->receiveDamage(amount, damageType, ignoreArmorPoints, nullptr, ownerObject, 0.0f);
}

void GVSkillUnitAnimationMultipleTargetOnArea::flipTowardTarget() {
    GVGameObject* ownerObject = getOwner();
    if (!flipTowardTargetEnabled || ownerObject == nullptr) return;
    // The mirrored side flips the owner and the plain side does not. Only a centred skill that
    // looks forward turns by its last accepted target, and equal x values count as flipped.
    if (sideMode == 1) {
        ownerObject->setFlippedX(true);
    } else if (sideMode == 2) {
        ownerObject->setFlippedX(false);
    } else if (lookForward) {
        ownerObject->setFlippedX(lookForwardTargetPos.x <= ownerObject->getTargetPosition().x);
    }
}

void GVSkillUnitAnimationMultipleTargetOnArea::finish() {
    stopLoopSound();
    setTarget(nullptr);
    // Ends the extra range; left set, the next search would already accept units beyond the base
    // range.
    hitUnderWay = false;
    GVSkillUnitAnimation::finish();
}

void GVSkillUnitAnimationMultipleTargetOnArea::cancelActiveCustom() {
    GVSkillUnitAnimation::cancelActiveCustom();
    // A cancelled cast must drop the extra range too, for the same reason as in finish.
    hitUnderWay = false;
}

void GVSkillUnitAnimationMultipleTargetOnArea::removeTarget(GVGameObject* object) {
    GVSkillUnitAnimation::removeTarget(object);
    // An object that leaves play must also leave this list, or hitFirstDeferredTarget would still
    // strike it. The loop stops at the first match, so erasing does not upset the index.
    for (size_t index = 0; index < deferredTargets.size(); ++index) {
        if (deferredTargets[index] == object) {
            deferredTargets.eraseAt(index);
            return;
        }
    }
}

// --- Heal ---

GVSkillUnitAnimationHeal* GVSkillUnitAnimationHeal::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationHeal>(owner, std::move(record));
}

double GVSkillUnitAnimationHeal::healthShare() const {
    // The stored share is valid only for the record version it was read from; a changed version
    // makes the next call read it again.
    if (healthShareVersion_ != getRecordVersion()) {
        healthShare_ = get(data, "unit_health_percentage").asFloat();
        healthShareVersion_ = getRecordVersion();
    }
    return healthShare_;
}

bool GVSkillUnitAnimationHeal::needsHealing(GVUnit* unit) const {
    // Halves round away from zero: 50.5 points of need count as 51.
    return std::lround(healthShare() * unit->getMaxHealth()) >= unit->getHealth();
}

bool GVSkillUnitAnimationHeal::isValidTarget(GVUnit* unit) {
    // The area test first: a unit ahead sets the point the skill turns to
    // even when it needs no healing.
    return unit != nullptr && GVSkillUnitAnimationMultipleTargetOnArea::isValidTarget(unit) &&
           needsHealing(unit);
}

bool GVSkillUnitAnimationHeal::isInCrowdRange(GVUnit* unit, const Vec2& point) {
    // Units that need no healing are left out of the crowd, whatever their distance.
    return unit != nullptr && needsHealing(unit) && GVSkill::isInCrowdRange(unit, point);
}

// --- Both armies ---

GVSkillUnitAnimationMultipleTargetOnAreaAll* GVSkillUnitAnimationMultipleTargetOnAreaAll::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationMultipleTargetOnAreaAll>(owner, std::move(record));
}

bool GVSkillUnitAnimationMultipleTargetOnAreaAll::canStart() {
    return GVSkillUnitAnimationMultipleTargetOnArea::canStart() && findTargets();
}

void GVSkillUnitAnimationMultipleTargetOnAreaAll::start() {
    // A skill marked as dummy plays no animation of its own.
    if (dummy) return;
    GVSkillUnitAnimation::start();
}

const Value& GVSkillUnitAnimationMultipleTargetOnAreaAll::modifiersFor(GVUnit* unit) const {
    GVGameObject* ownerObject = getOwner();
    // The split is made from the owner's side, so the same unit can be an enemy for one owner and
    // an ally for another. Without an owner, army 1 is assumed.
    const int opposing =
        GVLayerEntities::getOpposingArmy(ownerObject ? ownerObject->getArmyType() : 1);
    return get(data, unit->getArmyType() == opposing ? "enemy_modifiers" : "ally_modifiers");
}

// Checks the list meant for the unit's own side, so a unit may be a valid target through
// "ally_modifiers" while an enemy is refused. Only the id test applies here, not the key
// exclusion.
bool GVSkillUnitAnimationMultipleTargetOnAreaAll::canReceiveModifiers(GVUnit* unit) {
    const Value& description = modifiersFor(unit);
    if (skill_record::isList(description)) {
        for (const Value& entry : description.asValueVector()) {
            if (skill_record::isMap(entry) &&
                unit->isKeyAllowed(get(entry.asValueMap(), "id").asString())) {
                return true;
            }
        }
        return false;
    }
    return skill_record::isMap(description) &&
           unit->isKeyAllowed(get(description.asValueMap(), "id").asString());
}

void GVSkillUnitAnimationMultipleTargetOnAreaAll::hitUnit(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    const Value& description = modifiersFor(unit);
    // A side without modifiers is skipped here but still takes the area damage below.
    if (description.getType() != Value::Type::NONE) {
        Value copy = description;
        const Value& stats = get(data, "stats_data");
        if (skill_record::isMap(stats) && has(stats.asValueMap(), "items")) {
            copy = withStatsItems(description, get(stats.asValueMap(), "items"));
        }
        // Unlike the base version, this passes the owner's army along with the modifiers and takes
        // the items from the record's own "stats_data".
        GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                         ownerObject->getArmyType(), nullptr);
    }
    dealAreaDamage(unit);
}
