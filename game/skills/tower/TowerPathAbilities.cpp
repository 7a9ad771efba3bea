/*
 * Runs tower powers that send units or whirlwinds onto the paths within a tower's reach. A start
 * first settles where to aim: at a found target, or on a path picked by chooseTowerPath, where
 * chosenPath at -1 means that no path was picked. Then the running skill is cancelled, the cast
 * starts, an animation plays on the tower, and callbacks release the units and call finish. Node
 * ranges come from the tower's holder cache, and the stage turns path, lane and node into a
 * position. A refusal has to come before the cast starts, because a started cast occupies the
 * tower until finish.
 */
#include "game/skills/tower/TowerPathAbilities.h"

#include <cstdint>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/PathAndLane.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilityFarmLab)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityRatTower)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityPlagueHospital)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityLumberjack)

namespace {

constexpr float kPredictionNodeSpacing = 8.0f;
// Seconds between two chickens and between two whirlwinds. The closing delays are computed from
// the same value, so both stay in step.
constexpr float kUnitInterval = 0.5f;
// Units sent onto the road walk it against the enemies' direction.
constexpr int kWalkAgainstEnemies = 1;
const Vec2 kChickenOffset(-15.0f, 2.0f);
const Vec2 kWhirlwindOffset(-15.0f, 6.0f);
// A later whirlwind keeps at least this many nodes from the one before.
constexpr int kWhirlwindSpacing = 5;

// Lanes are numbered 0 to 2.
int randomLane() { return GVUtils::randomInt(0, 2); }

// The call is part of the object's action, so if that action is stopped before first ends, the
// call does not come either.
void runThen(GVGameObject* object, engine::FiniteTimeAction* first,
             const std::function<void()>& call) {
    object->runAction(engine::Sequence::create(first, engine::CallFunc::create(call)));
}

}  // namespace

// --- Shared path work ---

bool GVSkillTowerPathAbility::isValidTarget(GVUnit* unit) {
    // On top of the base check, the unit must be in range at its predicted position, not where it
    // stands now. A unit that will have walked out by the look-ahead time is refused.
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    return tower &&
           GVUtils::isInsideRange(
               tower->getRangeCenter(),
               unit->predictPosition(true, kPredictionNodeSpacing, GVTarget::kLookAhead), 0.0f,
               static_cast<float>(getRange()), Vec2());
}

// Gives the first and last node of the path within the tower's reach. On false both outputs are
// left untouched, so the result must be checked before they are used.
bool GVSkillTowerPathAbility::reachOf(int path, int& first, int& last) const {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVHolderCache* cache = tower ? tower->getHolderCache() : nullptr;
    if (cache == nullptr) return false;
    const auto it = cache->getNodeRanges().find(path);
    if (it == cache->getNodeRanges().end()) return false;
    first = it->second.first;
    last = it->second.second;
    return true;
}

bool GVSkillTowerPathAbility::reachesAnyPath() const {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVHolderCache* cache = tower ? tower->getHolderCache() : nullptr;
    return cache && !cache->getNodeRanges().empty();
}

Vec2 GVSkillTowerPathAbility::towerPosition() const {
    GVGameObject* tower = getOwner();
    return tower ? tower->getPosition() : Vec2();
}

// Without a stage or a valid place this answers the tower's own position, so callers need no test
// of their own.
Vec2 GVSkillTowerPathAbility::placePoint(const gvDataPath& place) const {
    GVStage* stage = GVStage::current();
    if (stage == nullptr || !place.isValid()) return towerPosition();
    return stage->getPathNodePosition(place.path, place.subpath, place.node);
}

