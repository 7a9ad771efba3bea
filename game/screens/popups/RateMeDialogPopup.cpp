/*
 * Shows the rating prompt and runs it from slide-in to removal. init() builds the panel
 * transparent with its buttons off, starts the entry, and then registers the review and key
 * listeners; the end of the entry enables the buttons and takes the focus. Rate, close, the back
 * key and a touch outside go through hide(), while the review-flow events call animateOut()
 * directly. Both paths meet in animateOut(), where exiting_ lets the exit start once and
 * focusPushed_ keeps the focus stack balanced.
 */
#include "game/screens/popups/RateMeDialogPopup.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/Bridges.h"
#include "game/save/GameSave.h"
#include "game/screens/MapSounds.h"
#include "game/screens/popups/MapPromptParts.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// The panel's children are placed in its own coordinates. The grid, labels and buttons follow this
// size, but the header passed to createPanel and the row of stars use fixed numbers, so a new size
// means adjusting those by hand.
const engine::Size kPanelSize(400, 340);
const engine::Color3B kTextColour(254, 221, 69);
const engine::Color4B kRateOutline(253, 230, 95, 255);
constexpr int kStars = 5;

// One frame fills the first three image slots, so a press shows through the scaling in
// pressFeedback rather than through another picture.
GVButton* spriteButton(const std::string& frame, const std::string& focusFrame) {
    return GVButton::create(frame, frame, frame, focusFrame, -1, engine::ui::Button::TextureSource::SPRITE_FRAME);
}

// Handles only the start and movement of a touch. ENDED is left to the touch handlers, which play
// bounce() themselves.
void pressFeedback(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (button == nullptr) return;
    if (type == TouchType::BEGAN) {
        GVUtils::playPressDown(button);
    } else if (type == TouchType::MOVED) {
        GVUtils::scaleOnTouch(button, 1.0f);
    }
}

void bounce(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) GVUtils::playBounceAnimation(node, "", 1.0f);
    map_sounds::play("vl_sfx_confirmaction");
}

}  // namespace

RateMeDialogPopup* RateMeDialogPopup::create() {
    return engine::initAndAutorelease(new RateMeDialogPopup(), [](RateMeDialogPopup* popup) { return popup->init(); });
}

// The listeners' callbacks capture this, so they must not outlive the popup. Both pointers are
// still null when init() fails before CreateEventListeners().
RateMeDialogPopup::~RateMeDialogPopup() {
    for (engine::EventListenerCustom* listener : {failedListener_, successListener_}) {
        if (listener != nullptr) getEventDispatcher()->removeEventListener(listener);
    }
}

bool RateMeDialogPopup::init() {
    if (!GVUIMapMenu::init()) return false;
    setCascadeOpacityEnabled(true);
    // The fade-in starts from here; cascading opacity, set on the popup and on the panel, carries
    // it down to the panel's children.
    setOpacity(0);
    buildPanel();
    // Failing here comes before the analytics call and the save, so a prompt that could not be
    // built costs the player no points.
    if (container_ == nullptr) return false;
    map_prompt::addCover(this);

    animateIn();
    CreateEventListeners();
    BridgeAnalytics::getInstance()->logRatePrompt(true);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != engine::EventKeyboard::KEY_ESCAPE) return;
        // The key is swallowed before the button is checked, so during the slide in or out it
        // neither closes the prompt nor reaches later listeners. The close button's enabled state
        // serves as the sign that the prompt is at rest.
        event->stopPropagation();
        if (closeButton_ != nullptr && closeButton_->isEnabled()) hide();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GameSave* save = GameSave::getInstance();
    save->setRatemePoints(0);
    save->setSavePending(true);
    save->save();
    return true;
}

