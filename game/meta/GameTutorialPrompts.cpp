// The tutorial's controller prompts: a picture of the controller (or the TV
// remote) playing the presses each step needs, the progress through the
// focus contexts in `waitingFor_`, and the pointer and zoom lesson of step
// 15. A player on the touch screen never sees any of it.
#include <cmath>
#include <map>
#include <span>
#include <sstream>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerController.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/TutorialCards.h"
#include "game/meta/TutorialStage.h"
#include "game/uikit/GVFadeActions.h"

using engine::Vec2;

namespace {

using namespace tutorial_cards;

const int kButtonA = 1004;
const int kButtonX = 1007;
const float kPromptFade = 0.3f;

// The animation each action plays on the prompt of each device.
const std::map<std::string, std::string>& controllerAnimations() {
    // An action with no entry, such as "swipe h" or "play/pause", is passed over while the
    // gamepad's picture is up.
    static const std::map<std::string, std::string> table = {
        {"click", "touchA"},          {"move", "SwipeL"},        {"zoom", "Touchzoom"},
        {"left shoulder", "touchShoulder"}, {"button x", "touchX"}, {"button b", "touchB"},
        {"dp left", "TocuhLArrow"},   {"dp up", "touchArrowUp"}, {"left thumb", "touchL3"},
    };
    return table;
}

const std::map<std::string, std::string>& remoteAnimations() {
    static const std::map<std::string, std::string> table = {
        {"click", "TouchPad"},          {"move", "SwipePad"},
        {"zoom", "TouchZoom"},          {"swipe h", "swipeR"},
        {"play/pause", "TouchPlay"},    {"double play/pause", "DobleTouchPlay"},
        {"back", "toucharrowL"},
    };
    return table;
}

// Splits at commas only and trims nothing: "left thumb,button b" gives two names the table knows,
// but a space after the comma would become part of the second name and the lookup would miss it.
std::vector<std::string> splitActions(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream stream(list);
    std::string name;
    while (std::getline(stream, name, ',')) names.push_back(name);
    return names;
}

// On a window 960 by 640, "br" and "default" give (720, 150) and "mr" gives (720, 320). For
// another name it returns false and leaves `out` untouched, so the caller does not move the
// prompt.
bool placeOf(const std::string& place, Vec2& out) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (place == "br" || place == "default") {
        out = Vec2(0.75f * win.width, 150);
    } else if (place == "mr") {
        out = Vec2(0.75f * win.width, 0.5f * win.height);
    } else {
        return false;
    }
    return true;
}

// Stopping the actions first ends the looping press animation, which RepeatForever would otherwise
// keep playing. Null is accepted because a device's picture may not have been created.
void fadeOut(engine::Node* prompt) {
    if (prompt == nullptr) return;
    prompt->stopAllActions();
    prompt->runAction(GVFadeOut::create(kPromptFade));
}

bool isShown(const engine::Node* prompt) { return prompt != nullptr && prompt->isVisible(); }

// One move of the pointer and zoom lesson: in the state `from`, once the
// awaited thing happens, the prompt and tooltip shown and the next state.
enum class Awaited { Nothing, Context, CursorMoved, ZoomedHalfRange };
struct LessonMove {
    const char* from;
    Awaited awaited;
    // Read only when `awaited` is Context. Unused strings are empty rather than null, because
    // pointerLesson reads the first character of `prompt` and `tooltip` to see whether there is
    // anything to show.
    const char* context;
    const char* prompt;
    const char* tooltip;
    const char* next;
    bool recordCursor;
};

