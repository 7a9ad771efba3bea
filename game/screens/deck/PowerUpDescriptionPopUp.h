#pragma once

#include <functional>
#include <string>

#include "game/uikit/GVUITooltip.h"

// The box that describes the skill last tapped among a card's skill pages.
// It starts hidden, keeps its own shown flag, pops in and out with a scale
// of its own and hears every touch that ends on the screen, wherever it
// ends, so that its owner can close it.
class PowerUpDescriptionPopUp : public GVUITooltip {
public:
    // Called for every touch that ends; its answer is not used.
    using TouchCallback = std::function<bool(engine::Touch*, engine::Event*)>;

    // The tooltip's own creation arguments; null when the box cannot be built.
    static PowerUpDescriptionPopUp* create(const std::string& boxName,
                                           const engine::Size& textSize,
                                           const engine::ValueMap& style, int32_t effectStyle,
                                           engine::Node* extraNode, bool showNow,
                                           const engine::Vec2& position, float marginH,
                                           float marginV, const engine::Vec2& anchor,
                                           float titleGap, const engine::Vec2& arrowTarget,
                                           float bottomGap);

    bool initWithStyle(const std::string& boxName, const engine::Size& textSize,
                       const engine::ValueMap& style, int32_t effectStyle, engine::Node* extraNode,
                       bool showNow, const engine::Vec2& position, float marginH, float marginV,
                       const engine::Vec2& anchor, float titleGap, const engine::Vec2& arrowTarget,
                       float bottomGap) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The arrow sits 11 points further in than a plain tooltip's.
    void setArrow(const std::string& boxName, const engine::Vec2& target) override;

    // Shown: fades and pops in. Hidden and animated: fades and shrinks out;
    // hidden at once: scale 0, opacity unchanged.
    void setShown(bool shown, bool animated);
    // Moves a description already shown to another skill, flashing it.
    void moveTo(const engine::Vec2& position);
    bool isShown() const { return shown_; }
    // The title shown now; empty without a title.
    std::string getTitleText() const;
    void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

private:
    PowerUpDescriptionPopUp() = default;

    TouchCallback touchCallback_;
    bool shown_ = false;
};
