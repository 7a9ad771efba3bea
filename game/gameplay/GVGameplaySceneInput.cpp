// The logic behind the gameplay bindings: focus moves between stage objects,
// HUD items and wave flags, the virtual cursor and the zoom, the card slots,
// actions confirmed at the cursor, and the gates the tutorial puts on them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVQuickMenu.h"
#include "game/hud/VLTowerMenu.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVWaveFlag.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/core/PanZoomLayer.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusGO.h"

namespace {

// The sector in which a direction looks for its next item (120 degrees).
constexpr float kNavigationSector = 2.0943952f;
// How far inside the window's edges a focused object is kept.
constexpr float kScrollMargin = 80.0f;

bool inContext(const std::string& name) {
    return GVFocusController::getInstance()->getCurrentContext() == name;
}

int directionFromInput(const GVFocusController::InputContext& input) {
    if (input.controller) return GVFocusController::getInstance()->axisToDirection(input.x, input.y);
    if (input.code != 0) return GVFocusController::keyCodeToDirection(input.code);
    return -1;
}

engine::Node* nodeOf(GVFocus* item) {
    return dynamic_cast<engine::Node*>(item);
}

}  // namespace

// ---- Conditions ----

bool GVGameplayScene::canEnterPointer(bool requireDoublePress, const InputContext& input) {
    const TutorialState tutorialState = getTutorialState();
    if (inContext("zoom")) {
        return !(tutorialState.active && tutorialState.step == 15 &&
                 !tutorialState.waitingForPointer);
    }
    if (requireDoublePress && !GVFocusController::getInstance()->isDoubleTap(input)) return false;
    if (!tutorialState.active) return true;
    const int step = tutorialState.step;
    if ((step >= 1 && step <= 10) || step == 14) return false;
    if (step == 15) return tutorialState.waitingForPointer;
    return true;
}

bool GVGameplayScene::canSelectHero() {
    const TutorialState tutorialState = getTutorialState();
    if (tutorialState.active) {
        if (inContext("tutorial_ok")) {
            if (tutorialState.step != 4) return false;
        } else if (tutorialState.step == 15) {
            return false;
        }
    }
    // The hero answers through its card: while the card is out of play
    // (hidden, held back or greyed) the shoulder buttons leave the hero be.
    // A stage without a hand leaves it to the hero's own flags.
    if (GVPowerController* hand = layerGUI ? layerGUI->getPowerController() : nullptr) {
        GVPowerCard* card = hand->getHeroCard();
        if (card == nullptr || !card->isPlayable()) return false;
    }
    GVUnit* hero = layerEntities ? layerEntities->getHero() : nullptr;
    return hero != nullptr && hero->getCanBeSelected() && !hero->isDead();
}

bool GVGameplayScene::canUsePowerSlot(int slot) {
    const TutorialState tutorialState = getTutorialState();
    if (tutorialState.active) {
        const int step = tutorialState.step;
        if ((step == 1 || step == 3 || step == 7 || step == 14) && inContext("power")) return false;
        if (step == 4 || step == 15) return false;
    }
    GVPowerCard* card = powerSlotCard(slot);
    return card != nullptr && card->isPlayable();
}

GVPowerCard* GVGameplayScene::powerSlotCard(int slot) const {
    GVPowerController* hand = layerGUI ? layerGUI->getPowerController() : nullptr;
    if (hand == nullptr || slot < 1) return nullptr;
    // The keys pick among the cards of the raised row, left to right.
    const std::vector<GVPowerCard*> row = hand->getCardsOfKind(hand->isBuildPhase() ? 1 : 0);
    if (static_cast<size_t>(slot) > row.size()) return nullptr;
    return row[static_cast<size_t>(slot - 1)];
}

std::vector<GVFocus*> GVGameplayScene::getWaveFlags() const {
    std::vector<GVFocus*> flags;
    if (layerIngameGUI == nullptr) return flags;
    for (GVWaveFlag* flag : layerIngameGUI->getWaveFlags()) flags.push_back(flag);
    return flags;
}

bool GVGameplayScene::isWaveFlagActive(GVFocus* item) const {
    auto* flag = dynamic_cast<GVWaveFlag*>(item);
    return flag != nullptr && flag->isActive() && !flag->isRemoved();
}

bool GVGameplayScene::hasActiveWaveFlag() {
    const TutorialState tutorialState = getTutorialState();
    if (tutorialState.active && (tutorialState.step == 1 || tutorialState.step == 15)) return false;
    for (GVFocus* flag : getWaveFlags()) {
        engine::Node* node = nodeOf(flag);
        if (node != nullptr && node->isVisible() && isWaveFlagActive(flag)) return true;
    }
    return false;
}

