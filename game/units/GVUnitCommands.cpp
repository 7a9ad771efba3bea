// Selection, touch and the player's move commands: a tap selects a unit,
// a drag from it draws the rally line and sends it (or its squad) to the
// point where the finger lifts.
#include <cmath>

#include "engine/2d/Layer.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/Touch.h"
#include "game/core/GVFocusMarker.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/meta/GameTutorial.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVOwnerTower.h"
#include "game/units/GVPetKeeper.h"
#include "game/units/GVRunningTutorial.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitSelector.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// A drag must leave the unit by more than this before it becomes a rally.
constexpr float kRallyDragDistance = 10.0f;
// Move commands sample this many points along the line to the target.
constexpr int kMoveSamples = 10;
// The sound of a move the paths cannot take.
constexpr const char* kOutOfReachSound = "vl_sfx_outofreach_op-004_v1";

bool flagOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.asBool();
}

// The in-game tutorial while it runs on the stage; null otherwise.
}  // namespace

GameTutorial* runningTutorial(GVStage* scene) {
    GameTutorial* tutorial = GameTutorial::getInstance();
    return scene != nullptr && scene->isTutorial() && tutorial->isActive() ? tutorial : nullptr;
}

void GVUnit::createTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMoved(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEnded(t, e);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    if (getEventDispatcher() != nullptr) {
        getEventDispatcher()->addEventListenerWithFixedPriority(touchListener,
                                                                armyType == 1 ? 8 : 9);
    }
}

void GVUnit::createSelectorAndFocusMarker() {
    const auto found = data.find("selector");
    if (found != data.end() && found->second.getType() == Value::Type::MAP) {
        setSelector(GVUnitSelector::create(found->second.asValueMap(), this));
    }
    const auto marker = data.find("focus_marker");
    if (marker == data.end() || marker->second.getType() != Value::Type::MAP) return;
    GVFocusMarker* made = GVFocusMarker::create(marker->second.asValueMap(), this);
    if (made == nullptr) return;
    made->retain();
    focusMarkerObject = made;
    if (GVStage* scene = GVStage::current()) scene->addDecal(made);
    setFocusMarker(made);
    if (GVGameObject* sprite = made->getMarkerNode()) registerMouseListener(sprite);
}

void GVUnit::releaseFocusMarker() {
    if (focusMarkerObject == nullptr) return;
    GVFocusMarker* marker = focusMarkerObject;
    focusMarkerObject = nullptr;
    setFocusMarker(nullptr);
    if (marker->getParent() != nullptr) marker->removeFromParentAndCleanup(true);
    // Its sprites lie in the stage layers apart from it.
    marker->removeSprites();
    marker->release();
}

GVSkillBase* GVUnit::getEntrySkill() const {
    return entrySkillId.empty() ? nullptr : getSkillBase(entrySkillId);
}

void GVUnit::setEntrySkill(GVSkillBase* skill) {
    entrySkillId = skill != nullptr ? skill->getId() : std::string();
}

void GVUnit::setSelector(GVUnitSelector* marker) {
    if (marker == selector) return;
    if (marker != nullptr) marker->retain();
    if (selector != nullptr) {
        selector->removeFromParent();
        selector->release();
    }
    selector = marker;
}

void GVUnit::removeSelectorFromParent() {
    if (selector != nullptr) selector->removeFromParent();
}

void GVUnit::setSquad(GVSquad* value) {
    if (value == squad) return;
    if (value != nullptr) value->retain();
    if (squad != nullptr) squad->release();
    squad = value;
}

Vec2 GVUnit::toWorldPoint(const Vec2& location) const {
    GVStage* scene = GVStage::current();
    engine::Node* world = scene ? scene->getWorldContainer() : nullptr;
    return world != nullptr ? world->convertToNodeSpace(location) : location;
}

// --- Touch ---

bool GVUnit::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A fallen unit takes no touches: the chest it drops lies under it.
    if (!canBeSelected || waitingForRespawn || isDead()) return false;
    return hitTest(touch, event, false, false, 0, false);
}

