#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/2d/ProtectedNode.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "engine/ui/LayoutParameter.h"

namespace engine {
class Camera;
class Event;
class EventListenerTouchOneByOne;
class Touch;
class Vec3;
}  // namespace engine

namespace engine::ui {

// The base of every interactive element: single-touch handling through its
// own listener and a hit test against the camera that drew it, the enabled,
// bright and highlighted looks, size and position kept in absolute or
// parent-relative terms, layout parameters, and one focused widget for the
// whole program. Touch events also travel to the enclosing widgets, so
// containers can react to drags that begin on their children.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class TouchEventType : int32_t { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class FocusDirection : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    enum class BrightStyle : int32_t { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };
    enum class SizeType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
    enum class PositionType : int32_t { ABSOLUTE = 0, PERCENT = 1 };

    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;
    using EventCallback = std::function<void(Ref*, int)>;
    using FocusChangedCallback = std::function<void(Widget* lost, Widget* gained)>;
    using FocusSearchCallback = std::function<Widget*(FocusDirection)>;

    // A plain widget, initialised and autoreleased; null when init fails.
    static Widget* create();

    ~Widget() override;

    // Called on both widgets when the focus moves; bound to applyFocusChange
    // by init.
    FocusChangedCallback onFocusChanged;
    // When set and answering a widget, decides the next focus target.
    FocusSearchCallback onNextFocusedWidget;

    bool init() override;
    std::string getDescription() const override;

    // --- Operations the widget classes build on ---
    virtual void setEnabled(bool enabled);
    virtual void setTouchEnabled(bool enabled);
    virtual void setEventCallback(const EventCallback& callback) { eventCallback_ = callback; }
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return flippedX_; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return flippedY_; }
    // Fractions of the parent's content size.
    virtual void setSizePercent(const Vec2& percent);
    virtual Size getLayoutSize() { return getContentSize(); }
    // Whether the window point lies in the content rectangle enlarged by the
    // hit-area padding, seen through `camera`; writes the local hit point.
    virtual bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    LayoutParameter* getLayoutParameter() const override;
    // On: the content size follows the look's natural size.
    virtual void setUseRendererSize(bool use);
    // The node that shows the look.
    virtual Node* getRendererNode() { return this; }
    // The natural size of the look.
    virtual Size getRendererSize() { return getContentSize(); }
    virtual Widget* findNextFocusTarget(FocusDirection direction, Widget* current);
    // A touch event of an enclosed widget (`sender`, where the touch began).
    virtual void onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // --- Flags and looks ---
    bool isEnabled() const { return enabled_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    bool isFocused() const { return focused_; }
    bool isFocusEnabled() const { return focusEnabled_; }
    void setFocusEnabled(bool enabled) { focusEnabled_ = enabled; }
    bool isUsingRendererSize() const { return useRendererSize_; }
    bool isAffectedByClipping() const { return affectedByClipping_; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    BrightStyle getBrightStyle() const { return brightStyle_; }
    void setBright(bool bright);
    void setHighlighted(bool highlighted);
    // Only reaches an existing listener.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setHitAreaPadding(float width, float height);
    Size getHitAreaPadding() const { return Size(hitPaddingWidth_, hitPaddingHeight_); }

    // --- Callbacks ---
    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    // --- Positions of the current touch (world points) ---
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    const Camera* getHitCamera() const { return hitCamera_; }

    // --- Size and position bookkeeping ---
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }
    void setSizeType(SizeType type) { sizeType_ = type; }
    SizeType getSizeType() const { return sizeType_; }
    const Vec2& getSizePercent() const { return sizePercent_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionPercent(const Vec2& percent) { positionPercent_ = percent; }
    const Vec2& getPositionPercent() const { return positionPercent_; }
    using ProtectedNode::setPosition;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    // Sizes and places the widget from its size and position types.
    void updateSizeAndPosition(const Size& parentSize);
    // The natural size when the widget uses its renderer size, else the
    // custom size.
    void fitContentSizeTo(const Size& natural);
    // Applies the widget's own colour and opacity again, so that renderers
    // made since take the cascaded values.
    void refreshRendererColors();
    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;

    // --- Flip: callers always see the unflipped scale ---
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    float getScaleX() const override;
    float getScaleY() const override;
    float getScale() const override;

    // --- Scene graph ---
    void onEnter() override;
    void onExit() override;
    using ProtectedNode::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // --- Layout parameters ---
    // Retained; replaces the one of the same type, which becomes current.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(LayoutParameter::Type type) const;

    // --- Clone and focus ---
    // A new autoreleased widget of the same class with this one's properties,
    // layout parameters and widget children.
    Widget* clone();
    static Widget* getFocusedWidget() { return focusedWidget_; }
    void dispatchFocusChange(Widget* lost, Widget* gained);
    void applyFocusChange(Widget* lost, Widget* gained);

protected:
    Widget();

    // Hooks for the widget classes.
    virtual void handleSizeChanged();
    virtual void createRenderers() {}
    virtual void showNormalState() {}
    virtual void showPressedState() {}
    virtual void showDisabledState() {}
    virtual void fireReleaseEvent();
    virtual void fireCancelEvent();
    // Resizes the image nodes to the content size before a visit.
    virtual void fitRenderers() {}
    virtual Widget* newCloneInstance();
    virtual void copyPropertiesFrom(Widget* model) { (void)model; }
    virtual void copyClonedChildren(Widget* model);

    void copyWidgetProperties(Widget* model);
    void setBrightStyle(BrightStyle style);
    // Hands the event to the parent widget, which sees this widget's camera
    // for the duration of the call.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void fireTouchEvent(TouchEventType type);
    void fireEvent(int code);
    bool ancestorsEnabledAndVisible() const;
    // Whether the point lies inside every clipping layout around the widget.
    bool insideClippingAncestors(const Vec2& point);
    Size parentContentSize() const;

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool affectedByClipping_ = false;
    bool useRendererSize_ = false;
    bool propagateTouchEvents_ = true;
    float hitPaddingWidth_ = 0;
    float hitPaddingHeight_ = 0;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    SizeType sizeType_ = SizeType::ABSOLUTE;
    PositionType positionType_ = PositionType::ABSOLUTE;
    Size customSize_;
    Vec2 sizePercent_;
    Vec2 positionPercent_;
    bool hit_ = false;
    const Camera* hitCamera_ = nullptr;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    std::map<int32_t, LayoutParameter*> layoutParameters_;
    int32_t layoutParameterType_ = 0;
    bool focused_ = false;
    bool focusEnabled_ = true;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    EventCallback eventCallback_;

private:
    static Widget* focusedWidget_;
};

}  // namespace engine::ui
