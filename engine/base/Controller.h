#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gc {
class Controller;
}

namespace engine {

class EventController;
class EventDispatcher;

// One connected game controller. Keeps the current and the previous status
// of every key and axis and reports each connection, button change and axis
// move as an EventController through the Director's event dispatcher.
// Controllers are made and destroyed by the platform's connection notices
// after startDiscovery; all of it runs on the main thread.
class Controller {
public:
    // Key and axis codes, shared with controller listeners.
    enum Key {
        JOYSTICK_LEFT_X = 1000,
        JOYSTICK_LEFT_Y = 1001,
        JOYSTICK_RIGHT_X = 1002,
        JOYSTICK_RIGHT_Y = 1003,
        BUTTON_A = 1004,
        BUTTON_B = 1005,
        BUTTON_X = 1007,
        BUTTON_Y = 1008,
        DPAD_UP = 1010,
        DPAD_DOWN = 1011,
        DPAD_LEFT = 1012,
        DPAD_RIGHT = 1013,
        BUTTON_LEFT_SHOULDER = 1015,
        BUTTON_RIGHT_SHOULDER = 1016,
        AXIS_LEFT_TRIGGER = 1017,
        AXIS_RIGHT_TRIGGER = 1018,
        BUTTON_LEFT_THUMBSTICK = 1019,
        BUTTON_RIGHT_THUMBSTICK = 1020,
        BUTTON_OPTIONS = 1022,
        BUTTON_PAUSE = 1023,
    };
    static constexpr int kFirstKey = 1000;
    static constexpr int kLastKey = 1023;

    struct KeyStatus {
        bool isPressed = false;
        float value = 0.0f;
        bool isAnalog = false;
    };

    // Starts looking for controllers and listens to their connection notices.
    static void startDiscovery();
    // The connected controllers, in order of connection.
    static const std::vector<Controller*>& getConnectedControllers();

    virtual ~Controller();

    const std::string& getDeviceName() const { return deviceName_; }
    int getDeviceId() const { return deviceId_; }
    // A free integer for users of the class; -1 when not set.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The current status of `keyCode`; a code without one gets a released one.
    const KeyStatus& getKeyStatus(int keyCode);
    // The status `keyCode` had before its last change.
    const KeyStatus& getPreviousKeyStatus(int keyCode);

    void onButtonEvent(int keyCode, bool isPressed, float value, bool isAnalog);
    void onAxisEvent(int axisCode, float value, bool isAnalog);

    // The platform's connection notices.
    static void onConnected(gc::Controller* platformController);
    static void onDisconnected(gc::Controller* platformController);

private:
    struct PlatformLink {
        Controller* controller;
        gc::Controller* platformController = nullptr;
    };

    Controller();
    void init();
    void registerListeners();
    // Leaves the platform controller without handlers that point here.
    void unregisterListeners();
    static Controller* findController(gc::Controller* platformController);

    std::unordered_map<int, KeyStatus> allKeyStatus_;
    std::unordered_map<int, KeyStatus> allKeyPrevStatus_;
    std::string deviceName_;
    int deviceId_ = 0;
    int tag_ = -1;
    std::unique_ptr<PlatformLink> link_;
    EventDispatcher* eventDispatcher_ = nullptr;
    // Owned: made by init, released by the destructor.
    EventController* connectEvent_ = nullptr;
    EventController* keyEvent_ = nullptr;
    EventController* axisEvent_ = nullptr;
};

}  // namespace engine