// A row is found by its `from`, and its `next` is the `from` of the row after it, so a state
// renamed in one place breaks the chain. The last row leads to "waiting back", which has no row:
// progressWithinStep ends the lesson from there once the focus context is "idle".
const LessonMove kControllerLesson[] = {
    {"dialogue system ended", Awaited::Nothing, "", "left thumb", "JOYSTICK_TUTORIAL_ENTER_POINTER",
     "waiting pointer mode", true},
    {"waiting pointer mode", Awaited::Context, "pointer", "move", "JOYSTICK_TUTORIAL_MOVE_POINTER",
     "waiting pointer move", true},
    {"waiting pointer move", Awaited::CursorMoved, "", "left thumb,button b",
     "JOYSTICK_TUTORIAL_EXIT_POINTER", "waiting idle", false},
    {"waiting idle", Awaited::Context, "idle", "zoom", "JOYSTICK_TUTORIAL_MOVE_ZOOM",
     "waiting for zoom thumb", false},
    {"waiting for zoom thumb", Awaited::ZoomedHalfRange, "", "", "", "waiting back", false},
};

// The remote zooms in a mode of its own, so its lesson waits for the "zoom" context and then for a
// cursor movement, where the controller's lesson compares camera scales.
const LessonMove kRemoteLesson[] = {
    {"dialogue system ended", Awaited::Nothing, "", "double play/pause",
     "SIRI_REMOTE_TUTORIAL_ENTER_POINTER", "waiting pointer mode", true},
    {"waiting pointer mode", Awaited::Context, "pointer", "move", "SIRI_REMOTE_TUTORIAL_MOVE_POINTER",
     "waiting pointer move", true},
    {"waiting pointer move", Awaited::CursorMoved, "", "play/pause", "SIRI_REMOTE_TUTORIAL_ENTER_ZOOM",
     "waiting for zoom mode", false},
    {"waiting for zoom mode", Awaited::Context, "zoom", "move", "SIRI_REMOTE_TUTORIAL_MOVE_ZOOM",
     "waiting for zoom move", true},
    {"waiting for zoom move", Awaited::CursorMoved, "", "back", "SIRI_REMOTE_TUTORIAL_EXIT_ZOOM",
     "waiting back", false},
};

}  // namespace

// ---- Life cycle ----

void GameTutorial::initInputPrompts() {
    dropInputPrompts();
    engine::Node* hud = stage_->getHudNode();
    for (auto [prompt, skeleton] : {std::pair{&gamepadPrompt_, "tutorial_game_controller"},
                                    std::pair{&remotePrompt_, "tutorial_siri"}}) {
        *prompt = stage_->createPromptObject(skeleton);
        // Without a picture the pointer stays null, and the code that shows, hides and drops
        // prompts tests for that. A picture that exists is retained, so it outlives a removal from
        // the HUD until dropInputPrompts releases it.
        if (*prompt == nullptr) continue;
        (*prompt)->retain();
        (*prompt)->setVisible(false);
        (*prompt)->setOpacity(0);
        (*prompt)->setScale(0.7f);
        hud->addChild(*prompt, 1);
    }
    controllerListener_ = engine::EventListenerController::create();
    controllerListener_->retain();
    // The callback captures `this`, so dropInputPrompts has to remove the listener before this
    // object is destroyed.
    controllerListener_->onKeyDown = [this](engine::Controller*, int keyCode, engine::Event*) {
        onControllerKeyDown(keyCode);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        controllerListener_, actionNode_);
}

void GameTutorial::dropInputPrompts() {
    for (engine::Node** prompt : {&gamepadPrompt_, &remotePrompt_}) {
        if (*prompt == nullptr) continue;
        (*prompt)->stopAllActions();
        (*prompt)->removeFromParent();
        (*prompt)->release();
        *prompt = nullptr;
    }
    if (controllerListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            controllerListener_);
        controllerListener_->release();
        controllerListener_ = nullptr;
    }
    // With 0 here, the next updateInputPrompts takes any other current step as new and builds its
    // prompt from the start.
    lastPromptStep_ = 0;
    promptAnimations_.clear();
}

// ---- Showing ----

