#pragma once

#include <string>

#include "engine/ui/CheckBox.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Sprite;
}

// The check box of the game's screens: an engine check box that keyboard,
// controller and mouse navigation can reach, highlighted by an enlarged
// copy of its focus image (or of its background when it has none).
class GVCheckbox : public engine::ui::CheckBox, public GVFocusW {
public:
    // All images are sprite frames. Null when they cannot be set up.
    static GVCheckbox* create(const std::string& background, const std::string& backgroundSelected,
                              const std::string& cross, const std::string& backgroundDisabled,
                              const std::string& crossDisabled, const std::string& focusImage);

    ~GVCheckbox() override;

    std::string getDescription() const override;
    using engine::ui::CheckBox::init;
    bool init(const std::string& background, const std::string& backgroundSelected,
              const std::string& cross, const std::string& backgroundDisabled,
              const std::string& crossDisabled, const std::string& focusImage);

    engine::Sprite* getMarkerSprite() const { return marker_; }

protected:
    GVCheckbox() = default;

private:
    // A child of the box, also retained here so that the pointer stays good
    // if a screen takes it off the box.
    engine::Sprite* marker_ = nullptr;
};
