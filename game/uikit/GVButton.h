#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine::ui {
class Scale9Sprite;
}

// The push button of the game's screens: an engine button that keyboard,
// controller and mouse navigation can reach. Its focus highlight is either a
// tinted, enlarged copy of its normal image or a separate nine-slice image,
// hidden until the button holds the focus.
class GVButton : public engine::ui::Button, public GVFocusW {
public:
    // `source` is how the three image names are read; the focus image is
    // always a sprite frame. With `markerFromNormalImage` the highlight is
    // made from the normal image, grown around `markerSize` (the zero size:
    // the image's own size). An empty focus image: no highlight. Null when
    // the button's images cannot be set up.
    static GVButton* create(const std::string& normal, const std::string& pressed,
                            const std::string& disabled, const std::string& focusImage, int localZ,
                            TextureSource source, bool markerFromNormalImage = false,
                            const engine::Size& markerSize = engine::Size::ZERO);

    ~GVButton() override;

    std::string getDescription() const override;
    // Keeps the nine-slice highlight centred and, when it fits the size,
    // as large as the button.
    void setContentSize(const engine::Size& size) override;
    using engine::ui::Button::init;
    virtual bool init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, const std::string& focusImage, int localZ,
                      TextureSource source, bool markerFromNormalImage,
                      const engine::Size& markerSize);
    // Against the focus item's hit area when it has a width or a height;
    // the widget's own test otherwise.
    bool hitTest(const engine::Vec2& point, const engine::Camera* camera,
                 engine::Vec3* hitPoint) const override;

    // The button's insets, which the nine-slice highlight follows.
    virtual void setCapInsets(const engine::Rect& insets);
    // A flag kept for the screens; the button does not read it.
    virtual bool getButtonFlag() const { return buttonFlag_; }
    virtual void setButtonFlag(bool flag) { buttonFlag_ = flag; }
    virtual engine::ui::Scale9Sprite* getFocusBackground() const { return focusBackground_; }
    // Retained; the caller places and parents it.
    virtual void setFocusBackground(engine::ui::Scale9Sprite* background);

    void setBackgroundFitsSize(bool fits) { backgroundFitsSize_ = fits; }
    bool isBackgroundFitsSize() const { return backgroundFitsSize_; }
    // Radio buttons keep the mouse from moving the focus onto them.
    void setHoverBlocked(bool blocked) { setHoverEnabled(!blocked); }

protected:
    GVButton() = default;

private:
    bool buttonFlag_ = false;
    // A child of the button, also retained here so that the pointer stays
    // good if a screen takes it off the button.
    engine::ui::Scale9Sprite* focusBackground_ = nullptr;
    bool backgroundFitsSize_ = false;
};
