// Input bindings of the focus controller: the binding tables and their
// dispatch, held-key repeat, controller polling with the stick rate limiter,
// simulated key presses and the virtual click.
#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/base/Controller.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

// Each modifier key has its own bit, eight apart. heldModifiers packs them into one word and
// keyContext unpacks them again, so the two functions must agree on these constants.
constexpr uint32_t kModifier16 = 1u;
constexpr uint32_t kModifier14 = 1u << 8;
constexpr uint32_t kModifier12 = 1u << 16;

// The direction a stick points to, for telling a change of direction.
int classifyStick(float x, float y) {
    // The horizontal tests come first and include equality, so an exact diagonal counts as
    // horizontal: (0.5, 0.5) gives kRight, and (-0.3, 0.3) gives kLeft. For real numbers one of
    // the four tests holds, so -1 is left for NaN input.
    if (x >= std::fabs(y)) return GVFocus::kRight;
    if (x <= -std::fabs(y)) return GVFocus::kLeft;
    if (y >= std::fabs(x)) return GVFocus::kUp;
    if (y <= -std::fabs(x)) return GVFocus::kDown;
    return -1;
}

}  // namespace

// Rebuilds the tables of the "default" context, replacing whatever was registered under that name.
// The order inside a table matters when a code has several entries, because runBindings stops at
// the first one whose condition passes.
void GVFocusController::installDefaultBindings() {
    using Context = InputContext;
    // The key number is captured by value, since the action runs long after this method has
    // returned. The simulated key travels through the engine's dispatcher, so listeners outside
    // this class can react to it as well.
    auto simulate = [this](int key) { return [this, key](Context) { simulateKeyPress(key); }; };
    // An alias carries no condition or action of its own: collectInto replaces it with the entries
    // of the target code in the same context. The action still receives the original code, so a
    // press of 1010 runs the entry of 28 with context.code 1010.
    auto alias = [](int32_t code, int32_t target) {
        InputBinding binding;
        binding.code = code;
        binding.alias = target;
        return binding;
    };
    // A null condition makes the entry unconditional. A null action is allowed too: a matching
    // entry without one still counts as having taken the input.
    auto entry = [](int32_t code, std::function<bool(Context)> condition,
                    std::function<void(Context)> action) {
        InputBinding binding;
        binding.code = code;
        binding.condition = std::move(condition);
        binding.action = std::move(action);
        return binding;
    };
    // The entry for 6 has a condition that fails each time, so this table does not take the key:
    // dispatchPress returns false and the event goes on to other listeners. That is what lets the
    // simulated 6 of codes 1005 and 1021 to 1023 reach them. Code 10 is taken only while the
    // focused item can be selected, and otherwise passes on in the same way.
    defaultPressBindings_ = {
        entry(
            10, [this](Context) { return isFocusedItemSelectable(); },
            [this](Context) { clickFocused(); }),
        entry(
            6, [](Context) { return false; }, nullptr),
        entry(28, nullptr, [this](Context) { moveFromOrigin(GVFocus::kUp); }),
        entry(29, nullptr, [this](Context) { moveFromOrigin(GVFocus::kDown); }),
        entry(27, nullptr, [this](Context) { handleNavigationKey(27); }),
        entry(26, nullptr, [this](Context) { handleNavigationKey(26); }),
        entry(
            kLeftStick, [this](Context c) { return acceptAxisRepeat(c); },
            [this](Context c) { handleAxis(c.x, c.y); }),
        entry(
            kRightStick, [this](Context c) { return acceptAxisRepeat(c); },
            [this](Context c) { handlePageAxis(c.x, c.y); }),
        alias(164, 10),
        alias(1004, 10),
        entry(1005, nullptr, simulate(6)),
        entry(1021, nullptr, simulate(6)),
        entry(1023, nullptr, simulate(6)),
        entry(1022, nullptr, simulate(6)),
        entry(1015, nullptr, simulate(22)),
        entry(1016, nullptr, simulate(25)),
        alias(1010, 28),
        alias(1011, 29),
        alias(1013, 27),
        alias(1012, 26),
    };
    defaultReleaseBindings_.clear();
    // The defaults are kept in their own members beside the live tables, so edits made to
    // pressBindings_ or releaseBindings_ leave them unchanged.
    pressBindings_["default"] = defaultPressBindings_;
    releaseBindings_["default"] = defaultReleaseBindings_;
}

// ---- Collecting and dispatching ----

