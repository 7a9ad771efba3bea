#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/objects/GVCommonObject.h"
#include "game/objects/GVEventPlayer.h"

namespace engine {
class ActionInterval;
class Event;
class EventListenerTouchAllAtOnce;
class FiniteTimeAction;
class Touch;
}  // namespace engine

// The base of the stage objects the player taps. A finger lifted (or a touch
// cancelled) over the body counts as one touch: the count goes up and
// `onTouch` runs. Touches come through an all-at-once listener bound to the
// object's node, so whatever a button, menu or the card hand swallows never
// arrives here, and objects overlapping under a finger all count it. Only
// the first finger of an event is looked at.
class GVCOTouch : public GVCommonObject, public GVEventPlayer {
public:
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    // Called once per accepted touch, after the count went up.
    virtual void onTouch() {}
    void playEvent() override {}
    virtual bool isTouchEnabled() const { return touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
    virtual int getTouchCount() const { return touchCount; }
    virtual void setTouchCount(int count) { touchCount = count; }

    // The listener's callback for ended and cancelled touches.
    void touch(const std::vector<engine::Touch*>& touches, engine::Event* event);

    engine::EventListenerTouchAllAtOnce* getTouchListener() const { return touchListener; }

protected:
    GVCOTouch() = default;

    // The body's animation `name` played once, or null when the body lacks it
    // (or the name is empty).
    engine::FiniteTimeAction* animate(const std::string& name);
    // The animation repeated for ever; `shifted` starts it at a random frame
    // so that copies of a prop do not loop in step. Null when it is missing.
    engine::Action* loopForever(const std::string& name, bool shifted = false);
    // Runs the steps one after the other on the object, leaving out the null
    // ones; answers the running sequence (null when no step is left).
    engine::Action* runSteps(const std::vector<engine::FiniteTimeAction*>& steps);
    // A step that calls `function` on the object.
    static engine::FiniteTimeAction* call(std::function<void()> function);
    // Plays every sound description of the list under `key` in the data.
    void playSoundList(const std::string& key);

    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;  // held by the dispatcher
    bool touchEnabled = false;
    int touchCount = 0;
};

// Sends a unit onto the path nearest to it at every tap: "unit" of army
// "army" walking in "walk_dir", joining the path at the nearest usable node
// but standing where the object is.
class COTouchSpawnUnit : public GVCOTouch {
public:
    static COTouchSpawnUnit* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);
    void onTouch() override;

protected:
    COTouchSpawnUnit() = default;
    friend class GVCommonObject;
};
