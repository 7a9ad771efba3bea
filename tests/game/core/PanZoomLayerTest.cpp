#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameplayTestSupport.h"
#include "TapSupport.h"
#include "engine/base/Ref.h"
#include "engine/base/Touch.h"
#include "game/core/PanZoomLayer.h"

namespace {

using engine::Vec2;
using gameplay_test::GameplayTest;

// The stage's camera on a 1068 x 600 window: scale 1.4 within [1, 1.4] and
// the stage's bounds centred on the layer's origin.
class PanZoomLayerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        screen = std::make_unique<gameplay_test::ScopedScreen>(director);
        layer = PanZoomLayer::create();
        layer->retain();
        layer->setMinScale(1.0f);
        layer->setMaxScale(1.4f);
        layer->setPanBoundsRect(engine::Rect(-540, -300, 1080, 600));
        layer->setScale(1.4f);
        layer->setPositionInBounds(534, 300);
    }
    void TearDown() override {
        for (engine::Touch* finger : fingers) finger->release();
        layer->release();
        screen.reset();
        GameplayTest::TearDown();
    }

    // A finger put down at a view point (rows from the top).
    engine::Touch* down(float x, float y) {
        auto* finger = new engine::Touch();
        finger->setTouchInfo(static_cast<int>(fingers.size()), x, y);
        fingers.push_back(finger);
        layer->onTouchesBegan({finger}, nullptr);
        return finger;
    }
    void move(engine::Touch* finger, float x, float y) {
        finger->setTouchInfo(finger->getID(), x, y);
        layer->onTouchesMoved({finger}, nullptr);
    }
    void up(engine::Touch* finger) { layer->onTouchesEnded({finger}, nullptr); }
    // Touch points pass through the view's projection, which rounds.
    void expectAt(const Vec2& position) const {
        EXPECT_NEAR(layer->getPositionX(), position.x, 1e-3f);
        EXPECT_NEAR(layer->getPositionY(), position.y, 1e-3f);
    }

    std::unique_ptr<gameplay_test::ScopedScreen> screen;
    PanZoomLayer* layer = nullptr;
    std::vector<engine::Touch*> fingers;
};

TEST_F(PanZoomLayerTest, PositionsArePulledBackSoTheBoundsCoverTheWindow) {
    struct Case {
        Vec2 wanted, placed;
    };
    const Case cases[] = {
        {{534, 300}, {534, 300}}, {{0, 0}, {312, 180}},       {{2000, 2000}, {756, 420}},
        {{312, 420}, {312, 420}}, {{-100, 1000}, {312, 420}}, {{900, 100}, {756, 180}},
    };
    for (const Case& c : cases) {
        layer->setPositionInBounds(c.wanted.x, c.wanted.y);
        EXPECT_NEAR(layer->getPositionX(), c.placed.x, 1e-3f) << c.wanted.x;
        EXPECT_NEAR(layer->getPositionY(), c.placed.y, 1e-3f) << c.wanted.y;
    }
    // Move actions go through the same pull.
    layer->setPosition3D(engine::Vec3(-5000, 5000, 0));
    EXPECT_EQ(layer->getPosition(), Vec2(312, 420));
    // Zooming out pulls the position into the narrower range.
    layer->setScale(1.0f);
    EXPECT_EQ(layer->getPosition(), Vec2(528, 300));

    layer->setPanBoundsRect(engine::Rect::ZERO);
    layer->setPositionInBounds(-5000, 5000);
    EXPECT_EQ(layer->getPosition(), Vec2(-5000, 5000));
    layer->setCameraPosition(true, false, 0, 0);
    EXPECT_EQ(layer->getPosition(), Vec2(-5000, 5000));
    EXPECT_EQ(layer->getCameraPosition(), Vec2::ZERO);
}

TEST_F(PanZoomLayerTest, CameraPlacementShowsTheTopBottomOrAStoredPosition) {
    layer->setCameraPosition(true, false, 400, 0);
    EXPECT_EQ(layer->getPosition(), Vec2(400, 180));
    layer->setCameraPosition(false, true, 400, 0);
    EXPECT_EQ(layer->getPosition(), Vec2(400, 420));
    layer->setCameraPosition(false, false, 500, -70);
    EXPECT_EQ(layer->getPosition(), Vec2(500, 230));
    const Vec2 stored = layer->getCameraPosition();
    EXPECT_EQ(stored, Vec2(500, -70));
    layer->setPositionInBounds(700, 400);
    layer->setCameraPosition(false, false, stored.x, stored.y);
    EXPECT_EQ(layer->getPosition(), Vec2(500, 230));
}

