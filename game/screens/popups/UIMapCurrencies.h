#pragma once

#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine

class GVButton;
class GVFocus;
class GVUIMapMenu;

// The campaign map's top bar: the stars counter, the plutonium counter with
// its icon, and the options button. The plutonium counter rolls up to a new
// amount on "update_currencies" in at most ten popping steps under a loop
// sound; a fall is shown at once. The bar also sells booster refills for
// plutonium.
class UIMapCurrencies : public engine::Sprite {
public:
    static constexpr const char* kUpdateEvent = "update_currencies";
    static constexpr const char* kStarsEvent = "on_stars_change";
    static constexpr const char* kOptionsButtonName = "UIMapCurrencies options button";
    static constexpr int kRefillAmount = 3;

    static UIMapCurrencies* create();
    ~UIMapCurrencies() override;

    bool init() override;
    // Rolls the plutonium counter from the number shown to the amount held.
    void updateCurrencies();
    // The counter roll of any currency ("gold", "plutonium", "energy", ...).
    void labelAnimation(engine::Label* label, engine::Node* icon, engine::Label* flashLabel,
                        engine::Node* flashIcon, int from, int to, const std::string& currency);
    // Moves the counters 80 points right while a menu is open, or back.
    void shiftForMenu(bool shifted);
    engine::Vec2 getPlutoniumTargetPosition() const;
    GVFocus* getOptionsButtonFocus() const;
    void setOptionsButtonEnabled(bool enabled);
    // Offers three of the booster of `item` ("name", "title", "desc") for
    // its price in plutonium, on behalf of the map menu that asks.
    void addRefillBoosterGoToShopAlert(GVUIMapMenu* menu, const engine::ValueMap& item);
    void onOptionsButtonTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    GVButton* getOptionsButton() const { return optionsButton; }
    engine::Label* getPlutoniumLabel() const { return plutoniumLabel; }
    engine::Label* getPlutoniumFlashLabel() const { return plutoniumFlashLabel; }
    engine::Sprite* getPlutoniumIcon() const { return plutoniumIcon; }
    engine::Sprite* getPlutoniumFlashIcon() const { return plutoniumFlashIcon; }
    engine::Label* getStarsLabel() const { return starsLabel; }
    engine::Sprite* getStarsContainer() const { return starsContainer; }
    engine::Sprite* getPlutoniumContainer() const { return plutoniumContainer; }
    engine::Vec2 getBasePosition() const { return basePosition; }

protected:
    UIMapCurrencies() = default;

private:
    void createStars();
    void createPlutonium();
    void createOptionsButton();

    GVButton* optionsButton = nullptr;
    engine::Label* plutoniumLabel = nullptr;
    engine::Sprite* plutoniumIcon = nullptr;
    engine::Sprite* plutoniumFlashIcon = nullptr;
    engine::Label* plutoniumFlashLabel = nullptr;
    engine::Label* starsLabel = nullptr;
    engine::Sprite* starsContainer = nullptr;
    engine::Sprite* plutoniumContainer = nullptr;
    engine::Vec2 basePosition;
};
