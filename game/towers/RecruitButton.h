#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Button.h"
#include "game/core/GVWeak.h"

namespace engine {
class Label;
}
class GVGameObject;
class GVUITooltip;

// One offer of the mercenaries tower: a button in the HUD layer that hires
// the offer's unit for its gold price. The first tap arms it (the confirm
// icon and a tooltip; the tower disarms its other offer first), the second
// hires with enough gold or shows a short "not enough" text without.
class RecruitButton : public engine::ui::Button {
public:
    using Select = std::function<void()>;
    using Recruit = std::function<void(std::string, int)>;

    static constexpr const char* kConfirmIcon = "generic_skill_icons_0003.png";

    // The offer holds "sprite", "price", "unit", "id" and optionally
    // "offset" (x and y from the tower, where the button stands).
    // Autoreleased, transparent and disabled; null when the widget cannot
    // be made.
    static RecruitButton* create(Select select, Recruit recruit, GVGameObject* tower,
                                 const engine::ValueMap& entry);
    ~RecruitButton() override;

    // Disarmed, over the tower, fading in; it takes taps once in.
    void animateIn();
    // Deaf and fading out (nothing to fade when already transparent); the
    // tooltip closes either way.
    void animateOut();
    // Disarmed at once: its own image, no tooltip.
    void reset();
    // The widget's touch callback; only the end of a touch counts.
    void onTouch(engine::Ref* sender, TouchEventType type);

    bool isArmed() const { return armed_ != 0; }
    bool isTooltipShown() const { return tooltipShown_; }
    const std::string& getImageName() const { return imageName_; }
    int getPrice() const;
    std::string getUnit() const;
    engine::Label* getNotEnoughLabel() const { return notEnoughLabel_; }
    engine::Label* getPriceLabel() const { return priceLabel_; }
    GVUITooltip* getTooltip() const { return tooltip_; }

protected:
    RecruitButton() = default;
    bool init(Select select, Recruit recruit, GVGameObject* tower, const engine::ValueMap& entry);

private:
    void showImages(const std::string& frame);
    void showNotEnoughGold();
    void showTooltip();
    void hideTooltip();

    int32_t armed_ = 0;
    Select select_;
    Recruit recruit_;
    std::string spriteName_;
    bool tooltipShown_ = false;
    GVUITooltip* tooltip_ = nullptr;  // retained; lives in the in-stage GUI layer
    GVWeak<GVGameObject> tower_;
    engine::ValueMap entry_;
    engine::Label* notEnoughLabel_ = nullptr;  // a child
    engine::Label* priceLabel_ = nullptr;      // a child
    std::string imageName_;
};
