// The unit's fixed step: skills, status effects and walking (along a lane,
// straight to a point, or along an A* route), facing, and the predictions
// that towers and bullets aim with.
#include <algorithm>
#include <cmath>

#include "engine/2d/Action.h"
#include "engine/2d/ActionComposite.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVPetKeeper.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::Vec2;

namespace {

// An exact comparison, as (0, 0) is used as a mark: callers read a zero waypoint as "the route has
// none left".
bool isZero(const Vec2& point) { return point.x == 0.0f && point.y == 0.0f; }

// The idle loop's action tag.
constexpr int kIdleLoopTag = 111;

// Whether the record holds a non-null value under `key` (adds nothing).
bool holds(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != Value::Type::NONE;
}

// Nodes to look ahead for a speed and time: truncated toward zero, negative
// when walking toward node 0.
int lookAheadNodes(float nodes, int walkDirection) {
    // With 2.9 nodes the result is 2, or -2 when walking toward node 0, so a prediction falls
    // short of the exact distance and does not overshoot it.
    return engine::truncateSaturating<int>(walkDirection == 1 ? -nodes : nodes);
}

}  // namespace

// --- Per step ---

void GVUnit::update(float dt) {
    // Comes before everything else, so for a unit whose carrier keeps it from acting even the
    // alert cooldown stands still.
    if (GVGameObject* carrier = getHolder(); carrier && !carrier->canCarriedUnitsAct()) return;
    setDeltaTime(dt);
    alertPriorityCooldown -= dt;
    if (suspended || waitingForRespawn) return;
    if (!halted) updateSkills();
    // A skill may have removed the unit during its update; nothing below may run for a unit that
    // has left.
    if (isRemoved()) return;
    // Status effects are updated before the stun check, so they keep running on a stunned unit,
    // including the one that holds it.
    if (!halted) updateModifiers();
    if (isDead() || isStunned() || levitating) return;
    // A running skill holds the unit where it is; some let it keep looking
    // for melee blocks meanwhile.
    GVSkillBase* busy = getActiveSkillBase();
    if (busy != nullptr && !busy->getContinueBlocking()) return;
    if (!walkingAndBlocking) return;
    if (active) findBlockTarget();
    // Asked again because the running skill may be one that lets the unit look for blocks, and
    // finding a target may itself start one. Neither case may go on to walking.
    if (hasActiveSkill()) return;
    // A unit knocked off its lane first looks for the nearest path, whichever it is, and takes its
    // place there. walkOnPath() clears the flag, so this happens once and not at every step.
    if (rejoinPath) walkOnPath(25, 0, false, 50, false, false);
    updateWalking();
}

// One step of movement: start or resume a walk, move, then handle arrival. A unit that cannot
// resume returns early and at most drops its trail.
void GVUnit::updateWalking() {
    if (!isMoving() && !resumeWalking()) {
        // Some trails keep falling while the unit stands (a smoking wreck).
        if (!walkTrailOn) return;
        const auto trail = data.find("walk_trail");
        if (trail != data.end() && trail->second.getType() == Value::Type::MAP &&
            engine::valueAt(trail->second.asValueMap(), "spawn_not_moving").asBool()) {
            emitWalkTrail();
        }
        return;
    }
    // A dragged unit's rally line follows it (and its squad) as it walks.
    if (rallyMode) {
        if (squad != nullptr) {
            squad->showRallyLine(Vec2::ZERO);
        } else {
            showRallyLine(Vec2::ZERO);
        }
    }
    const Vec2 before = getPosition();
    moveStep(destination);
    // The real displacement of this step, not the wanted one. The predictions for free walkers
    // take their heading from it, so it must be measured around moveStep().
    walkVector = getPosition() - before;
    emitWalkTrail();
    if (!hasReachedPoint(destination)) return;
    if (walkType == WalkPath) {
        advanceAlongPath();
    } else {
        onFreeWalkArrived();
    }
    // Arriving may have taken the unit through the end of its path and out of the game, so the
    // blocking code below must not touch it.
    if (isRemoved()) return;
    // A blocker with a partner has reached its block position.
    if (blockType == BlockBlocker) {
        if (GVUnit* other = partner.get()) {
            if (walkType == WalkPath) {
                stopWalking();
                runIdleAnimation();
            }
            // Both sides are started here, since only the blocker walks to the meeting point and
            // its partner gets no arrival of its own.
            startFight();
            other->startFight();
        }
    }
}

