#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/gameplay/GVGameObject.h"
#include "game/gameplay/GVWeak.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// One offer of the mercenaries tower: a button in the GUI layer that hires
// the offer's unit for its price. It takes two taps: the first calls the
// first-tap callback (the tower drops the other button's confirmation) and
// arms the button; the second, with enough gold, calls the purchase
// callback with the offer's "unit" and "price", and with too little gold
// shakes the button instead.
class RecruitButton : public GVGameObject {
public:
    using FirstTap = std::function<void()>;
    using Purchase = std::function<void(std::string, int)>;

    // Autoreleased and hidden; null when init fails. The offer map holds
    // "unit", "price" and optionally "sprite" (frame name) and "offset"
    // (from the tower's position, x and y).
    static RecruitButton* create(FirstTap firstTap, Purchase purchase, GVGameObject* tower,
                                 const engine::ValueMap& offer);
    ~RecruitButton() override;

    // A tap on the button (the touch listener's, and the tests').
    void tap();
    void cancelConfirm() { confirming_ = false; }
    // Shown over the tower, unarmed, with a 0.2 s fade-in / taken away.
    void animateIn();
    void animateOut();
    bool isConfirming() const { return confirming_; }
    bool isShown() const { return shown_; }
    int getPrice() const { return price_; }
    const std::string& getUnit() const { return unit_; }

protected:
    RecruitButton() = default;
    bool initWithOffer(FirstTap firstTap, Purchase purchase, GVGameObject* tower,
                       const engine::ValueMap& offer);

private:
    FirstTap firstTap_;
    Purchase purchase_;
    GVWeak<GVGameObject> tower_;
    std::string unit_;
    int price_ = 0;
    engine::Vec2 offset_;
    bool confirming_ = false;
    bool shown_ = false;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};
