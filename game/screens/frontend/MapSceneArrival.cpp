// The map's arrival sequence: what the player sees between the end of the
// entry transition and the map taking taps.
#include <algorithm>
#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/AppVersion.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapSounds.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/StageChests.h"
#include "game/screens/frontend/TransitionClouds.h"
#include "game/screens/frontend/UIMapDifficultyIncrease.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/popups/UIMapRewardsMenu.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The times here are seconds. The two extras are added to arrivalDelay_, the wait the stage flags
// have built up: with a delay of 1.2, the lessons are checked at 1.5 and the HUD returns at 1.7.
constexpr float kTutorialCheckExtra = 0.3f;
constexpr float kHudReturnExtra = 0.5f;
constexpr float kMenuDelay = 0.5f;
constexpr float kPortraitWait = 0.5f;
constexpr float kFlightStep = 0.26f;
constexpr float kPortraitLinger = 1.1f;
constexpr float kSelectorResetDelay = 0.5f;
constexpr int kPortraitZ = 3;

void dispatchUpdateCurrencies() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_currencies");
}

// The wait runs as an action of `node`, so the choice of node decides what the pending call lives
// and dies with. Pick one that lives no longer than what the call captures.
void later(engine::Node* node, float delay, std::function<void()> call) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create(std::move(call)), nullptr));
}

// A lookup that leaves the map unchanged: a missing key yields the shared empty value, so callers
// test the type before reading. The reference points into `map` and is good only as long as that
// map.
const Value& at(const ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? engine::emptyValue : found->second;
}

// A bare game object with the body of an animation file that plays one
// animation where it is put, then goes.
void playOnce(engine::Node* parent, const std::string& file, const std::string& animation, const Vec2& at,
              float scale) {
    GVMenuObject* effect = GVMenuObject::createFromFile(file);
    // The effect is decoration, so a file that cannot be loaded is skipped and the caller's
    // sequence goes on.
    if (effect == nullptr) return;
    effect->setPosition(at);
    effect->setScale(scale);
    parent->addChild(effect);
    effect->runAction(engine::Sequence::create(effect->animationStep(animation),
                                               engine::RemoveSelf::create(true), nullptr));
}

}  // namespace

MapScene::~MapScene() {
    // The lessons may already belong to another map by the time this one is destroyed; clearing
    // them without the test would cut that map off.
    if (DeckTutorial::getInstance()->getMap() == this) DeckTutorial::getInstance()->setMap(nullptr);
}

void MapScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    // Alerts and the arrival never both start on one entry.
    if (versionAlertPending) {
        addVersionAlert();
    } else if (cloudAlertPending) {
        addCloudAlert();
    } else {
        playMapMusic();
        // The arrival starts once on either path: here when no chest menu opens, or from the
        // menu's leave callback when one does.
        if (!showStageChests()) startArrivalSequence();
    }
}

bool MapScene::showStageChests() {
    const engine::ValueMap reward = stage_chests::toReward(stage_chests::take());
    if (reward.empty() || mapLayerUI_ == nullptr) return false;
    UIMapRewardsMenu* menu = UIMapRewardsMenu::create(reward);
    if (menu == nullptr) {
        engine::log("MapScene: the won chests cannot be shown");
        return false;
    }
    // The menu lives in this scene's HUD: the scene outlives its call.
    menu->setOnLeave([this] {
        if (mapLayerUI_ != nullptr) mapLayerUI_->showDueTooltips();
        startArrivalSequence();
    });
    mapLayerUI_->addCoverScreen(menu);
    return true;
}

void MapScene::onExit() {
    // The lesson's nodes go with the scene; the lesson must not reach them.
    if (DeckTutorial::getInstance()->getMap() == this) DeckTutorial::getInstance()->setMap(nullptr);
    GVScene::onExit();
}

// The world key completes the sound's name: for "wasteland" it is "map_scene_music_wasteland".
void MapScene::playMapMusic() { map_sounds::play("map_scene_music_" + getMapKey()); }

void MapScene::playWorldOpening() {
    if (mapLayerUI_ == nullptr) return;
    const engine::Size size = mapLayerUI_->getContentSize();
    playOnce(mapLayerUI_, getMapKey() + "_clouds_map_animations.plist", "out", Vec2(size.width / 2, size.height / 2),
             1.0f);
}

