// Which units are where: copies of the armies, target searches with their
// orders, the crowd search, counts, and the area hit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/base/SaturatingCast.h"
#include "game/core/GVModifierCalls.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillShield.h"
#include "game/towers/GVLayerArmies.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace {

using Units = engine::Vector<GVUnit*>;

// Fisher-Yates through the game's seeded generator, so stages repeat.
template <typename It>
void shuffleRange(It first, It last) {
    // An empty or one-element range draws nothing from the generator. A range of n elements makes
    // n - 1 draws, so a change in how often or over how many units this runs shifts the later
    // random results of the stage.
    const auto n = static_cast<int>(last - first);
    for (int i = n - 1; i > 0; --i) std::iter_swap(first + i, first + GVUtils::randomInt(0, i));
}

// Appends without clearing, which lets getUnitsOfArmy chain both sides into one list. Lists go in
// from index 0 upwards.
void joinSide(Units& out, const std::vector<Units>& side) {
    for (const Units& list : side) out.pushBack(list);
}

// Visits the units of one side in the order `getUnitsOfArmy` lists them,
// until `visit` returns false. Reading the side's own lists spares the copy
// (and a retain and release of every unit) that a query asked every step of
// every skill would pay; `visit` must not add or remove units.
template <typename Visit>
void visitSide(const std::vector<Units>& side, Visit&& visit) {
    // The return below leaves both loops at once; a break would only move on to the next priority
    // list.
    for (const Units& list : side) {
        for (GVUnit* unit : list) {
            if (!visit(unit)) return;
        }
    }
}

// Lane progress means something for path walkers only, so the comparisons below check this for
// both units before they compare nodesLeft.
bool isPathWalker(const GVUnit* unit) { return unit->getWalkType() == GVUnit::WalkPath; }

// Nodes left on the unit's lane; unsigned so a unit past its last node
// wraps to a huge count, as the walk keeps the index it reached.
uint64_t nodesLeft(const GVUnit* unit) { return unit->getNodesLeft(); }

// includeUntargetable lifts the canBeTargeted condition alone. Inactive units, halted units and
// units in the path margin are refused either way.
bool eligible(const GVUnit* unit, bool includeUntargetable) {
    return unit->isActive() && !unit->isHalted() && !unit->isInPathMargin() &&
           (includeUntargetable || unit->canBeTargeted());
}

// At equal values: a path walker further along wins.
bool winsTie(const GVUnit* candidate, const GVUnit* best) {
    // A best unit that walks no path gives way to whichever equal candidate comes next, so among
    // equal non-walkers the last one offered is kept. Two walkers with the same number of nodes
    // left keep the earlier one.
    if (!isPathWalker(best)) return true;
    return isPathWalker(candidate) && nodesLeft(candidate) < nodesLeft(best);
}

// Compares maximum health, not what is left of it. Example: two path walkers with 300 each, one
// with 4 nodes left and one with 9, are decided by winsTie in favour of the one with 4.
bool beatsByMaxHealth(const GVUnit* candidate, const GVUnit* best) {
    if (best == nullptr) return true;
    if (candidate->getMaxHealth() != best->getMaxHealth()) {
        return candidate->getMaxHealth() > best->getMaxHealth();
    }
    return winsTie(candidate, best);
}

// Ranks in steps: having a shield beats having none, then the larger maximum shield wins, then
// lane progress. Two units without shields are ranked by maximum health instead.
bool beatsByShield(const GVUnit* candidate, const GVUnit* best) {
    if (best == nullptr) return true;
    const GVSkillShield* mine = candidate->getShieldSkill();
    const GVSkillShield* theirs = best->getShieldSkill();
    // Past this line both pointers are set or both are null, so the single null test on mine is
    // enough before theirs is dereferenced.
    if ((mine != nullptr) != (theirs != nullptr)) return mine != nullptr;
    if (mine == nullptr) return beatsByMaxHealth(candidate, best);
    if (mine->getMaxShieldPoints() != theirs->getMaxShieldPoints()) {
        return mine->getMaxShieldPoints() > theirs->getMaxShieldPoints();
    }
    return winsTie(candidate, best);
}

