#pragma once

#include <string>

#include "game/uikit/GVButton.h"

namespace engine {
class Sprite;
}

// A button with a selected state: it swaps to its selected image and shows
// its mark while selected. It keeps no group; the owner of a row selects one
// button and deselects the others.
class GVRadioButton : public GVButton {
public:
    // Texture type as for GVButton; the mark is always a sprite-frame name
    // and is optional (empty: no mark). Autoreleased; null when init fails.
    static GVRadioButton* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const std::string& focusBackground,
                                 int zOrder, int textureType, const std::string& markFrame);

    ~GVRadioButton() override;

    virtual bool init(const std::string& normal, const std::string& selected,
                      const std::string& disabled, const std::string& focusBackground,
                      int zOrder, int textureType, const std::string& markFrame);
    using GVButton::init;

    virtual bool isHoverBlockedWhenSelected() const { return hoverBlockedWhenSelected_; }
    virtual void setHoverBlockedWhenSelected(bool blocked) { hoverBlockedWhenSelected_ = blocked; }

    // Reloads the images on every call, also when the state is unchanged.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    engine::Sprite* getMark() const { return mark_; }

protected:
    GVRadioButton() = default;

private:
    engine::Sprite* mark_ = nullptr;
    bool selected_ = false;
    std::string normalImage_;
    std::string selectedImage_;
    int32_t textureType_ = 0;
    bool hoverBlockedWhenSelected_ = false;
};
