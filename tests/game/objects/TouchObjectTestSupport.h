#pragma once

#include <gtest/gtest.h>

#include "AnimatedAreaTestSupport.h"
#include "GameplayTestSupport.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/objects/GVCOTouch.h"

namespace objects_test {

// The area objects' stage on the 1068 x 600 design screen, with fingers
// that touch it through the Director's dispatcher as the window would.
class TouchObjectTest : public AnimatedAreaTest {
protected:
    using Code = engine::EventTouch::EventCode;

    // Where the tests place their props, and a point far from any of them.
    static inline const Vec2 kAt{200, 150};
    static inline const Vec2 kOff{900, 550};

    void SetUp() override {
        AnimatedAreaTest::SetUp();
        ownView = gameplay_test::useDesignScreen(director);
        // Touches are turned into stage points through the Director's
        // projection, which an earlier test may have left flat.
        savedProjection = director->getProjection();
        director->setProjection(engine::Director::Projection::DEFAULT);
    }
    void TearDown() override {
        director->setProjection(savedProjection);
        AnimatedAreaTest::TearDown();
        if (ownView) director->setOpenGLView(nullptr);
    }

    void send(Code code, const Vec2& at, engine::Touch& finger) {
        gameplay_test::sendTouch(director, finger, code, at);
    }
    // A finger put down at `from` and lifted (or cancelled) at `to`.
    void tap(const Vec2& from, const Vec2& to, bool cancelled = false) {
        send(Code::BEGAN, from, finger);
        if (from != to) send(Code::MOVED, to, finger);
        send(cancelled ? Code::CANCELLED : Code::ENDED, to, finger);
    }
    void tap(const Vec2& at = kAt) { tap(at, at); }

    // A body of the 0.5 s boom under the name `as`.
    static ValueMap body(const char* as = "run") {
        return BoomAnimation::animations(as).asValueMap();
    }

    engine::Touch finger;
    bool ownView = false;
    engine::Director::Projection savedProjection = engine::Director::Projection::DEFAULT;
};

}  // namespace objects_test
