/*
 * Builds the title screen and runs its life on stage. init plays the logo intro or waits half a
 * second, and both ways lead to onIntroFinished; continueToMain then holds until the platform gate
 * opens or its attempts run out, and endMain builds the scenery, logo and buttons. A save restore
 * takes a side path: the confirmation of its alert ends the intro and calls endMain itself.
 * hideMainScreen and showMainScreen shrink, fade and bring back what endMain built, and
 * mainScreenActive tells the access point code which of the two states holds.
 */
#include "game/screens/frontend/MainMenu.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/Bridges.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/screens/saves/SaveSlotsMenu.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/services/ServiceAchievements.h"
#include "game/services/ServicesController.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The restore alert lies over the processing cover, and the opening doors over both.
constexpr int kProcessingCoverZ = 5;
constexpr int kRestoreAlertZ = 6;
constexpr int kOpeningDoorsZ = 120;
// The access point sits in the bottom trailing corner of the screen.
constexpr int kAccessPointCorner = 3;

// One client for the whole process, kept outside the menu so that it can be set before a menu
// exists and outlives it. Its callbacks may be empty, so each is tested before it is called.
MainMenu::RestoreClient& restoreClient() {
    static MainMenu::RestoreClient client;
    return client;
}

bool restoreBusy() { return restoreClient().isBusy && restoreClient().isBusy(); }

// Silent when the sound engine has not been created yet; playing a sound here does not create it.
void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

Vec2 windowCentre() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return Vec2(size.width / 2, size.height / 2);
}

engine::ActionInterval* cubicOut(engine::ActionInterval* action) {
    return engine::EaseCubicActionOut::create(action);
}

// Game Center, when the platform has it; it may still be signed out.
ServiceAchievements* gameCenter() {
    // The cast gives null for a missing service as well as for one of another type, so callers
    // test the pointer.
    return dynamic_cast<ServiceAchievements*>(
        ServicesController::getInstance()->getService(ServiceAchievements::kType));
}

void showAccessPointIfSignedIn() {
    ServiceAchievements* service = gameCenter();
    if (service != nullptr && service->isAvailable()) service->showAccessPoint(kAccessPointCorner);
}

void hideAccessPoint() {
    if (ServiceAchievements* service = gameCenter()) service->hideAccessPoint();
}

ValueMap colour(int r, int g, int b) {
    return ValueMap{{"r", Value(r)}, {"g", Value(g)}, {"b", Value(b)}};
}

}  // namespace

void MainMenu::setRestoreClient(RestoreClient client) { restoreClient() = std::move(client); }

MainMenu* MainMenu::create(bool skipIntro, bool openDoors) {
    return engine::initAndAutorelease(new MainMenu(), [&](MainMenu* menu) {
        return menu->init(skipIntro, openDoors);
    });
}

// onExit deletes the object and clears the pointer; this covers a menu that was built but did not
// go on stage.
MainMenu::~MainMenu() { delete cloudSync; }

