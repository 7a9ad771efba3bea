// Layout, arrow placement and show/hide effects of GVUITooltip.

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVUITooltip.h"

using engine::Label;
using engine::Size;
using engine::Vec2;

namespace {

// How far the arrow stands off the box edge, and how far in from a corner
// the corner arrows sit.
const float kArrowReach = 17.0f;
const float kCornerInset = 26.0f;

// A null node and a hidden one are treated alike, so hiding a label is enough to take it out of
// the box's measurements.
bool counts(const engine::Node* node) { return node != nullptr && node->isVisible(); }

Size sizeOf(const engine::Node* node) { return counts(node) ? node->getContentSize() : Size(); }

}  // namespace

// Stacks the texts from the top edge down and sizes the box around them. The four sizes are read
// before fitWidth resizes the labels, so row heights are the ones the labels had on entry. A title
// with titleOnTop_ set takes no height in the stack and keeps its own width.
void GVUITooltip::updateLayout(const Size& textSize, int titleAlignment, int mainAlignment,
                               int bottomAlignment, float titleGap, float bottomGap) {
    const Size title = sizeOf(titleLabel_);
    const Size main = sizeOf(mainLabel_);
    const Size bottom = sizeOf(bottomLabel_);
    const Size extra = sizeOf(extraNode_);
    const bool titleInFlow = counts(titleLabel_) && !titleOnTop_;

    // A given text width includes the left border: with 200 and a border of 10, w is 190, and the
    // border is added back in the box width. Without one, the widest visible text counts, so
    // widths of 80, 120 and 60 give 125.
    const float w = textSize.width > 0 ? textSize.width - borderLeft_
                                       : std::max({title.width, main.width, bottom.width}) + 5;
    auto fitWidth = [w](Label* label, int alignment) {
        if (label == nullptr) return;
        label->setDimensions(w, label->getContentSize().height);
        label->setAlignment(engine::TextHAlignment(alignment), label->getVerticalAlignment());
    };
    if (!titleOnTop_) fitWidth(titleLabel_, titleAlignment);
    fitWidth(mainLabel_, mainAlignment);
    fitWidth(bottomLabel_, bottomAlignment);

    // The gaps count only along with their label. With marginV_ 10, main 40, title 20 and titleGap
    // 5 the sum is 85.
    float h = 2 * marginV_ + main.height;
    if (titleInFlow) h += title.height + titleGap;
    if (counts(bottomLabel_)) h += bottom.height + bottomGap;
    if (counts(extraNode_)) h += extra.height;
    const float width = 2 * marginH_ + w + borderLeft_;
    // A minHeight_ of 0 or less switches the lower limit off.
    const float height = (minHeight_ > 0 && h < minHeight_) ? minHeight_ : h;
    box_->setContentSize(Size(width, height));

    // Gives the x of the label's left edge, using the label width left by fitWidth. With marginH_
    // 10, borderLeft_ 10 and w 200 the box is 230 wide, and a fitted label starts at 20 for left,
    // 15 for centre and 10 for right.
    auto xFor = [this, width](const Label* label, int alignment) {
        const float labelWidth = label->getContentSize().width;
        switch (alignment) {
            case 1:
                return (width - labelWidth) / 2;
            case 2:
                return width - (marginH_ + borderLeft_) - labelWidth;
            default:
                return marginH_ + borderLeft_;
        }
    };
    // y is the upper edge of the next row, measured upwards from the bottom of the box. Height
    // added by minHeight_ therefore ends up below the texts.
    float y = height - marginV_;
    if (titleLabel_ != nullptr) {
        const float top = titleOnTop_ ? height : y;
        titleLabel_->setPosition(
            Vec2(xFor(titleLabel_, titleAlignment), top - float(titleOffsetY_)));
        if (titleInFlow) y -= title.height + titleGap;
    }
    if (mainLabel_ != nullptr) mainLabel_->setPosition(Vec2(xFor(mainLabel_, mainAlignment), y));
    if (bottomLabel_ != nullptr) {
        // y still marks the top of the main text here, so its height is subtracted as well.
        bottomLabel_->setPosition(
            Vec2(xFor(bottomLabel_, bottomAlignment), y - main.height - bottomGap));
    }
    if (extraNode_ != nullptr) extraNode_->setPosition(Vec2(marginH_, marginV_));
}

void GVUITooltip::setArrow(const std::string& boxName, const Vec2& target) {
    // A zero target means no arrow is wanted; an arrow set earlier stays as it is.
    if (target == Vec2::ZERO) return;
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(boxName + "_arrow.png");
    if (arrow == nullptr) {
        engine::log("GVUITooltip: no arrow frame \"%s_arrow.png\"", boxName.c_str());
        return;
    }
    // The old arrow goes only once its replacement exists, so a missing frame leaves the current
    // one in place.
    if (arrow_ != nullptr) arrow_->removeFromParent();
    arrow_ = arrow;
    // Rotation turns about the anchor, so the middle of the arrow's upper edge stays at the point
    // placeAt chooses.
    arrow_->setAnchorPoint(Vec2(0.5f, 1));
    // Lets the box's fades in effect style 3 reach the arrow too.
    box_->setCascadeOpacityEnabled(true);
    box_->addChild(arrow_);
    placeAt(target.x, target.y, 0);
}