void GameTutorial::showInputPrompt(const std::string& controllerActions,
                                   const std::string& remoteActions, const std::string& place) {
    if (stage_ == nullptr || !stage_->isGameControllerConnected()) {
        hideInputPrompts();
        return;
    }
    const bool remote = stage_->isOnlyRemoteConnected();
    engine::Node* prompt = remote ? remotePrompt_ : gamepadPrompt_;
    fadeOut(remote ? gamepadPrompt_ : remotePrompt_);
    // An empty remote list means that the first list serves both devices. With "move,click" and ""
    // the remote looks the same names up in its own table and plays "SwipePad", then "TouchPad".
    // pointerLesson relies on this, as it passes only one list.
    const std::string& list =
        remote && !remoteActions.empty() ? remoteActions : controllerActions;
    if (prompt == nullptr) return;
    prompt->stopAllActions();

    Vec2 at;
    // With "keep" the prompt stays where an earlier step put it; one still at the origin is taken
    // as not yet placed and gets the default point.
    if (place != "keep") {
        if (placeOf(place, at)) prompt->setPosition(at);
    } else if (prompt->getPosition() == Vec2::ZERO && placeOf("default", at)) {
        prompt->setPosition(at);
    }

    const auto& table = remote ? remoteAnimations() : controllerAnimations();
    std::vector<engine::FiniteTimeAction*> animations;
    std::vector<std::string> names;
    for (const std::string& name : splitActions(list)) {
        const auto found = table.find(name);
        if (found == table.end()) continue;
        if (engine::FiniteTimeAction* animation =
                stage_->createPromptAnimation(prompt, found->second)) {
            animations.push_back(animation);
            names.push_back(found->second);
        }
    }
    if (animations.empty()) return;
    promptAnimations_ = names;
    prompt->runAction(GVFadeIn::create(kPromptFade));
    // Several animations are joined, so "left thumb,button b" plays "touchL3", then "touchB", then
    // starts again. RepeatForever needs an interval action, so a single animation of another kind
    // casts to null and is not looped.
    engine::ActionInterval* loop =
        animations.size() == 1 ? dynamic_cast<engine::ActionInterval*>(animations[0])
                               : engine::Sequence::create(animations);
    if (loop != nullptr) prompt->runAction(engine::RepeatForever::create(loop));
    prompt->setOpacity(0);
    prompt->setVisible(true);
}

// Both pictures become invisible at once, which makes isShown false and keeps updateInputPrompts
// from hiding them again on each update while no controller is connected. In step 15 the tooltip
// belongs to the prompt and goes with it.
void GameTutorial::hideInputPrompts() {
    for (engine::Node* prompt : {gamepadPrompt_, remotePrompt_}) {
        if (prompt == nullptr) continue;
        fadeOut(prompt);
        prompt->setVisible(false);
    }
    if (step_ == 15 && stage_ != nullptr) stage_->hideTooltip(true, nullptr);
}

// ---- Slow update ----

const char* GameTutorial::cardClickText() const {
    return stage_->isOnlyRemoteConnected() ? "waiting hud" : "waiting card click";
}

// Compares step numbers rather than being told of a change, so a step left and entered again
// between two updates counts as unchanged. A new step gets its prompt now, and its progress is
// looked at from the next update on.
void GameTutorial::updateInputPrompts() {
    if (!running_ || stage_ == nullptr) return;
    if (!stage_->isGameControllerConnected() && (isShown(gamepadPrompt_) || isShown(remotePrompt_))) {
        hideInputPrompts();
    }
    if (step_ != lastPromptStep_) {
        lastPromptStep_ = step_;
        promptForNewStep();
    } else {
        progressWithinStep();
    }
}