void GVFocusController::collectInto(const InputBindingMap& map, const std::string& context, int32_t code,
                                    std::vector<InputBinding>& out,
                                    std::vector<int32_t>& visiting) const {
    // An unknown context yields no bindings rather than falling back to "default"; the caller then
    // sees the input as not taken.
    auto found = map.find(context);
    if (found == map.end()) return;
    // This list holds the codes on the current alias path, not each code met so far. Looking up
    // 1010 gives the path 1010, then 28, where the direct entry is collected.
    visiting.push_back(code);
    for (const InputBinding& binding : found->second) {
        if (binding.code != code) continue;
        // Alias 0 marks a direct entry, so code 0 cannot serve as an alias target.
        if (binding.alias == 0) {
            out.push_back(binding);
        } else if (std::find(visiting.begin(), visiting.end(), binding.alias) != visiting.end()) {
            // A table that leads an alias back to itself would recurse
            // without end: the looping entry is dropped.
            engine::log("input bindings: alias %d of code %d in context \"%s\" forms a cycle",
                        binding.alias, code, context.c_str());
        } else {
            // The target's entries are added at the alias's place, so table order, and with it the
            // precedence in runBindings, is kept.
            collectInto(map, context, binding.alias, out, visiting);
        }
    }
    // Leaving the path lets two sibling aliases lead to the same target without being mistaken for
    // a cycle.
    visiting.pop_back();
}

// The result is a list of copies, so an action may change the binding tables or switch context
// while runBindings is still walking it.
std::vector<GVFocusController::InputBinding> GVFocusController::collectBindings(
    const std::string& context, int32_t code) const {
    std::vector<InputBinding> out;
    std::vector<int32_t> visiting;
    collectInto(pressBindings_, context, code, out, visiting);
    return out;
}

std::vector<GVFocusController::InputBinding> GVFocusController::collectReleaseBindings(
    const std::string& context, int32_t code) const {
    std::vector<InputBinding> out;
    std::vector<int32_t> visiting;
    collectInto(releaseBindings_, context, code, out, visiting);
    return out;
}

// At most one binding runs per call: the first without a condition or with a passing one. The
// result tells the caller whether the input was taken, not whether an action ran. Conditions may
// have side effects, as acceptAxisRepeat does, so they are evaluated in order and no further than
// needed.
bool GVFocusController::runBindings(const std::vector<InputBinding>& bindings,
                                    const InputContext& context) {
    for (const InputBinding& binding : bindings) {
        if (binding.condition && !binding.condition(context)) continue;
        if (binding.action) binding.action(context);
        return true;
    }
    return false;
}

namespace {

GVFocusController::InputContext keyContext(int32_t code, uint32_t modifiers) {
    GVFocusController::InputContext context;
    context.code = code;
    context.key16Held = (modifiers & kModifier16) != 0;
    context.key14Held = (modifiers & kModifier14) != 0;
    context.key12Held = (modifiers & kModifier12) != 0;
    return context;
}

}  // namespace

bool GVFocusController::dispatchPress(const std::string& context, int32_t code,
                                      uint32_t modifiers) {
    return runBindings(collectBindings(context, code), keyContext(code, modifiers));
}

bool GVFocusController::dispatchRelease(const std::string& context, int32_t code,
                                        uint32_t modifiers) {
    return runBindings(collectReleaseBindings(context, code), keyContext(code, modifiers));
}

// ---- Keys ----

uint32_t GVFocusController::heldModifiers() const {
    // Key 12 is looked up among the timed keys because onKeyPressed stores it there, which also
    // makes it repeat while held. Keys 14 and 16 live in the untimed set and do not repeat.
    uint32_t flags = 0;
    if (heldModifierKeys_.count(16)) flags |= kModifier16;
    if (heldModifierKeys_.count(14)) flags |= kModifier14;
    if (heldKeys_.count(12)) flags |= kModifier12;
    return flags;
}

void GVFocusController::enablePulse() {
    // GVFocus is told only when the state changes, so callers can invoke this on each input or
    // frame. Moving a real mouse switches the pulse off again.
    if (pulseEnabled_) return;
    pulseEnabled_ = true;
    GVFocus::setPulseEnabled(true);
}

void GVFocusController::onKeyPressed(int keyCode, engine::Event* event) {
    if (!inputEnabled_) return;
    // An emplace on a key already held keeps the first press time, so a second press event without
    // a release does not restart the repeat delay.
    if ((keyCode >= 26 && keyCode <= 29) || keyCode == 12)
        heldKeys_.emplace(keyCode, GVFocus::now());
    if (keyCode == 14 || keyCode == 16) heldModifierKeys_.insert(keyCode);
    // The key is recorded before this call, so the press of 16 itself already reports key16Held.
    // An event no binding takes is left to propagate, and the pulse stays as it was.
    if (dispatchPress(getCurrentContext(), keyCode, heldModifiers())) {
        if (event) event->stopPropagation();
        enablePulse();
    }
}

