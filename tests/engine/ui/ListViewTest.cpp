/*
 * Checks scrolling containers that arrange their own items: ListView with its margins, snapping
 * and selection, PageView with its flings, and the row of dots in PageIndicator. The views are
 * wrapped in Clocked, so the tests drive time themselves through `now` and stepAutoScroll(). A
 * jump brings a pending layout up to date, which is why jumps come before positions and sizes are
 * read. Container positions are zero or negative: the more negative, the nearer the view is to the
 * top or to the last page.
 */
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ListView;
using engine::ui::PageView;
using engine::ui::Widget;
using List = scroll_test::Clocked<ListView>;
using Pages = scroll_test::Clocked<PageView>;

Widget* item(const Size& size) {
    Widget* w = Widget::create();
    w->setContentSize(size);
    return w;
}

// Steps an automatic scroll to its end. The limit of 400 steps makes a scroll that never finishes
// fail in the checks that follow instead of hanging the test.
template <typename View>
void settle(View* view) {
    for (int i = 0; i < 400 && view->isAutoScrolling(); ++i) view->stepAutoScroll(0.01f);
}

// A vertical list 200 x 150 at the scene's origin with three items 100 high
// and a margin of 10.
class ListViewTest : public widget_test::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        list = List::create();
        list->setContentSize(Size(200, 150));
        list->setItemsMargin(10);
        for (int i = 0; i < 3; ++i) list->pushBackCustomItem(item(Size(200, 100)));
        scene->addChild(list);
    }

    List* list = nullptr;
};

TEST_F(ListViewTest, ItemsAndMarginsSizeTheContainer) {
    list->jumpToTop();
    // Three items of 100 and two gaps of 10 make 320. At the top the container lies at 150 - 320 =
    // -170, and the first item's middle is at 320 - 50 = 270.
    EXPECT_TRUE(list->getInnerContainerSize().equals(Size(200, 320)));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -170));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 270));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(100, 50));
    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ListViewTest, AnEmptyListFillsTheView) {
    ListView* empty = ListView::create();
    empty->setContentSize(Size(200, 150));
    empty->setSnapType(ListView::SnapType::CENTER);
    empty->jumpToTop();
    // With no item to snap to, setting the snap type must not start a scroll.
    EXPECT_FALSE(empty->isAutoScrolling());
    EXPECT_TRUE(empty->getInnerContainerSize().equals(Size(200, 150)));
}

TEST_F(ListViewTest, CentreSnappingMayCentreTheFirstItemPastTheEdge) {
    list->jumpToTop();
    list->setSnapType(ListView::SnapType::CENTER);
    // Setting the type starts the scroll by itself. It runs from -170 to 75 - 270 = -195, 25
    // further than jumpToTop() goes.
    EXPECT_TRUE(list->isAutoScrolling());
    settle(list);
    // The first item's middle (270 in the container) on the view's middle.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 75 - 270));
    EXPECT_EQ(list->getCentreItem(), list->getItem(0));
}

TEST_F(ListViewTest, BothEndsSnappingAlignsTheNearestItemWithTheTop) {
    list->jumpToTop();
    // The view's top is now at 250 in the container, 40 from the top of item 1 at 210 and 70 from
    // that of item 0 at 320.
    list->jumpToPosition(Vec2(0, -100));
    list->setSnapType(ListView::SnapType::BOTH_ENDS);
    settle(list);
    // Item 1's top edge (210 in the container) on the view's top.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 150 - 210));
}

TEST_F(ListViewTest, RemovalKeepsTheSelectedIndexOnItsItem) {
    list->jumpToBottom();
    for (Widget* w : list->getItems()) w->setTouchEnabled(true);
    // Items lie at 0..100, 110..210 and 220..320; item 1 is under y 160.
    tap(100, 140);
    ASSERT_EQ(list->getSelectedIndex(), 1);

    Widget* stranger = Widget::create();
    // Removing a widget that isn't in the list must leave the selection as it is.
    list->removeChild(stranger);
    EXPECT_EQ(list->getSelectedIndex(), 1);

    list->removeChild(list->getItem(0));
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(list->getItems().size(), 2u);
    // This time the selected item itself goes, so the index becomes -1 and doesn't pass to the
    // item that moves up.
    list->removeChild(list->getItem(0));
    EXPECT_EQ(list->getSelectedIndex(), -1);
}

