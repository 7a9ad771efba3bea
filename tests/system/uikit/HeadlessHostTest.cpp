/*
 * Runs the application, window and view classes without a screen by posting events to a
 * HeadlessHost. Posted events wait in the host until processEvents, turn or runTurns handles them,
 * so a test sets up a whole sequence first and then compares the outcome. Delegates, views and
 * notification observers write to one shared log, which makes the order between them testable. The
 * application, notification centre and main queue are shared by the process, so the fixture cleans
 * them up around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/foundation/OperationQueue.h"
#include "system/uikit/DisplayLink.h"
#include "system/uikit/HeadlessHost.h"
#include "system/uikit/MediaTime.h"
#include "system/uikit/NotificationCenter.h"
#include "system/uikit/TextInput.h"
#include "system/uikit/Window.h"

namespace uik {
namespace {

// Writes what happens to it into a shared log.
class LoggingDelegate : public ApplicationDelegate {
public:
    // Keeps only a reference to the log, so the log must outlive the delegate.
    explicit LoggingDelegate(std::vector<std::string>& log) : log_(log) {}
    bool didFinishLaunching() override {
        log_.push_back("launched");
        return true;
    }
    void didBecomeActive() override { log_.push_back("active"); }
    void willResignActive() override { log_.push_back("resign"); }
    void didEnterBackground() override { log_.push_back("background"); }
    void willEnterForeground() override { log_.push_back("foreground"); }
    void willTerminate() override { log_.push_back("terminate"); }

private:
    std::vector<std::string>& log_;
};

// Logs its name, the phase and the touch positions in its own coordinates, so an entry shows both
// which view was chosen and how the point was converted.
class RecordingView : public View {
public:
    RecordingView(CGRect frame, std::string name, std::vector<std::string>& log)
        : View(frame), name_(std::move(name)), log_(log) {}
    void touchesBegan(const TouchSet& touches) override { record("began", touches); }
    void touchesMoved(const TouchSet& touches) override { record("moved", touches); }
    void touchesEnded(const TouchSet& touches) override { record("ended", touches); }
    void touchesCancelled(const TouchSet& touches) override { record("cancelled", touches); }
    void pressesBegan(const std::vector<Press>& presses) override {
        // Reads the first press only, so the list must not be empty.
        log_.push_back(name_ + " key " + std::to_string(presses[0].keyCode));
    }

private:
    // Makes one entry per call, however many touches it carries. The casts to int drop fractions,
    // which keeps the entries easy to compare.
    void record(const char* phase, const TouchSet& touches) {
        std::string entry = name_ + " " + phase;
        for (Touch* touch : touches) {
            const CGPoint p = touch->locationInView(this);
            entry += " (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
        }
        log_.push_back(entry);
    }
    std::string name_;
    std::vector<std::string>& log_;
};

// A minimal text field. Text being composed stays in marked, apart from text, until unmarkText
// appends it.
class TextView : public View, public TextInput {
public:
    using View::View;
    // Lets the view take the keyboard, which the text test asks for through becomeFirstResponder.
    bool canBecomeFirstResponder() const override { return true; }
    bool hasText() const override { return !text.empty(); }
    void insertText(const std::string& typed) override { text += typed; }
    void deleteBackward() override {
        // Removes one byte, which is one character for the plain "o" deleted in the test.
        if (!text.empty()) text.pop_back();
    }
    void setMarkedText(const std::string& marked) override { this->marked = marked; }
    void unmarkText() override {
        text += marked;
        marked.clear();
    }
    std::string text;
    std::string marked;
};

class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override { Application::sharedApplication().reset(); }
    // The observers go first because their lambdas capture this; an operation still queued could
    // otherwise post to a fixture that is being torn down.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        fnd::OperationQueue::mainQueue()->runPendingOperations();
        Application::sharedApplication().reset();
    }
    // Logs the notice under its own name, among the entries of delegates and views. Notices that a
    // test does not observe leave no trace in the log.
    void observe(const char* name) {
        NotificationCenter::defaultCenter().addObserver(
            this, name, [this](const Notification& n) { log_.push_back(n.name); });
    }
    std::vector<std::string> log_;
};

TEST_F(HeadlessHostTest, LifeCycleCallsTheDelegateThenPostsTheNotice) {
    HeadlessHost host;
    LoggingDelegate delegate(log_);
    observe(UIApplicationDidBecomeActiveNotification);
    observe(UIApplicationDidEnterBackgroundNotification);
    Application& application = Application::sharedApplication();
    application.launch(&delegate);
    EXPECT_EQ(application.applicationState(), ApplicationState::Active);

    host.post(event::EnterBackground{});
    host.post(event::EnterForeground{});
    host.post(event::Quit{});
    host.processEvents();
    // One background event yields both "resign" and "background", and one foreground event both
    // "foreground" and "active". Each observed notice comes after the delegate call it belongs to.
    const std::vector<std::string> expected = {
        "launched",   "active",     UIApplicationDidBecomeActiveNotification,
        "resign",     "background", UIApplicationDidEnterBackgroundNotification,
        "foreground", "active",     UIApplicationDidBecomeActiveNotification,
        "terminate"};
    EXPECT_EQ(log_, expected);
    EXPECT_TRUE(application.isTerminated());
    // Once Quit has been handled, turn returns false, which can end a loop that runs the host.
    EXPECT_FALSE(host.turn());
}

TEST_F(HeadlessHostTest, TouchesGoToTheViewTheyBeganIn) {
    HeadlessHost host;
    Window window(CGRectMake(0, 0, 400, 300));
    RecordingView root(CGRectMake(0, 0, 400, 300), "root", log_);
    RecordingView panel(CGRectMake(100, 100, 50, 50), "panel", log_);
    window.addSubview(&root);
    root.addSubview(&panel);
    window.makeKeyAndVisible();
    EXPECT_TRUE(host.isWindowShown());

    // Finger 1 hits only the root. Finger 2 at (110, 120) hits the panel, whose origin is (100,
    // 100), and is logged there as (10, 20).
    host.post(event::Touches{Touch::Phase::Began, {{1, 10, 10}, {2, 110, 120}}});
    // Finger 2 leaves the panel but stays the panel's; finger 9 never began.
    host.post(event::Touches{Touch::Phase::Moved, {{2, 300, 200}, {9, 5, 5}}});
    // One event ends two fingers that belong to different views, so each view gets its own call
    // with its own finger. For the panel, (300, 200) becomes (200, 100), well outside its 50x50
    // bounds.
    host.post(event::Touches{Touch::Phase::Ended, {{1, 12, 12}, {2, 300, 200}}});
    host.processEvents();
    const std::vector<std::string> expected = {"root began (10,10)", "panel began (10,20)",
                                               "panel moved (200,100)", "root ended (12,12)",
                                               "panel ended (200,100)"};
    EXPECT_EQ(log_, expected);
}

TEST_F(HeadlessHostTest, FingersDownWhenTheApplicationLeavesAreCancelled) {
    HeadlessHost host;
    LoggingDelegate delegate(log_);
    Application::sharedApplication().launch(&delegate);
    Window window(CGRectMake(0, 0, 400, 300));
    RecordingView root(CGRectMake(0, 0, 400, 300), "root", log_);
    window.addSubview(&root);
    window.makeKeyAndVisible();
    // Drops the entries made by the launch, so the comparison below starts with the touch.
    log_.clear();

    host.post(event::Touches{Touch::Phase::Began, {{1, 10, 10}}});
    host.post(event::EnterBackground{});
    host.post(event::Touches{Touch::Phase::Ended, {{1, 10, 10}}});  // already cancelled
    host.processEvents();
    // The cancellation must arrive before the delegate hears "resign". The later Ended adds
    // nothing, as the finger is no longer tracked.
    EXPECT_EQ(log_, (std::vector<std::string>{"root began (10,10)", "root cancelled (10,10)",
                                              "resign", "background"}));
}

TEST_F(HeadlessHostTest, TextGoesToTheFirstResponderAndBringsTheKeyboard) {
    HeadlessHost host;
    Window window(CGRectMake(0, 0, 400, 300));
    TextView field(CGRectMake(0, 0, 100, 20));
    window.addSubview(&field);
    window.makeKeyAndVisible();
    observe(UIKeyboardWillShowNotification);
    observe(UIKeyboardDidShowNotification);
    observe(UIKeyboardDidHideNotification);

    host.post(event::Text{"lost"});  // nobody holds the keyboard yet
    host.processEvents();
    ASSERT_TRUE(field.becomeFirstResponder());
    EXPECT_TRUE(host.isTextInputActive());
    host.post(event::Text{"héllo"});
    host.post(event::Key{Press{0x2A, 0}, true});  // backspace
    host.post(event::MarkedText{"wo"});
    host.post(event::MarkedText{""});             // composition given up
    host.post(event::Key{Press{0x28, 0}, true});  // return
    // Neither the events nor the keyboard notices have been delivered yet; both wait for the turn.
    EXPECT_TRUE(log_.empty());
    host.turn();
    // "héllo" loses its last letter and becomes "héll". The empty marked text then ends the
    // composition while marked still holds "wo", which unmarkText appends, and return adds the
    // newline. "lost" is absent because it was handled before the field held the keyboard.
    EXPECT_EQ(field.text, "héllwo\n");
    EXPECT_EQ(log_, (std::vector<std::string>{UIKeyboardWillShowNotification,
                                              UIKeyboardDidShowNotification}));

    field.removeFromSuperview();  // leaving the window gives the keyboard up
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_FALSE(host.isTextInputActive());
    // The hide notice is delivered in a turn as well, although the keyboard state above has
    // already changed.
    host.turn();
    EXPECT_EQ(log_.back(), UIKeyboardDidHideNotification);
}

TEST_F(HeadlessHostTest, DisplayLinksFireEveryIntervalWithTheRefreshTime) {
    // The second argument is the time at which the host's clock starts, so the first refresh falls
    // at 50 + 1/60 seconds.
    HeadlessHost host({}, 50.0);
    std::vector<double> every, third;
    auto a = DisplayLink::displayLinkWithTarget(
        [&](DisplayLink& link) { every.push_back(link.timestamp()); });
    auto b = DisplayLink::displayLinkWithTarget(
        [&](DisplayLink& link) { third.push_back(link.timestamp()); });
    a->setFrameInterval(0);  // below one refresh: every refresh
    b->setFrameInterval(3);
    a->addToRunLoop(RunLoop::mainRunLoop());
    b->addToRunLoop(RunLoop::mainRunLoop());
    EXPECT_EQ(a->frameInterval(), 1);

    host.runTurns(6);
    ASSERT_EQ(every.size(), 6u);
    EXPECT_DOUBLE_EQ(every[0], 50.0 + 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), every[5]);
    // An interval of 3 fires on refreshes 3 and 6, so its first timestamp equals the third one
    // recorded by the other link.
    ASSERT_EQ(third.size(), 2u);
    EXPECT_DOUBLE_EQ(third[0], every[2]);

    a->invalidate();
    // Refreshes 7 to 9 bring the slower link its third call, while the invalidated one stays at
    // six.
    host.runTurns(3);
    EXPECT_EQ(every.size(), 6u);
    EXPECT_EQ(third.size(), 3u);
}

TEST_F(HeadlessHostTest, ALinkReplacedFromItsOwnCallbackFiresOncePerRefresh) {
    HeadlessHost host;
    int fired = 0;
    std::unique_ptr<DisplayLink> link;
    // The function has a name so that it can refer to itself. It captures by reference, so it must
    // outlive the links that call it.
    std::function<void(DisplayLink&)> target = [&](DisplayLink&) {
        ++fired;
        // What a frame driver does when the frame rate changes mid-frame.
        link = DisplayLink::displayLinkWithTarget(target);
        link->addToRunLoop(RunLoop::mainRunLoop());
    };
    link = DisplayLink::displayLinkWithTarget(target);
    link->addToRunLoop(RunLoop::mainRunLoop());
    host.runTurns(5);
    // Each callback replaces the link that is calling it. The new link must wait for the next
    // refresh: firing in the same one would push the count above one per turn.
    EXPECT_EQ(fired, 5);
    // link is declared before target and would be destroyed after it. Resetting it here makes the
    // last link go while the function it refers to still exists.
    link.reset();
}

TEST_F(HeadlessHostTest, KeysReachTheContentWithoutAFirstResponder) {
    HeadlessHost host;
    Window window(CGRectMake(0, 0, 400, 300));
    class Controller : public ViewController {
    public:
        explicit Controller(View* view) { setView(view); }
    };
    // The frame is deliberately smaller than the window, so that the width check below can show
    // the resize.
    RecordingView root(CGRectMake(0, 0, 10, 10), "root", log_);
    Controller controller(&root);
    window.setRootViewController(&controller);
    window.makeKeyAndVisible();
    EXPECT_EQ(root.frame().size.width, 400);  // the root view fills the window

    // No view has become first responder, so the key has to find its way to the root view by
    // itself. The log prints the code 0x04 in decimal, as 4.
    host.post(event::Key{Press{0x04, 0}, true});
    host.processEvents();
    EXPECT_EQ(log_, std::vector<std::string>{"root key 4"});
}

}  // namespace
}  // namespace uik