// Runs down the chain and stops at the first step that takes the screen. That step's closing
// callback carries the arrival on, so a new step must either return here with such a callback or
// let the rest run.
void MapScene::startArrivalSequence() {
    // A build that is too old ends the arrival for good: no callback is passed on, so flags still
    // pending, announcements and lessons do not follow.
    if (app_version::isOutdated()) {
        engine::log("MapScene: this build (%s) is older than the oldest allowed (%s)", app_version::running().c_str(),
                    app_version::minimum().c_str());
        if (mapLayerUI_ != nullptr) {
            mapLayerUI_->showUpdateGamePopup();
            mapLayerUI_->hideHudImmediately(false);
        }
        return;
    }
    bool dialogueStarted = false;
    if (recentlyWon_) {
        // After a win on stage 7 the lines are looked up under "complete_stage7" and their
        // optional wait under "complete_stage7_delay", inside the map kept for this world. A
        // missing wait counts as 0.
        const std::string key = "complete_stage" + std::to_string(stage_);
        const Value& worldDialogues = at(dialogues_, getMapKey());
        // One arm of the choice is a temporary, so the result is a temporary map that this
        // reference keeps alive to the end of the block. `dialogue` and `delay` below point into
        // it and must not be used beyond that.
        const ValueMap& lines =
            worldDialogues.getType() == Value::Type::MAP ? worldDialogues.asValueMap() : ValueMap();
        const Value& dialogue = at(lines, key);
        if (dialogue.getType() == Value::Type::VECTOR) {
            const Value& delay = at(lines, key + "_delay");
            // Mended: cards or a world still owed are announced once the dialogue ends; the flag walk waits
            // for them, and with them never shown the map kept no flag to tap.
            DialogueSystem::getInstance()->startDialogue(
                dialogue.asValueVector(), false,
                [this] {
                    if (pendingUnlocks_.empty()) {
                        initAfterDialogues();
                    } else {
                        showNextUnlock();
                    }
                },
                delay.getType() == Value::Type::NONE ? 0.0f : delay.asFloat());
            dialogueStarted = true;
        }
    }
    // Done on each arrival that gets past the version check, even while a dialogue is starting.
    CardManager::getInstance()->equipAutoEquipCards();
    // With a dialogue running, the announcements and the offer are left to its closing callback;
    // starting them here too would stack them over it.
    if (!dialogueStarted) {
        if (!pendingUnlocks_.empty()) {
            showNextUnlock();
            return;
        }
        if (shouldOfferIncrease()) {
            offerIncrease();
            return;
        }
    }
    // Reached with a dialogue running or with nothing left to announce or offer. A completion
    // dialogue or an unlock still waiting keeps the lessons back.
    if (hasCompleteDialogue_ || !pendingUnlocks_.empty()) return;
    checkMapLessons();
}

void MapScene::checkMapLessons() {
    // Mended: a rate prompt or offer up hides the HUD, so the lessons wait for its return to aim at its buttons.
    if (arrivalHeld_) {
        lessonCheckDue_ = true;
        return;
    }
    DeckTutorial::getInstance()->checkMapTutorials(arrivalDelay_ + kTutorialCheckExtra);
}

void MapScene::offerIncrease() {
    // Reset before the offer is built, and so even when building fails: initAfterDialogues asks
    // shouldOfferIncrease again, and if the answer stayed true the offer would come back without
    // end.
    GameDifficulty::getInstance()->resetIncreasePopupCounters();
    UIMapDifficultyIncrease* offer = UIMapDifficultyIncrease::create();
    if (offer == nullptr) {
        engine::log("MapScene: the difficulty offer could not be built; the map goes on");
        initAfterDialogues();
        return;
    }
    offer->setOnClose([this] { initAfterDialogues(); });
    // A child of the scene at the highest z-order, so it also covers the HUD; the HUD is then told
    // of it as a cover screen.
    addChild(offer, INT_MAX);
    if (mapLayerUI_ != nullptr) mapLayerUI_->registerCoverScreen(offer);
}

