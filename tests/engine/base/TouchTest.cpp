#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

void expectPoint(const engine::Vec2& actual, float x, float y) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

TEST(TouchTest, KeepsStartPreviousAndCurrentPoints) {
    engine::Touch touch;
    EXPECT_EQ(touch.getID(), 0);
    expectPoint(touch.getLocationInView(), 0, 0);

    touch.setTouchInfo(3, 10, 20, 0.5f, 1.0f);
    expectPoint(touch.getStartLocationInView(), 10, 20);
    expectPoint(touch.getPreviousLocationInView(), 10, 20);
    expectPoint(touch.getLocationInView(), 10, 20);

    touch.setTouchInfo(3, 30, 40);
    touch.setTouchInfo(3, 50, 60, 0.25f, 2.0f);
    EXPECT_EQ(touch.getID(), 3);
    expectPoint(touch.getStartLocationInView(), 10, 20);
    expectPoint(touch.getPreviousLocationInView(), 30, 40);
    expectPoint(touch.getLocationInView(), 50, 60);
    EXPECT_FLOAT_EQ(touch.getCurrentForce(), 0.25f);
    EXPECT_FLOAT_EQ(touch.getMaxForce(), 2.0f);
}

// A window of known size on the Director: view points are y down from the
// window's top, world points y up from its bottom.
class TouchInWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Director::getInstance()->restartDirector();
        test::drainAutoreleasePool();
    }

    static void useWindow(float width, float height, engine::Director::Projection projection) {
        engine::Director* director = engine::Director::getInstance();
        auto* view = test::CountingView::create(width, height);
        view->setDesignResolutionSize(width, height, engine::GLView::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        director->setProjection(projection);
    }
};

TEST_F(TouchInWindowTest, LocationsAreWorldPointsAndViewPointsStayAsGiven) {
    struct Case {
        float width, height;
        engine::Director::Projection projection;
    };
    const Case cases[] = {
        {1068, 600, engine::Director::Projection::_3D},
        {1280, 720, engine::Director::Projection::_3D},
        {800, 600, engine::Director::Projection::_2D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        useWindow(c.width, c.height, c.projection);
        engine::Touch touch;
        touch.setTouchInfo(0, 40, 30);         // near the top-left corner
        touch.setTouchInfo(0, 100, c.height);  // the bottom edge
        expectPoint(touch.getLocationInView(), 100, c.height);
        expectPoint(touch.getStartLocationInView(), 40, 30);
        const engine::Vec2 at = touch.getLocation();
        EXPECT_NEAR(at.x, 100, 0.05f);
        EXPECT_NEAR(at.y, 0, 0.05f);
        const engine::Vec2 start = touch.getStartLocation();
        EXPECT_NEAR(start.x, 40, 0.05f);
        EXPECT_NEAR(start.y, c.height - 30, 0.05f);
        const engine::Vec2 previous = touch.getPreviousLocation();
        EXPECT_NEAR(previous.y, c.height - 30, 0.05f);
        TearDown();
    }
}

// The window's pixels (y down) reach a touch listener as world points, the
// way a mouse click arrives from the window.
TEST_F(TouchInWindowTest, AViewTouchReachesListenersAtTheWorldPoint) {
    useWindow(1068, 600, engine::Director::Projection::_3D);
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 seen(-1, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        seen = touch->getLocation();
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    intptr_t id = 7;
    float x = 1000, y = 20;  // near the top-right corner
    director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_NEAR(seen.x, 1000, 0.05f);
    EXPECT_NEAR(seen.y, 580, 0.05f);
}

}  // namespace