// Called on reaching a node: picks the next one by direction, then lets the unit escape at the end
// of the path or heads it for the new node.
void GVUnit::advanceAlongPath() {
    // Placed where the level has no lane: there is no path to follow, and
    // no end of one to escape through.
    if (!laneNodes || laneNodes->empty()) {
        stopWalking();
        return;
    }
    if (walkDirection == 0) {
        ++nodeIndex;
    } else if (nodeIndex > 0) {
        --nodeIndex;
    }
    updatePathMarginFlag();

    // Each army has its own end: army 0 leaves past the last node, army 1 at node 0. In a lane of
    // 50 nodes the last index is 49, so a unit of army 0 is at the end when the index becomes 50,
    // after reaching node 49.
    const bool atEnd = (armyType == 0 && nodeIndex > lastNodeIndex()) ||
                       (armyType == 1 && nodeIndex == 0);
    if (atEnd && exitsAtPathEndFlag) {
        // The unit escapes: it costs lives, pays its gold and leaves.
        if (GVStage* scene = GVStage::current()) {
            scene->updateLives(-skulls, 0.0f, boss);
            // Gold is paid only where the stage has a "gui" layer. The product with the card
            // multiplier is cut to a whole number: 7 gold at 1.25 is 8.75 and pays 8.
            if (scene->getStageLayer("gui") != nullptr) {
                const float factor = CardManager::getInstance()->getGoldAmountMultiplier();
                scene->addGold(engine::truncateSaturating<int>(gold * factor), false);
            }
        }
        remove(false);
        return;
    }
    headForCurrentNode();
    // While nobody is blocked, home moves along with the walk; during a block it stays at the last
    // such node.
    if (blockType == 0) setHomePoint(destination);
    // Registered only once the node is clamped onto the lane: a unit that
    // walks on past the end stands on the last node, not beyond it.
    if (GVStage* scene = GVStage::current()) scene->registerUnitOnPathSegments(this);
}

// --- Starting and stopping walks ---

void GVUnit::stopWalking() {
    // Clears the goal and the facing together. With no facing sector, the next faceTowards()
    // counts as a change and starts the walk animation again.
    destination = Vec2::ZERO;
    facingSector = SectorNone;
    clearWalkPrefix();
}

void GVUnit::onSkillStarted() {
    GVGameObject::onSkillStarted();
    // Saved first, because stopWalking() resets the sector and the direction the unit faced when
    // the skill began would be lost.
    castFacingSector = facingSector;
    stopWalking();
}

void GVUnit::clearWalkPrefix() {
    if (holds(data, "block_walk_prefix")) walkPrefix.clear();
    // The trail is erased from the unit's own data, so it does not come back with the next walk;
    // the cached flag is refreshed right after to match.
    if (holds(data, "block_trail")) data.erase("walk_trail");
    refreshWalkTrail();
}

// Puts the unit back on its way. Free and routed walkers go home and ignore the arguments. Path
// walkers first take a new place if they have lost theirs, then head for their node. With
// skipResume set, the checks in resumeWalking() that could keep the unit standing are passed over.
void GVUnit::walkOnPath(int reach, int advance, bool skipResume, int step, bool randomLane,
                        bool useCurrentPath) {
    facingSector = SectorNone;
    if (walkType == WalkFree || walkType == WalkRouted) {
        walkFree();
        return;
    }
    if (walkType != WalkPath) return;

    if (rejoinPath) {
        GVStage* scene = GVStage::current();
        GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
        gvDataPath place;
        if (layer != nullptr && useCurrentPath) {
            gvDataPath nearest;
            bool haveNearest = false;
            place = layer->findPathNodeOnPath(getPosition(), pathIndex, reach, true, step >= 1,
                                              false, nearest, haveNearest, false);
            // The search on the unit's own path may fail and still report a nearest node, which is
            // then used instead.
            if (!place.isValid() && haveNearest) place = nearest;
        } else if (scene != nullptr) {
            place = scene->findNearestPathNode(getPosition(), reach, true, step, false, false);
        }
        if (place.isValid()) {
            if (advance != 0) {
                // Moves the place along the walking direction: node 20 with an advance of 3
                // becomes 17 when walking toward node 0, otherwise 23. A negative or blocked
                // result keeps the node that was found.
                const int ahead = place.node + (walkDirection == 1 ? -advance : advance);
                if (ahead >= 0 && !scene->isPathNodeBlocked(place.path, ahead, false)) {
                    place.node = ahead;
                }
            }
            if (randomLane) place.subpath = GVUtils::randomInt(0, 2);
            setPathPosition(place);
        }
        // With no path within reach the unit keeps its old place; asking
        // again every step would not find one either.
        rejoinPath = false;
    }
    if (!skipResume && !resumeWalking()) return;
    headForCurrentNode();
    if (blockType == 0) setHomePoint(destination);
}

