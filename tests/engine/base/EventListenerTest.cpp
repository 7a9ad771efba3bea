#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventController.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventFocus.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerController.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"

namespace {

using engine::Event;
using engine::EventKeyboard;
using Log = std::vector<std::string>;

class EventListenerTest : public ::testing::Test {
protected:
    void TearDown() override { engine::PoolManager::destroyInstance(); }
};

TEST_F(EventListenerTest, CreatedListenersCarryTheirKindAndIdentifier) {
    struct Case {
        engine::EventListener* listener;
        engine::EventListener::Type type;
        std::string id;
    };
    const Case cases[] = {
        {engine::EventListenerTouchOneByOne::create(),
         engine::EventListener::Type::TOUCH_ONE_BY_ONE, "__engine_touch_one_by_one"},
        {engine::EventListenerTouchAllAtOnce::create(),
         engine::EventListener::Type::TOUCH_ALL_AT_ONCE, "__engine_touch_all_at_once"},
        {engine::EventListenerKeyboard::create(), engine::EventListener::Type::KEYBOARD,
         "__engine_keyboard"},
        {engine::EventListenerController::create(), engine::EventListener::Type::GAME_CONTROLLER,
         "__engine_controller"},
        {engine::EventListenerCustom::create("game_over", [](engine::EventCustom*) {}),
         engine::EventListener::Type::CUSTOM, "game_over"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.listener, nullptr);
        EXPECT_EQ(c.listener->getType(), c.type) << c.id;
        EXPECT_EQ(c.listener->getListenerID(), c.id);
        EXPECT_FALSE(c.listener->isRegistered());
        EXPECT_FALSE(c.listener->isPaused());
        EXPECT_TRUE(c.listener->isEnabled());
    }
}

TEST_F(EventListenerTest, KeyboardListenerWithOnlyReleaseIgnoresPresses) {
    auto* listener = engine::EventListenerKeyboard::create();
    Log log;
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        log.push_back("released " + std::to_string(code));
    };
    EXPECT_TRUE(listener->checkAvailable());
    EventKeyboard press(EventKeyboard::KEY_ESCAPE, true);
    EventKeyboard release(EventKeyboard::KEY_ESCAPE, false);
    listener->getOnEvent()(&press);
    listener->getOnEvent()(&release);
    EXPECT_EQ(log, Log{"released 6"});

    auto* empty = engine::EventListenerKeyboard::create();
    EXPECT_FALSE(empty->checkAvailable());
}

TEST_F(EventListenerTest, ControllerListenerRoutesConnectionsAndAxes) {
    using engine::EventController;
    using Type = EventController::ControllerEventType;
    auto* listener = engine::EventListenerController::create();
    Log log;
    listener->onConnected = [&](engine::Controller*, Event*) { log.push_back("connected"); };
    listener->onDisconnected = [&](engine::Controller*, Event*) { log.push_back("disconnected"); };
    listener->onAxisEvent = [&](engine::Controller*, int code, Event*) {
        log.push_back("axis " + std::to_string(code));
    };
    EventController connection(Type::CONNECTION, nullptr, false);
    EventController axis(Type::AXIS_STATUS_CHANGED, nullptr, 1001);
    EXPECT_EQ(connection.getKeyCode(), 0);
    EXPECT_TRUE(axis.isConnected());
    listener->getOnEvent()(&connection);
    connection.setConnectStatus(true);
    listener->getOnEvent()(&connection);
    listener->getOnEvent()(&axis);
    EXPECT_EQ(log, (Log{"disconnected", "connected", "axis 1001"}));
    EXPECT_EQ(listener->clone(), nullptr);
}

TEST_F(EventListenerTest, GenericCallbacksIgnoreEventsOfAnotherKind) {
    // A custom event can bear a built-in identifier as its name.
    auto* keyboard = engine::EventListenerKeyboard::create();
    int calls = 0;
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { ++calls; };
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++calls; };
    engine::EventCustom impostor("__engine_keyboard");
    keyboard->getOnEvent()(&impostor);
    EXPECT_EQ(calls, 0);
}

