#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"

namespace gameplay_test {

// A tap at a world point, sent the way the window sends it (a view point,
// rows from the top), then one frame.
inline void tapAt(engine::Director* director, const engine::Vec2& world) {
    const engine::Vec2 inView = director->convertToUI(world);
    engine::Touch finger;
    finger.setTouchInfo(0, inView.x, inView.y);
    for (auto code : {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED}) {
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    director->mainLoop(1.0f / 60.0f);
}

}  // namespace gameplay_test