TEST_F(PanZoomLayerTest, OneFingerPansOnlyOutsideTheDeadZoneAndByTheLastStep) {
    engine::Touch* finger = down(100, 300);
    move(finger, 129, 300);
    expectAt(Vec2(534, 300));
    // Out of the dead zone, only the step from 129 to 131 counts.
    move(finger, 131, 300);
    expectAt(Vec2(536, 300));
    // Rows count from the top: a finger going down the screen moves the
    // world down.
    move(finger, 131, 310);
    expectAt(Vec2(536, 290));
}

TEST_F(PanZoomLayerTest, AStraightDragKeepsOnlyTheLastStepWhileATurnAccumulates) {
    engine::Touch* finger = down(100, 300);
    move(finger, 140, 300);
    move(finger, 150, 300);
    EXPECT_NEAR(layer->getDragSum().x, 10.0f / 1068.0f, 1e-6f);
    // A right-angle turn keeps what was summed, and so does the next step.
    move(finger, 150, 290);
    EXPECT_NEAR(layer->getDragSum().x, 10.0f / 1068.0f, 1e-6f);
    EXPECT_NEAR(layer->getDragSum().y, 10.0f / 600.0f, 1e-6f);
    move(finger, 150, 280);
    EXPECT_NEAR(layer->getDragSum().y, 10.0f / 600.0f, 1e-6f);
    EXPECT_NEAR(layer->getDragSum().x, 0.0f, 1e-6f);
}

TEST_F(PanZoomLayerTest, AReleasedDragCoastsWithDecayingSpeedUntilItSnapsToRest) {
    engine::Touch* finger = down(100, 300);
    move(finger, 140, 300);
    up(finger);
    const double speed = layer->getCoastSpeed();
    ASSERT_NEAR(speed, 4.0 * 40.0 / 1068.0, 1e-4);
    const float x = layer->getPositionX();

    // A hitch frame changes nothing.
    layer->update(1.0f / 50.0f);
    EXPECT_EQ(layer->getCoastSpeed(), speed);
    EXPECT_EQ(layer->getPositionX(), x);

    layer->update(1.0f / 60.0f);
    EXPECT_NEAR(layer->getCoastSpeed() / speed, 1.0 - 0.0345, 1e-4);
    EXPECT_GT(layer->getPositionX(), x);

    double before = layer->getCoastSpeed();
    for (int frame = 0; frame < 1000 && layer->getCoastSpeed() != 0.0; ++frame) {
        before = layer->getCoastSpeed();
        layer->update(1.0f / 60.0f);
    }
    EXPECT_EQ(layer->getCoastSpeed(), 0.0);
    EXPECT_LT(before, 0.004);
    EXPECT_GT(before, 0.004 * 0.96);
    const Vec2 rest = layer->getPosition();
    layer->update(1.0f / 60.0f);
    EXPECT_EQ(layer->getPosition(), rest);
}

TEST_F(PanZoomLayerTest, AFingerRestingOnTheScreenBrakesTheCoastWithoutMoving) {
    // A frame longer than a regular one (a slow device) brakes as much as a
    // regular one: it must not leave the whole speed for the release.
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
        SCOPED_TRACE(dt);
        engine::Touch* finger = down(100, 300);
        move(finger, 140, 300);
        const double speed = layer->getCoastSpeed();
        const float x = layer->getPositionX();
        layer->update(dt);
        EXPECT_EQ(layer->getPositionX(), x);
        EXPECT_NEAR(layer->getCoastSpeed(), speed * std::min(dt, 1.0f / 55.0f) * 40.0 * 0.95, 1e-6);
        for (int frame = 0; frame < 30; ++frame) layer->update(dt);
        up(finger);
        EXPECT_LT(layer->getCoastSpeed(), 0.004) << "a map held still coasts on when let go";
    }
}

TEST_F(PanZoomLayerTest, APinchZoomsAboutTheFingersAndStopsAtTheMaximum) {
    layer->setScale(1.0f);
    layer->setPositionInBounds(534, 300);
    engine::Touch* left = down(500, 300);
    engine::Touch* right = down(560, 300);
    // Spreading 60 to 66 points zooms 1.1 times about the midpoint.
    left->setTouchInfo(0, 497, 300);
    right->setTouchInfo(1, 563, 300);
    layer->onTouchesMoved({left, right}, nullptr);
    EXPECT_NEAR(layer->getScale(), 1.1f, 1e-4f);
    // Spreading far beyond the limit stops at it, inside the bounds.
    left->setTouchInfo(0, 100, 300);
    right->setTouchInfo(1, 960, 300);
    layer->onTouchesMoved({left, right}, nullptr);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.4f);
    EXPECT_GE(layer->getPositionX(), 312.0f - 1e-3f);
    EXPECT_LE(layer->getPositionX(), 756.0f + 1e-3f);
}