// The single best unit by lane progress.
bool beatsByProgress(const GVUnit* candidate, const GVUnit* best, bool closeToExit) {
    // Any candidate replaces a best unit that is not on a path, so a non-walker can be the answer
    // only when no walker was accepted.
    if (best == nullptr || !isPathWalker(best)) return true;
    if (!isPathWalker(candidate)) return false;
    // With 4 and 9 nodes left, closeToExit picks the unit with 4 and the opposite search picks the
    // one with 9. Equal counts keep the unit found first.
    return closeToExit ? nodesLeft(candidate) < nodesLeft(best)
                       : nodesLeft(candidate) > nodesLeft(best);
}

// The target searches turn a kept unit into a target record here, and only after the choice has
// been made.
GVTarget* followTarget(GVUnit* unit) { return GVTarget::createWithObject(unit); }

// The search type arrives as a plain int, hence the casts. A value outside these five is not
// refused: it takes the lane progress branch and prefers the most nodes left.
constexpr int kClose = static_cast<int>(GVSkillSearchType::CLOSE_TO_EXIT);
constexpr int kNormal = static_cast<int>(GVSkillSearchType::NORMAL);
constexpr int kRandom = static_cast<int>(GVSkillSearchType::RANDOM);
constexpr int kMaxHealth = static_cast<int>(GVSkillSearchType::MAX_HEALTH);
constexpr int kMaxShield = static_cast<int>(GVSkillSearchType::MAX_SHIELD);

// One search over candidates offered in order: keeps what the search type
// asks for, and says when the answer is complete.
class TargetSelection {
public:
    // The filter and the area are held by reference and pointer, so both must outlive the
    // selection; searchLists uses it within one call.
    TargetSelection(int count, int searchType, const GVLayerArmies::UnitFilter& filter,
                    bool includeUntargetable, const GVLayerArmies::SearchArea* area)
        : count_(count),
          type_(searchType),
          filter_(filter),
          area_(area),
          includeUntargetable_(includeUntargetable),
          keepsOne_(count == 1 || searchType == kMaxHealth || searchType == kMaxShield) {}

    // False once no later candidate can change the answer.
    bool offer(GVUnit* unit) {
        // True here means go on, not accepted. The position test comes first, so the filter never
        // runs for a unit outside the area or for one that is not eligible.
        if (area_ != nullptr && !insideArea(unit->getPosition())) return true;
        if (!eligible(unit, includeUntargetable_) || !filter_(unit)) return true;
        if (type_ == kNormal || type_ == kRandom) {
            if (count_ == 1) {
                // The first match is the answer.
                best_ = unit;
                return false;
            }
            // Order of arrival is the answer for these two types, so the search can end at the
            // count-th match. A count of 0 or less never equals the size, which is at least 1
            // here, and everything is collected.
            found_.push_back(unit);
            return static_cast<int>(found_.size()) != count_;
        }
        // The ranked types see every candidate, because the last unit offered may still be the
        // best; that is why the method ends with true.
        if (type_ == kMaxHealth) {
            if (beatsByMaxHealth(unit, best_)) best_ = unit;
        } else if (type_ == kMaxShield) {
            if (beatsByShield(unit, best_)) best_ = unit;
        } else if (count_ != 1) {
            // Gathers all matches, even beyond count. They can be cut down only in finish, once
            // the whole set is known.
            found_.push_back(unit);
        } else if (beatsByProgress(unit, best_, type_ == kClose)) {
            best_ = unit;
        }
        return true;
    }