TEST_F(ListViewTest, EqualGravityOrMarginRequestsNoLayout) {
    list->jumpToTop();
    Widget* first = list->getItem(0);
    // A misplaced item serves as a probe: any new layout would move it back. Once the margin
    // really changes to 0, the container is 300 high and the item returns to 300 - 50 = 250.
    first->setPosition(Vec2(1, 2));
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::CENTER_VERTICAL);
    list->jumpToTop();
    EXPECT_EQ(first->getPosition(), Vec2(1, 2));
    list->setItemsMargin(0);
    list->jumpToTop();
    EXPECT_EQ(first->getPosition(), Vec2(100, 250));
}

// Three pages of a 200 x 100 page view at the scene's origin.
class PageViewTest : public widget_test::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        pages = Pages::create();
        pages->setContentSize(Size(200, 100));
        for (int i = 0; i < 3; ++i) pages->pushBackCustomItem(item(Size(10, 10)));
        scene->addChild(pages);
        pages->jumpToLeft();
    }
    void fling(float dx) {
        began(150, 50);
        // The clock advances by 100 between press and move, so a drag of 50 points in that tenth
        // of a second is a speed of 500 points per second.
        pages->now += 100;
        moved(150 + dx, 50);
        ended(150 + dx, 50);
    }

    Pages* pages = nullptr;
};

TEST_F(PageViewTest, PagesTakeTheViewSize) {
    EXPECT_TRUE(pages->getItem(2)->getContentSize().equals(Size(200, 100)));
    EXPECT_TRUE(pages->getInnerContainerSize().equals(Size(600, 100)));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, FlingTurnsAtFiveHundredPointsPerSecond) {
    struct Case {
        float dx;
        int64_t page;
        float x;
    };
    for (const Case& c : {Case{-49.9f, 0, 0}, Case{-50.0f, 1, -200}}) {
        SCOPED_TRACE(c.dx);
        // The previous row may have turned the page, so each row starts again from page 0.
        pages->jumpToLeft();
        fling(c.dx);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page);
        settle(pages);
        EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, c.x);
    }
}

TEST_F(PageViewTest, FlingAtTheLastPageStaysThere) {
    pages->jumpToRight();
    // 60 points are fast enough to turn a page, but page 2 is the last, so the view returns to -2
    // x 200 = -400.
    fling(-60.0f);
    settle(pages);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);
}

TEST(PageIndicatorTest, DotsFormACentredRow) {
    auto* indicator = engine::ui::PageIndicator::create();
    indicator->setPageCount(3);
    ASSERT_EQ(indicator->getDotCount(), 3u);
    EXPECT_FLOAT_EQ(indicator->getDot(0)->getPositionX(), -42);
    EXPECT_FLOAT_EQ(indicator->getDot(1)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(indicator->getDot(2)->getPositionX(), 42);
    indicator->markPage(1);
    // The marker stands in for the dot of the current page, which is hidden so that the two aren't
    // drawn on top of each other.
    EXPECT_FALSE(indicator->getDot(1)->isVisible());
    EXPECT_EQ(indicator->getMarker()->getPosition(), indicator->getDot(1)->getPosition());
    // The marked page 1 no longer exists with a single page, yet the marker has to stay visible.
    indicator->setPageCount(1);
    EXPECT_EQ(indicator->getDotCount(), 1u);
    EXPECT_TRUE(indicator->getMarker()->isVisible());
    // This test has no fixture to clean up after it, so it empties the pool itself.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
