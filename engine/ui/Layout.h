#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A widget that holds other widgets. With clipping on, touches outside its
// rectangle do not reach the widgets inside it. Drawing is not clipped yet:
// clipping so far only limits touches.
class Layout : public Widget {
public:
    static Layout* create();

    std::string getDescription() const override;

    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

protected:
    Layout() = default;

    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;

    bool clippingEnabled_ = false;
};

}  // namespace engine::ui
