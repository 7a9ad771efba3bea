/*
 * Leads the player through the first stage as a state machine on step_: 1 tower drag, 16 tapped
 * tooltips, 2 wave call, 4 hero move, 5 wait, 7 sniper, 8 second wave, 3 tactic, 9 and 16 exit, 10
 * and 16 ability, 11 wait, 12 or 15 third wave, 13 and 14 keg. The stage reports drops, phases and
 * taps, and a handler acts when step_ is the one it waits for. Waits and hand loops run on
 * actionNode_, so stop() cancels them together. setStage, initTutorial and startTutorial come in
 * that order; finish or a null stage ends the run.
 */
#include "game/meta/GameTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Scheduler.h"
#include "game/meta/DragLineAction.h"
#include "game/meta/TutorialCards.h"
#include "game/meta/TutorialStage.h"

using engine::Vec2;

namespace {

using namespace tutorial_cards;

const char* const kHandPressed = "tutorial_hand_0002.png";
const char* const kHandRaised = "tutorial_hand_0001.png";
// The scheduler finds the update by this key and the object, so scheduling and unscheduling must
// use the same one.
const char* const kSlowUpdateKey = "GameTutorial slowUpdate";

// The hand demonstrates drags at 300 points per second.
const float kDragSpeed = 300.0f;
// The row of dashes is built once at this length, and a stencil then shows as much of it as a drag
// needs.
const float kDragLineLength = 1225.0f;

// Spotlight sizes: a drag across the screen, a wider drop zone, one point.
const float kDragLight = 520.0f;
const float kWideLight = 600.0f;
const float kPointLight = 260.0f;
// The fully lit radius of a light, as a share of its size: the spot ends at
// a quarter of the size, and fades over the outer fifth of that.
const float kFullyLitShare = 0.2f;

// Shifts for notched screens, added to the hand's starting point and to most lights. The lessons
// switch between the two with notchTo; on other screens the shift stays zero.
const Vec2 kNotched(3, 25);
const Vec2 kNotchedSideways(-30, 0);
// A map point, used when the stage cannot tell where its wave flag stands.
const Vec2 kWavesTooltipPoint(80, 300);
const Vec2 kAbilityScrollPoint(260, 410);

Vec2 midpoint(const Vec2& a, const Vec2& b) { return (a + b) * 0.5f; }

}  // namespace

GameTutorial* GameTutorial::getInstance() {
    static GameTutorial* instance = new GameTutorial();
    return instance;
}

GameTutorial::GameTutorial() {
    actionNode_ = engine::Node::create();
    // Held for the life of the tutorial object: the node is hung into a stage's scene and taken
    // out again, and has to survive being without a parent.
    actionNode_->retain();
    // The slow update belongs to its stage: it never outlives it.
    sceneChangeListener_ =
        engine::EventListenerCustom::create("director_before_set_next_scene", [this](auto*) {
            engine::Director::getInstance()->getScheduler()->unschedule(kSlowUpdateKey, this);
        });
    // A fixed priority ties the listener to no node, so it outlives the scenes whose change it
    // waits for.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        sceneChangeListener_, 1);
}

void GameTutorial::setStage(TutorialStage* stage) {
    if (stage_ == stage) return;
    stage_ = stage;
    // stage_ is already null when reset runs from here, so reset has to do its work without
    // calling the stage.
    if (stage == nullptr) reset();
}

// ---- Life cycle ----

void GameTutorial::reset() {
    // Brings each flag back to its starting value but leaves stage_ alone, so that finish can
    // still free the cards afterwards.
    blocking_ = false;
    fightPostponed_ = false;
    fightCardsShown_ = false;
    step_ = 0;
    running_ = false;
    abilityLesson_ = false;
    continueLocked_ = false;
    coverShown_ = false;
    circleShown_ = false;
    circleGreen_ = false;
    targetCard_.clear();
    waitingFor_.clear();
    scripts_.clear();
    scriptIndex_ = 0;
    hasPendingAbility_ = false;
    // Stopped before the hand and the line are released, because running actions move the one and
    // draw the other. actionNode_ itself stays retained for the next run.
    actionNode_->stopAllActions();
    actionNode_->removeFromParent();
    // Held until here: a stopped drag demonstration still hides its line.
    for (engine::Node* node : {static_cast<engine::Node*>(handSprite_),
                               static_cast<engine::Node*>(dragLine_)}) {
        if (node == nullptr) continue;
        node->removeFromParent();
        node->release();
    }
    handSprite_ = nullptr;
    dragLine_ = nullptr;
    // These two are not retained on their own: the row is a child of the drag line and the stencil
    // belongs to it, so only the pointers are cleared.
    dragRow_ = nullptr;
    stencil_ = nullptr;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (buildTowerListener_ != nullptr) {
        dispatcher->removeEventListener(buildTowerListener_);
        buildTowerListener_ = nullptr;
    }
    engine::Director::getInstance()->getScheduler()->unschedule(kSlowUpdateKey, this);
    dropInputPrompts();
}