void RateMeDialogPopup::buildPanel() {
    container_ = map_prompt::createPanel(kPanelSize, 397, 310);
    if (container_ == nullptr) return;
    // The popup moves up by kSlide (100) on entry, so a panel placed at -95 comes to rest 5 above
    // the point where the popup's origin started.
    container_->setPosition(0, -95);
    addChild(container_);
    const float w = kPanelSize.width;
    const float h = kPanelSize.height;

    // The frame is checked first because the created sprite is used without a null test; a missing
    // image only drops the decoration. The stars below follow the same rule.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("popup_rate_app_grid.png") != nullptr) {
        engine::Sprite* grid = engine::Sprite::createWithSpriteFrameName("popup_rate_app_grid.png");
        grid->setPosition(w / 2, h / 2);
        container_->addChild(grid);
    }
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("popup_rate_star.png") != nullptr) {
        for (int i = 0; i < kStars; ++i) {
            engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("popup_rate_star.png");
            // Stars step by their own width plus a gap of 10, starting at x 73: if a star is 40
            // wide, they stand at 73, 123, 173, 223 and 273.
            star->setPosition((star->getContentSize().width + 10) * static_cast<float>(i) + 73, 95);
            container_->addChild(star);
        }
    }

    // Arabic gets a narrower, taller title box set slightly lower: 260 by 80 centred at y 245,
    // against 280 by 60 at y 250.
    const bool arabic = GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic;
    const std::string italic = GVUtils::getFontPath("Freeroad Bold Italic.ttf");
    title_ = GVUtils::createLabelWithDimensions(GVUtils::getLocalizedString("RATE_US_POPUP_TITLE"), italic, 32,
                                                engine::Color3B::WHITE,
                                                arabic ? engine::Size(260, 80) : engine::Size(280, 60), 1, 1, w / 2,
                                                h - (arabic ? 95 : 90), 0.5f, 0.5f);
    // Measured on the title and reused for the text below, so both labels share one spacing;
    // without a title it is 0.
    const float lineSpacing = title_ != nullptr ? GVUtils::getArabicLabelOffset(title_) : 0;
    if (title_ != nullptr) {
        title_->setOverflow(engine::Label::Overflow::RESIZE_HEIGHT);
        title_->setLineSpacing(lineSpacing);
        container_->addChild(title_);
    }
    if (engine::Label* text = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString("RATE_US_POPUP_TEXT"), italic, 18, kTextColour, engine::Size(220, 80), 1, 1,
            w / 2, h - 170, 0.5f, 0.5f)) {
        text->setLineSpacing(lineSpacing);
        container_->addChild(text);
    }

    rateButton_ = spriteButton("briefing_play_button.png", "card_info_equip_button_hover.png");
    if (rateButton_ != nullptr) {
        // Centred only 14 above the panel's bottom edge, so a button taller than 28 hangs out
        // below it. That overhang is why onCoverTouch() counts a strip under the panel as part of
        // it.
        rateButton_->setPosition(Vec2(w / 2, 14));
        rateButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onRateTouch(sender, type); });
        // Both buttons stay off until animateIn() has finished, so a tap during the slide can't
        // trigger them.
        rateButton_->setEnabled(false);
        container_->addChild(rateButton_);
        const engine::Size size = rateButton_->getContentSize();
        if (engine::Label* label = GVUtils::createLabelWithDimensions(
                GVUtils::getLocalizedString("RATE_NOW"), GVUtils::getFontPath("Freeroad Bold.ttf"), 22,
                engine::Color3B::BLACK, engine::Size(size.width * 0.8f, size.height * 0.6f), 1, 1, size.width / 2,
                size.height / 2, 0.5f, 0.5f)) {
            // The label is held to 80% of the button's width and 60% of its height, and a long
            // translation shrinks to fit: a 200 by 60 button leaves 160 by 36.
            label->setOverflow(engine::Label::Overflow::SHRINK);
            label->enableOutline(kRateOutline, 2);
            rateButton_->addChild(label);
        }
    }
    closeButton_ = spriteButton("asst_close_btn.png", "asst_close_btn_hover.png");
    if (closeButton_ != nullptr) {
        closeButton_->setBackgroundFitsSize(false);
        closeButton_->setPosition(Vec2(w - 18, h - 18));
        closeButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onCloseTouch(sender, type); });
        closeButton_->setEnabled(false);
        container_->addChild(closeButton_);
    }
}

