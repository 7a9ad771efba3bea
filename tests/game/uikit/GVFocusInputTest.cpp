/*
 * Checks how key, gamepad, wheel and virtual mouse input reaches the focus controller and moves or
 * clicks the focused item. A press is looked up by code in the bindings of the current context,
 * and the action found there gets a Context with the code, held modifiers and stick values. Tests
 * either call the controller directly or send events and let step advance the clock, which drives
 * repeats and controller polling. Recorder bindings log what arrives, and the fixture puts the
 * default bindings back after each test, since the controller's map is changed in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Controller.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Scheduler.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using Binding = GVFocusController::InputBinding;
using Context = GVFocusController::InputContext;
using test::FocusItem;

// The action keeps a bare pointer to seen, so the vector must outlive any press that can still
// reach this binding.
Binding recorder(int32_t code, std::vector<Context>* seen) {
    Binding binding;
    binding.code = code;
    binding.action = [seen](Context c) { seen->push_back(c); };
    return binding;
}

// Has no action of its own: a press of code runs what is bound to target.
Binding alias(int32_t code, int32_t target) {
    Binding binding;
    binding.code = code;
    binding.alias = target;
    return binding;
}

// Adds fake gamepads, key events and a replaceable binding map to the shared focus set-up. It owns
// the gamepads, so the pointers handed to tests stay good until the fixture goes.
class GVFocusInputTest : public test::FocusTest {
protected:
    void SetUp() override {
        test::FocusTest::SetUp();
        // Saved before a test can change the map; probe builds on this copy and TearDown puts it
        // back.
        defaults = controller->getPressBindings();
    }
    void TearDown() override {
        // The disconnect is posted while the pads still exist, since the notification carries
        // their address.
        for (auto& pad : pads) {
            gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidDisconnect,
                                                         pad.get());
        }
        // Recorders may point to vectors that went away with the test body, so the default map
        // returns before the keys are released.
        controller->setPressBindings(defaults);
        // A test may end with a key still down, as the one for key 12 does, and a held key would
        // go on repeating.
        for (int code : {12, 26, 27, 28, 29}) controller->onKeyReleased(code, nullptr);
        test::FocusTest::TearDown();
    }

    // Installs a "probe" context beside the default one and makes it current.
    void probe(std::vector<Binding> bindings) {
        // Starts from a copy of the defaults, so the default context remains usable. Tests that
        // call row after this select "probe" again.
        GVFocusController::InputBindingMap map = defaults;
        map["probe"] = std::move(bindings);
        controller->setPressBindings(map);
        controller->setContext("probe");
    }

    // A controller announced as the platform announces one.
    gc::ExtendedGamepad* connectPad() {
        // The pad is stored before it is announced, because its address goes out with the
        // notification. Later pads may make the vector grow, but each pad stays where it is on the
        // heap.
        pads.push_back(
            std::make_unique<gc::Controller>("Test Pad", gc::Controller::ProfileKind::Extended));
        gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidConnect,
                                                     pads.back().get());
        return pads.back()->extendedGamepad();
    }

    // Goes through the event dispatcher and not dispatchPress, so the controller also learns that
    // the key is held or let go.
    void pressKey(int code, bool down) {
        engine::EventKeyboard event(static_cast<engine::EventKeyboard::KeyCode>(code), down);
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    // A row of items 100 apart, the first focused, input attached to the root.
    std::vector<FocusItem*> row(int count) {
        // Needs a count of at least 1, as the first item gets the focus. The names are the
        // indices, which focusedIndex turns back into numbers.
        std::vector<FocusItem*> items;
        for (int i = 0; i < count; ++i) items.push_back(add(100.0f * i, 0, std::to_string(i)));
        controller->setRootView(root, items[0], true);
        controller->update(0.0f);
        return items;
    }

    // Gives -1 when nothing is focused or the focused object is no FocusItem. An item added under
    // a name that is not a number would make stoi throw.
    int focusedIndex() {
        auto* item = dynamic_cast<FocusItem*>(GVFocus::getFocused());
        return item ? std::stoi(item->getName()) : -1;
    }

    GVFocusController::InputBindingMap defaults;
    std::vector<std::unique_ptr<gc::Controller>> pads;
};

TEST_F(GVFocusInputTest, DefaultMapClicksMovesAndPassesOn) {
    std::vector<FocusItem*> items = row(2);
    // Takes the second item out of the row and puts it straight above the first, where codes 1010
    // and 1011 move to it and back.
    items[1]->setPosition(0, 100);
    int clicks = 0;
    items[0]->setOnClick([&clicks](GVFocus*) { ++clicks; });

    struct Case {
        int32_t code;
        bool taken;
        int clicks;
        int focused;
    };
    // The rows build on each other, so clicks and focus carry over: three clicking codes bring the
    // count to 3, and it stays there. Codes that are not taken must change neither number.
    const Case cases[] = {
        {10, true, 1, 0},   {164, true, 2, 0},  {1004, true, 3, 0},  {6, false, 3, 0},
        {1010, true, 3, 1}, {1011, true, 3, 0}, {1019, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(controller->dispatchPress("default", c.code, 0), c.taken);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(focusedIndex(), c.focused);
    }
    EXPECT_FALSE(controller->dispatchPress("no such context", 10, 0));
}

TEST_F(GVFocusInputTest, AliasesKeepTheDispatchedCodeAndCyclesAreCut) {
    std::vector<Context> seen;
    // Code 2 is bound twice, once as an alias back to 1 and once to a real action, so both the
    // loop and its way out are present.
    probe({recorder(10, &seen), alias(164, 10), alias(1, 2), alias(2, 1), recorder(2, &seen)});
    // The lowest and third bytes of 0x010001 are set and the middle one is clear, which is read as
    // keys 12 and 16 held and 14 not. The action of 10 runs but is told 164, the code that was
    // sent.
    EXPECT_TRUE(controller->dispatchPress("probe", 164, 0x010001));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 164);
    EXPECT_TRUE(seen[0].key16Held);
    EXPECT_FALSE(seen[0].key14Held);
    EXPECT_TRUE(seen[0].key12Held);

    // 1 -> 2 -> 1 loops: the loop is dropped, the real entry of 2 stays.
    EXPECT_EQ(controller->collectBindings("probe", 1).size(), 1u);
    EXPECT_TRUE(controller->dispatchPress("probe", 1, 0));
    EXPECT_EQ(seen.back().code, 1);
}

// The press itself moves at time 0. Then 0.4 x 64 = 25.6 puts the first repeat in frame 26, and
// 0.15 x 64 = 9.6 adds 10 frames for each further one: 36 and 46. 1/64 is exact in binary, which
// lets the times be compared for equality.
TEST_F(GVFocusInputTest, HeldArrowRepeatsAfterTheDelayThenFaster) {
    row(10);
    const double start = clock;
    std::vector<double> moves;
    int last = focusedIndex();
    auto record = [&] {
        if (focusedIndex() != last) {
            last = focusedIndex();
            moves.push_back(clock - start);
        }
    };
    pressKey(27, true);
    record();
    for (int frame = 0; frame < 48; ++frame) {
        step(1.0 / 64);
        record();
    }
    // Frames of 1/64 s: the first repeat in the frame after 0.4 s, then 0.15 s
    // after each repeat.
    EXPECT_EQ(moves, (std::vector<double>{0.0, 26 / 64.0, 36 / 64.0, 46 / 64.0}));
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputKeyboard);

    pressKey(27, false);
    moves.clear();
    const double again = clock;
    pressKey(26, true);
    // 20 frames are 0.3125 s, short of the 0.4 s delay, so the focus goes from 4 to 3 and no
    // further.
    for (int frame = 0; frame < 20; ++frame) step(1.0 / 64);
    pressKey(26, false);
    EXPECT_EQ(focusedIndex(), 3);  // one step back, no repeat yet
    EXPECT_LT(clock - again, 0.4);
}

TEST_F(GVFocusInputTest, HeldKey12RepeatsAndIsAModifier) {
    std::vector<Context> seen;
    probe({recorder(12, &seen), recorder(10, &seen)});
    row(1);
    controller->setContext("probe");
    pressKey(12, true);
    // 0.3 s is still inside the delay; the next step brings the hold to 0.5 s and yields one
    // repeat. That repeat already sees key 12 itself as held.
    step(0.3);
    EXPECT_EQ(seen.size(), 1u);
    step(0.2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].key12Held);
    pressKey(10, true);
    EXPECT_TRUE(seen.back().key12Held);
    EXPECT_EQ(seen.back().code, 10);
}

// Ctrl and alt pressed on the keyboard are seen by later presses as held, and
// let go with their release; unlike shift they do not repeat.
TEST_F(GVFocusInputTest, HeldCtrlAndAltAreModifiers) {
    std::vector<Context> seen;
    probe({recorder(10, &seen), recorder(14, &seen), recorder(16, &seen)});
    row(1);
    controller->setContext("probe");
    pressKey(14, true);
    pressKey(16, true);
    // The count after both presses is the base line, so the full second that follows must add
    // nothing.
    const size_t pressed = seen.size();
    step(1.0);
    EXPECT_EQ(seen.size(), pressed) << "ctrl and alt do not repeat";
    pressKey(10, true);
    pressKey(10, false);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().key14Held);
    EXPECT_TRUE(seen.back().key16Held);
    EXPECT_FALSE(seen.back().key12Held);

    // Letting go of one modifier must leave the other one held.
    pressKey(14, false);
    pressKey(10, true);
    pressKey(10, false);
    EXPECT_FALSE(seen.back().key14Held);
    EXPECT_TRUE(seen.back().key16Held);
}

TEST_F(GVFocusInputTest, StickRateLimiterAndDirectionChange) {
    connectPad();
    // The pad just connected is the last in the engine's list.
    engine::Controller* pad = engine::Controller::getConnectedControllers().back();
    controller->update(0.0f);  // gives the controller its repeat records
    const double start = clock;

    struct Step {
        double at;
        float x, y;
        bool accepted;
    };
    // Times lie about 0.01 s past each limit, so rounding does not decide. 0.50 comes 0.09 s after
    // the accepted 0.41 and is refused, while 0.57 comes 0.16 s after it and passes. After the
    // swing the long wait applies twice: 1.14 is 0.41 s after 0.73, and 1.55 is 0.41 s after 1.14.
    const Step steps[] = {
        {0.00, 1, 0, true},
        {0.30, 1, 0, false},
        {0.41, 1, 0, true},
        {0.50, 1, 0, false},
        {0.57, 1, 0, true},
        {0.73, 1, 0, true},
        // Swung up while held: 0.4 s after the last step, again 0.4 s later,
        // then every 0.15 s.
        {0.80, 0, -1, false},
        {1.10, 0, -1, false},
        {1.14, 0, -1, true},
        {1.50, 0, -1, false},
        {1.55, 0, -1, true},
        {1.71, 0, -1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        clock = start + s.at;
        Context context;
        context.code = GVFocusController::kLeftStick;
        context.x = s.x;
        context.y = s.y;
        context.controller = pad;
        EXPECT_EQ(controller->acceptAxisRepeat(context), s.accepted);
    }
    Context keyboard;
    EXPECT_TRUE(controller->acceptAxisRepeat(keyboard));  // no controller: at once
}

TEST_F(GVFocusInputTest, StickMovesTheFocusAndLettingGoStartsOver) {
    row(5);
    gc::ExtendedGamepad* pad = connectPad();
    step(1.0 / 60);
    pad->leftThumbstick().setValue(1.0f, 0.0f);
    step(1.0 / 60);
    EXPECT_EQ(focusedIndex(), 1);
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputController);
    // Still within the 0.4 s delay, so the held stick does not move the focus again.
    step(0.2);
    EXPECT_EQ(focusedIndex(), 1);
    // The centred stick has to be polled once to clear the delay. The next push then counts at
    // once, though the first was only about a quarter of a second ago.
    pad->leftThumbstick().setValue(0.0f, 0.0f);
    step(1.0 / 60);
    pad->leftThumbstick().setValue(1.0f, 0.0f);
    step(1.0 / 60);
    EXPECT_EQ(focusedIndex(), 2);

    // While a key is held, controllers are not polled.
    pad->leftThumbstick().setValue(0.0f, 0.0f);
    step(1.0 / 60);
    pressKey(12, true);
    pad->leftThumbstick().setValue(1.0f, 0.0f);
    step(1.0 / 60);
    EXPECT_EQ(focusedIndex(), 2);
    // The stick is still pushed over, so the first poll after the key is released moves the focus.
    pressKey(12, false);
    step(1.0 / 60);
    EXPECT_EQ(focusedIndex(), 3);
}

TEST_F(GVFocusInputTest, TriggerFiresOncePerPull) {
    std::vector<Context> seen;
    probe({recorder(engine::Controller::AXIS_LEFT_TRIGGER, &seen)});
    gc::ExtendedGamepad* pad = connectPad();
    // 0.8 fires, and 0.9 and 0.5 belong to the same pull. Once the level has dropped to 0 the
    // trigger is ready again, so the first 0.7 fires and the second does not: two presses in all.
    const float levels[] = {0.8f, 0.9f, 0.5f, 0.05f, 0.0f, 0.7f, 0.7f};
    for (float level : levels) {
        pad->leftTrigger().setValue(level);
        step(1.0 / 60);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].value, 0.8f);
    EXPECT_FLOAT_EQ(seen[0].x, 0.8f);
    EXPECT_NE(seen[0].controller, nullptr);
    ASSERT_NE(seen[0].repeat, nullptr);
    EXPECT_EQ(seen[0].repeat->direction, 0);
    pad->leftTrigger().setValue(0.0f);
    step(1.0 / 60);
}

TEST_F(GVFocusInputTest, RightStickAndWheelSendTheirCodes) {
    std::vector<int> keys;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back(code);
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 5);
    struct Case {
        float x, y;
        int key;  // 0 for none
    };
    // Engine sticks report up as negative y.
    for (const Case& c : {Case{0, -1, 22}, Case{0.2f, 1, 25}, Case{1, 0.5f, 0}, Case{-1, -1, 0}}) {
        keys.clear();
        // A mainly vertical push is sent as one key press through the dispatcher; a sideways or
        // exactly diagonal one sends nothing.
        controller->handlePageAxis(c.x, c.y);
        EXPECT_EQ(keys, c.key ? std::vector<int>{c.key} : std::vector<int>{}) << c.x << "," << c.y;
    }
    // The listener captures keys by reference, so it is removed before that vector goes out of
    // scope.
    director->getEventDispatcher()->removeEventListener(keyboard);

    std::vector<Context> seen;
    probe({recorder(880000, &seen), recorder(880001, &seen), recorder(880002, &seen),
           recorder(880003, &seen)});
    runRootInScene();
    row(1);
    controller->setContext("probe");
    // The two wheel events together give four presses, and the order in which the codes arrive is
    // checked as well.
    for (auto scroll : {std::pair{0.0f, 1.0f}, std::pair{2.0f, -1.0f}}) {
        engine::EventMouse wheel(engine::EventMouse::MouseEventType::MOUSE_SCROLL);
        wheel.setScrollData(scroll.first, scroll.second);
        director->getEventDispatcher()->dispatchEvent(&wheel);
    }
    std::vector<int> codes;
    for (const Context& c : seen) codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<int>{880000, 880003, 880002, 880001}));
}

TEST_F(GVFocusInputTest, DoubleTap) {
    Context tap;
    tap.code = 1004;
    const double start = clock;
    std::vector<bool> answers;
    // 0.45 is just 0.15 s after the tap before it but 0.45 s after the first, so it opens a new
    // series, and 0.5 is the second tap of that one.
    for (double at : {0.0, 0.1, 0.3, 0.45, 0.5}) {
        clock = start + at;
        answers.push_back(controller->isDoubleTap(tap));
    }
    // The window runs from the first tap of a series.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false, true}));
    tap.code = 1005;
    // Another code does not continue the series, even at the same moment.
    EXPECT_FALSE(controller->isDoubleTap(tap));
}

TEST_F(GVFocusInputTest, VirtualClickIgnoresASecondClickWithinItsRelease) {
    auto* scene = engine::Scene::create();
    director->replaceScene(scene);
    // replaceScene takes effect in the next main loop pass, so one is run before the scene is
    // used.
    director->mainLoop(1.0f / 60);
    ASSERT_EQ(director->getRunningScene(), scene);

    std::vector<std::string> log;
    auto* mouse = engine::EventListenerMouse::create();
    mouse->onMouseDown = [&log](engine::EventMouse* e) {
        // The event's type tells the controller's own clicks from real mouse input.
        log.push_back(dynamic_cast<GVEventMouse*>(e) ? "down" : "real down");
    };
    mouse->onMouseUp = [&log](engine::EventMouse*) { log.push_back("up"); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(mouse, 5);

    Context context;
    // Sends the press at once and leaves the release to a timer. Until that runs, a further click
    // is dropped, so the log still holds a single "down".
    controller->cClick(context);
    EXPECT_TRUE(controller->isClickInProgress());
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputTouch);
    controller->cClick(context);
    EXPECT_EQ(log, std::vector<std::string>{"down"});

    // The scheduler starts a new timer's clock at its first update.
    for (float dt : {0.0f, 0.1f, 0.05f}) director->getScheduler()->update(dt);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    director->getScheduler()->update(0.06f);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(controller->isClickInProgress());
    controller->cClick(context);
    EXPECT_EQ(log.size(), 3u);
    // Lets the last click's release run while the log still exists, and before the listener is
    // removed.
    for (float dt : {0.0f, 0.25f}) director->getScheduler()->update(dt);
    director->getEventDispatcher()->removeEventListener(mouse);
}

}  // namespace
