#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetained.h"

namespace engine {
class Controller;
class Event;
class EventListener;
class EventListenerController;
class EventListenerKeyboard;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

class GVFocus;

// The hub of keyboard, game-controller and virtual-mouse navigation: the
// stack of focus views (screens and pop-ups whose items may take the focus),
// the parallel stack of context names that select the active input bindings,
// the focus stack that says which item gets the focus back when a view
// closes, the candidate search, the input bindings with their repeats, and
// the engine listeners that feed them. One instance, created on first use
// and never destroyed; main thread only.
class GVFocusController {
public:
    // Per controller and polled code: pacing of a stick or trigger.
    struct RepeatRecord {
        int32_t code = 0;
        double lastAccept = 0.0;
        double pressStart = 0.0;
        int32_t direction = -1;
        int32_t count = 0;
    };

    // What a binding's condition and action are told about the input.
    struct InputContext {
        int32_t code = 0;
        float value = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        engine::Controller* controller = nullptr;
        RepeatRecord* repeat = nullptr;
        bool key16Held = false;
        bool key14Held = false;
        bool key12Held = false;
        float dt = 0.0f;
    };

    struct InputBinding {
        int32_t code = 0;
        // When not 0, the entry stands for every entry of this code.
        int32_t alias = 0;
        std::function<bool(InputContext)> condition;
        std::function<void(InputContext)> action;
    };
    using InputBindingMap = std::map<std::string, std::vector<InputBinding>>;

    // Input codes of the sources that are not engine keys or buttons.
    static constexpr int32_t kLeftStick = 991000;
    static constexpr int32_t kRightStick = 991002;
    static constexpr int32_t kWheelUp = 880000;
    static constexpr int32_t kWheelRight = 880001;
    static constexpr int32_t kWheelDown = 880002;
    static constexpr int32_t kWheelLeft = 880003;

    // Input modes: the kind of input seen last.
    static constexpr int kInputNone = 0;
    static constexpr int kInputKeyboard = 1;
    static constexpr int kInputMouse = 2;
    static constexpr int kInputController = 3;
    static constexpr int kInputTouch = 4;

    static GVFocusController* getInstance();
    // The instance when it exists, without creating it.
    static GVFocusController* getExistingInstance();

    // Navigation settings (stored under "joystick_settings" in the options).
    virtual float getJoystickSpeed() const { return settings_.joystickSpeed; }
    virtual void setJoystickSpeed(float v) { settings_.joystickSpeed = v; }
    virtual float getJoystickPower() const { return settings_.joystickPower; }
    virtual void setJoystickPower(float v) { settings_.joystickPower = v; }
    virtual float getJoystickRampUpTime() const { return settings_.joystickRampUpTime; }
    virtual void setJoystickRampUpTime(float v) { settings_.joystickRampUpTime = v; }
    virtual float getJoystickAxisThreshold() const { return settings_.joystickAxisThreshold; }
    virtual void setJoystickAxisThreshold(float v) { settings_.joystickAxisThreshold = v; }
    virtual float getRateLimitDelay() const { return settings_.rateLimitDelay; }
    virtual void setRateLimitDelay(float v) { settings_.rateLimitDelay = v; }
    virtual float getRateLimitDelayRepeat() const { return settings_.rateLimitDelayRepeat; }
    virtual void setRateLimitDelayRepeat(float v) { settings_.rateLimitDelayRepeat = v; }
    virtual float getNavKeyStep() const { return settings_.navKeyStep; }
    virtual void setNavKeyStep(float v) { settings_.navKeyStep = v; }
    virtual float getNavKeyStepAlt() const { return settings_.navKeyStepAlt; }
    virtual void setNavKeyStepAlt(float v) { settings_.navKeyStepAlt = v; }
    virtual float getSiriSwipeThreshold() const { return settings_.siriSwipeThreshold; }
    virtual void setSiriSwipeThreshold(float v) { settings_.siriSwipeThreshold = v; }
    // The remote's swipe sensitivity is the inverse of its threshold.
    float getSiriSwipeSensitivity() const { return 1 / getSiriSwipeThreshold(); }
    void setSiriSwipeSensitivity(float s) { setSiriSwipeThreshold(1 / s); }
    virtual float getVirtualMouseSpeed() const { return settings_.virtualMouseSpeed; }
    virtual void setVirtualMouseSpeed(float v) { settings_.virtualMouseSpeed = v; }
    virtual float getVirtualMousePower() const { return settings_.virtualMousePower; }
    virtual void setVirtualMousePower(float v) { settings_.virtualMousePower = v; }
    virtual float getDoubleTapTime() const { return settings_.doubleTapTime; }
    virtual void setDoubleTapTime(float v) { settings_.doubleTapTime = v; }
    virtual float getAxisYFactor() const { return settings_.axisYFactor; }
    virtual void setAxisYFactor(float v) { settings_.axisYFactor = v; }

