// How a skill finds the units it acts on: the list and crowd searches through
// the stage's queries, retargeting during a cast, and the filters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::Vec2;

namespace {

// How far ahead (seconds) the tower test looks along a unit's path: a unit
// about to pass the tower already counts as past it.
constexpr float kTowerLookAhead = 0.7f;

// Half away from zero, as health bands are written.
int roundShare(float share, int maxHealth) {
    // With a share of 0.25 and a maximum of 10, 2.5 rounds to 3. The product is computed in
    // double, and the conversion to int saturates instead of overflowing.
    return engine::truncateSaturating<int>(std::round(static_cast<double>(share) * maxHealth));
}

// A skill without an owner searches as if it belonged to army 0.
int searchArmy(const GVGameObject* owner, int mode) {
    const int army = owner ? owner->getArmyType() : 0;
    return GVSkillTargetQueries::get().getTargetArmy(army, mode);
}

void retainRecord(GVTarget* record) {
    if (record) record->retain();
}

}  // namespace

// --- Records held by the skill ---

void GVSkill::setTarget(GVTarget* record) {
    // The same record returns early, leaving its count alone. Otherwise the new record is retained
    // and stored before the old one is released, so the member never points at a record already
    // let go.
    if (record == target) return;
    retainRecord(record);
    GVTarget* old = target;
    target = record;
    if (old) old->release();
}

// Holds its own reference, apart from the one setTarget holds. retarget depends on that: a failed
// search clears the target, yet the record it was aiming at must still be alive to fall back on.
void GVSkill::setActionTarget(GVTarget* record) {
    if (record == actionTarget) return;
    retainRecord(record);
    GVTarget* old = actionTarget;
    actionTarget = record;
    if (old) old->release();
}

void GVSkill::addTarget(GVTarget* record) {
    // Keeping null out here lets retarget and the loops over the lists use their entries without a
    // check.
    if (record == nullptr) return;
    targets.push_back(record);
}

void GVSkill::addHit(GVTarget* record) {
    if (record == nullptr) return;
    hitTargets.push_back(record);
}

// --- Searches ---

bool GVSkill::findTargets() {
    return hasCrowdTarget ? findCrowdTargets() : findTargetsInScene();
}

bool GVSkill::findTargetsInScene() {
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    const int army = searchArmy(owner.get(), targetArmy);
    Vec2 centre;
    float range = 0.0f;
    // Without a search area the whole army is searched, and the target filter alone limits the
    // distance.
    const bool near = getSearchArea(centre, range);
    // isValidTarget runs for many units in one search, so the "custom_fills" entry is looked up
    // once and shared through this pointer. The former pointer is put back afterwards, which keeps
    // an outer search intact and leaves none pointing into the record once the search is over.
    const Value* outerFills = searchFills_;
    searchFills_ = &skill_record::get(data, "custom_fills");
    const GVRetainedList<GVTarget> found =
        near ? queries.getUnitsNear(army, maxTargets, searchType, targetFilter,
                                    findTargetsWithPriority, canIncludeUntargetables, centre, range)
             : queries.getUnitsInRange(army, maxTargets, searchType, targetFilter,
                                       findTargetsWithPriority, canIncludeUntargetables);
    searchFills_ = outerFills;

    bool ok = false;
    // Too few counts as none: with a minimum of 2 and one unit found, that unit is not used and
    // the old targets are dropped too. During a retarget the cooldown is left alone, since the
    // cast is already running.
    if (static_cast<int>(found.size()) < minTargets) {
        setTarget(nullptr);
        targets.clear();
        // Try again shortly instead of after a whole cooldown.
        if (!retargeting) cooldownRemaining = cooldownWait;
    } else if (maxTargets == 1) {
        // An empty list gets here only when the minimum is 0 or less; the search then succeeds
        // with a null target.
        setTarget(found.empty() ? nullptr : found.front());
        ok = true;
    } else {
        // The old records go once the new ones are listed.
        GVRetainedList<GVTarget> old = std::move(targets);
        for (GVTarget* record : found) addTarget(record);
        old.clear();
        ok = true;
    }
    return ok;
}

// Fills the single target, never the list. Unlike findTargetsInScene, a failed search leaves the
// current target in place.
bool GVSkill::findCrowdTargets() {
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    const int army = searchArmy(owner.get(), targetArmy);
    // Count-all is always on: the search looks for the largest crowd.
    const GVRetainedList<GVTarget> found = queries.findTarget(
        army, crowdMinTargets, true, targetFilter, crowdRangeFilter, crowdFindRandom);
    if (found.empty()) {
        if (!retargeting) cooldownRemaining = cooldownWait;
        return false;
    }
    setTarget(found.front());
    return true;
}

