// The sample stage's camera under a finger, headless: touches go through the
// engine's dispatch to the camera layer and the map's background layer.
#include <chrono>
#include <thread>

#include "GameplayTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVStageLayers.h"
#include "game/core/PanZoomLayer.h"

namespace {

using engine::Vec2;

class SampleStageCameraTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        useScreen();
        ASSERT_NO_FATAL_FAILURE(enterStage(2));
    }
    void send(engine::EventTouch::EventCode code, engine::Touch* finger) {
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
};

TEST_F(SampleStageCameraTest, ALongDragPansTheMapAndIsNoTapOnIt) {
    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    auto* map = dynamic_cast<GVLayerBackground*>(stage->getStageLayer("background"));
    ASSERT_NE(map, nullptr);
    const Vec2 start = camera->getPosition();

    engine::Touch finger;
    finger.setTouchInfo(0, 700, 300);
    send(engine::EventTouch::EventCode::BEGAN, &finger);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (float x = 680; x >= 500; x -= 20) {
        finger.setTouchInfo(0, x, 300);
        send(engine::EventTouch::EventCode::MOVED, &finger);
    }
    // The stage starts at the map's left edge: the world follows the finger
    // leftwards, from the first step outside the dead zone on.
    EXPECT_NEAR(camera->getPositionX(), start.x - 180.0f, 1.0f);
    EXPECT_TRUE(map->isPanning());
    send(engine::EventTouch::EventCode::ENDED, &finger);
    EXPECT_FALSE(map->isPanning());
    EXPECT_EQ(camera->getHeldTouchCount(), 0u);
}

// The ring menu's pan and the lessons move the camera over a time: it is
// on its way halfway through and there at the end; a time of 0 is at once.
TEST_F(SampleStageCameraTest, MovingTheCameraTakesItsDuration) {
    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    struct Case {
        float duration;
        bool arrivedAtOnce;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.75f, false}}) {
        SCOPED_TRACE(c.duration);
        const Vec2 start = camera->getPosition();
        const Vec2 target = start + Vec2(-120.0f, 0.0f);
        stage->moveCamera(target.x, target.y, c.duration);
        frames(1);
        EXPECT_EQ(camera->getPosition().distance(target) < 1.0f, c.arrivedAtOnce);
        if (!c.arrivedAtOnce) {
            EXPECT_LT(camera->getPosition().distance(start), 60.0f) << "the first frame jumps";
            frames(20);
            EXPECT_GT(camera->getPosition().distance(start), 1.0f);
            EXPECT_GT(camera->getPosition().distance(target), 1.0f);
        }
        frames(45);
        EXPECT_LT(camera->getPosition().distance(target), 1.0f);
    }
}

}  // namespace