// Clamps the index before using it, which also brings back an index that ran past the end. Without
// a lane the destination becomes the unit's own position.
void GVUnit::headForCurrentNode() {
    nodeIndex = std::clamp(nodeIndex, 0, lastNodeIndex());
    destination = getLaneNodePosition(nodeIndex);
    faceTowards(true, destination.x, destination.y);
}

// Decides whether a standing unit has somewhere to go. In order: the lane node, the agreed block
// position, the next waypoint of a route, and last the home point. False means it stays where it
// is.
bool GVUnit::resumeWalking() {
    if (held) return false;
    if (walkType == WalkStationary || hasActiveSkill() || isStunned() || levitating) return false;
    if (walkType == WalkPath) {
        // A path walker with a partner stays in the block; it walks on once the partner handle is
        // empty.
        if (partner.get() != nullptr || !laneNodes || laneNodes->empty()) return false;
        headForCurrentNode();
        return true;
    }
    if (engaged && !fighting) {
        destination = blockPosition;
        faceTowards(true, blockPosition.x, blockPosition.y);
        return true;
    }
    if (walkType == WalkRouted) {
        const Vec2 waypoint = popRouteWaypoint();
        if (!isZero(waypoint)) {
            walkToPoint(waypoint);
            return true;
        }
    }
    if (engaged || getHolder() != nullptr || isMovementSettled()) return false;
    // A free unit standing at its place has nothing to walk back to (and
    // walking there would cancel what its skills still have pending).
    if (getPosition().distance(getHomePoint()) < 0.1f) return false;
    // Quiet and without engaging: no taunt is played and no rally delay starts, since this is a
    // return and not a player's order.
    moveToRally(false, true, getHomePoint());
    return true;
}

// Returns true only when the walk was started. A refused order is not lost where the unit can
// walk: the home point is already stored, and resumeWalking() goes there once nothing holds the
// unit.
bool GVUnit::moveToRally(bool engage, bool quiet, const Vec2& point) {
    if (walkType == WalkStationary) return false;
    setHomePoint(point);
    if (isDead() || isStunned() || levitating || spawning) return false;
    // With engage false the unit looks for no melee targets on the way; onFreeWalkArrived() sets
    // the flag again at the end.
    active = engage;
    // A running skill may hold the unit where it is (a prepared shooter
    // first plays its end animation).
    if (GVSkillBase* running = getActiveSkillBase(); running != nullptr && running->preventsMoving()) {
        return false;
    }
    // The remaining skills must all give way; if one cannot be cancelled the unit stays, still
    // with its block.
    if (hasActiveSkill() && !cancelAllSkills(false)) return false;
    releaseBlock();
    if (!engage && !quiet && !isMoving()) {
        // A unit with a rally delay starts it; the skill moves the unit.
        if (GVSkillBase* delay = getSkillBaseByKey("rally_delay")) {
            delay->start();
            return false;
        }
    }
    if (isMovementSettled()) return false;
    Vec2 target = point;
    if (walkType == WalkRouted) {
        computeRoute(point);
        const Vec2 waypoint = popRouteWaypoint();
        // The walk starts with the first waypoint; later ones are taken in onFreeWalkArrived(). If
        // the route yields none, the unit goes straight to the point.
        if (!isZero(waypoint)) target = waypoint;
        // The pets come along and gather around the new rally point.
        orderPets(petSkills, [&point](GVPetKeeper* skill) {
            skill->arrangePets(point.x, point.y);
        });
    }
    if (!quiet) playTauntSound();
    walkToPoint(target);
    return true;
}