gvDataPath GVSkillTowerPathAbility::middleOfReach(int path) const {
    int first = 0;
    int last = 0;
    if (!reachOf(path, first, last)) return gvDataPath{};
    // Integer division rounds down: nodes 10 to 31 give 20.
    const gvDataPath middle{path, 0, (first + last) / 2};
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    // A path can bend out of range between its first and last node, so the middle is tested before
    // it is used; otherwise the last node is taken. The cast lets this const method call getRange.
    if (tower && GVUtils::isInsideEllipse(const_cast<GVSkillTowerPathAbility*>(this)->getRange(),
                                          placePoint(middle), tower->getRangeCenter())) {
        return middle;
    }
    return gvDataPath{path, 0, last};
}

// The record is updated before its cached prediction is read, so the place belongs to this moment.
// Without a target the result is an invalid place, which callers test with isValid.
gvDataPath GVSkillTowerPathAbility::targetPlace() {
    GVTarget* record = getTarget();
    if (record == nullptr) return gvDataPath{};
    record->update(GVTarget::kLookAhead);
    return record->getCachedPredictedPathPosition();
}

// The unit appears at from, which need not lie on the path, while place gives the path, lane and
// node it is assigned to. The result is null without a stage, a tower or a valid place, and when
// the spawn fails, so callers must check it.
GVUnit* GVSkillTowerPathAbility::releaseUnit(const std::string& type, const gvDataPath& place,
                                             const Vec2& from) {
    GVStage* stage = GVStage::current();
    GVGameObject* tower = getOwner();
    if (stage == nullptr || tower == nullptr || !place.isValid()) return nullptr;
    GVUnit* unit = stage->spawnUnitAt(type, packPathAndLane(place.path, place.subpath), place.node,
                                      tower->getArmyType(), kWalkAgainstEnemies, from.x, from.y);
    if (unit == nullptr) return nullptr;  // the stage logged the unknown type
    unit->setHolder(tower);
    return unit;
}

// --- Farm lab ---

void GVSkillTowerBaseAbilityFarmLab::loadLevelValues() {
    GVSkill::loadLevelValues();
    const Value& units = get(data, "units");
    // Rebuilt on each load. Anything but a list gives no keys, and releaseChicken then sends
    // nobody out.
    unitKeys = skill_record::isList(units) ? units.asValueVector() : ValueVector{};
    const ValueMap& stats = mapAt(data, "stats_data");
    // An amount under "stats_data" takes the place of the record's own "amount_chickens", which
    // execAction reads.
    if (has(stats, "amount")) data["amount_chickens"] = get(stats, "amount").asInt();
}

void GVSkillTowerBaseAbilityFarmLab::applyAmountStats() {
    // The base receives an empty map, so the custom amount is applied only by the lines below.
    GVSkill::applyStatsData(ValueMap{});
    const ValueMap custom = getCustomData();
    if (has(data, "stats_data") && has(custom, "amount")) {
        const int amount = get(custom, "amount").asInt();
        // Written to both maps, so that the base record and the live data agree on the amount.
        baseData["amount_chickens"] = amount;
        getData()["amount_chickens"] = amount;
    }
}

bool GVSkillTowerBaseAbilityFarmLab::startAbility() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return false;
    // A path left from an earlier cast would make execAction pass over a target found now.
    chosenPath = -1;
    if (!findTargets()) {
        if (!reachesAnyPath()) {
            showOutOfRange(getRange(), getRangeFadeout());
            return false;
        }
        chooseTowerPath(true);
    }
    // The cancel comes first so that it cannot hit the cast started on the next line.
    tower->cancelAllSkills(true);
    GVSkill::start();
    runThen(tower, timedAnimation(tower->createAnimateAction("open")),
            guardCall([this] { execAction(); }));
    return true;
}