// Prepares the stage for a run; without a stage or a HUD it returns with running_ unset, which
// makes startTutorial and the event handlers do nothing. The hand and the drag line are made and
// retained here and released in reset, so a reset belongs between two runs.
void GameTutorial::initTutorial() {
    if (stage_ == nullptr) return;
    engine::Node* hud = stage_->getHudNode();
    if (hud == nullptr) return;
    coverShown_ = false;
    createDragLine();
    for (const std::string& id : stage_->getCardIds()) {
        // No card can be used until its lesson frees it. The first tower and the hero card stay
        // visible; the others appear when their lessons come near.
        stage_->setCardUsable(id, false);
        if (id != kFirstTower && id != kHeroCard) stage_->setCardShown(id, false);
    }
    setCardSlot(kFirstTower, 0);
    stage_->setNextWaveTouchEnabled(false);
    stage_->setNextWaveEnabled(false);

    // A node has one parent at a time, so it leaves an earlier scene before it joins this one.
    actionNode_->removeFromParent();
    if (engine::Node* scene = stage_->getSceneNode()) scene->addChild(actionNode_);
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The slots follow the window's width: at a width of 1000 the card is taken to stand at (510,
    // 60).
    towerCardSlot_ = Vec2(0.51f * width, 60);
    tacticCardSlot_ = Vec2(0.51f * width, 60);
    // A first value: onFight puts the hero's own position here for the hero lesson and a fixed
    // point for the tactic lesson.
    tacticTarget_ = Vec2(545, 285);
    sniperCardSlot_ = Vec2(0.54f * width, 60);
    cameraReturnOffset_ = Vec2(550, 300);
    // Stands in until kegLesson reads the card's real place.
    kegCardPosition_ = Vec2(0, 60);
    notchOffset_ = stage_->isNotchedScreen() ? kNotched : Vec2::ZERO;
    running_ = true;

    createHand();
    initInputPrompts();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Replaces a listener left from an earlier call, so that one built tower is noted once.
    if (buildTowerListener_ != nullptr) dispatcher->removeEventListener(buildTowerListener_);
    buildTowerListener_ =
        engine::EventListenerCustom::create("vl_event_build_tower", [this](engine::EventCustom* e) {
            if (running_ && stage_ != nullptr) stage_->noteBuiltTower(e->getUserData());
        });
    // Bound to actionNode_, which sits in the stage's scene, so it listens as part of that scene.
    dispatcher->addEventListenerWithSceneGraphPriority(buildTowerListener_, actionNode_);
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { slowUpdate(); },
                                                              this, 0.5f, false, kSlowUpdateKey);
}

// Does nothing unless initTutorial has succeeded. The position of the wave button is read here
// once and used by the hints of each later wave call.
void GameTutorial::startTutorial() {
    if (!running_ || stage_ == nullptr) return;
    nextWaveButtonPosition_ = stage_->getNextWaveButtonPoint();
    stage_->setHeroSelectable(false);
    stage_->zoomOut(true);
    // The zoom gets 2.5 seconds first, and map points are turned into HUD points inside the
    // delayed calls, when the view has settled.
    after(2.5f, [this] {
        setStep(1);
        spotlightOnDrop(stage_->mapToHud(towerTarget()), kDragLight);
        createCircle(towerTarget(), 0.3f);
        after(1.0f, [this] {
            const Vec2 target = stage_->mapToHud(towerTarget());
            tooltip("TUTORIAL_INGAME_DRAG_TOWER_TOOLTIP", 150, target + Vec2(-60, 35), target,
                    Vec2(0.5f, 0));
            loopDrag(towerCardSlot_ + notchOffset_, target);
            // The card is freed last, 3.5 seconds after the start, so it cannot be dropped before
            // its target and its hint are on screen.
            setCardUsable(kFirstTower, true);
            stage_->setGuiState("idle");
        });
    });
}

// ---- Timed actions and scripts ----

void GameTutorial::after(float delay, const std::function<void()>& call) {
    // Runs on actionNode_, so the wait stands still while the tutorial is paused and is lost when
    // stop() is called. Nested calls start counting when the outer one fires.
    actionNode_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                    engine::CallFunc::create(call), nullptr));
}

// Drops everything that waits or loops, the hand's demonstration included. New waits therefore
// have to be started after it, not before.
void GameTutorial::stop() { actionNode_->stopAllActions(); }

void GameTutorial::playScript(std::vector<Entry> entries) {
    scripts_ = std::move(entries);
    scriptIndex_ = 0;
    // The timer that lifts the lock can be dropped by a stop(), so a new script must not inherit a
    // locked state.
    continueLocked_ = false;
    // The first entry runs at once; the later ones wait for continueTutorial.
    runEntry(0);
}

void GameTutorial::runEntry(size_t index) {
    if (index < scripts_.size()) {
        // A copy: the entry may start the next script.
        Entry entry = scripts_[index];
        entry();
    }
}

void GameTutorial::continueTutorial() {
    // Taps count at step 16 only, so an entry that merely waits under another step cannot be
    // skipped.
    if (!running_ || step_ != 16 || continueLocked_) return;
    // The last entry is never passed: it has to move the tutorial on by itself or wait for another
    // event.
    if (scriptIndex_ + 1 >= scripts_.size()) return;
    ++scriptIndex_;
    // Ends the waits of the entry being left, before the next one starts its own.
    stop();
    runEntry(scriptIndex_);
    // Set after the entry ran, since endExitScript can start the ability script, which stops the
    // timers and unlocks. For 0.3 seconds further taps are dropped: one after 0.2 seconds is
    // ignored, one after 0.4 counts.
    continueLocked_ = true;
    after(0.3f, [this] { continueLocked_ = false; });
}

void GameTutorial::slowUpdate() {
    // Runs before the checks, so the prompts are also updated outside the ability lesson.
    updateInputPrompts();
    // A sniper sold or destroyed during the ability lesson ends the lesson:
    // the player could not use its ability any more.
    if (!running_ || stage_ == nullptr || !abilityLesson_) return;
    Vec2 unused;
    if (!stage_->getSniperPoint(unused)) endAbilityLesson();
}

// ---- Drops and moves ----

Vec2 GameTutorial::targetOfStep(int step) const {
    // Map points. Callers ask for steps 13 and 14 besides the listed ones, and both share the
    // keg's target.
    switch (step) {
        case 1: return towerTarget();
        case 3: return tacticTarget_;
        case 4: return rallyTarget();
        case 7: return sniperTarget();
        default: return kegTarget();
    }
}

// Answers whether the card may be played at `point`, and moves the point onto the lesson's target
// when the drop is near enough. Steps without a drop lesson let any play through unchanged.
bool GameTutorial::onPlayCard(Vec2& point, const std::string& cardId) {
    if (!running_) return true;
    if (step_ == 13) {
        // The keg is already in hand while its lesson is still to come; a player who uses it now
        // needs no lesson, so the tutorial ends.
        if (cardId == kKeg) finish(false);
        return true;
    }
    if (step_ != 1 && step_ != 3 && step_ != 7 && step_ != 14) return true;
    const Vec2 target = targetOfStep(step_);
    // A drop exactly at the radius still counts. A refused one leaves the step, the hint and the
    // circle as they are for another try.
    if (point.distance(target) > kDropRadius) return false;
    // Snapped before the step is closed, so the card lands on the planned spot that the later
    // lessons point at.
    point = target;
    switch (step_) {
        case 1: acceptTowerDrop(); break;
        case 3: acceptTacticDrop(); break;
        case 7: acceptSniperDrop(); break;
        default: finish(true); break;
    }
    return true;
}