// Caches whether a trail exists, so that emitWalkTrail() can leave at once at every step of units
// without one. Must be called after "walk_trail" changes in the data.
void GVUnit::refreshWalkTrail() {
    const auto found = data.find("walk_trail");
    walkTrailOn = found != data.end() && found->second.getType() == Value::Type::MAP;
}

void GVUnit::emitWalkTrail() {
    if (!walkTrailOn) return;
    const auto found = data.find("walk_trail");
    if (found == data.end() || found->second.getType() != Value::Type::MAP) {
        walkTrailOn = false;
        return;
    }
    // A cooldown of 0 drops a piece at every call. Otherwise the timer must fall below zero: with
    // 0.5 and steps of 0.2 it goes 0.3, 0.1, -0.1, so the third step drops a piece. The overshoot
    // is discarded.
    if (walkTrailCooldown != 0.0f) {
        walkTrailTimer -= getDeltaTime();
        if (walkTrailTimer >= 0.0f) return;
    }
    walkTrailTimer = walkTrailCooldown;
    const Value& fx = engine::valueAt(found->second.asValueMap(), "fx");
    if (fx.getType() != Value::Type::MAP) {
        // Said once: the trail is dropped, not asked for again every step.
        engine::log("GVUnit: \"%s\" has a walk trail without an \"fx\" map; it leaves none",
                    getName().c_str());
        // Both fx and the iterator point into the erased record, so nothing may read them after
        // this line.
        data.erase(found);
        walkTrailOn = false;
        return;
    }
    const engine::ValueMap& record = fx.asValueMap();
    const Value& layerName = engine::valueAt(record, "layer");
    engine::Node* layer = GVUtils::getLayerByName(
        layerName.getType() == Value::Type::NONE ? std::string() : layerName.asString());
    if (layer == nullptr) return;
    const Value& offset = engine::valueAt(record, "offset");
    // The piece goes into a layer of its own and not under the unit, hence world coordinates. The
    // offset is added as it stands and is not mirrored with the unit.
    Vec2 at = getAnchorWorldPosition();
    if (offset.getType() == Value::Type::MAP) {
        at += Vec2(engine::valueAt(offset.asValueMap(), "x").asFloat(),
                   engine::valueAt(offset.asValueMap(), "y").asFloat());
    }
    GVGameObject* piece = makeCommonObject(record, at, nullptr, nullptr);
    if (piece == nullptr) return;
    // The trail is left behind: it looks back the way the unit came.
    piece->setFlippedX(!isFlippedX());
    layer->addChild(piece);
}

void GVUnit::playTauntSound() {
    if (tauntSound.empty()) return;
    if (GVStage* scene = GVStage::current()) scene->playSound(tauntSound);
}

void GVUnit::walkFree() {
    // A movement skill busy with its own walk keeps the unit.
    if (movementSkill != nullptr && movementSkill->onWalkFree()) return;
    walkToPoint(getHomePoint());
}

// Sets the goal unless a movement skill takes over the walk. The block is given up last, and only
// when the unit really walks by itself.
void GVUnit::walkToPoint(const Vec2& point) {
    if (movementSkill != nullptr && movementSkill->doMovement(point)) return;
    // A unit sent elsewhere in mid-walk forgets its sector, so that faceTowards() mirrors it and
    // restarts the animation even if the sector stays the same.
    if (isMoving()) facingSector = SectorNone;
    destination = point;
    faceTowards(true, point.x, point.y);
    if (engaged) releaseBlock();
}

// A reached waypoint leads to the next one; only when the route is used up does the unit count as
// arrived. A movement skill may then keep it from going idle.
void GVUnit::onFreeWalkArrived() {
    if (walkType == WalkRouted && !route.empty()) {
        const Vec2 waypoint = popRouteWaypoint();
        if (!isZero(waypoint)) {
            destination = waypoint;
            faceTowards(true, waypoint.x, waypoint.y);
            return;
        }
    }
    active = true;
    if (movementSkill != nullptr && movementSkill->onWalkArrived()) return;
    stopWalking();
    runIdleAnimation();
}

// --- Facing and animations ---

