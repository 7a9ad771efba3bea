// The taps that finish a tower's pending rally or relocation action, the
// drag of the relocation ghost, and the placement helpers that tower skills
// use to find points on the paths around the tower.

#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Touch.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVRange.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVSquad.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using tower_record::get;
using tower_record::has;
using tower_record::mapAt;

namespace {

// The ghost keeps its last free spot while the pointer stays this close.
constexpr float kKeepSpotDistance = 15.0f;

// Leaves out the square root, so limits compared with it must be squared as well: a limit of 400
// means a distance of 20.
float squaredDistance(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// True means the action was carried out. A refused point returns false and leaves the rally point,
// the ghost and relocationTarget as they were.
bool GVTower::performActionAt(int actionType, const ValueMap& params, const Vec2& point) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    const float x = point.x;
    const float y = point.y;
    if (actionType == GVGameplayActions::Rally) {
        const auto found = params.find("range");
        const int range = found == params.end() ? 0 : found->second.asInt();
        const bool onPath = layer != nullptr && layer->isPointOnPath(x, y);
        // The point must pass both tests: inside the range ellipse around the tower's range
        // center, and on a path.
        if (!GVUtils::isInsideEllipse(range, point, getRangeCenter()) || !onPath) {
            if (scene) scene->createTopObject("error_feedback", x, y);
            return false;
        }
        rallyPoint = point;
        if (GVSquad* soldiers = getSquad()) soldiers->setRallyPoint(rallyPoint);
        const ValueMap feedback = GameSettings::getInstance()->getDefinition("rally_feedback", 1);
        if (GVGameObject* object = makeCommonObject(feedback, rallyPoint, nullptr, nullptr)) {
            if (layer) layer->addChild(object, 0);
        }
        if (scene) scene->createDecalObject("confirm_feedback", x, y);
        const GVRetainedList<GVUnit> crew = getUnits();
        if (crew.size() == 1) {
            crew.front()->moveToRally(false, false, rallyPoint);
        } else if (crew.size() > 1) {
            const int count = static_cast<int>(crew.size());
            // Up to three units stand 120 degrees apart, so two take 0 and 120 rather than
            // opposite sides. Larger crews share the circle in whole degrees: five get 72 each,
            // seven get 51, which leaves 54 between the last and the first.
            const int step = count <= 3 ? 120 : 360 / count;
            bool first = true;
            for (int i = 0; i < count; ++i) {
                const Vec2 at =
                    GVUtils::pointOnRangeEllipse(i * step, getFormationRadius(), rallyPoint);
                // The flag passes on until a unit accepts the move. If unit 0 returns false, unit
                // 1 is still offered as the first.
                if (crew[static_cast<size_t>(i)]->moveToRally(false, first, at)) first = false;
            }
        }
        playMoveTaunt();
        return true;
    }
    if (actionType != GVGameplayActions::TowerMove) return false;

    // The tapped point is only checked here. What happens next depends on relocationTarget, the
    // spot the drag last accepted, and ZERO there puts the tower back in place.
    if (findRelocationSpot(x, y) == Vec2::ZERO) {
        if (scene) scene->createTopObject("error_feedback", x, y);
        return false;
    }
    if (relocationGhost != nullptr) {
        GVGameplayActions::getInstance()->setDragging(false);
        dropRelocationGhost();
        if (scene) {
            scene->hideRange();
            scene->clearShowAffectedModifiers();
        }
        // Undoes the block that goes with the ghost; usePower would otherwise go on refusing taps.
        actionsEnabled = true;
    }
    if (relocationTarget != Vec2::ZERO) {
        finishRelocation();
    } else {
        restoreInPlace();
    }
    moving = false;
    return true;
}

void GVTower::cancelAction() {
    // No ghost means no relocation to undo, so the call changes nothing when just a rally was
    // pending.
    if (relocationGhost == nullptr) return;
    GVGameplayActions::getInstance()->setDragging(false);
    dropRelocationGhost();
    if (GVStage* scene = GVStage::current()) {
        scene->hideRange();
        scene->clearShowAffectedModifiers();
    }
    actionsEnabled = true;
    restoreInPlace();
    moving = false;
}

// Vec2::ZERO is the answer for no spot, which means the point (0, 0) itself cannot serve as one.
Vec2 GVTower::findRelocationSpot(float x, float y) const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return Vec2::ZERO;
    const Vec2 spot = scene->findTowerPosition(Vec2(x, y));
    if (spot == Vec2::ZERO) return Vec2::ZERO;
    const engine::Rect zone = CardManager::getInstance()->getExclusionZone();
    // A zone without area excludes nothing.
    if (zone.size.width <= 0.0f || zone.size.height <= 0.0f) return spot;
    // The zone is tested in world space and with the point asked for, not with the spot found for
    // it. A pointer inside the zone is refused even if its spot lies outside.
    const Vec2 world = getParent() ? getParent()->convertToWorldSpace(Vec2(x, y)) : Vec2(x, y);
    return zone.containsPoint(world) ? Vec2::ZERO : spot;
}

