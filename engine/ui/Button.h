#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
enum class TextHAlignment : int32_t;
enum class TextVAlignment : int32_t;
}  // namespace engine

namespace engine::ui {

class Scale9Sprite;

// Cap insets that fit an image of `imageSize`: along an axis where the image
// is smaller than the insets, the inset starts mid-image and is 1 wide (0
// for an empty image).
Rect clampCapInsets(const Rect& insets, const Size& imageSize);

// A push button: a normal, a pressed and a disabled image, each a nine-slice
// sprite, and an optional centred title. Pressing zooms the image and the
// title when there is no pressed image, or swaps to the pressed image.
class Button : public Widget {
public:
    // How an image name is read.
    enum class TextureSource : int32_t { FILE = 0, SPRITE_FRAME = 1 };

    // An empty button, autoreleased; null when init fails.
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureSource source = TextureSource::FILE);
    // The creator the object factory holds under "Button".
    static Ref* createForFactory();

    ~Button() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source);

    void setUseRendererSize(bool use) override;
    Node* getRendererNode() override;
    Size getRendererSize() override;

    // --- Images ---
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source = TextureSource::FILE);
    void loadTextureNormal(const std::string& name, TextureSource source = TextureSource::FILE);
    void loadTexturePressed(const std::string& name, TextureSource source = TextureSource::FILE);
    void loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::FILE);
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets);
    void setCapInsetsNormalRenderer(const Rect& insets);
    void setCapInsetsPressedRenderer(const Rect& insets);
    void setCapInsetsDisabledRenderer(const Rect& insets);
    const Rect& getCapInsetsNormalRenderer() const { return capInsetsNormal_; }
    const Rect& getCapInsetsPressedRenderer() const { return capInsetsPressed_; }
    const Rect& getCapInsetsDisabledRenderer() const { return capInsetsDisabled_; }
    Scale9Sprite* getRendererNormal() const { return normalImage_; }
    Scale9Sprite* getRendererClicked() const { return pressedImage_; }
    Scale9Sprite* getRendererDisabled() const { return disabledImage_; }
    virtual Size getNormalImageSize() const { return normalImageSize_; }
    // Title and normal image together: the larger extent of each.
    virtual Size getNaturalSize() const;

    // --- Press feedback ---
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // --- Title ---
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    // Null until a title setter ran.
    Label* getTitleRenderer() const { return titleLabel_; }
    Label* getTitleLabel() const { return titleLabel_; }
    virtual void centreTitle();

protected:
    Button();

    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void fitRenderers() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;

    virtual void createTitleLabel();
    // Keeps the content size on the renderer size after the title changed.
    void afterTitleChange();
    void loadInto(Scale9Sprite* image, const std::string& name, TextureSource source);

    Scale9Sprite* normalImage_ = nullptr;
    Scale9Sprite* pressedImage_ = nullptr;
    Scale9Sprite* disabledImage_ = nullptr;
    Label* titleLabel_ = nullptr;
    float zoomScale_ = 0.1f;
    bool previousUseRendererSize_ = true;
    bool scale9Enabled_ = false;
    bool pressedActionEnabled_ = false;
    Rect capInsetsNormal_;
    Rect capInsetsPressed_;
    Rect capInsetsDisabled_;
    Size normalImageSize_;
    Size pressedImageSize_;
    Size disabledImageSize_;
    bool normalLoaded_ = false;
    bool pressedLoaded_ = false;
    bool disabledLoaded_ = false;
    bool normalNeedsFitting_ = true;
    bool pressedNeedsFitting_ = true;
    bool disabledNeedsFitting_ = true;
    std::string normalName_;
    std::string pressedName_;
    std::string disabledName_;
    TextureSource normalSource_ = TextureSource::FILE;
    TextureSource pressedSource_ = TextureSource::FILE;
    TextureSource disabledSource_ = TextureSource::FILE;
};

}  // namespace engine::ui