bool MainMenu::init(bool skipTheIntro, bool openDoors) {
    if (!engine::Scene::init()) return false;
    setName("MainMenu");
    // Kept for endMain, which runs later and chooses the logo's entrance by it.
    openDoorsOnEnter = openDoors;
    if (openDoors) {
        // The false argument asks for the opening form. If no layer can be made, the menu simply
        // appears without doors.
        if (auto* doors = GVLoadingLayer::create(kSceneNone, kSceneNone, {}, false, true)) {
            addChild(doors, kOpeningDoorsZ);
        }
    }
    background = engine::LayerColor::create(engine::Color4B(25, 17, 14, 255), 2048, 2048);
    addChild(background);

    introRoot = engine::Sprite::create();
    introRoot->setPosition(windowCentre());
    introRoot->setCascadeOpacityEnabled(true);
    addChild(introRoot);

    if (skipTheIntro) {
        // introLogo stays null on this path, so the key listener below finds no intro to skip.
        introRoot->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { onIntroFinished(); })));
    } else {
        playSound("vl_sfx_quillmarkLogoCustom");
        introGlow = GVMenuObject::createWithSkeleton("SplashQMGlow");
        introGlow->setPosition(Vec2(0, 15));
        introRoot->addChild(introGlow);
        introGlow->runAction(engine::Sequence::create(
            introGlow->animationStep("anim_glow_intro"),
            GVFadeOut::create(1.0f), engine::RemoveSelf::create(true)));

        introLogo = GVMenuObject::createWithSkeleton("SplashQMLogo");
        introLogo->setPosition(Vec2(0, 15));
        introRoot->addChild(introLogo);
        // The logo's sequence alone reports the end of the intro; the glow's just removes its
        // node. The callback stands before RemoveSelf, so introLogo is cleared while the node
        // still exists.
        introLogo->runAction(engine::Sequence::create(
            introLogo->animationStep("anim_logo_intro"),
            GVFadeOut::create(1.0f), engine::CallFunc::create([this] { onIntroFinished(); }),
            engine::RemoveSelf::create(true)));

        const Value launches = GameSave::getInstance()->getOption("launch_count");
        // Skipping is allowed from the second launch on: no stored count, or a count of 1, keeps
        // the full intro, and 2 allows the skip.
        canSkipIntro = launches.getType() != Value::Type::NONE && launches.asInt() > 1;

        engine::EventDispatcher* dispatcher = getEventDispatcher();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // The intro takes the touch even when skipIntro refuses it, so nothing beneath reacts.
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            if (introLogo != nullptr) skipIntro();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(touches, introLogo);
        auto* controller = engine::EventListenerController::create();
        controller->onKeyDown = [this](engine::Controller*, int, engine::Event* event) {
            if (introLogo == nullptr) return;
            // The key press is used up here even when the intro may not be skipped.
            event->stopPropagation();
            skipIntro();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(controller, introLogo);
    }

    scheduleUpdate();
    // Repeated each second because the player may sign in while the menu is already open.
    schedule([this](float dt) { updateAccessPoint(dt); }, 1.0f, "updateAccessPoint");

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (introLogo != nullptr) skipIntro();
        if (static_cast<int>(code) == kBackKey) onBackKey();
    };
    // Bound to the menu and not to the logo, since the back key is still needed once the intro has
    // gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);

    alert_presenter::install();
    // Owned by the menu through a plain pointer; onExit or the destructor deletes it.
    cloudSync = new SaveSlotsCloudSync();
    cloudSync->sync(true, nullptr);
    return true;
}

void MainMenu::onBackKey() {
    // One press closes one menu: an open currentMenu hides first and leaves the slots menu for the
    // next press. Once a slot is selected, the key no longer hides the slots menu.
    if (currentMenu != nullptr) {
        currentMenu->hide();
    } else if (!slotSelected && saveSlotsMenu != nullptr) {
        saveSlotsMenu->hide();
    }
}

void MainMenu::skipIntro() {
    // introSkipping turns away a second tap, which would otherwise start the half-second fade
    // afresh.
    if (introLogo == nullptr || !canSkipIntro || introSkipping) return;
    introSkipping = true;
    // The running sequences must stop first: the logo's own would otherwise reach its callback too
    // and report the end of the intro a second time.
    introLogo->stopAllActions();
    if (introGlow != nullptr) introGlow->stopAllActions();
    introLogo->runAction(engine::Sequence::create(
        GVFadeOut::create(0.5f), engine::CallFunc::create([this] { onIntroFinished(); }),
        engine::RemoveSelf::create(true)));
    if (introGlow != nullptr) {
        introGlow->runAction(
            engine::Sequence::create(GVFadeOut::create(0.5f), engine::RemoveSelf::create(true)));
    }
}

void MainMenu::onIntroFinished() {
    // The input listeners test introLogo, so clearing it ends skipping before the logo's node
    // removes itself.
    introLogo = nullptr;
    introGlow = nullptr;
    continueToMain();
}

void MainMenu::continueToMain() {
    if (restoreBusy()) {
        // The main screen comes from the restore alert's confirmation.
        if (restoreClient().apply) restoreClient().apply();
        return;
    }
    // The platform side says when it is ready: asked once a second, and
    // passed after the fifth time.
    ++platformGateAttempts_;
    // The counter is raised before this test, so with a gate that stays shut the calls at about 0,
    // 1, 2 and 3 seconds wait, and the fifth, at about 4 seconds, goes on.
    if (!BridgeGate::getInstance()->isReady() && platformGateAttempts_ < 5) {
        // Once, a second from now; unscheduled with the menu's own timers.
        getScheduler()->schedule([this](float) { continueToMain(); }, this, 0.0f, 0, 1.0f,
                                 !isRunning(), "platform_gate");
        return;
    }
    endMain();
}

