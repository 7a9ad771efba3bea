// The gameplay scene's input: the scene-wide listeners, the binding tables
// of every GUI state (one vector of rows per context name, tried in order:
// the first row whose condition holds or is missing runs its action and
// consumes the input), and the pause pop-up the pause key opens.
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventMouse.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/PanZoomLayer.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/GVGamePause.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVNotificationTooltipBase.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGameBoosters.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameTutorial.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/uikit/focus/GVFocusView.h"

namespace {

using InputContext = GVFocusController::InputContext;
using InputBinding = GVFocusController::InputBinding;
using Condition = std::function<bool(InputContext)>;
using Action = std::function<void(InputContext)>;
using Rows = std::vector<InputBinding>;

// Input codes: engine keys, controller buttons, and the focus controller's
// own codes for sticks and the wheel.
enum Code : int32_t {
    // Rows are matched on these numbers, so each is written out; inserting an enumerator must not
    // shift the others.
    KEY_ESCAPE = 6,
    KEY_TAB = 8,
    KEY_RETURN = 10,
    KEY_PG_UP = 22,
    KEY_PG_DOWN = 25,
    KEY_ARROW_LEFT = 26,
    KEY_ARROW_RIGHT = 27,
    KEY_ARROW_UP = 28,
    KEY_ARROW_DOWN = 29,
    KEY_SPACE = 59,
    KEY_MINUS = 73,
    KEY_PERIOD = 74,
    KEY_1 = 77,
    KEY_2 = 78,
    KEY_3 = 79,
    KEY_4 = 80,
    KEY_EQUAL = 89,
    KEY_E = 128,
    KEY_R = 141,
    KEY_W = 146,
    KEY_ENTER = 164,
    BUTTON_A = 1004,
    BUTTON_B = 1005,
    BUTTON_X = 1007,
    BUTTON_Y = 1008,
    BUTTON_CODE_1009 = 1009,
    DPAD_UP = 1010,
    DPAD_DOWN = 1011,
    DPAD_LEFT = 1012,
    DPAD_RIGHT = 1013,
    BUTTON_LB = 1015,
    BUTTON_RB = 1016,
    TRIGGER_LEFT = 1017,
    TRIGGER_RIGHT = 1018,
    AXIS_LEFT_BUTTON = 1019,
    BUTTON_CODE_1021 = 1021,
    BUTTON_OPTIONS = 1022,
    BUTTON_PAUSE = 1023,
    // Sticks and wheel have no engine key, so their codes are taken from the controller's own
    // constants and cannot drift from them.
    AXIS_LEFT = GVFocusController::kLeftStick,
    AXIS_RIGHT = GVFocusController::kRightStick,
    SCROLL_Y_PLUS = GVFocusController::kWheelUp,
    SCROLL_Y_MINUS = GVFocusController::kWheelDown,
};

// Up, down, right, left. This order is shared with kDpad and kArrowDirections, which are read with
// the same index; reordering one means reordering all three.
constexpr int32_t kArrows[] = {KEY_ARROW_UP, KEY_ARROW_DOWN, KEY_ARROW_RIGHT, KEY_ARROW_LEFT};
// Same order as kArrows, because addDpadArrowAliases pairs the two by index.
constexpr int32_t kDpad[] = {DPAD_UP, DPAD_DOWN, DPAD_RIGHT, DPAD_LEFT};
// The d-pad as the power keys: left 1, up 2, right 3, down 4.
constexpr int32_t kDpadAsSlots[] = {DPAD_LEFT, DPAD_UP, DPAD_RIGHT, DPAD_DOWN};
// Index 0 holds the key of slot 1, so a slot's key is found at slot - 1.
constexpr int32_t kSlotKeys[] = {KEY_1, KEY_2, KEY_3, KEY_4};

// Either function may be null: a null condition lets the row match at once, and a null action
// suits a condition that has done the work itself.
InputBinding row(int32_t code, Condition condition, Action action) {
    InputBinding binding;
    binding.code = code;
    binding.condition = std::move(condition);
    binding.action = std::move(action);
    return binding;
}

// An alias has neither condition nor action; it sends its code to the rows of the target code in
// the same table. With alias(KEY_ENTER, KEY_RETURN), Enter does whatever Return does in that
// context, so changing the Return rows changes Enter too.
InputBinding alias(int32_t code, int32_t target) {
    InputBinding binding;
    binding.code = code;
    binding.alias = target;
    return binding;
}

// The conditions and actions the tables are written in. Each handler holds
// a copy of this pair of pointers (the scene and the focus controller); the
// tables own the handlers and the handlers own nothing.
struct Vocabulary {
    // Neither pointer is checked in the handlers, so both objects must be alive whenever an input
    // is handled. Handlers capture a copy of this struct, as the Vocabulary that built the tables
    // is a local and is gone by then.
    GVGameplayScene* scene;
    GVFocusController* controller;

    // Read anew for each input, so the rows follow the tutorial's progress although the tables are
    // built once.
    GVGameplayScene::TutorialState tutorial() const { return scene->getTutorialState(); }

