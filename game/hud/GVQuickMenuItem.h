#pragma once

#include <array>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
class GVQuickMenu;
class GVQuickMenuItemPriceBox;

// One round button of the ring quick menu. Its item record says what it
// shows and does; the ring's owner gives its price and levels. An item
// with a confirmation image asks for a second tap, showing its tooltip in
// between; a blocked item shows a lock and does nothing.
class GVQuickMenuItem : public engine::Sprite {
public:
    static GVQuickMenuItem* create(GVQuickMenu* ring);
    ~GVQuickMenuItem() override;
    virtual bool init(GVQuickMenu* ring);

    void configure(const engine::ValueMap& record);
    // Asks the owner again for the price and levels.
    void refresh();
    void updateEnabled(bool force);
    void arm();
    void disarm();
    void showOffOverlay();
    bool isBlocked() const { return blocked_; }
    // Enabled or disabled from the gold and the conditions, every frame.
    void update(float dt) override;

    // The item's place on the ring for a "position" value.
    static engine::Vec2 ringPosition(int position);
    // The tooltip record of the item's action, from the tooltip templates.
    engine::ValueMap buildTooltipRecord() const;

    // The touch handlers (the listener's, and the tests').
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    const engine::ValueMap& getRecord() const { return record_; }
    bool isEnabled() const { return enabled_; }
    bool isArmed() const { return armed_; }
    bool isConfirmMode() const { return confirmMode_; }
    bool isGreyed() const { return greyed_; }
    const std::string& getIconFrame() const { return iconFrame_; }
    const std::string& getSound() const { return sound_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getOffOverlay() const { return offOverlay_; }
    engine::Sprite* getPip(size_t index) const { return pips_.at(index); }
    const std::string& getPipFrame(size_t index) const { return pipFrames_.at(index); }
    GVQuickMenuItemPriceBox* getPriceBox() const { return priceBox_; }

protected:
    GVQuickMenuItem() = default;

private:
    void setEnabled(bool force);
    void setDisabled(bool force);
    void showBlocked();
    void showIcon(const std::string& frame);
    bool isFullyLevelled() const;
    bool hits(engine::Touch* touch) const;
    bool conditionsHold() const;

    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    engine::ValueMap record_;
    engine::Sprite* topImage_ = nullptr;    // a child
    engine::Sprite* glow_ = nullptr;        // a child
    engine::Sprite* icon_ = nullptr;        // a child: the hit area
    engine::Sprite* offOverlay_ = nullptr;  // a child
    std::array<engine::Sprite*, 3> pips_{};
    std::array<std::string, 3> pipFrames_{};
    GVQuickMenuItemPriceBox* priceBox_ = nullptr;  // a child
    GVQuickMenu* ring_ = nullptr;                  // the parent
    bool blocked_ = false;
    bool enabled_ = false;
    bool confirmMode_ = false;
    bool armed_ = false;
    bool closeOnAction_ = true;
    bool off_ = false;
    int32_t currentLevel_ = 0;
    int32_t maxLevel_ = 0;
    int32_t initLevel_ = 0;
    std::string sound_;
    int32_t positionIndex_ = 0;
    std::string iconFrame_;
    bool greyed_ = false;
};
