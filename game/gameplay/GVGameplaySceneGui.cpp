// The gameplay scene's GUI states: the name on top of the focus controller's
// context stack, and what switching to each name does to the focus, the
// virtual cursor and the camera.
#include <string>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/powers/GVPowerCard.h"
#include "game/core/PanZoomLayer.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "game/uikit/focus/GVFocus.h"

namespace {

bool mouseInputMode(const GVFocusController* controller) {
    return controller->getInputMode() == GVFocusController::kInputMouse;
}

// The event lives on this function's stack, so a listener must not keep a pointer to it after the
// dispatch returns.
void dispatchVirtualMouseMove(const engine::Vec2& point) {
    GVEventMouse move(engine::EventMouse::MouseEventType::MOUSE_MOVE);
    move.setCursorPosition(point.x, point.y);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&move);
}

}  // namespace

// A run-time cast from the node to its GVFocus side; it gives null for a null node or one that is
// not a GVFocus, so callers test the result.
GVFocus* GVGameplayScene::focusPartOf(engine::Node* node) {
    return dynamic_cast<GVFocus*>(node);
}

void GVGameplayScene::setWaveFlagsHoverEnabled(bool enabled) {
    for (GVFocus* flag : getWaveFlags()) {
        if (flag) flag->setHoverEnabled(enabled);
    }
}

// Each call first hides the cursor and turns wave flag hover back on, even for an unknown name; a
// branch that wants otherwise sets it again afterwards. This is how hover returns when play leaves
// "power", "rally" or "tower_move".
void GVGameplayScene::cSetGuiState(const std::string& name) {
    GVFocusController* controller = GVFocusController::getInstance();
    controller->setCursorVisible(false);
    setWaveFlagsHoverEnabled(true);

    // This asks whether a game controller is connected, not which input mode is active. The cursor
    // helpers below check for mouse mode themselves, so with a controller connected but the mouse
    // in use they still leave the cursor where it is.
    const bool controllerPlay = controller->isGameControllerConnected();
    auto makeCurrent = [&] { controller->setRootView(name, this, nullptr, true); };
    GVGameplayActions* actions = GVGameplayActions::getInstance();

    if (name == "idle") {
        makeCurrent();
        syncCursorWithCamera();
        if (layerIngameGUI) layerIngameGUI->hideCursors();
        // The hero is preferred and the first tower is the fallback. With neither, nothing is
        // focused here.
        GVFocus* target = nullptr;
        if (layerEntities) {
            if (GVUnit* hero = layerEntities->getHero()) {
                target = focusPartOf(hero);
            } else {
                engine::Vector<GVTower*> towers = layerEntities->getTowers();
                if (!towers.empty()) target = focusPartOf(towers.front());
            }
        }
        if (target) target->focus();
    } else if (name == "hud") {
        makeCurrent();
        // The first card of the power bar.
        if (GVPowerCard* card = powerSlotCard(1)) card->focus();
        const TutorialState tutorialState = getTutorialState();
        // The nested call runs after "hud" has been made current, so in this lesson step the scene
        // ends up in "tutorial_ok" rather than "hud".
        if (tutorialState.active && tutorialState.step == 1) cSetGuiState("tutorial_ok");
    } else if (name == "pick") {
        makeCurrent();
        if (controllerPlay) {
            syncCursorWithCamera();
            if (layerIngameGUI) layerIngameGUI->showPointCursor("");
        }
    } else if (name == "pointer") {
        makeCurrent();
        syncCursorWithCamera();
        if (layerIngameGUI) layerIngameGUI->hideCursors();
        controller->setCursorVisible(true);
    } else if (name == "power" || name == "rally" || name == "tower_move") {
        makeCurrent();
        if (controllerPlay) {
            // With an owner the cursor goes to that object. Without one, "power" starts from the
            // cursor's present place, while "rally" and "tower_move" move neither cursor nor
            // camera.
            GVGameObject* owner = actions->getOwner();
            if (owner) {
                placeCursorAtObject(owner);
            } else if (name == "power") {
                // placeCursorAtPoint() maps its point through the camera to the window, so the
                // cursor's window position is first turned into background coordinates.
                const engine::Vec2 point = cursorInBackground();
                placeCursorAtPoint(point.x, point.y);
            }
            if (owner || name == "power") centerCameraOnCursor();
            if (layerIngameGUI && name == "rally") {
                layerIngameGUI->showRallyCursor();
            } else if (layerIngameGUI) {
                layerIngameGUI->showPointCursor("");
            }
        } else if (name == "power" &&
                   controller->getInputMode() == GVFocusController::kInputKeyboard) {
            // Mends a card armed by the keys aiming wherever the mouse last
            // left the cursor (often in the hand, half off the window): the
            // arrows' short steps start from the middle of the view instead.
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            GVCursor::getInstance()->setPosition(window.width / 2, window.height / 2);
        }
        // This has to come after the reset at the top of the function, which would otherwise turn
        // hover on again.
        setWaveFlagsHoverEnabled(false);
    } else if (name == "wave_flag") {
        makeCurrent();
        navigateWaveFlags(InputContext{});
    } else if (name == "zoom") {
        makeCurrent();
        placeZoomCursor();
        if (layerIngameGUI) layerIngameGUI->showZoomCursor();
    } else if (name == "tutorial_wait_touch" || name == "tutorial_ok" ||
               name == "tutorial_next_wave") {
        makeCurrent();
    } else if (name == "game_over") {
        // The end-of-stage menu pushes its own focus view under the name.
        if (layerIngameGUI) layerIngameGUI->hideCursors();
    } else if (name == "tower_menu" || name == "intro" || name == "notification" ||
               name == "pause") {
        // The menu or pop-up that opens pushes its own focus view under the
        // name.
    } else {
        // An unknown name is only logged: no root view is set for it, though the cursor and hover
        // resets above have already happened.
        engine::log("GVGameplayScene::cSetGuiState() does not know about state %s",
                    name.c_str());
    }
}

