#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerController;
class EventListenerCustom;
class Node;
class Sprite;
}  // namespace engine

class TutorialStage;

// The lessons of the campaign's first stage. It does nothing by itself but
// its timed actions: the stage, the HUD, the card hand, the hero, the towers
// and one special skill call its entry points, and it answers them, refuses
// drops and moves that miss the lesson's target, snaps accepted ones onto it,
// decides which cards are usable and holds or releases play.
//
// Steps: 0 none, 1 tower card drop, 16 a tap to continue, 2 next-wave call,
// 4 hero move, 5 play until the build phase, 7 sniper drop, 8 second wave
// call, 3 tactic drop, 9 play with the exit and lives tips, 10 play until the
// ability lesson, 11 play until the build phase, 12 third wave call, 13 play
// (the keg card may be played), 14 keg drop, 15 controller lesson.
class GameTutorial {
public:
    static GameTutorial* getInstance();

    // The stage the lessons act on; null forgets it. The stage clears it
    // when it goes.
    void setStage(TutorialStage* stage);
    TutorialStage* getStage() const { return stage_; }

    // --- Life cycle ---
    // Every stage: the previous stage's state is forgotten.
    void reset();
    // A tutorial stage: the hand, the button and the lesson points.
    void initTutorial();
    // Step 1 begins 2.5 s later.
    void startTutorial();
    bool isActive() const { return running_; }
    int getStep() const { return step_; }
    bool isBlockingPlay() const { return blocking_; }
    // The ability lesson waits for the player's tap on the ability.
    bool isAbilityPromptShowing() const { return abilityLesson_; }

    // --- Entry points ---
    // A card released at the map point: false refuses it; an accepted drop
    // at a lesson's step is moved onto its target.
    bool onPlayCard(engine::Vec2& point, const std::string& cardId);
    // A unit or the hero sent to the map point, the same way.
    bool onRally(engine::Vec2& point);
    void onFight();
    void onFightAfterDialogue() { onFight(); }
    void postponeFight() { fightPostponed_ = true; }
    void onDefense();
    // The tutorial's enemy reached the map point: the ability lesson.
    void callAbility(const engine::Vec2& point);
    void onAbilityUsed();
    // A tap on the cover or a confirming key: the next script entry.
    void continueTutorial();
    void onDialogueEnded();
    // The unlock announcement closed over the stage: the lessons go on as
    // after a dialogue.
    void onPopupClosed() { onDialogueEnded(); }
    // Each answers whether the tutorial holds play; the scene then leaves
    // its own pause or resume alone.
    bool pauseTutorial();
    bool resumeTutorial();
    // At the next-wave steps the hint on the button (pointing hand and
    // tooltip) steps aside while a finger is on the button...
    void onNextWavePressed(bool pressed);
    // ...and while the button is armed, until it is disarmed.
    void setWaveHintHidden(bool hidden) { onNextWavePressed(hidden); }

    // --- Queries of the hand, the hero and the towers ---
    bool isWaitingTowerDrop() const { return step_ == 1 || step_ == 7; }
    bool isWaitingMisfitsDrop() const { return step_ == 3; }
    bool isWaitingKegDrop() const { return step_ == 14; }
    bool isWaitingWaveCall() const { return step_ == 12; }
    // Whether the towers' abilities cool down while the lessons run. No
    // lesson lets them: the ability lesson readies the one it teaches.
    bool isCooldownEnabled() const { return false; }
    // A finger at the map point over the lesson's target; turns the circle
    // green within 25 points and plain again outside.
    bool isTouchOnTarget(const engine::Vec2& point);
    bool canSelectCard(const std::string& cardId) const;
    bool isNotTargetCard(const std::string& cardId) const;
    const std::string& getTargetCard() const { return targetCard_; }
    bool isCircleGreen() const { return circleGreen_; }
    const std::string& getWaitingFor() const { return waitingFor_; }

    // --- Controller prompts (GameTutorialPrompts.cpp) ---
    // Shows the controller's or the remote's prompt playing the actions of
    // its comma-separated list at the place ("br", "mr", "default", or
    // "keep"); with no controller connected, hides both.
    void showInputPrompt(const std::string& controllerActions, const std::string& remoteActions,
                         const std::string& place);
    void hideInputPrompts();
    // The options screen closed over the stage: the step's prompt and
    // targets again.
    void refreshInputPrompt();
    void onControllerKeyDown(int keyCode);
    void onCardFocused(const std::string& cardId);
    bool isWaitingBackOrIdle() const;
    bool isWaitingInZoomLesson() const;
    bool isWaitingModeSwitch() const;
    engine::Node* getGamepadPrompt() const { return gamepadPrompt_; }
    engine::Node* getRemotePrompt() const { return remotePrompt_; }
    // The animations the prompt shown last on this stage plays in turn
    // (empty before the first).
    const std::vector<std::string>& getPromptAnimations() const { return promptAnimations_; }

    // --- Presentation ---
    void loopDrag(const engine::Vec2& from, const engine::Vec2& to);
    void callTouch();
    void restartDragHint();
    void restartTapHint();
    void drawDragLine(const engine::Vec2& start, const engine::Vec2& end);
    void hideDragLine();
    engine::Sprite* getHandSprite() const { return handSprite_; }
    // The frame the hand shows: "tutorial_hand_0001.png" raised,
    // "tutorial_hand_0002.png" pressed.
    const std::string& getHandFrame() const { return handFrame_; }
    engine::ClippingNode* getDragLine() const { return dragLine_; }
    engine::Node* getActionNode() const { return actionNode_; }