void GVSkillTowerBaseAbilityFarmLab::execAction() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    gvDataPath place;
    GVTarget* record = getTarget();
    // A path chosen at the start wins. Otherwise the target is looked at again, because it may
    // have gone or changed army while the opening animation played; if it no longer fits, a path
    // is chosen now.
    if (chosenPath != -1) {
        place = middleOfReach(chosenPath);
    } else if (record && record->getObject() &&
               record->getObject()->getArmyType() ==
                   GVSkillTargetQueries::get().getTargetArmy(tower->getArmyType(), targetArmy)) {
        place = targetPlace();
    } else if (reachesAnyPath()) {
        chooseTowerPath(true);
        place = middleOfReach(chosenPath);
    } else {
        // Nothing is sent out, but the closing must still run because it is what calls finish.
        closeAfter(0.3f);
        return;
    }
    const int amount = intOr(data, "amount_chickens", 0);
    for (int k = 0; k < amount; ++k) {
        gvDataPath spot = place;
        // The first chicken keeps the lane of the chosen place; later ones go to the same node on
        // a random lane.
        if (k > 0) spot.subpath = randomLane();
        scheduleOn(tower, kUnitInterval * static_cast<float>(k),
                   [this, spot] { releaseChicken(spot); });
    }
    // With 3 chickens the releases come at 0, 0.5 and 1.0 seconds and the closing begins at 1.5,
    // half a second after the last one.
    closeAfter(amount >= 1 ? kUnitInterval * static_cast<float>(amount) : 0.0f);
}

// The owner is used without a test, so the caller must have checked it, as execAction does.
void GVSkillTowerBaseAbilityFarmLab::closeAfter(float seconds) {
    GVGameObject* tower = getOwner();
    tower->runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds), timedAnimation(tower->createAnimateAction("close")),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
}

void GVSkillTowerBaseAbilityFarmLab::releaseChicken(const gvDataPath& place) {
    playSound(ValueMap{{"id", Value("group_farm_lab_chicken")}});
    if (unitKeys.empty()) {
        engine::log("farm lab: no \"units\" to send out");
        return;
    }
    // The empty list has returned above, so the highest index is at least 0.
    const std::string type =
        unitKeys[GVUtils::randomInt(0, static_cast<int>(unitKeys.size()) - 1)].asString();
    GVUnit* unit = releaseUnit(type, place, towerPosition() + kChickenOffset);
    if (unit == nullptr) return;
    const Vec2 goal = placePoint(place);
    unit->setFlippedX(false);
    // The chicken appears beside the tower rather than on its node, so it is turned towards the
    // node it has to reach.
    unit->faceTowards(true, goal.x, goal.y);
}

// --- Rat tower ---

bool SkillTowerAbilityRatTower::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerBaseAbility::init(ownerObject, std::move(record))) return false;
    scene = GVStage::current();
    const ValueMap& offset = mapAt(data, "spawn_position_offset");
    if (!has(offset, "x") || !has(offset, "y")) {
        engine::log("%s: no \"spawn_position_offset\"; the unit leaves from the tower",
                    getKey().c_str());
    }
    // Worked out once, from the owner's position at init. A missing coordinate counts as 0.
    spawnPoint = ownerObject->getPosition() +
                 Vec2(floatOr(offset, "x", 0.0f), floatOr(offset, "y", 0.0f));
    return true;
}

gvDataPath SkillTowerAbilityRatTower::decidePlace(bool listAllowed) {
    // Cleared: a path kept from an earlier cast would win over the target now found.
    chosenPath = -1;
    if (!findTargets() && reachesAnyPath()) chooseTowerPath(false);
    // Here either a target was found or no path is in reach. In the second case the place may be
    // invalid, and the caller refuses.
    if (chosenPath == -1) return targetPlace();
    int first = 0;
    int last = 0;
    if (!reachOf(chosenPath, first, last)) return gvDataPath{};
    const Value& value = get(data, "node_interpolation_value");
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (listAllowed && skill_record::isList(value)) {
        gvDataPath place;
        // The shares are tried in order and the first point inside the range wins; if none is, the
        // last one tried is kept. With nodes 10 to 50, the shares 0.5 and 0.25 try node 30 and
        // then node 20.
        for (const Value& share : value.asValueVector()) {
            place = gvDataPath{chosenPath, randomLane(),
                               GVUtils::lerpInt(first, last, share.asFloat())};
            if (tower && GVUtils::isInsideEllipse(getRange(), placePoint(place),
                                                  tower->getPosition())) {
                break;
            }
        }
        return place;  // an empty list leaves no place
    }
    // A single share is used as it is, without a range test.
    return gvDataPath{chosenPath, randomLane(), GVUtils::lerpInt(first, last, value.asFloat())};
}