// The same check for the hero's move at step 4; at other steps the hero may go anywhere.
bool GameTutorial::onRally(Vec2& point) {
    if (!running_ || step_ != 4) return true;
    if (point.distance(rallyTarget()) > kDropRadius) return false;
    point = rallyTarget();
    acceptRally();
    return true;
}

void GameTutorial::acceptTowerDrop() {
    // Changed before the tooltips of the script, which place their lights with the new shift.
    if (stage_->isNotchedScreen()) notchTo(kNotchedSideways);
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    removeCircle();
    stop();
    setStep(0);
    hideHand();
    scripts_.clear();
    // This cover stays through the tapped tooltips and is taken away in showNextWaveStep.
    // coverShown_ records it, so closeStep can also clear it if the tutorial ends early.
    stage_->addCover();
    coverShown_ = true;
    targetCard_.clear();
    stage_->closeInGameMenus();
    // The first tooltip appears in this same call and moves the step to 16; each tap then brings
    // the next entry.
    playScript({[this] { showJunkTooltip(); }, [this] { showJunkTooltipContinue(); },
                [this] { showWavesTooltip(); }, [this] { showNextWaveStep(); }});
}

void GameTutorial::acceptTacticDrop() {
    // Step 9 spans the time the enemies walk. callAbility notes requests made during it instead of
    // acting on them.
    setStep(9);
    removeCircle();
    stop();
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    hideHand();
    stage_->setHeroSelectable(true);
    setCardUsable(kHeroCard, true);
    targetCard_.clear();
    stage_->closeInGameMenus();
    // Play was held for the tactic lesson and has to run again before the exit can be explained to
    // a player watching the enemies.
    stage_->resumePlay();
    resumeHeroCard();
    stage_->resumePanZoom();
    stage_->moveCameraBy(Vec2(0, 90), 0.8f);
    blocking_ = false;
    scripts_.clear();
    // The first entry only starts a timer, and as the step is still 9 a tap cannot skip it. Play
    // is held after 7.5 seconds and the tooltip comes after 8.5, when showExitTooltip sets step
    // 16.
    playScript({[this] {
                    after(7.5f, [this] {
                        stage_->scrollIntoView(exitPoint());
                        stage_->holdPlay(false);
                        stage_->setHeroCardPaused(true);
                        blocking_ = true;
                        stage_->addCover();
                        coverShown_ = true;
                        after(1.0f, [this] { showExitTooltip(); });
                    });
                },
                [this] { showLivesTooltip(); }, [this] { endExitScript(); }});
}

void GameTutorial::acceptSniperDrop() {
    if (stage_->isNotchedScreen()) notchTo(kNotchedSideways);
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    removeCircle();
    // Has to come before the wait below, which it would otherwise cancel.
    stop();
    hideHand();
    blocking_ = false;
    targetCard_.clear();
    stage_->closeInGameMenus();
    // The second wave is offered after half a second, and its hand and tooltip follow a second
    // later.
    after(0.5f, [this] {
        secondWaveLesson();
        after(1.0f, [this] { waveCallHint(); });
    });
}

void GameTutorial::acceptRally() {
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    removeCircle();
    // Step 5 shows nothing; it waits for onDefense to start the sniper lesson when the wave is
    // over.
    setStep(5);
    stop();
    hideHand();
    blocking_ = false;
    stage_->resumePlay();
    resumeHeroCard();
    stage_->resumePanZoom();
    // Locks the whole hand, after which the hero card alone is freed. The tower and the sniper
    // cards move into view now but cannot be used yet.
    setAllCardsUsable(false);
    stage_->deselectCard(kFirstTower);
    setCardSlot(kFirstTower, 1);
    setCardShown(kFirstTower, true);
    setCardSlot(kSniper, 2);
    setCardShown(kSniper, true);
    setCardUsable(kHeroCard, true);
    targetCard_.clear();
}

void GameTutorial::finish(bool atKegStep) {
    // Must run before reset, which clears coverShown_ and circleShown_; in the other order the
    // cover and the circle would stay on screen.
    closeStep();
    reset();
    if (stage_ == nullptr) return;
    targetCard_.clear();
    stage_->closeInGameMenus();
    // Lifts the locks the lessons left, as nothing will free single cards after this.
    setAllCardsUsable(true);
    stage_->resumePanZoom();
    // The keg step turned hero selection off. An end at step 13 comes before that, so there is
    // nothing to turn back on.
    if (atKegStep) stage_->setHeroSelectable(true);
}

// The common way out of a lesson: play runs again and the shown hints go. It leaves step_ alone,
// so the caller sets the next step or resets.
void GameTutorial::closeStep() {
    stage_->resumePlay();
    resumeHeroCard();
    blocking_ = false;
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    removeCircle();
    stop();
    hideHand();
    stage_->hidePointingHand();
    // Checked by the flag, since most lessons put up no cover.
    if (coverShown_) {
        stage_->removeCover();
        coverShown_ = false;
    }
}

// ---- Phases ----

