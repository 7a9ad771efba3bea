#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollViewBar;

// A container that clips a larger inner container to its own rectangle and
// moves it when the player drags: inertia after a fling, an optional rubber
// band at the edges, animated scrolls and instant jumps to positions, scroll
// bars, and a stream of scroll events. Children added to the view go into
// the inner container. Coordinates are in the view's node space.
class ScrollView : public Layout {
public:
    enum class Direction : int32_t { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType : int32_t {
        REACHED_TOP = 0,
        REACHED_BOTTOM = 1,
        REACHED_LEFT = 2,
        REACHED_RIGHT = 3,
        SCROLLING = 4,
        BOUNCED_TOP = 5,
        BOUNCED_BOTTOM = 6,
        BOUNCED_LEFT = 7,
        // Content pulled past the right edge while bounce is on.
        BOUNCED_RIGHT = 8,
        CONTAINER_MOVED = 9,
        SCROLLING_BEGAN = 10,
        SCROLLING_ENDED = 11,
        AUTO_SCROLL_ENDED = 12,
    };
    using ScrollCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    static Ref* createForFactory();

    ~ScrollView() override;

    std::string getDescription() const override;
    bool init() override;

    // --- Children live in the inner container ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    std::vector<Node*>& getChildren() override;
    const std::vector<Node*>& getChildren() const override;
    size_t getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void update(float deltaTime) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    Widget* findNextFocusTarget(FocusDirection direction, Widget* current) override;
    void onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    virtual void stopTouchScroll();
    virtual void stopAutoScroll();
    virtual void stopAllScrolling();

    // Animated scrolls over `seconds`, eased or linear. Corner and two-axis
    // forms only act on a view that scrolls both ways. Percentages: 0 is the
    // top (left) end, 100 the bottom (right) end.
    virtual void scrollToBottom(float seconds, bool eased);
    virtual void scrollToTop(float seconds, bool eased);
    virtual void scrollToLeft(float seconds, bool eased);
    virtual void scrollToRight(float seconds, bool eased);
    virtual void scrollToTopLeft(float seconds, bool eased);
    virtual void scrollToTopRight(float seconds, bool eased);
    virtual void scrollToBottomLeft(float seconds, bool eased);
    virtual void scrollToBottomRight(float seconds, bool eased);
    virtual void scrollToVerticalPercent(float percent, float seconds, bool eased);
    virtual void scrollToHorizontalPercent(float percent, float seconds, bool eased);
    virtual void scrollToPercent(const Vec2& percent, float seconds, bool eased);
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToVerticalPercent(float percent);
    virtual void jumpToHorizontalPercent(float percent);
    virtual void jumpToPercent(const Vec2& percent);

    virtual void setScrollCallback(const ScrollCallback& callback) { scrollCallback_ = callback; }

    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    const Vec2& getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);
    Layout* getInnerContainer() const { return innerContainer_; }
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaScrollEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaScrollEnabled_; }
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    ScrollViewBar* getVerticalScrollBar() const { return verticalScrollBar_; }
    ScrollViewBar* getHorizontalScrollBar() const { return horizontalScrollBar_; }
    bool isScrolling() const { return scrolling_; }
    bool isAutoScrolling() const { return autoScrolling_; }
    float getChildFocusCancelOffsetInInch() const { return childFocusCancelOffsetInInch_; }

    Vec2 restrictToDirection(const Vec2& vector) const;
    // The movement that would bring the container, moved by `extra`, back
    // inside the view's boundaries.
    virtual Vec2 getOutOfBoundaryAmount(const Vec2& extra);
    void autoScrollToPosition(const Vec2& destination, float seconds, bool eased);
    void jumpToPosition(const Vec2& destination);
    bool startBounceBackIfOutside();
    Vec2 computeTouchVelocity() const;
    void stepAutoScroll(float deltaTime);

protected:
    ScrollView();

    void handleSizeChanged() override;
    void createRenderers() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;
    void copyClonedChildren(Widget* model) override;

    virtual void createScrollBars();
    virtual void removeScrollBars();
    virtual void moveContent(const Vec2& delta, bool mayBounceBack);
    virtual void startDeceleratingScroll(const Vec2& delta, const Vec2& initialVelocity);
    virtual void scrollByTouchDelta(const Vec2& delta);
    virtual void beginDrag(Touch* touch);
    virtual void continueDrag(Touch* touch);
    virtual void endDrag(Touch* touch);
    virtual float getAutoScrollEndTolerance() const;
    // Wall-clock milliseconds for the touch samples.
    virtual int64_t currentTimeMillis() const;

    void recordTouchMove(const Vec2& delta);
    void fireScrollingEvent();
    void dispatchScrollEvent(EventType event);
    void markOutOfBoundaryDirty() { outOfBoundaryAmountDirty_ = true; }
    // Both touch points in node space through the camera that hit the view.
    bool touchDelta(Touch* touch, Vec2* delta) const;
    void startAutoScroll(const Vec2& targetDelta, float seconds, bool eased);
    void notifyBarsScrolled();
    // getOutOfBoundaryAmount against the given boundaries, with the cache of
    // the zero movement.
    Vec2 outOfBoundaryAgainst(const Vec2& extra, float left, float right, float top, float bottom);
    bool scrollsBothWays() const;

    Layout* innerContainer_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    float topBoundary_ = 0.0f;
    float bottomBoundary_ = 0.0f;
    float leftBoundary_ = 0.0f;
    float rightBoundary_ = 0.0f;
    bool pressed_ = false;
    float childFocusCancelOffsetInInch_ = 0.04375f;
    std::list<Vec2> touchMoveDisplacements_;
    std::list<float> touchMoveTimeDeltas_;
    int64_t touchMovePreviousTimestamp_ = 0;
    float touchTotalTimeThreshold_ = 0.5f;
    bool scrolling_ = false;
    bool autoScrolling_ = false;
    bool autoScrollAttenuate_ = true;
    Vec2 autoScrollStartPosition_;
    Vec2 autoScrollTargetDelta_;
    float autoScrollTotalTime_ = 0.0f;
    float autoScrollAccumulatedTime_ = 0.0f;
    bool autoScrollCurrentlyOutOfBoundary_ = false;
    bool autoScrollBraking_ = false;
    Vec2 autoScrollBrakingStartPosition_;
    bool inertiaScrollEnabled_ = true;
    bool bounceEnabled_ = false;
    Vec2 outOfBoundaryAmount_;
    bool outOfBoundaryAmountDirty_ = true;
    bool scrollBarEnabled_ = true;
    ScrollViewBar* verticalScrollBar_ = nullptr;
    ScrollViewBar* horizontalScrollBar_ = nullptr;
    ScrollCallback scrollCallback_;
};

}  // namespace engine::ui