TEST_F(EventListenerTest, CustomListenerNeedsBothCallbacks) {
    auto* listener = engine::EventListenerCustom::create("e", [](engine::EventCustom*) {});
    EXPECT_TRUE(listener->checkAvailable());
    listener->setOnEvent(nullptr);
    EXPECT_FALSE(listener->checkAvailable());
    EXPECT_FALSE(engine::EventListenerCustom::create("e", nullptr)->checkAvailable());
}

TEST_F(EventListenerTest, ClonesCopyCallbacksAndTouchState) {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    EXPECT_FALSE(touches->checkAvailable());
    int began = 0;
    touches->onTouchBegan = [&](engine::Touch*, Event*) { return ++began > 0; };
    touches->setSwallowTouches(true);
    // Claimed touches are only compared, never read.
    auto* first = reinterpret_cast<engine::Touch*>(0x10);
    auto* second = reinterpret_cast<engine::Touch*>(0x20);
    touches->getClaimedTouches() = {first, second};
    auto* copy = touches->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_EQ(copy->getClaimedTouches(), (std::vector<engine::Touch*>{first, second}));
    EXPECT_TRUE(copy->onTouchBegan(nullptr, nullptr));
    EXPECT_EQ(began, 1);

    auto* all = engine::EventListenerTouchAllAtOnce::create();
    EXPECT_FALSE(all->checkAvailable());
    all->onTouchesCancelled = [](const std::vector<engine::Touch*>&, Event*) {};
    EXPECT_TRUE(all->checkAvailable());
    EXPECT_TRUE(all->clone()->checkAvailable());

    Log log;
    auto* custom = engine::EventListenerCustom::create(
        "named", [&](engine::EventCustom* e) { log.push_back(e->getEventName()); });
    auto* customCopy = custom->clone();
    EXPECT_EQ(customCopy->getListenerID(), "named");
    engine::EventCustom event("named");
    customCopy->getOnEvent()(&event);
    EXPECT_EQ(log, Log{"named"});
}

TEST_F(EventListenerTest, MouseListenerCallsTheCallbackOfTheEventKind) {
    using Kind = engine::EventMouse::MouseEventType;
    auto* listener = engine::EventListenerMouse::create();
    Log log;
    listener->onMouseDown = [&](engine::EventMouse*) { log.push_back("down"); };
    listener->onMouseUp = [&](engine::EventMouse*) { log.push_back("up"); };
    listener->onMouseMove = [&](engine::EventMouse*) { log.push_back("move"); };
    listener->onMouseScroll = [&](engine::EventMouse*) { log.push_back("scroll"); };
    for (int kind = 0; kind <= 5; ++kind) {
        engine::EventMouse event(static_cast<Kind>(kind));
        listener->getOnEvent()(&event);
    }
    EXPECT_EQ(log, (Log{"down", "up", "move", "scroll"}));
}

TEST_F(EventListenerTest, MouseEventKeepsTheFirstPointAsStart) {
    engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE);
    EXPECT_EQ(event.getMouseButton(), -1);
    event.setCursorPosition(1, 2);
    event.setCursorPosition(3, 4);
    event.setCursorPosition(5, 6);
    EXPECT_FLOAT_EQ(event.getStartLocation().x, 1);
    EXPECT_FLOAT_EQ(event.getPreviousLocation().x, 3);
    EXPECT_FLOAT_EQ(event.getLocation().y, 6);
    EXPECT_FLOAT_EQ(event.getCursorX(), 5);
}

TEST_F(EventListenerTest, FocusEventTakesTheLosingWidgetFirst) {
    auto* a = reinterpret_cast<engine::ui::Widget*>(0x10);
    auto* b = reinterpret_cast<engine::ui::Widget*>(0x20);
    engine::EventFocus event(a, b);
    EXPECT_EQ(event.getWidgetLoseFocus(), a);
    EXPECT_EQ(event.getWidgetGetFocus(), b);
    EXPECT_EQ(event.getType(), Event::Type::FOCUS);
}

}  // namespace