void RateMeDialogPopup::animateIn() {
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(kSlideTime, Vec2(0, kSlide)), engine::FadeIn::create(kSlideTime),
                              nullptr),
        engine::CallFunc::create([this] {
            // An exit that began during the entry keeps the buttons off and
            // the focus where it was.
            if (exiting_) return;
            if (rateButton_ != nullptr) rateButton_->setEnabled(true);
            if (closeButton_ != nullptr) closeButton_->setEnabled(true);
            GVFocusController::getInstance()->pushView(this, rateButton_, true);
            // Records that there is a view to pop. An exit before this point must leave the focus
            // stack alone, because nothing was pushed.
            focusPushed_ = true;
        }),
        nullptr));
}

void RateMeDialogPopup::animateOut() {
    if (exiting_) return;
    exiting_ = true;
    popFocusView();
    if (rateButton_ != nullptr) rateButton_->setEnabled(false);
    if (closeButton_ != nullptr) closeButton_->setEnabled(false);
    // Ends an entry still in progress, so that its upward move doesn't fight the downward one and
    // its final callback doesn't run.
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(kSlideTime, Vec2(0, -kSlide)),
                              engine::FadeOut::create(kSlideTime), nullptr),
        engine::RemoveSelf::create(), nullptr));
    // Last: the callback may open something over the map at once.
    if (closeCallback_) {
        // Moved to a local and the member cleared before the call, so the member is already empty
        // if the callback reaches back into this popup.
        std::function<void()> callback = std::move(closeCallback_);
        closeCallback_ = nullptr;
        callback();
    }
}

// Pops at most once for each push. The flag is cleared before the controller is called, so
// repeated calls, such as hide() followed by animateOut(), do nothing more.
void RateMeDialogPopup::popFocusView() {
    if (!focusPushed_) return;
    focusPushed_ = false;
    GVFocusController::getInstance()->popView(true);
}

void RateMeDialogPopup::CreateEventListeners() {
    successListener_ = GVUtils::addNodeEventListener(this, kSuccessEvent, [this](engine::EventCustom*) {
        // The exit starts first and runs the close callback at once, so that callback still sees
        // the save as it was before the rating is recorded.
        animateOut();
        GameSave* save = GameSave::getInstance();
        save->setUserRatedApp();
        save->setSavePending(true);
        save->save();
        save->setOption(kRatedOption, engine::Value(true));
    });
    failedListener_ = GVUtils::addNodeEventListener(this, kFailedEvent, [this](engine::EventCustom*) { animateOut(); });
}

void RateMeDialogPopup::onRateTouch(engine::Ref* sender, TouchType type) {
    pressFeedback(sender, type);
    if (type != TouchType::ENDED) return;
    // Kept alive through the success event, which may start the exit inside
    // this call.
    retain();
    BridgeNative::getInstance()->requestReviewFlow();
    BridgeAnalytics::getInstance()->logRatePrompt(false);
    bounce(sender);
    // Does nothing more if a review event has already started the exit during requestReviewFlow().
    hide();
    release();
}

void RateMeDialogPopup::onCloseTouch(engine::Ref* sender, TouchType type) {
    pressFeedback(sender, type);
    if (type != TouchType::ENDED) return;
    hide();
    bounce(sender);
}

void RateMeDialogPopup::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr || container_ == nullptr) return;
    const Vec2 point = container_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = container_->getContentSize();
    // Lowering the origin by 53 needs the same amount added to the height to keep the top edge at
    // 340. For the 400 by 340 panel, a touch at (200, -30) is ignored and one at (200, -60) closes
    // the prompt.
    if (engine::Rect(0, -kStripBelow, size.width, size.height + kStripBelow).containsPoint(point)) return;
    hide();
}

void RateMeDialogPopup::hide() {
    popFocusView();
    animateOut();
}
