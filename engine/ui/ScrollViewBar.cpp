#include "engine/ui/ScrollViewBar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFromBase64.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

namespace {

// The upper half of a 12-pixel anti-aliased white disc, 12 x 6 pixels; the
// same image mirrored closes the bar's lower end.
const char* const kHalfCircleImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAAGCAMAAADAMI+zAAAAGFBMVEX///////////////////////////////"
    "8pK8DIAAAACHRSTlMACBhwy9P7/2aWSWoAAAAtSURBVHjaRchBDgAwCAJBFMT//"
    "7imaeqcWAAEZYuBkdVX5fxvTwXYH6ENwRs+Mq4BhfOsiuwAAAAASUVORK5CYII=";
// One opaque white row of 12 pixels, stretched to the bar's length.
const char* const kBodyImage =
    "iVBORw0KGgoAAAANSUhEUgAAAAwAAAABCAMAAADdNb8LAAAAA1BMVEX///+nxBvIAAAAAXRSTlP/"
    "beQ36wAAAAtJREFUeNpjYEACAAANAAGj4vgZAAAAAElFTkSuQmCC";

const Color3B kDefaultColor(52, 65, 87);
constexpr int32_t kVertical = 1;
constexpr int32_t kHorizontal = 2;
constexpr float kPullShrink = 20.0f;

}  // namespace

ScrollViewBar::ScrollViewBar(ScrollView* parent, int32_t direction)
    : parent_(parent), direction_(direction) {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

ScrollViewBar::~ScrollViewBar() = default;

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, int32_t direction) {
    return initAndAutorelease(new (std::nothrow) ScrollViewBar(parent, direction));
}

bool ScrollViewBar::init() {
    if (!ProtectedNode::init()) return false;
    upperHalfCircle_ = utils::createSpriteFromBase64Cached(kHalfCircleImage, "/__halfCircleImage");
    body_ = utils::createSpriteFromBase64Cached(kBodyImage, "/__bodyImage");
    if (upperHalfCircle_ == nullptr || body_ == nullptr) return false;
    upperHalfCircle_->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(upperHalfCircle_);

    lowerHalfCircle_ = Sprite::createWithTexture(upperHalfCircle_->getTexture(),
                                                 upperHalfCircle_->getTextureRect(),
                                                 upperHalfCircle_->isTextureRectRotated());
    if (lowerHalfCircle_ == nullptr) return false;
    lowerHalfCircle_->setScaleY(-1.0f);
    lowerHalfCircle_->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(lowerHalfCircle_);

    body_->setAnchorPoint(Vec2(0.5f, 0.0f));
    addProtectedChild(body_);

    setColor(kDefaultColor);
    onScrolled(Vec2());
    ProtectedNode::setOpacity(0);
    autoHideRemainingTime_ = 0.0f;
    if (direction_ == kHorizontal) setRotation(90.0f);
    return true;
}

void ScrollViewBar::onEnter() {
    ProtectedNode::onEnter();
    scheduleUpdate();
}

void ScrollViewBar::showAtOpacity(uint8_t opacity) {
    ProtectedNode::setOpacity(opacity);
}

void ScrollViewBar::setOffsetFromCorner(const Vec2& offset) {
    if (direction_ == kVertical) {
        marginFromBoundary_ = offset.x;
        marginForLength_ = offset.y;
    } else {
        marginFromBoundary_ = offset.y;
        marginForLength_ = offset.x;
    }
}

Vec2 ScrollViewBar::getOffsetFromCorner() const {
    if (direction_ == kVertical) return Vec2(marginFromBoundary_, marginForLength_);
    return Vec2(marginForLength_, marginFromBoundary_);
}

void ScrollViewBar::setBarWidth(float width) {
    const float bodyWidth = body_->getContentSize().width;
    if (bodyWidth <= 0.0f) return;
    const float scale = width / bodyWidth;
    body_->setScaleX(scale);
    upperHalfCircle_->setScale(scale);
    lowerHalfCircle_->setScale(-scale);
}

float ScrollViewBar::getBarWidth() const {
    return body_->getBoundingBox().size.width;
}

void ScrollViewBar::setAutoHide(bool enabled) {
    autoHideEnabled_ = enabled;
    if (!autoHideEnabled_ && !touching_ && autoHideRemainingTime_ <= 0.0f) {
        showAtOpacity(opacity_);
    } else {
        showAtOpacity(0);
    }
}

void ScrollViewBar::onScrollTouchBegan() {
    if (autoHideEnabled_) touching_ = true;
}

void ScrollViewBar::onScrollTouchEnded() {
    if (!autoHideEnabled_) return;
    touching_ = false;
    if (autoHideRemainingTime_ > 0.0f) autoHideRemainingTime_ = autoHideTime_;
}

void ScrollViewBar::update(float deltaTime) {
    if (!autoHideEnabled_ || autoHideRemainingTime_ <= 0.0f || touching_) return;
    autoHideRemainingTime_ -= deltaTime;
    if (autoHideRemainingTime_ <= autoHideTime_) {
        autoHideRemainingTime_ = std::max(0.0f, autoHideRemainingTime_);
        const float share = autoHideTime_ > 0.0f ? autoHideRemainingTime_ / autoHideTime_ : 0.0f;
        showAtOpacity(static_cast<uint8_t>(static_cast<float>(opacity_) * share));
    }
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
    if (autoHideEnabled_) {
        autoHideRemainingTime_ = autoHideTime_;
        showAtOpacity(opacity_);
    }
    float inner = 0.0f;
    float view = 0.0f;
    float out = 0.0f;
    float position = 0.0f;
    Layout* container = parent_->getInnerContainer();
    if (container != nullptr && direction_ == kVertical) {
        inner = container->getContentSize().height;
        view = parent_->getContentSize().height;
        out = outOfBoundary.y;
        position = -container->getPositionY();
    } else if (container != nullptr && direction_ == kHorizontal) {
        inner = container->getContentSize().width;
        view = parent_->getContentSize().width;
        out = outOfBoundary.x;
        position = -container->getPositionX();
    }

    float denominator = inner;
    if (out != 0.0f) denominator += std::fabs(out) * kPullShrink;
    const float length =
        denominator != 0.0f ? view / denominator * std::fabs(view - 2.0f * marginForLength_) : 0.0f;

    denominator = inner - view;
    if (out != 0.0f) denominator += std::fabs(out);
    float ratio = 0.0f;
    if (denominator != 0.0f) ratio = std::clamp(position / denominator, 0.0f, 1.0f);
    const float along = (view - length - 2.0f * marginForLength_) * ratio + marginForLength_;

    updateLength(length);
    if (direction_ == kVertical) {
        setPosition(Vec2(parent_->getContentSize().width - marginFromBoundary_, along));
    } else if (direction_ == kHorizontal) {
        setPosition(Vec2(along, marginFromBoundary_));
    }
}

void ScrollViewBar::updateLength(float length) {
    const float textureHeight = body_->getTextureRect().size.height;
    if (textureHeight > 0.0f) body_->setScaleY(length / textureHeight);
    upperHalfCircle_->setPositionY(body_->getPositionY() + length);
}

}  // namespace engine::ui
