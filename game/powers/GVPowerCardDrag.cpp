// Pressing, dragging, aiming and dropping a card of the hand: the touch
// handlers (real touches and the synthetic ones of `DragCardAction` alike),
// the slow motion and spotlight of an aimed tactic, and the flight home.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::valueAt;

namespace {

// A touch must travel further than this from where it began to drag; the
// margin absorbs the rounding of the view-to-world conversion.
constexpr float kDragStart = 10.0f;
constexpr float kDragStartMargin = 1e-3f;
constexpr float kFlightHome = 0.75f;
constexpr int kAimCircleRadius = 180;
// The hero stays this far inside the screen when its card selects it.
constexpr int kHeroMargin = 200;

// The drag offset applies in this mode alone: with other input dragTo() sets it to zero and the
// card aims exactly where the pointer is.
bool touchInput() {
    return GVFocusController::getInstance()->getInputMode() == GVFocusController::kInputTouch;
}

// Turns a world point into the space of the "background" layer, in which casts, circles and drops
// are expressed. Without a stage or that layer the point comes back unchanged.
Vec2 toMap(GVStage* scene, const Vec2& world) {
    engine::Node* map = scene ? scene->getStageLayer("background") : nullptr;
    return map ? map->convertToNodeSpace(world) : world;
}

// A zone without area contains nothing, so with an empty zone a dragged tower card shows its ghost
// wherever it is.
bool insideZone(const engine::Rect& zone, const Vec2& world) {
    return zone.size.width > 0.0f && zone.size.height > 0.0f && zone.containsPoint(world);
}

bool zoneIsEmpty(const engine::Rect& zone) {
    return zone.size.width <= 0.0f || zone.size.height <= 0.0f;
}

}  // namespace

// Null while no stage is current, so callers test the result before using it.
GVPowerController* GVPowerCard::hand() {
    GVStage* scene = GVStage::current();
    return scene ? scene->getPowerController() : nullptr;
}

bool GVPowerCard::isOnTowerCard() const { return valueAt(getOriginalData(), "on_tower").asBool(); }

void GVPowerCard::readDragSettings(const ValueMap& dragSettings) {
    baseDragOffset = Vec2(0.0f, valueAt(dragSettings, "offset").asFloat());
    dragOffset = baseDragOffset;
    minRangeOffset = valueAt(dragSettings, "min_range_offset").asFloat();
    // The type is tested, not the number, so a time_scale of 0 in the settings is kept while a
    // missing one means normal speed.
    timeScale = valueAt(dragSettings, "time_scale").getType() == Value::Type::NONE
                    ? 1.0f
                    : valueAt(dragSettings, "time_scale").asFloat();
    slowCooldown = valueAt(dragSettings, "slow_cooldown").asFloat();
    const Value& darkness = valueAt(dragSettings, "spotlight_darkness");
    spotlightDarkness = darkness.getType() == Value::Type::NONE ? 200.0f : darkness.asFloat();
}

// Claims touches for the card at a fixed priority. The callbacks capture a bare this, so the
// listener has to leave the dispatcher before the card dies, which onExit() sees to.
void GVPowerCard::createTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (touchListener == nullptr) return;
    // The card's own reference keeps the pointer valid for onExit(), whatever the dispatcher does
    // with its own.
    touchListener->retain();
    // Once ontouchBegan() returns true, listeners of lower priority no longer receive that touch.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return ontouchBegan(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { ontouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { ontouchEnded(t, e); };
    // A cancelled touch takes the same path as a lifted finger, so the pressed flag is cleared and
    // a drag under way is brought to its end.
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        ontouchEnded(t, e);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTouchPriority);
}

void GVPowerCard::onExit() {
    // The listener is not bound to the card, so leaving the scene would not
    // pause it.
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener);
    GVPower::onExit();
}

void GVPowerCard::cleanup() {
    // Departs from the card's rules, which leave the speed to the ramp: a stage left mid-ramp kept every later scene slowed.
    if (getActionByTag(kTimeScaleTag) != nullptr) {
        // This has to come before the base cleanup: cleaning up a node stops its actions, and the
        // ramp could then no longer be found by its tag.
        timeScaleBusy = false;
        resetTimeScale();
    }
    GVPower::cleanup();
}