    // The records are made for the units kept only: a search over a crowded
    // road would otherwise make and drop one for every unit it passes.
    engine::Vector<GVTarget*> finish() {
        engine::Vector<GVTarget*> result;
        // No match leaves best_ null and gives an empty result, never a null entry.
        if (keepsOne_) {
            if (best_ != nullptr) result.pushBack(followTarget(best_));
            return result;
        }
        // Sorting happens only when there are too many matches. With count 5 and three units
        // found, they are returned in the order offered, not by lane progress. NORMAL and RANDOM
        // stop at count and so never enter this branch.
        if (count_ > 0 && static_cast<int>(found_.size()) > count_) {
            const bool ascending = type_ == kClose;
            // Path walkers go before all others, and two non-walkers compare as equal, so the
            // stable sort leaves them in offered order. Example for CLOSE_TO_EXIT with count 2:
            // walkers with 7, 3 and 5 nodes left plus one non-walker become 3, 5, 7, non-walker,
            // and the first two stay.
            std::stable_sort(found_.begin(), found_.end(),
                             [ascending](const GVUnit* ua, const GVUnit* ub) {
                                 const bool wa = isPathWalker(ua);
                                 const bool wb = isPathWalker(ub);
                                 if (wa != wb) return wa;
                                 if (!wa) return false;
                                 return ascending ? nodesLeft(ua) < nodesLeft(ub)
                                                  : nodesLeft(ua) > nodesLeft(ub);
                             });
            found_.resize(static_cast<size_t>(count_));
        }
        result.reserve(found_.size());
        for (GVUnit* unit : found_) result.pushBack(followTarget(unit));
        return result;
    }

private:
    // The range ellipse's own test, behind a box a little larger than the
    // ellipse: most of a crowded road fails the box, which costs less.
    bool insideArea(const engine::Vec2& point) const {
        // The saturating cast keeps a huge range within int, where a plain conversion out of range
        // would be undefined. The absolute value gives a negative range the same box as a positive
        // one.
        const float range = std::abs(static_cast<float>(engine::truncateSaturating<int>(area_->range)));
        // A range of 200 gives a half width of about 101.1 and a half height of about 71.1,
        // against 100 and 70 for the ellipse. The slack stops rounding from rejecting a point on
        // the edge that the exact test would accept.
        const float halfWidth = range / 2.0f * 1.001f + 1.0f;
        const float halfHeight = range * 0.35f * 1.001f + 1.0f;
        if (std::abs(point.x - area_->centre.x) > halfWidth ||
            std::abs(point.y - area_->centre.y) > halfHeight) {
            return false;
        }
        // The box can only reject; a point that passes it is still decided by the exact test.
        return GVUtils::isInsideRange(area_->centre, point, 0.0f, area_->range, engine::Vec2());
    }

    const int count_;
    const int type_;
    const GVLayerArmies::UnitFilter& filter_;
    const GVLayerArmies::SearchArea* area_;
    const bool includeUntargetable_;
    // Tells finish which store to read. When it is true offer writes best_ only, otherwise found_
    // only, so this condition and the branches in offer have to change together.
    const bool keepsOne_;
    // A plain pointer that retains nothing: the lists being searched must keep their units until
    // finish has made the records.
    GVUnit* best_ = nullptr;
    std::vector<GVUnit*> found_;
};

// Searches the lists in order, as one list. A RANDOM search shuffles a copy:
// the army's own lists keep their order.
engine::Vector<GVTarget*> searchLists(std::span<const Units> lists, int count, int searchType,
                                      const GVLayerArmies::UnitFilter& filter,
                                      bool includeUntargetable,
                                      const GVLayerArmies::SearchArea* area) {
    TargetSelection selection(count, searchType, filter, includeUntargetable, area);
    if (searchType == kRandom) {
        // All lists are flattened before the shuffle, so priority gives no advantage in a RANDOM
        // search. The whole set is shuffled even for a count of 1, so the number of draws depends
        // on the number of units, not on count.
        std::vector<GVUnit*> shuffled;
        for (const Units& list : lists) shuffled.insert(shuffled.end(), list.begin(), list.end());
        shuffleRange(shuffled.begin(), shuffled.end());
        for (GVUnit* unit : shuffled) {
            if (!selection.offer(unit)) break;
        }
        return selection.finish();
    }
    for (const Units& list : lists) {
        for (GVUnit* unit : list) {
            // Returns straight from the inner loop, so the lists that follow are not visited once
            // the answer is complete.
            if (!selection.offer(unit)) return selection.finish();
        }
    }
    return selection.finish();
}

}  // namespace

Units GVLayerArmies::getUnitsOfArmy(int army) const {
    Units out;
    if (army == 1) {
        joinSide(out, allyLists_);
    } else if (army == 3) {
        // The order before the shuffle matters as well: the same draws applied to allies first
        // would give a different sequence.
        joinSide(out, enemyLists_);
        joinSide(out, allyLists_);
        shuffleRange(out.begin(), out.end());
    } else {
        // Every value other than 1 and 3 ends up here and reads the enemies.
        joinSide(out, enemyLists_);
    }
    return out;
}

