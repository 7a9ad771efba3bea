// The sample stage's camera under a finger, headless: touches go through the
// engine's dispatch to the camera layer and the map's background layer.
#include <chrono>
#include <thread>

#include "GameplayTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/core/PanZoomLayer.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"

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

// A finger that taps a tower while another holds the map: the tower takes
// the tap's end for itself, and the camera must still let that finger go,
// or the next single finger pinches against it instead of panning.
TEST_F(SampleStageCameraTest, AFingerThatTappedATowerIsLetGoByTheCamera) {
    PanZoomLayer* camera = stage->getPanZoomLayer();
    ASSERT_NE(camera, nullptr);
    GVLayerEntities* entities = stage->getLayerEntities();
    const engine::ValueMap& archer = GameSettings::getInstance()->towersSettings.at("archer_tower").asValueMap();
    const Vec2 onTower = entities->convertToNodeSpace(Vec2(900, 300));
    GVTower* tower = GVTowerFactory::getInstance()->createTower("archer_tower", archer, entities->getTerrainType(), 1,
                                                                onTower, onTower - Vec2(0, 50));
    ASSERT_NE(tower, nullptr);
    entities->addTower(tower);
    frames(2);
    // Fingers as the window keeps them, each in the lowest free slot.
    const auto finger = [&](int slot, const Vec2& world) {
        auto* touch = new engine::Touch();
        const Vec2 inView = director->convertToUI(world);
        touch->setTouchInfo(slot, inView.x, inView.y);
        return touch;
    };
    const auto at = [&](engine::Touch* touch, const Vec2& world) {
        const Vec2 inView = director->convertToUI(world);
        touch->setTouchInfo(touch->getID(), inView.x, inView.y);
    };
    const Vec2 towerWorld = tower->getParent()->convertToWorldSpace(tower->getPosition()) + Vec2(0, 20);
    engine::Touch* holding = finger(0, Vec2(150, 450));
    send(engine::EventTouch::EventCode::BEGAN, holding);
    engine::Touch* tapping = finger(1, towerWorld);
    send(engine::EventTouch::EventCode::BEGAN, tapping);
    send(engine::EventTouch::EventCode::ENDED, tapping);
    ASSERT_EQ(stage->getSelectedObject(), tower) << "the tap is not the tower's";
    send(engine::EventTouch::EventCode::ENDED, holding);
    tapping->release();
    holding->release();
    EXPECT_EQ(camera->getHeldTouchCount(), 0u);

    frames(1);
    const float scale = camera->getScale();
    const Vec2 start = camera->getPosition();
    engine::Touch* panning = finger(0, Vec2(700, 300));
    send(engine::EventTouch::EventCode::BEGAN, panning);
    for (float x = 680; x >= 500; x -= 20) {
        at(panning, Vec2(x, 300));
        send(engine::EventTouch::EventCode::MOVED, panning);
    }
    EXPECT_FLOAT_EQ(camera->getScale(), scale) << "one finger zooms";
    EXPECT_NEAR(camera->getPositionX(), start.x - 180.0f, 1.0f);
    send(engine::EventTouch::EventCode::ENDED, panning);
    panning->release();
}

}  // namespace