void MainMenu::update(float /*dt*/) {
    // Waits while a restore is busy and then starts the check once: the flag drops before the
    // call, so later frames return at the first test.
    if (!restoreCheckPending || restoreBusy()) return;
    restoreCheckPending = false;
    if (restoreClient().start) restoreClient().start();
}

void MainMenu::showProcessing() {
    if (processingCover != nullptr) return;
    // Pausing comes before the cover is added, so the cover and its label are not among the paused
    // nodes. A running intro stands still from here until resumeAfterProcessing.
    GVUtils::pauseRecursive(this);
    processingCover = QMCoverLayer::create(nullptr);
    if (processingCover == nullptr) return;
    processingCover->setAnchorPoint(Vec2(0, 0));
    addChild(processingCover, kProcessingCoverZ);
    const Vec2 centre = windowCentre();
    engine::Label* label = GVUtils::createLabel(
        GVUtils::getLocalizedString("PROCESSING"), GVUtils::getFontPath("Freeroad Bold.ttf"), 22,
        engine::Color3B(255, 255, 255), engine::Size(0, 0), centre.x, centre.y, 0.5f, 0.5f);
    if (label != nullptr) {
        // The cover is drawn from its own origin, far below the window's.
        label->setPosition(processingCover->convertToNodeSpace(centre));
        processingCover->addChild(label);
    }
}

void MainMenu::resumeAfterProcessing() { GVUtils::resumeRecursive(this); }

void MainMenu::addRestoreAlert(const std::string& textKey) {
    restoreAlert_ = textKey;
    const ValueMap config{
        {"text_key", Value(textKey)},
        {"text_width", Value(350)},
        {"text_position_y", Value(115)},
        {"force_confirm", Value(true)},
        {"container_sprite", Value("missions_popup_container.png")},
        {"close_sprite", Value("asst_close_btn.png")},
        {"close_sprite_hover", Value("asst_close_btn_hover.png")},
        {"ok_sprite", Value("missions_popup_price_button.png")},
        {"text_color", Value(colour(254, 221, 69))},
        {"button_ok_color", Value(colour(1, 1, 0))},
        {"button_ok_color_outline", Value(colour(253, 230, 95))},
        {"text_font", Value("Freeroad Bold Italic.ttf")},
        {"text_font_size", Value(19)},
        {"button_ok_font_size", Value(24)},
        {"button_ok_font", Value("Summer Blaster.otf")},
        {"close_button_offset_x", Value(-24)},
        {"close_button_offset_y", Value(-19)},
        {"show_close", Value(false)},
    };
    UIAlertPopup* popup = UIAlertPopup::create(
        config,
        [] {
            // The menu is looked up when the alert is confirmed and is not captured, since another
            // scene may be running by then. Without a processing cover there is no wait to end,
            // and nothing happens.
            auto* menu =
                dynamic_cast<MainMenu*>(engine::Director::getInstance()->getRunningScene());
            if (menu == nullptr || menu->processingCover == nullptr) return;
            menu->processingCover->removeFromParentAndCleanup(true);
            menu->processingCover = nullptr;
            // A failed request can be answered before the intro is over: the
            // intro then ends here, or it would build the main screen again.
            const auto endIntro = [](GVMenuObject*& intro) {
                // Takes the member pointer by reference, so the menu's own field is cleared and
                // the skip listeners see that the intro is over.
                if (intro == nullptr) return;
                intro->stopAllActions();
                intro->removeFromParent();
                intro = nullptr;
            };
            endIntro(menu->introLogo);
            endIntro(menu->introGlow);
            menu->resumeAfterProcessing();
            // Goes straight to the main screen without asking the platform gate.
            menu->endMain();
        },
        nullptr);
    if (popup != nullptr) addChild(popup, kRestoreAlertZ);
}

