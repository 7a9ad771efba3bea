#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Widget.h"

namespace widget_test {

using Log = std::vector<std::string>;

// A view that only has a size; nothing is presented.
class SizedView : public engine::GLView {
public:
    SizedView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

inline const char* name(engine::ui::Widget::TouchEventType type) {
    using T = engine::ui::Widget::TouchEventType;
    switch (type) {
        case T::BEGAN:
            return "began";
        case T::MOVED:
            return "moved";
        case T::ENDED:
            return "ended";
        case T::CANCELED:
            return "cancelled";
    }
    return "?";
}

// A running scene on a 480 x 320 window with the 2D projection, so that a
// touch at a window point lands on the same world point; one finger is
// injected through the Director's event dispatcher and the scene's camera.
class TouchSceneTest : public testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        auto* view = new SizedView(480, 320);
        director->setOpenGLView(view);
        view->release();
        director->setProjection(engine::Director::Projection::_2D);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
        ASSERT_EQ(director->getRunningScene(), scene);
    }
    void TearDown() override {
        director->restartDirector();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void send(engine::EventTouch::EventCode code, float x, float y) {
        // A world point, given to the finger as the view point that shows it.
        const engine::Vec2 inView = director->convertToUI(engine::Vec2(x, y));
        finger.setTouchInfo(0, inView.x, inView.y);
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void began(float x, float y) { send(engine::EventTouch::EventCode::BEGAN, x, y); }
    void moved(float x, float y) { send(engine::EventTouch::EventCode::MOVED, x, y); }
    void ended(float x, float y) { send(engine::EventTouch::EventCode::ENDED, x, y); }
    void cancelled(float x, float y) { send(engine::EventTouch::EventCode::CANCELLED, x, y); }
    void tap(float x, float y) {
        began(x, y);
        ended(x, y);
    }

    // Logs the widget's touch events as "<prefix>began" ... and clicks as
    // "<prefix>click".
    void record(engine::ui::Widget* widget, const std::string& prefix = "") {
        widget->addTouchEventListener(
            [this, prefix](engine::Ref*, auto type) { log.push_back(prefix + name(type)); });
        widget->addClickEventListener(
            [this, prefix](engine::Ref*) { log.push_back(prefix + "click"); });
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Touch finger;
    Log log;
};

}  // namespace widget_test
