/*
 * Builds a framed panel out of separate nodes and keeps them aligned as its size and title change.
 * init makes the nodes once, mostly without positions; setTitle then sizes the title box from its
 * text, and fitToSize sizes the rest from the page and ends in placeHeader. The clip's stencil is
 * a drawn rectangle that does not follow its node, so a new size needs a new stencil. A touch that
 * ends on the close button leads to the owner's callback, and the two animations rely on opacity
 * cascading from the panel to its children.
 */
#include "game/screens/options/VLUIMenuBackground.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/base/Color.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float kBorder = 80;
constexpr float kTitleBoxHeight = 58;
constexpr float kTitleBoxExtraWidth = 120;
constexpr float kFadeSeconds = 0.15f;

// The nine-slice of a sprite frame; an empty one stands in, with a log
// line, when the frame is missing, so the panel keeps its shape.
engine::ui::Scale9Sprite* nineSlice(const std::string& frame, const Rect& insets) {
    engine::ui::Scale9Sprite* sprite =
        engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, insets);
    if (sprite != nullptr) return sprite;
    engine::log("VLUIMenuBackground: no image \"%s\"; an empty one stands in", frame.c_str());
    return engine::ui::Scale9Sprite::create();
}

engine::Sprite* plainSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) return sprite;
    engine::log("VLUIMenuBackground: no image \"%s\"; an empty one stands in", frame.c_str());
    return engine::Sprite::create();
}

}  // namespace

VLUIMenuBackground* VLUIMenuBackground::create(const Size& pageSize, const std::string& title,
                                               CloseCallback onClose) {
    return engine::initAndAutorelease(new VLUIMenuBackground(), [&](VLUIMenuBackground* panel) {
        return panel->init(pageSize, title, std::move(onClose));
    });
}

bool VLUIMenuBackground::init(const Size& pageSize, const std::string& title,
                              CloseCallback onClose) {
    if (!engine::Sprite::init()) return false;
    onClose_ = std::move(onClose);
    setContentSize(pageSize);
    setCascadeOpacityEnabled(true);

    frame_ = nineSlice("asst_settings_9patch.png", Rect(57, 57, 88, 88));
    frame_->setAnchorPoint(Vec2(0, 0));
    frame_->setPosition(Vec2(0, 0));
    frame_->setCascadeOpacityEnabled(true);
    addChild(frame_, 0);

    headerBar_ = nineSlice("asst_settings_settings_barra01_appleArcade.png", Rect(21, 12, 59, 19));
    headerBar_->setAnchorPoint(Vec2(0.5f, 0.5f));
    headerBar_->setCascadeOpacityEnabled(true);
    addChild(headerBar_, 0);

    barClip_ = engine::ClippingNode::create();
    barClip_->setAnchorPoint(Vec2(0.5f, 0.5f));
    barClip_->setCascadeOpacityEnabled(true);
    barFill_ = plainSprite("asst_settings_settings_barra02_appleArcade.png");
    barFill_->setAnchorPoint(Vec2(0.5f, 0.5f));
    barFill_->setCascadeOpacityEnabled(true);
    barClip_->addChild(barFill_, 0);
    headerBar_->addChild(barClip_, 0);
    // An early stencil, so that the clip has one before its size is known; fitToSize replaces it.
    replaceStencil();

    titleLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("HEADER"), GVUtils::getFontPath("Summer Blaster Italic.otf"), 25,
        engine::Color3B(49, 32, 18), Size(0, 0), 1, 0, 0, 0, 0.5f, 0.5f);
    if (titleLabel_ == nullptr) return false;
    titleLabel_->enableOutline(engine::Color4B(255, 243, 191, 255), 3);
    titleLabel_->setCascadeOpacityEnabled(true);
    if (engine::Label* half =
            GVUtils::addLabelShadow(titleLabel_, engine::Color3B(116, 79, 68), 4, 0.5f)) {
        // setTitle finds the shadow by this name; under any other, the shadow would keep the old
        // text.
        half->setName("half");
        titleLabel_->addChild(half, 1);
    }
    titleBox_ = nineSlice("asst_settings_title_box.png", Rect(54, 1, 5, 49));
    titleBox_->setAnchorPoint(Vec2(0.5f, 0));
    titleBox_->setCascadeOpacityEnabled(true);
    titleBox_->addChild(titleLabel_, 0);
    addChild(titleBox_, 1);

    closeButton_ = GVUtils::createButtonAt(
        "slot_alert_exit_button.png", "slot_alert_exit_button.png", "slot_alert_exit_button.png",
        nullptr, "slot_alert_exit_button_hover.png", 1, false, 0, 0);
    if (closeButton_ == nullptr) {
        engine::log("VLUIMenuBackground: the close button cannot be made; no panel");
        return false;
    }
    closeButton_->setBackgroundFitsSize(false);
    closeButton_->setHitAreaPadding(20, 20);
    closeButton_->setCascadeOpacityEnabled(true);
    closeButton_->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onCloseTouched(sender, type);
        });
    addChild(closeButton_, 10);

    // The title comes first because placeHeader, at the end of fitToSize, centres the text in the
    // box by the width set here. That is also why no placing is asked for yet.
    setTitle(title, false);
    fitToSize(pageSize);
    return true;
}