    // --- Conditions ---
    Condition always() const { return nullptr; }
    // Outside the tutorial the back inputs work. During it, steps 7 and 14 refuse them, and step
    // 15 allows them just while the tutorial waits for that very move: step 15 gives false until
    // waitingBackOrIdle is set, step 6 gives true.
    Condition tutorialAllowsBack() const {
        return [self = *this](InputContext) {
            const auto t = self.tutorial();
            if (!t.active) return true;
            if (t.step == 7 || t.step == 14) return false;
            return t.step != 15 || t.waitingBackOrIdle;
        };
    }
    // Guards cancelling a rally point or a power. It refuses more steps than tutorialAllowsBack
    // (1, 3 and 4 besides 7 and 14) but does not look at step 15.
    Condition tutorialAllowsCancel() const {
        return [self = *this](InputContext) {
            const auto t = self.tutorial();
            return !t.active || !(t.step == 1 || t.step == 3 || t.step == 4 || t.step == 7 ||
                                  t.step == 14);
        };
    }
    // Blocks an input for the whole of step 15, with no waiting flag to open it again.
    Condition tutorialNotAtStep15() const {
        return [self = *this](InputContext) {
            const auto t = self.tutorial();
            return !t.active || t.step != 15;
        };
    }
    // At step 15 zooming opens up once the tutorial waits for it; at the other steps it is free.
    Condition tutorialAllowsZoom() const {
        return [self = *this](InputContext) {
            const auto t = self.tutorial();
            return !t.active || t.step != 15 || t.waitingForZoomOrBack;
        };
    }
    // Used on a second confirm row, so that a press that found nothing to activate still moves a
    // running lesson on.
    Condition tutorialOrSkillTutorialActive() const {
        return [self = *this](InputContext) {
            const auto t = self.tutorial();
            return t.active || t.skillTutorialActive;
        };
    }
    // Needs an active wave flag first, tutorial or not. During the tutorial the allowed steps are
    // listed, so steps 3, 4, 7, 8, 14 and 15 are refused: step 10 opens the flags, step 8 does
    // not.
    Condition canOpenWaveFlags() const {
        return [self = *this](InputContext) {
            if (!self.scene->hasActiveWaveFlag()) return false;
            const auto t = self.tutorial();
            if (!t.active) return true;
            const int s = t.step;
            // Steps above 15 and negative ones lie outside the restricted range and count as
            // allowed.
            return s == 0 || s == 1 || s == 2 || s == 5 || s == 6 || (s >= 9 && s <= 13) ||
                   s > 15 || s < 0;
        };
    }
    // With nothing pending the input falls through. Steps 3, 7, 12, 14 and 15 refuse in all cases.
    Condition canOpenNotifications() const {
        return [self = *this](InputContext) {
            if (!GVNotificationController::getInstance()->hasPending()) return false;
            const auto t = self.tutorial();
            if (!t.active) return true;
            const int s = t.step;
            if (s == 3 || s == 7 || s == 12 || s == 14 || s == 15) return false;
            // Steps 5 and 8 refuse before the wave only: step 5 gives false while isPreWave()
            // holds and true afterwards.
            return !((s == 5 || s == 8) && self.scene->isPreWave());
        };
    }
    // A locked layer refuses zooming, as it does while the options menu is open, and so does a
    // scene without the layer.
    Condition panZoomRunning() const {
        return [self = *this](InputContext) {
            PanZoomLayer* layer = self.scene->getPanZoomLayer();
            return layer != nullptr && !layer->isLocked();
        };
    }
    Condition hasNotificationPopup() const {
        return [self = *this](InputContext) { return self.scene->getNotification() != nullptr; };
    }
    Condition canActivateFocused() const {
        return [self = *this](InputContext) { return self.scene->canActivateFocused(); };
    }
    Condition canSelectHero() const {
        return [self = *this](InputContext) { return self.scene->canSelectHero(); };
    }
    // The slot is counted from 1 and copied into the handler, so each row keeps its own number
    // after the loop that built it has ended.
    Condition canUsePowerSlot(int slot) const {
        return [self = *this, slot](InputContext) { return self.scene->canUsePowerSlot(slot); };
    }
    Condition hasActiveWaveFlag() const {
        return [self = *this](InputContext) { return self.scene->hasActiveWaveFlag(); };
    }
    // Passes on both the flag and the input itself. The idle and HUD tables give true for button
    // 1009 and false or no check for the period key, so the scene can tell the two ways in apart.
    Condition canEnterPointer(bool doublePress) const {
        return [self = *this, doublePress](InputContext c) {
            return self.scene->canEnterPointer(doublePress, c);
        };
    }
    // Guards the left stick where it moves the focus. The controller gets the input context and
    // may turn a reading down, in which case the row does nothing.
    Condition focusedItemAcceptsAction() const {
        return [self = *this](InputContext c) { return self.controller->acceptAxisRepeat(c); };
    }
    // Lets a confirm press fall through to the next row when the focused item cannot be chosen.
    Condition focusedItemSelectable() const {
        return [self = *this](InputContext) { return self.controller->isFocusedItemSelectable(); };
    }
    // Conditions that do the work themselves: the input is consumed only
    // when the point was accepted.
    Condition confirmRallyAtCursor() const {
        // Testing this condition is the attempt to place the rally point, so it must be evaluated
        // once per press; its row has no action. The power and tower move versions work the same
        // way.
        return [self = *this](InputContext) { return self.scene->confirmRallyAtCursor(); };
    }
    Condition castPowerAtCursor() const {
        return [self = *this](InputContext) { return self.scene->castPowerAtCursor(); };
    }
    Condition confirmTowerMoveAtCursor() const {
        return [self = *this](InputContext) { return self.scene->confirmTowerMoveAtCursor(); };
    }

