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
#include "game/powers/PanZoomLayer.h"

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

}  // namespace
