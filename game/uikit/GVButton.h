#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Button.h"
#include "game/uikit/focus/GVFocusW.h"

// The game's button: an engine button that the focus system can reach, with
// an optional focus marker (a copy of its image, or a nine-slice
// background) shown while it holds the focus.
class GVButton : public engine::ui::Button, public GVFocusW {
public:
    // Texture type 0 reads the images as files, 1 as sprite frames. An empty
    // focus background gives no marker. Autoreleased; null when the images
    // do not load.
    static GVButton* create(const std::string& normal, const std::string& selected,
                            const std::string& disabled, const std::string& focusBackground,
                            int zOrder, int textureType, bool markerFromNormalImage,
                            const engine::Size& markerOffset);

    ~GVButton() override;

    // `markerSize` zero keeps the marker image's own size.
    virtual bool init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, const std::string& focusBackground,
                      int zOrder, int textureType, bool markerFromNormalImage,
                      const engine::Size& markerSize);
    using engine::ui::Button::init;

    // A blocked button ignores the mouse pointer moving over it.
    void setHoverBlocked(bool blocked) { setHoverEnabled(!blocked); }

protected:
    GVButton() = default;
};