void MainMenu::endMain() {
    if (menuFront != nullptr) return;  // built once
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("main_menu_music");
    }
    // The scenery is added after the background and at order 0; raising the background to 10 keeps
    // it in front, and its fade then uncovers the screen.
    background->setLocalZOrder(10);
    background->runAction(engine::FadeOut::create(0.266f));

    const Vec2 centre = windowCentre();
    baseScale = GVUtils::getWideScreenScale();
    // The size the scenery shrinks to when hideMainScreen makes way for a menu: a base of 1.0
    // gives 0.9.
    zoomedScale = baseScale * 0.9f;
    menuBack = GVMenuObject::createWithSkeleton("main_menu_back");
    menuFront = GVMenuObject::createWithSkeleton("main_menu_front");
    for (GVMenuObject* scenery : {menuBack, menuFront}) {
        scenery->setPosition(centre);
        scenery->setScale(baseScale);
        addChild(scenery);
        // Plays "intro" once and then loops. The callback holds a plain pointer to the very node
        // that runs the action, so it does not fire once that node is gone.
        scenery->runAction(engine::Sequence::create(
            scenery->animationStep("intro"),
            engine::CallFunc::create([scenery] { scenery->playAnimation("loop_01", true); })));
    }

    menuLogo = GVMenuObject::createWithSkeleton("menulogo");
    menuLogo->setPosition(logoPosition);
    const float aspect = GVUtils::getFrameAspect().first;
    if (aspect > 0.68f && aspect < 0.75f) {
        menuLogo->setScale(1.2f / aspect);
    } else if (aspect < 0.68f) {
        menuLogo->setScale(0.68f);
    } else {
        menuLogo->setScale(0.75f);
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        // showMainScreen ends the logo's drop at this point: a window 640 high gives y = 640 * 0.5
        // * 0.6 = 192.
        logoPosition = Vec2(0, window.height * 0.5f * 0.6f);
    }
    menuFront->addChild(menuLogo);

    const Vec2 corner = GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorBottom, 30, 30);
    accessPointButton = GVUtils::createInvisibleButton(corner.x, corner.y);
    if (accessPointButton != nullptr) {
        accessPointButton->setOpacity(100);
        // Hidden until showMainScreen or updateAccessPoint reveals it.
        accessPointButton->setVisible(false);
        accessPointButton->setOnFocusChanged([this](GVFocus*, bool gained) {
            accessPointButton->setOpacity(gained ? 255 : 50);
        });
        accessPointButton->setOnClick([this](GVFocus*) {
            ServiceAchievements* service = gameCenter();
            // The conditions are read at the click, because the sign-in state and the Game Center
            // view can change while the button exists.
            if (mainScreenActive && service != nullptr && service->isAvailable() &&
                service->supportsAccessPoint() && !service->isPresentingGameCenter()) {
                service->triggerAccessPoint();
            }
        });
        addChild(accessPointButton);
    }
    // When the logo makes its long entrance, showMainScreen is not called from here; this flag
    // lets the one-second timer bring up the access point instead.
    mainScreenActive = true;

    buildInputPanel();

    // Behind opening doors the logo makes the short drop of showMainScreen; otherwise it plays its
    // longer entrance with sounds.
    if (openDoorsOnEnter) {
        showMainScreen();
    } else {
        playSound("vl_sfx_main_menu_logo_in");
        GVMenuObject* logo = menuLogo;
        logo->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.4f),
            logo->animationStep("start"),
            engine::CallFunc::create([logo] { logo->playAnimation("loop", true); })));
        engine::Action* engineSound = engine::Sequence::create(
            engine::DelayTime::create(1.5f),
            engine::CallFunc::create([] { playSound("vl_sfx_main_menu_logo_startEngine"); }));
        // The tag lets hideMainScreen cancel the engine sound when the player presses start before
        // its 1.5 seconds are over.
        engineSound->setTag(kLogoDropActionTag);
        logo->runAction(engineSound);
    }

    startButton = GVButton::create("Start_button0001.png", "Start_button0001.png",
                                   "Start_button0001.png", "Start_button0002.png", -1,
                                   engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (startButton != nullptr) {
        // Placed in the space of menuFront, so the button shrinks and grows with the scenery. The
        // settings button is a child of the menu and keeps its size.
        startButton->setPosition(Vec2(0, -208));
        startButton->setCascadeOpacityEnabled(true);
        startButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                onStartButton(sender, type);
            });
        const engine::Size size = startButton->getContentSize();
        if (engine::Label* caption = GVUtils::createLabelWithShadow(
                GVUtils::getLocalizedString("MAIN_BUTTON_START"),
                GVUtils::getFontPath("Summer Blaster.otf"), 32, engine::Color3B(243, 159, 25),
                engine::Color3B(249, 231, 117), engine::Color4B(255, 243, 191, 255),
                engine::Size(size.width - 16, size.height), 0, size.width / 2 - 4,
                size.height / 2 + 6, 1)) {
            startButton->addChild(caption, 1000);
        }
        menuFront->addChild(startButton);
    }

    GVFocusController* focus = GVFocusController::getInstance();
    focus->reset();
    // Receives the start button as an argument, so this has to follow its creation.
    focus->setRootView("default", this, startButton, true);

    const Vec2 settingsAt = GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorTop, 35, 35);
    settingsButton = GVButton::create("asst_settings_menu_button0001.png",
                                      "asst_settings_menu_button0001.png",
                                      "asst_settings_menu_button0001.png",
                                      "asst_settings_button_hover.png", -1,
                                      engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (settingsButton != nullptr) {
        settingsButton->setPosition(settingsAt);
        settingsButton->setCascadeOpacityEnabled(true);
        settingsButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                onSettingsButton(sender, type);
            });
        addChild(settingsButton);
    }
}

