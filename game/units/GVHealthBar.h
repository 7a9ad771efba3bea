#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"

// The bar above a unit (and the meters of hero cards and shields): a red
// background with a green fill whose width follows the value. A unit's bar
// is hidden while the value is full and fades in once it drops.
class GVHealthBar : public engine::Sprite {
public:
    // Bar styles: 0 to 3 pick the small to big sprite frames, 4 a plain
    // rectangle of the custom map's "width" by "height" (the map is read
    // for style 4 only); any other value the medium frame.
    static constexpr int kCustomSize = 4;

    static GVHealthBar* create(int maximum, int current, int size,
                               const engine::ValueMap& customSize, const engine::Vec2& offset);

    using engine::Sprite::init;
    virtual bool init(int maximum, int current, int size, const engine::ValueMap& customSize,
                      const engine::Vec2& offset);
    // Shows `value`; with `showHide` the bar fades in below the maximum and
    // out at it.
    virtual void setHealth(int value, bool showHide);
    // Stores a new maximum and value; the same maximum changes nothing. The
    // fill is redrawn by the next setHealth.
    void setMaxHealth(int maximum, int current);
    void fadeOut();

    engine::Sprite* getFill() const { return fill; }
    float getMaximum() const { return maximum; }
    float getCurrent() const { return current; }
    int getSize() const { return size; }
    // The fill's share of the bar: value / maximum, 0 for a maximum of 0.
    float fillRatio(float value) const;

protected:
    GVHealthBar() = default;

    engine::Sprite* fill = nullptr;  // a child
    float maximum = 0.0f;
    float current = 0.0f;
    int32_t size = 0;
};

// A boss's large bar on the interface: a framed box with the boss's icon
// and name whose fill may slide to each new value.
class GVHealthBarBoss : public GVHealthBar {
public:
    static GVHealthBarBoss* create(int maximum, int current, const std::string& nameKey,
                                   const std::string& iconFrame, bool animated,
                                   const engine::Vec2& position);

    using GVHealthBar::init;
    virtual bool init(int maximum, int current, const std::string& nameKey,
                      const std::string& iconFrame, bool animated, const engine::Vec2& position);
    using GVHealthBar::setHealth;
    virtual void setHealth(int value);
    bool isAnimated() const { return animated; }

protected:
    GVHealthBarBoss() = default;

private:
    bool animated = false;
};