bool GVSkill::isInCrowdRange(GVUnit* unit, const Vec2& point) {
    if (unit == nullptr) return false;
    return GVUtils::isInsideRange(point, unit->getPosition(), 0.0f, static_cast<float>(crowdRange),
                                  Vec2::ZERO);
}

// --- Retargeting ---

void GVSkill::retarget() {
    // While this is set, isValidTarget also applies isValidRetarget and a failed search leaves the
    // cooldown untouched. Every way out of this method has to clear it, or later ordinary searches
    // would run under the retarget rules.
    retargeting = true;
    GVTarget* candidate = maxTargets == 1 ? target : (targets.empty() ? nullptr : targets.front());
    setActionTarget(candidate);
    // Entering the target in the hit list before any search is what makes isValidRetarget turn it
    // away as a new choice.
    if (actionTarget) addHit(actionTarget);

    if (actionTarget && actionTarget->isTargetAlive() && !shouldRetarget()) {
        retargeting = false;
        return;
    }
    // With A, a dead B and a living C listed, A and B go and C is left in front. The action target
    // remains A until the next call, and no search is made even if the list ends up empty.
    if (targets.size() >= 2) {
        // Drop the target just used, then the dead ones up to the first that
        // lives; the next call takes the new first entry.
        targets.eraseAt(0);
        while (!targets.empty() && !targets.front()->isTargetAlive()) targets.eraseAt(0);
        retargeting = false;
        return;
    }
    // Neither outcome changes the action target. A new find is stored in the target or the list
    // and becomes the action target on the next call.
    if (!findTargets()) {
        // Nothing new in reach: keep aiming at what we had, if anything.
        GVTarget* kept = actionTarget;
        if (kept) {
            if (maxTargets == 1) {
                setTarget(kept);
            } else {
                addTarget(kept);
            }
        }
        // A living target that was kept does not count as lost, so the skill can go on using it.
        if (kept == nullptr || !kept->isTargetAlive()) targetLost = true;
    }
    retargeting = false;
}

bool GVSkill::isValidRetarget(GVGameObject* candidate) {
    // With no target used yet there is no side to stay on, so any candidate will do.
    if (actionTarget == nullptr || candidate == nullptr) return true;
    GVGameObject* ownerObject = owner.get();
    if (ownerObject && (retargetSameUpOrDown || retargetSameLeftOrRight)) {
        const Vec2 o = ownerObject->getAnchorWorldPosition();
        const Vec2 c = candidate->getAnchorWorldPosition();
        const Vec2& a = actionTarget->getPosition();
        // Both differences are taken from the owner, so equal signs mean the same side. With the
        // owner at y 100, the action target at 140 and the candidate at 80, they are -40 and 20,
        // and the candidate is refused.
        if (retargetSameUpOrDown && !GVUtils::haveSameSign(o.y - c.y, o.y - a.y)) return false;
        if (retargetSameLeftOrRight && !GVUtils::haveSameSign(o.x - c.x, o.x - a.x)) return false;
    }
    for (const GVTarget* hit : hitTargets) {
        // Objects are compared, not records, because a search returns new records even for a unit
        // already hit.
        if (static_cast<GVGameObject*>(hit->getObject()) == candidate) return false;
    }
    return true;
}

// --- Filters ---