void GVUnit::updateFacingAngles() {
    // Without a map the default sectors apply. A map replaces all six limits, and a missing key
    // reads as 0: without "up_max" no angle lies between the limits and the unit never faces up.
    const Value& angles = data["facing_angles"];
    if (angles.getType() != Value::Type::MAP) {
        upMin = 55, upMax = 135, downMin = 240, downMax = 315, leftMin = 135, leftMax = 240;
        return;
    }
    const engine::ValueMap& map = angles.asValueMap();
    const auto read = [&map](const char* key) {
        const auto found = map.find(key);
        return found == map.end() ? 0.0 : found->second.asDouble();
    };
    upMin = read("up_min");
    upMax = read("up_max");
    downMin = read("down_min");
    downMax = read("down_max");
    leftMin = read("left_min");
    leftMax = read("left_max");
}

// Up and down exclude their limits while left includes them, so shared borders go to left. With
// the defaults, 135 and 240 are left, 55 and 315 are right, and right also takes all that remains
// across 0.
int GVUnit::sectorForAngle(int angle) const {
    if (upMin < angle && angle < upMax) return SectorUp;
    if (downMin < angle && angle < downMax) return SectorDown;
    if (leftMin <= angle && angle <= leftMax) return SectorLeft;
    return SectorRight;
}

void GVUnit::faceTowards(bool runAnimation, float x, float y) {
    const Vec2 from = getPosition();
    const double degrees = std::atan2(y - from.y, x - from.x) * 180.0 / M_PI;
    int angle = static_cast<int>(std::lround(degrees));
    // Brings the angle from -180..180 into the 0..360 range that the limits use: straight down is
    // -90 and becomes 270.
    if (angle < 0) angle += 360;
    const int sector = sectorForAngle(angle);
    const bool changed = sector != facingSector;
    if (sector == SectorUp || sector == SectorDown) {
        if (changed) {
            // Stored before the animation starts, because the walk loop takes its name from this
            // field.
            facingSector = sector;
            if (runAnimation) runWalkAnimation();
        } else if (holds(data, "only_flip_lateral") && data.at("only_flip_lateral").asBool()) {
            return;
        }
        mirrorToward(x);
        return;
    }
    if (!changed) return;
    mirrorToward(x);
    facingSector = sector;
    if (runAnimation) runWalkAnimation();
}

void GVUnit::faceX(float x) { mirrorToward(x); }

void GVUnit::mirrorToward(float x) {
    // A target straight above or below, with equal x, counts as being on the left and flips the
    // unit.
    if (flipOnFacing) setFlippedX(getPosition().x >= x);
}

// With the prefix "run" and the up sector the name is "runWalkUp"; if the unit lacks it, "runWalk"
// is used. The plain name is returned without a check.
std::string GVUnit::walkAnimationName(int sector) const {
    const std::string plain = walkPrefix.empty() ? "walk" : walkPrefix + "Walk";
    if (sector != SectorUp && sector != SectorDown) return plain;
    const std::string name = plain + (sector == SectorUp ? "Up" : "Down");
    return hasAnimationNamed(name) ? name : plain;
}

void GVUnit::runWalkAnimation() {
    // Leaves the current animation alone while a skill's own is playing, though the facing sector
    // has already changed.
    if (inSkillAnimation || keepAnimationWhileWalking) return;
    stopActions();
    startWalkLoop();
    walkAnimationSector = facingSector;
}

void GVUnit::setFirstWalkFrame(int sector) {
    if (!canBeSetFirstFrameWalking) return;
    facingSector = sector;
    stopActions();
    const std::string name = walkAnimationName(sector);
    currentAnimation = name;
    showAnimationFrame(name, 0);
    // The pose is only a still frame: without a sector, the first real step counts as a change and
    // starts the walk cycle.
    facingSector = SectorNone;
}

void GVUnit::startWalkLoop() { startAnimation(walkAnimationName(facingSector)); }

void GVUnit::playWalkAnimation(int sector) {
    facingSector = sector;
    walkAnimationSector = sector;
    startAnimation(walkAnimationName(sector));
}

void GVUnit::runIdleAnimation() {
    stopActions();
    startIdleLoop();
}

