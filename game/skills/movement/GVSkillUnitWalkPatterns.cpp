/*
 * Drives two ways of walking, along a path and back and forth. The path walk picks a node near the
 * unit in attachToPath, and each start moves the index one node on and sets that node as
 * destination; onWalkArrived calls start again, so the walk feeds itself until a block or an end
 * of the lane. needsPath marks that the lane and index must be looked up again before the next
 * step. The side-to-side walk makes one move per start, flips its direction and waits for its
 * cooldown.
 */
#include "game/skills/movement/GVSkillUnitWalkPatterns.h"

#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::get;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitWalkOverPath)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitWalkSideToSide)

// --- Along the path ---

bool GVSkillUnitWalkOverPath::isReversed() const {
    // The record's choice holds even when the unit's maker sets the walk
    // direction after its skills were made.
    if (boolOr(data, "backwards", false)) return true;
    const GVUnit* unit = unitOf(this);
    return unit != nullptr && unit->getWalkDirection() == 1;
}

bool GVSkillUnitWalkOverPath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    GVUnit* unit = unitOf(this);
    // An owner that is no unit still gets a valid skill; the other methods test for the missing
    // unit themselves.
    if (unit == nullptr) return true;
    unit->setMovementSkill(this);
    needsPath = true;
    if (boolOr(data, "backwards", false)) unit->setWalkDirection(1);
    attachToPath();
    // Turns the unit towards its pick-up node from the outset: it is flipped when that node lies
    // to its left.
    if (lane && nodeIndex >= 0 && nodeIndex < static_cast<int>(lane->size())) {
        unit->setFlippedX((*lane)[static_cast<size_t>(nodeIndex)].x < unit->getPositionX());
    }
    return true;
}

void GVSkillUnitWalkOverPath::attachToPath() {
    GVUnit* unit = unitOf(this);
    // Does nothing while the current lane is still good, so start can call it on every step.
    if (!needsPath || unit == nullptr) return;
    unit->stopWalking();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer == nullptr) return;
    const gvDataPath nearest = scene->findNearestPathNode(unit->getPosition(), 10, true, 1, false, true);
    if (nearest.isValid()) {
        pathIndex = nearest.path;
        laneIndex = nearest.subpath;
        const auto path = layer->getPath(pathIndex);
        lane = path ? path->getLane(static_cast<size_t>(laneIndex)) : nullptr;
        // With the nearest node at 12 the pick-up is 17 forwards or 7 backwards, and start then
        // steps to 18 or 6. Backwards from node 3 the candidate is -2, so the walk falls back to
        // node 3.
        const int candidate = nearest.node + (isReversed() ? -kPickUpNodes : kPickUpNodes);
        const int count = lane ? static_cast<int>(lane->size()) : 0;
        if (candidate >= 0 && candidate < count && !scene->isPathNodeBlocked(pathIndex, candidate, false)) {
            nodeIndex = candidate;
        } else if (nearest.node >= 0 && nearest.node < count) {
            // Where the node ahead is protected the walk picks up the path
            // where the unit stands: the index kept from before (0 after
            // init) would remove a backward walker at once, without a death.
            nodeIndex = nearest.node;
        }
        // Cleared only when a node was found, so a failed search is repeated by the next call.
        needsPath = false;
    }
    // A unit not yet placed near a path looks again at its next start.
}

bool GVSkillUnitWalkOverPath::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    return unit != nullptr && !unit->isMoving() && !unit->isBlockedByEnemy();
}

void GVSkillUnitWalkOverPath::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    attachToPath();
    if (isReversed()) {
        // Stops at 0, which the end test below takes as the start of the path being reached.
        if (nodeIndex > 0) --nodeIndex;
    } else {
        ++nodeIndex;
    }
    unit->updatePathMarginFlag(pathIndex, nodeIndex);
    const int count = lane ? static_cast<int>(lane->size()) : 0;
    // On a lane of 40 nodes a forward walker leaves when the index becomes 40, a backward one when
    // it becomes 0. A missing lane counts as 0 nodes and ends here too, so past this point the
    // lane exists and the index is inside it.
    if (nodeIndex == 0 || nodeIndex >= count) {
        unit->setRemoved(true);
        unit->remove(false);
        return;
    }
    // The unit stands on the path for the stretches of it that act on
    // whoever walks them.
    unit->setPathPosition(gvDataPath{pathIndex, laneIndex, nodeIndex});
    if (GVStage* scene = GVStage::current()) scene->registerUnitOnPathSegments(unit);
    const Vec2 point = (*lane)[static_cast<size_t>(nodeIndex)];
    unit->setDestination(point);
    unit->faceTowards(true, point.x, point.y);
    // The home point moves along with the destination.
    unit->setHomePoint(point);
}

bool GVSkillUnitWalkOverPath::onWalkArrived() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return false;
    // A blocked unit halts and idles with its index unchanged; otherwise the next step is taken
    // directly, without going through canStart.
    if (unit->isBlockedByEnemy()) {
        unit->stopWalking();
        unit->runIdleAnimation();
    } else {
        start();
    }
    return true;
}

// The node index is dropped as a guide once a block starts: the next start looks up the nearest
// node from where the unit then stands.
void GVSkillUnitWalkOverPath::onBlockStarted() { needsPath = true; }

bool GVSkillUnitWalkOverPath::onWalkFree() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return false;
    unit->clearWalkFacing();
    if (unit->isFighting()) unit->releaseBlock();
    return true;
}

// --- Side to side ---

bool GVSkillUnitWalkSideToSide::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    const int spreadX = intOr(data, "move_vector_random_x", 0);
    const int spreadY = intOr(data, "move_vector_random_y", 0);
    // The offset is drawn once and kept for the skill's life. An x of 60 with a spread of 10 gives
    // a value from 50 to 70.
    moveVector = melee_effects::pointOf(get(data, "move_vector")) +
                 Vec2(static_cast<float>(GVUtils::randomInt(-spreadX, spreadX)),
                      static_cast<float>(GVUtils::randomInt(-spreadY, spreadY)));
    towardsMinus = GVUtils::randomInt(0, 1) == 1;
    // A random first side and a random part of the first cooldown keep units with the same record
    // from pacing in step.
    cooldownRemaining = GVUtils::randomFloat(0.0f, cooldown);
    return true;
}

bool GVSkillUnitWalkSideToSide::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    return unit != nullptr && unit->isActive() && !unit->isMoving() && !unit->isBlockedByEnemy() &&
           unit->isMovementSettled();
}

void GVSkillUnitWalkSideToSide::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // The offset counts from the current position. From x 200 with an offset of 60 the unit goes
    // to 260, then back to 200; if it was displaced in between, it paces around the new place.
    const Vec2 point = unit->getPosition() + (towardsMinus ? -moveVector : moveVector);
    unit->setHomePoint(point);
    unit->walkToPoint(point);
    // Flipped as the move begins, not on arrival, so a move that is cut short still counts as this
    // side's turn.
    towardsMinus = !towardsMinus;
    resetCooldown();
}