void GameTutorial::onFight() {
    if (!running_ || stage_ == nullptr) return;
    if (step_ == 2) {
        // Holds the hero's position for now: heroLesson starts its drag from it. The tactic lesson
        // sets its own target at step 8.
        stage_->getHeroPoint(tacticTarget_);
        stage_->removeSpotlight();
        stop();
        hideHand();
        // Step 0 is matched by no handler, so the 1.5 seconds until heroLesson sets step 4 belong
        // to no lesson.
        setStep(0);
        stage_->hidePointingHand();
        stage_->hideTooltip(false, nullptr);
        if (stage_->isNotchedScreen()) notchTo(kNotchedSideways);
        stage_->zoomOut(true);
        after(1.5f, [this] { heroLesson(); });
    } else if (step_ == 8) {
        tacticTarget_ = Vec2(543, 283);
        stage_->removeSpotlight();
        stop();
        stage_->hidePointingHand();
        stage_->hideTooltip(false, nullptr);
        if (stage_->isNotchedScreen()) notchTo(kNotched);
        // The enemies get 2.5 seconds to come on before play is held, and the lesson opens 0.833
        // seconds later, once the view has moved.
        after(2.5f, [this] {
            stage_->zoomOut(true);
            // The card's slot, read on the map, keeps the bottom of the
            // map clear of the hand.
            stage_->scrollIntoView(tacticCardSlot_);
            stage_->holdPlay(false);
            stage_->resumeIngameGui();
            stage_->setHeroCardPaused(true);
            blocking_ = true;
            after(0.833f, [this] { tacticLesson(); });
        });
    } else if (step_ == 12 || step_ == 15) {
        // A wave called before the pointer lesson is done ends that lesson
        // and goes on as a call at the wave-call step would.
        if (step_ == 15) {
            hideInputPrompts();
            waitingFor_.clear();
            closeStep();
            setStep(12);
        }
        // A postponed fight calls this method twice at step 12; the flag keeps the second call
        // from closing the step and handing out the cards again.
        if (!fightCardsShown_) {
            closeStep();
            setAllCardsUsable(true);
            setCardSlot(kFirstTactic, 1);
            setCardSlot(kKeg, 2);
            setCardShown(kFirstTactic, true);
            setCardShown(kKeg, true);
            fightCardsShown_ = true;
        }
        // A wave-launch dialogue plays first; its end calls again.
        if (fightPostponed_) {
            // Used up here while the step stays 12, so the next call takes this same branch and
            // goes past this point.
            fightPostponed_ = false;
            return;
        }
        // For the next five seconds the keg can be played freely, which ends the tutorial and
        // cancels the timer below. Otherwise step 14 begins and its lesson opens after six seconds
        // in all.
        setStep(13);
        after(5.0f, [this] {
            // From here on the player cannot move the view away from the spot that is scrolled to
            // next.
            stage_->stopPanZoom();
            stage_->setHeroSelectable(false);
            stage_->scrollIntoView(kegTarget());
            stage_->zoomOut(false);
            setStep(14);
            stage_->holdPlay(false);
            stage_->resumeIngameGui();
            stage_->setHeroCardPaused(true);
            blocking_ = true;
            stage_->setGuiState("idle");
            after(1.0f, [this] { kegLesson(); });
        });
    }
}

// Acts after the first wave (step 5) and after the ability lesson (step 11); the end of a wave at
// another step changes nothing.
void GameTutorial::onDefense() {
    if (!running_ || stage_ == nullptr) return;
    if (step_ == 5) {
        if (stage_->isNotchedScreen()) notchTo(kNotched);
        stage_->setNextWaveTouchEnabled(false);
        stage_->zoomOut(true);
        setCardUsable(kHeroCard, false);
        stage_->setHeroSelectable(false);
        after(1.0f, [this] {
            stage_->removeSpotlight();
            // Set a second before the card is freed, so that the drop check is in force when the
            // card becomes usable.
            setStep(7);
            spotlightOnDrop(stage_->mapToHud(sniperTarget()), kWideLight);
            createCircle(sniperTarget(), 0.3f);
            after(1.0f, [this] { sniperLesson(); });
        });
    } else if (step_ == 11) {
        if (stage_->isNotchedScreen()) notchTo(kNotched);
        setAllCardsUsable(true);
        if (stage_->isGameControllerConnected()) {
            // With a controller the pointer lesson comes first, and onFight treats a wave called
            // during it like one called at step 12.
            setStep(15);
            return;
        }
        setStep(12);
        // A reminder for a player who does not go on: the fight that follows stops the timer when
        // the wave is called within 30 seconds.
        after(30.0f, [this] { waveCallHint(); });
    }
}

// ---- The ability lesson ----

void GameTutorial::callAbility(const Vec2& point) {
    if (!running_ || stage_ == nullptr || abilityLesson_) return;
    // The enemy may arrive while the exit lesson still runs: its lesson
    // waits for the end of that one.
    if (step_ != 10) {
        if (step_ == 9 || step_ == 16) {
            // A single request is kept; a later one overwrites the point. endExitScript takes it
            // up once step 10 is reached.
            hasPendingAbility_ = true;
            pendingAbilityPoint_ = point;
        }
        return;
    }
    Vec2 towerPoint;
    if (!stage_->getSniperPoint(towerPoint)) {
        // No sniper stands (none was built, or it was sold or destroyed):
        // the lesson is skipped and the next ones carry on.
        setStep(11);
        return;
    }
    // Also bars a second request while this lesson runs, and tells slowUpdate to watch over the
    // sniper.
    abilityLesson_ = true;
    blocking_ = true;
    stage_->holdPlay(true);
    stage_->setHeroCardPaused(true);
    stage_->zoomOut(true);
    stage_->prepareSniperAbility();
    createCircle(sniperTarget(), 0.3f);
    // Only the tower's ability should be usable now; onDefense frees the hand again at step 11.
    setAllCardsUsable(false);
    stop();
    stage_->addCover();
    coverShown_ = true;
    scripts_.clear();
    playScript({[this, point] {
                    // The point is captured by value, as the caller's reference may be gone when
                    // the timers fire. The tooltip comes after 1.7 seconds, and until then the
                    // step is still 10, so taps do not skip it.
                    after(0.7f, [this, point] {
                        stage_->scrollIntoView(kAbilityScrollPoint);
                        after(1.0f, [this, point] { showAbilityTooltip(point); });
                    });
                },
                [this] {
                    stage_->hideTooltip(true, nullptr);
                    // Takes the step off 16 during the short pause, so a tap there is not read as
                    // a continue.
                    setStep(0);
                    stage_->removeCover();
                    coverShown_ = false;
                    after(0.3f, [this] { showAbilityHint(); });
                }});
}

void GameTutorial::showAbilityTooltip(const Vec2& abilityPoint) {
    Vec2 towerPoint;
    // The sniper may have gone during the wait, so it is looked up again instead of using the
    // position found at the start.
    if (!stage_->getSniperPoint(towerPoint)) {
        endAbilityLesson();
        return;
    }
    // Aims above the tower's own point.
    towerPoint += Vec2(0, 20);
    setStep(16);
    // No notch offset: both points are already where the player sees them.
    spotlightAt(midpoint(stage_->mapToHud(towerPoint), stage_->mapToHud(abilityPoint)),
                kWideLight, false);
    const Vec2 arrow = stage_->mapToHud(towerPoint);
    tooltip("TUTORIAL_INGAME_POWER_TOOLTIP_1", 150, arrow + Vec2(-70, 10), arrow, Vec2(1, 0.5f));
    stage_->setGuiState("tutorial_wait_touch");
}

