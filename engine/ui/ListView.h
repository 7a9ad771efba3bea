#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class LinearLayoutParameter;

// A scroll view whose widget children are items laid out one after another
// along the scroll direction: spaced by a margin, aligned across the list by
// a gravity, the inner container sized to fit them. It can snap the item
// nearest an anchor of the view onto that anchor after a drag or fling, and
// scroll or jump to an item.
class ListView : public ScrollView {
public:
    enum class Gravity : int32_t {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
    };
    enum class SnapType : int32_t {
        NONE = 0,
        CENTER = 1,
        BOTH_ENDS = 2,
        LEFT = 3,
        RIGHT = 4,
        TOP = 5,
        BOTTOM = 6,
    };
    enum class SelectionEvent : int32_t { SELECTION_STARTED = 0, SELECTION_ENDED = 1 };
    using ListCallback = std::function<void(Ref*, SelectionEvent)>;

    static ListView* create();
    static Ref* createForFactory();

    ~ListView() override;

    std::string getDescription() const override;
    bool init() override;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onChildTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void requestDoLayout() override;
    void doLayout() override;
    void setDirection(Direction direction) override;

    void jumpToBottom() override;
    void jumpToTop() override;
    void jumpToLeft() override;
    void jumpToRight() override;
    void jumpToTopLeft() override;
    void jumpToTopRight() override;
    void jumpToBottomLeft() override;
    void jumpToBottomRight() override;
    void jumpToVerticalPercent(float percent) override;
    void jumpToHorizontalPercent(float percent) override;
    void jumpToPercent(const Vec2& percent) override;

    Vec2 getOutOfBoundaryAmount(const Vec2& extra) override;

    void pushBackCustomItem(Widget* item);
    const std::vector<Widget*>& getItems() const { return items_; }
    Widget* getItem(int64_t index) const;
    int64_t getIndex(Widget* item) const;
    int64_t getSelectedIndex() const { return selectedIndex_; }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setScrollDuration(float seconds);
    float getScrollDuration() const { return scrollDuration_; }
    void setSnapType(SnapType type);
    SnapType getSnapType() const { return snapType_; }
    void addEventListener(const ListCallback& callback) { listCallback_ = callback; }

    // `ratio`: a point of the view as fractions of its size; `anchor`: a
    // point of the item as fractions of the item's size. These bring that
    // point of the item onto that point of the view.
    void scrollToItem(int64_t index, const Vec2& ratio, const Vec2& anchor);
    void scrollToItem(int64_t index, const Vec2& ratio, const Vec2& anchor, float seconds);
    void jumpToItem(int64_t index, const Vec2& ratio, const Vec2& anchor);

    // The item whose anchor point is nearest `target` (inner-container
    // space); relies on the items lying in order along the list.
    Widget* findItemClosestTo(const Vec2& target, const Vec2& anchor) const;
    Widget* findItemClosestToViewPoint(const Vec2& ratio, const Vec2& anchor) const;
    Widget* getCentreItem() const;
    // The container position that puts the item's anchor point on the view
    // point.
    Vec2 computeItemDestination(const Vec2& ratio, Widget* item, const Vec2& anchor) const;
    void snapToClosestItem();

protected:
    ListView();

    void handleSizeChanged() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;
    void copyClonedChildren(Widget* model) override;
    void startDeceleratingScroll(const Vec2& delta, const Vec2& initialVelocity) override;
    void endDrag(Touch* touch) override;
    virtual void markItemsChanged();
    virtual void fixItemLayoutParameter(Widget* item);

    void fireSelectionEvent(SelectionEvent event);
    void fitInnerContainerToItems();

    bool itemsNeedLayout_ = true;
    float leftPadding_ = 0.0f;
    float topPadding_ = 0.0f;
    float rightPadding_ = 0.0f;
    float bottomPadding_ = 0.0f;

private:
    void appendItem(Node* child);
    void fixVerticalItemParameter(LinearLayoutParameter* parameter, int64_t index) const;
    void fixHorizontalItemParameter(LinearLayoutParameter* parameter, int64_t index) const;

    Widget* model_ = nullptr;
    std::vector<Widget*> items_;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    SnapType snapType_ = SnapType::NONE;
    bool snapMayLeaveBoundary_ = true;
    float itemsMargin_ = 0.0f;
    float scrollDuration_ = 1.0f;
    int64_t selectedIndex_ = -1;
    ListCallback listCallback_;
};

}  // namespace engine::ui