// Called by showSpotlightAt() the first time a light is needed. It may leave spotlight null when
// there is no stage or world container, so the caller tests the pointer again.
void GVPowerCard::createSpotlight() {
    GVStage* scene = GVStage::current();
    engine::Node* world = scene ? scene->getWorldContainer() : nullptr;
    if (world == nullptr) return;
    // The settings give the darkness as an opacity out of 255, as colour
    // layers take it; the light's program takes a fraction, and anything
    // past 1 would draw the map outside the light solid black.
    const float darkness = std::clamp(spotlightDarkness / 255.0f, 0.0f, 1.0f);
    // The default darkness of 200 becomes 200 / 255, about 0.78, while a setting of 510 would be
    // clamped from 2 to 1.
    spotlight = ShadowLayer::create(0.0f, 0.0f, 500.0f, darkness, 0.0f);
    if (spotlight == nullptr) return;
    spotlight->retain();
    spotlight->setScale(2.0f);
    // Starts hidden; showSpotlightAt() turns it on and places it in the same step.
    spotlight->setVisible(false);
    world->addChild(spotlight, 4);
}

void GVPowerCard::hideSpotlight() {
    if (spotlight) spotlight->setVisible(false);
}

// A hidden light is left where it is, as showSpotlightAt() sets the position anew when it shows
// it.
void GVPowerCard::moveSpotlight(float x, float y) {
    if (spotlight && spotlight->isVisible()) spotlight->setLightPosition(x, y);
}

// Jumps straight to normal speed. The ramp is stopped first, since one still running would write
// its own value over the 1 on its next step. The scheduler is the director's, so this changes the
// speed of the whole game.
void GVPowerCard::resetTimeScale() {
    stopActionByTag(kTimeScaleTag);
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

Vec2 GVPowerCard::computeDragOffset(float sceneY) const {
    // Near the bottom the offset shrinks to 0, so a target at the screen's
    // edge can still be reached. Without a ramp height there is no ramp.
    if (minRangeOffset > 0.0f && sceneY <= minRangeOffset) {
        // With an offset of 80 and a ramp height of 200, a point at y 50 gets 80 * 50 / 200 = 20.
        // At y 200 the result is the full 80, so the offset does not jump where the ramp ends.
        return Vec2(baseDragOffset.x, baseDragOffset.y * sceneY / minRangeOffset);
    }
    return baseDragOffset;
}

// Gold equal to the cost is enough. A quantityLimit of 0 or less means no limit; with a limit of
// 3, two live towers still allow another and three do not.
bool GVPowerCard::canAffordTower() const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || scene->getGold() < cost) return false;
    return quantityLimit <= 0 || getLiveCount() < quantityLimit;
}

// ---- Touch began ----

bool GVPowerCard::ontouchBegan(engine::Touch* touch, engine::Event* event) {
    // Returning false gives the touch up: this card then gets no move or end for it. Returning
    // true marks the card pressed until ontouchEnded().
    GVStage* scene = GVStage::current();
    if (scene == nullptr || touch == nullptr) return false;
    if (scene->hasStageBooster() || GameTutorialTowerSkill::getInstance()->isActive()) return false;
    if (GVPowerController* controller = hand()) {
        // One card is handled at a time, so a second finger cannot press another card during a
        // press or drag.
        if (controller->isAnyCardDragging() || controller->isAnyCardPressed()) return false;
    }
    // This stands before the hit test, so while the card is locked or flying home a touch anywhere
    // on the screen puts out its light and asks for normal speed.
    if (returning || !allowed || !usable) {
        timeScaleBusy = false;
        hideSpotlight();
        updateSchedulerTimeScale(1.0f);
        return false;
    }
    if (!hitTest(touch, event, false, false, 0, false)) return false;
    pressed = true;
    GVUtils::playPressScale(this, true, baseScale);
    return true;
}

// ---- Touch moved ----

void GVPowerCard::ontouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // Hero cards are not dragged; their whole effect comes from press() in ontouchEnded().
    if (heroCard || touch == nullptr) return;
    GVPowerController* controller = hand();
    // After cancelDrag() the finger may still be down. Its further moves must not start a new
    // drag, so they just keep the light off, the speed normal and the hand restored.
    if (returning || ignoreTouchEnd) {
        timeScaleBusy = false;
        hideSpotlight();
        updateSchedulerTimeScale(1.0f);
        if (controller) controller->restoreHand(true);
        return;
    }
    if (!dragging) {
        if (controller && controller->isAnyCardDragging()) return;
        // Measured from where the touch began, not from the last move, so a slow finger also gets
        // there. A travel of 10 is still a tap and 10.5 starts the drag; once dragging is set, the
        // distance is not tested again.
        const float moved = touch->getStartLocation().distance(touch->getLocation());
        if (moved <= kDragStart + kDragStartMargin) return;
        // The lesson's hand shows the tap again while the card travels.
        if (GameTutorial* lessons = runningLessons()) lessons->restartTapHint();
        startDrag();
    }
    dragTo(touch);
    // The lesson colours its circle by where the card would land.
    if (GameTutorial* lessons = runningLessons()) {
        Vec2 point = toMap(GVStage::current(), touch->getLocation());
        // drop() takes the same offset off a tower card's point during a lesson, so the circle's
        // colour and the landing point agree.
        if (isOnTowerCard()) point -= dragOffset;
        lessons->isTouchOnTarget(point);
    }
}

