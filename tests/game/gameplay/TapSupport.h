#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "tests/engine/base/DirectorTestSupport.h"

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

// A 1068 x 600 window for as long as it lives, so that menus laid out on
// the window size find one; the window before it comes back when it goes.
class ScopedScreen {
public:
    explicit ScopedScreen(engine::Director* director) : director_(director) {
        auto* view = test::CountingView::create(1068, 600);
        view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
        saved_ = director_->getOpenGLView();
        if (saved_ != nullptr) saved_->retain();
        director_->setOpenGLView(view);
    }
    ~ScopedScreen() {
        director_->setOpenGLView(saved_);
        if (saved_ != nullptr) saved_->release();
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    engine::Director* director_;
    engine::GLView* saved_ = nullptr;
};

}  // namespace gameplay_test