void GVFocusController::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    // Releases are handled even while input is disabled, otherwise a key let go in that time would
    // remain held and start repeating later. The state is erased before the dispatch, so a release
    // binding for 16 sees key16Held as false.
    heldKeys_.erase(keyCode);
    heldModifierKeys_.erase(keyCode);
    keyRepeats_.erase(keyCode);
    dispatchRelease(getCurrentContext(), keyCode, heldModifiers());
}

void GVFocusController::repeatHeldKeys() {
    const double now = GVFocus::now();
    // A binding may change the held keys: walk a copy, in ascending order.
    const std::map<int, double> held = heldKeys_;
    for (const auto& [code, pressTime] : held) {
        // The first repeat is timed from the press and waits rateLimitDelay; later ones are timed
        // from the previous repeat and wait rateLimitDelayRepeat. With delays of 0.4 and 0.1, a
        // key pressed at 10.0 repeats just after 10.4, then about every 0.1 s.
        double since = pressTime;
        double threshold = settings_.rateLimitDelay;
        auto repeated = keyRepeats_.find(code);
        if (repeated != keyRepeats_.end()) {
            since = repeated->second;
            threshold = settings_.rateLimitDelayRepeat;
        }
        if (now - since > threshold) {
            // The next interval starts at this frame, not at the moment the repeat was due, so one
            // long frame gives a single repeat instead of a burst.
            keyRepeats_[code] = now;
            inputMode_ = kInputKeyboard;
            dispatchPress(getCurrentContext(), code, heldModifiers());
        }
    }
}

// Sends press and release back to back, so the simulated key does not stay in heldKeys_. Both
// events live on the stack and must be consumed inside dispatchEvent. While the keyboard listener
// is attached they come back through onKeyPressed, so a binding must not simulate a key that leads
// to itself.
void GVFocusController::simulateKeyPress(int keyCode) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const auto code = static_cast<engine::EventKeyboard::KeyCode>(keyCode);
    engine::EventKeyboard press(code, true);
    dispatcher->dispatchEvent(&press);
    engine::EventKeyboard release(code, false);
    dispatcher->dispatchEvent(&release);
}

bool GVFocusController::isDoubleTap(const InputContext& context) {
    const double now = GVFocus::now();
    // A hit leaves the stored time alone, so the window runs from the first tap. With
    // doubleTapTime 0.3, taps of one code at 1.0, 1.2 and 1.25 give false, true, true, and one at
    // 1.4 opens a new window.
    if (context.code == lastTapCode_ && now < lastTapTime_ + settings_.doubleTapTime) return true;
    lastTapCode_ = context.code;
    lastTapTime_ = now;
    return false;
}

// ---- Controller buttons and the wheel ----

void GVFocusController::onControllerButtonDown(int keyCode, engine::Event* event) {
    if (!inputEnabled_) return;
    // Any controller button wakes the pulse, bound or not, unlike keys, which must be taken by a
    // binding first. Keyboard modifiers are passed as 0 and do not affect controller bindings.
    enablePulse();
    if (dispatchPress(getCurrentContext(), keyCode, 0) && event) event->stopPropagation();
}

void GVFocusController::onControllerButtonUp(int keyCode) {
    dispatchRelease(getCurrentContext(), keyCode, 0);
}

void GVFocusController::onMouseScroll(float scrollX, float scrollY) {
    if (!inputEnabled_) return;
    // The context is read once, so both axes of one wheel event use the same table even if the
    // first binding switches context.
    const std::string context = getCurrentContext();
    dispatchPress(context, scrollY > 0.0f ? kWheelUp : kWheelDown, 0);
    dispatchPress(context, scrollX > 0.0f ? kWheelRight : kWheelLeft, 0);
}

// ---- Polling ----

GVFocusController::RepeatRecord& GVFocusController::repeatRecord(int deviceId, int32_t code) {
    // Creates the device's table and the record on first use. The inner std::map does not move its
    // elements on insertion, so the returned reference stays valid when more codes are added;
    // pollController relies on this when it stores the address in the input.
    std::map<int32_t, RepeatRecord>& records = repeatRecords_[deviceId];
    auto found = records.find(code);
    if (found != records.end()) return found->second;
    RepeatRecord record;
    record.code = code;
    return records.emplace(code, record).first->second;
}

