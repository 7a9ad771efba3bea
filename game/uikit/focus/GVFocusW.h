#pragma once

#include "game/uikit/focus/GVFocus.h"

// Focus item of widgets and widget-like nodes: the second base beside the
// node class. Searches for neighbours through the focus controller.
class GVFocusW : public GVFocus {
public:
    GVFocusW() = default;
    ~GVFocusW() = default;

    std::string getFocusName() const override;
    engine::Vec2 getFocusPosition() const override;
    void setFocused(bool focused) override;
    bool canTakeFocus() override;
    // Moves the focus here without asking canTakeFocus.
    void focus() override;
    GVFocus* findInDirection(GVFocus* origin, int direction) override;
};

// The world position of a host's anchor point moved by a local offset; (0, 0)
// without a host.
engine::Vec2 focusPositionOfNode(const engine::Node* node, const engine::Vec2& offset);
