/*
 * Shows the daily gifts as up to three cards over a darkened map, with a countdown that ticks once
 * a second. init builds and fades in the parts, then registers the view for focus; hide reverses
 * this and removes the screen after a short delay. The items list is the shared state: the tick,
 * the closing fade and the replacement of a claimed card all walk it, so a card that has left it
 * is no longer updated. Gift data stays in DailyGiftSystem, and the screen asks for saves through
 * GameSave.
 */
#include "game/screens/frontend/UIMapDailyGift.h"

#include <algorithm>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/UIMapDailyGiftItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Must stay longer than kItemFadeOut, so that the cards have vanished before the screen is
// removed.
constexpr float kCloseDelay = 0.4f;
constexpr float kItemFadeOut = 0.3f;

void markSavePending() {
    GameSave::getInstance()->setSavePending(true);
}

}  // namespace

UIMapDailyGift* UIMapDailyGift::create() {
    return engine::initAndAutorelease(new UIMapDailyGift(),
                                      [](UIMapDailyGift* menu) { return menu->init(); });
}

UIMapDailyGift::~UIMapDailyGift() = default;

// Puts the countdown in place of the first "%s": "Resets in %s!" with "05:00" gives "Resets in
// 05:00!". A translation without the marker gets the countdown appended after a space.
std::string UIMapDailyGift::countdownText() const {
    // The localised text carries one "%s"; it is data, never a printf format.
    const std::string format = GVUtils::getLocalizedString("UI_GIFT_RESET_COUNTDOWN");
    const std::string countdown = DailyGiftSystem::getInstance()->getResetCountdownText(false);
    const std::string::size_type at = format.find("%s");
    return at == std::string::npos ? format + " " + countdown
                                   : format.substr(0, at) + countdown + format.substr(at + 2);
}

// Runs on opening and on each tick, so a period that ends while the screen is open is noticed too.
// The save is only marked as pending here, and only after an actual reset.
void UIMapDailyGift::resetMultipliersIfDue() {
    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    if (!gifts->isMultiplierPeriodOver()) return;
    gifts->resetRewardMultipliers();
    markSavePending();
}

bool UIMapDailyGift::init() {
    if (!GVUIMapMenu::init()) return false;
    const float w = GVUtils::getWideScreenScale();
    const float s = w * GVUtils::getViewportScale();
    // The scale has to be set before the back button is placed, because convertToNodeSpace below
    // takes it into account.
    setScale(s);
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    container = engine::Node::create();
    container->setContentSize(engine::Size(930, 450));
    container->setPosition(window.width / 2 / s, window.height / 2 / w);
    // With cascading opacity, 0 here hides the children of the container as well until
    // fadeInFromBelow brings it in.
    container->setCascadeOpacityEnabled(true);
    container->setOpacity(0);
    addChild(container);

    backButton =
        GVButton::create("menues_back_button.png", "menues_back_button.png",
                         "menues_back_button.png", "menues_back_button_hover.png", -1,
                         engine::ui::Button::TextureSource::SPRITE_FRAME, true, engine::Size::ZERO);
    if (backButton != nullptr) {
        // A fallback height for when there is no map or no HUD; otherwise the button lines up with
        // the currencies bar.
        float y = window.height - 28;
        if (MapScene* map = GVUtils::getMapScene()) {
            if (MapLayerUI* hud = map->getMapLayerUI())
                y = convertToNodeSpace(hud->getCurrenciesBarWorldPosition()).y + 1;
        }
        backButton->setPosition(Vec2(
            GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft | GVUtils::kAnchorTop, 38, 0).x, y));
        backButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onBackButtonTouch(sender, type); });
        addChild(backButton);
    }

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        // Subtracting this node's own position cancels it out, and the scale of 1 / w below undoes
        // the wide-screen part of s, leaving only the viewport scale.
        cover->setPosition(getContentSize().width / 2 - getPositionX(),
                           getContentSize().height / 2 - getPositionY());
        cover->setAnchorPoint(Vec2::ZERO);
        cover->setOpacity(230);
        cover->setScale(1.0f / w);
        addChild(cover, -1);
    }

    // Done before the countdown text and the cards are made, so both start from the multipliers of
    // the current period.
    resetMultipliersIfDue();

    countdownLabel = GVUtils::createLabelWithDimensions(
        countdownText(), GVUtils::getFontPath("Freeroad Bold.ttf"), 24,
        engine::Color3B(249, 209, 71), engine::Size(0, 0), 1, 1, 21, -220, 0.5f, 0.5f);
    if (countdownLabel != nullptr) {
        container->addChild(countdownLabel);
        clock = GVMenuObject::createWithSkeleton("daily_gift_reloj");
        if (clock != nullptr) {
            clock->setPosition(-30, countdownLabel->getContentSize().height / 2);
            countdownLabel->addChild(clock);
            clock->playAnimation("run", true);
        }
    }

    createItems();

    if (backButton != nullptr) slideInFromTop(backButton);
    if (cover != nullptr) fadeInCover(cover, kDefaultCoverOpacity);
    fadeInFromBelow(container);
    if (clock != nullptr) {
        // The clock is hidden at once and then faded in by its own actions, with the delay and
        // duration held in fadeInDelay and fadeInDuration; hide likewise fades it out separately.
        clock->runAction(GVFadeOut::create(0));
        clock->runAction(engine::Sequence::create(engine::DelayTime::create(fadeInDelay),
                                                  GVFadeIn::create(fadeInDuration), nullptr));
    }
    for (UIMapDailyGiftItem* item : items) {
        item->refreshIfUnlocked();
        item->fadeIn();
    }
    schedule([this](float dt) { updateCountdown(dt); }, 1.0f, kCountdownScheduler);
    // Paired with the popView in hide; the back button is handed over along with the view.
    GVFocusController::getInstance()->pushView(this, backButton, true);
    return true;
}

