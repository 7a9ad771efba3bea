/*
 * Builds the pause pop-up, wires its buttons, cover and ad events, and carries out the player's
 * choice on the running stage. The configuration string picks the look in lookOf(), decides
 * whether there is a no button, and is kept so that confirm() can choose between restartStage()
 * and quitStage(). No and a tap outside the panel end in hide(), which undoes the focus push made
 * at the end of init. The stage is looked up when the work runs rather than stored, so each path
 * copes with there being none.
 */
#include "game/hud/GameMenuPauseConfirm.h"

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/core/GVStage.h"
#include "game/hud/EndStageArt.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/GameBoosters.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;

namespace {

constexpr int kTouchBegan = 0;
constexpr int kTouchMoved = 1;
constexpr int kTouchEnded = 2;

struct Look {
    const char* textKey;
    const char* yesFrame;
    const char* backgroundFrame;
};

// "restart" and "exit" share their art and differ in the title; any other string gets the third
// look, which has one button and no captions.
Look lookOf(const std::string& configuration) {
    if (configuration == "restart") {
        return {"UI_INGAME_PAUSE_CONFIRM_TITLE_RESTART", "restart_confirm_buttons_0001.png",
                "restart_confirm_bg.png"};
    }
    if (configuration == "exit") {
        return {"UI_INGAME_PAUSE_CONFIRM_TITLE_EXIT", "restart_confirm_buttons_0001.png",
                "restart_confirm_bg.png"};
    }
    return {"UI_INGAME_PAUSE_CONFIRM_TEXT_EXIT", "play_button.png", "SETTINGS_bg.png"};
}

// Null when nothing is running or the running scene is not a stage; the callers rely on that
// instead of checking the scene's kind.
GVStage* runningStage() {
    return dynamic_cast<GVStage*>(engine::Director::getInstance()->getRunningScene());
}

void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

// `shout`: upper-cased letter by letter and stripped of accents.
void captionButton(GVButton* button, const std::string& key, const engine::Size& over,
                   const engine::Color4B& outline, bool shout) {
    const std::string text = GVUtils::getLocalizedString(key);
    // The caption is centred on `over`, not on the button's measured size: the no button is
    // captioned with the yes button's size.
    engine::Label* caption = GVUtils::createLabel(
        shout ? GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(text)) : text,
        GVUtils::getFontPath("Summer Blaster.otf"), 23, engine::Color3B(30, 3, 3),
        engine::Size(0, 0), over.width / 2, over.height / 2, 0.5f, 0.5f);
    if (caption == nullptr) return;
    caption->enableOutline(outline, 2);
    button->addChild(caption, 1);
}

}  // namespace

GameMenuPauseConfirm* GameMenuPauseConfirm::create(const std::string& configuration,
                                                   Callback onClose) {
    return engine::initAndAutorelease(new GameMenuPauseConfirm(), [&](GameMenuPauseConfirm* menu) {
        // The lambda holds both arguments by reference, so it is good only until create() returns.
        return menu->initWithConfiguration(configuration, std::move(onClose));
    });
}

// The listeners are still null if init stopped early, for instance when the yes button could not
// be made.
GameMenuPauseConfirm::~GameMenuPauseConfirm() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener :
         {adRewardListener_, adErrorListener_, adClosedListener_}) {
        if (listener != nullptr) events->removeEventListener(listener);
    }
}

