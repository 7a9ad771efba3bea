/*
 * Builds bars as a background sprite with a fill child, and shows a value by scaling that fill
 * horizontally. A unit's bar starts hidden and transparent, and setHealth fades it in or out as
 * the value leaves or reaches the maximum. The boss bar shares the stored numbers and the ratio
 * but builds its own children and starts visible. The numbers and the drawn fill are separate
 * state: the fill follows them only when setHealth runs.
 */
#include "game/units/GVHealthBar.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kFadeInTime = 0.2f;
constexpr float kFadeOutTime = 0.3f;
constexpr float kBossSlideTime = 0.5f;
const engine::Color3B kBarColour(191, 37, 37);
const engine::Color3B kFillColour(82, 183, 27);

const char* frameForSize(int size) {
    switch (size) {
        case 0:
            return "lifebar_white_small.png";
        case 2:
            return "lifebar_white_medBig.png";
        case 3:
            return "lifebar_white_big.png";
        default:
            return "lifebar_white_med.png";
    }
}

// A missing key reads as 0, so a custom map without "width" or "height" gives a rectangle with no
// extent on that axis.
float floatOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

}  // namespace

GVHealthBar* GVHealthBar::create(int maximum, int current, int size, const ValueMap& customSize,
                                 const Vec2& offset) {
    return engine::initAndAutorelease(new GVHealthBar(), [&](GVHealthBar* bar) {
        return bar->init(maximum, current, size, customSize, offset);
    });
}

bool GVHealthBar::init(int maxValue, int value, int style, const ValueMap& customSize,
                       const Vec2& offset) {
    if (!engine::Sprite::init()) return false;
    // The fades run on the bar itself; cascading passes its opacity on to the fill, which would
    // otherwise stay solid while the background fades.
    setCascadeOpacityEnabled(true);
    setPosition(offset);
    maximum = static_cast<float>(maxValue);
    // Only stored here: the fill keeps its full width until the first setHealth, even when the
    // value starts below the maximum.
    current = static_cast<float>(value);
    size = style;
    if (size == kCustomSize) {
        const engine::Rect rect(0.0f, 0.0f, floatOf(customSize, "width"),
                                floatOf(customSize, "height"));
        fill = engine::Sprite::create();
        if (fill != nullptr) fill->setTextureRect(rect);
        // The bar takes the same rectangle as its fill, so the background shows exactly where the
        // scaled fill no longer covers it.
        setTextureRect(rect);
    } else {
        fill = engine::Sprite::createWithSpriteFrameName(frameForSize(size));
    }
    if (fill != nullptr) {
        // With the anchor in the lower left corner the fill lines up with the bar's origin, and
        // scaling it shrinks it towards the left edge instead of the middle.
        fill->setAnchorPoint(Vec2::ZERO);
        addChild(fill);
        fill->setColor(kFillColour);
    }
    setColor(kBarColour);
    // The frame styles show the same frame, tinted red, behind the fill.
    if (size != kCustomSize) setSpriteFrame(frameForSize(size));
    setVisible(false);
    // Matches the hidden state, so the first fade-in starts from transparent.
    setOpacity(0);
    return true;
}

float GVHealthBar::fillRatio(float value) const {
    // A bar without a maximum shows empty rather than dividing by zero.
    if (maximum == 0.0f) return 0.0f;
    // For a maximum of 200, a value of 50 gives 1 - 150 / 200 = 0.25. The result is not clamped:
    // 250 would give 1.25.
    return 1.0f - (maximum - value) / maximum;
}

void GVHealthBar::setHealth(int value, bool showHide) {
    current = static_cast<float>(value);
    // The fill is scaled before the visibility logic, so a call without showHide still updates the
    // bar's width.
    if (fill != nullptr) fill->setScaleX(fillRatio(current));
    if (!showHide) return;
    // Comparing floats exactly works here because both come from whole numbers through the same
    // cast, so equal integers stay equal.
    if (current != maximum) {
        if (isVisible()) return;
        stopAllActions();
        setVisible(true);
        runAction(engine::FadeIn::create(kFadeInTime));
    } else if (isVisible()) {
        stopAllActions();
        // Hide must follow the fade: it clears the visible flag, which is what lets the next drop
        // in value get past the isVisible check and fade the bar in again.
        runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutTime),
                                           engine::Hide::create(), nullptr));
    }
}

void GVHealthBar::setMaxHealth(int maxValue, int value) {
    if (static_cast<float>(maxValue) == maximum) return;
    maximum = static_cast<float>(maxValue);
    current = static_cast<float>(value);
}

void GVHealthBar::fadeOut() {
    if (!isVisible()) return;
    // A fade-in still running would work against the fade-out on the same opacity, so it is
    // stopped first.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutTime),
                                       engine::Hide::create(), nullptr));
}

// --- Boss bar ---

GVHealthBarBoss* GVHealthBarBoss::create(int maxValue, int value, const std::string& nameKey,
                                         const std::string& iconFrame, bool slides,
                                         const Vec2& position) {
    return engine::initAndAutorelease(new GVHealthBarBoss(), [&](GVHealthBarBoss* bar) {
        return bar->init(maxValue, value, nameKey, iconFrame, slides, position);
    });
}

bool GVHealthBarBoss::init(int maxValue, int value, const std::string& nameKey,
                           const std::string& iconFrame, bool slides, const Vec2& position) {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    setPosition(position);
    // The position names the middle of the box's top edge, so the box hangs down from it.
    setAnchorPoint(Vec2(0.5f, 1.0f));
    maximum = static_cast<float>(maxValue);
    current = static_cast<float>(value);
    size = kCustomSize;
    animated = slides;
    setSpriteFrame("boss_health_bar_box.png");
    engine::Sprite* track = engine::Sprite::createWithSpriteFrameName("boss_health_bar_0003.png");
    // The back and the fill are children of the track. Without the track's sprite the fill stays
    // null, and setHealth then only stores the value.
    if (track != nullptr) {
        track->setPosition(142.0f, 8.0f);
        addChild(track);
        if (engine::Sprite* back =
                engine::Sprite::createWithSpriteFrameName("boss_health_bar_0002.png")) {
            back->setPosition(Vec2::ZERO);
            back->setAnchorPoint(Vec2::ZERO);
            track->addChild(back);
        }
        fill = engine::Sprite::createWithSpriteFrameName("boss_health_bar_0001.png");
        if (fill != nullptr) {
            fill->setPosition(0.0f, 5.0f);
            // Anchored at its left edge, the fill shortens from the right. It is added after the
            // back and so draws over it.
            fill->setAnchorPoint(Vec2(0.0f, 0.5f));
            track->addChild(fill);
        }
    }
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame)) {
        icon->setPosition(15.0f, 13.0f);
        addChild(icon);
    }
    if (engine::Label* name = GVUtils::createLabel(
            GVUtils::getLocalizedString(nameKey), GVUtils::getFontPath("Comic_Book.ttf"), 13,
            engine::Color3B(255, 255, 255), engine::Size(), 34.0f, 27.0f, 0.0f, 1.0f)) {
        addChild(name);
    }
    return true;
}

// This overload never changes visibility; the inherited one with showHide still does.
void GVHealthBarBoss::setHealth(int value) {
    current = static_cast<float>(value);
    if (fill == nullptr) return;
    const float ratio = fillRatio(current);
    if (animated) {
        // Slides from the width shown now to the new ratio; the vertical target of 1 keeps the
        // fill's height.
        fill->runAction(engine::ScaleTo::create(kBossSlideTime, ratio, 1.0f));
    } else {
        fill->setScaleX(ratio);
    }
}