bool GVGameplayScene::canActivateFocused() {
    GVFocus* focused = GVFocus::getFocused();
    if (focused == nullptr) return false;
    const TutorialState tutorialState = getTutorialState();
    // The tower-skill lesson's cover eats every touch on what lies under it,
    // so the confirm key goes to the lesson (it pages its tooltip) and does
    // not click the focused hero or tower.
    if (tutorialState.skillTutorialCovering) return false;
    // At these steps the lesson waits for a card, then for the next-wave
    // button.
    if (tutorialState.active) {
        const int step = tutorialState.step;
        if ((step == 7 || step == 14) && dynamic_cast<GVPowerCard*>(focused) == nullptr) {
            return false;
        }
        if (step == 15) {
            ButtonNextWave* nextWave = layerGUI ? layerGUI->getNextWaveButton() : nullptr;
            if (nextWave == nullptr || focusPartOf(nextWave->getButton()) != focused) return false;
        }
    }
    if (auto* unit = dynamic_cast<GVUnit*>(nodeOf(focused))) {
        return unit->getCanBeSelected() && !unit->isDead();
    }
    return focused->isSelectable();
}

// ---- Actions ----

void GVGameplayScene::activateFocused() {
    GVFocus* focused = GVFocus::getFocused();
    if (focused == nullptr) return;
    if (auto* unit = dynamic_cast<GVUnit*>(nodeOf(focused))) {
        unit->onSelected();
        return;
    }
    GVFocusController::getInstance()->clickFocused();
}

void GVGameplayScene::selectHero() {
    GVUnit* hero = layerEntities ? layerEntities->getHero() : nullptr;
    if (hero == nullptr || getSelectedObject() == hero) return;
    GVFocus* part = focusPartOf(hero);
    if (part != nullptr) part->focus();
    // A hero that cannot take the focus now is still chosen, not whatever
    // holds the focus.
    if (part != nullptr && GVFocus::getFocused() == part) {
        activateFocused();
        return;
    }
    hero->onSelected();
}

void GVGameplayScene::clickNextWaveButton() {
    // A key presses the button itself, so its gates (build phase, a card in
    // the finger, the tutorial's hold on it) and its arm-then-call taps hold
    // for keys as for fingers.
    ButtonNextWave* nextWave = layerGUI ? layerGUI->getNextWaveButton() : nullptr;
    GVFocus* part = nextWave ? focusPartOf(nextWave->getButton()) : nullptr;
    if (part == nullptr || !part->isSelectable()) return;
    part->click();
}

void GVGameplayScene::advanceTutorial() {
    GameTutorial* lessons = GameTutorial::getInstance();
    if (lessons->isActive()) lessons->continueTutorial();
    GameTutorialTowerSkill* skillLesson = GameTutorialTowerSkill::getInstance();
    if (skillLesson->isActive()) skillLesson->nextTooltipText();
}

void GVGameplayScene::scrollToShowObject(GVFocus* item) {
    auto* object = dynamic_cast<GVGameObject*>(nodeOf(item));
    if (object == nullptr || panZoomLayer == nullptr) return;
    const engine::Vec2 p = object->getPosition();
    engine::Rect r = panZoomLayer->getVisibleRect();
    r.origin.x += kScrollMargin;
    r.origin.y += kScrollMargin;
    r.size.width -= 2.0f * kScrollMargin;
    r.size.height -= 2.0f * kScrollMargin;
    if (r.containsPoint(p)) return;
    float dx = 0.0f;
    if (p.x < r.getMinX()) dx = p.x - r.getMinX();
    if (p.x > r.getMaxX()) dx = p.x - r.getMaxX();
    float dy = 0.0f;
    if (p.y < r.getMinY()) dy = p.y - r.getMinY();
    if (p.y > r.getMaxY()) dy = p.y - r.getMaxY();
    dx = std::trunc(dx);
    dy = std::trunc(dy);
    // The world moves the other way from where the object lies.
    const float scale = panZoomLayer->getScale();
    const engine::Vec2 camera = panZoomLayer->getPosition();
    panZoomLayer->moveToPosition(camera.x - scale * dx, camera.y - scale * dy, 0.25f);
}

bool GVGameplayScene::castPowerAtCursor() {
    GVPowerController* hand = layerGUI ? layerGUI->getPowerController() : nullptr;
    if (hand == nullptr) return false;
    const engine::ValueMap params = GVGameplayActions::getInstance()->getParams();
    for (GVPowerCard* card : hand->getCardsOfKind(hand->isBuildPhase() ? 1 : 0)) {
        if (!card->isEnabledLook() || !card->isSelected()) continue;
        if (!card->performActionAt(GVGameplayActions::Power, params, cursorInBackground())) continue;
        closeInGameMenus();
        return true;
    }
    return false;
}