void GameTutorial::showAbilityHint() {
    Vec2 towerPoint;
    if (!stage_->getSniperPoint(towerPoint)) {
        endAbilityLesson();
        return;
    }
    // Back at 16, yet a tap no longer advances: this is the script's last entry. The lesson ends
    // when the ability is used or the sniper is gone.
    setStep(16);
    const Vec2 arrow = stage_->mapToHud(towerPoint + Vec2(0, 20));
    tooltip("TUTORIAL_INGAME_POWER_TOOLTIP_2", 150, arrow + Vec2(-50, 10), arrow, Vec2(1, 0.5f));
    stage_->readySniperAbility();
    stage_->showPointingHand(stage_->mapToHud(towerPoint) + Vec2(90, -10), true);
    stage_->setGuiState("tutorial_ok");
    // Cleared in endAbilityLesson, together with the pointing hand shown above.
    waitingFor_ = "waiting sniper ability";
}

void GameTutorial::onAbilityUsed() {
    if (!running_ || stage_ == nullptr || !abilityLesson_) return;
    endAbilityLesson();
}

// Reached when the ability was used, when slowUpdate misses the sniper, and when a tooltip finds
// it gone. It can thus run at any stage of the lesson, so it undoes the cover by its flag and
// cancels the waits still pending.
void GameTutorial::endAbilityLesson() {
    abilityLesson_ = false;
    stage_->resumePlay();
    resumeHeroCard();
    stage_->resumePanZoom();
    blocking_ = false;
    // The other cards remain locked until the wave ends and onDefense sees step 11.
    setCardUsable(kHeroCard, true);
    stage_->setHeroSelectable(true);
    stop();
    hideHand();
    stage_->hideTooltip(true, nullptr);
    stage_->removeSpotlight();
    removeCircle();
    stage_->hidePointingHand();
    if (coverShown_) {
        stage_->removeCover();
        coverShown_ = false;
    }
    waitingFor_.clear();
    setStep(11);
}

// ---- Lessons ----

void GameTutorial::heroLesson() {
    stage_->holdPlay(false);
    stage_->resumeIngameGui();
    stage_->setHeroCardPaused(true);
    blocking_ = true;
    setStep(4);
    // tacticTarget_ holds the hero's position here, put there by onFight; the place to move to is
    // rallyTarget.
    const Vec2 hero = stage_->mapToHud(tacticTarget_);
    const Vec2 target = stage_->mapToHud(rallyTarget());
    // Unlike a card, the hero stands on the map under the shade, so the light has to reach both
    // ends of the drag.
    spotlightBetween(hero, target, kDragLight);
    loopDrag(hero + notchOffset_, target);
    createCircle(rallyTarget(), 0.3f);
    tooltip("TUTORIAL_INGAME_MOVE_TACTIC_TOOLTIP", 150, target - Vec2(40, 0), target,
            Vec2(1, 0.5f));
    // Play stays held, but the hero must walk to the target.
    stage_->resumeHero();
    stage_->setHeroSelectable(true);
    resumeHeroCard();
    stage_->closeInGameMenus();
    stage_->setGuiState("tutorial_ok");
    stage_->focusHero();
}

void GameTutorial::sniperLesson() {
    stage_->closeInGameMenus();
    stage_->setGuiState("idle");
    stage_->makeDragCopy(kSniper, false);
    // The step is already 7, so the first drop after this line is checked against the sniper's
    // target.
    setCardUsable(kSniper, true);
    const Vec2 target = stage_->mapToHud(sniperTarget());
    loopDrag(sniperCardSlot_ + notchOffset_, target);
    tooltip("UI_TUTORIAL1_8", 150, target + Vec2(-50, 10), target, Vec2(1, 0.5f));
}

void GameTutorial::secondWaveLesson() {
    setCardUsable(kFirstTower, true);
    setCardShown(kHeroCard, true);
    // Shown so the player sees what comes next; tacticLesson makes it usable.
    setCardShown(kFirstTactic, true);
    setCardSlot(kFirstTactic, 0);
    // Step 8 makes onFight open the tactic lesson and lets onNextWavePressed fade this step's
    // hints.
    setStep(8);
    spotlightAt(nextWaveButtonPosition_, kPointLight);
    stage_->setNextWaveTouchEnabled(true);
}

// Shared by the second wave, shortly after the sniper was placed, and the third, where it follows
// a long wait. It leaves step_ unchanged.
void GameTutorial::waveCallHint() {
    stage_->showPointingHand(nextWaveButtonPosition_ + Vec2(-100, -30), false);
    tooltip("TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP", 150, nextWaveButtonPosition_ + Vec2(-65, 45),
            nextWaveButtonPosition_, Vec2(0.5f, 0));
    stage_->closeInGameMenus();
    stage_->focusNextWaveButton();
}

void GameTutorial::tacticLesson() {
    // Set only when the lesson is on screen; from here a tactic has to land near the circle.
    setStep(3);
    const Vec2 target = stage_->mapToHud(tacticTarget_);
    spotlightOnDrop(target, kWideLight);
    stage_->closeInGameMenus();
    stage_->setGuiState("idle");
    stage_->makeDragCopy(kFirstTactic, true);
    setCardUsable(kFirstTactic, true);
    loopDrag(tacticCardSlot_ + notchOffset_, target);
    createCircle(tacticTarget_, 0.3f);
    tooltip("TUTORIAL_INGAME_DRAG_TACTIC_TOOLTIP", 150, target + Vec2(-30, 10), target,
            Vec2(1, 0.5f));
    if (!stage_->isGameControllerConnected()) stage_->focusHero();
}

