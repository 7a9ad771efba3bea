/*
 * Runs the platform view, its Director and its input paths against a headless phone screen instead
 * of a device. The fixture builds the host first, then the view and the Director's GL view on top
 * of it. Tests post input to the host or call the view directly, let the host or the main queue
 * run, and check what engine listeners recorded. Posted events reach the listeners when the host
 * processes them, so expectations follow processEvents() or turn(). The Director is shared by the
 * tests, so whatever a test hangs on it has to come off again in TearDown. The key code table is
 * checked separately, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventAcceleration.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/Touch.h"
#include "engine/platform/EngineAccelerometerDispatcher.h"
#include "engine/platform/EngineEAGLView.h"
#include "engine/platform/EngineKeyCodes.h"
#include "engine/platform/GLViewImpl.h"
#include "system/coremotion/MotionManager.h"
#include "system/foundation/OperationQueue.h"
#include "system/metal/Layer.h"
#include "system/uikit/HeadlessHost.h"
#include "system/uikit/Window.h"

namespace engine {
namespace {

// Plain copy of an acceleration event's values, which a test can still read after the event itself
// is gone.
struct Sample {
    double x, y, z, timestamp;
};

// Hears acceleration events (the engine has no listener kind of its own for
// them).
class AccelerationListener : public EventListener {
public:
    static AccelerationListener* create(std::function<void(const Sample&)> onAcceleration) {
        auto* listener = new AccelerationListener();
        // The listener is registered under the acceleration ID with the generic CUSTOM type. The
        // cast inside is unchecked and relies on events delivered under that ID being
        // EventAcceleration.
        listener->init(Type::CUSTOM, kListenerIdAcceleration, [onAcceleration](Event* event) {
            const Acceleration& a = static_cast<EventAcceleration*>(event)->getAcceleration();
            onAcceleration(Sample{a.x, a.y, a.z, a.timestamp});
        });
        // The caller gets an autoreleased pointer and must not delete it. The pool drops its
        // reference when it is cleared, at the latest in TearDown.
        listener->autorelease();
        return listener;
    }
    bool checkAvailable() override { return true; }
    // Copying is not supported: a caller of clone() gets null.
    EventListener* clone() override { return nullptr; }
};

// A phone-sized screen (375 × 812 points at scale 3) with the game's view as
// the Director's view.
class PlatformViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        uik::Application::sharedApplication().reset();
        uik::HostDescription phone;
        phone.screenBounds = uik::CGRectMake(0, 0, 375, 812);
        phone.screenScale = 3;
        // The host has to exist before the view, because the view's frame is read from the main
        // screen that this description sets up.
        host_ = std::make_unique<uik::HeadlessHost>(phone);
        eaglView_ = EngineEAGLView::viewWithFrame(uik::Screen::mainScreen().bounds());
        ASSERT_TRUE(eaglView_) << "no GPU device";
        glView_ = GLViewImpl::createWithEAGLView(eaglView_.get());
        director_ = Director::getInstance();
        director_->setOpenGLView(glView_);
        // The Director outlives a single test, so a scene started by an earlier test is kept and a
        // new one is run just when there is none.
        if (!director_->getRunningScene()) director_->runWithScene(Scene::create());
        director_->startAnimation();
    }

    void TearDown() override {
        // Listeners go first: their handlers capture the test body's local variables by reference,
        // and those are already gone when TearDown runs.
        for (EventListener* listener : listeners_) {
            director_->getEventDispatcher()->removeEventListener(listener);
        }
        // director_ is still null if SetUp stopped at the missing view, since TearDown runs even
        // then. The Director lets go of the GL view before the view beneath it is destroyed.
        if (director_) director_->setOpenGLView(nullptr);
        window_.reset();
        eaglView_.reset();
        host_.reset();
        uik::Application::sharedApplication().reset();
        // Cleared last, so that autoreleased objects from this test do not pile up into the next
        // one.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Puts the view in a window, as the root view controller does.
    void showInWindow() {
        window_ = std::make_unique<uik::Window>(uik::Screen::mainScreen().bounds());
        window_->addSubview(eaglView_.get());
        window_->makeKeyAndVisible();
    }

    std::unique_ptr<uik::HeadlessHost> host_;
    std::unique_ptr<EngineEAGLView> eaglView_;
    std::unique_ptr<uik::Window> window_;
    GLViewImpl* glView_ = nullptr;
    Director* director_ = nullptr;
    // Non-owning. A test that adds a listener to the dispatcher must also push it here, or it
    // stays registered after the test ends.
    std::vector<EventListener*> listeners_;
};

// With 375 × 812 points at scale 3 the surface is 1125 × 2436 pixels. Until a design resolution is
// set, its width equals the frame's. The retina flag stays false even at a content scale of 3.
TEST_F(PlatformViewTest, TheSurfaceIsThePointSizeTimesTheScale) {
    EXPECT_EQ(eaglView_->getWidth(), 1125);
    EXPECT_EQ(eaglView_->getHeight(), 2436);
    EXPECT_EQ(glView_->getFrameSize().width, 1125);
    EXPECT_EQ(glView_->getFrameSize().height, 2436);
    EXPECT_EQ(glView_->getDesignResolutionSize().width, 1125);
    EXPECT_EQ(glView_->getContentScaleFactor(), 3.0f);
    EXPECT_FALSE(glView_->isRetinaDisplay());

    // Read before the window is shown, so the comparison below catches a frame drawn during the
    // layout turn.
    const unsigned frames = director_->getTotalFrames();
    showInWindow();
    host_->turn();  // lays the window out
    EXPECT_EQ(eaglView_->surfaceSize().width, 1125);
    EXPECT_EQ(eaglView_->surfaceSize().height, 2436);
    // Laying out draws a frame at once.
    EXPECT_GT(director_->getTotalFrames(), frames);
    // The layer draws at the surface's size, for the renderer.
    mtl::Layer* layer = eaglView_->metalLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->drawableSize().width, 1125);
    EXPECT_NE(layer->device(), nullptr);
}

TEST_F(PlatformViewTest, OneCallPassesAtMostTenFingersInPixels) {
    showInWindow();
    std::vector<size_t> counts;
    std::vector<Vec2> firstLocations;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        counts.push_back(touches.size());
        firstLocations.push_back(touches.front()->getLocationInView());
    };
    // Both phases share one handler, so counts gets one entry per call: index 0 for the began
    // call, index 1 for the ended call.
    listener->onTouchesEnded = listener->onTouchesBegan;
    director_->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    listeners_.push_back(listener);

    uik::event::Touches twelve;
    for (int finger = 0; finger < 12; ++finger) {
        // Fingers get ids 0 to 11 and sit one point apart. Finger 0, at (10, 20) points, leads the
        // first call and is expected at (30, 60) pixels.
        twelve.points.push_back(uik::TouchPoint{finger, 10.0 + finger, 20.0, 0, 0});
    }
    host_->post(twelve);
    twelve.phase = uik::Touch::Phase::Ended;
    host_->post(twelve);
    host_->processEvents();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], 10u);
    EXPECT_EQ(counts[1], 10u);
    // Points times the content scale.
    EXPECT_EQ(firstLocations[0], Vec2(30, 60));
    // The two fingers over the limit must not linger either: after the ended call no touch is
    // counted as down.
    EXPECT_EQ(GLView::getTouchCount(), 0);
}

TEST_F(PlatformViewTest, TheKeyboardComesAndGoesWithTheInputView) {
    showInWindow();
    glView_->setIMEKeyboardState(true);
    EXPECT_TRUE(eaglView_->textInputView()->isFirstResponder());
    EXPECT_EQ(eaglView_->textInputView()->superview(), eaglView_.get());
    EXPECT_TRUE(host_->isTextInputActive());
    EXPECT_FALSE(eaglView_->isKeyboardShown());  // the notices come on the next turn
    // The first responder changes at once, but isKeyboardShown() follows the notices, so it lags
    // by one turn of the host. The same lag shows when the keyboard goes away: the input view is
    // detached after one turn and the flag drops after another.
    host_->turn();
    EXPECT_TRUE(eaglView_->isKeyboardShown());

    // A touch on the input view puts the keyboard away.
    host_->post(uik::event::Touches{uik::Touch::Phase::Began, {uik::TouchPoint{1, 50, 50, 0, 0}}});
    host_->post(uik::event::Touches{uik::Touch::Phase::Ended, {uik::TouchPoint{1, 50, 50, 0, 0}}});
    host_->turn();
    EXPECT_EQ(eaglView_->textInputView()->superview(), nullptr);
    EXPECT_FALSE(host_->isTextInputActive());
    host_->turn();
    EXPECT_FALSE(eaglView_->isKeyboardShown());
}

TEST_F(PlatformViewTest, TypedTextDropsTheMarkedText) {
    showInWindow();
    glView_->setIMEKeyboardState(true);
    EngineInputView* input = eaglView_->textInputView();
    host_->post(uik::event::MarkedText{"ni"});
    host_->processEvents();
    // Fatal on failure, because the next line dereferences the optional.
    ASSERT_TRUE(input->markedText().has_value());
    EXPECT_EQ(*input->markedText(), "ni");
    host_->post(uik::event::Text{"你"});
    host_->processEvents();
    EXPECT_FALSE(input->markedText().has_value());

    // A second composition, this time ended by a key instead of by committed text. Backspace must
    // drop the marked text just as typing does.
    host_->post(uik::event::MarkedText{"ha"});
    host_->post(uik::event::Key{uik::Press{0x2A, 0}, true});  // backspace
    host_->processEvents();
    EXPECT_FALSE(input->markedText().has_value());
    glView_->setIMEKeyboardState(false);
    EXPECT_FALSE(input->isFirstResponder());
}

TEST_F(PlatformViewTest, SafeAreaStartsAtTheVisibleEdgeNotInTheBars) {
    // Landscape 2436 × 1125 pixels showing all of 1068 × 600: bars left and
    // right.
    uik::HostDescription landscape;
    landscape.screenBounds = uik::CGRectMake(0, 0, 812, 375);
    landscape.screenScale = 3;
    // The fixture's portrait setup is taken down from the top: the Director releases the GL view
    // before its view is destroyed. This happens before showInWindow(), while no window holds the
    // old view yet.
    director_->setOpenGLView(nullptr);
    eaglView_.reset();
    host_ = std::make_unique<uik::HeadlessHost>(landscape);
    eaglView_ = EngineEAGLView::viewWithFrame(uik::Screen::mainScreen().bounds());
    ASSERT_TRUE(eaglView_);
    glView_ = GLViewImpl::createWithEAGLView(eaglView_.get());
    director_->setOpenGLView(glView_);
    showInWindow();
    // SHOW_ALL takes the smaller of 2436 / 1068 = 2.28 and 1125 / 600 = 1.875. The design area is
    // then 1068 × 1.875 = 2002.5 pixels wide, leaving a bar of 216.75 pixels on either side.
    // Measured from the screen's edge, the safe area would start at about x = -115.6 in design
    // units; the test wants 0.
    glView_->setDesignResolutionSize(1068, 600, GLView::ResolutionPolicy::SHOW_ALL);

    const Rect safe = glView_->getSafeAreaRect();
    // The Director's conversion goes through its projection: a hair of
    // rounding.
    EXPECT_NEAR(safe.origin.x, 0.0f, 0.01);
    EXPECT_NEAR(safe.origin.y, 0.0f, 0.01);
    EXPECT_NEAR(safe.size.width, 1068.0f, 0.01);
    EXPECT_NEAR(safe.size.height, 600.0f, 0.01);
}

TEST_F(PlatformViewTest, FormatsFollowTheContextAttributes) {
    struct Case {
        GLContextAttrs attrs;
        std::string pixelFormat;
        unsigned depthFormat;
    };
    // The order of the rows matters: the formats are static and carry over from one row to the
    // next, so the third row expects what the second one set.
    const Case cases[] = {
        {GLContextAttrs{8, 8, 8, 8, 24, 8, 0}, kEAGLColorFormatRGBA8, 35056},
        {GLContextAttrs{5, 6, 5, 0, 0, 0, 2}, kEAGLColorFormatRGB565, 0},
        // Other combinations leave the previous formats.
        {GLContextAttrs{4, 4, 4, 4, 16, 0, 0}, kEAGLColorFormatRGB565, 0},
    };
    for (const Case& c : cases) {
        GLView::setGLContextAttrs(c.attrs);
        GLViewImpl::convertAttrs();
        EXPECT_EQ(GLViewImpl::pixelFormat, c.pixelFormat);
        EXPECT_EQ(GLViewImpl::depthFormat, c.depthFormat);
        // The sample count is taken over even when the formats are not: the third row brings it
        // from 2 back to 0.
        EXPECT_EQ(GLViewImpl::multisamplingCount, c.attrs.multisamplingCount);
    }
    // The attributes are static too, so the defaults are put back for later tests.
    GLView::setGLContextAttrs(GLContextAttrs{});
}

TEST_F(PlatformViewTest, AccelerationIsTurnedWithTheInterface) {
    showInWindow();  // 375 × 812: portrait
    std::vector<Sample> seen;
    auto* listener =
        AccelerationListener::create([&](const Sample& sample) { seen.push_back(sample); });
    director_->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    listeners_.push_back(listener);

    auto* dispatcher = EngineAccelerometerDispatcher::sharedAccelerometerDispatcher();
    dispatcher->setAccelerometerEnabled(true);
    // Goes in where the motion hardware would deliver it, and so waits in the main queue. In
    // portrait x and y come out unchanged.
    cm::testing::injectAccelerometerSample(cm::AccelerometerData{0.25, -0.5, -1.0, 1.0});
    EXPECT_TRUE(seen.empty());  // samples arrive through the main queue
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].x, 0.25);
    EXPECT_EQ(seen[0].y, -0.5);
    EXPECT_EQ(seen[0].z, -1.0);

    // A landscape window swaps the axes.
    window_->setFrame(uik::CGRectMake(0, 0, 812, 375));
    // Called directly, bypassing the queue, so the sample is seen at once. In landscape the new x
    // is the negated y and the new y is the old x: (0.25, -0.5) becomes (0.5, 0.25).
    dispatcher->accelerometer(cm::AccelerometerData{0.25, -0.5, -1.0, 2.0});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].x, 0.5);
    EXPECT_EQ(seen[1].y, 0.25);
    EXPECT_EQ(seen[1].timestamp, 2.0);

    dispatcher->setAccelerometerEnabled(false);
    cm::testing::injectAccelerometerSample(cm::AccelerometerData{1, 1, 1, 3.0});
    // Running the queue shows that the sample was really dropped after disabling, and is not just
    // still waiting.
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    EXPECT_EQ(seen.size(), 2u);
    // The dispatcher is a shared instance; destroying it keeps its state out of other tests.
    EngineAccelerometerDispatcher::destroy();
}

// The game's view as the window's content, where keys go when no text
// field holds the keyboard.
class ContentController : public uik::ViewController {
public:
    explicit ContentController(uik::View* content) : content_(content) {}

protected:
    // Installs the view that already exists. The fixture's eaglView_ owns it, and content_ merely
    // points to it.
    void loadView() override { setView(content_); }

private:
    uik::View* content_;
};

TEST_F(PlatformViewTest, HardwareKeysAndTheMouseBecomeEngineEvents) {
    showInWindow();
    ContentController content(eaglView_.get());
    window_->setRootViewController(&content);

    std::vector<std::pair<int, bool>> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { keys.push_back({code, true}); };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back({code, false});
    };
    director_->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    listeners_.push_back(keyboard);
    struct MouseSeen {
        EventMouse::MouseEventType type;
        Vec2 location;
        int button;
        float scrollY;
    };
    std::vector<MouseSeen> mouse;
    auto* pointer = EventListenerMouse::create();
    // One handler for three kinds of mouse event. It copies the fields it needs, so no event
    // pointer is kept past the call.
    auto keep = [&](EventMouse* event) {
        mouse.push_back({event->getMouseEventType(), event->getLocation(), event->getMouseButton(),
                         event->getScrollY()});
    };
    pointer->onMouseMove = keep;
    pointer->onMouseDown = keep;
    pointer->onMouseScroll = keep;
    director_->getEventDispatcher()->addEventListenerWithFixedPriority(pointer, 1);
    listeners_.push_back(pointer);

    // Escape, shift, W, then a key the engine has no name for.
    for (int usage : {0x29, 0xE1, 0x1A, 0x3A}) host_->post(uik::event::Key{uik::Press{usage, 0}, true});
    // Five key events are posted in all but four are expected: usage 0x3A maps to KEY_NONE and
    // reaches no listener.
    host_->post(uik::event::Key{uik::Press{0x29, 0}, false});
    uik::event::PointerEvent moved;
    moved.pointer.location = uik::CGPoint{100, 200};
    host_->post(moved);
    // Copied from moved, so the button and wheel events share its location of (100, 200) points.
    uik::event::PointerEvent right = moved;
    right.pointer.kind = uik::Pointer::Kind::ButtonDown;
    right.pointer.button = 1;
    host_->post(right);
    uik::event::PointerEvent wheel = moved;
    wheel.pointer.kind = uik::Pointer::Kind::Scrolled;
    wheel.pointer.scrollY = 1;
    host_->post(wheel);
    host_->processEvents();

    const std::vector<std::pair<int, bool>> expectedKeys = {
        {EventKeyboard::KEY_ESCAPE, true}, {EventKeyboard::KEY_SHIFT, true},
        {EventKeyboard::KEY_W, true}, {EventKeyboard::KEY_ESCAPE, false}};
    EXPECT_EQ(keys, expectedKeys);
    ASSERT_EQ(mouse.size(), 3u);
    // Points times the scale, y turned upwards.
    EXPECT_EQ(mouse[0].type, EventMouse::MouseEventType::MOUSE_MOVE);
    EXPECT_NEAR(mouse[0].location.x, 300.0f, 0.05f);
    // 200 points from the top are 600 pixels, which gives 2436 - 600 = 1836 counted from the
    // bottom.
    EXPECT_NEAR(mouse[0].location.y, 2436.0f - 600.0f, 0.05f);
    EXPECT_EQ(mouse[1].type, EventMouse::MouseEventType::MOUSE_DOWN);
    EXPECT_EQ(mouse[1].button, 1);
    EXPECT_EQ(mouse[2].type, EventMouse::MouseEventType::MOUSE_SCROLL);
    // The wheel amount passes through as it is; unlike the location, it is not multiplied by the
    // screen scale.
    EXPECT_EQ(mouse[2].scrollY, 1.0f);
    // content lives on this function's stack while window_ lasts until TearDown, so the window has
    // to drop the controller before it goes out of scope.
    window_->setRootViewController(nullptr);
}

// Zero comes after nine in the HID usages, so 0x1E is 1 but 0x27 is 0, and digits cannot be mapped
// by a plain offset from KEY_0. Return and keypad enter stay distinct keys, while the right shift,
// 0xE5, gives the same KEY_SHIFT as the left one, 0xE1. Usages without an engine key, 0 included,
// give KEY_NONE.
TEST(EngineKeyCodesTest, KeyboardUsagesMapToEngineKeys) {
    const std::pair<int, EventKeyboard::KeyCode> cases[] = {
        {0x04, EventKeyboard::KEY_A},         {0x08, EventKeyboard::KEY_E},
        {0x15, EventKeyboard::KEY_R},         {0x1A, EventKeyboard::KEY_W},
        {0x1E, EventKeyboard::KEY_1},         {0x21, EventKeyboard::KEY_4},
        {0x27, EventKeyboard::KEY_0},         {0x28, EventKeyboard::KEY_RETURN},
        {0x58, EventKeyboard::KEY_ENTER},     {0x50, EventKeyboard::KEY_ARROW_LEFT},
        {0x52, EventKeyboard::KEY_ARROW_UP},  {0xE5, EventKeyboard::KEY_SHIFT},
        {0x3A, EventKeyboard::KEY_NONE},      {0, EventKeyboard::KEY_NONE},
    };
    for (const auto& [usage, key] : cases) {
        SCOPED_TRACE(usage);
        EXPECT_EQ(keyCodeForHidUsage(usage), key);
    }
}

}  // namespace
}  // namespace engine