void GVPowerCard::startDrag() {
    if (!isOnTowerCard()) {
        // The frame is requested with false, the same value onReturnedHome() passes when no spare
        // unit is left. It is swapped only if it differs from the one on show.
        const std::string background =
            valueAt(CardManager::getInstance()->getCardFrameSprites(powerId, false), "background")
                .asString();
        if (background != frameName) showFrame(background);
    }
    // A card is either selected or dragged, so a selection left from an earlier tap ends here.
    deselectPower();
    dragging = true;
    setOpacity(255);
    // Zero stands for "no valid point yet"; drop() tests for it and then falls back on the
    // finger's position.
    lastValidPoint = Vec2::ZERO;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (!towerKey.empty()) {
        if (GVLayerEntities* entities = scene->getLayerEntities()) {
            // The highlights last until clearAddOnHighlights(), which drop(), cancelDrag() and
            // cancelAction() call.
            entities->highlightTowersForCard(towerKey);
        }
    }
    scene->closeTowerMenu();
}

void GVPowerCard::clearAddOnHighlights() {
    GVStage* scene = GVStage::current();
    if (GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr) {
        entities->clearTowerHighlights();
    }
}

// Takes a point in the stage's space, goes through world space and ends in the space of the copy's
// own parent, which need not be this card's parent. The copy also takes over this card's
// visibility, so it hides along with it.
void GVPowerCard::moveHintCopy(const Vec2& scenePoint) {
    GVPowerCard* copy = hintCopy.get();
    GVStage* scene = GVStage::current();
    if (copy == nullptr || scene == nullptr) return;
    copy->setVisible(isVisible());
    const Vec2 world = scene->asNode()->convertToWorldSpace(scenePoint);
    copy->setPosition(copy->getParent() ? copy->getParent()->convertToNodeSpace(world) : world);
}

void GVPowerCard::dragTo(engine::Touch* touch) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    const Vec2 world = touch->getLocation();
    // The card itself sits right under the finger; the offset affects where it aims, not where it
    // is drawn.
    setPosition(getParent() ? getParent()->convertToNodeSpace(world) : world);
    const Vec2 scenePoint = scene->asNode()->convertToNodeSpace(world);
    // Worked out again on each move, because it depends on the height of the finger. drop() later
    // uses the value left by the last move.
    dragOffset = touchInput() ? computeDragOffset(scenePoint.y) : Vec2::ZERO;
    if (isOnTowerCard()) {
        // A card that cannot pay, or whose towers all stand, just follows.
        if (canAffordTower()) dragTower(touch, world);
    } else {
        dragTactic(world, scenePoint);
    }
    if (GameTutorial* lessons = runningLessons()) {
        moveHintCopy(scenePoint);
        // The lesson's own light shows where a tactic goes.
        if (lessons->isWaitingMisfitsDrop() || lessons->isWaitingKegDrop()) hideSpotlight();
    }
}

// Outside the exclusion zone the ghost stands in for the card; back inside it the ghost goes and
// the card reappears, as nothing can be built there.
void GVPowerCard::dragTower(engine::Touch* touch, const Vec2& world) {
    setVisible(false);
    const engine::Rect zone = CardManager::getInstance()->getExclusionZone();
    if (!insideZone(zone, world)) {
        const Vec2 view = touch->getLocationInView();
        updateTowerGhost(view.x, view.y, world.x, world.y);
        return;
    }
    if (isGhostOnMap()) removeTowerGhost();
    setVisible(true);
}