void GameTutorial::promptForNewStep() {
    // The ability lesson names what it waits for itself, and may leave step
    // 16 and come back to it between two updates.
    if (!(step_ == 16 && waitingFor_ == "waiting sniper ability")) waitingFor_.clear();
    targetCard_.clear();
    switch (step_) {
        case 1:
            showInputPrompt("dp left", "play/pause", "default");
            waitingFor_ = cardClickText();
            targetCard_ = kFirstTower;
            break;
        case 2: showInputPrompt("button x", "click", "mr"); break;
        case 3:
            showInputPrompt("dp left", "play/pause", "default");
            waitingFor_ = cardClickText();
            targetCard_ = kFirstTactic;
            break;
        case 4:
            showInputPrompt("left shoulder", "click", "default");
            waitingFor_ = "waiting rally";
            break;
        case 7:
            showInputPrompt("dp up", "play/pause", "default");
            waitingFor_ = cardClickText();
            targetCard_ = kSniper;
            break;
        case 8:
        case 12:
            showInputPrompt("button x", "click", "mr");
            waitingFor_ = "waiting click";
            break;
        case 14:
            showInputPrompt("dp up", "play/pause", "default");
            waitingFor_ = cardClickText();
            targetCard_ = kKeg;
            break;
        case 15:
            hideInputPrompts();
            // No row of either lesson table starts from this state, so the pointer lesson stands
            // still until `waitingFor_` becomes "dialogue system ended".
            waitingFor_ = "waiting dialog ends";
            break;
        case 16: showInputPrompt("click", "click", "keep"); break;
        default: hideInputPrompts(); break;
    }
}

// Moves `waitingFor_` on by at most one state per call. A card step with the remote can run
// through "waiting hud", "waiting card focus", "waiting card click" and "waiting move"; no branch
// here handles the last, so this function leaves it there.
void GameTutorial::progressWithinStep() {
    const std::string context = stage_->getFocusContext();
    if (step_ == 1 || step_ == 3 || step_ == 7 || step_ == 14) {
        const bool onTarget = stage_->getFocusedCardId() == targetCard_;
        if (waitingFor_ == "waiting card click") {
            if (context == "power") {
                showInputPrompt("move,click", "", "default");
                waitingFor_ = "waiting move";
            } else if (context == "hud" && !onTarget) {
                showInputPrompt("move", "swipe h", "default");
                waitingFor_ = "waiting card focus";
            }
        } else if (waitingFor_ == "waiting card focus") {
            if ((context == "hud" || context == "tutorial_ok") && onTarget) {
                showInputPrompt("click", "", "default");
                waitingFor_ = "waiting card click";
                // Set together with the press prompt, here and in onCardFocused. Whichever runs
                // first moves `waitingFor_` on, so the other finds nothing to do.
                stage_->setGuiState("tutorial_ok");
            }
        } else if (waitingFor_ == "waiting hud") {
            if (context == "hud") {
                showInputPrompt("move", "swipe h", "default");
                waitingFor_ = "waiting card focus";
            } else if (context == "tutorial_ok") {
                waitingFor_ = "waiting card focus";
            }
        }
    } else if (step_ == 4) {
        if (waitingFor_ == "waiting rally" && context == "rally") {
            waitingFor_ = "move";
            showInputPrompt("move,click", "", "default");
        }
    } else if (step_ == 15) {
        if (waitingFor_ == "waiting back" && context == "idle") {
            endPointerLesson();
        } else {
            pointerLesson();
        }
    }
}

// ---- The pointer and zoom lesson ----

void GameTutorial::recordCursor() { pointerStart_ = stage_->getCursorPoint(); }

// Measures the straight distance from the recorded start, not the path travelled: on a window 640
// high the cursor has to be more than 160 away at the moment of the check.
bool GameTutorial::cursorMoved() const {
    const float quarter = engine::Director::getInstance()->getWinSize().height / 4;
    return stage_->getCursorPoint().distance(pointerStart_) > quarter;
}

// Reads the prompt's position, so it has to follow the showInputPrompt that places it. With the
// prompt at (720, 150) the tooltip goes to (570, 150) for the remote, or to (720, 290) for the
// controller.
void GameTutorial::promptTooltip(const std::string& key) {
    const bool remote = stage_->isOnlyRemoteConnected();
    engine::Node* prompt = remote ? remotePrompt_ : gamepadPrompt_;
    const Vec2 at = prompt != nullptr ? prompt->getPosition() : Vec2::ZERO;
    tooltip(key, 150, at + (remote ? Vec2(-150, 0) : Vec2(0, 140)), at, Vec2(0.5f, 0.5f));
}