void GVUnit::startIdleLoop() {
    std::string name = shouldUseIdleBlock() ? "idleBlock" : idleAnimation;
    if (!idlePrefix.empty()) name = idlePrefix + name;
    if (!idleSuffix.empty()) {
        name += idleSuffix;
        // The suffix serves a single idle start; the next one uses the plain name again.
        idleSuffix.clear();
    }
    // Only layered and frame bodies fall back to "idle", and the fallback drops prefix and suffix
    // as well.
    if ((animationKind == KindLayered || animationKind == KindFrames) && !hasAnimationNamed(name)) {
        name = "idle";
    }
    // The first pose shows at once; the loop takes over from the next tick.
    if (hasAnimationNamed(name)) showAnimationFrame(name, 0);
    startAnimation(name, kIdleLoopTag);
}

// True in a fight, and also for a blocked unit whose living, engaged enemy of the other army names
// it as partner and holds side slot 0. The second case readies the stance before the fight begins.
bool GVUnit::shouldUseIdleBlock() const {
    if (!hasIdleBlock || isStunned() || levitating) return false;
    if (fighting) return true;
    const GVUnit* other = partner.get();
    return canBeBlockedFlag && other != nullptr && !other->isDead() && other->engaged &&
           other->partner.get() == this && other->sideSlot == 0 &&
           other->getArmyType() != getArmyType();
}

bool GVUnit::hasAnimationNamed(const std::string& name) const {
    if (hasAnimation(name)) return true;
    const auto animations = data.find("animations");
    if (animations == data.end() || animations->second.getType() != Value::Type::MAP) return false;
    return animations->second.asValueMap().count(name) != 0;
}

// The name is recorded even when no action can be made. Nothing is stopped here, so a loop that is
// already running must be ended first, as runWalkAnimation() and runIdleAnimation() do.
void GVUnit::startAnimation(const std::string& name, int tag) {
    currentAnimation = name;
    // Walk and idle cycles loop until the unit changes what it does; a body
    // without that animation shows its current frame.
    if (auto* cycle = dynamic_cast<engine::ActionInterval*>(createAnimateAction(name))) {
        engine::Action* loop = engine::RepeatForever::create(cycle);
        if (tag != engine::Action::INVALID_TAG) loop->setTag(tag);
        runAction(loop);
    }
}

void GVUnit::stopActions() { stopAllActions(); }

// --- Path places ---

int GVUnit::lastNodeIndex() const {
    return laneNodes && !laneNodes->empty() ? static_cast<int>(laneNodes->size()) - 1 : 0;
}

Vec2 GVUnit::getLaneNodePosition(int index) const {
    if (!laneNodes || laneNodes->empty()) return getPosition();
    return (*laneNodes)[std::clamp(index, 0, lastNodeIndex())];
}

// The lane is looked up first and the fields are written only if it exists, so a bad place leaves
// the unit on its old one. The node is stored as given and clamped by headForCurrentNode().
void GVUnit::setPathPosition(const gvDataPath& place) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    std::shared_ptr<GVPath> path = layer ? layer->getPath(place.path) : nullptr;
    GVLanePtr nodes = path && place.subpath >= 0 ? path->getLane(place.subpath) : nullptr;
    if (!nodes || nodes->empty()) {
        engine::log("GVUnit: \"%s\" sent to path %d lane %d, which the level does not have",
                    getName().c_str(), place.path, place.subpath);
        return;
    }
    pathIndex = place.path;
    laneNodes = std::move(nodes);
    nodeIndex = place.node;
    lane = place.subpath;
}

void GVUnit::updatePathMarginFlag(int path, int node) {
    // A negative path asks about the unit's own place. If the path is not found, the flag keeps
    // its last value.
    if (path < 0) {
        path = pathIndex;
        node = nodeIndex;
    }
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (std::shared_ptr<GVPath> found = layer ? layer->getPath(path) : nullptr) {
        inPathMargin = found->isInProtectiveZone(node);
    }
}

// On a lane the offset is added to the raw index, without regard to walking direction or lane
// length. Off a lane both arguments are unused and the nearest path node is searched.
gvDataPath GVUnit::getPathPosition(bool ignoreLane, int offset) const {
    if (walkType == WalkPath && laneNodes) {
        return gvDataPath{pathIndex, ignoreLane ? 0 : lane, nodeIndex + offset};
    }
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return gvDataPath{};
    return scene->findNearestPathNode(getPosition(), 10, false, 1, false, true);
}