    // --- Actions ---
    Action state(const char* name) const {
        // The handler keeps the pointer, not a copy of the text, so the name must outlive the
        // tables. String literals do.
        return [self = *this, name](InputContext) { self.scene->cSetGuiState(name); };
    }
    Action activateFocused() const {
        return [self = *this](InputContext) { self.scene->activateFocused(); };
    }
    Action selectHero() const {
        return [self = *this](InputContext) { self.scene->selectHero(); };
    }
    Action clickNextWaveButton() const {
        return [self = *this](InputContext) { self.scene->clickNextWaveButton(); };
    }
    Action advanceTutorial() const {
        return [self = *this](InputContext) { self.scene->advanceTutorial(); };
    }
    Action closeInGameMenus() const {
        return [self = *this](InputContext) { self.scene->closeInGameMenus(); };
    }
    // The state is set after the closing, so that it is the one that stands even if closing the
    // menus changes the state itself.
    Action closeMenusAndIdle() const {
        return [self = *this](InputContext) {
            self.scene->closeInGameMenus();
            self.scene->cSetGuiState("idle");
        };
    }
    // Same order as closeMenusAndIdle: first close, then name the new state.
    Action closeMenusAndWaveFlags() const {
        return [self = *this](InputContext) {
            self.scene->closeInGameMenus();
            self.scene->cSetGuiState("wave_flag");
        };
    }
    // Closes the open menu before the focus moves, so the step is taken among what is left on the
    // stage and not inside the menu.
    Action closeMenusAndNavigate(int arrow) const {
        return [self = *this, arrow](InputContext) {
            self.scene->closeInGameMenus();
            self.controller->navigate(arrow);
        };
    }
    Action openPauseMenu() const {
        return [self = *this](InputContext) { self.scene->openMenuByName("pause"); };
    }
    Action openNotifications() const {
        return [self = *this](InputContext) { self.scene->openMenuByName("notification"); };
    }
    // Asks the menu to hide and no more; the stage's own state is restored in onOptionsMenuClosed.
    Action closeOptionsPopup() const {
        return [self = *this](InputContext) { self.scene->hideOptionsMenu(); };
    }
    // Looks the pop-up up by name at the time of the press, so a missing HUD or a pop-up that has
    // already gone makes the press do nothing.
    Action closePauseConfirm() const {
        return [self = *this](InputContext) {
            GVLayerGUI* hud = self.scene->getLayerGUI();
            engine::Node* confirm = hud ? hud->getChildByName("GameMenuPauseConfirm") : nullptr;
            if (confirm == nullptr) return;
            // A pop-up of the expected class closes itself. A node that merely bears the name is
            // taken down by hand below.
            if (auto* popup = dynamic_cast<GameMenuPauseConfirm*>(confirm)) {
                popup->hide();
                return;
            }
            const auto& views = self.controller->getViews();
            // Popped only when this pop-up is the top view, or another view would lose its place.
            // It comes before the removal, so the focus stack does not keep a node that has left
            // the scene.
            if (!views.empty() && views.back() == confirm) self.controller->popViewAndRefocus(true);
            confirm->removeFromParent();
        };
    }
    Action closeNotificationPopup() const {
        return [self = *this](InputContext) {
            // The cast gives null both when there is no notification and when it is of another
            // class, so one test covers both.
            auto* popup = dynamic_cast<GVNotificationTooltipBase*>(self.scene->getNotification());
            if (popup != nullptr) popup->hide();
        };
    }
    // Sends the key through the controller as a press, so a shoulder button ends up at the row of
    // the page key in the table.
    Action pageKey(int key) const {
        return [self = *this, key](InputContext) { self.controller->simulateKeyPress(key); };
    }
    // Directions are 0 left, 1 right, 2 up and 3 down. A stick has no fixed direction, so its rows
    // pass -1 and the scene has to read it from the input context, which is handed over as well.
    Action navigateFocus(int direction, bool alongX) const {
        return [self = *this, direction, alongX](InputContext c) {
            self.scene->navigateFocus(c, direction, alongX);
        };
    }
    // The context goes along because one action serves the four arrows and the stick; the scene
    // needs it to know which way to go. The same holds for moveCursor and zoomStep.
    Action navigateWaveFlags() const {
        return [self = *this](InputContext c) { self.scene->navigateWaveFlags(c); };
    }
    Action moveCursor() const {
        return [self = *this](InputContext c) { self.scene->moveCursor(c); };
    }
    Action zoomStep() const {
        return [self = *this](InputContext c) { self.scene->zoomStep(c); };
    }
    Action usePowerSlot(int slot) const {
        return [self = *this, slot](InputContext) { self.scene->usePowerSlot(slot); };
    }
    Action navigate(int arrow) const {
        return [self = *this, arrow](InputContext) { self.controller->navigate(arrow); };
    }
    // For the stick: both axis values are passed, where navigate takes a single arrow code.
    Action handleAxis() const {
        return [self = *this](InputContext c) { self.controller->handleAxis(c.x, c.y); };
    }
    // Clicks the focused item. cClick below is a separate controller call that also gets the input
    // context; of these tables the pointer one uses it.
    Action clickFocused() const {
        return [self = *this](InputContext) { self.controller->clickFocused(); };
    }
    Action cClick() const {
        return [self = *this](InputContext c) { self.controller->cClick(c); };
    }
};

// Rows that several tables share.
void addSlotRows(const Vocabulary& v, Rows& rows) {
    // Slots run from 1 to 4 while the array starts at 0: slot 3 takes kSlotKeys[2], which is
    // KEY_3.
    for (int slot = 1; slot <= 4; ++slot) {
        rows.push_back(row(kSlotKeys[slot - 1], v.canUsePowerSlot(slot), v.usePowerSlot(slot)));
    }
}

void addDpadSlotAliases(Rows& rows) {
    // Pairs by index: DPAD_LEFT stands for KEY_1, DPAD_UP for KEY_2. The table must hold the rows
    // of addSlotRows too, since an alias alone does nothing.
    for (int i = 0; i < 4; ++i) rows.push_back(alias(kDpadAsSlots[i], kSlotKeys[i]));
}

void addDpadArrowAliases(Rows& rows) {
    // Gives the d-pad the arrows' meaning: index 2 makes DPAD_RIGHT stand for KEY_ARROW_RIGHT. A
    // table uses either this or addDpadSlotAliases, as both claim the same four buttons.
    for (int i = 0; i < 4; ++i) rows.push_back(alias(kDpad[i], kArrows[i]));
}

// Directions of the arrows in table order (up, down, right, left).
constexpr int kArrowDirections[] = {2, 3, 1, 0};

// The table of normal play, and the one where the back inputs open the pause menu instead of
// leaving a state.
Rows idleRows(const Vocabulary& v) {
    Rows rows;
    rows.push_back(row(KEY_ESCAPE, v.always(), v.openPauseMenu()));
    // Order matters for the two Return rows: the focused item is tried first, and the lesson
    // advances only when there is nothing to activate.
    rows.push_back(row(KEY_RETURN, v.canActivateFocused(), v.activateFocused()));
    rows.push_back(row(KEY_RETURN, v.tutorialOrSkillTutorialActive(), v.advanceTutorial()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    for (int i = 0; i < 4; ++i) {
        // The index picks the arrow and its direction together: i = 0 gives KEY_ARROW_UP with 2, i
        // = 3 gives KEY_ARROW_LEFT with 0.
        rows.push_back(row(kArrows[i], v.always(), v.navigateFocus(kArrowDirections[i], false)));
    }
    rows.push_back(row(KEY_TAB, v.tutorialNotAtStep15(), v.state("hud")));
    rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.navigateFocus(-1, false)));
    rows.push_back(row(AXIS_RIGHT, v.panZoomRunning(), v.zoomStep()));
    rows.push_back(row(KEY_PERIOD, v.canEnterPointer(false), v.state("pointer")));
    rows.push_back(row(KEY_SPACE, v.canSelectHero(), v.selectHero()));
    addSlotRows(v, rows);
    rows.push_back(row(KEY_E, v.canOpenWaveFlags(), v.state("wave_flag")));
    rows.push_back(row(KEY_W, v.hasActiveWaveFlag(), v.clickNextWaveButton()));
    rows.push_back(row(KEY_R, v.canOpenNotifications(), v.openNotifications()));
    // Keys and wheel share one action, which tells zooming in from zooming out by the code in its
    // context.
    for (int32_t code : {KEY_EQUAL, KEY_MINUS, SCROLL_Y_PLUS, SCROLL_Y_MINUS}) {
        rows.push_back(row(code, v.panZoomRunning(), v.zoomStep()));
    }
    // Repeats the two Return rows in the same order, so a new Return row has to be added here too;
    // this button is not an alias in this table.
    rows.push_back(row(BUTTON_A, v.canActivateFocused(), v.activateFocused()));
    rows.push_back(row(BUTTON_A, v.tutorialOrSkillTutorialActive(), v.advanceTutorial()));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_Y, KEY_E));
    // Two rows for one button: the pointer is tried with the double press flag, and a press
    // refused there switches to the HUD. Swapped, the HUD row would take the press at every step
    // but 15 and the pointer would hardly be reached.
    rows.push_back(row(BUTTON_CODE_1009, v.canEnterPointer(true), v.state("pointer")));
    rows.push_back(row(BUTTON_CODE_1009, v.tutorialNotAtStep15(), v.state("hud")));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_OPTIONS, KEY_R));
    addDpadSlotAliases(rows);
    // The triggers step left (0) and right (1) with alongX true, unlike the arrows and the HUD's
    // triggers, which pass false.
    rows.push_back(row(TRIGGER_LEFT, v.always(), v.navigateFocus(0, true)));
    rows.push_back(row(TRIGGER_RIGHT, v.always(), v.navigateFocus(1, true)));
    rows.push_back(row(BUTTON_LB, v.canSelectHero(), v.selectHero()));
    rows.push_back(row(BUTTON_RB, v.canSelectHero(), v.selectHero()));
    rows.push_back(alias(AXIS_LEFT_BUTTON, KEY_PERIOD));
    return rows;
}

