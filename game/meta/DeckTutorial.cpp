/*
 * Drives the map's lessons as a state machine on two shared values: kind_ names the lesson, and
 * step_ names the report it waits for. Step 0 means no lesson, and step 1 means a lesson is
 * running but accepts no report yet. checkMapTutorials picks a lesson from the save and, after a
 * pause, calls its first show method, which runs setupPresentation before it lights or points at
 * anything. From then on a report checks step_, clears the old light and hand, and queues the next
 * picture on runner_, whose actions carry the pauses. Longer passages are kept as pages that later
 * reports start one at a time.
 */
#include "game/meta/DeckTutorial.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/ValueLookup.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/Bridges.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorialMap.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/BubbleClearance.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/ShadowLayer.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;

namespace {

// The shines share this depth with the spotlight. The hand and the bubble go one higher, so the
// shade does not darken them.
constexpr int kShadeZ = 6;
constexpr int kHandZ = 7;
// The gap between a flag's top and the bubble above it.
constexpr float kFlagClearance = 8;
// Half a flag's width beside its pole, in points: its pennant's reach.
constexpr float kFlagHalfWidth = 20;
// Added to the delay the map asks for: a delay of 0.5 starts the lesson after 2.1 seconds.
constexpr float kStartPause = 1.6f;
constexpr float kStepPause = 0.4f;
constexpr float kSmallLight = 330;
constexpr float kLight = 430;
constexpr float kFlagLight = 370;
constexpr float kWideLight = 700;
const engine::Size kBubbleSize(150, 0);

// Returns the pointer by reference, so that getInstance can fill it and resetInstanceForTesting
// can clear the same one.
DeckTutorial*& instanceSlot() {
    static DeckTutorial* instance = nullptr;
    return instance;
}

engine::FiniteTimeAction* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

engine::FiniteTimeAction* wait(float seconds) { return engine::DelayTime::create(seconds); }

// A glow that breathes forever, for the item to pick.
engine::Action* breathing(float inTime, engine::FiniteTimeAction* out) {
    // One breath lasts inTime plus the length of the out action: 0.5 and 0.5 give a glow that
    // repeats once a second.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(inTime), out, nullptr));
}

// The callers compare this with zero: at least one star on a stage opens the lesson tied to it.
int stars(int stage) { return GameCampaign::getInstance()->getStageStars("wasteland", stage); }

}  // namespace

DeckTutorial* DeckTutorial::getInstance() {
    DeckTutorial*& instance = instanceSlot();
    if (instance == nullptr) instance = new DeckTutorial();
    return instance;
}

// Deleting null does nothing, so this may run before any instance exists. Clearing the slot makes
// the next getInstance build a new object instead of returning the deleted one.
void DeckTutorial::resetInstanceForTesting() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

DeckTutorial::DeckTutorial() {
    runner_ = engine::Node::create();
    // The extra reference keeps the runner alive while it has no parent, as after a map has gone.
    // The destructor gives it back.
    runner_->retain();
}

DeckTutorial::~DeckTutorial() {
    // Must come before the members go: the nodes' exit callbacks refer to slots inside this
    // object, and the nodes can outlive it.
    forgetNodes();
    pages_.clear();
    if (runner_ != nullptr) {
        runner_->stopAllActions();
        runner_->removeFromParent();
        runner_->release();
    }
}

void DeckTutorial::setMap(DeckTutorialMap* map) {
    if (map == map_) return;
    map_ = map;
    // Only null ends the lesson here. Another map just replaces the pointer, and its nodes come
    // with the next setupPresentation.
    if (map != nullptr) return;
    // The map is going: whatever the lesson left on it goes with it, and a
    // pending step must not point into the next scene. A lesson left
    // unfinished ends here (its flag stays clear, so it comes again on a
    // later visit): still running, it would hold the next map's HUD.
    runner_->stopAllActions();
    runner_->removeFromParent();
    forgetNodes();
    step_ = 0;
}

// Takes the exit callbacks off first and then empties the slots. The nodes themselves stay with
// their parent, which removes them in its own time; a callback left on one would then write
// through a reference to a slot that may be gone or reused.
void DeckTutorial::forgetNodes() {
    engine::Node* const nodes[] = {spotlight_, hand_, tooltip_, cardShine_, buttonShine_, skillHighlight_};
    for (engine::Node* node : nodes) {
        if (node != nullptr) node->setOnExitCallback(nullptr);
    }
    spotlight_ = nullptr;
    hand_ = nullptr;
    tooltip_ = nullptr;
    cardShine_ = nullptr;
    buttonShine_ = nullptr;
    skillHighlight_ = nullptr;
}

// ---- Presentation ----