void GameTutorial::pointerLesson() {
    const bool remote = stage_->isOnlyRemoteConnected();
    const std::span<const LessonMove> moves =
        remote ? std::span<const LessonMove>(kRemoteLesson) : std::span<const LessonMove>(kControllerLesson);
    // At most one row is played per call: the return at the end of the body keeps the new state
    // from being matched in the same pass, so a prompt stays up until at least the next update.
    for (const LessonMove& move : moves) {
        if (waitingFor_ != move.from) continue;
        bool ready = true;
        switch (move.awaited) {
            case Awaited::Nothing: break;
            case Awaited::Context: ready = stage_->getFocusContext() == move.context; break;
            case Awaited::CursorMoved: ready = cursorMoved(); break;
            case Awaited::ZoomedHalfRange: {
                const float range = stage_->getMaxCameraScale() - stage_->getMinCameraScale();
                // With scales from 0.5 to 1.5 and a start at 0.6, half the range is 0.5, so the
                // camera has to go past 1.1.
                ready = std::fabs(stage_->getCameraScale() - zoomAtLessonStart_) > 0.5f * range;
                break;
            }
        }
        if (!ready) return;
        if (*move.prompt != 0) showInputPrompt(move.prompt, "", "default");
        if (*move.tooltip != 0) promptTooltip(move.tooltip);
        waitingFor_ = move.next;
        // Taken once the wait is over, so entering pointer mode gives a fresh start and movement
        // made before it does not count.
        if (move.recordCursor) recordCursor();
        // Only the controller's lesson measures the zoom from its start.
        if (!remote && move.awaited == Awaited::Nothing) {
            zoomAtLessonStart_ = stage_->getCameraScale();
        }
        return;
    }
}

void GameTutorial::endPointerLesson() {
    // Has to come before the step changes: only while `step_` is 15 does hideInputPrompts take the
    // tooltip away as well.
    hideInputPrompts();
    waitingFor_.clear();
    setStep(12);
    stage_->showPointingHand(nextWaveButtonPosition_ + Vec2(-100, -30), false);
    tooltip("TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP", 150, nextWaveButtonPosition_ + Vec2(-65, 45),
            nextWaveButtonPosition_, Vec2(0.5f, 0));
    stage_->closeInGameMenus();
    stage_->setGuiState("tutorial_next_wave");
    stage_->focusNextWaveButton();
}

// ---- Keys, cards and the options screen ----

void GameTutorial::onControllerKeyDown(int keyCode) {
    if (step_ != 2 && step_ != 8 && step_ != 12) return;
    if (keyCode != kButtonA && keyCode != kButtonX) return;
    // The next-wave button takes two presses: the first arms it.
    if (waitingFor_ == "waiting click") {
        waitingFor_ = "waiting second click";
    } else if (waitingFor_ == "waiting second click") {
        waitingFor_.clear();
        hideInputPrompts();
    }
}

// Does on a focus event what progressWithinStep does on the slow update, so the press prompt need
// not wait for the next one.
void GameTutorial::onCardFocused(const std::string& cardId) {
    if (!running_ || stage_ == nullptr || waitingFor_ != "waiting card focus") return;
    const std::string context = stage_->getFocusContext();
    if ((context != "hud" && context != "tutorial_ok") || cardId != targetCard_) return;
    showInputPrompt("click", "", "default");
    waitingFor_ = "waiting card click";
    stage_->setGuiState("tutorial_ok");
}

bool GameTutorial::isWaitingBackOrIdle() const {
    return waitingFor_ == "waiting back" || waitingFor_ == "waiting idle";
}

