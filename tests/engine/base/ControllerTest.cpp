#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Controller.h"
#include "engine/base/Director.h"
#include "engine/base/EventController.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerController.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/Gamepad.h"
#include "system/gamecontroller/NotificationCenter.h"

namespace {

using engine::Controller;
using engine::EventController;

// Controllers announced the way the platform announces them, with no device.
// The Director's dispatcher, switched on as it is once a view exists.
engine::EventDispatcher* dispatcher() {
    engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
    d->setEnabled(true);
    return d;
}

class ControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Controller::startDiscovery(); }

    void SetUp() override {
        listener = engine::EventListenerController::create();
        listener->onConnected = [this](Controller* c, engine::Event*) {
            log.push_back("connected " + std::to_string(c->getDeviceId()));
        };
        listener->onDisconnected = [this](Controller* c, engine::Event*) {
            const auto& list = Controller::getConnectedControllers();
            const bool listed = std::find(list.begin(), list.end(), c) != list.end();
            log.push_back("disconnected " + std::to_string(c->getDeviceId()) +
                          (listed ? " listed" : " unlisted"));
        };
        listener->onKeyDown = [this](Controller*, int code, engine::Event*) {
            log.push_back("down " + std::to_string(code));
        };
        listener->onKeyUp = [this](Controller*, int code, engine::Event*) {
            log.push_back("up " + std::to_string(code));
        };
        listener->onAxisEvent = [this](Controller* c, int code, engine::Event*) {
            log.push_back("axis " + std::to_string(code) + " " +
                          std::to_string(c->getKeyStatus(code).value));
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override {
        for (auto& pad : pads) disconnect(pad.get());
        dispatcher()->removeEventListener(listener);
        // The listener was made autoreleased; no frame ends here to let the
        // pool give it back, and a later test counts the pool's objects.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    gc::Controller* connect(gc::Controller::ProfileKind profile) {
        pads.push_back(std::make_unique<gc::Controller>("Test Pad", profile));
        gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidConnect,
                                                     pads.back().get());
        return pads.back().get();
    }
    void disconnect(gc::Controller* pad) {
        gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidDisconnect,
                                                     pad);
    }

    engine::EventListenerController* listener = nullptr;
    std::vector<std::unique_ptr<gc::Controller>> pads;
    std::vector<std::string> log;
};

TEST_F(ControllerTest, IdsCountEveryConnectionAndTheListFollowsConnections) {
    const auto& list = Controller::getConnectedControllers();
    const size_t before = list.size();
    gc::Controller* first = connect(gc::Controller::ProfileKind::Extended);
    gc::Controller* second = connect(gc::Controller::ProfileKind::Standard);
    ASSERT_EQ(list.size(), before + 2);
    const int firstId = list[before]->getDeviceId();
    EXPECT_EQ(list[before + 1]->getDeviceId(), firstId + 1);
    EXPECT_EQ(list[before]->getDeviceName(), "Test Pad");
    EXPECT_EQ(list[before]->getTag(), -1);

    disconnect(first);
    disconnect(second);
    EXPECT_EQ(list.size(), before);
    connect(gc::Controller::ProfileKind::Extended);
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(list.back()->getDeviceId(), firstId + 2);  // ids are never reused

    const std::string a = std::to_string(firstId);
    const std::string b = std::to_string(firstId + 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "connected " + a, "connected " + b, "disconnected " + a + " listed",
                  "disconnected " + b + " listed", "connected " + std::to_string(firstId + 2)}));
}