void GVUnit::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (isDead()) return;
    if (!flagOf(data, "rally_on_select") && !canBeTouched()) return;
    if (!canBeMoved || paused) return;
    const Vec2 point = toWorldPoint(touch->getLocation());
    if (!rallyMode) {
        // The touch was counted as one on the unit when it began.
        if (!touchLiesOnBody(touch, false, 0, true)) return;
        if (touch->getStartLocation().distance(touch->getLocation()) <= kRallyDragDistance) return;
        rallyMode = true;
        GVStage* scene = GVStage::current();
        if (scene != nullptr) {
            scene->hideRangeCircles();
            scene->closeTowerMenu();
            scene->setSelectedObject(nullptr);
        }
        GVGameplayActions::getInstance()->clear();
        // A tower's soldier is dragged within its tower's reach, shown
        // while the drag lasts.
        if (const GVOwnerTower* tower = getOwner();
            scene != nullptr && tower != nullptr && !selected && !flagOf(data, "not_show_tower_range")) {
            scene->showRallyRange(tower->getAttackRange(), tower->getRangeCenter());
        }
        if (GameTutorial* tutorial = runningTutorial(scene)) {
            tutorial->restartTapHint();
        }
    }
    if (GameTutorial* tutorial = runningTutorial(GVStage::current())) {
        tutorial->isTouchOnTarget(point);
    }
    if (squad != nullptr) {
        squad->showRallyLine(point);
    } else {
        showRallyLine(point);
    }
}

void GVUnit::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!canBeSelected || isDead()) return;
    if (!flagOf(data, "rally_on_select") && !canBeTouched()) return;
    if (!rallyMode) {
        // A status effect may forbid choosing the unit (a polymorph, a stun).
        if (!modifiersAllowSelection()) return;
        // Asked again without the skills' hook: one tap is one touch to them.
        if (touchLiesOnBody(touch, true, 0, false)) onSelected();
        return;
    }
    Vec2 point = toWorldPoint(touch->getLocation());
    if (squad != nullptr) {
        squad->performActionAt(1, ValueMap{}, point);
    } else {
        if (const GVOwnerTower* tower = getOwner()) {
            // A tower's soldier is kept to the edge of the tower's range, in
            // the direction it was dragged.
            const int range = tower->getAttackRange();
            if (!GVUtils::isInsideEllipse(range, point, tower->getRangeCenter())) {
                const Vec2 from = getPosition();
                const Vec2 drag = point - from;
                const Vec2 centre = owner.get()->getPosition();
                float best = -1.0f;
                for (const Vec2& relative : GVUtils::lineEllipseIntersections(
                         static_cast<int>(range * 0.7f), range, from, point, centre)) {
                    const Vec2 edge = centre + relative;
                    const float along = drag.dot(edge - from);
                    if (along >= 0.0f && along >= best) {
                        best = along;
                        point = edge;
                    }
                }
            }
        }
        performActionAt(1, ValueMap{}, point);
        hideRallyLine();
    }
    if (getOwner() != nullptr) {
        if (GVStage* scene = GVStage::current()) scene->hideRangeCircles();
    }
    // The lesson's pointers went to the target while the finger dragged:
    // they loop the drag again unless the move took the lesson on.
    if (GameTutorial* tutorial = runningTutorial(GVStage::current())) tutorial->restartDragHint();
    rallyMode = false;
}

void GVUnit::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// --- Selection ---

namespace {

// The stage's hero shows its selection on the hand's hero card too.
void showOnHeroCard(const GVUnit* unit, bool selected) {
    if (!unit->isHero()) return;
    if (GVStage* scene = GVStage::current()) scene->showHeroCardSelected(selected);
}

}  // namespace

void GVUnit::onSelected() {
    showOnHeroCard(this, true);
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    scene->setSelectedObject(this);
    // A squad's own soldier chosen by a tap leaves no tower's range on screen.
    if (flagOf(data, "rally_on_select") && getOwner() == nullptr && squad != nullptr) scene->hideRangeCircles();
}

void GVUnit::select() {
    if (!isVisible()) return;
    showSelection();
    selected = true;
    showOnHeroCard(this, true);
}

void GVUnit::showSelection() {
    if (selector != nullptr && selector->getParent() == nullptr) {
        if (GVStage* scene = GVStage::current()) scene->addDecal(selector);
    }
    if (walkType != WalkFree && walkType != WalkRouted) return;
    if (const GVOwnerTower* tower = getOwner(); tower && tower->hasRallyAction()) return;
    // The next tap on the map becomes this unit's move command.
    if (canBeMoved) GVGameplayActions::getInstance()->startAction(1, this, ValueMap{});
}

void GVUnit::deselect() {
    removeSelectorFromParent();
    selected = false;
    showOnHeroCard(this, false);
}

// --- Rally line ---

void GVUnit::setCanBeSelectedRecursive(bool value) {
    canBeSelected = value;
    for (GVPetKeeper* keeper : petSkills) {
        for (GVUnit* pet : keeper->getPetList()) {
            if (pet != nullptr && pet != this) pet->setCanBeSelectedRecursive(value);
        }
    }
}

