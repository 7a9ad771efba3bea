/*
 * Builds a tooltip that begins invisible and is then driven by hand: setShown pops it in or out,
 * moveTo carries it to another place, and a touch that ends goes to the owner's callback before
 * the box may close itself. Opacity and scale are separate halves of being hidden, so showing the
 * box has to bring back both. The shown flag follows setShown and is what onTouchEnded tests.
 */
#include "game/screens/deck/PowerUpDescriptionPopUp.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/text/Label.h"

using engine::Size;
using engine::ValueMap;
using engine::Vec2;

namespace {
constexpr float kArrowOffset = -11;
}

PowerUpDescriptionPopUp* PowerUpDescriptionPopUp::create(
    const std::string& boxName, const Size& textSize, const ValueMap& style, int32_t effectStyle,
    engine::Node* extraNode, bool showNow, const Vec2& position, float marginH, float marginV,
    const Vec2& anchor, float titleGap, const Vec2& arrowTarget, float bottomGap) {
    auto* popUp = new (std::nothrow) PowerUpDescriptionPopUp();
    if (popUp == nullptr) return nullptr;
    if (!popUp->initWithStyle(boxName, textSize, style, effectStyle, extraNode, showNow, position,
                              marginH, marginV, anchor, titleGap, arrowTarget, bottomGap)) {
        // A failed box is deleted directly because it has not yet been handed to the autorelease
        // pool.
        delete popUp;
        return nullptr;
    }
    popUp->autorelease();
    return popUp;
}

bool PowerUpDescriptionPopUp::initWithStyle(const std::string& boxName, const Size& textSize,
                                            const ValueMap& style, int32_t effectStyle,
                                            engine::Node* extraNode, bool showNow,
                                            const Vec2& position, float marginH, float marginV,
                                            const Vec2& anchor, float titleGap,
                                            const Vec2& arrowTarget, float bottomGap) {
    if (!GVUITooltip::initWithStyle(boxName, textSize, style, effectStyle, extraNode, showNow,
                                    position, marginH, marginV, anchor, titleGap, arrowTarget,
                                    bottomGap)) {
        return false;
    }
    // Set after the base initialisation so that these values win whatever showNow asked for.
    shown_ = false;
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    setScale(0);
    return true;
}

void PowerUpDescriptionPopUp::setArrow(const std::string& boxName, const Vec2& target) {
    GVUITooltip::setArrow(boxName, target);
    if (getArrow() != nullptr) placeAt(target.x, target.y, kArrowOffset);
}

void PowerUpDescriptionPopUp::setShown(bool shown, bool animated) {
    shown_ = shown;
    // A pop still running would go on changing scale and opacity against the new one. The instant
    // hide depends on this too, since a leftover ScaleTo would undo its zero scale.
    stopAllActions();
    if (shown) {
        // The tooltip's own fade-out ends by hiding the node.
        setVisible(true);
        // The pop's two steps last as long as the fade beside them.
        runAction(engine::Spawn::create(
            engine::FadeIn::create(0.3f),
            engine::Sequence::create(
                engine::EaseQuarticActionOut::create(engine::ScaleTo::create(0.22f, 1.1f)),
                engine::ScaleTo::create(0.08f, 1.0f), nullptr),
            nullptr));
        return;
    }
    if (animated) {
        runAction(engine::Spawn::create(
            engine::FadeOut::create(0.2f),
            engine::Sequence::create(
                engine::EaseQuarticActionOut::create(engine::ScaleTo::create(0.05f, 1.1f)),
                engine::ScaleTo::create(0.15f, 0.0f), nullptr),
            nullptr));
        return;
    }
    setScale(0);
}

void PowerUpDescriptionPopUp::moveTo(const Vec2& position) {
    setPosition(position);
    setVisible(true);
    // FadeIn climbs from here to 255, so the box dims and brightens again within a sixth of a
    // second; the shown flag is left as it was.
    setOpacity(180);
    stopAllActions();
    runAction(engine::FadeIn::create(0.166f));
}

std::string PowerUpDescriptionPopUp::getTitleText() const {
    return getTitleLabel() != nullptr ? getTitleLabel()->getString() : std::string();
}

void PowerUpDescriptionPopUp::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (touchCallback_) touchCallback_(touch, event);
    // Tested after the callback, so an owner that has already closed the box through setShown does
    // not get a second hide.
    if (shown_) hide(true, {});
}