template <typename T>
void DeckTutorial::keep(T*& slot, T* node, int z) {
    // A null node is stored as well, so the slot truthfully says there is nothing to use, and the
    // other methods test for that. A node already in the slot is not removed here; showSpotlight
    // and setupPresentation take the old one out first.
    slot = node;
    if (node == nullptr) return;
    // Taken out of the scene by anyone (or with it): never touched again.
    node->setOnExitCallback([&slot, node] {
        // Compared because the slot may hold a newer node by then, or null; an old node that
        // leaves late must not wipe its successor.
        if (slot == node) slot = nullptr;
    });
    if (map_ != nullptr && map_->getTutorialParent() != nullptr) map_->getTutorialParent()->addChild(node, z);
}

void DeckTutorial::setupPresentation() {
    if (map_ == nullptr || map_->getTutorialParent() == nullptr) return;
    engine::Node* parent = map_->getTutorialParent();
    // A node can have only one parent, and the runner may still hang under the one an earlier
    // lesson used.
    runner_->removeFromParent();
    parent->addChild(runner_);

    map_->hideFirstTimeTooltips();

    // Read afresh for each presentation, because showTooltipText writes the current text key into
    // this copy.
    tooltipStyle_ = engine::mapOf(engine::valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_tutorial"));
    if (tooltip_ != nullptr) tooltip_->removeFromParent();
    GVUITooltip* bubble = GVUITooltip::create("tutorial_power_tooltip", kBubbleSize, tooltipStyle_, 4, nullptr, false,
                                              Vec2::ZERO, 25, 25, Vec2(0.5f, 0), 0, Vec2::ZERO, 0);
    if (bubble != nullptr) {
        bubble->setName("tutorial_power_tooltip");
        bubble->setHideOnOutsideTouch(false);
        // Made hidden, like the hand below; showTooltipText and startHandPointing bring them out
        // when a step needs them.
        bubble->setVisible(false);
    }
    // Mended: at the spotlight's depth the spotlight, added later, shaded the bubble grey; it sits under the hand instead.
    keep(tooltip_, bubble, kHandZ);

    if (hand_ != nullptr) hand_->removeFromParent();
    engine::Node* hand = map_->createHand();
    if (hand != nullptr) hand->setVisible(false);
    keep(hand_, hand, kHandZ);
    spotlight_ = nullptr;
}

// Replaces the light instead of moving it, so at most one is held. A caller can go straight from
// one target to the next without calling removeSpotlight itself.
void DeckTutorial::showSpotlight(const Vec2& at, float size) {
    removeSpotlight();
    ShadowLayer* layer = ShadowLayer::create(at.x, at.y, size, 0.6f, 0.89f);
    if (layer == nullptr) return;
    layer->setScale(2);
    keep(spotlight_, layer, kShadeZ);
}

void DeckTutorial::removeSpotlight() {
    if (spotlight_ == nullptr) return;
    ShadowLayer* layer = spotlight_;
    // Emptied before the removal, so the exit callback finds another value in the slot and does
    // nothing, and no code run by the removal can reach the leaving layer.
    spotlight_ = nullptr;
    layer->removeFromParentAndCleanup(true);
}

void DeckTutorial::startHandPointing() {
    if (hand_ == nullptr || map_ == nullptr) return;
    // Without this, each call would add another endless gesture and another fade to the ones
    // already running.
    hand_->stopAllActions();
    hand_->setVisible(true);
    hand_->setOpacity(0);
    if (engine::FiniteTimeAction* point = map_->createHandPoint(hand_)) {
        // RepeatForever needs an action with a duration, so any other kind is left out and the
        // hand only fades in. The gesture and the fade run side by side.
        if (auto* interval = dynamic_cast<engine::ActionInterval*>(point)) {
            hand_->runAction(engine::RepeatForever::create(interval));
        }
    }
    hand_->runAction(GVFadeIn::create(0.5f));
}

void DeckTutorial::placeHand(const Vec2& at, bool mirrored) {
    if (hand_ == nullptr) return;
    hand_->setPosition(at);
    // Works from the absolute scale, so repeated calls do not flip the hand back. A scale of 0.8
    // mirrored twice stays at -0.8, and an unmirrored call returns it to 0.8.
    hand_->setScaleX(mirrored ? -std::abs(hand_->getScaleX()) : std::abs(hand_->getScaleX()));
}

void DeckTutorial::hideHand() {
    if (hand_ != nullptr) hand_->setVisible(false);
}

// Unlike hideHand, this gives the node up: placeHand and startHandPointing then do nothing until
// setupPresentation makes a new hand.
void DeckTutorial::removeHand() {
    if (hand_ == nullptr) return;
    engine::Node* hand = hand_;
    hand_ = nullptr;
    hand->removeFromParentAndCleanup(true);
}

void DeckTutorial::showTooltipText(const std::string& key, const Vec2& at, const Vec2& pointAt, const Vec2& anchor,
                                   std::vector<engine::Rect> keepClear) {
    if (tooltip_ == nullptr) return;
    // The nested map is copied out, changed and stored back, so the other main_text settings from
    // the style survive a change of text.
    engine::ValueMap mainText = engine::mapOf(engine::valueAt(tooltipStyle_, "main_text"));
    mainText["text"] = key;
    tooltipStyle_["main_text"] = mainText;
    tooltip_->setPosition(at);
    tooltip_->setTexts(kBubbleSize, tooltipStyle_, 0, 0);
    tooltip_->setAnchorPoint(anchor);
    if (tooltip_->getBox() != nullptr) tooltip_->getBox()->setAnchorPoint(anchor);
    tooltip_->placeAt(pointAt.x, pointAt.y, 0);
    // Mended: the bubbles stood where their lessons put them, past the window's edge or over their own targets.
    bubble_clearance::keepClear(tooltip_, pointAt, std::move(keepClear));
    tooltip_->show(true);
}

void DeckTutorial::hideTooltip() {
    if (tooltip_ != nullptr && tooltip_->isVisible()) tooltip_->hide(true, [] {});
}

// The runner owns the pause, so stopping its actions cancels a step that has not come yet. Calls
// add up and do not replace each other. A function that captures only this reads target_ when it
// fires, not when it was queued.
void DeckTutorial::runLater(float delay, std::function<void()> function) {
    runner_->runAction(engine::Sequence::create(wait(delay), call(std::move(function)), nullptr));
}

void DeckTutorial::runPages(std::vector<engine::FiniteTimeAction*> pages) {
    // The new pages are held before the old ones are given back.
    GVRetainedList<engine::Action> held;
    for (engine::FiniteTimeAction* page : pages) held.push_back(page);
    // Later pages wait here for reports, perhaps long after they were built, so the list has to
    // keep a reference to each until the runner takes it.
    pages_ = std::move(held);
    pageIndex_ = 0;
    runner_->stopAllActions();
    runPage();
}

// Does not move on by itself: a callback inside the page raises pageIndex_ before the next report
// is due. The first skill page, for example, sets the index to 1 and the step to 18, and
// nextTooltipText then runs page 1. Past the last page this does nothing.
void DeckTutorial::runPage() {
    if (pageIndex_ < 0 || pageIndex_ >= static_cast<int>(pages_.size())) return;
    runner_->stopAllActions();
    runner_->runAction(pages_[static_cast<size_t>(pageIndex_)]);
}

// Takes the setter of the flag to raise and marks the save as pending. With saveNow false nothing
// is written here and the change waits for a later save, as the booster gift does.
void DeckTutorial::setFlag(void (GameSave::*set)(bool), bool saveNow) {
    GameSave* save = GameSave::getInstance();
    (save->*set)(true);
    save->setSavePending(true);
    if (saveNow) save->save();
}

// ---- Starting ----

void DeckTutorial::checkMapTutorials(float delay) {
    // Starts at most one lesson, and the order of the tests is the priority. With stars on stages
    // 1 and 2 and no lesson seen, the deck lesson wins; the next-stage lesson gets its turn on a
    // later call, once the deck flag is set.
    if (map_ == nullptr || map_->getMapKey() != "wasteland") return;
    GameSave* save = GameSave::getInstance();
    engine::Node* scene = map_->getTutorialParent();
    const float later = delay + kStartPause;
    std::function<void()> next;
    if (!save->getTutorialDeckViewed() && stars(2) > 0) {
        kind_ = Deck;
        // Set at once and not after the pause, so isActive already holds while the delayed call is
        // pending and no report is taken yet.
        step_ = 1;
        map_->layoutDeckOnly();
        next = [this] { showDeckButton(); };
        map_->focusDeckButton();
    } else if (!save->getTutorialNextStageViewed() && stars(1) > 0) {
        kind_ = NextStage;
        step_ = 1;
        map_->lockPanZoom();
        next = [this] { waitingStage(2); };
    } else if (!save->getTutorialHeroRoomViewed() && stars(8) > 0) {
        kind_ = HeroRoom;
        step_ = 1;
        map_->lockPanZoom();
        next = [this] { showHeroRoomButton(); };
        map_->focusHeroRoomButton();
    } else if (!save->getTutorialDeckSkillViewed() && stars(2) > 0 &&
               !CardManager::getInstance()->getFirstCardWithSkillPoints().empty()) {
        // An empty key lets any skill pass isSkillSelectable and isSkillUpgradable until a screen
        // names one with setSkillKey.
        skillKey_.clear();
        kind_ = SkillUpgrade;
        step_ = 1;
        map_->lockPanZoom();
        map_->layoutDeckOnly();
        skillCardName_ = CardManager::getInstance()->getFirstCardWithSkillPoints();
        next = [this] { showDeckButton(); };
        map_->focusDeckButton();
    } else {
        return;
    }
    // Reached only when a lesson was chosen; the branch above returns first and leaves the focus
    // context alone.
    GVFocusController::getInstance()->setContext("tutorial");
    // Run on the scene's node and not on the runner, which may have no parent until the called
    // method reaches setupPresentation.
    if (scene != nullptr) scene->runAction(GVUtils::createDelayedCall(next, later));
}

// Only reserves the lesson and locks the map. The light and the hand come with showMapSelection.
void DeckTutorial::startNewMapTutorial() {
    kind_ = NewMap;
    step_ = 1;
    if (map_ != nullptr) map_->lockPanZoom();
    GVFocusController::getInstance()->setContext("new_map");
}

// Builds one sequence. With a delay of 1 and stage 3, the flag is lit at 1 second, the light goes
// at 6, and the maps button is shown right after. With stage 0 the flag part is left out and the
// button comes at 1 second.
void DeckTutorial::showMapSelection(float delay, int stage) {
    kind_ = NewMap;
    setupPresentation();
    step_ = 1;
    if (map_ == nullptr) return;
    map_->lockPanZoom();
    map_->pushNewMapFocus();
    std::vector<engine::FiniteTimeAction*> steps{wait(delay)};
    if (stage > 0) {
        steps.push_back(call([this, stage] {
            Vec2 point;
            // When the flag cannot be focused there is no light, but the five-second wait below
            // still passes.
            if (map_ != nullptr && map_->focusStageFlag(stage, point)) showSpotlight(point, kWideLight);
        }));
        steps.push_back(wait(5));
        steps.push_back(call([this] {
            hideHand();
            removeSpotlight();
        }));
    }
    steps.push_back(call([this] {
        if (map_ == nullptr) return;
        map_->showHudWithoutTooltips();
        // Set only when the button is pointed at, so onMapsButton ignores touches during the flag
        // part.
        step_ = 28;
        const Vec2 p = map_->getMapsButtonPoint();
        showSpotlight(p, kWideLight);
        placeHand(p + Vec2(100, -20), true);
        startHandPointing();
    }));
    runner_->runAction(engine::Sequence::create(steps));
}

void DeckTutorial::startBoosterTutorial(float x, float y) {
    kind_ = Boosters;
    step_ = 25;
    // Kept for the end of the lesson, when onBoosterConfirm lights this point: an x of 400 gives
    // 350. Step 25 already lets showBoosterToEquip and onBoosterSlotTouched through.
    target_ = Vec2(x - 50, y);
}

// ---- Kinds 1 and 4: the deck ----

void DeckTutorial::showDeckButton() {
    if (map_ == nullptr) return;
    // Remembered for waitingDeck and onCardSelected, which scale their shines by it.
    uiScale_ = GVUtils::getWideScreenScale();
    map_->lockPanZoom();
    target_ = map_->getDeckButtonPoint();
    setupPresentation();
    step_ = 2;
    showSpotlight(target_, kSmallLight);
    if (kind_ == Deck) {
        placeHand(target_ + Vec2(100, -20), true);
    } else {
        placeHand(target_ + Vec2(-100, -20), false);
    }
    startHandPointing();
    showTooltipText("TUTORIAL_DECK_TOOLTIP_1", Vec2(target_.x, target_.y + 40), target_, Vec2(0.5f, 0));
}

void DeckTutorial::waitingDeck(const Vec2& itemPos) {
    if (step_ != 2) return;
    hideTooltip();
    // The step stays 2 during the pause, so a repeated report gets this far. Stopping the runner
    // drops the earlier pending light, and the newest position wins.
    runner_->stopAllActions();
    target_ = itemPos;
    removeSpotlight();
    hideHand();
    runLater(kStepPause, [this] {
        if (kind_ == Deck) {
            engine::Sprite* shine = engine::Sprite::createWithSpriteFrameName("carta_shine.png");
            if (shine != nullptr) {
                shine->setAnchorPoint(Vec2(0.5f, 0.5f));
                shine->setCascadeOpacityEnabled(true);
                shine->setPosition(target_ + Vec2(37 * uiScale_, 24 * uiScale_));
                shine->setScaleX(0.72f * uiScale_);
                shine->setScaleY(0.71f * uiScale_);
                shine->runAction(breathing(0.5f, engine::FadeOut::create(0.5f)));
            }
            keep(cardShine_, shine, kShadeZ);
        }
        showSpotlight(target_, kLight);
        placeHand(target_ + Vec2(kind_ == Deck ? -80.0f : -90.0f, 0), false);
        startHandPointing();
        // Set last, so a card chosen before it is lit and pointed at does not count.
        step_ = 3;
    });
}

void DeckTutorial::onCardSelected(const CardPopupPoints& popup) {
    if (step_ != 3) return;
    runner_->stopAllActions();
    popup_ = popup;
    // The same pop-up serves two lessons: the deck lesson goes on to the equip button, the skill
    // lesson to the power-up button.
    target_ = kind_ == Deck ? popup.equipButton : popup.powerUpButton;
    hideHand();
    placeHand(hand_ != nullptr ? hand_->getPosition() : Vec2::ZERO, true);
    removeSpotlight();
    hideTooltip();
    if (kind_ != Deck) {
        // Handed over while step_ is still 3, which the called method requires; setting step 1
        // before this branch would stop the skill lesson here.
        onWaitingCardEquipAndUpgrade(popup);
        return;
    }
    if (cardShine_ != nullptr) cardShine_->setVisible(false);
    // Holds off onButtonEquip for the half second until the button is lit, when the page sets step
    // 5.
    step_ = 1;
    runPages({engine::Sequence::create(wait(0.5f), call([this] {
                                           step_ = 5;
                                           engine::Sprite* shine =
                                               engine::Sprite::createWithSpriteFrameName("boton_shine.png");
                                           if (shine != nullptr) {
                                               shine->setAnchorPoint(Vec2(0.5f, 0.5f));
                                               shine->setCascadeOpacityEnabled(true);
                                               shine->setPosition(target_ + Vec2(3, -3));
                                               shine->setScale(1.08f * uiScale_);
                                               shine->runAction(breathing(0.5f, engine::FadeOut::create(0.5f)));
                                           }
                                           keep(buttonShine_, shine, kShadeZ);
                                           if (hand_ != nullptr) hand_->setVisible(true);
                                           showSpotlight(target_, kLight);
                                           placeHand(target_ + Vec2(120, -30), true);
                                           startHandPointing();
                                       }),
                                       nullptr)});
}

void DeckTutorial::onWaitingCardEquipAndUpgrade(const CardPopupPoints& popup) {
    if (step_ != 3 || kind_ != SkillUpgrade) return;
    popup_ = popup;
    uiScale_ = GVUtils::getWideScreenScale();
    engine::Sprite* highlight = engine::Sprite::createWithSpriteFrameName("card_info_skill_select0004.png");
    if (highlight != nullptr) {
        // A card without skills puts the highlight at the origin. Its opacity of 0 keeps it unseen
        // until the second page makes it breathe.
        highlight->setPosition(popup.skills.empty() ? Vec2::ZERO : popup.skills.front() * uiScale_);
        highlight->setOpacity(0);
        highlight->setScale(1.08f * uiScale_);
    }
    keep(skillHighlight_, highlight, kShadeZ);

    // Captured by value, so the page lights this point even if target_ changes meanwhile. A target
    // of (500, 300) gives a light at (430, 285) and a bubble at (430, 320).
    const Vec2 lit(target_.x - 70, target_.y - 15);
    auto pageB = [this, lit] {
        showSpotlight(lit, kLight);
        ++pageIndex_;
        step_ = 18;
        showTooltipText("TUTORIAL_DECK_TOOLTIP_12", lit + Vec2(0, 35), lit, Vec2(0.5f, 0));
    };
    auto pageC = [this] {
        removeSpotlight();
        hideTooltip();
        ++pageIndex_;
        step_ = 19;
    };
    auto pageD = [this] {
        // The highlight may have left the scene with its pop-up by now; the bubble then falls back
        // to the origin.
        const Vec2 at = skillHighlight_ != nullptr ? skillHighlight_->getPosition() : Vec2::ZERO;
        showTooltipText("TUTORIAL_DECK_TOOLTIP_13", at + Vec2(0, 40), at, Vec2(0.5f, 0));
        if (skillHighlight_ != nullptr) {
            // Fades down to 100 and not to 0, so the chosen skill stays marked between breaths.
            skillHighlight_->runAction(breathing(0.6f, engine::FadeTo::create(0.6f, 100)));
        }
    };
    auto pageE = [this] {
        hideTooltip();
        if (skillHighlight_ != nullptr) skillHighlight_->runAction(engine::FadeOut::create(0.166f));
        // Closes the gap between two pages: advanceSkillPage is ignored until the next callback
        // sets step 20.
        step_ = 1;
    };
    auto pageF = [this] {
        // Asked only now, because the description's place is known once it has opened. Without a
        // function the origin is used.
        const Vec2 p = popup_.descriptionPopup ? popup_.descriptionPopup() : Vec2::ZERO;
        if (skillHighlight_ != nullptr) skillHighlight_->setVisible(false);
        placeHand(Vec2(p.x - 80, p.y - 88), false);
        startHandPointing();
        showTooltipText("TUTORIAL_DECK_TOOLTIP_14", Vec2(p.x + 50, p.y - 60), Vec2(p.x + 10, p.y - 60), Vec2(0, 0.5f));
        step_ = 20;
        ++pageIndex_;
    };
    auto pageG = [this] {
        hideTooltip();
        hideHand();
        if (map_ != nullptr) {
            map_->layoutDeckAndHeroRoom();
            map_->unlockPanZoom();
        }
        setFlag(&GameSave::setTutorialDeckSkillViewed, true);
        step_ = 0;
        // Called from inside the very page the runner is playing; pages_ still holds that page, so
        // it is not freed under its own callback.
        runner_->stopAllActions();
        GVFocusController::getInstance()->setContext("default");
    };
    // The pages are chained by steps. Page 0 ends at step 18, where nextTooltipText runs page 1;
    // that one sets step 19, where advanceSkillPage runs page 2; that one ends at step 20, where
    // advanceSkillPage runs page 3, which marks the lesson as seen.
    runPages({engine::Sequence::create(wait(0.5f), call(pageB), wait(7), nullptr),
              engine::Sequence::create(call(pageC), wait(0.5f), call(pageD), nullptr),
              engine::Sequence::create(call(pageE), wait(0.5f), call(pageF), nullptr),
              engine::Sequence::create(call(pageG), nullptr)});
}

void DeckTutorial::onButtonEquip(const Vec2& slotPos) {
    if (step_ != 5) return;
    // Set before the pause, unlike in waitingDeck, so a quick player may fill the slot before it
    // is lit. onCardEquipped then stops the runner, and the pending light does not appear.
    step_ = 6;
    runner_->stopAllActions();
    target_ = slotPos;
    if (buttonShine_ != nullptr) buttonShine_->setVisible(false);
    removeSpotlight();
    hideHand();
    runLater(kStepPause, [this] {
        showSpotlight(target_, kLight);
        placeHand(target_ + Vec2(95, -20), true);
        startHandPointing();
    });
}

void DeckTutorial::onCardEquipped(const Vec2& closePos) {
    if (step_ != 6) return;
    runner_->stopAllActions();
    removeSpotlight();
    target_ = closePos;
    // Saved as soon as the card is in place, not when the deck closes, so leaving during the
    // remaining steps does not bring the lesson back.
    setFlag(&GameSave::setTutorialDeckViewed, true);
    BridgeAnalytics::getInstance()->logEvent("Tutorial_Deck_Equip_Card_Completed");
    placeHand(hand_ != nullptr ? hand_->getPosition() : Vec2::ZERO, true);
    hideHand();
    runLater(kStepPause, [this] {
        step_ = 27;
        showSpotlight(target_, kLight);
        placeHand(target_ + Vec2(90, -35), true);
        startHandPointing();
    });
}

void DeckTutorial::onCardUpgraded(const Vec2& closePos) {
    if (kind_ != KindTwo || step_ != 7) return;
    removeSpotlight();
    target_ = closePos;
    placeHand(closePos + Vec2(90, -25), true);
    hideTooltip();
    step_ = 9;
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    save->save();
}

void DeckTutorial::endCardInfoStep() {
    if (step_ != 11) return;
    removeHand();
    step_ = 0;
}

void DeckTutorial::onDeckBuilderClosed() {
    if (step_ != 27) return;
    // The lesson is not over: step 15 waits for a stage briefing, and onStageBriefingOpened then
    // unlocks the map and ends it.
    step_ = 15;
    removeSpotlight();
    hideHand();
}

void DeckTutorial::abortDeckTutorial() {
    // An aborted lesson counts as seen, so it does not start again on the next visit. Kinds other
    // than the three tested here get no flag, but the save is still written.
    if (kind_ == SkillUpgrade) GameSave::getInstance()->setTutorialDeckSkillViewed(true);
    if (kind_ == Deck) GameSave::getInstance()->setTutorialDeckViewed(true);
    // The hero room ends its lesson here too; unmarked, the lesson would lock
    // the map on every visit to point at a room where it cannot go on.
    if (kind_ == HeroRoom) GameSave::getInstance()->setTutorialHeroRoomViewed(true);
    GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    step_ = 0;
    // Drops pending pages and pauses, which could otherwise light a target or set a step again
    // after the abort.
    runner_->stopAllActions();
    hideHand();
    removeSpotlight();
    if (tooltip_ != nullptr) {
        GVUITooltip* bubble = tooltip_;
        tooltip_ = nullptr;
        bubble->removeFromParent();
    }
}

void DeckTutorial::nextTooltipText() {
    // Step 18 belongs to both the skill lesson and the booster lesson. In each, the first page has
    // already moved pageIndex_ to 1, so this runs the second page of whichever lesson is active.
    if (step_ != 18) return;
    runPage();
}

void DeckTutorial::advanceSkillPage() {
    if ((step_ != 19 && step_ != 20) || kind_ != SkillUpgrade) return;
    runPage();
}

// ---- Kind 0 and the end of kind 1: the next stage ----

void DeckTutorial::waitingStage(int stage) {
    // Stage 2 opens a lesson of its own, so its nodes must be made first. For other stages the
    // hand and bubble of the running lesson are used again.
    if (stage == 2) setupPresentation();
    target_ = Vec2::ZERO;
    if (map_ != nullptr) map_->focusStageFlag(stage, target_);
    placeHand(target_ + Vec2(-90, -30), false);
    startHandPointing();
    runLater(kStepPause, [this, stage] {
        showSpotlight(target_, kFlagLight);
        step_ = stage == 2 ? 14 : 15;
        // Mended: 35 points above its foot the bubble hid the flag it asks for; it clears the flag's top.
        const float flagHeight = map_ != nullptr ? map_->getStageFlagHeight(stage) : 0.0f;
        // A flag 50 high gives max(35, 58), so the bubble stands 58 above the flag's foot; one 20
        // high gives max(35, 28), so it stays at 35. With no map the height is 0 and the result is
        // 35 too.
        const float rise = std::max(35.0f, flagHeight + kFlagClearance);
        // Spans 20 points to each side of the pole, from the foot up: a target x of 300 covers 280
        // to 320.
        const engine::Rect flag(target_.x - kFlagHalfWidth, target_.y, 2 * kFlagHalfWidth, flagHeight);
        showTooltipText("TUTORIAL_DECK_PLAY_STAGE", Vec2(target_.x, target_.y + rise), target_, Vec2(0.5f, 0), {flag});
    });
}

// Sets no flag; callers that need one raise it themselves before they get here.
void DeckTutorial::finishLesson() {
    step_ = 0;
    if (map_ != nullptr) map_->unlockPanZoom();
}

void DeckTutorial::onStageBriefingOpened(const Vec2& playPos) {
    // The end of the deck lesson: its flag was already saved in onCardEquipped, so only the
    // picture and the map lock are left to clear.
    if (step_ == 15) {
        removeSpotlight();
        hideHand();
        hideTooltip();
        finishLesson();
        GVFocusController::getInstance()->setContext("default");
        return;
    }
    if (step_ != 14) return;
    // Not lit yet: onSelectDifficulty uses this point after the difficulty has been chosen.
    target_ = playPos;
    removeSpotlight();
    hideHand();
    hideTooltip();
    // Set before the screen opens, so that a choice reported from within that call is already
    // accepted.
    step_ = 16;
    if (map_ != nullptr) map_->openDifficultyScreen();
}

void DeckTutorial::onSelectDifficulty() {
    if (step_ != 16) return;
    removeSpotlight();
    // Set before the pause, so pressing play at once counts. onStagePlay stops the runner and with
    // it the pending light.
    step_ = 17;
    runLater(kStepPause, [this] {
        showSpotlight(target_, kLight);
        if (hand_ != nullptr) hand_->setVisible(true);
        placeHand(target_ + Vec2(140, -50), true);
        startHandPointing();
    });
}

void DeckTutorial::onStagePlay() {
    if (step_ != 17) return;
    // The booster lesson also arrives at step 17, so the kind decides whether this flag is raised;
    // that lesson raised its own with the gift.
    if (kind_ == NextStage) setFlag(&GameSave::setTutorialNextStageViewed, true);
    removeSpotlight();
    runner_->stopAllActions();
    runner_->removeFromParent();
    removeHand();
    hideTooltip();
    finishLesson();
}

// ---- Kind 5: the hero room ----

void DeckTutorial::showHeroRoomButton() {
    if (map_ == nullptr) return;
    target_ = map_->getHeroRoomButtonPoint();
    setupPresentation();
    step_ = 23;
    showSpotlight(target_, kSmallLight);
    placeHand(target_ + Vec2(-100, -20), false);
    startHandPointing();
}

void DeckTutorial::onOpenHeroRoom(Vec2 p) {
    if (step_ != 23) return;
    hideHand();
    removeSpotlight();
    runLater(0.5f, [this, p] {
        // The light and the hand are offsets from the reported point: an x of 200 puts the light
        // at 350 and the mirrored hand at 460.
        showSpotlight(Vec2(p.x + 150, p.y), kLight);
        placeHand(Vec2(p.x + 260, p.y), true);
        startHandPointing();
        step_ = 24;
    });
}

void DeckTutorial::onHeroSelected(Vec2 p) {
    if (step_ != 24) return;
    hideHand();
    removeSpotlight();
    runLater(0.5f, [this, p] {
        showSpotlight(p, kLight);
        placeHand(p + Vec2(120, -30), true);
        startHandPointing();
        // The same step as the deck lesson's equip button, which is why onHeroRoomDone checks the
        // kind as well.
        step_ = 5;
    });
}

void DeckTutorial::onHeroRoomDone() {
    if (step_ != 5 || kind_ != HeroRoom) return;
    runner_->stopAllActions();
    removeSpotlight();
    removeHand();
    setFlag(&GameSave::setTutorialHeroRoomViewed, true);
    finishLesson();
}

// ---- Kind 6: boosters on the briefing ----

void DeckTutorial::showPlutonium(GVUITooltip* boosterTooltip, Vec2 slotPos) {
    if (kind_ != Boosters) return;
    setupPresentation();
    const Vec2 q = (map_ != nullptr ? map_->getPlutoniumCounterPoint() : Vec2::ZERO) - Vec2(0, 5);
    // The first page explains the counter and waits at step 18 for nextTooltipText; the second
    // gives the gift. The tooltip pointer is held without a reference until then, so its owner
    // must keep it alive that long.
    runPages({engine::Sequence::create(wait(kStepPause), call([this, q] {
                                           showSpotlight(q, kLight);
                                           showTooltipText("TUTORIAL_BOOSTERS_TOOLTIP_PLUTONIUM", q + Vec2(30, -10), q,
                                                           Vec2(0.5f, 1));
                                           ++pageIndex_;
                                           step_ = 18;
                                       }),
                                       nullptr),
              engine::Sequence::create(call([this] {
                                           removeSpotlight();
                                           hideTooltip();
                                           // Goes back to 25 before the gift, because
                                           // giveBoosterGift calls showBoosterToEquip, which
                                           // returns at any other step.
                                           step_ = 25;
                                       }),
                                       wait(kStepPause), call([this, boosterTooltip, slotPos] {
                                           giveBoosterGift(boosterTooltip, slotPos);
                                       }),
                                       nullptr)});
}

void DeckTutorial::giveBoosterGift(GVUITooltip* boosterTooltip, const Vec2& slotPos) {
    if (boosterTooltip != nullptr) boosterTooltip->show(true);
    setFlag(&GameSave::setTutorialMapTooltipBoosters, false);
    GameBoosters::getInstance()->giveTutorialGift();
    // Sent after the gift, so listeners that refresh the counters read the new amounts.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_currencies");
    showBoosterToEquip(slotPos);
    if (boosterTooltip != nullptr) boosterTooltip->setHideOnOutsideTouch(false);
    if (map_ != nullptr) map_->playSound("vl_sfx_ui_booster_buy");
}

void DeckTutorial::showBoosterToEquip(Vec2 p) {
    if (step_ != 25) return;
    showSpotlight(p, kWideLight);
    // Placed at once, but shown only after the short pause, when startHandPointing fades it in.
    placeHand(p + Vec2(-100, -20), false);
    runLater(0.3f, [this] {
        if (hand_ != nullptr) hand_->setVisible(true);
        startHandPointing();
    });
}

void DeckTutorial::onBoosterSlotTouched() {
    if (step_ != 25) return;
    step_ = 26;
    // The bubble is placed from the hand. For a slot at (400, 220) showBoosterToEquip puts the
    // hand at (300, 200); from there the arrow goes to (400, 200), under the slot's centre line,
    // and the bubble to (440, 200).
    const Vec2 at = hand_ != nullptr ? hand_->getPosition() : Vec2::ZERO;
    showTooltipText("TUTORIAL_BOOSTERS_TOOLTIP_2", at + Vec2(140, 0), at + Vec2(100, 0), Vec2(0, 0.5f));
}

void DeckTutorial::onBoosterConfirm() {
    if (step_ != 26) return;
    // Joins the path of the next-stage lesson: onStagePlay ends both from step 17. The light below
    // goes to the point that startBoosterTutorial stored.
    step_ = 17;
    if (tooltip_ != nullptr) tooltip_->hide(false, nullptr);
    hideHand();
    removeSpotlight();
    runLater(kStepPause, [this] {
        showSpotlight(target_, 450);
        if (hand_ != nullptr) hand_->setVisible(true);
        placeHand(target_ + Vec2(140, -50), true);
        startHandPointing();
    });
}

// ---- Kind 7: the world selector ----

void DeckTutorial::onMapsButton() {
    if (step_ != 28) return;
    hideHand();
    removeSpotlight();
    if (map_ != nullptr) map_->unlockPanZoom();
    step_ = 0;
}

// ---- Card predicates ----

bool DeckTutorial::isSkillSelectable(const std::string& key) const {
    // An empty key accepts any skill. Once setSkillKey has named one, only that skill passes, here
    // and in the upgrade step below.
    return step_ == 19 && (skillKey_.empty() || skillKey_ == key);
}

bool DeckTutorial::isSkillUpgradable(const std::string& key) const {
    return step_ == 20 && (skillKey_.empty() || skillKey_ == key);
}

bool DeckTutorial::isTutorialDeckCard(const engine::ValueMap& card, bool slot) {
    if (kind_ == KindTwo) return false;
    const std::string key = engine::valueAt(card, "key").asString();
    // A slot is judged by its key alone and does not touch the remembered tower.
    if (slot) return key == "card_tower_locked";
    // The first unlocked tower asked about becomes the lesson's card, so the order of the
    // questions decides: if A and then B are both unlocked towers, A gets true and B false, and
    // later calls answer the same.
    if (unlockedTowerKey_.empty()) {
        if (CardManager::isTowerType(engine::valueAt(card, "type").asInt()) &&
            CardManager::getInstance()->isCardUnlocked(key)) {
            unlockedTowerKey_ = key;
            return true;
        }
        return false;
    }
    return key == unlockedTowerKey_;
}

bool DeckTutorial::isTutorialTowerCard(const engine::ValueMap& card) {
    // Differs from isTutorialDeckCard in that it refuses during the deck lesson, keeps its own
    // remembered key and accepts a tower without asking whether it is unlocked.
    if (kind_ == Deck) return false;
    const std::string key = engine::valueAt(card, "key").asString();
    if (towerCardKey_.empty()) {
        if (!CardManager::isTowerType(engine::valueAt(card, "type").asInt())) return false;
        towerCardKey_ = key;
        return true;
    }
    return key == towerCardKey_;
}

bool DeckTutorial::isSkillTutorialCard(const engine::ValueMap& card) const {
    // Compares with the card that checkMapTutorials stored when it started the skill lesson.
    return (kind_ == SkillUpgrade || kind_ == KindTwo) && engine::valueAt(card, "key").asString() == skillCardName_;
}