// Written to be entered several times, since each prompt calls it again on closing. With both
// prompts due, the first call shows the rate prompt, the second the offer, and the third rebuilds
// the flags and returns the HUD.
void MapScene::initAfterDialogues() {
    if (ratePromptDue_ && !ratePromptShown_ && mapLayerUI_ != nullptr) {
        // Set before the prompt opens, so the call made by its closing gets past this branch.
        ratePromptShown_ = true;
        arrivalHeld_ = true;
        mapLayerUI_->showRateMePopup([this] { initAfterDialogues(); });
        mapLayerUI_->hideHudImmediately(true);
        return;
    }
    if (shouldOfferIncrease()) {
        // Set before the offer is built: a failed build calls this method again from inside
        // offerIncrease, which clears the flag. Setting it afterwards would leave the lessons held
        // with nothing on screen to release them.
        arrivalHeld_ = true;
        offerIncrease();
        if (mapLayerUI_ != nullptr) mapLayerUI_->hideHudImmediately(true);
        return;
    }
    arrivalHeld_ = false;
    completeFlagsAndReturnHud();
    // Comes after the flags, whose walk can lengthen arrivalDelay_, because the lessons' own wait
    // is counted from that value.
    if (lessonCheckDue_) {
        lessonCheckDue_ = false;
        checkMapLessons();
    }
}

void MapScene::completeFlagsAndReturnHud() {
    hasCompleteDialogue_ = false;
    // -1 means that no flag was kept back for after the dialogues.
    if (pendingFlagStage_ != -1) {
        addStageFlags(pendingFlagStage_);
        if (stage_ == 0 && zoomStage_ > 0) {
            // zoomScale_ is a share of the camera's largest scale: 0.5 with a maximum of 3 gives a
            // scale of 1.5.
            panZoomLayer_->setScale(zoomScale_ * panZoomLayer_->getMaxScale());
            centreCamera(zoomPosition_);
        }
    }
    if (mapLayerUI_ == nullptr) return;
    // The HUD is hidden first and each branch below schedules what comes next: its return after
    // the clouds, the world selector, or its return after the flags' delay.
    mapLayerUI_->hideHudImmediately(true);
    MapLayerUI* hud = mapLayerUI_;
    GameSave* save = GameSave::getInstance();
    if (save->getTutorialFirstMap()) {
        cloudsRunning_ = true;
        if (TransitionClouds* clouds = TransitionClouds::create()) addChild(clouds);
        // Cleared and saved as the clouds start, not when they end, so leaving the game midway
        // does not bring the first visit back.
        save->setTutorialFirstMap(false);
        save->setSavePending(true);
        save->save();
        later(this, arrivalDelay_, [this, hud] {
            hud->showUnlockTooltips(true);
            cloudsRunning_ = false;
            dispatchUpdateCurrencies();
        });
    } else if (menu_ == "map_selection") {
        later(hud, kMenuDelay, [hud] {
            hud->pushMenu(UIMapSelection::create(), 0);
            dispatchUpdateCurrencies();
        });
    } else {
        later(this, arrivalDelay_ + kHudReturnExtra, [hud] {
            // Mended: the missions opened on the way back from a mission stay over a hidden HUD,
            // whose return would bring its enabled buttons over the open menu; closing it brings the HUD.
            if (hud->getMenuStack().empty()) hud->showUnlockTooltips(true);
            dispatchUpdateCurrencies();
        });
    }
    // Not a fourth branch: "missions" has already gone through the first-visit or the plain return
    // above, and the screen is opened in addition.
    if (menu_ == "missions") openMissionsLater();
}

void MapScene::openMissionsLater() {
    MapLayerUI* hud = mapLayerUI_;
    const Value& challenge = at(params_, "challenge_id");
    // Without a "challenge_id" the missions screen is given 0.
    const int challengeId = challenge.getType() == Value::Type::NONE ? 0 : challenge.asInt();
    // The missions screen scrolls to the mission just played.
    later(this, kMenuDelay, [hud, challengeId] { hud->pushMenu(VLUIMapMissions::create(challengeId), 0); });
}

// ---- Announcements ----

GVUIMapMenu* MapScene::getNewCardPopup() const {
    // Null can come about in two ways: the handle has expired, or the pointer it holds is null.
    // Ask again at each use instead of keeping the result.
    const auto popup = newCardPopup_.lock();
    return popup ? *popup : nullptr;
}

void MapScene::setNewCardPopup(GVUIMapMenu* popup) {
    if (popup == nullptr) {
        newCardPopup_.reset();
        return;
    }
    newCardPopup_ = popup->getWeakHandle();
}