// --- Predictions ---

Vec2 GVUnit::predictPosition(bool legalOnly, float nodeSpacing, float time) const {
    if (!isMoving()) return getAnchorWorldPosition();
    const float travel = getEffectiveSpeed() * time;
    if (walkType == WalkPath && laneNodes) {
        // A speed of 40 for 2 seconds at a spacing of 10 looks 8 nodes ahead. From node 5 toward
        // node 0 that gives -3, and the current node is used; past the far end the last node is.
        const int k = nodeSpacing > 0.0f ? lookAheadNodes(travel / nodeSpacing, walkDirection) : 0;
        int index = nodeIndex + k;
        if (index < 0) index = nodeIndex;
        if (index > lastNodeIndex()) index = lastNodeIndex();
        if (legalOnly) {
            if (GVStage* scene = GVStage::current()) {
                while (index > 0 && scene->isPathNodeBlocked(pathIndex, index, false)) --index;
            }
        }
        return getLaneNodePosition(index);
    }
    const Vec2 heading = walkVector.getNormalized();
    return getPosition() + heading * travel;
}

gvDataPath GVUnit::predictPathPosition(bool ignoreLane, float time) const {
    if (walkType != WalkPath || !laneNodes || !isMoving()) return getPathPosition(ignoreLane, 0);
    // A travel of 80 times 0.125 gives 10 nodes. The bounds are handled as in predictPosition(),
    // but blocked nodes are not skipped.
    const int k = lookAheadNodes(getEffectiveSpeed() * time * 0.125f, walkDirection);
    int index = nodeIndex + k;
    if (index < 0) index = nodeIndex;
    if (index > lastNodeIndex()) index = lastNodeIndex();
    return gvDataPath{pathIndex, ignoreLane ? 0 : lane, index};
}

Vec2 GVUnit::getCenterLanePosition(bool lookAhead, float time) const {
    if (walkType != WalkPath || !laneNodes) return getPosition();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    std::shared_ptr<GVPath> path = layer ? layer->getPath(pathIndex) : nullptr;
    GVLanePtr centre = path ? path->getLane(0) : nullptr;
    if (!centre || centre->empty()) return getPosition();
    int index = nodeIndex;
    if (lookAhead && isMoving()) {
        index += lookAheadNodes(getEffectiveSpeed() * time * 0.125f, walkDirection);
        if (index < 0) index = nodeIndex;
    }
    const int last = static_cast<int>(centre->size()) - 1;
    // The index belongs to the unit's own lane and is clamped again here, since lane 0 may have a
    // different number of nodes.
    return (*centre)[std::clamp(index, 0, last)];
}

// Walks along the lane from the given node, or the unit's own if negative, adding up segment
// lengths until the travel is covered. The answer is the middle of the segment where this happens,
// not the exact point.
Vec2 GVUnit::predictPointAlongLane(int index, float time) const {
    if (!isMoving()) return getPosition();
    const float travel = getEffectiveSpeed() * time;
    const Vec2 position = getPosition();
    const Vec2 freeWalk = position + walkVector.getNormalized() * travel;
    if (walkType != WalkPath || !laneNodes) return freeWalk;

    const int step = walkDirection == 1 ? -1 : 1;
    const int last = lastNodeIndex();
    int node = std::clamp(index < 0 ? nodeIndex : index, 0, last);
    const auto atEnd = [&](int n) { return step > 0 ? n >= last : n <= 0; };
    if (atEnd(node)) return (*laneNodes)[node];
    float distance = position.distance((*laneNodes)[node]);
    // The unit does not even reach the first node, so the point halfway to it is returned.
    if (distance >= travel) return (position + (*laneNodes)[node]) * 0.5f;
    while (!atEnd(node)) {
        const Vec2& from = (*laneNodes)[node];
        const Vec2& to = (*laneNodes)[node + step];
        distance += from.distance(to);
        // With the first node 10 away, segments of 8 and a travel of 30, the sum goes 10, 18, 26,
        // 34, so the middle of the third segment is returned.
        if (distance >= travel) return (from + to) * 0.5f;
        node += step;
    }
    return freeWalk;
}