void GVPowerCard::dragTactic(const Vec2& world, const Vec2& scenePoint) {
    GVStage* scene = GVStage::current();
    // Asked for on each move of a tactic, before the zone is looked at, so the slow motion also
    // holds while the card is over the zone.
    updateSchedulerTimeScale(timeScale);
    const engine::Rect zone = CardManager::getInstance()->getExclusionZone();
    // With an empty zone this block is skipped: the card stays visible under the finger and no
    // range circle is drawn.
    if (!zoneIsEmpty(zone)) {
        setVisible(false);
        Vec2 target = toMap(scene, world);
        const bool valid = !lessonRefusesPoint(target) && canCastAt(target);
        // The circle gets the pointer's map point computed afresh, so it stays under the finger
        // whatever canCastAt() does with target.
        scene->showRangeCircle(kAimCircleRadius, "range", 0, toMap(scene, world));
        scene->setRangeCircleKinds(valid ? "range" : "red_color", "range_min");
        if (insideZone(zone, world)) {
            setVisible(true);
            // Over the zone the card is shown in place of the circle, so the circle just set up is
            // hidden again.
            scene->hideRange();
        }
    }
    showSpotlightAt(scenePoint);
    if (GVPowerController* controller = hand()) controller->dimHand(true, timeScale);
}

void GVPowerCard::showSpotlightAt(const Vec2& scenePoint) {
    if (spotlight == nullptr) createSpotlight();
    // Tested a second time because createSpotlight() can fail.
    if (spotlight) {
        spotlight->setVisible(true);
        spotlight->setLightPosition(scenePoint.x, scenePoint.y);
    }
}

// ---- Aiming with the cursor ----

void GVPowerCard::registerCursorListener() {
    auto* listener = engine::EventListenerMouse::create();
    if (listener == nullptr) return;
    listener->onMouseMove = [this](engine::EventMouse*) {
        if (isSelected() && aimingAtCursor) aimAtCursor();
    };
    // Scene graph priority ties this listener to the card's node, so it goes when the node does
    // and onExit() need not remove it, unlike the touch listener.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// True only in an active lesson on a tutorial stage that is waiting for one of these two drops,
// and only for a point off its target. In all other cases the lesson has no say and the point is
// judged by canCastAt() alone.
bool GVPowerCard::lessonRefusesPoint(Vec2 mapPoint) {
    GVStage* scene = GVStage::current();
    GameTutorial* lessons = GameTutorial::getInstance();
    if (scene == nullptr || !scene->isTutorial() || !lessons->isActive()) return false;
    return (lessons->isWaitingMisfitsDrop() || lessons->isWaitingKegDrop()) &&
           !lessons->isTouchOnTarget(mapPoint);
}

void GVPowerCard::aimAtCursor() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // Set here so that later mouse moves, which the listener ignores without this flag, go on
    // updating the aim.
    aimingAtCursor = true;
    GVCursor* cursor = GVCursor::getInstance();
    const Vec2 world = cursor->getPosition();
    if (isOnTowerCard()) {
        // Mends a ghost drawn off the cursor in a scaled window: the ghost takes
        // a touch's view point (design points), not the window's pixels.
        const Vec2 view = engine::Director::getInstance()->convertToUI(world);
        updateTowerGhost(view.x, view.y, world.x, world.y);
        // A tower card needs just its ghost, so it leaves before the slow motion, dimming and
        // light of a tactic.
        return;
    }
    const Vec2 mapPoint = toMap(scene, world);
    Vec2 target = mapPoint;
    // Kept apart from valid because the two differ below: a point where the card cannot be cast
    // turns the circle red but keeps the light, while one the lesson refuses loses the light too.
    const bool refused = lessonRefusesPoint(mapPoint);
    const bool valid = canCastAt(target) && !refused;
    scene->showRangeCircle(kAimCircleRadius, "range", 0, mapPoint);
    scene->setRangeCircleKinds(valid ? "range" : "red_color", "range_min");
    updateSchedulerTimeScale(timeScale);
    if (GVPowerController* controller = hand()) controller->dimHand(true, timeScale);
    if (!refused) {
        showSpotlightAt(scene->asNode()->convertToNodeSpace(world));
    } else {
        hideSpotlight();
    }
}