void GameTutorial::kegLesson() {
    stage_->closeInGameMenus();
    stage_->setGuiState("idle");
    setAllCardsUsable(false);
    // Read after the card took its slot, so the hand starts where the card is. The value set in
    // initTutorial serves if this writes nothing.
    stage_->getCardHomePoint(kKeg, kegCardPosition_);
    setCardUsable(kKeg, true);
    if (stage_->isGameControllerConnected()) {
        // Selection is turned on just around the focus call and off again, since the hero must not
        // be chosen during the keg lesson.
        stage_->setHeroSelectable(true);
        stage_->focusHero();
        stage_->setHeroSelectable(false);
    }
    createCircle(kegTarget(), 0.3f);
    const Vec2 circle = stage_->mapToHud(kegTarget());
    spotlightOnDrop(circle, kDragLight);
    loopDrag(kegCardPosition_ + notchOffset_, circle);
    tooltip("TUTORIAL_INGAME_DRAG_TACTIC_KEG_TOOLTIP", 150, circle + Vec2(0, 45), circle,
            Vec2(0.5f, 0));
}

// ---- Script entries ----

void GameTutorial::showJunkTooltip() {
    setStep(16);
    // Used as a HUD point as it comes, without mapToHud; the light adds the notch shift itself.
    const Vec2 icon = stage_->getJunkIconPoint();
    spotlightAt(icon, kPointLight);
    tooltip("TUTORIAL_INGAME_JUNK_INFO_1", 200, icon + Vec2(10, 0), icon, Vec2(0.5f, 1));
    stage_->setGuiState("tutorial_wait_touch");
}

void GameTutorial::showJunkTooltipContinue() {
    // The same place with the next text: the old tooltip has to be gone first, so the new one is
    // shown from the end of the hide.
    tooltipAfterHide([this] {
        const Vec2 icon = stage_->getJunkIconPoint();
        tooltip("TUTORIAL_INGAME_JUNK_INFO_2", 200, icon + Vec2(10, 0), icon, Vec2(0.5f, 1));
    });
}

void GameTutorial::showWavesTooltip() {
    tooltipAfterHide([this] {
        // On the stage's own wave flag: the fixed map point stands 60 points
        // above the flag of this game's first stage, beside what it explains.
        Vec2 point;
        // The flag's point is taken as a HUD point already; the fixed one is a map point and needs
        // converting.
        if (!stage_->getWaveFlagPoint(point)) point = stage_->mapToHud(kWavesTooltipPoint);
        tooltip("TUTORIAL_INGAME_WAVES", 200, point + Vec2(22, 0), point, Vec2(0, 0.5f));
        spotlightAt(point, kPointLight);
    });
}

void GameTutorial::showNextWaveStep() {
    // Set before the tooltip is hidden: a waves tooltip still waiting for its own hide then finds
    // a step other than 16 and does not appear.
    setStep(2);
    stage_->hideTooltip(true, nullptr);
    stage_->removeCover();
    coverShown_ = false;
    stage_->removeSpotlight();
    // Only the wave button should react now; secondWaveLesson frees the tower card again.
    setCardUsable(kFirstTower, false);
    after(0.3f, [this] {
        spotlightAt(nextWaveButtonPosition_, kPointLight);
        // The button wakes after 0.3 seconds and the pointing hand follows at 1.3, so an eager
        // player can call the wave before the hint.
        stage_->setNextWaveTouchEnabled(true);
        stage_->setNextWaveEnabled(true);
        stage_->showNextWaveButton();
        after(1.0f, [this] {
            stage_->showPointingHand(nextWaveButtonPosition_ + Vec2(-100, -30), false);
            tooltip("TUTORIAL_INGAME_TAP_NEXT_WAVE_TOOLTIP", 150,
                    nextWaveButtonPosition_ + Vec2(-65, 45), nextWaveButtonPosition_,
                    Vec2(0.5f, 0));
            stage_->setGuiState("tutorial_next_wave");
            stage_->focusNextWaveButton();
        });
    });
}

void GameTutorial::showExitTooltip() {
    const Vec2 exit = stage_->mapToHud(exitPoint());
    spotlightAt(exit, kPointLight);
    // spotlightAt shifts its point for the notch and a tooltip does not, so the arrow gets the
    // shift here and both move once.
    const Vec2 arrow = exit + notchOffset_;
    tooltip("TUTORIAL_INGAME_EXIT_TOOLTIP", 150, arrow + Vec2(-90, 10), arrow, Vec2(1, 0.5f));
    // From now on a tap leads to the lives tooltip.
    setStep(16);
    stage_->setGuiState("tutorial_wait_touch");
}

void GameTutorial::showLivesTooltip() {
    stage_->removeSpotlight();
    stage_->hidePointingHand();
    tooltipAfterHide([this] {
        const Vec2 lives = stage_->getLivesIconPoint();
        spotlightAt(lives, kPointLight);
        // The box hangs below the junk icon while its arrow points at the lives icon.
        tooltip("TUTORIAL_INGAME_LIVES_INFO", 200, stage_->getJunkIconPoint() + Vec2(10, 0), lives,
                Vec2(0.5f, 1));
    });
}

void GameTutorial::endExitScript() {
    // Has to be 10 before callAbility below, which would otherwise refuse the stored request.
    setStep(10);
    stage_->removeSpotlight();
    hideHand();
    stage_->hidePointingHand();
    stage_->hideTooltip(false, nullptr);
    stage_->removeCover();
    coverShown_ = false;
    stage_->resumePlay();
    resumeHeroCard();
    stage_->resumePanZoom();
    stage_->zoomOut(false);
    stage_->moveCameraBy(cameraReturnOffset_, 0.75f);
    blocking_ = false;
    if (hasPendingAbility_) {
        // Cleared before the call, so the request is used once. The ability lesson then holds
        // again the play that was resumed just above.
        hasPendingAbility_ = false;
        callAbility(pendingAbilityPoint_);
    }
}

// ---- Other entry points ----

void GameTutorial::onDialogueEnded() {
    if (!running_ || stage_ == nullptr) return;
    if (stage_->isBuildPhase()) stage_->setHeroCardPaused(true);
    // At step 15 the pointer lesson waits for the dialogue to be over, and this text is the sign
    // of it.
    if (step_ == 15) waitingFor_ = "dialogue system ended";
}

// Freezes the waits and hand loops without losing them. The answer tells whether a lesson was
// blocking at that moment; resumeTutorial gives the same answer.
bool GameTutorial::pauseTutorial() {
    actionNode_->pause();
    return blocking_;
}

