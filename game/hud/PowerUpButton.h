#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "game/core/GVWeak.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
}  // namespace engine
class GVGameObject;
class GVTower;
class GVUITooltip;

// One skill power-up of the tower menu: a round skill icon with its level
// marks and its oil price. The first tap selects it (tooltip, range
// preview, the confirmation icon when affordable); the second buys the
// level through the purchase callback. The key "blocked" makes a locked
// placeholder slot that never reacts.
class PowerUpButton : public engine::Sprite, public GVFocusW {
public:
    // (key base, level, max level, button, was selected, key empty) -> whether
    // the button may go on (false: the menu has rebuilt itself).
    using Purchase = std::function<bool(const std::string& keyBase, int level, int maxLevel,
                                        PowerUpButton* button, bool selected, bool keyEmpty)>;

    static constexpr const char* kBlocked = "blocked";
    static constexpr const char* kSelectedIcon = "generic_skill_icons_0003.png";

    // Autoreleased; null when the sprite cannot be made.
    static PowerUpButton* create(const std::string& sprite, const std::string& key, int oilPrice,
                                 Purchase purchase, GVTower* tower, int maxLevel, int skillLevel,
                                 const std::string& keyBase);
    ~PowerUpButton() override;

    // The body frame that shows `maxLevel` levels of which `skillLevel` is
    // bought next (or all of them, `maxed`).
    static std::string bodyFrameFor(int maxLevel, int skillLevel, bool maxed);

    virtual bool canActivate() const;
    virtual void activate();
    virtual const std::string& getId() const { return id_; }
    virtual void setId(const std::string& id) { id_ = id; }
    virtual int getRangeUpgrade() const { return rangeUpgrade_; }
    virtual void setRangeUpgrade(int range) { rangeUpgrade_ = range; }
    virtual const std::string& getKey() const { return key_; }
    virtual void setKey(const std::string& key) { key_ = key; }
    virtual bool isMaxed() const { return maxed_; }
    virtual void setMaxed(bool maxed) { maxed_ = maxed; }
    void click() override { activate(); }
    bool isSelectable() const override { return canActivate(); }
    void cleanup() override;

    void setSelected(bool selected, bool cantAfford);
    void setEnabled(bool enabled, bool affordable, bool keepContainer);

    bool isBlocked() const { return key_ == kBlocked; }
    bool isSelected() const { return selected_; }
    bool isTooltipShown() const { return tooltipShown_; }
    // Drawn in grey: neither enabled and affordable nor maxed.
    bool isGreyed() const { return greyed_; }
    int getOilPrice() const { return oilPrice_; }
    int getSkillLevel() const { return skillLevel_; }
    int getMaxLevel() const { return maxLevel_; }
    const std::string& getBodyFrame() const { return bodyFrame_; }
    const std::string& getIconFrame() const { return iconFrame_; }
    engine::Sprite* getPriceContainer() const { return priceContainer_; }
    engine::Label* getPriceLabel() const { return priceLabel_; }
    GVGameObject* getBody() const { return body_; }
    GVUITooltip* getTooltip() const { return tooltip_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

protected:
    PowerUpButton() = default;
    bool init(const std::string& sprite, const std::string& key, int oilPrice, Purchase purchase,
              GVTower* tower, int maxLevel, int skillLevel, const std::string& keyBase);

private:
    void showIcon(const std::string& frame);
    void showTooltip();
    void showRangePreview();
    void hideTooltip();

    int32_t oilPrice_ = 0;
    engine::Sprite* icon_ = nullptr;            // a child of the body
    engine::Sprite* priceContainer_ = nullptr;  // a child of the body
    bool selected_ = false;
    std::string iconName_;
    Purchase purchase_;
    GVUITooltip* tooltip_ = nullptr;  // retained; lives in the in-stage GUI layer
    std::string id_;
    int32_t rangeUpgrade_ = 0;
    std::string key_;
    GVWeak<GVTower> tower_;
    bool maxed_ = false;
    bool tooltipShown_ = false;
    engine::Sprite* oilIcon_ = nullptr;    // a child of the price container
    engine::Label* priceLabel_ = nullptr;  // a child of the price container
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    GVGameObject* body_ = nullptr;                            // a child
    int32_t maxLevel_ = 0;
    int32_t skillLevel_ = 0;
    std::string keyBase_;
    std::string bodyFrame_;
    std::string iconFrame_;
    bool greyed_ = false;
};
