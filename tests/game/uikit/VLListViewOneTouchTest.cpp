#include <gtest/gtest.h>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "game/uikit/VLListViewOneTouch.h"

namespace {

using engine::EventTouch;
using engine::Size;
using engine::Vec2;

class SizedView : public engine::GLView {
public:
    SizedView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// A 200 x 200 list at the origin of a running scene; fingers are injected
// through the Director's dispatcher.
class VLListViewOneTouchTest : public testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        auto* view = new SizedView(480, 320);
        director->setOpenGLView(view);
        view->release();
        director->setProjection(engine::Director::Projection::_2D);
        scene = engine::Scene::create();
        // Replaces the scene an earlier case left running instead of
        // stacking on it.
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60);
        list = VLListViewOneTouch::create();
        list->setContentSize(Size(200, 200));
        scene->addChild(list);
    }
    void TearDown() override {
        // Not a Director restart: that would take the listeners and schedules
        // of process-wide services (the focus controller) with it.
        list->removeFromParent();
        // The small view without a design size must not outlive the test.
        director->setOpenGLView(nullptr);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void send(EventTouch::EventCode code, engine::Touch& finger, int id, float x, float y) {
        // A world point, given to the finger as the view point that shows it.
        const engine::Vec2 inView = director->convertToUI(engine::Vec2(x, y));
        finger.setTouchInfo(id, inView.x, inView.y);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    VLListViewOneTouch* list = nullptr;
    engine::Touch first;
    engine::Touch second;
};

TEST_F(VLListViewOneTouchTest, ASecondFingerIsRefusedUntilTheFirstLifts) {
    send(EventTouch::EventCode::BEGAN, first, 0, 50, 50);
    EXPECT_EQ(list->getTrackedTouchId(), 0);
    send(EventTouch::EventCode::BEGAN, second, 1, 60, 60);
    EXPECT_EQ(list->getTrackedTouchId(), 0);
    send(EventTouch::EventCode::ENDED, first, 0, 50, 50);
    EXPECT_EQ(list->getTrackedTouchId(), -1);
    // The refused finger's end never reaches the list.
    send(EventTouch::EventCode::ENDED, second, 1, 60, 60);

    engine::Touch third;
    send(EventTouch::EventCode::BEGAN, third, 2, 70, 70);
    EXPECT_EQ(list->getTrackedTouchId(), 2);
    EXPECT_TRUE(list->isHighlighted());
    send(EventTouch::EventCode::CANCELLED, third, 2, 70, 70);
    EXPECT_EQ(list->getTrackedTouchId(), -1);
}

TEST_F(VLListViewOneTouchTest, ATouchOutsideLeavesTheListFree) {
    send(EventTouch::EventCode::BEGAN, first, 0, 300, 300);
    EXPECT_EQ(list->getTrackedTouchId(), -1);
    send(EventTouch::EventCode::BEGAN, second, 1, 50, 50);
    EXPECT_EQ(list->getTrackedTouchId(), 1);
}

}  // namespace