    void resetNavigationSettings();
    // Reads the saved map; an empty map changes nothing, otherwise missing
    // keys take their defaults.
    void loadNavigationSettings();
    void saveNavigationSettings();
    // The twelve stored settings as a map of floats.
    engine::ValueMap navigationSettingsMap() const;
    void applyNavigationSettings(const engine::ValueMap& map);

    void reset();

    // Contexts.
    std::string getCurrentContext() const;
    void setContext(const std::string& name);
    void setGameplayContexts(const std::vector<std::string>& contexts) {
        gameplayContexts_ = contexts;
    }
    const std::vector<std::string>& getGameplayContexts() const { return gameplayContexts_; }

    // Views and the focus stack. View nodes are retained while they are on
    // the stack, so a view can never be searched after it was destroyed.
    void setRootView(const std::string& context, engine::Node* root, GVFocus* item,
                     bool attachInput);
    void setRootView(engine::Node* root, GVFocus* item, bool attachInput);
    void pushViewWithContext(const std::string& context, engine::Node* node, GVFocus* item,
                             bool attachInput);
    void pushView(engine::Node* node, GVFocus* item, bool attachInput);
    void pushFocus(GVFocus* item);
    void popView(bool attachInput);
    void popViewAndRefocus(bool attachInput);
    // Takes the given view out of the stack wherever it stands; `item` is
    // the item its push focused. On top it pops as popView does.
    void removeView(engine::Node* node, GVFocus* item, bool attachInput);
    void popFocus();
    void setReturnFocus(GVFocus* item);
    void removeFromFocusStack(GVFocus* item);
    // Drops every pointer the controller keeps to a dying item.
    void forgetItem(GVFocus* item);

    const std::vector<engine::Node*>& getViews() const { return views_; }
    const std::vector<GVFocus*>& getFocusStack() const { return focusStack_; }
    const std::vector<std::string>& getContexts() const { return contexts_; }
    GVFocus* getLastTarget() const { return lastTarget_; }

    // Candidates and navigation.
    GVFocus* findInDirection(GVFocus* origin, int direction);
    bool isCandidate(GVFocus* item);
    void handleNavigationKey(int keyCode);
    void navigate(int keyCode) { handleNavigationKey(keyCode); }
    void clickFocused();
    bool isFocusedItemSelectable() const;
    static int keyCodeToDirection(int code);
    int axisToDirection(float x, float y) const;
    static engine::Vec2 directionVector(int code);
    static bool angleInSector(int direction, float x, float y, float sectorWidth);
    static bool isCloser(float x1, float y1, float x2, float y2);

    void addExtraRoot(GVFocus* item) { extraRoots_.push_back(item); }
    void removeExtraRoot(GVFocus* item);
    void setExtraRootsEnabled(bool enabled) { extraRootsEnabled_ = enabled; }
    void addAllowedItem(GVFocus* item) { allowedItems_.push_back(item); }
    void clearAllowedItems() { allowedItems_.clear(); }
    void setRestrictToAllowedItems(bool restrict) { restrictToAllowedItems_ = restrict; }

    // Bindings and dispatch.
    void setPressBindings(const InputBindingMap& map) { pressBindings_ = map; }
    void setReleaseBindings(const InputBindingMap& map) { releaseBindings_ = map; }
    // The installed maps, for screens that extend rather than replace them.
    const InputBindingMap& getPressBindings() const { return pressBindings_; }
    // The navigation table of the context "default" as the controller makes
    // it; scenes start their own tables from it.
    const std::vector<InputBinding>& getDefaultPressBindings() const { return defaultPressBindings_; }
    const InputBindingMap& getReleaseBindings() const { return releaseBindings_; }
    std::vector<InputBinding> collectBindings(const std::string& context, int32_t code) const;
    std::vector<InputBinding> collectReleaseBindings(const std::string& context,
                                                     int32_t code) const;
    // Modifier flags packed: key 16 in the lowest byte, 14 in the next, 12 in
    // the third.
    bool dispatchPress(const std::string& context, int32_t code, uint32_t modifiers);
    bool dispatchRelease(const std::string& context, int32_t code, uint32_t modifiers);
    bool acceptAxisRepeat(const InputContext& context);
    void handleAxis(float x, float y);
    void handlePageAxis(float x, float y);
    void simulateKeyPress(int keyCode);
    bool isDoubleTap(const InputContext& context);
    void cClick(const InputContext& context);
    bool pollController(const std::string& context, engine::Controller* controller, float dt);
    bool isClickInProgress() const { return clickInProgress_; }
    bool isSyntheticTouch() const { return syntheticTouch_; }

