#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ProtectedNode.h"
#include "engine/ui/ListView.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// A row or column of dots, one per page, with the dot of the current page
// hidden under a marker.
class PageIndicator : public ProtectedNode {
public:
    using Direction = ScrollView::Direction;

    static PageIndicator* create();
    ~PageIndicator() override;

    bool init() override;

    void setDirection(Direction direction);
    void setPageCount(int64_t count);
    void markPage(int64_t index);
    void setSpaceBetweenIndexNodes(float spacing);
    size_t getDotCount() const { return dots_.size(); }
    Sprite* getDot(size_t index) const { return index < dots_.size() ? dots_[index] : nullptr; }
    Sprite* getMarker() const { return marker_; }

protected:
    PageIndicator() = default;

private:
    void layoutDots();
    void addDot();
    void revealHiddenDot();

    Direction direction_ = Direction::HORIZONTAL;
    std::vector<Sprite*> dots_;
    Sprite* marker_ = nullptr;
    Sprite* hiddenDot_ = nullptr;
    float spacing_ = 10.0f;
    float dotScale_ = 1.0f;
    Color3B dotColor_ = Color3B::WHITE;
    uint8_t dotOpacity_ = 128;
    bool useDefaultDotImage_ = true;
    std::string dotImageName_;
    int32_t dotImageKind_ = 0;
};

// A list view of pages the size of the view, laid side by side, that comes
// to rest with one page centred: a slow drag settles on the nearest page, a
// fast fling turns one page.
class PageView : public ListView {
public:
    static PageView* create();
    static Ref* createForFactory();

    ~PageView() override;

    std::string getDescription() const override;
    bool init() override;
    void doLayout() override;
    void setDirection(Direction direction) override;

    int64_t getCurrentPageIndex() const { return currentPageIndex_; }
    // Shows dots for the pages; off removes them.
    void setIndicatorEnabled(bool enabled);
    PageIndicator* getIndicator() const { return indicator_; }

protected:
    PageView();

    void handleSizeChanged() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;
    void moveContent(const Vec2& delta, bool mayBounceBack) override;
    void beginDrag(Touch* touch) override;
    void endDrag(Touch* touch) override;
    float getAutoScrollEndTolerance() const override;
    void markItemsChanged() override;
    void fixItemLayoutParameter(Widget* item) override;

private:
    void placeIndicator();

    PageIndicator* indicator_ = nullptr;
    Vec2 indicatorPositionAsAnchor_ = Vec2(0.5f, 0.1f);
    int64_t currentPageIndex_ = -1;
    float autoScrollEndTolerance_ = 0.001f;
    int64_t previousPageIndex_ = -1;
    bool isTouchBegin_ = false;
};

}  // namespace engine::ui
