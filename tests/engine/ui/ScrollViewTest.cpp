/*
 * Drives a scroll view through simulated touches, hand-made auto-scroll steps and whole director
 * frames, then checks its position, its events and its scroll bars. The container's y is 0 with
 * the bottom edge showing and view height minus content height, here 200 - 1000 = -800, with the
 * top edge showing. Touch speeds depend on a clock that only the tests advance, and auto-scroll
 * time on the seconds passed to each step, so the expected numbers are exact. The bar's fade and
 * the removal test need real frames and go through the director's main loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ScrollTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "engine/2d/Sprite.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ScrollView;
using engine::ui::Widget;
using Event = ScrollView::EventType;
using View = scroll_test::Clocked<ScrollView>;

// A vertical 200 x 200 view at the scene's origin over content 1000 high,
// its top edge showing.
class ScrollViewTest : public widget_test::TouchSceneTest {
protected:
    // The base class has to run first, as it provides the scene. Events are recorded from the very
    // end, so that sizing the view and its content leaves nothing in the log.
    void SetUp() override {
        TouchSceneTest::SetUp();
        view = View::create();
        view->setContentSize(Size(200, 200));
        view->setInnerContainerSize(Size(200, 1000));
        scene->addChild(view);
        view->recordEvents();
    }

    // A finger moving up by `dy` pushes the content up by `dy`.
    void flick(float dy, int64_t milliseconds) {
        // The clock moves between press and move, so the whole distance counts as covered in that
        // time. The release comes at the same place and moment and adds nothing to the speed.
        began(100, 150);
        view->now += milliseconds;
        moved(100, 150 + dy);
        ended(100, 150 + dy);
    }
    // Advances the auto-scroll alone, without a director frame, so no other scheduled work runs in
    // between.
    void step(float seconds) { view->stepAutoScroll(seconds); }

    // The scene holds the view once it has been added; this pointer only borrows it.
    View* view = nullptr;
};

// The duration grows slowly with speed: 0.5 in 100 ms is 5 per second, and the fourth root of 5 /
// 5 is 1 second. 8 in 100 ms is 80 per second, and the fourth root of 16 is 2.
TEST_F(ScrollViewTest, FlickDurationIsTheFourthRootOfSpeedOverFive) {
    struct Case {
        float dy;
        int64_t ms;
        float seconds;
    };
    for (const Case& c : {Case{0.5f, 100, 1.0f}, Case{8.0f, 100, 2.0f}}) {
        SCOPED_TRACE(c.seconds);
        // Each flick starts from the top edge again, with the inertia of the previous one stopped.
        view->jumpToTop();
        flick(c.dy, c.ms);
        EXPECT_TRUE(view->isAutoScrolling());
        EXPECT_FLOAT_EQ(view->autoScrollTotalTime(), c.seconds);
    }
}

// What rules out inertia here is the half second the move took, not its speed: 40 per second is
// faster than the 5 per second that does start a scroll in the test above. The content stays where
// the finger left it, at -800 + 20.
TEST_F(ScrollViewTest, SlowDragGivesNoInertia) {
    flick(20.0f, 500);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->count(Event::SCROLLING_BEGAN), 1u);
    EXPECT_EQ(view->count(Event::SCROLLING_ENDED), 1u);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -780.0f);
}

TEST_F(ScrollViewTest, UnchangedPositionFiresNothing) {
    // Bounce is on, so a bounce event could be fired at an edge. Neither staying at the top edge
    // nor moving to -700, well inside the range, may cause one.
    view->setBounceEnabled(true);
    view->events.clear();
    view->setInnerContainerPosition(view->getInnerContainerPosition());
    EXPECT_TRUE(view->events.empty());
    view->setInnerContainerPosition(Vec2(0, -700));
    EXPECT_EQ(view->events, (std::vector<Event>{Event::CONTAINER_MOVED}));
}

// An eased scroll is over a little before its time is up, here between 0.95 and 0.97 of a second,
// because by then it barely moves. It must then be put exactly on the target. A linear scroll gets
// no such tolerance and is still running at 0.999.
TEST_F(ScrollViewTest, EasedAutoScrollEndsWithinTheToleranceAndLandsExactly) {
    view->autoScrollToPosition(Vec2(0, -300), 1.0f, true);
    step(0.95f);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_NE(view->getInnerContainerPosition().y, -300.0f);
    step(0.02f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    EXPECT_EQ(view->count(Event::AUTO_SCROLL_ENDED), 1u);

    view->autoScrollToPosition(Vec2(0, -500), 1.0f, false);
    step(0.999f);
    EXPECT_TRUE(view->isAutoScrolling());
    step(0.001f);
    EXPECT_FALSE(view->isAutoScrolling());
}

// The target lies 100 beyond the bottom edge. After 0.95 s the linear path would be at -800 + 900
// x 0.95 = 55, which is outside, so the view is held at 0 and the scroll ends early, with its
// event.
TEST_F(ScrollViewTest, WithoutBounceAnAutoScrollStopsAtTheEdge) {
    view->autoScrollToPosition(Vec2(0, 100), 1.0f, false);
    step(0.95f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(view->count(Event::AUTO_SCROLL_ENDED), 1u);
}

TEST_F(ScrollViewTest, CrossingAnEdgeWithBounceBrakesThenBouncesBack) {
    view->setBounceEnabled(true);
    view->autoScrollToPosition(Vec2(0, 100), 1.0f, false);
    // The first step ends at -800 + 900 x 0.85 = -35, still inside; the second reaches 55,
    // outside. Braking starts only with the step after the one that crossed the edge, which makes
    // 55 the braking point.
    step(0.85f);
    step(0.1f);
    EXPECT_NEAR(view->getInnerContainerPosition().y, 55.0f, 1e-3);
    EXPECT_FALSE(view->braking());
    EXPECT_GE(view->count(Event::BOUNCED_BOTTOM), 1u);

    // Just gone outside: the clock runs twenty times as fast and the content
    // follows at a twentieth of the way from the braking point.
    step(0.001f);
    EXPECT_TRUE(view->braking());
    EXPECT_NEAR(view->getInnerContainerPosition().y, 55.0f + (73.0f - 55.0f) * 0.05f, 1e-3);

    // Twenty times 0.0015 adds the missing 0.03 s to the 0.97 already counted, so the path reaches
    // its target of 100 and the scroll ends. The content has covered only a twentieth of the last
    // 45.
    step(0.0015f);
    EXPECT_EQ(view->count(Event::AUTO_SCROLL_ENDED), 1u);
    EXPECT_NEAR(view->getInnerContainerPosition().y, 55.0f + 45.0f * 0.05f, 1e-3);
    // The end started a one-second bounce back inside.
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->autoScrollTotalTime(), 1.0f);
    // The limit of 200 steps, twice the bounce's one second, keeps a bounce that never finishes
    // from hanging the test.
    for (int i = 0; i < 200 && view->isAutoScrolling(); ++i) step(0.01f);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

// Vertical percent counts from the top, the opposite way to the container's y: 0 percent is -800
// and 100 percent is 0. A jump during an auto-scroll stops it silently, so code waiting for
// AUTO_SCROLL_ENDED will not hear of it.
TEST_F(ScrollViewTest, JumpsAndCornerOperations) {
    view->jumpToVerticalPercent(100);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->jumpToVerticalPercent(0);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));
    view->scrollToTopLeft(1.0f, true);
    EXPECT_FALSE(view->isAutoScrolling());
    view->autoScrollToPosition(Vec2(0, -500), 1.0f, true);
    view->events.clear();
    view->jumpToBottom();
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->count(Event::AUTO_SCROLL_ENDED), 0u);
}

TEST_F(ScrollViewTest, ChildLosesItsTouchPastTheCancelDistance) {
    const float dpi = static_cast<float>(engine::Device::getDPI());
    const float scale = director->getOpenGLView()->getScaleY();
    ASSERT_GT(dpi, 0.0f);
    // The cancel distance is a physical length: a fraction of an inch times the dots per inch
    // gives screen pixels, and dividing by the view scale turns them into the units touches are
    // given in.
    const float threshold = 0.04375f * dpi / scale;

    Widget* child = Widget::create();
    child->setTouchEnabled(true);
    child->setContentSize(Size(200, 200));
    child->setAnchorPoint(Vec2());
    // The child fills the visible part: 800 up in a container that sits at -800 puts its corner on
    // the view's, so the press at (100, 150) lands on it.
    child->setPosition(Vec2(0, 800));
    view->addChild(child);
    record(child);

    began(100, 150);
    moved(100, 150 + threshold * 0.9f);
    EXPECT_TRUE(child->isHighlighted());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));

    // Past the distance the view takes the touch over. The child is told at once that its touch
    // was cancelled and must not also get an ended event when the finger lifts.
    moved(100, 150 + threshold * 1.1f + 4.0f);
    EXPECT_FALSE(child->isHighlighted());
    EXPECT_GT(view->getInnerContainerPosition().y, -800.0f);
    ended(100, 150 + threshold * 1.1f + 4.0f);
    EXPECT_EQ(log.back(), "cancelled");
}

// The bar along the right edge of a 400-high view over content 800 high.
TEST_F(ScrollViewTest, TheBarShowsTheVisibleShareAndWhereTheViewIs) {
    view->setContentSize(Size(200, 400));
    view->setInnerContainerSize(Size(200, 800));
    engine::ui::ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar(), nullptr);
    // The body is a small image stretched along y, so its length is the scale times the height of
    // the image part, not its content size.
    auto length = [bar] {
        return bar->getBody()->getScaleY() * bar->getBody()->getTextureRect().size.height;
    };
    struct Case {
        const char* name;
        float containerY;
        float barY;
    };
    // At the bottom the bar starts at the margin of 20. At the top it has moved by the free
    // travel, 360 - 180 = 180, to 200.
    const Case cases[] = {{"bottom edge showing", 0, 20}, {"top edge showing", -400, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.containerY == 0) {
            view->jumpToBottom();
        } else {
            view->jumpToTop();
        }
        ASSERT_FLOAT_EQ(view->getInnerContainerPosition().y, c.containerY);
        EXPECT_FLOAT_EQ(length(), 180.0f);  // 400 / 800 of the travel 400 - 2 x 20
        EXPECT_FLOAT_EQ(bar->getUpperCap()->getPositionY(), 180.0f);
        EXPECT_EQ(bar->getPosition(), Vec2(180, c.barY));
    }

    // Pulled past the top edge the bar shrinks twenty times faster.
    view->setBounceEnabled(true);
    began(100, 150);
    view->now += 500;
    moved(100, 130);
    // How far the content's top edge has sunk below the view's. It is measured, not assumed to be
    // the 20 the finger moved. An overshoot of 10, for instance, would count as 200 more content
    // and give 400 / 1000 x 360 = 144.
    const float out = 400.0f - (view->getInnerContainerPosition().y + 800.0f);
    ASSERT_GT(out, 0.0f);
    EXPECT_NEAR(length(), 400.0f / (800.0f + out * 20.0f) * 360.0f, 1e-3f);
    cancelled(100, 130);
}

TEST_F(ScrollViewTest, TheBarStaysWhileTheFingerIsDownThenFades) {
    engine::ui::ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    // Sizing the content showed the bar; it fades once frames run.
    EXPECT_EQ(bar->getDisplayedOpacity(), 102);
    director->mainLoop(0.3f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);
    bar->setOpacity(200);  // the next showing, not the current look
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);

    began(100, 150);
    view->now += 500;
    moved(100, 170);
    EXPECT_EQ(bar->getDisplayedOpacity(), 200);
    // One and a half seconds of frames, far longer than the fade takes, show that a resting finger
    // keeps the bar up.
    for (int i = 0; i < 30; ++i) director->mainLoop(0.05f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 200);

    ended(100, 170);
    // The drag was slow enough to leave no inertia, so the fade starts at the release and the 150
    // below can be worked out from one frame of 0.05 s.
    ASSERT_FALSE(view->isAutoScrolling());
    director->mainLoop(0.05f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 150);  // 200 x 0.15 / 0.2
    director->mainLoop(0.2f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);

    // Without auto-hide the bar stays shown.
    bar->setAutoHide(false);
    EXPECT_EQ(bar->getDisplayedOpacity(), 200);
}

TEST_F(ScrollViewTest, AHorizontalBarLiesAlongTheBottomEdge) {
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setInnerContainerSize(Size(800, 200));
    engine::ui::ScrollViewBar* bar = view->getHorizontalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->getVerticalScrollBar(), nullptr);
    // The same bar is used for both directions, turned by a quarter. Its position is then its left
    // end, which is why the far end of the travel subtracts the bar's length as well as the gap.
    EXPECT_FLOAT_EQ(bar->getRotation(), 90.0f);
    view->jumpToLeft();
    EXPECT_EQ(bar->getPosition(), Vec2(20, 20));
    EXPECT_EQ(bar->getOffsetFromCorner(), Vec2(20, 20));
    bar->setOffsetFromCorner(Vec2(30, 10));  // travel gap 30, 10 from the edge
    view->jumpToRight();
    // Length 200 / 800 x (200 - 60) = 35, at the far end of the travel.
    EXPECT_EQ(bar->getPosition(), Vec2(200 - 35 - 30, 10));
}

}  // namespace

// A view removed by its own auto-scroll callback (a list closing once it has
// scrolled to its item) is still moved by the step that fired it: the frame
// must hold it until the step is over.
TEST_F(ScrollViewTest, AViewRemovedWhenItsAutoScrollEndsSurvivesTheFrame) {
    bool removed = false;
    view->setScrollCallback([&removed](engine::Ref* sender, Event e) {
        if (e != Event::AUTO_SCROLL_ENDED) return;
        static_cast<ScrollView*>(sender)->removeFromParent();
        removed = true;
    });
    view->autoScrollToPosition(Vec2(0, -300), 0.05f, false);
    // Whole frames are run here because it is the frame that has to keep the view alive. Ten of
    // them are ample for 0.05 s, and the loop ends even if the event never comes. The view pointer
    // must not be used after this loop, since removal may have freed the view.
    for (int frame = 0; frame < 10 && !removed; ++frame) director->mainLoop(1.0f / 60);
    EXPECT_TRUE(removed);
}