bool GameTutorial::resumeTutorial() {
    actionNode_->resume();
    return blocking_;
}

void GameTutorial::onNextWavePressed(bool pressed) {
    if (!running_ || stage_ == nullptr || (step_ != 2 && step_ != 8)) return;
    // A press hides the hint and a release brings it back, so a press that is let go without
    // calling the wave does not lose it.
    stage_->fadePointingHand(!pressed, 0.3f);
    if (pressed) {
        stage_->hideTooltip(true, nullptr);
    } else {
        stage_->reshowTooltip();
    }
}

bool GameTutorial::canSelectCard(const std::string& cardId) const {
    // Without a target card any card may be chosen. With one, only that card may, except with a
    // controller.
    if (targetCard_.empty() || targetCard_ == cardId) return true;
    return stage_ != nullptr && stage_->isGameControllerConnected();
}

bool GameTutorial::isNotTargetCard(const std::string& cardId) const {
    // With no target set this is true for any card, just as canSelectCard is, so the two are not
    // opposites.
    return targetCard_.empty() || targetCard_ != cardId;
}

bool GameTutorial::isTouchOnTarget(const Vec2& point) {
    if (!circleShown_ || stage_ == nullptr) return false;
    if (step_ != 1 && step_ != 3 && step_ != 4 && step_ != 7 && step_ != 13 && step_ != 14) {
        return false;
    }
    // Measured on the map, like the circle itself. The green radius is separate from the drop
    // radius used by onPlayCard.
    const bool onTarget = point.distance(targetOfStep(step_)) <= kGreenRadius;
    if (onTarget != circleGreen_) {
        // Redrawn only when the touch crosses the rim, and without a fade, so the colour follows
        // the finger at once.
        createCircle(circlePoint_, 0, onTarget);
    }
    return onTarget;
}

// ---- Shown things ----

void GameTutorial::spotlightAt(const Vec2& hudPoint, float lightSize, bool withNotch) {
    stage_->showSpotlight(withNotch ? hudPoint + notchOffset_ : hudPoint, lightSize);
}

void GameTutorial::spotlightBetween(const Vec2& hudA, const Vec2& hudB, float lightSize) {
    // A drag's light takes in both its ends: at its own size a long drag's
    // ends lay in the shade beyond its fully lit disc.
    const float reach = hudA.distance(hudB) * 0.5f;
    // A drag of 400 points has a reach of 200 and needs a light of 1000, since a fifth of that is
    // fully lit. One of 200 points would need 500 and gets the given 520.
    spotlightAt(midpoint(hudA, hudB), std::max(lightSize, reach / kFullyLitShare));
}

// Mended: between a card's slot and its drop point the light left the drop's circle half in the shade at its rim, and lit
// nothing of the hand, which the HUD draws over the shade; a card's drag lights its drop point.
void GameTutorial::spotlightOnDrop(const Vec2& hudTarget, float lightSize) { spotlightAt(hudTarget, lightSize, false); }

void GameTutorial::createCircle(const Vec2& mapPoint, float fade, bool green) {
    // The state is kept so that isTouchOnTarget can draw the same circle again in another colour.
    circleShown_ = true;
    circleGreen_ = green;
    circlePoint_ = mapPoint;
    stage_->showCircle(mapPoint, fade, green);
}

void GameTutorial::removeCircle() {
    // Lets any closing path call this without knowing whether a circle is shown.
    if (!circleShown_) return;
    circleShown_ = false;
    circleGreen_ = false;
    stage_->removeCircle();
}

void GameTutorial::tooltip(const std::string& key, float width, const Vec2& boxPoint,
                           const Vec2& arrowPoint, const Vec2& anchor) {
    stage_->showTooltip(key, width, boxPoint, arrowPoint, anchor);
}

void GameTutorial::tooltipAfterHide(const std::function<void()>& show) {
    // `show` is copied into the callback, which may run after the caller has returned.
    stage_->hideTooltip(true, [this, show] {
        // The hide may end after the tutorial moved on or its stage went.
        if (running_ && stage_ != nullptr && step_ == 16) show();
    });
}

// Affects what is placed from now on; lights and hands already shown stay where they are. Callers
// check for a notched screen first.
void GameTutorial::notchTo(const Vec2& offset) { notchOffset_ = offset; }

void GameTutorial::resumeHeroCard() {
    // In the build phase the hero card stays paused, even when a lesson ends there.
    if (!stage_->isBuildPhase()) stage_->setHeroCardPaused(false);
}

// ---- Cards ----

void GameTutorial::setAllCardsUsable(bool usable) {
    for (const std::string& id : stage_->getCardIds()) stage_->setCardUsable(id, usable);
}

void GameTutorial::setCardUsable(const char* cardId, bool usable) {
    stage_->setCardUsable(cardId, usable);
}

void GameTutorial::setCardShown(const char* cardId, bool shown) {
    stage_->setCardShown(cardId, shown);
}

void GameTutorial::setCardSlot(const char* cardId, int slot) {
    stage_->setCardHomeSlot(cardId, slot);
}

// ---- The hand and the drag line ----

void GameTutorial::createHand() {
    engine::Node* hud = stage_->getHudNode();
    // Without the picture an empty sprite takes its place, so the hand's movement and timing go on
    // unchanged.
    handSprite_ = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kHandPressed)
                      ? engine::Sprite::createWithSpriteFrameName(kHandPressed)
                      : engine::Sprite::create();
    if (handSprite_ == nullptr) return;
    handSprite_->retain();
    handFrame_ = kHandPressed;
    // Puts a spot near the picture's upper left corner on the position, so the rest of the hand
    // hangs below and to the right.
    handSprite_->setAnchorPoint(Vec2(0.2f, 0.8f));
    handSprite_->setVisible(false);
    handSprite_->setPosition(towerCardSlot_ + Vec2(15, 0) + notchOffset_);
    hud->addChild(handSprite_, 1);
}

void GameTutorial::setHandFrame(const std::string& frame) {
    // The name is kept even when the frame is not loaded and the picture cannot change.
    handFrame_ = frame;
    if (handSprite_ != nullptr &&
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        handSprite_->setSpriteFrame(frame);
    }
}