void MainMenu::buildInputPanel() {
    inputPanel_ = engine::ui::Scale9Sprite::createWithSpriteFrameName("supp_input_bg.png");
    if (inputPanel_ == nullptr) {
        engine::log("MainMenu: no input panel image; the panel is left out");
        return;
    }
    inputPanel_->setCapInsets(engine::Rect(30, 30, 60, 60));
    inputPanel_->setCascadeOpacityEnabled(true);
    addChild(inputPanel_);
    auto* icons = engine::Node::create();
    icons->setCascadeOpacityEnabled(true);
    float offset = 40;
    float tallest = 0;
    for (const char* name : {"supp_input_joystick.png", "supp_input_touch.png"}) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(name);
        // A missing icon takes no room, since the offset grows after this test.
        if (icon == nullptr) continue;
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setOpacity(120);
        icon->setCascadeOpacityEnabled(true);
        icon->setPosition(Vec2(offset, 0));
        icons->addChild(icon);
        offset += icon->getContentSize().width + 40;
        tallest = std::max(tallest, icon->getContentSize().height);
    }
    // Icons 100 and 80 wide and 60 high move the offset from 40 to 180 to 300, so the panel
    // becomes 300 by 100, with 40 left free on both sides.
    const engine::Size size(offset, tallest + 40);
    inputPanel_->setContentSize(size);
    // Cut to a whole number, so an odd height does not put the icons on half a unit: 101 gives 50.
    icons->setPosition(Vec2(0, static_cast<float>(static_cast<int>(size.height / 2))));
    inputPanel_->addChild(icons);
    inputPanel_->setScale(0.5f);
    // At scale 0.5 half the shown width is a quarter of the full one: for 300 by 100 the centre
    // lies 75 + 20 from the left and 25 + 20 from the top, which leaves a margin of 20.
    inputPanel_->setPosition(GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop,
                                                          size.width / 4 + 20,
                                                          size.height / 4 + 20));
    inputPanel_->setOpacity(0);
    // The panel can be dismissed once its fade-in has ended; a press made earlier leaves it in
    // place.
    inputPanel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kInputPanelDelay), GVFadeIn::create(kInputPanelFadeIn),
        engine::CallFunc::create([this] { inputPanelDismissable = true; })));

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Unlike the intro's listener, this one does not ask to swallow touches, so the tap that
    // dismisses the panel can still press a button.
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        dismissInputPanel();
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, inputPanel_);
    auto* controller = engine::EventListenerController::create();
    controller->onKeyDown = [this](engine::Controller*, int, engine::Event*) { dismissInputPanel(); };
    dispatcher->addEventListenerWithSceneGraphPriority(controller, inputPanel_);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) {
        dismissInputPanel();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, inputPanel_);
}

void MainMenu::dismissInputPanel() {
    if (!inputPanelDismissable || inputPanel_ == nullptr) return;
    inputPanelDismissable = false;
    inputPanel_->stopAllActions();
    // The member is cleared at once because the node removes itself after the fade; the guard
    // above then turns away further input during that half second.
    engine::Node* panel = inputPanel_;
    inputPanel_ = nullptr;
    panel->runAction(engine::Sequence::create(GVFadeOut::create(0.5f), engine::RemoveSelf::create(true)));
}

