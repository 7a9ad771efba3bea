#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// A two-state button: a background with a pressed variant, a check mark on
// top, and disabled variants of both, each a plain sprite. It keeps the
// selected flag; subclasses announce changes.
class AbstractCheckButton : public Widget {
public:
    enum class TextureSource : int32_t { FILE = 0, SPRITE_FRAME = 1 };

    ~AbstractCheckButton() override;

    bool init() override;
    virtual bool init(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureSource source);

    // Names in the order background, background pressed, check mark,
    // background disabled, check mark disabled.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureSource source = TextureSource::FILE);
    // Silent: changes the flag and the check mark, announces nothing.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    Node* getRendererNode() override;
    Size getRendererSize() override;
    Sprite* getRendererBackground() const { return background_.sprite; }
    Sprite* getRendererBackgroundSelected() const { return backgroundSelected_.sprite; }
    Sprite* getRendererFrontCross() const { return cross_.sprite; }
    Sprite* getRendererBackgroundDisabled() const { return backgroundDisabled_.sprite; }
    Sprite* getRendererFrontCrossDisabled() const { return crossDisabled_.sprite; }
    float getBackgroundScaleX() const { return backgroundScaleX_; }
    float getBackgroundScaleY() const { return backgroundScaleY_; }

protected:
    // Takes touches from the start, like the other buttons.
    AbstractCheckButton();

    virtual void notifySelectionChanged(bool selected) = 0;

    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void fitRenderers() override;
    void copyPropertiesFrom(Widget* model) override;

    // One of the five images: its sprite and what it was last given.
    struct Image {
        Sprite* sprite = nullptr;
        TextureSource source = TextureSource::FILE;
        bool needsFitting = true;
        std::string name;
    };
    void load(Image& image, const std::string& name, TextureSource source);
    void fit(Image& image, bool isBackground);
    void setAllNeedFitting();

    Image background_;
    Image backgroundSelected_;
    Image cross_;
    Image backgroundDisabled_;
    Image crossDisabled_;
    bool selected_ = true;
    bool backgroundSelectedLoaded_ = false;
    bool backgroundDisabledLoaded_ = false;
    bool crossDisabledLoaded_ = false;
    float zoomScale_ = 0.1f;
    float backgroundScaleX_ = 1.0f;
    float backgroundScaleY_ = 1.0f;
};

}  // namespace engine::ui