// ---- Camera and cursor ----

void GVGameplayScene::syncCursorWithCamera() {
    // In mouse mode the cursor is left alone; otherwise it moves to the place the pan and zoom
    // layer works out for the camera's present position.
    GVFocusController* controller = GVFocusController::getInstance();
    if (panZoomLayer == nullptr || mouseInputMode(controller)) return;
    GVCursor* cursor = GVCursor::getInstance();
    const engine::Vec2 point =
        panZoomLayer->getCursorForPosition(panZoomLayer->getPosition(), cursor->getPosition());
    cursor->setPosition(point.x, point.y);
}

void GVGameplayScene::placeCursorAtObject(GVGameObject* object) {
    if (object == nullptr) return;
    const engine::Vec2 anchor = object->getAnchorWorldPosition();
    placeCursorAtPoint(anchor.x, anchor.y);
}

void GVGameplayScene::placeCursorAtPoint(float x, float y) {
    if (panZoomLayer == nullptr || mouseInputMode(GVFocusController::getInstance())) return;
    const engine::Vec2 point = panZoomLayer->mapBoundsToWindow(x, y);
    GVCursor::getInstance()->setPosition(point.x, point.y);
}

// Unlike the other cursor helpers, this one has no mouse mode check, so it moves the cursor in
// every input mode.
void GVGameplayScene::placeZoomCursor() {
    if (panZoomLayer == nullptr) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float range = panZoomLayer->getMaxScale() - panZoomLayer->getMinScale();
    // t runs from 0 at the smallest scale to 1 at the largest; equal limits give 0 instead of a
    // division by zero. With limits 0.5 and 1.5, a scale of 1.0 gives t = 0.5, and in a window 600
    // high the cursor stands at 198 + 0.5 * 198 = 297.
    const float t =
        range > 0.0f ? (panZoomLayer->getScale() - panZoomLayer->getMinScale()) / range : 0.0f;
    // The cursor's height is a gauge of the zoom between a third and two
    // thirds of the screen.
    const engine::Vec2 point(0.5f * window.width,
                             0.33f * window.height + t * (0.66f * window.height - 0.33f * window.height));
    GVCursor::getInstance()->setPosition(point.x, point.y);
    // Setting the position is followed by a mouse move event, so that listeners learn of the new
    // place; it must come second, since it sends the position just set.
    dispatchVirtualMouseMove(GVCursor::getInstance()->getPosition());
}

// Works out the camera position that suits the cursor, then where the cursor belongs once the
// camera is there. The cursor jumps to that place at once, while the camera takes a quarter of a
// second to follow.
void GVGameplayScene::centerCameraOnCursor() {
    if (panZoomLayer == nullptr || mouseInputMode(GVFocusController::getInstance())) return;
    GVCursor* cursor = GVCursor::getInstance();
    const engine::Vec2 p = cursor->getPosition();
    const engine::Vec2 target = panZoomLayer->getPositionForCursor(p);
    const engine::Vec2 c = panZoomLayer->getCursorForPosition(target, p);
    cursor->setPosition(c.x, c.y);
    if (layerIngameGUI) {
        // The cursors stand where the point will be once the camera is there.
        const engine::Vec2 camera = panZoomLayer->getPosition();
        // The camera is put at its target just for the conversion, so that the local point is
        // right for the end of the move.
        panZoomLayer->setPosition(target);
        const engine::Vec2 local = layerIngameGUI->convertToNodeSpace(c);
        layerIngameGUI->setCursorPosition(local.x, local.y);
        // The old position must be back before moveToPosition() starts, or the camera would
        // already stand at its target and there would be no glide.
        panZoomLayer->setPosition(camera);
    }
    panZoomLayer->moveToPosition(target.x, target.y, 0.25f);
}

// Without a background layer the window position is returned unconverted.
engine::Vec2 GVGameplayScene::cursorInBackground() const {
    const engine::Vec2 cursor = GVCursor::getInstance()->getPosition();
    if (layerBackground == nullptr) return cursor;
    return layerBackground->convertToNodeSpace(cursor);
}