    // Lesson points (map points unless a HUD slot).
    static constexpr float kDropRadius = 50.0f;
    static constexpr float kGreenRadius = 25.0f;
    static engine::Vec2 towerTarget() { return {460, 250}; }
    static engine::Vec2 sniperTarget() { return {380, 360}; }
    static engine::Vec2 rallyTarget() { return {460, 175}; }
    static engine::Vec2 kegTarget() { return {229, 232}; }
    static engine::Vec2 exitPoint() { return {1000, 420}; }
    engine::Vec2 getTacticTarget() const { return tacticTarget_; }
    engine::Vec2 getTowerCardSlot() const { return towerCardSlot_; }
    engine::Vec2 getNotchOffset() const { return notchOffset_; }

private:
    GameTutorial();

    using Entry = std::function<void()>;

    // Timed actions of the tutorial, cancelled together by `stop`.
    void after(float delay, const std::function<void()>& call);
    void stop();
    void setStep(int step) { step_ = step; }
    void playScript(std::vector<Entry> entries);
    void runEntry(size_t index);

    // Shown things.
    void spotlightAt(const engine::Vec2& hudPoint, float lightSize, bool withNotch = true);
    void spotlightBetween(const engine::Vec2& hudA, const engine::Vec2& hudB, float lightSize);
    // A card dragged from the hand: the light on the point it is dropped on.
    void spotlightOnDrop(const engine::Vec2& hudTarget, float lightSize);
    // A new target circle at the map point, replacing any shown.
    void createCircle(const engine::Vec2& mapPoint, float fade, bool green = false);
    void removeCircle();
    void hideHand();
    void placeHand(const engine::Vec2& hudPoint);
    void setHandFrame(const std::string& frame);
    void tooltip(const std::string& key, float width, const engine::Vec2& boxPoint,
                 const engine::Vec2& arrowPoint, const engine::Vec2& anchor);
    // Hides the tooltip animated and then shows the next one.
    void tooltipAfterHide(const std::function<void()>& show);
    void createDragLine();
    void createHand();

    // Cards.
    void setAllCardsUsable(bool usable);
    void setCardUsable(const char* cardId, bool usable);
    void setCardShown(const char* cardId, bool shown);
    void setCardSlot(const char* cardId, int slot);
    bool hasStage() const { return stage_ != nullptr; }

    // Lessons and script entries.
    void heroLesson();
    void sniperLesson();
    void secondWaveLesson();
    void waveCallHint();
    void tacticLesson();
    void kegLesson();
    void showJunkTooltip();
    void showJunkTooltipContinue();
    void showWavesTooltip();
    void showNextWaveStep();
    void showExitTooltip();
    void showLivesTooltip();
    void endExitScript();
    void showAbilityTooltip(const engine::Vec2& abilityPoint);
    void showAbilityHint();
    void endAbilityLesson();

    void acceptTowerDrop();
    void acceptTacticDrop();
    void acceptSniperDrop();
    void finish(bool atKegStep);
    void acceptRally();
    void closeStep();
    void resumeHeroCard();
    void notchTo(const engine::Vec2& offset);
    void slowUpdate();
    engine::Vec2 targetOfStep(int step) const;
    bool dragHintOfStep(engine::Vec2& start, engine::Vec2& target) const;

    TutorialStage* stage_ = nullptr;
    engine::Node* actionNode_ = nullptr;  // retained
    bool running_ = false;
    engine::Sprite* handSprite_ = nullptr;  // a child of the HUD
    std::string handFrame_;
    int step_ = 0;
    engine::Vec2 notchOffset_;
    bool blocking_ = false;
    bool fightPostponed_ = false;
    bool fightCardsShown_ = false;
    engine::Vec2 towerCardSlot_;
    engine::Vec2 tacticCardSlot_;
    engine::Vec2 tacticTarget_;
    engine::Vec2 sniperCardSlot_;
    engine::Vec2 cameraReturnOffset_;
    engine::Vec2 kegCardPosition_;
    bool circleShown_ = false;
    engine::Vec2 circlePoint_;
    bool circleGreen_ = false;
    engine::ClippingNode* dragLine_ = nullptr;  // a child of the HUD
    engine::Node* dragRow_ = nullptr;           // the dashes, a child of the line
    engine::DrawNode* stencil_ = nullptr;       // held by the line
    engine::Vec2 nextWaveButtonPosition_;
    std::vector<Entry> scripts_;
    size_t scriptIndex_ = 0;
    bool coverShown_ = false;
    bool continueLocked_ = false;
    bool abilityLesson_ = false;
    bool hasPendingAbility_ = false;
    engine::Vec2 pendingAbilityPoint_;
    std::string waitingFor_;
    std::string targetCard_;
    engine::EventListenerCustom* sceneChangeListener_ = nullptr;
    engine::EventListenerCustom* buildTowerListener_ = nullptr;

    // Controller prompts.
    void initInputPrompts();
    void dropInputPrompts();
    void updateInputPrompts();
    void promptForNewStep();
    void progressWithinStep();
    void pointerLesson();
    void endPointerLesson();
    void promptTooltip(const std::string& key);
    void recordCursor();
    bool cursorMoved() const;
    const char* cardClickText() const;
    void focusHeroOnly();
    engine::Node* gamepadPrompt_ = nullptr;  // retained, a child of the HUD
    std::vector<std::string> promptAnimations_;
    engine::Node* remotePrompt_ = nullptr;   // retained, a child of the HUD
    engine::EventListenerController* controllerListener_ = nullptr;
    int lastPromptStep_ = 0;
    engine::Vec2 pointerStart_;
    float zoomAtLessonStart_ = 0;
};
