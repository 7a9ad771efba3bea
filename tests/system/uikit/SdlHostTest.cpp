/*
 * Drives a real SDL window host by putting hand-made events on SDL's queue and letting one call of
 * turn() deliver them. What comes out is read from small recorders: a delegate that counts
 * background and foreground changes, and a view that logs its touches as text. The Application is
 * one shared object, so the fixture resets it around each test. Events reach the application only
 * when turn() runs, which is why each test pushes first, turns, and checks last.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "system/metal/Metal.h"
#include "system/uikit/MetalDevice.h"
#include "system/uikit/SdlHost.h"
#include "system/uikit/Window.h"
#include "tests/support/VirtualPad.h"

namespace uik {
namespace {

// Its view is the test's.
class PlainController : public ViewController {
public:
    // The view is borrowed, not owned: it has to outlive the controller, so a test declares the
    // view first.
    explicit PlainController(View* view) : view_(view) {}

protected:
    void loadView() override { setView(view_); }

private:
    View* view_;
};

class CountingDelegate : public ApplicationDelegate {
public:
    void didEnterBackground() override { ++backgrounds; }
    void willEnterForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};

class TouchView : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet& touches) override { record("began", touches); }
    void touchesMoved(const TouchSet& touches) override { record("moved", touches); }
    void touchesEnded(const TouchSet& touches) override { record("ended", touches); }
    std::vector<std::string> log;

private:
    void record(const char* phase, const TouchSet& touches) {
        // Only the first touch is logged, so the set must not be empty. The position is in this
        // view's own coordinates and loses its fraction: 30.9 would be logged as 30.
        const CGPoint p = touches[0]->locationInView(this);
        log.push_back(std::string(phase) + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
    }
};

// SDL's offscreen video driver gives a real window and OpenGL context
// without a display.
class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // State left in the shared Application by an earlier test must be gone before the host is
        // made.
        Application::sharedApplication().reset();
        std::string error;
        host_ = SdlHost::create(SdlHostOptions{"test", 320, 200}, &error);
        // A skip here also skips the test's body, so the tests may use `host_` without checking
        // it. TearDown still runs, and resetting the null pointer does nothing.
        if (!host_) GTEST_SKIP() << "no SDL window here: " << error;
    }
    void TearDown() override {
        host_.reset();
        Application::sharedApplication().reset();
    }

    // Taken by value because SDL wants a pointer it may write to; SDL copies the event into its
    // queue, so the local may go when this returns.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }

    std::unique_ptr<SdlHost> host_;
};

TEST_F(SdlHostTest, TheScreenIsTheWindow) {
    EXPECT_FALSE(host_->isHeadless());
    // The size is the one SetUp asked for, so the two change together.
    EXPECT_EQ(host_->screenBounds().size.width, 320);
    EXPECT_EQ(host_->screenBounds().size.height, 200);
    EXPECT_GE(host_->screenScale(), 1.0);
}

TEST_F(SdlHostTest, TheMouseIsAFingerAndMinimisingIsTheBackground) {
    CountingDelegate delegate;
    Application::sharedApplication().launch(&delegate);
    Window window(host_->screenBounds());
    TouchView view(host_->screenBounds());
    window.addSubview(&view);
    window.makeKeyAndVisible();

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    push(down);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 35;
    motion.motion.y = 45;
    push(motion);
    SDL_Event hover = motion;  // no button held: not a touch
    hover.motion.state = 0;
    push(hover);
    // The release copies the press and so happens at (30, 40), though the last drag was at (35,
    // 45). The log's "ended 30,40" shows that the position comes from the release event itself.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    // All five events are handled in this one turn, in the order they were pushed. The hover
    // leaves no line in the log, hence three entries for four mouse events.
    ASSERT_TRUE(host_->turn());

    EXPECT_EQ(view.log, (std::vector<std::string>{"began 30,40", "moved 35,45", "ended 30,40"}));
    EXPECT_EQ(delegate.backgrounds, 1);
    EXPECT_EQ(Application::sharedApplication().applicationState(), ApplicationState::Background);

    SDL_Event restored = minimised;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    push(restored);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // turn() answers false once a quit has been handled. The restore queued ahead of it still
    // counts, so the delegate sees one return to the foreground.
    EXPECT_FALSE(host_->turn());
    EXPECT_EQ(delegate.foregrounds, 1);
    EXPECT_TRUE(Application::sharedApplication().isTerminated());
}

TEST_F(SdlHostTest, TheGpuDeviceDrawsOnTheWindowsContext) {
    mtl::Ptr<mtl::Device> device = createSystemDefaultDevice();
    ASSERT_TRUE(device);
    // The test runs on the thread that created the host and its context, and the device must
    // recognise that thread as its own.
    EXPECT_TRUE(device->isGLThread());
}

// A window the user resizes: the screen, the window and the root view take
// the new size at the next turn, so what is drawn and where touches land
// follow it.
TEST_F(SdlHostTest, AResizedWindowResizesTheScreenAndTheRootView) {
    CountingDelegate delegate;
    Application::sharedApplication().launch(&delegate);
    Window window(host_->screenBounds());
    View root(host_->screenBounds());
    PlainController controller(&root);
    window.setRootViewController(&controller);
    window.makeKeyAndVisible();

    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // `data1` is the new width and `data2` the new height. Pushing the event does not resize the
    // SDL window, so 640 x 360 can only have come from these two fields.
    resized.window.data1 = 640;
    resized.window.data2 = 360;
    push(resized);
    ASSERT_TRUE(host_->turn());

    EXPECT_EQ(host_->screenBounds().size.width, 640);
    EXPECT_EQ(host_->screenBounds().size.height, 360);
    EXPECT_EQ(window.frame().size.width, 640);
    EXPECT_EQ(controller.view()->frame().size.width, 640);
    EXPECT_EQ(controller.view()->frame().size.height, 360);
}

// A game controller's buttons reach the game through the window's own event
// loop: nothing else needs to pump SDL's queue.
TEST_F(SdlHostTest, AControllersStartButtonArrivesThroughTheWindowsEventLoop) {
    CountingDelegate delegate;
    Application::sharedApplication().launch(&delegate);
    std::vector<gc::Controller*> connected;
    gc::NotificationCenter::defaultCenter().addObserver(
        this, gc::Notification::ControllerDidConnect,
        [&](gc::Controller* c) { connected.push_back(c); });
    gc::Controller::startWirelessControllerDiscovery(nullptr);

    // The pad pumps nothing itself: the window's loop has to.
    test::VirtualPad pad(false);
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    // The connection is only noticed when the loop runs, so the controller is in `connected` after
    // this turn and not straight after attach().
    ASSERT_TRUE(host_->turn());
    ASSERT_EQ(connected.size(), 1u);

    int pauses = 0;
    connected[0]->setControllerPausedHandler([&](gc::Controller*) { ++pauses; });
    // Press and release get a turn each, so the loop sees the button both down and up. The pair
    // must count as one pause, not two.
    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(host_->turn());
    pad.setButton(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(host_->turn());
    EXPECT_EQ(pauses, 1);

    pad.detach();
    // Lets the loop handle the pad's departure while the host still exists; the answer of turn()
    // does not matter here.
    host_->turn();
    // The callback refers to the local `connected`, so the registration must not outlive it.
    // `this` is the key it was added under.
    gc::NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
}  // namespace uik