std::vector<Units> GVLayerArmies::getUnitListsByPriority(int army) const {
    if (army == 1) return allyLists_;
    if (army != 3) return enemyLists_;
    // The longer side sets the length. With 3 ally lists and 5 enemy lists there are 5 slots, and
    // slots 3 and 4 hold enemies only.
    std::vector<Units> out(std::max(allyLists_.size(), enemyLists_.size()));
    for (size_t i = 0; i < out.size(); ++i) {
        if (i < enemyLists_.size()) out[i].pushBack(enemyLists_[i]);
        if (i < allyLists_.size()) out[i].pushBack(allyLists_[i]);
        // Shuffles within one priority and never across, so the index still ranks the units.
        if (out[i].size() >= 2) shuffleRange(out[i].begin(), out[i].end());
    }
    return out;
}

template <typename Visit>
void GVLayerArmies::visitUnitsOfArmy(int army, Visit&& visit) const {
    // The mixed army's order is a shuffle of a copy, drawn on every call.
    if (army == 3) {
        // The returned copy lives until the loop ends, so here, unlike in the branch for a single
        // side, the iteration does not touch the layer's own lists.
        for (GVUnit* unit : getUnitsOfArmy(army)) {
            if (!visit(unit)) return;
        }
        return;
    }
    visitSide(army == 1 ? allyLists_ : enemyLists_, visit);
}

Units GVLayerArmies::getUnitsWithModifier(int army, const std::string& key) const {
    Units out;
    // Returns true throughout because every match is wanted, not just the first.
    visitUnitsOfArmy(army, [&out, &key](GVUnit* unit) {
        if (unit->hasModifierWithKey(key)) out.pushBack(unit);
        return true;
    });
    return out;
}

engine::Vector<GVTarget*> GVLayerArmies::getUnitsInRange(int army, int count, int searchType,
                                                           const UnitFilter& filter,
                                                           bool byPriority,
                                                           bool includeUntargetable,
                                                           const SearchArea* area) const {
    // The mixed army is shuffled, so it is searched in a copy; either side
    // alone is searched in its own lists.
    const std::vector<Units>& side = army == 1 ? allyLists_ : enemyLists_;
    if (!byPriority) {
        // Because the copy arrives shuffled, even a NORMAL search over both sides takes its
        // matches in random order.
        if (army == 3) {
            return selectTargets(getUnitsOfArmy(army), count, searchType, filter,
                                 includeUntargetable, area);
        }
        // The filter runs while the side's own lists are being iterated, so it must not add or
        // remove units.
        return searchLists(side, count, searchType, filter, includeUntargetable, area);
    }
    // Declared outside the branch because lists may refer to it for the rest of the method. For a
    // single side it stays empty and nothing is copied.
    std::vector<Units> mixed;
    if (army == 3) mixed = getUnitListsByPriority(army);
    const std::vector<Units>& lists = army == 3 ? mixed : side;
    // Must match the condition for keepsOne_ in TargetSelection. If it did not cover the two
    // maximum searches, the loop would go on to lower priorities and collect one winner from each.
    const bool single = count == 1 || searchType == kMaxHealth || searchType == kMaxShield;
    // A count of 0 asks for every target: all priorities are searched.
    const size_t wanted = count <= 0 ? std::numeric_limits<size_t>::max()
                                     : static_cast<size_t>(count);
    engine::Vector<GVTarget*> result;
    // Counts down with an unsigned index: three lists are visited as 2, 1, 0, and an empty vector
    // skips the loop.
    for (size_t i = lists.size(); i-- > 0;) {
        // Each priority is a search of its own. A MAX_HEALTH search therefore returns the
        // healthiest match of the highest list that has one, even if a lower list holds a unit
        // with more health.
        result.pushBack(searchLists(std::span<const Units>(&lists[i], 1), count, searchType,
                                    filter, includeUntargetable, area));
        if (single ? !result.empty() : result.size() >= wanted) break;
    }
    return result;
}

engine::Vector<GVTarget*> GVLayerArmies::selectTargets(Units candidates, int count,
                                                         int searchType,
                                                         const UnitFilter& filter,
                                                         bool includeUntargetable,
                                                         const SearchArea* area) const {
    // The by-value parameter owns the list for the length of the call, and the span views it as a
    // row of one list.
    return searchLists(std::span<const Units>(&candidates, 1), count, searchType, filter,
                       includeUntargetable, area);
}