Rows hudRows(const Vocabulary& v) {
    Rows rows;
    // Back returns to "idle" here, and Tab does the same, so Tab goes back and forth between the
    // two states. Unlike the idle table this one has no second Return row to advance a lesson.
    rows.push_back(row(KEY_ESCAPE, v.tutorialAllowsBack(), v.state("idle")));
    rows.push_back(row(KEY_RETURN, v.canActivateFocused(), v.activateFocused()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    for (int i = 0; i < 4; ++i) {
        rows.push_back(row(kArrows[i], v.always(), v.navigateFocus(kArrowDirections[i], false)));
    }
    rows.push_back(row(KEY_TAB, v.tutorialAllowsBack(), v.state("idle")));
    rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.navigateFocus(-1, false)));
    // Zooming is on the right stick alone in this state; the plus, minus and wheel rows of the
    // idle table are absent.
    rows.push_back(row(AXIS_RIGHT, v.panZoomRunning(), v.zoomStep()));
    rows.push_back(row(KEY_PERIOD, v.always(), v.state("pointer")));
    rows.push_back(row(KEY_SPACE, v.canSelectHero(), v.selectHero()));
    addSlotRows(v, rows);
    rows.push_back(row(KEY_E, v.canOpenWaveFlags(), v.state("wave_flag")));
    rows.push_back(row(KEY_W, v.hasActiveWaveFlag(), v.clickNextWaveButton()));
    rows.push_back(row(KEY_R, v.canOpenNotifications(), v.openNotifications()));
    rows.push_back(row(BUTTON_A, v.canActivateFocused(), v.activateFocused()));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_Y, KEY_E));
    // The pointer is tried first. When it is refused, the next row makes the button act as Escape,
    // which leads back to "idle" if the tutorial allows it.
    rows.push_back(row(BUTTON_CODE_1009, v.canEnterPointer(true), v.state("pointer")));
    rows.push_back(alias(BUTTON_CODE_1009, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_OPTIONS, KEY_R));
    addDpadSlotAliases(rows);
    rows.push_back(row(TRIGGER_LEFT, v.always(), v.navigateFocus(0, false)));
    rows.push_back(row(TRIGGER_RIGHT, v.always(), v.navigateFocus(1, false)));
    rows.push_back(row(BUTTON_LB, v.canSelectHero(), v.selectHero()));
    rows.push_back(row(BUTTON_RB, v.canSelectHero(), v.selectHero()));
    rows.push_back(alias(AXIS_LEFT_BUTTON, KEY_PERIOD));
    return rows;
}

// The pause-time pop-ups ("pause", "confirm"): the focus moves among the
// pop-up's widgets; the back inputs close it; the shoulders turn pages.
Rows popupRows(const Vocabulary& v, const Action& close) {
    Rows rows;
    // No check for a selectable item, unlike the default menu table.
    rows.push_back(row(KEY_RETURN, v.always(), v.clickFocused()));
    // The two pop-ups differ in this function alone: "pause" hides the options menu, "confirm"
    // takes down the question over it.
    rows.push_back(row(KEY_ESCAPE, v.always(), close));
    for (int32_t arrow : kArrows) rows.push_back(row(arrow, v.always(), v.navigate(arrow)));
    rows.push_back(row(KEY_PG_UP, v.always(), v.navigate(KEY_PG_UP)));
    rows.push_back(row(KEY_PG_DOWN, v.always(), v.navigate(KEY_PG_DOWN)));
    // The stick moves the focus through its axis values, and the controller may turn a reading
    // down first.
    rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.handleAxis()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    // Bound straight to the closing action, which comes to the same as an alias of Escape here.
    for (int32_t code : {BUTTON_B, BUTTON_CODE_1021, BUTTON_PAUSE}) {
        rows.push_back(row(code, v.always(), close));
    }
    addDpadArrowAliases(rows);
    // The shoulders send the page keys as presses, so they reach the two page rows above by way of
    // the controller.
    rows.push_back(row(BUTTON_LB, v.always(), v.pageKey(KEY_PG_UP)));
    rows.push_back(row(BUTTON_RB, v.always(), v.pageKey(KEY_PG_DOWN)));
    return rows;
}

Rows pointerRows(const Vocabulary& v) {
    Rows rows;
    // Closes whatever the cursor has opened before going back to "idle". The period key and the
    // left stick's button are aliases of this, so the key that enters the pointer also leaves it.
    rows.push_back(row(KEY_ESCAPE, v.tutorialAllowsBack(), v.closeMenusAndIdle()));
    rows.push_back(row(KEY_RETURN, v.tutorialNotAtStep15(), v.cClick()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    // The arrows move the cursor, not the focus, and the left stick does the same without a repeat
    // check.
    for (int32_t arrow : kArrows) rows.push_back(row(arrow, v.always(), v.moveCursor()));
    // Tab goes on to "zoom", whose table leads back here with the same key.
    rows.push_back(row(KEY_TAB, v.always(), v.state("zoom")));
    rows.push_back(alias(KEY_PERIOD, KEY_ESCAPE));
    rows.push_back(row(KEY_SPACE, v.canSelectHero(), v.selectHero()));
    addSlotRows(v, rows);
    rows.push_back(row(KEY_E, v.canOpenWaveFlags(), v.state("wave_flag")));
    rows.push_back(row(KEY_W, v.hasActiveWaveFlag(), v.clickNextWaveButton()));
    rows.push_back(row(KEY_R, v.canOpenNotifications(), v.openNotifications()));
    for (int32_t code : {KEY_EQUAL, KEY_MINUS, SCROLL_Y_PLUS, SCROLL_Y_MINUS}) {
        rows.push_back(row(code, v.panZoomRunning(), v.zoomStep()));
    }
    rows.push_back(row(AXIS_LEFT, v.always(), v.moveCursor()));
    rows.push_back(row(AXIS_RIGHT, v.panZoomRunning(), v.zoomStep()));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_Y, KEY_E));
    // Follows Tab into "zoom" but, unlike it, heeds the tutorial: at step 15 it works once the
    // tutorial waits for zooming or going back.
    rows.push_back(row(BUTTON_CODE_1009, v.tutorialAllowsZoom(), v.state("zoom")));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_OPTIONS, KEY_R));
    addDpadSlotAliases(rows);
    rows.push_back(row(BUTTON_LB, v.canSelectHero(), v.selectHero()));
    rows.push_back(row(BUTTON_RB, v.canSelectHero(), v.selectHero()));
    rows.push_back(alias(AXIS_LEFT_BUTTON, KEY_PERIOD));
    return rows;
}