// The first two states belong to the remote's lesson and the third to the controller's; "waiting
// back" is shared.
bool GameTutorial::isWaitingInZoomLesson() const {
    return waitingFor_ == "waiting for zoom mode" || waitingFor_ == "waiting for zoom move" ||
           waitingFor_ == "waiting for zoom thumb" || waitingFor_ == "waiting back";
}

bool GameTutorial::isWaitingModeSwitch() const {
    return waitingFor_ == "waiting back" || waitingFor_ == "waiting for zoom thumb" ||
           waitingFor_ == "waiting pointer mode";
}

void GameTutorial::focusHeroOnly() {
    // Selectable only for the moment of taking the focus, so that no card
    // keeps it.
    stage_->setHeroSelectable(true);
    stage_->focusHero();
    stage_->setHeroSelectable(false);
}

// Sets the current step up again after an interruption of its focus or GUI state. It leaves
// `lastPromptStep_` alone, so a step that updateInputPrompts has already seen goes on with
// progressWithinStep and is not built a second time.
void GameTutorial::refreshInputPrompt() {
    if (!running_ || stage_ == nullptr) return;
    switch (step_) {
        case 1:
            showInputPrompt("dp left", "play/pause", "default");
            focusHeroOnly();
            waitingFor_ = cardClickText();
            targetCard_ = kFirstTower;
            break;
        case 3:
            showInputPrompt("dp left", "play/pause", "default");
            focusHeroOnly();
            stage_->setGuiState("idle");
            setCardUsable(kFirstTactic, true);
            waitingFor_ = cardClickText();
            targetCard_ = kFirstTactic;
            break;
        case 4:
            showInputPrompt("left shoulder", "click", "default");
            stage_->setGuiState("tutorial_ok");
            waitingFor_ = "waiting rally";
            break;
        case 7:
            showInputPrompt("dp up", "play/pause", "default");
            stage_->focusHero();
            setCardUsable(kSniper, true);
            waitingFor_ = cardClickText();
            targetCard_ = kSniper;
            break;
        case 8:
            // Step 8 is set up again only while a press is awaited; after the second press
            // `waitingFor_` is empty and nothing happens. Steps 2 and 12 go back to the first
            // press whatever the state.
            if (waitingFor_ != "waiting click" && waitingFor_ != "waiting second click") break;
            [[fallthrough]];
        case 2:
        case 12:
            waitingFor_ = "waiting click";
            stage_->focusNextWaveButton();
            stage_->setGuiState("tutorial_next_wave");
            break;
        case 14:
            showInputPrompt("dp up", "play/pause", "default");
            focusHeroOnly();
            stage_->setGuiState("idle");
            // All cards are locked before the one is unlocked; the other way round would lock it
            // again.
            setAllCardsUsable(false);
            setCardUsable(kKeg, true);
            waitingFor_ = cardClickText();
            targetCard_ = kKeg;
            break;
        case 15:
            if (stage_->isOnlyRemoteConnected()) {
                showInputPrompt("double play/pause", "", "default");
                promptTooltip("SIRI_REMOTE_TUTORIAL_ENTER_POINTER");
                waitingFor_ = "waiting pointer mode";
            } else if (waitingFor_ == "waiting for zoom thumb") {
                // Stepping back one state lets the "waiting idle" row run again at the next idle
                // context, which brings back the zoom prompt and its tooltip. A lesson already at
                // "waiting idle" needs no change; from other states the controller's lesson
                // returns to entering pointer mode.
                waitingFor_ = "waiting idle";
            } else if (waitingFor_ != "waiting idle") {
                showInputPrompt("left thumb", "", "default");
                promptTooltip("JOYSTICK_TUTORIAL_ENTER_POINTER");
                waitingFor_ = "waiting pointer mode";
            }
            stage_->setGuiState("idle");
            break;
        case 16:
            if (waitingFor_ == "waiting sniper ability") {
                stage_->closeInGameMenus();
                stage_->readySniperAbility();
                stage_->setGuiState("tutorial_ok");
            } else {
                stage_->setGuiState("tutorial_wait_touch");
            }
            break;
        default: break;
    }
}