GVTarget* GVLayerArmies::findTarget(int army, int minUnits, const UnitFilter& filter,
                                      const NeighbourFilter& neighbours, bool shuffle) const {
    Units candidates = getUnitsOfArmy(army);
    // For army 3 the list is already shuffled, and this draws a second time.
    if (shuffle) shuffleRange(candidates.begin(), candidates.end());
    // A single unit needs no crowd, so neighbours is never called and the first match in order is
    // taken.
    if (minUnits == 1) {
        for (GVUnit* unit : candidates) {
            if (eligible(unit, false) && filter(unit)) return followTarget(unit);
        }
        return nullptr;
    }
    GVUnit* best = nullptr;
    int bestCrowd = 0;
    engine::Vec2 bestMean;
    for (GVUnit* unit : candidates) {
        if (!eligible(unit, false) || !filter(unit)) continue;
        const engine::Vec2 at = unit->getPosition();
        // The unit counts as part of its own crowd, and its position is part of the sum.
        int crowd = 1;
        engine::Vec2 sum = at;
        for (GVUnit* other : candidates) {
            // Neighbours have to be eligible and pass the neighbours test, but the main filter is
            // not applied to them: a unit that cannot be the target can still add to the crowd.
            if (other == unit || !eligible(other, false) || !neighbours(other, at)) continue;
            ++crowd;
            sum += other->getPosition();
        }
        // The strict comparison keeps the first of equally large crowds, so the order of
        // candidates, and with it the shuffle, decides ties.
        if (crowd >= minUnits && crowd > bestCrowd) {
            best = unit;
            bestCrowd = crowd;
            // The mean includes the unit itself: members at x 100, 130 and 160 give 130.
            bestMean = sum / static_cast<float>(crowd);
        }
    }
    if (best == nullptr) return nullptr;
    GVTarget* target = followTarget(best);
    // The record is made from the best unit, while its first position is set to the middle of the
    // crowd instead of that unit's own spot.
    if (target != nullptr) target->setFirstPosition(bestMean);
    return target;
}

void GVLayerArmies::sortTargetsByMaxHealth(engine::Vector<GVTarget*>& targets,
                                           bool ascending) const {
    const auto health = [](GVTarget* t) {
        // A target may no longer have a unit behind it; it then sorts as 0 health instead of being
        // dereferenced.
        const GVUnit* unit = t->getObject();
        return unit ? unit->getMaxHealth() : 0;
    };
    // The comparison has to stay strict in both directions, as the sort requires equal elements to
    // compare false.
    std::stable_sort(targets.begin(), targets.end(), [&](GVTarget* a, GVTarget* b) {
        return ascending ? health(a) < health(b) : health(a) > health(b);
    });
}

GVUnit* GVLayerArmies::findUnitInRange(int army, int range, float x, float y) const {
    const engine::Vec2 centre(x, y);
    GVUnit* found = nullptr;
    visitUnitsOfArmy(army, [&](GVUnit* unit) {
        // Looser than eligible: halted units and units in the path margin can be found here.
        if (!unit->isActive() || !unit->canBeTargeted()) return true;
        // Tests the unit's hit position. The range is the full width of the ellipse, so 200
        // reaches 100 to either side of the centre.
        if (!GVUtils::isInsideEllipse(range, unit->getHitPosition(), centre)) return true;
        found = unit;
        return false;
    });
    return found;
}

bool GVLayerArmies::hasAtLeastUnits(int army, int count, const UnitFilter& filter,
                                      bool includeUntargetable) const {
    // Asked by skills every step with filters that only read.
    int accepted = 0;
    bool reached = false;
    visitUnitsOfArmy(army, [&](GVUnit* unit) {
        if (!eligible(unit, includeUntargetable) || !filter(unit)) return true;
        // With count 3, the third accepted unit sets reached and the false returned below ends the
        // visit, so the filter does not run on the remaining units.
        reached = ++accepted == count;
        return !reached;
    });
    return reached;
}