// The targeting contexts share their layout; what differs is given here.
struct TargetingLayout {
    // Row for Escape, which the back buttons share through aliases. It is given whole because the
    // contexts differ in whether the tutorial may refuse it.
    InputBinding escape;
    // Rows for Return in the order they are tried. Enter and BUTTON_A follow them as aliases.
    std::vector<InputBinding> confirm;
    // True where a point on the map is chosen; false where the arrows and the left stick walk
    // through a menu's items.
    bool arrowsMoveCursor = true;
    // Row for the space bar. It has no default, so each context must set it, as it must set escape
    // and waveFlags.
    InputBinding space;
    // What the wave flag key does once canOpenWaveFlags agrees.
    Action waveFlags;
    // False leaves the right stick without a row in this context.
    bool rightStickZooms = true;
    // True makes the triggers close the menu and step to a neighbour; otherwise they have no row.
    bool triggersNavigate = false;
    // May stay empty, and then the shoulders do nothing, as in the power context.
    std::vector<InputBinding> shoulders;
};

// Fills the common layout around the parts a context supplies. Since the first matching row for a
// code wins, the supplied rows keep their given order.
Rows targetingRows(const Vocabulary& v, const TargetingLayout& layout) {
    Rows rows;
    rows.push_back(layout.escape);
    for (const InputBinding& binding : layout.confirm) rows.push_back(binding);
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    for (int32_t arrow : kArrows) {
        // The choice is made while the table is built, so each arrow gets a plain row and nothing
        // is tested again at the press.
        rows.push_back(row(arrow, v.always(),
                           layout.arrowsMoveCursor ? v.moveCursor() : v.navigate(arrow)));
    }
    rows.push_back(layout.space);
    addSlotRows(v, rows);
    rows.push_back(row(KEY_E, v.canOpenWaveFlags(), layout.waveFlags));
    rows.push_back(row(KEY_W, v.hasActiveWaveFlag(), v.clickNextWaveButton()));
    rows.push_back(row(KEY_R, v.canOpenNotifications(), v.openNotifications()));
    // The left stick goes with the arrows. For the cursor each reading counts, as movement is
    // continuous; for a menu the controller is asked first.
    if (layout.arrowsMoveCursor) {
        rows.push_back(row(AXIS_LEFT, v.always(), v.moveCursor()));
    } else {
        rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.handleAxis()));
    }
    if (layout.rightStickZooms) rows.push_back(row(AXIS_RIGHT, v.panZoomRunning(), v.zoomStep()));
    // These aliases point at keys whose rows come from the layout, so the buttons follow each
    // context's own meaning of Escape and Return.
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_Y, KEY_E));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_OPTIONS, KEY_R));
    addDpadSlotAliases(rows);
    if (layout.triggersNavigate) {
        rows.push_back(
            row(TRIGGER_LEFT, v.always(), v.closeMenusAndNavigate(KEY_ARROW_LEFT)));
        rows.push_back(
            row(TRIGGER_RIGHT, v.always(), v.closeMenusAndNavigate(KEY_ARROW_RIGHT)));
    }
    for (const InputBinding& binding : layout.shoulders) rows.push_back(binding);
    return rows;
}

Rows rallyRows(const Vocabulary& v) {
    TargetingLayout layout;
    // In the tutorial some steps need the rally point to be set, so cancelling is refused at steps
    // 1, 3, 4, 7 and 14.
    layout.escape = row(KEY_ESCAPE, v.tutorialAllowsCancel(), v.closeInGameMenus());
    // The condition sets the point and the action is empty. A point that is not accepted leaves
    // the press unused and the context as it is.
    layout.confirm = {row(KEY_RETURN, v.confirmRallyAtCursor(), nullptr)};
    // The space bar and both shoulders cancel, like Escape.
    layout.space = alias(KEY_SPACE, KEY_ESCAPE);
    layout.waveFlags = v.state("wave_flag");
    // The shoulders name the space bar, itself an alias in this context, so cancelling takes two
    // hops: BUTTON_LB to KEY_SPACE to KEY_ESCAPE.
    layout.shoulders = {alias(BUTTON_LB, KEY_SPACE), alias(BUTTON_RB, KEY_SPACE)};
    return targetingRows(v, layout);
}

Rows towerMenuRows(const Vocabulary& v) {
    TargetingLayout layout;
    layout.escape = row(KEY_ESCAPE, v.always(), v.closeInGameMenus());
    // Two rows in order: a selectable item is clicked, and otherwise the press advances a running
    // lesson.
    layout.confirm = {row(KEY_RETURN, v.focusedItemSelectable(), v.clickFocused()),
                      row(KEY_RETURN, v.tutorialOrSkillTutorialActive(), v.advanceTutorial())};
    // A tower's menu is walked by focus, so the arrows and the left stick navigate and the right
    // stick is left without a zoom row below.
    layout.arrowsMoveCursor = false;
    layout.space = row(KEY_SPACE, v.canSelectHero(), v.selectHero());
    layout.waveFlags = v.state("wave_flag");
    layout.rightStickZooms = false;
    // The triggers leave this menu and move on from it, left or right, in one press.
    layout.triggersNavigate = true;
    layout.shoulders = {row(BUTTON_LB, v.canSelectHero(), v.selectHero()),
                        row(BUTTON_RB, v.canSelectHero(), v.selectHero())};
    return targetingRows(v, layout);
}