TEST_F(PanZoomLayerTest, APinchFromOnePointOnlyPans) {
    layer->setScale(1.0f);
    layer->setPanBoundsRect(engine::Rect::ZERO);
    layer->setPosition(0, 0);
    engine::Touch* left = down(500, 300);
    engine::Touch* right = down(500, 300);
    left->setTouchInfo(0, 490, 300);
    right->setTouchInfo(1, 530, 300);
    layer->onTouchesMoved({left, right}, nullptr);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    expectAt(Vec2(10, 0));
}

TEST_F(PanZoomLayerTest, LockingReleasesEveryFingerAndIgnoresTheirLaterEvents) {
    engine::Touch* left = down(500, 300);
    engine::Touch* right = down(560, 300);
    ASSERT_EQ(layer->getHeldTouchCount(), 2u);
    const int held = left->getReferenceCount();
    layer->lock();
    EXPECT_EQ(layer->getHeldTouchCount(), 0u);
    EXPECT_EQ(left->getReferenceCount(), held - 1);
    move(left, 100, 300);
    layer->onTouchesEnded({left, right}, nullptr);
    down(300, 300);
    EXPECT_EQ(layer->getHeldTouchCount(), 0u);
    expectAt(Vec2(534, 300));
    layer->unlock();
    down(300, 300);
    EXPECT_EQ(layer->getHeldTouchCount(), 1u);
}

// A tap that plays a card ends at the map, which keeps the release to
// itself: the finger coming down again under that id is a new one alone.
TEST_F(PanZoomLayerTest, AFingerWhoseReleaseWentElsewhereIsLetGoWhenItsIdComesDownAgain) {
    engine::Touch* tap = down(500, 300);
    const int held = tap->getReferenceCount();
    auto* again = new engine::Touch();
    again->setTouchInfo(tap->getID(), 100, 300);
    fingers.push_back(again);
    layer->onTouchesBegan({again}, nullptr);
    EXPECT_EQ(layer->getHeldTouchCount(), 1u);
    EXPECT_EQ(tap->getReferenceCount(), held - 1);
    // One finger pans; the old one would have made it a pinch.
    move(again, 129, 300);
    move(again, 131, 300);
    expectAt(Vec2(536, 300));
}

TEST_F(PanZoomLayerTest, CursorMappingsInvertEachOtherAndSweepTheCameraRange) {
    EXPECT_NEAR(layer->getPositionForCursor(Vec2(0, 0)).x, 756.0f, 1e-3f);
    EXPECT_NEAR(layer->getPositionForCursor(Vec2(1068, 600)).x, 312.0f, 1e-3f);
    EXPECT_NEAR(layer->getPositionForCursor(Vec2(1068, 600)).y, 180.0f, 1e-3f);
    for (const Vec2& cursor : {Vec2(0, 0), Vec2(200, 450), Vec2(1068, 600)}) {
        const Vec2 back = layer->getCursorForPosition(layer->getPositionForCursor(cursor), Vec2(-1, -1));
        EXPECT_NEAR(back.x, cursor.x, 1e-2f);
        EXPECT_NEAR(back.y, cursor.y, 1e-2f);
    }
    // Bounds as wide as the window at this scale leave nothing to sweep.
    layer->setPanBoundsRect(engine::Rect(-381.43f, -300, 762.86f, 600));
    EXPECT_NEAR(layer->getCursorForPosition(Vec2(534, 300), Vec2(7, 8)).x, 7.0f, 1e-3f);
    layer->setPanBoundsRect(engine::Rect(-540, -300, 1080, 600));
    EXPECT_EQ(layer->mapBoundsToWindow(540, 150), Vec2(534, 150));
    const engine::Rect shown = layer->getVisibleRect();
    EXPECT_NEAR(shown.size.width, 1068.0f / 1.4f, 1e-3f);
    EXPECT_NEAR(shown.origin.x, 534.0f - 534.0f / 1.4f, 1e-3f);
}

}  // namespace
