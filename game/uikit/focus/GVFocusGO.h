#pragma once

#include "game/uikit/focus/GVFocus.h"

// Focus item of stage objects (units, towers, wave flags, cards): the second
// base beside the object's node class. Stage objects move the focus only
// through their explicit neighbours.
class GVFocusGO : public GVFocus {
public:
    GVFocusGO() = default;
    ~GVFocusGO() = default;

    // A game object marked removed from play.
    bool isFocusBlocked() const override;
    std::string getFocusName() const override;
    engine::Vec2 getFocusPosition() const override;
    void setFocused(bool focused) override;
    bool canTakeFocus() override;
    void focus() override;
    GVFocus* findInDirection(GVFocus* origin, int direction) override;
};