    // Input sources.
    int getInputMode() const { return inputMode_; }
    bool isInputEnabled() const { return inputEnabled_; }
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputListenersAttached() const { return inputListenersAttached_; }
    bool isPulseEnabled() const { return pulseEnabled_; }
    bool isGameControllerConnected() const;
    bool isOnlySiriRemoteConnected() const;
    bool isCursorVisible() const;
    void setCursorVisible(bool visible);
    void queueAttach(engine::Node* node);
    void queueDetach();
    void attachInputListeners(engine::Node* node);
    // The scheduled step: applies queued listener moves, repeats held keys,
    // polls controllers.
    void update(float dt);

    // Engine listener entry points.
    void onKeyPressed(int keyCode, engine::Event* event);
    void onKeyReleased(int keyCode, engine::Event* event);
    void onControllerButtonDown(int keyCode, engine::Event* event);
    void onControllerButtonUp(int keyCode);
    void onMouseScroll(float scrollX, float scrollY);

private:
    struct NavigationSettings {
        float joystickSpeed = 600.0f;
        float joystickPower = 3.0f;
        float joystickRampUpTime = 0.25f;
        float joystickAxisThreshold = 0.1f;
        float rateLimitDelay = 0.4f;
        float rateLimitDelayRepeat = 0.15f;
        float navKeyStep = 10.0f;
        float navKeyStepAlt = 100.0f;
        float siriSwipeThreshold = 0.05f;
        float virtualMouseSpeed = 15.0f;
        float virtualMousePower = 0.2f;
        float doubleTapTime = 0.4f;
        float axisYFactor = -1.0f;
    };

    GVFocusController();
    ~GVFocusController() = delete;
    void installDefaultBindings();
    void createListeners();
    std::vector<GVFocus*> buildCandidates(bool needView);
    void collectInto(const InputBindingMap& map, const std::string& context, int32_t code,
                     std::vector<InputBinding>& out, std::vector<int32_t>& visiting) const;
    bool runBindings(const std::vector<InputBinding>& bindings, const InputContext& context);
    GVFocus* navigationOrigin() const;
    void moveFromOrigin(int direction);
    void setFocusStackEntryFlag(GVFocus* item, bool in);
    uint32_t heldModifiers() const;
    void repeatHeldKeys();
    void enablePulse();
    void detachInputListeners();
    void retainView(engine::Node* node);
    void releaseView(engine::Node* node);
    RepeatRecord& repeatRecord(int deviceId, int32_t code);

    NavigationSettings settings_;
    bool clickInProgress_ = false;
    bool inputEnabled_ = false;
    bool inputListenersAttached_ = false;
    engine::EventListenerKeyboard* keyboardListener_ = nullptr;
    engine::EventListenerController* controllerListener_ = nullptr;
    engine::EventListenerMouse* mouseListener_ = nullptr;
    engine::EventListenerKeyboard* keyboardModeListener_ = nullptr;
    engine::EventListenerController* controllerModeListener_ = nullptr;
    engine::EventListenerMouse* mouseModeListener_ = nullptr;
    engine::EventListenerTouchOneByOne* touchModeListener_ = nullptr;
    std::vector<engine::Node*> views_;
    std::vector<GVFocus*> focusStack_;
    std::vector<std::string> contexts_;
    GVFocus* lastTarget_ = nullptr;
    std::map<int, std::map<int32_t, RepeatRecord>> repeatRecords_;
    double lastTapTime_ = 0.0;
    int32_t lastTapCode_ = 0;
    bool pulseEnabled_ = true;
    std::vector<InputBinding> defaultPressBindings_;
    std::vector<InputBinding> defaultReleaseBindings_;
    InputBindingMap pressBindings_;
    InputBindingMap releaseBindings_;
    int inputMode_ = kInputNone;
    std::vector<GVFocus*> extraRoots_;
    bool extraRootsEnabled_ = true;
    std::vector<GVFocus*> allowedItems_;
    bool restrictToAllowedItems_ = false;
    std::vector<std::string> gameplayContexts_;
    bool syntheticTouch_ = false;
    std::vector<bool> triggerBits_;
    // Queued listener moves; nodes are retained while queued.
    std::vector<std::pair<bool, GVRetained<engine::Node>>> attachQueue_;
    // The node the dispatch listeners are attached to, retained meanwhile.
    engine::Node* attachedNode_ = nullptr;
    std::map<int, double> heldKeys_;
    // Ctrl and alt are held as modifiers only: unlike shift they never repeat.
    std::set<int> heldModifierKeys_;
    std::map<int, double> keyRepeats_;
};