// Picks one of eight arrow places by comparing the target with the box edges. The target must be
// in the same coordinates as the tooltip's position, and the box must already have its final size
// and position.
void GVUITooltip::placeAt(float x, float y, float offset) {
    if (arrow_ == nullptr || box_ == nullptr) return;
    const Vec2 p = getPosition();
    const engine::Rect b = box_->getBoundingBox();
    // With p.x 300, a box from -100 to 100 and marginH_ 20, left is 203 and right is 397. A target
    // exactly on a limit does not count as outside.
    const float left = std::trunc(p.x + b.getMinX() + marginH_ - kArrowReach);
    const float right = std::trunc(p.x + b.getMaxX() - marginH_ + kArrowReach);
    const float top = std::trunc(p.y + b.getMaxY() - marginV_ + kArrowReach);
    const float bottom = std::trunc(p.y + b.getMinY() + marginV_ - kArrowReach);
    const Size size = box_->getContentSize();
    const float w = size.width;
    const float h = size.height;

    const bool isLeft = x < left;
    const bool isRight = x > right;
    Vec2 position;
    float rotation = 0;
    // Rotation 0 serves a target below and grows clockwise: 90 for left, 180 for above, 270 for
    // right. The corner places ignore offset.
    if (y > top) {
        if (isLeft) {
            position = Vec2(kCornerInset, h - kCornerInset);
            rotation = 135;
        } else if (isRight) {
            position = Vec2(w - kCornerInset, h - kCornerInset);
            rotation = 225;
        } else {
            // Slides the arrow along the edge to stand level with the target, which takes the box
            // to be centred on the tooltip. In a box 200 wide at p.x 300, a target at 250 gives
            // 50. A larger offset moves the arrow further inside.
            position = Vec2(x - p.x + w / 2, h - offset - kArrowReach);
            rotation = 180;
        }
    } else if (y < bottom) {
        if (isLeft) {
            position = Vec2(kCornerInset, kCornerInset);
            rotation = 45;
        } else if (isRight) {
            position = Vec2(w - kCornerInset, kCornerInset);
            rotation = 315;
        } else {
            position = Vec2(x - p.x + w / 2, offset + kArrowReach);
            rotation = 0;
        }
    } else if (isLeft) {
        position = Vec2(offset + kArrowReach, y - p.y + h / 2);
        rotation = 90;
    } else if (isRight) {
        position = Vec2(w - offset - kArrowReach, y - p.y + h / 2);
        rotation = 270;
    } else {
        return;  // the target lies under the box: the arrow stays
    }
    arrow_->setPosition(position);
    arrow_->setRotation(rotation);
}

void GVUITooltip::createEffect() {
    const float b = baseScale_;
    switch (effectStyle_) {
        case 1:
            // Scales are multiples of baseScale_, so a tooltip with base 0.5 starts at 0.385 and
            // settles at 0.5.
            setScale(0.77f * b);
            setOpacity(180);
            // Ends a running fade-out or pulse, which would otherwise work against the new
            // actions.
            stopAllActions();
            runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.233f, b)));
            runAction(engine::FadeIn::create(0.166f));
            break;
        case 2:
            stopAllActions();
            setOpacity(0);
            runAction(engine::Sequence::create(engine::DelayTime::create(0.15f),
                                               engine::FadeIn::create(0.33f)));
            break;
        case 3: {
            box_->setOpacity(0);
            box_->setScaleY(0.85f);
            // The box stretches past its full height and settles back after 0.466 seconds; the
            // labels finish slightly earlier, at 0.433.
            box_->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f, 1.082f),
                                      engine::FadeIn::create(0.2f)),
                engine::ScaleTo::create(0.266f, 1.0f, 1.0f)));
            for (Label* label : {titleLabel_, mainLabel_, bottomLabel_}) {
                if (label == nullptr) continue;
                label->setOpacity(0);
                label->runAction(engine::Sequence::create(engine::DelayTime::create(0.133f),
                                                          engine::FadeIn::create(0.3f)));
            }
            break;
        }
        case 4: {
            setScale(0.77f * b);
            setOpacity(180);
            stopAllActions();
            // The pulse repeats for ever, so it starts once the pop has run.
            auto startPulse = [this, b] {
                runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.02f * b),
                                             engine::ScaleTo::create(0.4f, 0.98f * b))));
            };
            // The pop ends at 0.98 of the base scale, the low point of the pulse, so the first
            // swing starts without a jump.
            runAction(engine::Sequence::create(
                engine::EaseBackOut::create(engine::ScaleTo::create(0.6f, 0.98f * b)),
                engine::CallFunc::create(startPulse)));
            runAction(engine::FadeIn::create(0.166f));
            break;
        }
        default:
            break;
    }
}

void GVUITooltip::show(bool animated) {
    // Comes before the effect because an animated hide can leave the node invisible, and its
    // actions would then not be seen.
    setVisible(true);
    if (animated) createEffect();
}

// In the animated paths the callback is the last step of the sequence, so stopping that sequence
// early also drops the callback.
void GVUITooltip::hide(bool animated, const std::function<void()>& callback) {
    if (!animated) {
        setVisible(false);
        return;
    }
    if (effectStyle_ == 3) {
        // Mirrors the entrance of style 3 and so runs on the box: a short stretch, then a squash
        // with a fade, 0.365 seconds in all.
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(0.033f), engine::ScaleTo::create(0.166f, 1.0f, 1.082f),
            engine::Spawn::create(engine::ScaleTo::create(0.166f, 1.0f, 0.6f),
                                  engine::FadeOut::create(0.166f))};
        if (callback) steps.push_back(engine::CallFunc::create(callback));
        box_->runAction(engine::Sequence::create(steps));
        for (Label* label : {titleLabel_, mainLabel_, bottomLabel_}) {
            if (label != nullptr) label->runAction(engine::FadeOut::create(0.233f));
        }
        return;
    }
    // The pulse of style 4 never ends by itself; this is where it stops.
    stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps = {engine::FadeOut::create(0.166f),
                                                    engine::Hide::create()};
    if (callback) steps.push_back(engine::CallFunc::create(callback));
    runAction(engine::Sequence::create(steps));
}
