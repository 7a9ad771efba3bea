#pragma once

#include "engine/base/Value.h"
#include "game/core/GVGameObject.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

// The small box beside the sell button: in sell mode "SELL_TOWER_POPUP_INFO"
// with a coin and the refund, in move mode "MOVE_TOWER_POPUP_INFO" beside a
// padlock. Its text is built anew on every `animateIn`.
class SellTowerPopUp : public GVGameObject {
public:
    // The record gives "sell_price". Autoreleased and transparent; null when
    // it cannot be made.
    static SellTowerPopUp* create(const engine::ValueMap& record);

    using GVGameObject::init;
    virtual bool init(const engine::ValueMap& record);

    // Builds the text of the mode and fades in over 0.15 s.
    void animateIn(bool sellMode);
    // A 0.15 s fade-out, then the padlock hides; nothing when transparent.
    void animateOut();

    int getPrice() const { return price_; }
    void setPrice(int price) { price_ = price; }
    engine::Label* getTextLabel() const { return text_; }
    engine::Sprite* getPadlock() const { return padlock_; }
    engine::ui::Scale9Sprite* getBackground() const { return background_; }

protected:
    SellTowerPopUp() = default;

private:
    engine::ui::Scale9Sprite* background_ = nullptr;  // a child
    engine::Sprite* padlock_ = nullptr;               // a child of the background
    engine::Label* text_ = nullptr;                   // a child
    int32_t price_ = 0;
};
