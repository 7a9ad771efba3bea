#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Value.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

// The game's speech-bubble box: a nine-slice background (the box) holding a
// title, a main text (or rows of icons with captions), a bottom text, an
// optional node of the caller's, and an optional arrow pointing at what the
// tooltip explains. It sizes itself around its texts, plays a show and a hide
// effect and hides itself when the player touches outside it.
//
// Effect styles: 0 none, 1 pop, 2 delayed fade, 3 stretch with the labels
// fading in, 4 pop then a steady pulse.
//
// Every label, icon, the arrow and the extra node are children of the box,
// positioned by their top-left corners in the box's space.
class GVUITooltip : public engine::Node {
public:
    using OutsideTouchCallback = std::function<void(engine::Touch*, engine::Event*)>;

    // From a style map (see initWithStyle). Null when the tooltip cannot be
    // built: a missing box or arrow frame, font or required style key.
    static GVUITooltip* create(const std::string& boxName, const engine::Size& textSize,
                               const engine::ValueMap& style, int32_t effectStyle,
                               engine::Node* extraNode, bool showNow,
                               const engine::Vec2& position, float marginH, float marginV,
                               const engine::Vec2& anchor, float titleGap,
                               const engine::Vec2& arrowTarget, float bottomGap);
    // One text. `fontName` is a font style name (resolved by GVUtils::getFontPath).
    static GVUITooltip* createWithText(const std::string& boxName, const engine::Size& textSize,
                                       const std::string& text, const std::string& fontName,
                                       int fontSize, const engine::Color3B& color,
                                       int hAlignment, const engine::Vec2& position,
                                       float marginH, float marginV, const engine::Vec2& anchor,
                                       const engine::Vec2& arrowTarget, int32_t effectStyle);
    ~GVUITooltip() override;

    virtual bool initWithText(const std::string& boxName, const engine::Size& textSize,
                              const std::string& text, const std::string& fontName, int fontSize,
                              const engine::Color3B& color, int hAlignment,
                              const engine::Vec2& position, float marginH, float marginV,
                              const engine::Vec2& anchor, const engine::Vec2& arrowTarget,
                              int32_t effectStyle);
    virtual bool initWithTitleAndText(
        const std::string& boxName, const engine::Size& textSize, const std::string& text,
        const std::string& fontName, int fontSize, const engine::Color3B& color, int hAlignment,
        const engine::Vec2& position, float marginH, float marginV, const engine::Vec2& anchor,
        float titleGap, const std::string& titleText, const std::string& titleFontName,
        int titleFontSize, const engine::Color3B& titleColor, int titleHAlignment,
        const engine::Vec2& arrowTarget, int32_t effectStyle);
    virtual bool initWithStyle(const std::string& boxName, const engine::Size& textSize,
                               const engine::ValueMap& style, int32_t effectStyle,
                               engine::Node* extraNode, bool showNow,
                               const engine::Vec2& position, float marginH, float marginV,
                               const engine::Vec2& anchor, float titleGap,
                               const engine::Vec2& arrowTarget, float bottomGap);
    // Hides the tooltip when a touch ends outside the box (edges count as
    // inside). A hidden tooltip ignores touches.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Claims every touch without swallowing it: controls below still get it.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // Adds the arrow "<boxName>_arrow.png" pointing at `target`; nothing for
    // the target (0, 0).
    virtual void setArrow(const std::string& boxName, const engine::Vec2& target);
    virtual engine::ui::Scale9Sprite* getBox() const { return box_; }
    virtual void setBox(engine::ui::Scale9Sprite* box) { box_ = box; }
    virtual int32_t getEffectStyle() const { return effectStyle_; }
    virtual void setEffectStyle(int32_t style) { effectStyle_ = style; }
    virtual float getBaseScale() const { return baseScale_; }
    virtual void setBaseScale(float scale) { baseScale_ = scale; }

    void show(bool animated);
    // Not animated: hidden at once, the callback is not run. Animated: the
    // hide effect, then the callback (when set).
    void hide(bool animated, const std::function<void()>& callback);
    // Replaces any of "title_text", "main_text" and "bottom_text" and lays
    // the box out again.
    void setTexts(const engine::Size& textSize, const engine::ValueMap& texts, float titleGap,
                  float bottomGap);
    // Moves the arrow for a new target; the box stays.
    void placeAt(float x, float y, float offset);
    engine::Size getBoxSize() const;
    engine::Node* getExtraNode() const { return extraNode_; }
    void createEffect();

    bool getHideOnOutsideTouch() const { return hideOnOutsideTouch_; }
    void setHideOnOutsideTouch(bool hide) { hideOnOutsideTouch_ = hide; }
    void setOnOutsideTouch(OutsideTouchCallback callback) { onOutsideTouch_ = std::move(callback); }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getMainLabel() const { return mainLabel_; }
    engine::Label* getBottomLabel() const { return bottomLabel_; }
    engine::Sprite* getArrow() const { return arrow_; }

protected:
    GVUITooltip() = default;

private:
    bool initNode(const engine::Vec2& position, const engine::Vec2& anchor, float marginH,
                  float marginV);
    bool createBox(const std::string& name);
    engine::Label* createTextLabel(const engine::Size& textSize, const std::string& text,
                                   const std::string& fontName, int fontSize,
                                   const engine::Color3B& color, int hAlignment,
                                   bool fixedDimensions, int vAlignment);
    engine::Label* createLabelFromMap(const engine::ValueMap& map, int hAlignment,
                                      const engine::Size& textSize);
    bool createImageRows(const engine::ValueMap& style, const engine::ValueMap& mainMap,
                         int mainAlignment, const engine::Size& mainTextSize);
    void restyleLabel(const engine::Size& textSize, engine::Label* label,
                      const engine::ValueMap& map);
    void updateLayout(const engine::Size& textSize, int titleAlignment, int mainAlignment,
                      int bottomAlignment, float titleGap, float bottomGap);
    void listenForTouches();

    bool hideOnOutsideTouch_ = true;
    OutsideTouchCallback onOutsideTouch_;
    // The children below belong to the box, which belongs to the tooltip.
    engine::Sprite* arrow_ = nullptr;
    engine::ui::Scale9Sprite* box_ = nullptr;
    int32_t effectStyle_ = 0;
    float baseScale_ = 1.0f;
    float marginH_ = 0;
    float borderLeft_ = 0;
    float marginV_ = 0;
    float minHeight_ = 0;
    int32_t titleOffsetY_ = 0;
    bool titleOnTop_ = false;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* mainLabel_ = nullptr;
    engine::Label* bottomLabel_ = nullptr;
    engine::Node* extraNode_ = nullptr;
};
