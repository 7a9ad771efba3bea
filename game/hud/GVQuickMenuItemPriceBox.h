#pragma once

#include <string>

#include "engine/2d/Sprite.h"

namespace engine {
class Label;
}

// The price tag under a ring item: the gold price on a tag, yellow when
// the player can pay it and grey otherwise.
class GVQuickMenuItemPriceBox : public engine::Sprite {
public:
    static GVQuickMenuItemPriceBox* create();
    bool init() override;

    void setPrice(int price);
    int getPrice() const { return price_; }
    void setAffordable();
    void setUnaffordable();

    engine::Label* getLabel() const { return label_; }
    const std::string& getTagFrame() const { return tagFrame_; }

protected:
    GVQuickMenuItemPriceBox() = default;

private:
    void showTag(const std::string& frame, const engine::Color3B& textColour);

    int32_t price_ = 0;
    engine::Label* label_ = nullptr;  // a child
    std::string tagFrame_;
};