void GVLayerArmies::countUnits(int army, int count, const UnitFilter& filter,
                                 const std::function<void(int)>& callback,
                                 bool includeUntargetable) const {
    // The filter is how callers act on the units (a swap, a hit) and may add
    // or remove units: it runs over a copy.
    int accepted = 0;
    for (GVUnit* unit : getUnitsOfArmy(army)) {
        // Eligibility is read when a unit's turn comes, so what the filter did to earlier units
        // can change who is still counted.
        if (!eligible(unit, includeUntargetable) || !filter(unit)) continue;
        // The test follows the filter call, so the unit that completes the count has already been
        // acted on. A count of 0 or less never matches, and all units are processed.
        if (++accepted == count) break;
    }
    if (callback) callback(accepted);
}

void GVLayerArmies::damageUnitsInArea(int width, int damageMin, int damageMax, int damageType,
                                        int army, bool explode, const engine::Value& modifiers,
                                        float x, float y, float penetration, int maxUnits,
                                        int armourPiercing, GVUnit* excluded, bool includeFlying,
                                        const DamageCallback& callback, int modifierLevel,
                                        GVGameObject* source, bool groundPointForFlying) {
    const engine::Vec2 centre(x, y);
    int affected = 0;
    // The list holds its units while hits kill and remove them.
    for (GVUnit* unit : getUnitsOfArmy(army)) {
        // Units that died from an earlier hit in this loop are still in the copy, so the state is
        // checked at each turn. A null excluded leaves nobody out.
        if (unit == excluded || !unit->isActive() || unit->isDead() || unit->isDying()) continue;
        // Stealth hides a unit from aim, not from an area hit.
        if (!unit->canBeTargeted() && !unit->isStealthed()) continue;
        if (unit->isFlying() && !includeFlying) continue;
        // A flying unit is tested at its hit position unless the caller asks for the ground point;
        // all others are tested at their anchor.
        const engine::Vec2 point = unit->isFlying() && !groundPointForFlying
                                       ? unit->getHitPosition()
                                       : unit->getAnchorWorldPosition();
        // The area is an ellipse width wide and 0.7 of that high.
        if (!GVUtils::isInsideEllipse(width, point, centre)) continue;
        // A damageMax of 0 makes a hit of modifiers only, and no random number is drawn for it.
        if (damageMax >= 1) {
            // Rolled anew for each unit, so one hit can deal different amounts to units standing
            // side by side.
            const int amount = GVUtils::randomInt(damageMin, damageMax);
            // Bosses and warlords take ordinary damage even when the hit may make units explode.
            if (explode && !unit->isBoss() && !unit->isWarlord()) {
                unit->receiveDamageOrExplode(amount, damageType, armourPiercing, callback, source,
                                             penetration);
            } else {
                unit->receiveDamage(amount, damageType, armourPiercing, callback, source,
                                    penetration);
            }
        }
        // Applied after the damage call, so that call runs before this hit's modifiers are handed
        // to the unit.
        if (modifiers.getType() != engine::Value::Type::NONE) {
            applyModifierDescriptions(unit, modifiers, modifierLevel, 0, kModifierNoArmy, source);
        }
        // Only units that passed all the tests above are counted: with maxUnits 3 the loop ends
        // after the third unit hit. A negative limit short-circuits and counts nothing.
        if (maxUnits >= 0 && ++affected >= maxUnits) break;
    }
}

// --- Towers ---

engine::Vector<GVTower*> GVLayerArmies::getTowersOfArmy(int army, int count, bool shuffle,
                                                          const TowerFilter& filter) const {
    // Works on a copy so that the shuffle leaves the order of towers_ alone, which findTowerAt
    // relies on when boxes overlap.
    engine::Vector<GVTower*> candidates = towers_;
    if (shuffle) shuffleRange(candidates.begin(), candidates.end());
    engine::Vector<GVTower*> out;
    for (GVTower* tower : candidates) {
        if (!tower->isBuilt() || tower->getArmyType() != army || !filter(tower)) continue;
        out.pushBack(tower);
        if (count > 0 && static_cast<int>(out.size()) >= count) break;
    }
    return out;
}

bool GVLayerArmies::hasAtLeastTowers(int army, int count, const TowerFilter& filter) const {
    int accepted = 0;
    // Reads towers_ in place, so the filter must not add or remove towers.
    for (GVTower* tower : towers_) {
        if (!tower->isBuilt() || tower->getArmyType() != army || !filter(tower)) continue;
        if (++accepted == count) return true;
    }
    return false;
}

