/*
 * Feeds window sizes, finger ids and window pixels into a GLView and checks the resulting geometry
 * and the touch events that listeners receive. The helpers begin, move and end pass finger ids to
 * the view, which maps them to slot numbers and hands Touch objects to the listeners on the
 * Director's dispatcher. The resolution policy decides how window pixels become design points, so
 * tests that check positions set it before sending touches. Director, dispatcher and slots are
 * shared between tests, so whatever a test adds must be taken back in TearDown.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace {

using Policy = GLView::ResolutionPolicy;

// A view with no window or graphics context behind it: it reports itself ready and ignores buffer
// swaps and keyboard requests, so only the logic of the base class runs.
class TestView : public GLView {
public:
    // The new view is handed to the autorelease pool, so callers must not release it themselves.
    // It stays alive at least until the pool is cleared.
    static TestView* create(float width, float height) {
        auto* view = new TestView();
        view->setFrameSize(width, height);
        view->autorelease();
        return view;
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// A Director with a 2436 × 1125 view; every finger still down at the end of
// a test is cancelled, as the slot table outlives the test.
class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director_ = Director::getInstance();
        view_ = TestView::create(2436, 1125);
        director_->setOpenGLView(view_);
        dispatcher_ = director_->getEventDispatcher();
    }

    // The cancel goes through view_, so it comes before the Director lets go of the view. The pool
    // is cleared last, once the raw view and listener pointers are no longer needed.
    void TearDown() override {
        std::vector<intptr_t> ids(down_.begin(), down_.end());
        std::vector<float> zeros(ids.size(), 0.0f);
        if (!ids.empty()) {
            view_->handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), zeros.data(),
                                       zeros.data());
        }
        for (EventListener* listener : listeners_) dispatcher_->removeEventListener(listener);
        director_->setOpenGLView(nullptr);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // All the ids are placed at the same point. Each id is noted in down_ even if the view ignored
    // it, and a repeated id is noted once because down_ is a set.
    void begin(std::vector<intptr_t> ids, float x = 10, float y = 10) {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        view_->handleTouchesBegin(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
        down_.insert(ids.begin(), ids.end());
    }
    void move(std::vector<intptr_t> ids, float x = 20, float y = 20) {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        view_->handleTouchesMove(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
    void end(std::vector<intptr_t> ids) {
        // The one array of zeros serves as both x and y, so fingers lift at the window's origin
        // whatever their last position was.
        std::vector<float> xs(ids.size(), 0.0f);
        view_->handleTouchesEnd(static_cast<int>(ids.size()), ids.data(), xs.data(), xs.data());
        for (intptr_t id : ids) down_.erase(id);
    }

    // Records every touch event as the list of slot numbers it carried.
    std::vector<std::vector<int>>& recordAllAtOnce(int priority = 1) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Began, moved, ended and cancelled events share this recorder, and an entry does not say
        // which kind it was. Tests therefore tell events apart by their order and number.
        auto record = [this](const std::vector<Touch*>& touches, Event*) {
            std::vector<int> slots;
            for (Touch* touch : touches) slots.push_back(touch->getID());
            events_.push_back(slots);
        };
        listener->onTouchesBegan = record;
        listener->onTouchesMoved = record;
        listener->onTouchesEnded = record;
        listener->onTouchesCancelled = record;
        add(listener, priority);
        // The caller gets a reference to the live list, so events sent later show up in it without
        // another call.
        return events_;
    }

    // Also remembers the listener so that TearDown can remove it. Code that registers on the
    // dispatcher directly must append to listeners_ itself.
    void add(EventListener* listener, int priority) {
        dispatcher_->addEventListenerWithFixedPriority(listener, priority);
        listeners_.push_back(listener);
    }

    Director* director_ = nullptr;
    TestView* view_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    // Fingers begun through the helper and not yet ended; TearDown cancels these to free their
    // slots for the next test.
    std::set<intptr_t> down_;
    std::vector<EventListener*> listeners_;
    // One entry for each event dispatched, oldest first, holding slot numbers in the order the
    // touches arrived.
    std::vector<std::vector<int>> events_;
};

TEST_F(GLViewTest, PoliciesGiveScalesViewportAndVisibleArea) {
    // The design field is the size expected after the policy has been applied. It can differ from
    // the 1068 × 600 that is passed in, because the two fixed policies recompute one side.
    struct Case {
        const char* name;
        Policy policy;
        float scaleX, scaleY;
        Rect viewport;
        Size design;
        Size visibleSize;
        Vec2 visibleOrigin;
    };
    // The horizontal scale that fills the width of the window. The vertical one is 1125 / 600 =
    // 1.875, and the policies differ in which of the two they use.
    const float wide = 2436.0f / 1068.0f;  // 2.2808988
    // No border takes the larger scale: 600 × 2.2809 = 1368.54 pixels, 243.54 too tall, so half of
    // that lies below the window and 1125 / 2.2809 = 493.23 points stay visible. Show all takes
    // the smaller: 1068 × 1.875 = 2002.5, leaving 216.75 pixels on each side. Fixed height needs
    // 2436 / 1.875 = 1299.2 points, rounded up to 1300, and fixed width needs 493.23, rounded up
    // to 494. The rounding makes the viewport slightly larger than the window, hence the small
    // negative origins.
    const Case cases[] = {
        {"exact fit", Policy::EXACT_FIT, wide, 1.875f, Rect(0, 0, 2436, 1125), Size(1068, 600),
         Size(1068, 600), Vec2(0, 0)},
        {"no border", Policy::NO_BORDER, wide, wide, Rect(0, -121.76967f, 2436, 1368.5393f),
         Size(1068, 600), Size(1068, 493.22662f), Vec2(0, 53.386688f)},
        {"show all", Policy::SHOW_ALL, 1.875f, 1.875f, Rect(216.75f, 0, 2002.5f, 1125),
         Size(1068, 600), Size(1068, 600), Vec2(0, 0)},
        {"fixed height", Policy::FIXED_HEIGHT, 1.875f, 1.875f, Rect(-0.75f, 0, 2437.5f, 1125),
         Size(1300, 600), Size(1300, 600), Vec2(0, 0)},
        {"fixed width", Policy::FIXED_WIDTH, wide, wide, Rect(0, -0.882019f, 2436, 1126.764f),
         Size(1068, 494), Size(1068, 494), Vec2(0, 0)},
    };
    auto& events = recordAllAtOnce();
    std::vector<Vec2> locations;
    auto* locator = EventListenerTouchOneByOne::create();
    // Returning false declines the finger, so this listener hears only its beginning, which is
    // enough to note the position.
    locator->onTouchBegan = [&](Touch* touch, Event*) {
        locations.push_back(touch->getLocationInView());
        return false;
    };
    add(locator, 2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_->setDesignResolutionSize(1068, 600, c.policy);
        EXPECT_FLOAT_EQ(view_->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view_->getScaleY(), c.scaleY);
        const Rect& viewport = view_->getViewPortRect();
        EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(view_->getDesignResolutionSize().width, c.design.width);
        EXPECT_EQ(view_->getDesignResolutionSize().height, c.design.height);
        EXPECT_NEAR(view_->getVisibleSize().width, c.visibleSize.width, 1e-3);
        EXPECT_NEAR(view_->getVisibleSize().height, c.visibleSize.height, 1e-3);
        EXPECT_NEAR(view_->getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(view_->getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
        // The Director lays out in the new design size.
        EXPECT_EQ(director_->getWinSize().width, c.design.width);
        EXPECT_EQ(director_->getWinSize().height, c.design.height);

        // The centre of the window is the centre of the design area.
        locations.clear();
        // The point is half of 2436 × 1125. With no border, for example, y becomes (562.5 +
        // 121.77) / 2.2809 = 300, half the design height.
        begin({7}, 1218.0f, 562.5f);
        end({7});
        ASSERT_EQ(locations.size(), 1u);
        EXPECT_NEAR(locations[0].x, c.design.width / 2, 1e-3);
        EXPECT_NEAR(locations[0].y, c.design.height / 2, 1e-3);
    }
    // Five policies with one begin and one end each give ten events. The locator declining each
    // finger does not keep them from the recorder.
    EXPECT_EQ(events.size(), 10u);
}

TEST_F(GLViewTest, ScissorRectanglesConvertBetweenPointsAndPixels) {
    // Show-all: scale 1.875 and a viewport 216.75 pixels in from the left.
    view_->setDesignResolutionSize(1068, 600, Policy::SHOW_ALL);
    Renderer* renderer = director_->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setScissorTest(true);
    EXPECT_TRUE(view_->isScissorEnabled());
    // x is 10 × 1.875 + 216.75 = 235.5, cut to 235, and y is 20 × 1.875 = 37.5, cut to 37. The
    // sizes 187.5 and 94.6875 become 187 and 94; only the origin is shifted by the viewport.
    view_->setScissorInPoints(10, 20, 100, 50.5f);
    const Renderer::ScissorRect& pixels = renderer->getScissorRect();
    // Each number is truncated to a whole pixel.
    EXPECT_FLOAT_EQ(pixels.x, 235.0f);
    EXPECT_FLOAT_EQ(pixels.y, 37.0f);
    EXPECT_FLOAT_EQ(pixels.width, 187.0f);
    EXPECT_FLOAT_EQ(pixels.height, 94.0f);
    // The way back starts from the truncated pixels, so x comes out as 18.25 / 1.875 = 9.73 and
    // not the 10 that was set.
    const Rect points = view_->getScissorRect();
    EXPECT_NEAR(points.origin.x, (235.0f - 216.75f) / 1.875f, 1e-4);
    EXPECT_NEAR(points.origin.y, 37.0f / 1.875f, 1e-4);
    EXPECT_NEAR(points.size.width, 187.0f / 1.875f, 1e-4);
    EXPECT_NEAR(points.size.height, 94.0f / 1.875f, 1e-4);
    // The renderer belongs to the shared Director, so a scissor test left on would carry over into
    // later tests.
    renderer->setScissorTest(false);
    EXPECT_FALSE(view_->isScissorEnabled());
}

TEST_F(GLViewTest, ZeroDesignSizesAndEmptyFramesChangeNothing) {
    // A valid setting goes first, so that the rejected call with zero width has a policy and a
    // scale to leave untouched.
    view_->setDesignResolutionSize(1068, 600, Policy::SHOW_ALL);
    view_->setDesignResolutionSize(0, 600, Policy::EXACT_FIT);
    EXPECT_EQ(view_->getResolutionPolicy(), Policy::SHOW_ALL);
    EXPECT_FLOAT_EQ(view_->getScaleX(), 1.875f);

    // A frame without area gives no usable scale, so the view must keep its initial scale of 1 and
    // an empty viewport.
    TestView* empty = TestView::create(0, 0);
    empty->setDesignResolutionSize(1068, 600, Policy::SHOW_ALL);
    EXPECT_EQ(empty->getScaleX(), 1.0f);
    EXPECT_EQ(empty->getViewPortRect().size.width, 0.0f);
}

// A window resized after the scenes were laid out keeps their design size
// and shows it whole: a touch at the corner of the shown design is that
// corner of the world, whatever the window's new shape.
TEST_F(GLViewTest, AResizedFrameShowsTheLaidOutDesignWhole) {
    TestView* view = TestView::create(1068, 600);
    director_->setOpenGLView(view);
    // Frame and design are the same size here, so the scale is 1 and fixed width keeps the height
    // at 600. Each later fit must switch the policy to show-all without recomputing that size.
    view->setDesignResolutionSize(1068, 600, Policy::FIXED_WIDTH);
    struct Case {
        float width, height;
        Rect viewport;
    };
    // The smaller scale wins each time. At 1280 × 720 that is 1280 / 1068 = 1.1985, giving a
    // height of 719.1 and bars of 0.45 pixels; at 800 × 600 the bars are 75.3 pixels high. At 1600
    // × 600 the height limits the scale to 1 and the side bars are 266 pixels wide.
    const Case cases[] = {
        {1280, 720, Rect(0, 0.5f * (720 - 600 * 1280 / 1068.0f), 1280, 600 * 1280 / 1068.0f)},
        {800, 600, Rect(0, 0.5f * (600 - 600 * 800 / 1068.0f), 800, 600 * 800 / 1068.0f)},
        {1600, 600, Rect(0.5f * (1600 - 1068), 0, 1068, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        view->fitFrameSize(c.width, c.height);
        EXPECT_EQ(view->getDesignResolutionSize().width, 1068);
        EXPECT_EQ(view->getDesignResolutionSize().height, 600);
        EXPECT_EQ(view->getResolutionPolicy(), Policy::SHOW_ALL);
        EXPECT_NEAR(view->getViewPortRect().origin.x, c.viewport.origin.x, 0.01f);
        EXPECT_NEAR(view->getViewPortRect().origin.y, c.viewport.origin.y, 0.01f);
        EXPECT_NEAR(view->getViewPortRect().size.width, c.viewport.size.width, 0.01f);
        EXPECT_NEAR(view->getViewPortRect().size.height, c.viewport.size.height, 0.01f);

        // The design's top-right corner, in window pixels (rows from the top).
        Vec2 seen;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](Touch* touch, Event*) {
            seen = touch->getLocation();
            return false;
        };
        add(listener, 1);
        // One pixel inside the corner keeps the touch within the viewport. At the smallest scale,
        // 0.749, that pixel is about 1.34 points, which the tolerance of 2 allows for.
        float x = c.viewport.origin.x + c.viewport.size.width - 1;
        float y = c.viewport.origin.y + 1;
        intptr_t id = 1;
        // These calls go to the local view, whereas the begin helper would use view_. The cancel
        // frees the slot, so finger 1 can begin again in the next case.
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesCancel(1, &id, &x, &y);
        EXPECT_NEAR(seen.x, 1068, 2.0f);
        EXPECT_NEAR(seen.y, 600, 2.0f);
    }
    // The pool still holds a reference to view_, so it outlived the swap and can be put back for
    // TearDown.
    director_->setOpenGLView(view_);
}

TEST_F(GLViewTest, FifteenFingersAreFollowedAndFreedSlotsAreReused) {
    auto& events = recordAllAtOnce();
    std::vector<intptr_t> ids;
    // Sixteen ids, 100 to 115, for fifteen slots. On an empty table finger 100 + n gets slot n, so
    // the expected slots are 0 to 14.
    for (intptr_t id = 100; id < 116; ++id) ids.push_back(id);
    begin(ids);
    ASSERT_EQ(events.size(), 1u);
    std::vector<int> expected;
    for (int slot = 0; slot < 15; ++slot) expected.push_back(slot);
    EXPECT_EQ(events[0], expected);
    EXPECT_EQ(GLView::getTouchCount(), 15);

    // The sixteenth finger was never followed: its moves and end go nowhere.
    move({115});
    end({115});
    EXPECT_EQ(events.size(), 1u);

    end({105, 102});
    ASSERT_EQ(events.size(), 2u);
    // The event keeps the order in which the ids were passed, not the order of the slots.
    EXPECT_EQ(events[1], (std::vector<int>{5, 2}));
    begin({200});
    ASSERT_EQ(events.size(), 3u);
    // Slots 5 and 2 are both free, and the new finger gets the lowest one, although 5 was listed
    // first when they were released.
    EXPECT_EQ(events[2], (std::vector<int>{2}));
}

TEST_F(GLViewTest, MovesAndEndsOfUnknownFingersAndRepeatedBeginsAreDropped) {
    auto& events = recordAllAtOnce();
    begin({1});
    begin({1, 2});  // finger 1 is already down
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (std::vector<int>{1}));

    // The unknown finger is left out from the middle of the batch, and the known ones still arrive
    // together in one event.
    move({1, 99, 2});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (std::vector<int>{0, 1}));

    // When no finger in the batch is known, no event is sent at all, not even an empty one.
    move({99});
    end({99});
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(GLViewTest, MovesKeepTheStartAndPreviousPoints) {
    view_->setDesignResolutionSize(1068, 600, Policy::SHOW_ALL);
    Touch* seen = nullptr;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        // The pointer is not retained, so it may be read only while the finger is down; the checks
        // below run before any end.
        seen = touch;
        return true;
    };
    add(listener, 1);
    // This pixel is the left edge of the show-all viewport, which maps to design point (0, 0). The
    // moves add multiples of the 1.875 scale, so they land exactly on (10, 20) and (30, 40) and
    // can be compared with equality.
    begin({3}, 216.75f, 0.0f);
    move({3}, 216.75f + 1.875f * 10, 1.875f * 20);
    move({3}, 216.75f + 1.875f * 30, 1.875f * 40);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getStartLocationInView(), Vec2(0, 0));
    EXPECT_EQ(seen->getPreviousLocationInView(), Vec2(10, 20));
    EXPECT_EQ(seen->getLocationInView(), Vec2(30, 40));
}

TEST_F(GLViewTest, EndedTouchesLiveOnOnlyWhereAListenerKeptThem) {
    Touch* kept = nullptr;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        kept = touch;
        touch->retain();
    };
    add(listener, 1);
    begin({4});
    end({4});
    ASSERT_NE(kept, nullptr);
    // The one remaining reference is the listener's own retain, so the view has already dropped
    // its share. The release below then gives up the last one.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(GLViewTest, ASwallowedFingerNeverReachesTheAllAtOnceListeners) {
    auto& events = recordAllAtOnce(2);
    auto* swallower = EventListenerTouchOneByOne::create();
    swallower->setSwallowTouches(true);
    // Only slot 0, finger 10, is claimed and swallowed. Finger 11 in slot 1 is declined, so begin,
    // move and end each reach the recorder with slot 1 alone.
    swallower->onTouchBegan = [](Touch* touch, Event*) { return touch->getID() == 0; };
    add(swallower, 1);

    begin({10, 11});
    move({10, 11});
    end({10, 11});
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events) EXPECT_EQ(event, (std::vector<int>{1}));
}

TEST_F(GLViewTest, NodesNoVisibleCameraLooksAtGetNoTouches) {
    view_->setDesignResolutionSize(1068, 600, Policy::SHOW_ALL);
    Scene* scene = Scene::create();
    Node* seen = Node::create();
    Node* hidden = Node::create();
    hidden->setCameraMask(static_cast<unsigned short>(Camera::CameraFlag::USER3));
    scene->addChild(seen);
    scene->addChild(hidden);
    // The Director is shared, so a scene from an earlier test may still be running; in that case
    // it has to be replaced instead of started.
    if (director_->getRunningScene()) {
        director_->replaceScene(scene);
    } else {
        director_->runWithScene(scene);
    }
    // One pass of the main loop makes the new scene the running one, which the next line asserts
    // before any touch is sent.
    director_->mainLoop(1.0f / 60.0f);
    ASSERT_EQ(director_->getRunningScene(), scene);

    std::vector<Node*> touched;
    for (Node* node : {seen, hidden}) {
        auto* listener = EventListenerTouchOneByOne::create();
        // node is captured by value because the loop variable changes with each turn, while
        // touched is shared by both listeners. Returning false leaves the finger unclaimed, so the
        // first listener cannot hide it from the second.
        listener->onTouchBegan = [&touched, node](Touch*, Event*) {
            touched.push_back(node);
            return false;
        };
        dispatcher_->addEventListenerWithSceneGraphPriority(listener, node);
        listeners_.push_back(listener);
    }
    begin({20}, 1218.0f, 562.5f);
    end({20});
    EXPECT_EQ(touched, std::vector<Node*>{seen});
}

}  // namespace
}  // namespace engine