bool GameMenuPauseConfirm::initWithConfiguration(const std::string& configuration,
                                                 Callback onClose) {
    // Set ahead of the base init so that init already sees the value.
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    EndStageArt::loadSheet();
    setName("GameMenuPauseConfirm");
    onClose_ = std::move(onClose);
    configuration_ = configuration;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2, window.height / 2));
    // Above 7 inches the panel shrinks to 0.9; exactly 7.0 still gives 1.0.
    panelScale_ = GVUtils::getScreenDiagonalInches() > 7.0f ? 0.9f : 1.0f;

    const Look look = lookOf(configuration);
    background_ = EndStageArt::sprite(look.backgroundFrame);
    background_->setScale(panelScale_);
    addChild(background_);
    // This is the unscaled size. Title and buttons are children of the background, so they are
    // laid out in its own space and shrink with it.
    const engine::Size panel = background_->getContentSize();

    title_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString(look.textKey),
        GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 21, engine::Color3B(254, 221, 69),
        engine::Size(200, 0), 1, 1, panel.width * 0.5f, 75, 0.5f, 0.5f);
    // A missing title is tolerated throughout, while a missing button makes init fail.
    if (title_ != nullptr) {
        title_->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        background_->addChild(title_);
    }

    yesButton_ = GVUtils::createButtonAt(
        look.yesFrame, look.yesFrame, look.yesFrame,
        [this](engine::Ref* sender, int type) { onYesTouch(sender, type); },
        "restart_confirm_buttons_0003.png", 0, false, panel.width * 0.5f, 5);
    if (yesButton_ == nullptr) return false;
    yesButton_->setCascadeOpacityEnabled(true);
    background_->addChild(yesButton_, 1);

    // The two-button layout moves the yes button from the middle to the right. On a panel 400 wide
    // it goes from (200, 5) to (287, 25), and the no button mirrors it at (113, 25). Change the 87
    // and the 20 here together with the no button's place below.
    if (configuration == "exit" || configuration == "restart") {
        if (title_ != nullptr) title_->setPositionY(title_->getPositionY() + 18);
        yesButton_->setPosition(yesButton_->getPosition() + Vec2(87, 20));
        const engine::Size yesSize = yesButton_->getContentSize();
        captionButton(yesButton_, "UI_INGAME_PAUSE_CONFIRM_YES", yesSize,
                      engine::Color4B(255, 184, 130, 255), false);
        noButton_ = GVUtils::createButtonAt(
            "restart_confirm_buttons_0002.png", "restart_confirm_buttons_0002.png",
            "restart_confirm_buttons_0002.png",
            [this](engine::Ref* sender, int type) { onNoTouch(sender, type); },
            "restart_confirm_buttons_0003.png", 0, false, panel.width * 0.5f - 87, 25);
        if (noButton_ == nullptr) return false;
        background_->addChild(noButton_, 1);
        captionButton(noButton_, "INGAME_OPTIONS_NO", yesSize,
                      engine::Color4B(253, 230, 95, 255), true);
    }

    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        cover_->setAnchorPoint(Vec2(0, 0));
        // The cover is drawn from the window's corner whatever the menu's place.
        cover_->setPosition(Vec2(getContentSize().width / 2 - getPositionX(),
                                 getContentSize().height / 2 - getPositionY()));
        addChild(cover_, -1);
    }

    // A reward may be granted from a platform thread: only the main thread
    // touches scenes, so the work is queued there. It reaches the running
    // stage, not this pop-up, which may be gone by then.
    auto queue = [](std::function<void()> work) {
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            std::move(work));
    };
    // The same restart as a yes on "restart", but the boosters are cleared only if a stage is
    // found. The queued work captures nothing, so it needs no living pop-up.
    adRewardListener_ = GVUtils::addNodeEventListener(this, "vl_ad_reward", [queue](engine::EventCustom*) {
        queue([] {
            if (GVStage* stage = runningStage()) {
                GameBoosters::getInstance()->clearActiveBoosters(true);
                restartStage(stage);
            }
        });
    });
    // Shared by the error and closed events. If both arrive, the second finds no "ad_alert" and
    // does nothing.
    auto dropAlert = [queue](engine::EventCustom*) {
        queue([] {
            GVStage* stage = runningStage();
            engine::Node* gui = stage != nullptr ? stage->getLayerGUI() : nullptr;
            engine::Node* alert = gui != nullptr ? gui->getChildByName("ad_alert") : nullptr;
            if (alert != nullptr) alert->removeFromParent();
        });
    };
    adErrorListener_ = GVUtils::addNodeEventListener(this, "vl_ad_error", dropAlert);
    adClosedListener_ = GVUtils::addNodeEventListener(this, "vl_ad_closed", dropAlert);

    // Pushed last, after the checks that return false, so a failed init leaves no view behind on
    // the focus stack. noButton_ is null here in the one-button look.
    GVFocusController::getInstance()->pushViewWithContext("confirm", this, noButton_, true);
    return true;
}