void GVLayerArmies::visitTowersNear(int army, int count, const TowerFilter& filter,
                                      bool shuffle, float x, float y) const {
    engine::Vector<GVTower*> candidates = towers_;
    const engine::Vec2 point(x, y);
    // Both coordinates at 0 stand for no point given, and the towers then keep list order.
    if (x != 0.0f || y != 0.0f) {
        std::stable_sort(candidates.begin(), candidates.end(), [&point](GVTower* a, GVTower* b) {
            // Squared distances order the towers just as real ones would and spare the square
            // root.
            const engine::Vec2 da = a->getTargetPosition() - point;
            const engine::Vec2 db = b->getTargetPosition() - point;
            return da.dot(da) < db.dot(db);
        });
    }
    // Runs after the sort, so with shuffle set the visiting order is the random one.
    if (shuffle) shuffleRange(candidates.begin(), candidates.end());
    int accepted = 0;
    for (GVTower* tower : candidates) {
        // The filter acts on the tower, so towers that are unbuilt or of another army are skipped
        // before it is called.
        if (!tower->isBuilt() || tower->getArmyType() != army) continue;
        // A count of 0 or less visits every tower.
        if (filter(tower) && ++accepted == count) return;
    }
}

GVTower* GVLayerArmies::findTowerAt(float x, float y) const {
    // A touch box's foot lies this far under the tower's own point.
    constexpr float kFootDrop = 15.0f;
    // Squared: 60 points.
    constexpr int64_t kNearLimit = 3600;
    const engine::Vec2 point(x, y);
    GVTower* nearest = nullptr;
    int64_t nearestDistance = kNearLimit;
    for (GVTower* tower : towers_) {
        if (!tower->isBuilt()) continue;
        const engine::Rect body = GVUtils::getObjectBoundingRect(tower);
        // A mirrored tower can have a negative scale; the absolute value keeps the box from
        // getting a negative size. Margins 0 and 1 add to the width, 2 and 3 to the height.
        const float width = body.size.width * std::fabs(tower->getScaleX()) +
                            tower->getTouchMargin(0) + tower->getTouchMargin(1);
        const float height = body.size.height * std::fabs(tower->getScaleY()) +
                             tower->getTouchMargin(2) + tower->getTouchMargin(3);
        const engine::Vec2 foot = tower->getPosition();
        // Centred on the foot sideways and rising from just below it: a foot at (100, 200) with
        // width 80 and height 90 covers x from 60 to 140 and y from 185 to 275.
        const engine::Rect box(foot.x - width / 2.0f, foot.y - kFootDrop, width, height);
        // A direct hit returns at once, whatever the stage's near pick setting, and the first
        // tower in the list wins where boxes overlap.
        if (box.containsPoint(point)) return tower;
        const engine::Vec2 d = foot - point;
        const auto distance = engine::truncateSaturating<int64_t>(d.dot(d));
        // Strict, so a tower at exactly 60 points (3600) is out, while one at 59 (3481) is in.
        // Each closer tower lowers the limit for those after it.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = tower;
        }
    }
    // The near pick is used only after every box has missed, and only if a stage is current and
    // allows it.
    const GVStage* scene = GVStage::current();
    return scene != nullptr && scene->isNearTowerPickEnabled() ? nearest : nullptr;
}

GVUnit* GVLayerArmies::findFirstUnit(int army, const UnitFilter& filter,
                                       bool includeUntargetable) const {
    // Walks the lists in place and draws no random number, so asking does not disturb the stage's
    // random sequence. The filter must leave the lists unchanged.
    const auto search = [&](const std::vector<Units>& side) -> GVUnit* {
        for (const Units& list : side) {
            for (GVUnit* unit : list) {
                if (eligible(unit, includeUntargetable) && filter(unit)) return unit;
            }
        }
        return nullptr;
    };
    if (army == 1) return search(allyLists_);
    if (army == 3) {
        // An ally is returned only when no enemy passes, whatever the priorities of the two.
        if (GVUnit* unit = search(enemyLists_)) return unit;
        return search(allyLists_);
    }
    return search(enemyLists_);
}