Rows powerRows(const Vocabulary& v) {
    TargetingLayout layout;
    // Cancelling a power follows the same tutorial steps as cancelling a rally point.
    layout.escape = row(KEY_ESCAPE, v.tutorialAllowsCancel(), v.closeInGameMenus());
    // As with the rally point, the cast happens in the condition, and a refused point keeps the
    // power pending.
    layout.confirm = {row(KEY_RETURN, v.castPowerAtCursor(), nullptr)};
    layout.space = row(KEY_SPACE, v.canSelectHero(), v.selectHero());
    // Browsing the wave flags drops the pending power first.
    layout.waveFlags = v.closeMenusAndWaveFlags();
    return targetingRows(v, layout);
}

Rows towerMoveRows(const Vocabulary& v) {
    TargetingLayout layout;
    // Unlike the rally and power contexts, moving a tower can be cancelled at each tutorial step.
    layout.escape = row(KEY_ESCAPE, v.always(), v.closeInGameMenus());
    layout.confirm = {row(KEY_RETURN, v.confirmTowerMoveAtCursor(), nullptr)};
    layout.space = row(KEY_SPACE, v.canSelectHero(), v.selectHero());
    layout.waveFlags = v.state("wave_flag");
    layout.shoulders = {row(BUTTON_LB, v.canSelectHero(), v.selectHero()),
                        row(BUTTON_RB, v.canSelectHero(), v.selectHero())};
    return targetingRows(v, layout);
}

Rows waveFlagRows(const Vocabulary& v) {
    Rows rows;
    rows.push_back(row(KEY_ESCAPE, v.always(), v.closeMenusAndIdle()));
    // No check for an active flag here, while the wave key in the other tables has one.
    rows.push_back(row(KEY_RETURN, v.always(), v.clickNextWaveButton()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    // The arrows step from flag to flag; the action learns the direction from its context.
    for (int32_t arrow : kArrows) rows.push_back(row(arrow, v.always(), v.navigateWaveFlags()));
    rows.push_back(row(KEY_SPACE, v.canSelectHero(), v.selectHero()));
    addSlotRows(v, rows);
    // Here E leaves the view and W calls the wave, as Return does.
    rows.push_back(alias(KEY_E, KEY_ESCAPE));
    // BUTTON_X and BUTTON_Y below point at these two aliases, so they too take two hops: X calls
    // the wave, Y leaves the view.
    rows.push_back(alias(KEY_W, KEY_RETURN));
    rows.push_back(row(KEY_R, v.canOpenNotifications(), v.openNotifications()));
    rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.navigateWaveFlags()));
    rows.push_back(row(AXIS_RIGHT, v.panZoomRunning(), v.zoomStep()));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_Y, KEY_E));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_OPTIONS, KEY_R));
    addDpadSlotAliases(rows);
    rows.push_back(row(BUTTON_LB, v.canSelectHero(), v.selectHero()));
    rows.push_back(row(BUTTON_RB, v.canSelectHero(), v.selectHero()));
    return rows;
}