void GVTower::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    panWhileTouching = false;
    GVStage* scene = GVStage::current();
    auto* background =
        scene ? dynamic_cast<GVLayerBackground*>(scene->getStageLayer("background")) : nullptr;
    const bool panning = background != nullptr && background->isPanning();
    // While the map is panning the touch counts as off the tower, even if the finger is still over
    // it.
    const bool onTower = !panning && hitTest(touch, event, false, true, 0, false);
    // Leaving the tower ends a hold that has not yet become a relocation. Once relocating is set
    // the finger may go anywhere, as it then drags the ghost.
    if (!onTower && !relocating) {
        holding = false;
        relocating = false;
        holdTime = 0.0f;
        if (chargeBar) chargeBar->hide(true);
        // Tells onTouchEnded to ignore the lift. Each move sets the flag anew, so the last one
        // decides.
        panWhileTouching = panning;
    }
    if (relocating) {
        const Vec2 at = touch->getLocationInView();
        dragRelocationGhost(at.x, at.y);
    }
}

void GVTower::dragRelocationGhost(float x, float y) {
    TowerGhost* ghost = relocationGhost;
    if (ghost == nullptr) return;
    GVGameplayActions::getInstance()->setDragging(true);
    // The touch arrives in view coordinates and is turned into GL and then parent space, the space
    // in which the ghost is placed.
    Vec2 point = engine::Director::getInstance()->convertToGL(Vec2(x, y));
    if (getParent()) point = getParent()->convertToNodeSpace(point);
    Vec2 offset = Vec2::ZERO;
    if (GVFocusController::getInstance()->getInputMode() == GVFocusController::kInputMouse) {
        // With a mouse, taking off the grab offset keeps the ghost at the place where it was
        // seized instead of jumping to the pointer.
        point = point - grabOffset;
        offset = -getPositionOffset();
    }
    const Vec2 spot = findRelocationSpot(point.x, point.y);
    // The last good spot holds while the pointer stays within 15 of it, which stops the ghost
    // flickering at the edge of free ground. With the spot at (100, 100), a pointer at (106, 108)
    // is 10 away and keeps it; one at (109, 112) is exactly 15 away and loses it.
    const bool valid = spot != Vec2::ZERO || (relocationTarget != Vec2::ZERO &&
                                              relocationTarget.distance(point) < kKeepSpotDistance);
    const bool customRange = has(ghost->getData(), "custom_range");
    GVStage* scene = GVStage::current();
    if (valid) {
        // When only the distance rule made the place valid, the ghost and target stay where they
        // are.
        if (spot != Vec2::ZERO) {
            relocationTarget = spot;
            ghost->setRangeCenter(spot + offset);
            ghost->setPosition(spot);
        }
        if (customRange) {
            ghost->setCustomRangeDisabled(false);
        } else {
            if (scene) scene->setRangeCircleKinds("range", "range_min");
            ghost->setTargetHue(0.3f);
        }
    } else {
        // Forgets the last good spot, so letting go here puts the tower back, and coming near that
        // spot again is not enough without a new find.
        relocationTarget = Vec2::ZERO;
        if (customRange) {
            ghost->setCustomRangeDisabled(true);
        } else {
            if (scene) scene->setRangeCircleKinds("red_color", "range_min_red");
            ghost->setTargetHue(0.0f);
        }
        ghost->setRangeCenter(point + offset);
        ghost->setPosition(point);
    }
    if (scene) scene->showGhostRange(true, ghost->getRangeCenter());
}