namespace {

// Every state "custom_fills" names must be present with the value asked.
bool passesCustomFills(const Value& fills, const GVGameObject* object) {
    // A missing entry, or one that is not a map, sets no condition and lets the object pass.
    if (fills.getType() == Value::Type::NONE) return true;
    if (!skill_record::isMap(fills)) return true;
    for (const auto& [name, wanted] : fills.asValueMap()) {
        if (!object->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
    }
    return true;
}

bool isOwnerUnit(const GVGameObject* ownerObject, const GVUnit* unit) {
    return ownerObject == static_cast<const GVGameObject*>(unit);
}

}  // namespace

// Each test can only refuse, so a unit must pass all of them. The filters are read from members
// and from the record, and two depend on a running search: the shared fills and the retarget flag.
bool GVSkill::isValidTarget(GVUnit* u) {
    if (u == nullptr) return false;
    if (!targetsDeadUnits && u->isDead()) return false;
    if (!targetsFlyingUnits && u->isFlying()) return false;
    if (targetsOnlyArmoredUnits && !u->hasArmor()) return false;
    if (excludeMe && isOwnerUnit(owner.get(), u)) return false;
    if (excludeHero && u->isHero()) return false;
    if (excludeBoss && (u->isBoss() || u->isWarlord())) return false;
    if (hasTagFilters && GVUtils::isNameExcluded(excludesTargets, includesTargets, u->getName())) {
        return false;
    }
    if (hasExcludeModifierId && u->hasModifierWithId(excludeModifierId)) return false;
    if (hasExcludeSkillsId) {
        const GVSkill* other = u->getSkill(excludeSkillsId);
        // A dummy skill with the excluded id does not rule the unit out.
        if (other && !other->isDummy()) return false;
    }
    // Only a unit busy with a cast: a silence would cut it short.
    if (targetsSilenceableUnits && !u->hasActiveSkill()) return false;
    // Outside findTargetsInScene the pointer may be null, as when the tower path search asks; the
    // record is then read for each unit.
    if (!passesCustomFills(searchFills_ ? *searchFills_ : skill_record::get(data, "custom_fills"),
                           u)) {
        return false;
    }
    if (retargeting && !isValidRetarget(u)) return false;
    if (hasFilterOnlyIfWalkType && u->getWalkType() != filterOnlyIfWalkType) return false;
    // Both health bounds are inclusive. With a maximum health of 10, a limit of 0.25 becomes 3, so
    // a unit at 3 passes and one at 4 does not.
    if (hasTargetMaxHealthPercentage &&
        u->getHealth() > roundShare(targetMaxHealthPercentage, u->getMaxHealth())) {
        return false;
    }
    if (hasTargetMinHealthPercentage &&
        u->getHealth() < roundShare(targetMinHealthPercentage, u->getMaxHealth())) {
        return false;
    }
    // The name lists matter only for a unit that can't be targeted at the moment; a targetable one
    // skips them.
    if (!u->canBeTargeted() && GVUtils::isNameExcluded(excludesUntargetableTargets,
                                                       includesUntargetableTargets, u->getName())) {
        return false;
    }
    return true;
}

// The counterpart for objects that need not be units, so tests of life, flight, armour, health and
// retargeting do not apply.
bool GVSkill::isValidTargetObject(GVGameObject* o) {
    if (o == nullptr) return false;
    if (excludeMe && o == owner.get()) return false;
    if (hasTagFilters && GVUtils::isNameExcluded(excludesTargets, includesTargets, o->getName())) {
        return false;
    }
    if (hasExcludeModifierId && o->hasModifierWithId(excludeModifierId)) return false;
    if (hasExcludeSkillsId && o->hasSkillWithId(excludeSkillsId)) return false;
    return passesCustomFills(skill_record::get(data, "custom_fills"), o);
}

// --- Tower abilities ---

bool GVSkill::isValidTowerTarget(GVUnit* u, bool forward) {
    if (!isValidTarget(u)) return false;
    GVGameObject* tower = ownerTower.get();
    if (tower == nullptr) return false;
    const std::map<int, int> nodes = GVSkillTargetQueries::get().getTowerPathNodes(tower);
    // A unit walking a path on which the tower has no node is refused, as there is nothing to
    // compare its position with.
    const auto towerNode = nodes.find(u->getPathPosition(true, 0).path);
    if (towerNode == nodes.end()) return false;
    const int reached = u->predictPathPosition(true, kTowerLookAhead).node;
    // With the tower at node 20, a unit predicted at 22 is valid forward and one at 18 backward.
    // One predicted at exactly 20 is valid in neither direction.
    return forward ? towerNode->second < reached : towerNode->second > reached;
}

// Picks the path with the most valid units. The choice stays -1 when there is no tower, or when it
// has no path nodes and no unit is found.
void GVSkill::chooseTowerPath(bool forward) {
    chosenPath = -1;
    GVGameObject* tower = ownerTower.get();
    if (tower == nullptr) return;
    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    const std::map<int, int> nodes = queries.getTowerPathNodes(tower);
    // A single path leaves nothing to choose, so the search is spared.
    if (nodes.size() == 1) {
        chosenPath = nodes.begin()->first;
        return;
    }
    const auto filter = [this, forward](GVUnit* unit) { return isValidTowerTarget(unit, forward); };
    // The limit is the largest int rather than maxTargets, because a shortened list would distort
    // the counts per path.
    const GVRetainedList<GVTarget> found = queries.getUnitsInRange(
        searchArmy(owner.get(), targetArmy), std::numeric_limits<int32_t>::max(), searchType,
        filter, findTargetsWithPriority, false);
    if (found.empty()) {
        if (nodes.empty()) return;
        // With no unit to count, one of the tower's paths is drawn at random; three paths give a
        // pick from 0 to 2, used as a step from the first map entry.
        const int pick = GVUtils::randomInt(0, static_cast<int>(nodes.size()) - 1);
        chosenPath = std::next(nodes.begin(), pick)->first;
        return;
    }
    // Ordered by path index, so the first of equal counts is the lowest.
    std::map<int, int> counts;
    for (GVTarget* record : found) ++counts[record->getPathPosition().path];
    int bestCount = 0;
    for (const auto& [path, count] : counts) {
        // The strict comparison keeps the earlier path on a tie: counts of 2 on path 1, 4 on path
        // 3 and 4 on path 5 choose path 3.
        if (count > bestCount) {
            bestCount = count;
            chosenPath = path;
        }
    }
}