// Acts as its own continuation: the pop-up's closing calls it again, and the call that finds the
// list empty lets the map go on.
void MapScene::showNextUnlock() {
    newCardPopup_.reset();
    if (pendingUnlocks_.empty()) {
        // This must precede the lesson check: it may open a prompt and set arrivalHeld_, which
        // makes checkMapLessons postpone itself.
        initAfterDialogues();
        checkMapLessons();
        return;
    }
    NewCardScreenPopup* popup = NewCardScreenPopup::create();
    if (popup == nullptr) {
        engine::log("MapScene: the announcement pop-up could not be built; %zu unlocks go unannounced",
                    pendingUnlocks_.size());
        // Emptied before the call below, which would otherwise try to build the same pop-up again
        // without end.
        pendingUnlocks_.clear();
        showNextUnlock();
        return;
    }
    newCardPopup_ = popup->getWeakHandle();
    // A world on its own has a separate announcement, and its key stays in the list until
    // onNewMapAnnounced clears it. A world followed by cards takes the general route below with an
    // extra callback for the world.
    if (pendingUnlocks_.size() == 1 && isMapKey(pendingUnlocks_.front())) {
        // The waits start again from zero, so that flags walked after the announcement add just
        // their own delays.
        arrivalDelay_ = 0;
        popup->showNewMap(GameWorlds::getInstance()->getNewWorld(), [this] { onNewMapAnnounced(); });
        return;
    }
    if (isMapKey(pendingUnlocks_.front())) {
        arrivalDelay_ = 0;
        popup->setOnMapShown([this] { onNewMapAnnounced(); });
    }
    // The pop-up gets a copy because the member is emptied before it opens; its closing call then
    // finds nothing left and ends the announcements.
    const std::vector<std::string> unlocks = pendingUnlocks_;
    pendingUnlocks_.clear();
    popup->showUnlocks(unlocks, [this] { showNextUnlock(); });
}

void MapScene::onNewMapAnnounced() {
    newCardPopup_.reset();
    if (getMapKey() == "wasteland") {
        startMapSelectionLesson();
        return;
    }
    DeckTutorial::getInstance()->startNewMapTutorial();
    // A world announced alone is still listed at this point; left there, it would count as owed
    // and be announced again.
    pendingUnlocks_.clear();
    animateNewMapUnlockWithCallbackAction([this] { showMapSelector(); });
}

void MapScene::startMapSelectionLesson() {
    // Mended: the rate prompt opened under the lesson's shade; the lesson and the portrait wait for it to close.
    if (ratePromptDue_ && !ratePromptShown_ && mapLayerUI_ != nullptr) {
        ratePromptShown_ = true;
        arrivalHeld_ = true;
        if (newMapPortrait_ != nullptr) newMapPortrait_->setVisible(false);
        mapLayerUI_->showRateMePopup([this] {
            arrivalHeld_ = false;
            if (newMapPortrait_ != nullptr) newMapPortrait_->setVisible(true);
            // Starts over from the top; ratePromptShown_ is set by now, so this second pass goes
            // straight to the lesson.
            startMapSelectionLesson();
        });
        mapLayerUI_->hideHudImmediately(true);
        return;
    }
    DeckTutorial::getInstance()->showMapSelection(stage_ != 0 ? 1.0f : 4.0f, stage_);
    pendingUnlocks_.clear();
    animateNewMapUnlockWithCallbackAction([this] { initAfterDialogues(); });
}

