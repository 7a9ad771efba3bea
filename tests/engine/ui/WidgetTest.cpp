/*
 * Drives widgets with injected touches and checks the callbacks, hit tests, clipping, focus,
 * percent layout and flipping that result. The touch tests work in the running scene of
 * TouchSceneTest: widgetAt places a widget, record makes its callbacks write to the shared log,
 * and began, moved, ended or tap send one finger through the event dispatcher. A test then
 * compares the log with the exact order expected, so it must be cleared before the next gesture
 * when earlier entries are not wanted. ContainerWidget adds the view from an enclosing widget. The
 * flip test stands alone, without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/EventFocus.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::Widget;
using widget_test::Log;

// A widget that logs the touch events of the widgets inside it and its own
// size changes.
class ContainerWidget : public Widget {
public:
    // A null `log` is accepted as long as no touch event from a child arrives, since only
    // onChildTouchEvent uses it.
    static ContainerWidget* create(Log* log) {
        return engine::initAndAutorelease(new ContainerWidget(log));
    }
    void onChildTouchEvent(TouchEventType type, Widget* sender, engine::Touch* touch) override {
        // The entry names the sender and not the container, so two nested containers leave two
        // identical lines for one event.
        log_->push_back(std::string("child ") + widget_test::name(type) + " from " +
                        sender->getName() + (getHitCamera() ? " with camera" : ""));
        Widget::onChildTouchEvent(type, sender, touch);
    }
    // Counts the calls of handleSizeChanged, whatever caused them.
    int sizeChanges = 0;

protected:
    void handleSizeChanged() override {
        ++sizeChanges;
        Widget::handleSizeChanged();
    }

private:
    explicit ContainerWidget(Log* log) : log_(log) {}
    // Borrowed: whoever creates the container must keep the log alive as long as touches can
    // arrive.
    Log* log_;
};

// Tests need not take down the widgets they add to the scene: the base's TearDown restarts the
// director and clears the pool.
class WidgetTouchTest : public widget_test::TouchSceneTest {
protected:
    // A touch-enabled widget of `size` whose bottom-left corner is at
    // `origin` in `parent`.
    Widget* widgetAt(engine::Node* parent, const Vec2& origin, const Size& size,
                     const std::string& name = "w") {
        // The result is borrowed; it stays alive through its parent.
        Widget* widget = Widget::create();
        widget->setContentSize(size);
        // With the anchor in the corner, the position is the corner itself: origin (100, 100) and
        // size 100 x 50 cover x from 100 to 200 and y from 100 to 150.
        widget->setAnchorPoint(Vec2(0, 0));
        widget->setPosition(origin);
        widget->setTouchEnabled(true);
        widget->setName(name);
        parent->addChild(widget);
        return widget;
    }
};

TEST_F(WidgetTouchTest, TouchPhasesReachTheCallbacksInOrder) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // after a touch at (150, 125)
        Vec2 end;
        Log expected;
    };
    // The widget covers (100, 100) to (200, 150), so (160, 130) is inside and (400, 300) outside.
    // Where the finger is lifted decides the outcome: inside gives "ended" and "click", even after
    // a trip outside; outside gives "cancelled" and no click.
    const std::vector<Case> cases = {
        {"released inside", {{160, 130}}, {160, 130}, {"began", "moved", "ended", "click"}},
        {"released outside", {{400, 300}}, {400, 300}, {"began", "moved", "cancelled"}},
        {"moved out and back in",
         {{400, 300}, {150, 125}},
         {150, 125},
         {"began", "moved", "moved", "ended", "click"}},
    };
    Widget* widget = widgetAt(scene, Vec2(100, 100), Size(100, 50));
    record(widget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One widget serves all the cases, so entries of the previous gesture have to go first.
        log.clear();
        began(150, 125);
        EXPECT_TRUE(widget->isHighlighted());
        for (const Vec2& point : c.moves) moved(point.x, point.y);
        ended(c.end.x, c.end.y);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(widget->isHighlighted());
    }

    // A cancel from the system gives no click, although its point lies inside the widget.
    log.clear();
    began(150, 125);
    cancelled(150, 125);
    EXPECT_EQ(log, (Log{"began", "cancelled"}));
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerInAndOut) {
    Widget* widget = widgetAt(scene, Vec2(100, 100), Size(100, 50));
    began(150, 125);
    EXPECT_TRUE(widget->isHighlighted());
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT);
    // x = 300 is past the right edge at 200, while the touch itself goes on.
    moved(300, 125);
    EXPECT_FALSE(widget->isHighlighted());
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::NORMAL);
    moved(120, 110);
    EXPECT_TRUE(widget->isHighlighted());
    ended(120, 110);
    // World points come back through the view's projection: within rounding.
    EXPECT_LT(widget->getTouchBeganPosition().distance(Vec2(150, 125)), 0.01f);
    // The last move counts, not the earlier one to (300, 125).
    EXPECT_LT(widget->getTouchMovePosition().distance(Vec2(120, 110)), 0.01f);
    EXPECT_LT(widget->getTouchEndPosition().distance(Vec2(120, 110)), 0.01f);
}

TEST_F(WidgetTouchTest, DisabledOrHiddenAncestorsRefuseTheTouch) {
    Widget* parent = widgetAt(scene, Vec2(0, 0), Size(480, 320), "parent");
    // Leaves the child as the only widget that can answer. Unlike setEnabled(false) below, this
    // does not block the child, as the successful tap further down shows.
    parent->setTouchEnabled(false);
    engine::Node* plain = engine::Node::create();  // not a widget: the walk goes on above it
    parent->addChild(plain);
    Widget* child = widgetAt(plain, Vec2(100, 100), Size(100, 50), "child");
    record(child);

    parent->setEnabled(false);
    tap(150, 125);
    EXPECT_TRUE(log.empty());

    // The previous obstacle is lifted before the next is set, so each empty log has a single
    // cause.
    parent->setEnabled(true);
    plain->setVisible(false);
    tap(150, 125);
    EXPECT_TRUE(log.empty());

    // With every obstacle gone the same point is accepted, which shows that the refusals came from
    // the flags and not from a missed target.
    plain->setVisible(true);
    tap(150, 125);
    EXPECT_EQ(log, (Log{"began", "ended", "click"}));

    log.clear();
    child->setEnabled(false);
    tap(150, 125);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTouchTest, HitAreaPaddingGrowsTheRectangleOnBothSides) {
    // A 100 x 50 widget with its bottom-left corner at (100, 100).
    struct Case {
        Vec2 local;
        bool padded;    // hit with padding (20, 10)
        bool unpadded;  // hit without
    };
    // The padding is a total, split between opposite sides: (20, 10) adds 10 left and right and 5
    // above and below, so the local rectangle runs from (-10, -5) to (110, 55). The points lie
    // half a unit to either side of those edges, clear of rounding.
    const std::vector<Case> cases = {
        {{50, 25}, true, true},       {{-9.5f, -4.5f}, true, false}, {{109.5f, 54.5f}, true, false},
        {{-10.5f, 25}, false, false}, {{50, 55.5f}, false, false},   {{110.5f, 25}, false, false},
    };
    Widget* widget = widgetAt(scene, Vec2(100, 100), Size(100, 50));
    record(widget);
    // The padded round comes first, so the second also checks that zero padding restores the plain
    // rectangle.
    for (const bool padded : {true, false}) {
        widget->setHitAreaPadding(padded ? 20 : 0, padded ? 10 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (padded ? "padded " : "plain ") << c.local.x << ", " << c.local.y);
            log.clear();
            // Local to world: (-9.5, -4.5) is tapped at (90.5, 95.5).
            tap(100 + c.local.x, 100 + c.local.y);
            const bool expected = padded ? c.padded : c.unpadded;
            EXPECT_EQ(!log.empty(), expected);
        }
    }
}

TEST_F(WidgetTouchTest, AClippingAncestorRefusesTouchesOutsideItsRectangle) {
    Layout* outer = Layout::create();
    outer->setContentSize(Size(300, 300));
    outer->setAnchorPoint(Vec2(0, 0));
    scene->addChild(outer);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(100, 100));
    inner->setAnchorPoint(Vec2(0, 0));
    inner->setPosition(Vec2(100, 100));
    outer->addChild(inner);
    // Larger than the inner layout that holds it.
    Widget* button = widgetAt(inner, Vec2(-100, -100), Size(400, 400));
    record(button);

    struct Case {
        const char* name;
        bool outerClips, innerClips;
        Vec2 point;
        bool claimed;
    };
    // In world terms outer covers 0 to 300, inner 100 to 200 and the button 0 to 400 on both axes.
    // So (250, 250) is outside inner only, and (310, 250) is outside both layouts but still on the
    // button. With only outer clipping, the check has to look past the nearest layout.
    const std::vector<Case> cases = {
        {"no clipping", false, false, {250, 250}, true},
        {"inside the inner clip", false, true, {150, 150}, true},
        {"outside the inner clip", false, true, {250, 250}, false},
        {"outer clips, inner does not", true, false, {250, 250}, true},
        {"outside the outer clip only", true, false, {310, 250}, false},
        {"inside both clips", true, true, {150, 150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outer->setClippingEnabled(c.outerClips);
        inner->setClippingEnabled(c.innerClips);
        log.clear();
        tap(c.point.x, c.point.y);
        EXPECT_EQ(!log.empty(), c.claimed);
        // The flag tells that some ancestor clips, not that this tap was refused: it is also true
        // for (150, 150), which is claimed.
        EXPECT_EQ(button->isAffectedByClipping(), c.outerClips || c.innerClips);
    }
}

TEST_F(WidgetTouchTest, EnclosingWidgetsSeeSwallowedTouches) {
    ContainerWidget* outer = ContainerWidget::create(&log);
    outer->setName("outer");
    scene->addChild(outer);
    ContainerWidget* inner = ContainerWidget::create(&log);
    outer->addChild(inner);
    Widget* child = widgetAt(inner, Vec2(100, 100), Size(100, 50), "child");
    // The test is about swallowed touches, so it stops here if swallowing is not the default.
    ASSERT_TRUE(child->isSwallowTouches());
    record(child);

    began(150, 125);
    moved(160, 125);
    ended(160, 125);
    // Each phase reaches both containers before the child's own callback. The click is not
    // reported to them.
    EXPECT_EQ(log, (Log{"child began from child with camera", "child began from child with camera",
                        "began", "child moved from child with camera",
                        "child moved from child with camera", "moved",
                        "child ended from child with camera", "child ended from child with camera",
                        "ended", "click"}));
    EXPECT_EQ(inner->getHitCamera(), nullptr) << "the camera is lent only for the call";

    log.clear();
    // Only the reports to the containers stop; the child's own callbacks go on.
    child->setPropagateTouchEvents(false);
    tap(150, 125);
    EXPECT_EQ(log, (Log{"began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, SwallowingIsSetOnTheListenerOnly) {
    Widget* widget = Widget::create();
    widget->setSwallowTouches(false);  // no listener yet: nothing to set
    // The listener made here starts out swallowing; the earlier false was not kept for it.
    widget->setTouchEnabled(true);
    EXPECT_TRUE(widget->isSwallowTouches());
    widget->setSwallowTouches(false);
    EXPECT_FALSE(widget->isSwallowTouches());
    widget->setTouchEnabled(false);
    EXPECT_FALSE(widget->isSwallowTouches());
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveTheWidget) {
    Widget* widget = widgetAt(scene, Vec2(100, 100), Size(100, 50));
    widget->addTouchEventListener([&](engine::Ref* sender, Widget::TouchEventType type) {
        log.push_back(widget_test::name(type));
        if (type == Widget::TouchEventType::ENDED) {
            // The widget leaves the scene in the middle of its own release, yet the click callback
            // is still expected afterwards. The touch handling therefore cannot count on the
            // parent to keep the widget alive.
            static_cast<Widget*>(sender)->removeFromParentAndCleanup(true);
        }
    });
    widget->addClickEventListener([&](engine::Ref*) { log.push_back("click"); });
    tap(150, 125);
    EXPECT_EQ(log, (Log{"began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, AReleaseTakesTheFocus) {
    Widget* first = widgetAt(scene, Vec2(0, 0), Size(100, 50), "first");
    Widget* second = widgetAt(scene, Vec2(200, 0), Size(100, 50), "second");
    Log focusLog;
    for (Widget* widget : {first, second}) {
        widget->onFocusChanged = [&focusLog, widget](Widget* lost, Widget* gained) {
            focusLog.push_back(widget->getName() + ": " + (lost ? lost->getName() : "none") +
                               " > " + (gained ? gained->getName() : "none"));
            widget->applyFocusChange(lost, gained);
        };
    }

    tap(50, 25);
    EXPECT_EQ(Widget::getFocusedWidget(), first);
    tap(250, 25);
    EXPECT_EQ(Widget::getFocusedWidget(), second);
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    tap(250, 25);  // already focused: no change
    // The first tap calls one hook, as nobody loses the focus. The second calls both, the gaining
    // widget's before the losing one's, with the same pair of arguments. The third adds nothing.
    EXPECT_EQ(focusLog,
              (Log{"first: none > first", "second: first > second", "first: first > second"}));

    // Turning this off does not take the focus from its holder; it only keeps `first` from gaining
    // it with the next tap.
    second->setFocusEnabled(false);
    first->setFocusEnabled(false);
    tap(50, 25);
    EXPECT_EQ(Widget::getFocusedWidget(), second);

    second->removeFromParentAndCleanup(true);
    // The pool may still hold a reference from the widget's creation, so removal from the parent
    // alone need not destroy it.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Widget::getFocusedWidget(), nullptr) << "a destroyed widget gives the focus up";
}

// --- Size, position and flip ---

TEST_F(WidgetTouchTest, SizesAndPositionsFollowTheParentInPercentTerms) {
    // No touches are sent in this test, so the container needs no log.
    ContainerWidget* parent = ContainerWidget::create(nullptr);
    parent->setUseRendererSize(false);
    parent->setContentSize(Size(400, 200));
    scene->addChild(parent);
    EXPECT_EQ(parent->sizeChanges, 1);
    parent->setContentSize(Size(400, 200));
    EXPECT_EQ(parent->sizeChanges, 1) << "the same size again changes nothing";

    Widget* child = Widget::create();
    child->setUseRendererSize(false);
    child->setSizeType(Widget::SizeType::PERCENT);
    child->setPositionType(Widget::PositionType::PERCENT);
    child->setSizePercent(Vec2(0.5f, 0.25f));
    child->setPositionPercent(Vec2(0.25f, 0.5f));
    // The percentages were set without a parent and take effect here: 0.5 x 400 by 0.25 x 200
    // gives the size 200 x 50, and 0.25 x 400, 0.5 x 200 the position (100, 100).
    parent->addChild(child);
    EXPECT_TRUE(child->getContentSize().equals(Size(200, 50)));
    EXPECT_EQ(child->getPosition(), Vec2(100, 100));

    // Halving the parent must update the child without any call on it.
    parent->setContentSize(Size(200, 100));
    EXPECT_TRUE(child->getContentSize().equals(Size(100, 25)));
    EXPECT_EQ(child->getPosition(), Vec2(50, 50));

    // The reverse direction: an absolute position is turned back into a share of the parent, 20 /
    // 200 and 10 / 100.
    child->setPosition(Vec2(20, 10));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.1f, 0.1f));
}

TEST(WidgetFlipTest, CallersSeeTheUnflippedScale) {
    Widget* widget = Widget::create();
    widget->setScale(2.0f, 3.0f);
    widget->setFlippedX(true);
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    // The qualified call bypasses the widget's own getter and reads the stored scale, where a flip
    // is a negative sign.
    EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), -2.0f);
    // A scale set while flipped keeps the flip: 4 is stored as -4.
    widget->setScaleX(4.0f);
    EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), -4.0f);
    widget->setFlippedY(true);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(widget->engine::Node::getScaleY(), -3.0f);
    widget->setFlippedX(false);
    EXPECT_FLOAT_EQ(widget->engine::Node::getScaleX(), 4.0f);
    // This test has no fixture to clear the pool, and the widget never had a parent.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