void SkillTowerAbilityRatTower::startCast() {
    GVGameObject* tower = getOwner();
    // Must come before start: afterwards the active skill would be this cast, and it would cancel
    // itself. The owner is not tested here, so callers check it first.
    if (GVSkill* active = tower->getActiveSkill()) active->cancel(true);
    GVSkill::start();
    if (playStartSound) playSound(startSound);
}

bool SkillTowerAbilityRatTower::startAbility() {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return false;
    // Decided before anything starts: a cast started and then refused would
    // stay the tower's active skill for good, and the tower would never
    // shoot again.
    const gvDataPath place = decidePlace(true);
    if (!place.isValid()) {
        showOutOfRange(tower->getAttackRange(), getRangeFadeout());
        return false;
    }
    startCast();
    // The place is captured by value, so the unit goes where the start decided even if the target
    // moves during the animation.
    runThen(tower, timedAnimation(tower->createAnimateAction(stringAt(data, "animation_start"))),
            guardCall([this, place] { sendOut(place); }));
    return true;
}

void SkillTowerAbilityRatTower::sendOut(const gvDataPath& place) {
    if (GVUnit* unit = releaseUnit(stringAt(data, "unit"), place, spawnPoint)) {
        const Vec2 goal = placePoint(place);
        unit->setFlippedX(false);
        unit->faceTowards(true, goal.x, goal.y);
        unit->setLevel(level, level);
    }
    // Outside the condition on purpose: the cast has to end even when no unit was made, or it
    // would stay the tower's active skill.
    finish();
}

// --- Plague hospital ---

bool SkillTowerAbilityPlagueHospital::startAbility() {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return false;
    // False rules out the list of shares, so one number decides the node.
    const gvDataPath place = decidePlace(false);
    if (!place.isValid()) {
        showOutOfRange(tower->getAttackRange(), getRangeFadeout());
        return false;
    }
    // The shooter's own cast only accompanies the power; without a shooter or that skill the unit
    // is still sent out.
    if (GVGameObject* shooter = firstAttachedUnit()) {
        shooter->cancelAllSkills(true);
        if (GVSkill* cast = shooter->getSkill("ability_plague_hospital")) cast->manualTrigger();
    }
    startCast();
    // The end of the animation finishes the cast while a separate timer releases the unit, which
    // is why this sendOut does not call finish.
    runThen(tower, timedAnimation(tower->createAnimateAction(stringAt(data, "animation_start"))),
            guardCall([this] { finish(); }));
    // Scheduled after startCast, because starting a skill on the tower stops the timers that run
    // on it.
    scheduleOn(tower, kReleaseDelay, [this, place] { sendOut(place); });
    return true;
}

void SkillTowerAbilityPlagueHospital::sendOut(const gvDataPath& place) {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVUnit* unit = releaseUnit(stringAt(data, "unit"), place, spawnPoint);
    if (unit == nullptr || tower == nullptr) return;
    // The link goes both ways: the unit learns its tower, and the tower takes the unit in.
    unit->setOwnerTower(tower);
    tower->addUnit(unit);
    unit->setLevel(level, level);
}

// --- Lumberjack ---

bool SkillTowerAbilityLumberjack::startAbility() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return false;
    // Cleared so that a path from an earlier cast does not replace the target found now.
    chosenPath = -1;
    if (!findTargets()) {
        // Going on without a target needs both the record's permission and a path in reach. The
        // refusal comes before anything is cancelled.
        if (!boolOr(data, "do_without_target", false) || !reachesAnyPath()) {
            showOutOfRange(getRange(), getRangeFadeout());
            return false;
        }
        chooseTowerPath(false);
    }
    if (GVSkill* active = tower->getActiveSkill()) active->cancel(true);
    GVSkill::start();
    runThen(tower, timedAnimation(tower->createAnimateAction("open")),
            guardCall([this] { execAction(); }));
    return true;
}

