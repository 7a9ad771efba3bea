#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Touch.h"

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

}  // namespace