bool GVGameplayScene::confirmActionAtCursor(int type, bool focusOwner) {
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    if (actions->getType() != type) return false;
    GVGameObject* owner = actions->getOwner();
    if (owner == nullptr) return false;
    const engine::ValueMap params = actions->getParams();
    if (!owner->performActionAt(type, params, cursorInBackground())) return false;
    GVWeak<GVGameObject> kept(owner);
    closeInGameMenus();
    if (focusOwner && kept.get()) {
        if (GVFocus* part = focusPartOf(kept.get())) part->focus();
    }
    return true;
}

bool GVGameplayScene::confirmRallyAtCursor() {
    return confirmActionAtCursor(GVGameplayActions::Rally, true);
}

bool GVGameplayScene::confirmTowerMoveAtCursor() {
    return confirmActionAtCursor(GVGameplayActions::TowerMove, false);
}

void GVGameplayScene::navigateWaveFlags(const InputContext& input) {
    const int direction = directionFromInput(input);
    std::vector<GVFocus*> active;
    for (GVFocus* flag : getWaveFlags()) {
        if (isWaveFlagActive(flag)) active.push_back(flag);
    }
    GVFocus* focused = GVFocus::getFocused();
    const bool fromFocusedFlag = focused && !focused->isFocusBlocked() && input.code != 0 &&
                                 std::find(active.begin(), active.end(), focused) != active.end();
    GVFocus* target = nullptr;
    if (!fromFocusedFlag) {
        if (!active.empty()) target = active.front();
    } else {
        const engine::Vec2 from = focused->getFocusPosition();
        engine::Vec2 best;
        for (GVFocus* flag : active) {
            if (flag == focused || !flag->canTakeFocus()) continue;
            const engine::Vec2 offset = flag->getFocusPosition() - from;
            if (!GVFocusController::angleInSector(direction, offset.x, offset.y, kNavigationSector)) {
                continue;
            }
            if (target == nullptr || GVFocusController::isCloser(offset.x, offset.y, best.x, best.y)) {
                target = flag;
                best = offset;
            }
        }
    }
    if (target == nullptr) return;
    if (target == focused) {
        // Moving onto the focused flag again shows what its wave brings.
        if (auto* flag = dynamic_cast<GVWaveFlag*>(target)) flag->openTooltip();
    } else {
        target->focus();
    }
    scrollToShowObject(target);
}

void GVGameplayScene::setSelectedObject(GVGameObject* object) {
    selectedObject = object;
    if (layerGUI != nullptr) layerGUI->showInfo(object);
}

void GVGameplayScene::openMenuByName(const std::string& name) {
    // A pending action or an open ring or tower menu is closed first: no
    // pop-up opens over it.
    GVQuickMenu* quick = layerIngameGUI ? layerIngameGUI->getQuickMenu() : nullptr;
    VLTowerMenu* ring = layerIngameGUI ? layerIngameGUI->getTowerMenu() : nullptr;
    if (GVGameplayActions::getInstance()->getType() != GVGameplayActions::None ||
        (quick != nullptr && quick->isOpened()) || (ring != nullptr && ring->isShown())) {
        closeInGameMenus();
        return;
    }
    if (name == "pause") {
        showOptionsIfIdle();
    } else if (name == "notification") {
        GVNotificationController::getInstance()->openFirst();
        cSetGuiState("notification");
    }
}

void GVGameplayScene::usePowerSlot(int slot) {
    GVPowerCard* card = powerSlotCard(slot);
    if (card == nullptr || !card->isPlayable()) return;
    card->focus();
    card->press();
}