void SkillTowerAbilityLumberjack::execAction() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    // -1 means that no node has been chosen in this cast, so the first choice is free over the
    // whole reach.
    lastWhirlwindNode = -1;
    const bool withPath = chosenPath != -1;
    GVTarget* record = getTarget();
    // With a target the whirlwinds use the path it is on; without a record the path is -1.
    const int path = withPath ? chosenPath : (record ? record->getPathPosition().path : -1);
    const int amount = intOr(data, "amount_whirlwind", 0);
    for (int i = 0; i < amount; ++i) {
        // Only the first whirlwind flies at the target, and only when no path was chosen; the
        // others go to nodes on the path.
        const bool atTarget = i == 0 && !withPath;
        scheduleOn(tower, kUnitInterval * static_cast<float>(i),
                   [this, path, atTarget] { throwWhirlwind(path, atTarget); });
    }
    // With an amount of 4 the throws come at 0, 0.5, 1.0 and 1.5 seconds and the closing begins at
    // 2.0. A negative amount counts as 0, so the delay cannot be negative.
    tower->runAction(engine::Sequence::create(
        engine::DelayTime::create(kUnitInterval * static_cast<float>(std::max(amount, 0))),
        timedAnimation(tower->createAnimateAction("close")),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
}

// Picks from the longer side of the last node. With a reach of 10 to 40 and a last node of 30, the
// near end is 10 away and the far one 20, so the node comes from 10 to 25. After node 12 it comes
// from 17 to 40. If the side is too short for the spacing, its end node is taken, which can be
// closer.
int SkillTowerAbilityLumberjack::chooseWhirlwindNode(int path, int first, int last) {
    int node = 0;
    if (lastWhirlwindNode == -1) {
        node = GVUtils::randomInt(first, last);
    } else if (last - lastWhirlwindNode < lastWhirlwindNode - first) {
        const int top = lastWhirlwindNode - kWhirlwindSpacing;
        node = top < first ? first : GVUtils::randomInt(first, top);
    } else {
        const int bottom = lastWhirlwindNode + kWhirlwindSpacing;
        node = bottom > last ? last : GVUtils::randomInt(bottom, last);
    }
    // Blocked nodes are left by stepping back one at a time. Node 0 ends the search, even if it is
    // blocked itself.
    if (GVStage* stage = GVStage::current()) {
        while (node > 0 && stage->isPathNodeBlocked(path, node, true)) --node;
    }
    // Stored after the stepping, so the next distance is measured from the node really used.
    lastWhirlwindNode = node;
    return node;
}

void SkillTowerAbilityLumberjack::throwWhirlwind(int path, bool atTarget) {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    const Vec2 from = tower->getPosition() + kWhirlwindOffset;
    // A copy, because custom items may replace its "stats_data"; the skill's own record stays as
    // it was.
    ValueMap description = mapAt(data, "whirlwind");
    const ValueMap custom = getCustomData();
    if (!custom.empty() && has(custom, "items")) description["stats_data"] = get(custom, "items");
    // This throw leaves lastWhirlwindNode alone, so the next whirlwind still chooses from the
    // whole reach.
    if (atTarget) {
        if (GVTarget* record = getTarget()) {
            tower_shot_effects::placeObject(description, record, nullptr, from);
        }
        return;
    }
    int first = 0;
    int last = 0;
    if (!reachOf(path, first, last)) return;
    const int node = chooseWhirlwindNode(path, first, last);
    GVTarget* spot = GVTarget::createWithPosition(placePoint(gvDataPath{path, 0, node}), false);
    if (spot == nullptr) return;
    // Holds the new record for the length of the placeObject call; the release below gives back
    // just this reference.
    spot->retain();
    tower_shot_effects::placeObject(description, spot, tower, from);
    spot->release();
}
