#pragma once

#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Ref;
}

class GVButton;

// Tells the player that this build is too old and must be updated: a
// panel with the message and an OK button that only bounces. Nothing closes
// it; the map behind stays covered until the map scene goes.
class UIMapUpdateGamePopup : public GVUIMapMenu {
public:
    static UIMapUpdateGamePopup* create();

    bool init() override;
    void onOkTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    GVButton* getOkButton() const { return okButton_; }

protected:
    UIMapUpdateGamePopup() = default;

private:
    GVButton* okButton_ = nullptr;
};
