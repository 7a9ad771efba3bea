#include "game/screens/MapMenus.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/meta/GameCurrencies.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/screens/MapLayerUI.h"
#include "game/screens/MapScene.h"
#include "game/screens/QMCoverLayer.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kCountersRise = 80.0f;
const engine::Color3B kPanelTitle(31, 4, 10);

void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

MapLayerUI* runningHud() {
    MapScene* scene = MapScene::getRunning();
    return scene != nullptr ? scene->getMapLayerUI() : nullptr;
}

GVButton* spriteButton(const std::string& frame, const std::string& hover) {
    return GVButton::create(frame, frame, frame, hover, -1,
                            engine::ui::Button::TextureSource::SPRITE_FRAME);
}

void onTouchEnded(GVButton* button, std::function<void()> action) {
    button->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
    });
    button->setOnClick([action](GVFocus*) { action(); });
}

}  // namespace

// ---- UIMapAlertIcon ----

UIMapAlertIcon* UIMapAlertIcon::create() {
    return engine::initAndAutorelease(new UIMapAlertIcon(), [](UIMapAlertIcon* icon) { return icon->init(); });
}

bool UIMapAlertIcon::init() {
    if (!engine::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    body_ = GVAnimatedSkeleton::create("map_alert_icon");
    if (body_ == nullptr) return false;
    addChild(body_);
    if (engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("map_gui_badge.png")) {
        body_->addChild(dot, -1);
    }
    setVisible(false);
    return true;
}

void UIMapAlertIcon::setAlertVisible(UIMapAlertIcon* badge, bool show, float delay) {
    if (badge == nullptr) return;
    badge->stopAllActions();
    badge->shown_ = show;
    if (!show) {
        badge->setVisible(false);
        return;
    }
    badge->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([badge] {
            badge->setVisible(true);
            badge->body_->runAction(engine::Sequence::create(
                badge->body_->createAnimateAction("in"),
                engine::CallFunc::create([badge] {
                    badge->body_->playAnimation("idle", true);
                }),
                nullptr));
        }),
        nullptr));
}

// ---- UIMapCurrencies ----

UIMapCurrencies* UIMapCurrencies::create() {
    return engine::initAndAutorelease(new UIMapCurrencies(), [](UIMapCurrencies* bar) { return bar->init(); });
}

UIMapCurrencies::~UIMapCurrencies() {
    if (updateListener_ != nullptr) getEventDispatcher()->removeEventListener(updateListener_);
}

bool UIMapCurrencies::init() {
    if (!engine::Node::init()) return false;
    counters_ = engine::Node::create();
    counters_->setCascadeOpacityEnabled(true);
    addChild(counters_);
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("map_gui_currencies_bar.png");
    if (bar == nullptr) {
        engine::log("UIMapCurrencies: no bar image; the counters stand alone");
        bar = engine::Sprite::create();
        bar->setContentSize(engine::Size(420, 48));
    }
    bar->setAnchorPoint(Vec2(0, 0.5f));
    counters_->addChild(bar);
    const engine::Size size = bar->getContentSize();
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    coinsLabel_ = GVUtils::createLabel("0", font, 20, engine::Color3B::WHITE, engine::Size(0, 0),
                                       size.width * 0.3f, 0, 0.5f, 0.5f);
    plutoniumLabel_ = GVUtils::createLabel("0", font, 20, engine::Color3B::WHITE, engine::Size(0, 0),
                                           size.width * 0.7f, 0, 0.5f, 0.5f);
    if (coinsLabel_ != nullptr) counters_->addChild(coinsLabel_, 1);
    if (plutoniumLabel_ != nullptr) counters_->addChild(plutoniumLabel_, 1);

    settingsButton_ = spriteButton("asst_settings_menu_button0001.png", "asst_settings_button_hover.png");
    if (settingsButton_ != nullptr) {
        settingsButton_->setPosition(Vec2(size.width + 40, 0));
        onTouchEnded(settingsButton_, [] {
            if (MapLayerUI* hud = runningHud()) hud->closeTopMenu(false);
        });
        addChild(settingsButton_);
    }
    updateListener_ = getEventDispatcher()->addCustomEventListener(
        kUpdateEvent, [this](engine::EventCustom*) { refresh(); });
    refresh();
    return true;
}