void GVGameplayScene::navigateFocus(const InputContext& input, int direction, bool alongX) {
    if (direction == -1) direction = directionFromInput(input);
    const TutorialState tutorialState = getTutorialState();
    if (tutorialState.active) {
        const int step = tutorialState.step;
        if ((step == 7 || step == 14) && direction != 1) return;
        if (step == 3 || step == 15) return;
    }
    GVFocus* focused = GVFocus::getFocused();
    if (focused == nullptr || focused->isFocusBlocked()) {
        // The first card of the raised row.
        if (GVPowerCard* card = powerSlotCard(1)) card->focus();
        return;
    }

    std::vector<engine::Node*> pool;
    if (inContext("hud")) {
        if (layerGUI) {
            if (ButtonNextWave* nextWave = layerGUI->getNextWaveButton()) {
                pool.push_back(nextWave->getButton());
            }
            for (engine::Node* child : layerGUI->getChildren()) pool.push_back(child);
            if (GVPowerController* hand = layerGUI->getPowerController()) {
                if (engine::Node* holder = hand->getCardLayer()) {
                    for (engine::Node* child : holder->getChildren()) pool.push_back(child);
                }
            }
        }
    } else if (layerEntities) {
        for (engine::Node* child : layerEntities->getChildren()) pool.push_back(child);
    }
    auto onMap = [this](engine::Node* node) {
        return node && layerEntities && dynamic_cast<GVGameObject*>(node) &&
               node->getParent() == layerEntities;
    };
    const bool focusedOnMap = onMap(nodeOf(focused));
    const engine::Vec2 from = focused->getFocusPosition();

    GVFocus* target = nullptr;
    engine::Vec2 best;
    // Along x: the nearest item to the right (left), else the farthest the
    // other way, so the move wraps around.
    float bestAhead = 0.0f;
    bool haveAhead = false;
    float bestAny = 0.0f;
    GVFocus* wrapTarget = nullptr;
    for (engine::Node* node : pool) {
        GVFocus* candidate = focusPartOf(node);
        if (candidate == nullptr || candidate == focused || !candidate->canTakeFocus()) continue;
        const bool candidateOnMap = onMap(node);
        const engine::Vec2 position = candidate->getFocusPosition();
        if (!alongX) {
            engine::Vec2 offset = position - from;
            if (candidateOnMap != focusedOnMap && (direction == 0 || direction == 1)) {
                offset.y *= 5.0f;
            }
            if (!GVFocusController::angleInSector(direction, offset.x, offset.y, kNavigationSector)) {
                continue;
            }
            if (target == nullptr || GVFocusController::isCloser(offset.x, offset.y, best.x, best.y)) {
                target = candidate;
                best = offset;
            }
            continue;
        }
        if (candidateOnMap != focusedOnMap) continue;
        const float dx = position.x - from.x;
        if (direction == 1) {
            if (dx > 0.0f && (!haveAhead || dx < bestAhead)) {
                haveAhead = true;
                bestAhead = dx;
                target = candidate;
            }
            if (wrapTarget == nullptr || dx < bestAny) {
                wrapTarget = candidate;
                bestAny = dx;
            }
        } else if (direction == 0) {
            if (dx <= 0.0f && (!haveAhead || dx > bestAhead)) {
                haveAhead = true;
                bestAhead = dx;
                target = candidate;
            }
            if (wrapTarget == nullptr || dx > bestAny) {
                wrapTarget = candidate;
                bestAny = dx;
            }
        }
    }
    if (alongX && !haveAhead) target = wrapTarget;
    if (target == nullptr || target == focused) return;
    target->focus();
    if (onMap(nodeOf(target)) && dynamic_cast<GVFocusGO*>(target)) scrollToShowObject(target);
}

void GVGameplayScene::moveCursor(const InputContext& input) {
    GVFocusController* controller = GVFocusController::getInstance();
    GVCursor* cursor = GVCursor::getInstance();
    engine::Vec2 position = cursor->getPosition();
    if (input.code == GVFocusController::kLeftStick) {
        float speed = controller->getJoystickSpeed();
        const float rampUp = controller->getJoystickRampUpTime();
        if (rampUp > 0.0f) {
            const double start = input.repeat ? input.repeat->pressStart : GVFocus::now();
            const float held = static_cast<float>(GVFocus::now() - start);
            speed *= std::clamp(held / rampUp, 0.0f, 1.0f);
        }
        const float power = controller->getJoystickPower();
        const float y = input.y * controller->getAxisYFactor();
        auto curve = [power](float v) {
            return std::copysign(std::pow(std::fabs(v), power), v);
        };
        position.x += curve(input.x) * speed * input.dt;
        position.y += curve(y) * speed * input.dt;
    } else {
        const float step =
            input.key12Held ? controller->getNavKeyStepAlt() : controller->getNavKeyStep();
        position += GVFocusController::directionVector(input.code) * step;
    }
    cursor->setPosition(position.x, position.y);
    // Buttons under the cursor react as to a mouse.
    GVEventMouse move(engine::EventMouse::MouseEventType::MOUSE_MOVE);
    const engine::Vec2 placed = cursor->getPosition();
    move.setCursorPosition(placed.x, placed.y);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&move);
}

void GVGameplayScene::zoomStep(const InputContext& input) {
    if (panZoomLayer == nullptr) return;
    const float range = panZoomLayer->getMaxScale() - panZoomLayer->getMinScale();
    const float scale = panZoomLayer->getScale();
    float wanted = scale;
    if (input.controller) {
        if (input.code == GVFocusController::kRightStick) {
            const float axisYFactor = GVFocusController::getInstance()->getAxisYFactor();
            wanted = scale + range * (input.y * axisYFactor * input.dt) / 0.75f;
        }
    } else {
        switch (input.code) {
            case 28:  // arrow up
            case 89:  // equals
            case GVFocusController::kWheelUp:
                wanted = scale + range / 10.0f;
                break;
            case 29:  // arrow down
            case 73:  // minus
            case GVFocusController::kWheelDown:
                wanted = scale - range / 10.0f;
                break;
            default:
                break;
        }
    }
    if (wanted != scale) panZoomLayer->setScale(wanted);
}
