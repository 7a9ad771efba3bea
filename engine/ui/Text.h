#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Protocols.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class LabelLetter;
}  // namespace engine

namespace engine::ui {

// A widget showing one text through a label: in a font file when a file of
// the font's name exists, else in a system font; fitted to the widget's size
// when the widget does not follow the text's size, and optionally zoomed
// while pressed.
class Text : public Widget, public BlendProtocol {
public:
    enum class FontKind : int32_t { SYSTEM = 0, FILE = 1 };

    // Empty text in the default font, autoreleased; null when init fails.
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    // The creator the object factory holds under "Text".
    static Ref* createForFactory();

    ~Text() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setString(const std::string& text);
    const std::string& getString() const;
    FontKind getFontKind() const { return fontKind_; }
    void setTouchScaleChangeEnabled(bool enabled) { zoomWhenPressed_ = enabled; }
    bool isTouchScaleChangeEnabled() const { return zoomWhenPressed_; }

    // The label's size without the widget's size constraint.
    virtual Size getNaturalTextSize();
    virtual LabelLetter* getLetter(int index);
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;

    Node* getRendererNode() override;
    Size getRendererSize() override;
    Label* getLabel() const { return label_; }

protected:
    Text() = default;

    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override {}
    void fitRenderers() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;

    void afterTextChange();

    bool zoomWhenPressed_ = false;
    float normalScaleX_ = 1.0f;
    float normalScaleY_ = 1.0f;
    std::string fontName_ = "Thonburi";
    float fontSize_ = 10;
    float pressedOffset_ = 0.5f;
    Label* label_ = nullptr;
    bool labelNeedsFitting_ = true;
    FontKind fontKind_ = FontKind::SYSTEM;
};

}  // namespace engine::ui