void UIMapCurrencies::refresh() {
    const GameCurrencies* currencies = GameCurrencies::getInstance();
    if (coinsLabel_ != nullptr) coinsLabel_->setString(std::to_string(currencies->getCoins()));
    if (plutoniumLabel_ != nullptr) {
        plutoniumLabel_->setString(std::to_string(currencies->getPlutonium()));
    }
}

void UIMapCurrencies::setCountersRaised(bool raised) {
    raised_ = raised;
    counters_->stopAllActions();
    if (raised) {
        counters_->runAction(engine::MoveTo::create(0.1f, Vec2(0, kCountersRise)));
    } else {
        counters_->runAction(engine::EaseOut::create(engine::MoveTo::create(0.3f, Vec2::ZERO), 2.0f));
    }
}

Vec2 UIMapCurrencies::getPlutoniumTargetPosition() const {
    if (plutoniumLabel_ == nullptr) return convertToWorldSpace(Vec2::ZERO);
    return counters_->convertToWorldSpace(plutoniumLabel_->getPosition() - Vec2(50, 0));
}

// ---- UIMapPanelMenu ----

bool UIMapPanelMenu::initPanel(const std::string& titleText) {
    if (!GVUIMapMenu::init()) return false;
    cover_ = addCentredCover();
    if (cover_ == nullptr) return false;
    fadeInCoverDefault(cover_);
    panel_ = addCentredPanel("map_menu_panel.png", engine::Size(560, 340));
    const engine::Size size = panel_->getContentSize();
    if (engine::Label* title = GVUtils::createLabel(titleText, GVUtils::getFontPath("Summer Blaster.otf"),
                                                    28, kPanelTitle, engine::Size(0, 0), size.width / 2,
                                                    size.height - 40, 0.5f, 0.5f)) {
        panel_->addChild(title);
    }
    fadeInFromBelow(panel_);

    closeButton_ = spriteButton("asst_close_btn.png", "asst_close_btn_hover.png");
    if (closeButton_ != nullptr) {
        closeButton_->setPosition(Vec2(size.width - 24, size.height - 19));
        onTouchEnded(closeButton_, [this] { hide(); });
        panel_->addChild(closeButton_);
    }
    return true;
}

void UIMapPanelMenu::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr) return;
    const Vec2 point = panel_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = panel_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void UIMapPanelMenu::hide() {
    if (hiding_) return;
    hiding_ = true;
    playSound("vl_sfx_back-closebutton");
    fadeOutDownward(panel_);
    fadeOutCover(cover_);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(fadeOutDelay + fadeOutDuration), engine::CallFunc::create([this] {
            retain();
            getEventDispatcher()->dispatchCustomEvent(kMenuClosedEvent, static_cast<GVUIMapMenu*>(this));
            onClosed();
            removeFromParentAndCleanup(true);
            release();
        }),
        nullptr));
}

// ---- The menus of the HUD's buttons ----

namespace {

template <typename Menu>
Menu* createPanelMenu(Menu* menu, const char* titleKey, bool registers) {
    return engine::initAndAutorelease(menu, [&](Menu* created) {
        created->registersAsCurrentMenu = registers;
        return created->initPanel(GVUtils::getLocalizedString(titleKey));
    });
}

}  // namespace

#define VELMORA_MAP_PANEL_MENU_CREATE(Name, titleKey, registers) \
    Name* Name::create() { return createPanelMenu(new Name(), titleKey, registers); }
VELMORA_MAP_PANEL_MENU_CREATE(UIMapSelection, "BUTTON_MAP_MAPS", false)
VELMORA_MAP_PANEL_MENU_CREATE(VLUIMapMissions, "BUTTON_MAP_MISSIONS", false)
VELMORA_MAP_PANEL_MENU_CREATE(UIMapQuests, "BUTTON_MAP_QUESTS", false)
VELMORA_MAP_PANEL_MENU_CREATE(UIMapEncyclopediaMenu, "BUTTON_MAP_ENCYCLOPEDIA", false)
VELMORA_MAP_PANEL_MENU_CREATE(UIMapHeroRoom, "BUTTON_MAP_HEROS", true)
VELMORA_MAP_PANEL_MENU_CREATE(VLUIMapDeckBuilder, "BUTTON_MAP_DECK", true)
#undef VELMORA_MAP_PANEL_MENU_CREATE
