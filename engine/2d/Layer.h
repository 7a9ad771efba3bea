#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/EventKeyboard.h"

namespace engine {

class Acceleration;
class Event;
class Touch;

// A node that covers the window. Its position places its bottom-left corner:
// the anchor point does not move it. It registers no listener of its own; a
// subclass that wants touches, keys or acceleration registers one with the
// event dispatcher and overrides the hooks it needs.
class Layer : public Node {
public:
    // A new autoreleased layer of the window's size, or null.
    static Layer* create();

    ~Layer() override;

    // "<Layer | Tag = N>".
    std::string getDescription() const override;
    // Takes the window's size.
    bool init() override;

    // Input hooks: no script handler is ever installed, so the touch-began
    // hook claims the touch and the others do nothing.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

protected:
    Layer();
};

}  // namespace engine