void MainMenu::showMainScreen() {
    // Null until endMain has run. endMain makes both scenery nodes before the logo, so this one
    // test covers them too.
    if (menuLogo == nullptr) return;
    menuLogo->setOpacity(0);
    menuLogo->setPosition(logoDropPosition);
    for (GVMenuObject* scenery : {menuBack, menuFront}) {
        scenery->runAction(cubicOut(engine::ScaleTo::create(0.2f, baseScale)));
    }
    // Ends an entrance or fade-out still in progress, which would work against the actions started
    // below. It has to come before them, or it would stop them as well.
    menuLogo->stopAllActions();
    GVMenuObject* logo = menuLogo;
    logo->runAction(GVFadeIn::create(0.4f));
    // Falls 10 below its place, rises 5 above it and settles: for a resting y of 192 the stops are
    // 182, 197 and 192. The moves take 0.4 seconds together, as long as the fade-in.
    logo->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, logoPosition + Vec2(0, -10)),
        engine::MoveTo::create(0.1f, logoPosition + Vec2(0, 5)),
        engine::MoveTo::create(0.1f, logoPosition),
        engine::CallFunc::create([logo] { logo->playAnimation("loop", true); })));
    if (startButton != nullptr) startButton->runAction(cubicOut(engine::FadeIn::create(0.2f)));
    mainScreenActive = true;
    if (accessPointButton != nullptr) accessPointButton->setVisible(true);
    showAccessPointIfSignedIn();
}

void MainMenu::hideMainScreen() {
    // The nodes are shrunk and faded but not removed, so showMainScreen can bring them back. Each
    // is tested because the main screen may not have been built yet.
    for (GVMenuObject* scenery : {menuBack, menuFront}) {
        if (scenery != nullptr) {
            scenery->runAction(cubicOut(engine::ScaleTo::create(0.2f, zoomedScale)));
        }
    }
    if (menuLogo != nullptr) {
        menuLogo->stopActionByTag(kLogoDropActionTag);
        menuLogo->runAction(cubicOut(engine::FadeOut::create(0.2f)));
    }
    if (startButton != nullptr) startButton->runAction(cubicOut(engine::FadeOut::create(0.2f)));
    // Without this, updateAccessPoint would show the access point again within a second.
    mainScreenActive = false;
    if (accessPointButton != nullptr) accessPointButton->setVisible(false);
    hideAccessPoint();
}

void MainMenu::onStartButton(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // hideMainScreen fades the start button but does not disable it, so this test keeps another
    // press from opening a second slots menu.
    if (saveSlotsMenu != nullptr) return;
    hideMainScreen();
    saveSlotsMenu = SaveSlotsMenu::create(this);
    if (saveSlotsMenu != nullptr) addChild(saveSlotsMenu);
    playSound("vl_sfx_confirmaction");
}

void MainMenu::onSettingsButton(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    // Of the touch events only the release on the button counts. The main screen stays visible
    // behind the options, unlike with the slots menu.
    if (type != engine::ui::Widget::TouchEventType::ENDED || optionsMenu != nullptr) return;
    optionsMenu = VLOptionsGeneral::create(settingsButton, "main", this);
    if (optionsMenu == nullptr) return;
    addChild(optionsMenu);
    playSound("vl_sfx_confirmaction");
}

void MainMenu::updateAccessPoint(float /*dt*/) {
    // Keeps the timer idle before the main screen is built, while hideMainScreen's state holds,
    // and after onExit.
    if (!mainScreenActive) return;
    if (accessPointButton != nullptr) accessPointButton->setVisible(true);
    showAccessPointIfSignedIn();
}

void MainMenu::onExit() {
    mainScreenActive = false;
    // Only the title screen on stage keeps the slots in step with the cloud:
    // one left behind must not answer for it.
    delete cloudSync;
    // Cleared so that the destructor, which deletes the same pointer, finds null.
    cloudSync = nullptr;
    if (accessPointButton != nullptr) {
        accessPointButton->setVisible(false);
        hideAccessPoint();
    }
    GVScene::onExit();
}