bool GVFocusController::pollController(const std::string& context, engine::Controller* controller,
                                       float dt) {
    if (controller == nullptr) return false;
    const float threshold = settings_.joystickAxisThreshold;
    const int deviceId = controller->getDeviceId();
    const double now = GVFocus::now();
    bool taken = false;

    const int32_t triggers[] = {engine::Controller::AXIS_LEFT_TRIGGER,
                                engine::Controller::AXIS_RIGHT_TRIGGER};
    for (size_t i = 0; i < 2; ++i) {
        const int32_t code = triggers[i];
        const float value = controller->getKeyStatus(code).value;
        RepeatRecord* record = nullptr;
        // The record is optional here: a device without a table is polled with a null repeat
        // pointer. update creates the table before polling, so on that path the record exists.
        if (repeatRecords_.count(deviceId)) {
            auto& records = repeatRecords_[deviceId];
            auto found = records.find(code);
            if (found == records.end()) {
                RepeatRecord fresh;
                fresh.code = code;
                fresh.direction = 0;
                found = records.emplace(code, fresh).first;
            }
            record = &found->second;
        }
        // Falling below the threshold re-arms the trigger. A pressStart of 0.0 means "not
        // pressed", which is how the next pull knows to store its start time.
        if (std::fabs(value) < threshold) {
            if (record) record->lastAccept = record->pressStart = 0.0;
            triggerBits_[i] = false;
            continue;
        }
        // A trigger fires once per pull.
        if (triggerBits_[i]) continue;
        // The bit is set whether or not a binding takes the pull, so an unbound trigger is not
        // looked up again until it has been let go.
        triggerBits_[i] = true;
        inputMode_ = kInputController;
        if (record && record->pressStart == 0.0) record->pressStart = now;
        InputContext input;
        input.code = code;
        input.value = value;
        input.x = input.y = value;
        input.controller = controller;
        input.repeat = record;
        input.dt = dt;
        // runBindings stands left of the || so that it runs even when an earlier input was taken;
        // swapping the operands would skip it.
        taken = runBindings(collectBindings(context, code), input) || taken;
    }

    struct Stick {
        int32_t code;
        int xAxis;
        int yAxis;
    };
    const Stick sticks[] = {
        {kLeftStick, engine::Controller::JOYSTICK_LEFT_X, engine::Controller::JOYSTICK_LEFT_Y},
        {kRightStick, engine::Controller::JOYSTICK_RIGHT_X, engine::Controller::JOYSTICK_RIGHT_Y},
    };
    for (const Stick& stick : sticks) {
        const float x = controller->getKeyStatus(stick.xAxis).value;
        const float y = controller->getKeyStatus(stick.yAxis).value;
        RepeatRecord& record = repeatRecord(deviceId, stick.code);
        // The dead zone is a square, tested per axis. With a threshold of 0.5, a stick at (0.45,
        // 0.45) rests although its length is about 0.64. Resetting lastAccept lets the next push
        // be accepted without waiting out the old delay.
        if (std::fabs(x) < threshold && std::fabs(y) < threshold) {
            record.lastAccept = record.pressStart = 0.0;
            continue;
        }
        inputMode_ = kInputController;
        if (record.pressStart == 0.0) record.pressStart = now;
        InputContext input;
        input.code = stick.code;
        input.x = x;
        input.y = y;
        input.controller = controller;
        input.repeat = &record;
        input.dt = dt;
        // A deflected stick is dispatched on each poll; the pace of the default stick entries
        // comes from their condition, acceptAxisRepeat.
        taken = runBindings(collectBindings(context, stick.code), input) || taken;
    }
    return taken;
}

bool GVFocusController::acceptAxisRepeat(const InputContext& context) {
    // Input without a controller, or from a device without records, is not rate limited. Note that
    // this condition changes state: a true result is stored as an accepted step, so asking twice
    // for one input would use it up.
    if (context.controller == nullptr) return true;
    auto records = repeatRecords_.find(context.controller->getDeviceId());
    if (records == repeatRecords_.end()) return true;
    RepeatRecord& record = repeatRecord(context.controller->getDeviceId(), context.code);
    const double now = GVFocus::now();
    const double elapsed = now - record.lastAccept;
    double delay = settings_.rateLimitDelay;
    // A gap of more than 1.1 delays starts a new series. With delays of 0.5 and 0.1, a push is
    // accepted at once, again just after 0.5 s, and from then on about every 0.1 s. The 10% margin
    // keeps that second step, slightly later than 0.5 s, from being counted as a new series.
    if (elapsed > 1.1 * settings_.rateLimitDelay) {
        record.direction = -1;
        record.count = 0;
    }
    const int direction = classifyStick(context.x, context.y);
    if (record.direction == -1) record.direction = direction;
    if (record.direction == direction) {
        if (record.count > 1) delay = settings_.rateLimitDelayRepeat;
    } else {
        // A change of direction drops back to the long delay, counted from the last accepted step.
        // The new direction is adopted on the next call, because -1 means none is stored.
        record.direction = -1;
        record.count = 0;
    }
    if (elapsed > delay) {
        record.lastAccept = now;
        ++record.count;
        return true;
    }
    return false;
}