// Steps through the matching units on the map, one per call, with unitCycleIndex remembering the
// place between calls. Returns null for other card types, without a stage, or when no such unit is
// found.
GVUnit* GVPowerCard::findUnitIfAny() {
    if (type != Unit && type != Objects) return nullptr;
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return nullptr;
    std::vector<std::string> names;
    const ValueMap& definition = getOriginalData();
    if (type == Unit) {
        names.push_back(valueAt(definition, "unit").asString());
    } else {
        const Value& object = valueAt(definition, "object");
        const Value& units = object.getType() == Value::Type::MAP
                                 ? valueAt(object.asValueMap(), "units")
                                 : engine::emptyValue;
        if (units.getType() == Value::Type::VECTOR) {
            for (const Value& name : units.asValueVector()) names.push_back(name.asString());
        } else {
            // An object without a list of units is looked up under the card's own id.
            names.push_back(powerId);
        }
    }
    std::vector<GVUnit*> units;
    for (GVUnit* unit : entities->getUnitsOfArmy(1)) {
        if (std::find(names.begin(), names.end(), unit->getName()) != names.end()) {
            units.push_back(unit);
        }
    }
    if (units.empty()) return nullptr;
    const int count = int(units.size());
    // The list is built anew on each call and may have shrunk since the last one. An index past
    // its end would read outside it, so the cycle starts over at 0.
    if (unitCycleIndex == -1 || count == 1 || unitCycleIndex >= count) {
        unitCycleIndex = 0;
    } else {
        // A squad's soldiers sit in its own list, not among its attached
        // units: the step skips them as its attached units count says.
        GVSquad* squad = units[size_t(unitCycleIndex)]->getSquad();
        int step = 1;
        if (squad != nullptr) {
            const GVRetainedList<GVGameObject> attached = squad->getAttachedUnits();
            step = int(attached.size()) - 1;
        }
        // The remainder keeps the sign of the left side in C++, hence the second addition. An
        // empty attached list makes the step -1: from index 0 of 6 that gives -1, then 5, which is
        // still a valid index.
        unitCycleIndex = ((unitCycleIndex + step) % count + count) % count;
    }
    return units[size_t(unitCycleIndex)];
}

// ---- Touch ended ----

void GVPowerCard::ontouchEnded(engine::Touch* touch, engine::Event* event) {
    // Cleared ahead of the early returns, since ontouchBegan() turns touches away while a card
    // counts as pressed.
    pressed = false;
    if (returning || touch == nullptr) return;
    // Uses up the one release that follows cancelDrag(), so the next touch works normally.
    if (ignoreTouchEnd) {
        ignoreTouchEnd = false;
        return;
    }
    // A dragged card is under the finger even when hidden, and a synthetic
    // drag cut short still ends it: only a touch that never dragged must
    // end on the card.
    if (!dragging && !hitTest(touch, event, false, false, 0, false)) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    if (heroCard) {
        // Remembered because press() may change heroSelected. The view moves just when the hero
        // goes from unselected to selected, not when the card is pressed to deselect him.
        const bool wasSelected = heroSelected;
        press();
        GVLayerEntities* entities = scene->getLayerEntities();
        GVUnit* hero = entities ? entities->getHero() : nullptr;
        if (!wasSelected && heroSelected && hero != nullptr) {
            scene->keepPointOnScreen(kHeroMargin, hero->getPositionX(), hero->getPositionY());
        }
        return;
    }
    if (isGhostOnMap()) removeTowerGhost();
    scene->closeTowerMenu();
    scene->hideQuickMenu();
    if (dragging) {
        drop(touch);
    } else {
        tap();
    }
    scene->resetWaveFlags();
}

void GVPowerCard::drop(engine::Touch* touch) {
    GVStage* scene = GVStage::current();
    timeScaleBusy = false;
    hideSpotlight();
    resetTimeScale();
    if (GVPowerController* controller = hand()) controller->restoreHand(true);

    // This is the point under the finger, and it stands as it is for tactics and for input without
    // an offset. Only a tower card dragged by touch is corrected below.
    Vec2 point = toMap(scene, touch->getLocation());
    if (isOnTowerCard() && touchInput()) {
        engine::Node* top = scene->getStageLayer("top");
        // A lesson snaps the drop onto its own target itself.
        if (runningLessons() != nullptr || lastValidPoint == Vec2::ZERO || top == nullptr) {
            // Undoes the finger's offset: with a dragOffset.y of 80, a map y of 300 becomes 220.
            point -= dragOffset;
        } else {
            // The point is kept in the space of the "top" layer, so it goes through world space to
            // reach the map's.
            point = toMap(scene, top->convertToWorldSpace(lastValidPoint));
        }
    }
    // Held: a successful play makes the hand drop this card.
    retain();
    GVGameplayActions::getInstance()->cancelAction(true);
    // Cleared just before the play, so that if it is set afterwards the refusal belongs to this
    // drop and not to an earlier one.
    lessonRefusedPlay = false;
    if (!performActionAt(GVGameplayActions::Power, {}, point)) {
        scene->createTopObject("error_feedback", point.x, point.y);
        // Only a drop the lesson refused shows its drag again: one it took
        // has already started its next step, which a hint would cancel.
        if (GameTutorial* lessons = runningLessons(); lessons && lessonRefusedPlay) {
            lessons->restartDragHint();
        }
    }
    // The card may have been hidden in favour of the ghost or the circle, and the flight home has
    // to be seen.
    setVisible(true);
    dragging = false;
    // Set before the flight starts; until onReturnedHome() clears it, the touch handlers ignore
    // the card.
    returning = true;
    // A hand movement still running would set the position too and pull against the flight.
    stopActionByTag(kHandTag);
    runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kFlightHome, homePosition)),
        engine::CallFunc::create([this] { onReturnedHome(); }), nullptr));
    clearAddOnHighlights();
    GVUtils::playBounceAnimation(this, "generic_button", baseScale);
    // This may be the last reference if the hand has let go of the card, so no member may be used
    // after it.
    release();
}