void GVUnit::showRallyLine(const Vec2& point) {
    if (point.x != 0.0f || point.y != 0.0f) rallyPoint = point;
    Vec2 start = getPosition() + linePosition;
    // The line starts amid the unit and its living pets, unless the record
    // keeps it on the unit.
    if (!flagOf(data, "center_in_parent")) {
        Vec2 sum = start;
        int count = 1;
        for (GVPetKeeper* keeper : petSkills) {
            for (const GVUnit* pet : keeper->getPetList()) {
                if (pet == nullptr || pet->isDead() || pet->isRemoved()) continue;
                sum += pet->getPosition();
                ++count;
            }
        }
        start = sum / static_cast<float>(count);
    }
    if (GVStage* scene = GVStage::current()) {
        scene->showRallyLine(start.x, start.y, rallyPoint.x, rallyPoint.y);
    }
    rallyLineShown = true;
}

void GVUnit::hideRallyLine() {
    if (rallyLineShown) {
        if (GVStage* scene = GVStage::current()) scene->hideRallyLine();
    }
    rallyLineShown = false;
}

// --- Move command ---

bool GVUnit::failMove(const Vec2& point) {
    if (GVStage* scene = GVStage::current()) {
        scene->createTopObject("error_feedback", point.x, point.y);
        scene->playSound(kOutOfReachSound);
    }
    return false;
}

bool GVUnit::findMoveDestination(GVStage* scene, const Vec2& point, bool keepInRange,
                                 Vec2& destination) const {
    const Vec2 from = getPosition();
    Vec2 direction = point - from;
    const int step = engine::truncateSaturating<int>(direction.length() / 10.0f);
    direction.normalize();

    const GVOwnerTower* tower = getOwner();
    keepInRange = keepInRange && tower != nullptr;
    const int range = keepInRange ? tower->getAttackRange() : 0;
    const Vec2 rangeCentre = keepInRange ? tower->getRangeCenter() : Vec2::ZERO;
    std::vector<Vec2> samples;
    samples.reserve(kMoveSamples);
    for (int i = 1; i <= kMoveSamples; ++i) {
        const Vec2 sample = from + direction * static_cast<float>(step * i);
        if (keepInRange && !GVUtils::isInsideEllipse(range, sample, rangeCentre)) continue;
        samples.push_back(sample);
    }

    if (!scene->canMoveTo()) return false;
    destination = point;
    if (!canChangeIdlePositionOutPathFlag && !scene->pickPointOnPath(samples, destination)) {
        return false;
    }
    return walkType != WalkRouted || scene->isGridFlagSet(terrainsAllowedRally, point.x, point.y);
}

bool GVUnit::performActionAt(int /*actionType*/, const ValueMap& /*params*/, const Vec2& sent) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    // The tutorial refuses a move that misses its lesson's target and snaps
    // the others onto it.
    Vec2 point = sent;
    GameTutorial* tutorial = runningTutorial(scene);
    if (tutorial != nullptr) {
        // The lesson wants the pets out with their owner.
        orderPets(petSkills, [](GVPetKeeper* keeper) {
            if (!keeper->isRunning()) keeper->startPets();
        });
    }
    const bool allowed = tutorial == nullptr || tutorial->onRally(point);
    // A tower's soldier only counts points inside the tower's range, unless
    // its squad may leave the range.
    const bool keepInRange = squad == nullptr || squad->isClampedToRange();
    Vec2 target;
    if (!findMoveDestination(scene, point, keepInRange, target)) return failMove(point);
    if (!allowed) {
        // The lesson's own refusal: the feedback shows, without the sound of
        // a place out of reach.
        if (isHero()) tutorial->restartDragHint();
        scene->createTopObject("error_feedback", point.x, point.y);
        return false;
    }

    if (squad != nullptr) {
        const GVOwnerTower* tower = getOwner();
        if (tower && squad->isClampedToRange() &&
            !GVUtils::isInsideEllipse(tower->getAttackRange(), target, tower->getRangeCenter())) {
            scene->createTopObject("error_feedback", target.x, target.y);
            return false;
        }
        squad->distributeUnits(target, 120, Vec2::ZERO, false, false, false);
    } else {
        moveToRally(false, false, target);
    }
    removeSelectorFromParent();
    scene->createDecalObject("confirm_feedback_movement", target.x, target.y);
    return true;
}
