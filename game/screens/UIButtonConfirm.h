#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
}  // namespace engine

// A two-tap booster button. Idle, a first tap arms it, a second switches it
// on (one less shown in stock, its active icon); a tap on a switched-on
// button switches it off again (one more in stock, the booster marked
// inactive). Only a button whose booster is in stock, or runs on a timer,
// can be armed: any other tap just reports the tap. The data map it is
// made with ("qty", "time", "name", ...) comes back through its getter.
class UIButtonConfirm : public engine::Sprite {
public:
    enum State { Idle = 0, Armed = 1, On = 2 };
    using Callback = std::function<void(UIButtonConfirm*)>;

    static UIButtonConfirm* create(const std::string& icon, const std::string& activeIcon,
                                   const std::string& background, const engine::ValueMap& data,
                                   Callback onTap, Callback onActivate);
    ~UIButtonConfirm() override;

    bool initWithData(const std::string& icon, const std::string& activeIcon,
                      const std::string& background, const engine::ValueMap& data,
                      Callback onTap, Callback onActivate);

    // One tap, as a finished touch on the button gives it.
    void tap();
    // An armed button goes back to idle.
    void disarm();
    // Fades the button out over 0.3 s and its marker over 0.2 s.
    void fadeAway();

    State getState() const { return state_; }
    const engine::ValueMap& getData() const { return data_; }
    int getQuantity() const { return quantity_; }
    void setQuantity(int quantity);
    // Whether the booster can be armed: in stock, or on a running timer.
    bool isUsable() const;
    // Drawn grey (an owned booster with no stock left, or one never had).
    void setGreyed(bool greyed);
    bool isGreyed() const { return greyed_; }
    void setOnDeactivate(Callback callback) { onDeactivate_ = std::move(callback); }
    void setShowActiveMarker(bool show) { showActiveMarker_ = show; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getStockLabel() const { return stockLabel_; }

protected:
    UIButtonConfirm() = default;

private:
    void showQuantity();
    void setIconFrame(const std::string& frame);

    State state_ = Idle;
    engine::ValueMap data_;
    int quantity_ = 0;
    bool running_ = false;
    bool greyed_ = false;
    bool showActiveMarker_ = true;
    std::string iconFrame_;
    std::string activeIconFrame_;
    engine::Sprite* icon_ = nullptr;        // a child
    engine::Sprite* marker_ = nullptr;      // a child
    engine::Label* stockLabel_ = nullptr;   // a child
    Callback onTap_;
    Callback onActivate_;
    Callback onDeactivate_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