void VLUIMenuBackground::setTitle(const std::string& text, bool relayout) {
    titleLabel_->setString(text);
    if (auto* half = dynamic_cast<engine::Label*>(titleLabel_->getChildByName("half"))) {
        half->setString(text);
    }
    // A text 200 wide gives a box 320 wide. The label is not moved here, so after a change without
    // `relayout` it is centred again only at the next placeHeader.
    titleBox_->setContentSize(
        Size(titleLabel_->getBoundingBox().size.width + kTitleBoxExtraWidth, kTitleBoxHeight));
    if (relayout) placeHeader();
}

// Works from the page size, not the panel's, so repeated calls do not add up the border: a page of
// 600 by 400 gives 760 by 560 each time.
void VLUIMenuBackground::fitToSize(const Size& pageSize) {
    const Size size(pageSize.width + 2 * kBorder, pageSize.height + 2 * kBorder);
    setContentSize(size);
    frame_->setContentSize(size);
    const float barHeight = headerBar_->getContentSize().height;
    headerBar_->setContentSize(Size(size.width, barHeight));
    // replaceStencil reads the clip's size, so this must come before it.
    barClip_->setContentSize(Size(size.width, barHeight));
    replaceStencil();
    const Vec2 barCentre(size.width / 2, barHeight / 2);
    barClip_->setPosition(barCentre);
    barFill_->setPosition(barCentre);
    closeButton_->setPosition(Vec2(size.width - 12, size.height - 6));
    placeHeader();
}

// The bar's centre lies 22 below the top edge. The title box stands on its bottom edge 28 below
// the top, so with its height of 58 it rises 30 above the panel: for a height of 560 it spans 532
// to 590.
void VLUIMenuBackground::placeHeader() {
    const Size size = getContentSize();
    headerBar_->setPosition(Vec2(size.width / 2, size.height - 22));
    titleBox_->setPosition(Vec2(size.width / 2, size.height - 28));
    const Size box = titleBox_->getContentSize();
    titleLabel_->setPosition(Vec2(box.width / 2, box.height / 2));
}

void VLUIMenuBackground::replaceStencil() {
    // The old stencil goes with its clean-up, so that one stencil, of the
    // bar's current size, is ever held.
    if (barStencil_ != nullptr) barStencil_->removeFromParentAndCleanup(true);
    barStencil_ = engine::DrawNode::create(2);
    const Size clip = barClip_->getContentSize();
    barStencil_->drawSolidRect(Vec2(0, 0), Vec2(clip.width, clip.height),
                               engine::Color4F(1, 1, 1, 1));
    barClip_->setStencil(barStencil_);
}

// Visibility is switched back on because animateOut leaves the panel hidden; the opacity is set to
// 0 so that the fade starts from nothing.
void VLUIMenuBackground::animateIn() {
    setVisible(true);
    setOpacity(0);
    runAction(engine::EaseOut::create(engine::FadeIn::create(kFadeSeconds), 2));
}

// `done` runs once the panel is hidden but before RemoveSelf, so this sequence has not yet taken
// the panel from its parent. It is copied into the action, as the caller's function may be gone
// when the fade ends.
void VLUIMenuBackground::animateOut(const std::function<void()>& done, bool removeWhenDone) {
    std::vector<engine::FiniteTimeAction*> steps{
        engine::FadeOut::create(kFadeSeconds), engine::Hide::create(),
        engine::CallFunc::create([done] {
            if (done) done();
        })};
    if (removeWhenDone) steps.push_back(engine::RemoveSelf::create(true));
    runAction(engine::Sequence::create(steps));
}

void VLUIMenuBackground::setBarVisible(bool visible) { headerBar_->setVisible(visible); }

void VLUIMenuBackground::onCloseTouched(engine::Ref* /*sender*/,
                                        engine::ui::Widget::TouchEventType type) {
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            GVUtils::playPressDown(closeButton_);
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
            GVUtils::scaleOnTouch(closeButton_, 1);
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
            // The bounce has to start before the callback, after which the button may no longer
            // exist.
            GVUtils::playBounceAnimation(closeButton_, "vl_sfx_confirmaction", 1);
            if (onClose_) {
                // The owner may remove the panel while it closes: the call
                // runs from a copy, and nothing of the panel is read after.
                const CloseCallback close = onClose_;
                close();
            }
            break;
        case engine::ui::Widget::TouchEventType::CANCELED:
            break;
    }
}
