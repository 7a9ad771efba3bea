/*
 * Turns platform events into calls on the application, its windows and its responders, one display
 * refresh at a time. A turn waits for the refresh, handles events, drains the main queue, lays out
 * the key window and then fires the display links, so what they draw reflects the latest input. A
 * derived host supplies the wait and the event source, and its pumpEvents hands each event to
 * handle. Touches live in a map by finger from the time they begin until they end or are
 * cancelled.
 */
#include "system/uikit/Host.h"

#include "system/foundation/OperationQueue.h"
#include "system/uikit/DisplayLink.h"
#include "system/uikit/MediaTime.h"
#include "system/uikit/TextInput.h"
#include "system/uikit/Window.h"

namespace uik {

namespace {

// Not owned; the host constructed last is the current one.
Host* currentHost = nullptr;

// Keyboard usages that edit text rather than type it.
constexpr int kUsageReturn = 0x28;
constexpr int kUsageBackspace = 0x2A;
constexpr int kUsageKeypadEnter = 0x58;

// Gathers the call operators of several lambdas in one object, so that std::visit picks the lambda
// for the event's type by overload resolution.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 does not deduce aggregate template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

Host* Host::current() {
    return currentHost;
}

Host::Host(HostDescription description) : description_(std::move(description)) {
    // Written as a negation so that NaN falls back to 60 too, along with zero and negative rates.
    if (!(description_.refreshRate > 0)) description_.refreshRate = 60.0;
    currentHost = this;
}

Host::~Host() {
    // Another host may have taken over: with A built and then B, destroying A leaves B current.
    // Destroying B leaves none, as A is not put back.
    if (currentHost == this) currentHost = nullptr;
}

// Blocks until the application terminates; the delegate must outlive the call, since only its
// pointer is kept.
int Host::run(ApplicationDelegate* delegate) {
    Application::sharedApplication().launch(delegate);
    while (turn()) {
    }
    return 0;
}

bool Host::turn() {
    Application& application = Application::sharedApplication();
    if (application.isTerminated()) return false;
    // The wait comes before the events so that input arriving during it is handled in this same
    // turn.
    const double timestamp = waitForRefresh();
    pumpEvents();
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    // An event or a queued operation may have ended the application; in that case layout and
    // display links are skipped.
    if (application.isTerminated()) return false;
    // Layout runs ahead of the display links, whose targets then find the views in place.
    if (Window* window = application.keyWindow()) window->layoutIfNeeded();
    RunLoop::mainRunLoop().refresh(timestamp, refreshDuration());
    return !application.isTerminated();
}

void Host::handle(const HostEvent& hostEvent) {
    Application& application = Application::sharedApplication();
    std::visit(Overloaded{
                   [&](const event::Touches& touches) { handleTouches(touches); },
                   [&](const event::Text& text) {
                       // The cast gives null both for no first responder and for one that takes no
                       // text; the text is then dropped.
                       if (auto* input = dynamic_cast<TextInput*>(application.firstResponder())) {
                           input->insertText(text.text);
                       }
                   },
                   [&](const event::MarkedText& marked) {
                       auto* input = dynamic_cast<TextInput*>(application.firstResponder());
                       if (input == nullptr) return;
                       // Empty marked text means the composition is over, so the mark is removed
                       // rather than replaced by an empty one.
                       if (marked.text.empty()) {
                           input->unmarkText();
                       } else {
                           input->setMarkedText(marked.text);
                       }
                   },
                   [&](const event::Key& key) {
                       // While text is typed, return and backspace edit it; every
                       // key also reaches the first responder (or the key window's
                       // content) as a press.
                       auto* input = dynamic_cast<TextInput*>(application.firstResponder());
                       // Editing happens on key down only, so the release of the same key does not
                       // delete or insert a second time.
                       if (input != nullptr && key.down) {
                           if (key.press.keyCode == kUsageBackspace) input->deleteBackward();
                           if (key.press.keyCode == kUsageReturn ||
                               key.press.keyCode == kUsageKeypadEnter) {
                               input->insertText("\n");
                           }
                       }
                       // Asked for again, because the edit above may have changed the first
                       // responder.
                       Responder* responder = application.firstResponder();
                       if (responder == nullptr) {
                           Window* window = application.keyWindow();
                           if (window && window->rootViewController()) {
                               responder = window->rootViewController()->view();
                           }
                       }
                       if (responder == nullptr) return;
                       if (key.down) {
                           responder->pressesBegan({key.press});
                       } else {
                           responder->pressesEnded({key.press});
                       }
                   },
                   [&](const event::PointerEvent& pointer) {
                       // The pointer goes to the view under it, in that
                       // view's coordinates.
                       Window* window = application.keyWindow();
                       if (window == nullptr) return;
                       View* view = window->hitTest(pointer.pointer.location);
                       if (view == nullptr) return;
                       Pointer local = pointer.pointer;
                       // A copy carries the converted location; the hit test needed the window's
                       // coordinates.
                       local.location = view->convertFromWindow(pointer.pointer.location);
                       view->pointerEvent(local);
                   },
                   [&](const event::ResignActive&) {
                       // Touches are cancelled before the state changes, so views hear of it while
                       // the application is still active.
                       cancelTouches();
                       application.resignActive();
                   },
                   [&](const event::BecomeActive&) { application.becomeActive(); },
                   [&](const event::EnterBackground&) {
                       cancelTouches();
                       application.enterBackground();
                   },
                   [&](const event::EnterForeground&) {
                       application.enterForeground();
                       // enterForeground stops at Inactive, and this call completes the return.
                       application.becomeActive();
                   },
                   [&](const event::Resize& resize) {
                       description_.screenBounds.size = resize.size;
                       if (Window* window = application.keyWindow()) {
                           // The window keeps its origin and takes the new size.
                           window->setFrame(CGRect{window->frame().origin, resize.size});
                       }
                   },
                   [&](const event::Quit&) { application.terminate(); },
               },
               hostEvent);
}

// Updates the stored touches, then sends those that changed to the key window as one set. A second
// Began for a finger that is down is skipped, and so is any other phase for a finger that never
// began.
void Host::handleTouches(const event::Touches& touches) {
    Window* window = Application::sharedApplication().keyWindow();
    const double now = CACurrentMediaTime();
    TouchSet set;
    std::vector<int64_t> finished;
    for (const TouchPoint& point : touches.points) {
        auto found = touches_.find(point.finger);
        if (touches.phase == Touch::Phase::Began) {
            if (found != touches_.end()) continue;  // already down
            found = touches_.emplace(point.finger, std::make_unique<Touch>()).first;
            // Seeds the location so that a new touch shows no movement: begun at (10, 20), its
            // previous location is (10, 20) as well. A move to (14, 20) then gives a step of 4 in
            // x.
            found->second->location_ = CGPoint{point.x, point.y};
        } else if (found == touches_.end()) {
            continue;  // never began
        }
        Touch& touch = *found->second;
        touch.phase_ = touches.phase;
        touch.previousLocation_ = touch.location_;
        touch.location_ = CGPoint{point.x, point.y};
        touch.force_ = point.force;
        touch.maximumPossibleForce_ = point.maximumPossibleForce;
        touch.timestamp_ = now;
        // The set holds plain pointers to touches the map owns.
        set.push_back(&touch);
        if (touches.phase == Touch::Phase::Ended || touches.phase == Touch::Phase::Cancelled) {
            finished.push_back(point.finger);
        }
    }
    if (window != nullptr && !set.empty()) window->sendTouches(touches.phase, set);
    // Erased only after the send, since the set still points at these touches. This happens
    // without a window too, so a finger can begin again later.
    for (int64_t finger : finished) touches_.erase(finger);
}

void Host::cancelTouches() {
    event::Touches cancelled{Touch::Phase::Cancelled, {}};
    // Builds its own list first, because handleTouches erases from this map and must not do so
    // while it is being walked.
    for (const auto& [finger, touch] : touches_) {
        const CGPoint at = touch->locationInView(nullptr);
        // Uses the last known place with no force, as no new reading comes with a cancellation.
        cancelled.points.push_back(TouchPoint{finger, at.x, at.y, 0, 0});
    }
    if (!cancelled.points.empty()) handleTouches(cancelled);
}

}  // namespace uik