// The gift is set before refresh so that the card draws the right one. The new card goes to the
// end of items, so after a claim the list no longer runs from left to right: claiming the left one
// of A, B, C leaves B, C, D with D on the left. Returns null, with nothing added, if the card
// cannot be created.
UIMapDailyGiftItem* UIMapDailyGift::addItem(const DailyGift& gift, const Vec2& position) {
    UIMapDailyGiftItem* item = UIMapDailyGiftItem::create(this);
    if (item == nullptr) {
        engine::log("UIMapDailyGift: the card of the gift \"%s\" cannot be built",
                    gift.giftKey.c_str());
        return nullptr;
    }
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(position);
    item->setGift(gift);
    item->refresh();
    container->addChild(item);
    items.push_back(item);
    return item;
}

void UIMapDailyGift::createItems() {
    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    // The XP gifts are refreshed before the list is read, so the cards are built from the
    // refreshed data.
    gifts->refreshXpGifts();
    const std::vector<DailyGift>& list = gifts->getGifts();
    // Three card places; a longer list shows its first three.
    for (size_t i = 0; i < std::min<size_t>(list.size(), 3); ++i) {
        // Indices 0, 1 and 2 land at minus one spacing, the centre and plus one spacing. Two gifts
        // would fill the left and centre places.
        addItem(list[i], Vec2(kItemSpacing * (static_cast<float>(i) - 1), 0));
    }
}

void UIMapDailyGift::updateCountdown(float /*dt*/) {
    // First, so that the text and prices below already reflect a reset made on this tick.
    resetMultipliersIfDue();
    if (countdownLabel != nullptr) countdownLabel->setString(countdownText());
    for (UIMapDailyGiftItem* item : items) {
        item->updatePrice();
        item->refreshIfUnlocked();
    }
}

void UIMapDailyGift::onBackButtonTouch(engine::Ref* /*sender*/, TouchType type) {
    if (backButton == nullptr) return;
    switch (type) {
        case TouchType::BEGAN:
            // Stops any bounce or slide still running, which would otherwise compete with the
            // press animation.
            backButton->stopAllActions();
            backButton->runAction(engine::ScaleTo::create(0.025f, 0.95f));
            break;
        case TouchType::MOVED:
            GVUtils::scaleOnTouch(backButton, 1.0f);
            break;
        case TouchType::ENDED:
            GVUtils::playBounceAnimation(backButton, "", 1.0f);
            GameSave::getInstance()->save();
            hide();
            break;
        default:
            break;
    }
}

// Only the first call has an effect. The screen stays in the tree while the fades play and is
// removed kCloseDelay later.
void UIMapDailyGift::hide() {
    if (hidden) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("vl_sfx_back-closebutton");
    }
    if (backButton != nullptr) {
        backButton->setEnabled(false);
        slideOutToTop(backButton);
    }
    if (cover != nullptr) fadeOutCover(cover);
    fadeOutDownward(container);
    if (clock != nullptr) {
        clock->runAction(engine::Sequence::create(engine::DelayTime::create(fadeOutDelay),
                                                  GVFadeOut::create(fadeOutDuration), nullptr));
    }
    for (UIMapDailyGiftItem* item : items) item->fadeOut(kItemFadeOut);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
            // Keeps the screen alive through the event and its own removal, whatever the listeners
            // or the parent let go of; release must therefore be the last use of it.
            retain();
            getEventDispatcher()->dispatchCustomEvent(MapLayerUI::kMenuClosedEvent,
                                                      static_cast<GVUIMapMenu*>(this));
            // With clean-up: the cards' pulses would stay paused in the
            // action manager, which would keep the screen for the run.
            removeFromParentAndCleanup(true);
            release();
        }),
        nullptr));
    getEventDispatcher()->dispatchCustomEvent(MapLayerUI::kRefreshAlertsEvent,
                                              static_cast<GVUIMapMenu*>(this));
    GVFocusController::getInstance()->popView(true);
    GameSave::getInstance()->save();
    hidden = true;
}

void UIMapDailyGift::replaceClaimedItem(UIMapDailyGiftItem* claimed, bool paidWithPlutonium) {
    // Also makes a repeated claim harmless, because the first one has already taken the card out
    // of items.
    if (!items.contains(claimed)) return;
    const Vec2 position = claimed->getPosition();
    // The container still holds the claimed card until its fade-away.
    items.erase(claimed);
    for (UIMapDailyGiftItem* item : items) item->refresh();
    // Lifts the outgoing card above its successor, which is added at the same position.
    claimed->setLocalZOrder(1);

    DailyGiftSystem* gifts = DailyGiftSystem::getInstance();
    gifts->advanceCooldowns();
    DailyGift next = gifts->generateGift(true);
    gifts->registerGift(next);
    next.previousGiftSpedUp = paidWithPlutonium;
    // The claimed card still holds the old gift, which tells the system which entry the new one
    // replaces.
    gifts->replaceGift(claimed->getGift(), next);

    UIMapDailyGiftItem* successor = addItem(next, position);
    // Null when the successor could not be built, so users of replacement have to check it.
    claimed->replacement = successor;
    claimed->setFocusEnabled(false);
    if (successor != nullptr) {
        successor->focus();
        // A fade of zero length hides the successor at once, and with its input off it cannot be
        // claimed while the old card is still on show. Nothing in this method brings it back; the
        // claimed card keeps the link in replacement.
        successor->fadeOut(0);
        successor->inputEnabled = false;
    }
    getEventDispatcher()->dispatchCustomEvent(MapLayerUI::kRefreshAlertsEvent);
}
