#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/base/Vec2.h"

namespace engine {

class EventMouse : public Event {
public:
    enum class MouseEventType : int32_t {
        MOUSE_DOWN = 1,
        MOUSE_UP = 2,
        MOUSE_MOVE = 3,
        MOUSE_SCROLL = 4,
    };

    explicit EventMouse(MouseEventType mouseEventCode);

    MouseEventType getMouseEventType() const { return mouseEventType_; }

    // Stores the cursor position; the previous position moves to the previous
    // point, and the first position ever given becomes the start point.
    void setCursorPosition(float x, float y);
    float getCursorX() const { return x_; }
    float getCursorY() const { return y_; }
    Vec2 getLocation() const { return point_; }
    Vec2 getPreviousLocation() const { return prevPoint_; }
    Vec2 getStartLocation() const { return startPoint_; }

    // -1 when no button is involved.
    void setMouseButton(int button) { mouseButton_ = button; }
    int getMouseButton() const { return mouseButton_; }

    void setScrollData(float scrollX, float scrollY) {
        scrollX_ = scrollX;
        scrollY_ = scrollY;
    }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }

private:
    MouseEventType mouseEventType_;
    int mouseButton_ = -1;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float scrollX_ = 0.0f;
    float scrollY_ = 0.0f;
    bool startPointCaptured_ = false;
    Vec2 startPoint_;
    Vec2 point_;
    Vec2 prevPoint_;
};

}  // namespace engine