TEST_F(ControllerTest, ElementsBecomeKeyAndAxisEvents) {
    gc::ExtendedGamepad* pad = connect(gc::Controller::ProfileKind::Extended)->extendedGamepad();
    Controller* controller = Controller::getConnectedControllers().back();
    log.clear();

    pad->leftThumbstick().setValue(0.0f, 1.0f);  // pushed up
    EXPECT_EQ(log, (std::vector<std::string>{"axis 1001 -1.000000"}));
    EXPECT_LT(controller->getKeyStatus(Controller::JOYSTICK_LEFT_Y).value, 0.0f);

    struct ButtonCase {
        gc::ButtonInput* element;
        int code;
    };
    const ButtonCase buttons[] = {
        {&pad->buttonA(), Controller::BUTTON_A},
        {&pad->buttonX(), Controller::BUTTON_X},
        {&pad->leftShoulder(), Controller::BUTTON_LEFT_SHOULDER},
        {&pad->buttonOptions(), Controller::BUTTON_OPTIONS},
        {&pad->rightThumbstickButton(), Controller::BUTTON_RIGHT_THUMBSTICK},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.code);
        log.clear();
        c.element->setValue(1.0f);
        c.element->setValue(0.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"down " + std::to_string(c.code),
                                                 "up " + std::to_string(c.code)}));
    }

    log.clear();
    pad->dpad().setValue(0.0f, 1.0f);
    pad->rightTrigger().setValue(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1010", "axis 1018 0.500000"}));

    // Codes without a platform element keep their first status.
    for (int code : {1006, 1009, 1014, 1021}) {
        EXPECT_FALSE(controller->getKeyStatus(code).isPressed);
        EXPECT_EQ(controller->getKeyStatus(code).value, 0.0f);
    }
}

TEST_F(ControllerTest, PauseIsAPressFollowedByARelease) {
    gc::Controller* platform = connect(gc::Controller::ProfileKind::None);
    Controller* controller = Controller::getConnectedControllers().back();
    std::vector<std::pair<bool, float>> seen;
    auto* watcher = engine::EventListenerController::create();
    watcher->onKeyDown = watcher->onKeyUp = [&](Controller* c, int code, engine::Event*) {
        if (code == Controller::BUTTON_PAUSE)
            seen.push_back({c->getKeyStatus(code).isPressed, c->getKeyStatus(code).value});
    };
    dispatcher()->addEventListenerWithFixedPriority(watcher, 2);
    platform->pressPause();
    dispatcher()->removeEventListener(watcher);

    EXPECT_EQ(seen, (std::vector<std::pair<bool, float>>{{true, 1.0f}, {false, 0.0f}}));
    EXPECT_FALSE(controller->getKeyStatus(Controller::BUTTON_PAUSE).isPressed);
}

TEST_F(ControllerTest, StandardProfileReportsOnlyItsButtons) {
    gc::Gamepad* pad = connect(gc::Controller::ProfileKind::Standard)->gamepad();
    log.clear();
    pad->buttonB().setValue(1.0f);
    pad->dpad().setValue(-1.0f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1005", "down 1012"}));
}

TEST_F(ControllerTest, AStoppedEventDoesNotSilenceTheNextOne) {
    gc::ExtendedGamepad* pad = connect(gc::Controller::ProfileKind::Extended)->extendedGamepad();
    // Runs before the fixture's listener and stops the first axis event and
    // the first key event only.
    int axisCalls = 0;
    int keyCalls = 0;
    auto* stopper = engine::EventListenerController::create();
    stopper->onAxisEvent = [&](Controller*, int, engine::Event* event) {
        if (++axisCalls == 1) event->stopPropagation();
    };
    stopper->onKeyDown = [&](Controller*, int, engine::Event* event) {
        if (++keyCalls == 1) event->stopPropagation();
    };
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    log.clear();

    pad->leftThumbstick().setValue(0.5f, 0.0f);
    pad->leftThumbstick().setValue(0.75f, 0.0f);
    pad->buttonA().setValue(1.0f);
    pad->buttonB().setValue(1.0f);
    dispatcher()->removeEventListener(stopper);

    EXPECT_EQ(log, (std::vector<std::string>{"axis 1000 0.750000", "down 1005"}));
}

TEST_F(ControllerTest, UnknownPlatformControllersChangeNothing) {
    gc::Controller stranger("Stranger", gc::Controller::ProfileKind::Extended);
    const size_t before = Controller::getConnectedControllers().size();
    disconnect(&stranger);
    EXPECT_EQ(Controller::getConnectedControllers().size(), before);
    EXPECT_TRUE(log.empty());
}

}  // namespace