Rows notificationRows(const Vocabulary& v) {
    Rows rows;
    // Confirm and back both close the card. Without a pop-up the condition fails and the press is
    // left unused.
    rows.push_back(row(KEY_RETURN, v.hasNotificationPopup(), v.closeNotificationPopup()));
    rows.push_back(row(KEY_ESCAPE, v.hasNotificationPopup(), v.closeNotificationPopup()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    // Written as rows of their own with the same condition, so they match the Escape row above.
    for (int32_t code : {BUTTON_B, BUTTON_CODE_1021, BUTTON_PAUSE}) {
        rows.push_back(row(code, v.hasNotificationPopup(), v.closeNotificationPopup()));
    }
    return rows;
}

// Plain menus: Return clicks (when `selectableOnly`, only a selectable
// item), arrows, the d-pad and the left stick move the focus.
Rows menuRows(const Vocabulary& v, bool selectableOnly) {
    Rows rows;
    // With the check, as in "default", Return on an item that cannot be chosen is ignored;
    // "game_over" clicks without asking. There is no row for Escape or the back buttons, so these
    // menus close through their own items.
    rows.push_back(row(KEY_RETURN, selectableOnly ? v.focusedItemSelectable() : v.always(),
                       v.clickFocused()));
    for (int32_t arrow : kArrows) rows.push_back(row(arrow, v.always(), v.navigate(arrow)));
    rows.push_back(row(AXIS_LEFT, v.focusedItemAcceptsAction(), v.handleAxis()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    addDpadArrowAliases(rows);
    return rows;
}

// A comic or dialogue: every confirming or back input clicks the focused
// continue button.
Rows continueRows(const Action& onReturn) {
    Rows rows;
    // The action is a parameter because the press and release tables use the same keys: a press
    // clicks, a release in a dialogue ends the key hold.
    rows.push_back(row(KEY_RETURN, nullptr, onReturn));
    for (int32_t code : {KEY_ENTER, KEY_SPACE, KEY_ESCAPE, BUTTON_A, BUTTON_B}) {
        rows.push_back(alias(code, KEY_RETURN));
    }
    return rows;
}

Rows zoomRows(const Vocabulary& v) {
    Rows rows;
    // Leaves for "idle", not for the pointer. BUTTON_A is an alias of this too, since there is
    // nothing to confirm while zooming.
    rows.push_back(row(KEY_ESCAPE, v.tutorialAllowsBack(), v.state("idle")));
    // Up and down zoom here; left and right have no row.
    rows.push_back(row(KEY_ARROW_UP, v.always(), v.zoomStep()));
    rows.push_back(row(KEY_ARROW_DOWN, v.always(), v.zoomStep()));
    // Tab and button 1009 go back to the pointer, both without the double press flag.
    rows.push_back(row(KEY_TAB, v.canEnterPointer(false), v.state("pointer")));
    rows.push_back(alias(BUTTON_A, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    rows.push_back(row(BUTTON_CODE_1009, v.canEnterPointer(false), v.state("pointer")));
    rows.push_back(alias(BUTTON_CODE_1021, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    return rows;
}

Rows tutorialWaitTouchRows() {
    Rows rows;
    // Every confirming press continues the tutorial, which only pages
    // through texts at its text step and ignores the press elsewhere.
    GameTutorial* tutorial = GameTutorial::getInstance();
    // The handler keeps the tutorial's instance taken when the table was built, so that instance
    // has to stay the same for as long as the table is in use.
    rows.push_back(row(KEY_RETURN, nullptr, [tutorial](InputContext) { tutorial->continueTutorial(); }));
    for (int32_t code : {KEY_ENTER, KEY_SPACE, KEY_ESCAPE, BUTTON_A}) {
        rows.push_back(alias(code, KEY_RETURN));
    }
    return rows;
}

Rows tutorialOkRows(const Vocabulary& v) {
    Rows rows;
    // Escape and the space bar are aliases of this row, so no key here opens the pause menu: each
    // acts on the focused button or does nothing.
    rows.push_back(row(KEY_RETURN, v.canActivateFocused(), v.activateFocused()));
    for (int32_t code : {KEY_ENTER, KEY_SPACE, KEY_ESCAPE, BUTTON_A}) {
        rows.push_back(alias(code, KEY_RETURN));
    }
    rows.push_back(row(BUTTON_LB, v.canSelectHero(), v.selectHero()));
    rows.push_back(row(BUTTON_RB, v.canSelectHero(), v.selectHero()));
    return rows;
}

Rows tutorialNextWaveRows(const Vocabulary& v) {
    Rows rows;
    rows.push_back(row(KEY_RETURN, v.canActivateFocused(), v.activateFocused()));
    rows.push_back(alias(KEY_ENTER, KEY_RETURN));
    rows.push_back(alias(KEY_SPACE, KEY_RETURN));
    // Here Escape and the back buttons open the pause menu, unlike the other two tutorial tables,
    // where Escape confirms.
    rows.push_back(row(KEY_ESCAPE, v.always(), v.openPauseMenu()));
    // The lesson can also be followed by calling the wave directly, by key or by BUTTON_X.
    rows.push_back(row(KEY_W, v.hasActiveWaveFlag(), v.clickNextWaveButton()));
    rows.push_back(alias(BUTTON_A, KEY_RETURN));
    rows.push_back(alias(BUTTON_X, KEY_W));
    rows.push_back(alias(BUTTON_PAUSE, KEY_ESCAPE));
    rows.push_back(alias(BUTTON_B, KEY_ESCAPE));
    return rows;
}

}  // namespace

// Builds all tables afresh for one scene. The map's keys are the context names given to
// cSetGuiState and to the focus views, so a name changed here must be changed there as well.
GVFocusController::InputBindingMap GVGameplayScene::buildPressBindings(GVGameplayScene* scene) {
    const Vocabulary v{scene, GVFocusController::getInstance()};
    GVFocusController::InputBindingMap map;
    map["idle"] = idleRows(v);
    map["hud"] = hudRows(v);
    // Both pop-ups share one builder and differ in what the back inputs close.
    map["pause"] = popupRows(v, v.closeOptionsPopup());
    map["confirm"] = popupRows(v, v.closePauseConfirm());
    map["pointer"] = pointerRows(v);
    map["rally"] = rallyRows(v);
    map["tower_menu"] = towerMenuRows(v);
    map["power"] = powerRows(v);
    map["tower_move"] = towerMoveRows(v);
    map["wave_flag"] = waveFlagRows(v);
    map["notification"] = notificationRows(v);
    // Shares menuRows with "default" below; the flag says whether Return needs a selectable item.
    map["game_over"] = menuRows(v, false);
    map["intro"] = continueRows(v.clickFocused());
    map["dialogue"] = continueRows(v.clickFocused());
    map["zoom"] = zoomRows(v);
    map["tutorial_wait_touch"] = tutorialWaitTouchRows();
    map["tutorial_ok"] = tutorialOkRows(v);
    map["tutorial_next_wave"] = tutorialNextWaveRows(v);
    map["default"] = menuRows(v, true);
    return map;
}

// Just the dialogue answers to a key being let go. It uses the keys of the press table, so
// whichever key began a hold also ends it.
GVFocusController::InputBindingMap GVGameplayScene::buildReleaseBindings(GVGameplayScene* /*scene*/) {
    GVFocusController::InputBindingMap map;
    map["dialogue"] =
        continueRows([](InputContext) { DialogueSystem::getInstance()->releaseKeyHold(); });
    return map;
}

// ---- Scene-wide listeners ----

void GVGameplayScene::registerInput() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    frameSoundListener_ = engine::EventListenerCustom::create(
        "AnimationFrameDisplayedNotification", [this](engine::EventCustom* event) {
            // The event carries a raw pointer, and the cast trusts the sender to pass a ValueMap;
            // a null one is ignored.
            const auto* info = static_cast<const engine::ValueMap*>(event->getUserData());
            if (info == nullptr) return;
            const auto id = info->find("id");
            // A frame without an id, or with an empty value for it, has no sound to play.
            if (id == info->end() || id->second.getType() == engine::Value::Type::NONE) return;
            playStageSound(id->second.asString());
        });
    // Tied to this scene as a node, where the mouse listener below has a fixed priority and no
    // node.
    dispatcher->addEventListenerWithSceneGraphPriority(frameSoundListener_, this);

    // A stage that has left the screen takes no part in the next one's
    // actions, even when a late resume woke its listeners.
    gameplayActionListener_ = engine::EventListenerCustom::create(
        "gv_gameplay_action_changed", [this](engine::EventCustom*) {
            if (isRunning()) onGameplayActionChanged();
        });
    dispatcher->addEventListenerWithSceneGraphPriority(gameplayActionListener_, this);

    // Before every scene-graph listener, so the cursors follow a move
    // whoever else answers it.
    mouseListener = engine::EventListenerMouse::create();
    mouseListener->onMouseMove = [this](engine::EventMouse*) { onMouseMoved(); };
    dispatcher->addEventListenerWithFixedPriority(mouseListener, -1);

    GVFocusController* controller = GVFocusController::getInstance();
    // Both tables replace the controller's own, and their handlers hold this scene's pointer.
    controller->setPressBindings(buildPressBindings(this));
    controller->setReleaseBindings(buildReleaseBindings(this));
}

void GVGameplayScene::onMouseMoved() {
    // The listener has a fixed priority, so it also hears moves while this
    // stage is off the screen, its layers perhaps gone with its children.
    if (!isRunning() || layerIngameGUI == nullptr) return;
    GVFocusController* controller = GVFocusController::getInstance();
    // In "zoom" the cursor's position is passed on even when the cursor is not shown, and the map
    // is not dragged.
    const bool zoom = controller->getCurrentContext() == "zoom";
    if (!zoom) {
        if (panZoomLayer == nullptr || !layerIngameGUI->isCursorShown()) return;
        // A controller's cursor drags the map along under it.
        if (controller->getInputMode() != GVFocusController::kInputMouse) {
            panZoomLayer->setPosition(
                panZoomLayer->getPositionForCursor(GVCursor::getInstance()->getPosition()));
        }
    }
    // The cursor's position is in screen space, while the layer places its own cursor in its local
    // space.
    const engine::Vec2 local =
        layerIngameGUI->convertToNodeSpace(GVCursor::getInstance()->getPosition());
    layerIngameGUI->setCursorPosition(local.x, local.y);
}

// Turns a change of the pending action into the GUI state that has the matching input table.
void GVGameplayScene::onGameplayActionChanged() {
    switch (GVGameplayActions::getInstance()->getType()) {
        case GVGameplayActions::Rally:
            cSetGuiState("rally");
            break;
        case GVGameplayActions::Power:
            cSetGuiState("power");
            break;
        case GVGameplayActions::TowerMove:
            cSetGuiState("tower_move");
            break;
        case GVGameplayActions::None: {
            // No action is pending any more. A targeting state has lost its purpose and goes back
            // to "idle", while the four states listed stand on their own: ending a rally in
            // "rally" gives "idle", but in "pointer" the pointer stays.
            const std::string context = GVFocusController::getInstance()->getCurrentContext();
            if (context != "idle" && context != "game_over" && context != "pointer" &&
                context != "wave_flag") {
                cSetGuiState("idle");
            }
            break;
        }
        default:
            // Other action types have no table of their own and leave the state alone.
            break;
    }
}

// ---- The pause pop-up ----

void GVGameplayScene::showOptionsIfIdle() {
    // An open menu counts too, so a second call cannot stack another one. The remaining tests
    // cover what already holds the stage or the player's attention.
    if (optionsMenu || comic || gameOver || notification || dialogueShowing || stageBoosterActive) {
        return;
    }
    EndStageArt::loadSheet();
    // Without a HUD the menu has no opener. The cast gives both branches the same pointer type.
    engine::Node* opener = layerGUI ? static_cast<engine::Node*>(layerGUI->getPauseButton()) : nullptr;
    VLOptionsGeneral* menu = VLOptionsGeneral::create(opener, "ingame", layerGUI);
    // Leaves before anything is paused, so a menu that could not be made does not leave the stage
    // standing still.
    if (menu == nullptr) return;
    menu->setName("GameMenuOptions");
    // One pop-up over the menu at a time: a second tap waits for the first.
    const auto popupOpen = [this] {
        // Covers both pop-ups, since the restart button may open either of them.
        return layerGUI != nullptr && (layerGUI->getChildByName("GameMenuPauseConfirm") != nullptr ||
                                       layerGUI->getChildByName("MenuEndGameBoosters") != nullptr);
    };
    // The callbacks below capture this by copy, because the menu keeps them long after this
    // function has returned.
    const auto confirm = [this, popupOpen](const std::string& configuration) {
        if (popupOpen()) return;
        addToGuiLayer(GameMenuPauseConfirm::create(configuration, nullptr), 1);
    };
    VLOptionsGeneral::StageActions actions;
    actions.resume = [this] { onOptionsMenuClosed(); };
    actions.exitStage = [confirm] { confirm("exit"); };
    // A restart with a booster to take along offers it first; its play
    // button restarts the stage.
    actions.restartStage = [this, confirm, popupOpen] {
        // Any answer but "restart" leads to the booster offer. The confirming branch needs no
        // pop-up test of its own, as confirm makes it.
        const std::string choice = VLOptionsGeneral::restartChoice(
            getChallengeData(), GameBoosters::getInstance()->canOfferBoosters(), getStageIndex());
        if (choice == "restart") {
            confirm("restart");
        } else if (!popupOpen()) {
            addToGuiLayer(MenuEndGameBoosters::create(nullptr), 1);
        }
    };
    // Set before the menu is shown, so its buttons have their actions from the start.
    menu->setStageActions(std::move(actions));
    if (layerGUI) {
        // Goes on the HUD when there is one, otherwise straight onto the scene with a higher
        // order, where it has to stand above the scene's other children.
        layerGUI->addChild(menu, 1);
    } else {
        addChild(menu, 7);
    }
    setOptionsMenu(menu);
    playing = false;
    // The lessons' timed steps, the cards' cooldowns and whatever moves in
    // the world wait with the stage while the menu is open. A lesson that
    // holds the stage already keeps the world as it is.
    const bool lessonHolds = tutorial && GameTutorial::getInstance()->pauseTutorial();
    worldHeldByMenu_ = !lessonHolds && worldContainer != nullptr;
    // The flag tells onOptionsMenuClosed whether to wake the world. When a lesson already held it,
    // the flag is false and closing the menu leaves it held.
    if (worldHeldByMenu_) GVUtils::pauseRecursive(worldContainer);
    if (layerGUI) layerGUI->pausePowers();
    if (panZoomLayer) {
        // Ends a camera move under way before the lock. The lock also makes panZoomRunning false,
        // so the zoom rows refuse.
        panZoomLayer->stopAllActions();
        panZoomLayer->lock();
    }
    // A tower menu or pending target would otherwise stay open beneath the pause menu.
    closeInGameMenus();
    // The ambience loops and effects under way wait with the stage.
    if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) sounds->pauseAllSounds();
    // Pushed last, after the closing above, so that the menu is the top view and "pause" the
    // context whose table answers.
    GVFocusController::getInstance()->pushViewWithContext("pause", menu, menu->getFirstFocusItem(),
                                                          true);
}

void GVGameplayScene::hideOptionsMenu() {
    // A null or different menu makes the cast null and the call does nothing.
    if (auto* menu = dynamic_cast<VLOptionsGeneral*>(optionsMenu)) menu->hide();
}

void GVGameplayScene::onOptionsMenuClosed() {
    engine::Node* menu = optionsMenu;
    // A second call finds the pointer cleared and returns, so the stage is resumed once for each
    // opening.
    if (menu == nullptr) return;
    setOptionsMenu(nullptr);
    GVFocusController* controller = GVFocusController::getInstance();
    const auto& views = controller->getViews();
    // The view is popped only if it is still on top; a view pushed over it since then keeps its
    // place.
    if (!views.empty() && views.back() == menu) controller->popViewAndRefocus(true);
    // A stage that ended while the menu was open stays halted. Otherwise each thing
    // showOptionsIfIdle stopped is started again here, so a pause added there needs its
    // counterpart in this block.
    if (!gameOver) {
        playing = true;
        // Skipped when a lesson held the world before the menu opened, since that hold is not the
        // menu's to end.
        if (worldHeldByMenu_) GVUtils::resumeRecursive(worldContainer);
        if (panZoomLayer) panZoomLayer->unlock();
        if (layerGUI) layerGUI->resumePowers();
        if (tutorial) GameTutorial::getInstance()->resumeTutorial();
        // Nothing else would restart the effects paused with the stage: a
        // looping ambience would stay silent for the rest of it.
        if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) sounds->resumeAllSounds();
    }
    // Set after the pop, so the state is changed with the menu's view already off the stack.
    cSetGuiState("idle");
}