void GameTutorial::placeHand(const Vec2& hudPoint) {
    if (handSprite_ != nullptr) handSprite_->setPosition(hudPoint);
}

void GameTutorial::hideHand() {
    if (handSprite_ != nullptr) handSprite_->setVisible(false);
}

// One round waits a second, drags, raises the hand, waits another second and starts again. The
// round repeats until stop() is called.
void GameTutorial::loopDrag(const Vec2& from, const Vec2& to) {
    if (handSprite_ == nullptr) return;
    const Vec2 offset(5, 10);
    placeHand(from + offset);
    setHandFrame(kHandPressed);
    handSprite_->setVisible(true);
    // The speed is fixed, so the time grows with the distance: 300 points take one second and the
    // round three, 600 points take two and four.
    const float duration = from.distance(to) / kDragSpeed;
    actionNode_->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::TargetedAction::create(handSprite_, engine::MoveTo::create(duration, to + offset)),
        engine::CallFunc::create([this] { setHandFrame(kHandRaised); }),
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([this, from, to] { loopDrag(from, to); }), nullptr));
    // Runs beside the hand with the same first wait and the same duration, so the line grows as
    // the hand moves.
    if (DragLineAction* line = DragLineAction::create(duration, from.x, from.y, to.x, to.y)) {
        actionNode_->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.0f), line, nullptr));
    }
}

// A tapping loop of two seconds: raised for 1.5, pressed for 0.5. Like the drag, it goes on until
// stop().
void GameTutorial::callTouch() {
    setHandFrame(kHandRaised);
    actionNode_->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this] { setHandFrame(kHandPressed); }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { callTouch(); }),
        nullptr));
}

// Answers false at steps without a drag and when the hero cannot be found, so the restart methods
// leave the running hint alone.
bool GameTutorial::dragHintOfStep(Vec2& start, Vec2& target) const {
    switch (step_) {
        case 1: start = towerCardSlot_; break;
        case 3: start = tacticCardSlot_; break;
        case 7: start = sniperCardSlot_; break;
        case 4: {
            Vec2 hero;
            if (!stage_->getHeroPoint(hero)) return false;
            start = stage_->mapToHud(hero);
            break;
        }
        default: return false;
    }
    // Only the start is shifted for the notch, as in the lessons; the target comes from the map
    // and is right as converted.
    start += notchOffset_;
    target = stage_->mapToHud(targetOfStep(step_));
    return true;
}

void GameTutorial::restartDragHint() {
    Vec2 start, target;
    if (!running_ || stage_ == nullptr || !dragHintOfStep(start, target)) return;
    // stop() also drops any wait of the step that has not fired yet, not just the old hand loop.
    stop();
    placeHand(start);
    loopDrag(start, target);
}

void GameTutorial::restartTapHint() {
    Vec2 start, target;
    if (!running_ || stage_ == nullptr || !dragHintOfStep(start, target)) return;
    stop();
    // For input that taps instead of dragging: the hand stands beside the target and taps there.
    placeHand(target + Vec2(15, 0));
    if (handSprite_ != nullptr) handSprite_->setVisible(true);
    callTouch();
}

void GameTutorial::createDragLine() {
    engine::Node* hud = stage_->getHudNode();
    dragRow_ = engine::Node::create();
    // The line's height when the dash picture is not loaded; the row then stays empty but keeps a
    // size.
    float dashHeight = 4;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "unit_drag_discontinue_line.png") != nullptr) {
        // Made to measure the picture and then used as the first dash.
        engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("unit_drag_discontinue_line.png");
        const float w = probe->getContentSize().width;
        dashHeight = probe->getContentSize().height;
        // A picture of no width would divide by zero, hence the check. At 50 points wide 1225 / 50
        // is 24.5, so 25 dashes are laid and the last overhangs the end.
        for (int i = 0; w > 0 && i < kDragLineLength / w; ++i) {
            engine::Sprite* dash =
                i == 0 ? probe : engine::Sprite::createWithSpriteFrameName("unit_drag_discontinue_line.png");
            dash->setAnchorPoint(Vec2::ZERO);
            dash->setPosition(i * w, dashHeight / 2);
            dragRow_->addChild(dash);
        }
    }
    dragRow_->setContentSize(engine::Size(kDragLineLength, dashHeight));
    dragRow_->setAnchorPoint(Vec2(0, 0.5f));
    dragLine_ = engine::ClippingNode::create();
    // Held until reset, because a stopped drag action may still want to hide the line.
    dragLine_->retain();
    dragLine_->setContentSize(engine::Size(kDragLineLength, dashHeight));
    dragLine_->setAnchorPoint(Vec2(0, 0.5f));
    dragLine_->setCascadeOpacityEnabled(true);
    dragLine_->setPosition(0, 300);
    dragLine_->addChild(dragRow_);
    // One stencil, redrawn to the line's length each time it grows.
    stencil_ = engine::DrawNode::create(2.0f);
    stencil_->setAnchorPoint(Vec2(0, 0.5f));
    // Only what lies under the stencil is drawn, so the dashes stay in place and are uncovered
    // instead of being stretched.
    dragLine_->setStencil(stencil_);
    dragLine_->setVisible(false);
    hud->addChild(dragLine_, 1);
}

void GameTutorial::drawDragLine(const Vec2& start, const Vec2& end) {
    if (dragLine_ == nullptr) return;
    const float height = dragLine_->getContentSize().height;
    if (stencil_ != nullptr) {
        stencil_->clear();
        // As wide as the line is long: from (0, 0) to (30, 40) the stencil is 50 wide.
        stencil_->drawSolidRect(Vec2::ZERO, Vec2(start.distance(end), height),
                                engine::Color4F(1, 1, 1, 1));
    }
    dragLine_->setPosition(start);
    const Vec2 delta = end - start;
    // atan2 gives radians counted against the clock, while the node turns clockwise in degrees;
    // hence the minus and 180 / pi. A line up and to the right at equal parts gets -45. The anchor
    // at the left end keeps the start fixed.
    dragLine_->setRotation(-std::atan2(delta.y, delta.x) * 57.29578f);
    dragLine_->setVisible(true);
}

void GameTutorial::hideDragLine() {
    if (dragLine_ != nullptr) dragLine_->setVisible(false);
}