// Sound stops before the new scene is made, so on a false return the old stage is still the
// running one, but silent.
bool GameMenuPauseConfirm::restartStage(GVStage* running) {
    if (running == nullptr) return false;
    running->stopMusic();
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->stopAllSounds();
    }
    engine::Scene* next = running->createRestart();
    if (next == nullptr) return false;
    engine::Director::getInstance()->replaceScene(next);
    return true;
}

void GameMenuPauseConfirm::quitStage(GVStage* running) {
    if (running == nullptr) return;
    running->stopMusic();
    engine::ValueMap params = running->getStageParams();
    const engine::ValueMap challenge = running->getChallengeData();
    const auto id = challenge.find("challenge_id");
    // Only a challenge id that is present, not NONE and not zero changes the parameters: 12 adds
    // "menu" and "challenge_id" 12, while 0 leaves the stage's own parameters as they were.
    if (id != challenge.end() && id->second.getType() != engine::Value::Type::NONE &&
        id->second.asInt() != 0) {
        params["menu"] = "missions";
        params["challenge_id"] = id->second.asInt();
    }
    GameBoosters::getInstance()->clearActiveBoosters(true);
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneGameplay, kSceneMap, params, true, true);
    // No scene is replaced here: the loading layer is laid over the stage, which is still running
    // when this returns.
    if (loading != nullptr) running->asNode()->addChild(loading, 10);
}

// Everything except "restart" leaves the stage, the one-button look included. This path does not
// go through hide(), so it does not run the close callback itself.
void GameMenuPauseConfirm::confirm() {
    GVStage* stage = runningStage();
    if (configuration_ == "restart") {
        GameBoosters::getInstance()->clearActiveBoosters(true);
        restartStage(stage);
    } else {
        quitStage(stage);
    }
    playSound("vl_sfx_confirmaction");
}

void GameMenuPauseConfirm::onYesTouch(engine::Ref* /*sender*/, int type) {
    if (type == kTouchBegan) GVUtils::playPressDown(yesButton_);
    if (type == kTouchMoved) GVUtils::scaleOnTouch(yesButton_, 1.0f);
    if (type == kTouchEnded) confirm();
}

void GameMenuPauseConfirm::onNoTouch(engine::Ref* /*sender*/, int type) {
    if (type == kTouchBegan) GVUtils::playPressDown(noButton_);
    if (type == kTouchMoved) GVUtils::scaleOnTouch(noButton_, 1.0f);
    if (type == kTouchEnded) {
        playSound("vl_sfx_back-closebutton");
        hide();
    }
}

void GameMenuPauseConfirm::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr || background_ == nullptr) return;
    // Node space already undoes the panel's scale, so the unscaled content size is the right one
    // to compare with. With a panel 400 wide at 0.9, a tap 190 right of its centre becomes about
    // 211, beyond the half width of 200, and closes the menu. Taps exactly on the edge count as
    // inside.
    const engine::Vec2 at = background_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = background_->getContentSize();
    if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) return;
    hide();
}

void GameMenuPauseConfirm::hide() {
    // A second close request (a tap and a key in the same frame) must not
    // pop another menu's focus view.
    if (hidden_) return;
    // Set before the callback runs, so a callback that calls hide() again returns at once. It is
    // not reset, so a menu closes only once.
    hidden_ = true;
    // The callback or removeFromParent() may drop the last reference; this one keeps the object
    // alive until release() at the end.
    retain();
    GVFocusController* focus = GVFocusController::getInstance();
    const auto& views = focus->getViews();
    // Popped only while this menu is on top, since the call takes whichever view is last.
    if (!views.empty() && views.back() == this) focus->popViewAndRefocus(true);
    if (onClose_) onClose_();
    setVisible(false);
    removeFromParent();
    release();
}