void GVPowerCard::tap() {
    GVStage* scene = GVStage::current();
    GameTutorial* tutorial = GameTutorial::getInstance();
    // The lesson can forbid selecting a card but not deselecting one, so a selected card passes.
    if (!isSelected() && scene && scene->isTutorial() && tutorial->isActive() &&
        !tutorial->canSelectCard(powerId)) {
        return;
    }
    // A tower card that cannot build says why over itself, rather than
    // only bouncing.
    if (!isSelected() && isOnTowerCard() && !canAffordTower() && scene != nullptr) {
        // Showing the reason does not end the tap: selectPower() is still called below.
        if (engine::Node* map = scene->getStageLayer("background")) {
            showRefusalReason(map->convertToNodeSpace(getParent() ? getParent()->convertToWorldSpace(getPosition())
                                                                  : getPosition()));
        }
    }
    if (isSelected()) {
        deselectPower();
        GVGameplayActions::getInstance()->cancelAction(true);
    } else {
        selectPower();
    }
    GVUtils::playBounceAnimation(this, "vl_sfx_togglebutton", baseScale);
}

void GVPowerCard::onReturnedHome() {
    // Sets the exact position, which later drags and cancels take as the card's place.
    setPosition(homePosition);
    returning = false;
    if (GVPowerCard* copy = hintCopy.get(); copy && GVStage::current()) {
        const Vec2 world = getParent() ? getParent()->convertToWorldSpace(homePosition) : homePosition;
        moveHintCopy(GVStage::current()->asNode()->convertToNodeSpace(world));
        // moveHintCopy() has just copied this card's visibility; at home the copy is shown
        // regardless.
        copy->setVisible(true);
    }
    if (isOnTowerCard()) return;
    // Unit cards are counted by the name of their unit, other cards by their own id.
    const std::string name =
        type == Unit ? valueAt(getOriginalData(), "unit").asString() : powerId;
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    const int onMap = entities ? entities->getUnitCount(name) : 0;
    // True when more than one unit can still be placed: with a limit of 3, one on the map leaves 2
    // and counts as spare, while two leave 1 and do not.
    const bool spare = quantityLimit <= 0 || quantityLimit - onMap > 1;
    const std::string background =
        valueAt(CardManager::getInstance()->getCardFrameSprites(powerId, spare), "background")
            .asString();
    if (background != frameName) showFrame(background);
}

// ---- Hand movements and cancelled actions ----

void GVPowerCard::cancelDrag(bool visible) {
    // Ends a drag without playing the card. A card already flying home is left alone, since drop()
    // has done this work.
    if (!dragging || returning) return;
    GVGameplayActions::getInstance()->cancelAction(true);
    if (isGhostOnMap()) removeTowerGhost();
    timeScaleBusy = false;
    hideSpotlight();
    resetTimeScale();
    setVisible(visible);
    dragging = false;
    clearAddOnHighlights();
    // The card would otherwise stay wherever the finger had taken it.
    setPosition(homePosition);
    GVUtils::playBounceAnimation(this, "generic_button", baseScale);
    // The finger may still be on the screen. Without this flag, lifting it over the card would
    // count as a tap and select it.
    ignoreTouchEnd = true;
}

void GVPowerCard::cancelAction() {
    deselectPower();
    clearAddOnHighlights();
    GVPowerController* controller = hand();
    // While the controller is in the middle of a selection the hand is left as it is; restoring it
    // then would undo the state being set up.
    if (controller && !controller->isSelectionInProgress()) controller->restoreHand(true);
    resetTimeScale();
    hideSpotlight();
}