void MapScene::createNewMapPortrait() {
    // The old portrait goes first because its exit callback nulls newMapPortrait_; removed after
    // the new one was assigned, it would wipe out the new pointer.
    if (newMapPortrait_ != nullptr) newMapPortrait_->removeFromParent();
    newMapPortrait_ = engine::Sprite::createWithSpriteFrameName("big_portraits_Map_0005.png");
    if (newMapPortrait_ == nullptr) {
        engine::log("MapScene: no frame \"big_portraits_Map_0005.png\"; the new world flies without a portrait");
        // An empty sprite still carries the flight's actions, among them the callback that lets
        // the arrival go on.
        newMapPortrait_ = engine::Sprite::create();
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    newMapPortrait_->setAnchorPoint(Vec2(0.5f, 0.5f));
    newMapPortrait_->setPosition(Vec2(window.width / 2 - 1, window.height / 2 - 8));
    // Cancels the wide-screen factor: at a factor of 1.25 the portrait is scaled to 0.8.
    newMapPortrait_->setScale(1.0f / GVUtils::getWideScreenScale());
    // Cleared when it leaves the scene, by the flight's end or with the scene.
    newMapPortrait_->setOnExitCallback([this] { newMapPortrait_ = nullptr; });
    addChild(newMapPortrait_, kPortraitZ);
}

Vec2 MapScene::toScene(const Vec2& world) const { return convertToNodeSpace(world); }

// One sequence on the portrait: the callback, a wait of 0.5, two flight steps of 0.26, the sparks,
// a linger of 1.1 and the removal, about 2.1 seconds in all. A portrait already on screen is
// reused.
void MapScene::animateNewMapUnlockWithCallbackAction(const std::function<void()>& callback) {
    if (newMapPortrait_ == nullptr) createNewMapPortrait();
    MapLayerUI* hud = mapLayerUI_;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const Vec2 from(window.width / 2, window.height / 2);
    const Vec2 mapsButton = hud != nullptr ? hud->getMapsButtonWorldPosition() : Vec2::ZERO;
    newMapPortrait_->runAction(engine::Sequence::create(
        engine::CallFunc::create(callback), engine::CallFunc::create([hud] {
            // Follows the callback because the map selection lesson passes initAfterDialogues,
            // which hides the HUD; the maps button has to be back before the portrait reaches it.
            if (hud == nullptr) return;
            hud->showUnlockTooltips(false);
            hud->dismissUnlockTooltips();
        }),
        engine::DelayTime::create(kPortraitWait), getMovementNewMapAnimation(from, toScene(mapsButton) + Vec2(0, 120)),
        engine::CallFunc::create([hud] {
            if (hud == nullptr) return;
            // The button is measured again at landing, this time in the HUD's own space, where the
            // sparks are placed. A button at (900, 60) puts them at (850, 135).
            const Vec2 button = hud->convertToNodeSpace(hud->getMapsButtonWorldPosition());
            playOnce(hud, "lvlupfx_animations.plist", "sparks", button + Vec2(-50, 75), 0.5f);
            hud->highlightMapsButton();
        }),
        engine::DelayTime::create(kPortraitLinger), engine::RemoveSelf::create(true), nullptr));
}

// The portrait first backs away from its goal by a quarter of the distance, then flies there while
// shrinking to nothing. From (400, 300) to (800, 100) it moves by (-100, 50) before the flight.
// `from` gives just the direction and length of that step; the node starts from wherever it
// stands.
engine::ActionInterval* MapScene::getMovementNewMapAnimation(Vec2 from, Vec2 to) {
    return engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(kFlightStep, (from - to) * 0.25f), 2.0f),
        engine::Spawn::create(engine::MoveTo::create(kFlightStep, to), engine::ScaleTo::create(kFlightStep, 0.0f),
                              engine::CallFunc::create([] { map_sounds::play("ui_booster_effect_out_1"); }),
                              nullptr),
        nullptr);
}

void MapScene::showMapSelector() {
    float wait = 4.5f;
    // The selector waits longer after a stage, and longest when the new world is "underground";
    // with stage_ at 0 the 4.5 seconds stand.
    if (stage_ != 0) wait = GameWorlds::getInstance()->getNewWorld() == "underground" ? 7.5f : 5.5f;
    MapLayerUI* hud = mapLayerUI_;
    if (hud == nullptr) {
        initAfterDialogues();
        return;
    }
    // The arrival goes on at once and the selector opens over it after the wait. The new-world
    // lesson begun in onNewMapAnnounced is reset half a second after that, when the selector has
    // already been pushed.
    hud->runAction(engine::Sequence::create(
        engine::CallFunc::create([this] { initAfterDialogues(); }), engine::DelayTime::create(wait),
        engine::CallFunc::create([hud] {
            hud->pushMenu(UIMapSelection::create(), 0);
            dispatchUpdateCurrencies();
        }),
        engine::DelayTime::create(kSelectorResetDelay),
        engine::CallFunc::create([] { DeckTutorial::getInstance()->reset(); }), nullptr));
}