void GVTower::playMoveTaunt() {
    if (!has(data, "move_taunt")) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->playSound(data["move_taunt"].asString());
}

GVTarget* GVTower::getRandomHolderPoint() const {
    if (holderCache == nullptr || holderCache->getPoints().empty()) return nullptr;
    const std::vector<Vec2>& points = holderCache->getPoints();
    const int index = GVUtils::randomInt(0, static_cast<int>(points.size()) - 1);
    GVTarget* target = GVTarget::createWithPosition(points[static_cast<size_t>(index)], false);
    // The extra reference belongs to the caller, who has to release it.
    if (target) target->retain();
    return target;
}

// Spreads count directions evenly and keeps those whose point lies near the path, so the result
// may be shorter than count or empty. A count of 4 tries 0, 90, 180 and 270 degrees.
std::vector<Vec2> GVTower::getRingPoints(int count, int radiusA, int radiusB,
                                         float maxDistanceSquared) const {
    std::vector<Vec2> found;
    // A count below 1 must stop here, before the division by it.
    if (count < 1 || holderCache == nullptr) return found;
    const std::vector<Vec2>& points = holderCache->getPoints();
    const int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        // Each direction draws one of the two radii at random, so two calls can return different
        // points.
        const int radius = GVUtils::randomSign() == 1 ? radiusB : radiusA;
        const Vec2 p = GVUtils::pointOnRangeEllipse(i * step, radius, getRangeCenter());
        // One point per path node: the first lane of each group of three.
        for (size_t k = 0; k < points.size(); k += 3) {
            if (squaredDistance(p, points[k]) <= maxDistanceSquared) {
                found.push_back(p);
                break;
            }
        }
    }
    return found;
}

// Picks the directions in which a path lies and places a point in each at its own distance.
// searchRadius only decides whether a direction counts; the returned point uses radius and jitter,
// and is not itself checked against the path.
std::vector<Vec2> GVTower::getRingPointsJittered(int count, int radius, int searchRadius,
                                                 float maxDistanceSquared, float jitter) const {
    std::vector<Vec2> found;
    if (count < 1 || searchRadius < 1 || holderCache == nullptr) return found;
    const std::vector<Vec2>& points = holderCache->getPoints();
    const int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        const int angle = i * step;
        bool near = false;
        // Searches from the outside inwards in steps of 5 and stops at the first hit: a
        // searchRadius of 12 tries 12, 7 and 2.
        for (int r = searchRadius; r > 0 && !near; r -= 5) {
            const Vec2 p = GVUtils::pointOnRangeEllipse(angle, r, getRangeCenter());
            for (const Vec2& point : points) {
                if (squaredDistance(p, point) <= maxDistanceSquared) {
                    near = true;
                    break;
                }
            }
        }
        if (!near) continue;
        // Jitter only shortens the distance. With radius 60 and jitter 10 the point lies between
        // 50 and 60; a draw of 3.5 gives 56.5, cut to 56.
        const float e = GVUtils::randomFloat(0.0f, jitter);
        found.push_back(GVUtils::pointOnRangeEllipse(
            angle, engine::truncateSaturating<int>(static_cast<float>(radius) - e), getRangeCenter()));
    }
    return found;
}