void GVFocusController::handleAxis(float x, float y) {
    // Scaling y changes the width of the sectors. With a factor of 0.5, a stick at (0.4, 0.7) has
    // yy 0.35 and moves by key 27, where the unscaled values would give 28.
    const float yy = y * settings_.axisYFactor;
    int code = 0;
    if (std::fabs(yy) <= x) {
        code = 27;
    } else if (x <= -std::fabs(yy)) {
        code = 26;
    } else if (std::fabs(x) <= yy) {
        code = 28;
    } else if (yy <= -std::fabs(x)) {
        code = 29;
    }
    if (code != 0) handleNavigationKey(code);
}

void GVFocusController::handlePageAxis(float x, float y) {
    const float yy = y * settings_.axisYFactor;
    // Only mainly vertical pushes turn pages; sideways ones and exact diagonals are ignored. With
    // a factor of 1, (0.2, 0.8) sends 22, (0.2, -0.8) sends 25 and (0.8, 0.2) sends nothing.
    if (!(-std::fabs(yy) < x && x < std::fabs(yy))) return;
    if (std::fabs(x) <= yy) {
        simulateKeyPress(22);
    } else if (yy <= -std::fabs(x)) {
        simulateKeyPress(25);
    }
}

// ---- Virtual click ----

void GVFocusController::cClick(const InputContext& /*context*/) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // One click at a time: a second request is refused until the delayed release of the first has
    // run.
    if (scene == nullptr || clickInProgress_) return;
    engine::GLView* view = director->getOpenGLView();
    GVCursor* cursor = GVCursor::getInstance();
    const engine::Rect viewport = view ? view->getViewPortRect() : engine::Rect();
    const engine::Vec2 world = cursor->getPosition();
    const engine::Vec2 viewPoint = cursor->getViewPosition();
    clickInProgress_ = true;

    // A viewport equal to a default Rect sets no bounds. With real bounds, a cursor outside them
    // gets no touch, but the mouse events are still sent.
    if (view && (viewport.equals(engine::Rect()) || viewport.containsPoint(world))) {
        intptr_t id = 0;
        float x = viewPoint.x;
        float y = viewPoint.y;
        // The flag is up just for the duration of this call, so touch handlers run by it can tell
        // the virtual touch from a finger.
        syntheticTouch_ = true;
        view->handleTouchesBegin(1, &id, &x, &y);
        syntheticTouch_ = false;
    }
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // The GVEventMouse type is what the mouse mode listener checks for, so a virtual click does
    // not switch the input mode to mouse.
    GVEventMouse down(engine::EventMouse::MouseEventType::MOUSE_DOWN);
    down.setMouseButton(0);
    down.setCursorPosition(world.x, world.y);
    dispatcher->dispatchEvent(&down);

    // The positions are captured by value, so the release lands where the press did even if the
    // cursor has moved since. Director and view are fetched again when it runs.
    auto release = [this, world, viewPoint] {
        engine::Director* d = engine::Director::getInstance();
        if (engine::GLView* v = d->getOpenGLView()) {
            intptr_t id = 0;
            float x = viewPoint.x;
            float y = viewPoint.y;
            v->handleTouchesEnd(1, &id, &x, &y);
        }
        GVEventMouse up(engine::EventMouse::MouseEventType::MOUSE_UP);
        up.setMouseButton(0);
        up.setCursorPosition(world.x, world.y);
        d->getEventDispatcher()->dispatchEvent(&up);
        // Cleared last, so a handler of the mouse-up event that asks for another virtual click is
        // still refused.
        clickInProgress_ = false;
    };
    // The release runs on the scheduler rather than on a node of the scene:
    // a scene change inside the 0.2 s would clean such a node up, drop the
    // release and leave every later virtual click refused.
    director->getScheduler()->schedule([release](float) { release(); }, this, 0.0f, 0, 0.2f, false,
                                       "GVFocusController-click");
}
