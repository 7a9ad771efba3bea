// Health bars: the fill follows the value, the bar fades in when hurt and
// out when whole, and it draws over its unit.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "RendererTestSupport.h"
#include "UnitTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/renderer/Renderer.h"
#include "game/units/GVHealthBar.h"

namespace units_test {
namespace {

using render_test::Pixel;

// Gives the bar an explicit 40 x 4 size in place of one derived from the size argument.
const ValueMap kCustom{{"width", Value(40)}, {"height", Value(4)}};

class GVHealthBarTest : public UnitTest {
protected:
    // Runs the scene's frames (and so the bar's actions) for `seconds`.
    void run(float seconds) {
        // Time is summed in floats, so rounding can add a frame. The tests therefore wait a little
        // longer than a fade lasts when they need its end.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) director->mainLoop(1.0f / 60.0f);
    }
    // The bar has to be in the running scene, or the Director's frames would not advance its
    // fades.
    GVHealthBar* bar(int maximum, int current) {
        GVHealthBar* made = GVHealthBar::create(maximum, current, 4, kCustom, Vec2(5, 5));
        scene->addChild(made);
        return made;
    }
};

// Follows one bar through its whole cycle: hidden when new, faded in by damage, left alone by a
// change while visible, faded out when full. Each step starts from the state the step before it
// left, so their order matters.
TEST_F(GVHealthBarTest, TheFillFollowsTheValueAndTheBarFadesInAndOut) {
    GVHealthBar* health = bar(200, 200);
    EXPECT_FALSE(health->isVisible()) << "a new bar is hidden";
    EXPECT_EQ(health->getOpacity(), 0);

    health->setHealth(200, true);
    EXPECT_FALSE(health->isVisible()) << "full health keeps it hidden";

    // 50 of 200 scales the fill to 0.25 in width only; its height stays.
    health->setHealth(50, true);
    EXPECT_FLOAT_EQ(health->getFill()->getScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(health->getFill()->getScaleY(), 1.0f);
    EXPECT_TRUE(health->isVisible());
    run(0.1f);
    EXPECT_GT(health->getOpacity(), 0);
    EXPECT_LT(health->getOpacity(), 255) << "halfway through the 0.2 s fade-in";
    // Together with the 0.1 s before, this passes the end of the 0.2 s fade-in.
    run(0.15f);
    EXPECT_EQ(health->getOpacity(), 255);

    // 120 is still below the maximum and the fade-in has ended, so no action may be running on the
    // bar. A fade restarted at each hit would make it flicker.
    health->setHealth(120, true);
    EXPECT_EQ(health->getActionManager()->getNumberOfRunningActionsInTarget(health), 0u)
        << "a visible bar starts no new fade";

    // The bar is still visible right after the call, because hiding it has to wait for the
    // fade-out to end.
    health->setHealth(200, true);
    EXPECT_TRUE(health->isVisible());
    run(0.35f);
    EXPECT_FALSE(health->isVisible()) << "faded out over 0.3 s and hidden";

    // Without show-hide only the fill changes.
    health->setHealth(100, false);
    EXPECT_FALSE(health->isVisible());
    EXPECT_FLOAT_EQ(health->getFill()->getScaleX(), 0.5f);
}

// Dividing 0 by 0 gives NaN, which would spoil the fill's transform, so a maximum of 0 has to be
// handled as an empty bar.
TEST_F(GVHealthBarTest, ABarWithoutMaximumShowsEmpty) {
    GVHealthBar* health = bar(0, 0);
    health->setHealth(0, true);
    EXPECT_FALSE(std::isnan(health->getFill()->getScaleX()));
    EXPECT_FLOAT_EQ(health->getFill()->getScaleX(), 0.0f);
}

// With an equal maximum the call returns without taking the new current value: 40 is ignored and
// 100 stays. When the maximum differs, as with 150, both values are taken.
TEST_F(GVHealthBarTest, TheSameMaximumChangesNothing) {
    GVHealthBar* health = bar(100, 100);
    health->setMaxHealth(100, 40);
    EXPECT_FLOAT_EQ(health->getCurrent(), 100.0f);
    health->setMaxHealth(150, 40);
    EXPECT_FLOAT_EQ(health->getMaximum(), 150.0f);
    EXPECT_FLOAT_EQ(health->getCurrent(), 40.0f);
}

// A point on the canvas is 6 + 0.9 times the unit's own coordinate. Canvas (10, 13) is about (4.4,
// 7.8) in the unit, inside the bar's left half; (20, 13) is about (15.6, 7.8), in its right half;
// (10, 21) is about (4.4, 16.7), on the body above the bar.
TEST_F(GVHealthBarTest, AHurtUnitsBarDrawsOverItsBody) {
    // A 20 x 20 blue body at (6, 6), scaled 0.9 like every unit; its bar
    // (16 x 4, from (2, 6) to (18, 10) in the unit) over the lower middle.
    const ValueMap lifeBar{
        {"x", Value(10)},
        {"y", Value(8)},
        {"size", Value(4)},
        {"custom_size", Value(ValueMap{{"width", Value(16)}, {"height", Value(4)}})}};
    GVUnit* unit =
        make({{"health", Value(100)}, {"life_bar", Value(lifeBar)}}, 1, 0, 1, Vec2(6, 6));
    unit->setTextureRect(engine::Rect(0, 0, 20, 20));
    // With the anchor at the corner, the unit's own origin lies exactly at (6, 6), which the
    // sampled points rely on.
    unit->setAnchorPoint(Vec2::ZERO);
    unit->setColor(engine::Color3B(0, 0, 255));
    layer->addChild(unit);
    ASSERT_NE(unit->getHealthBar(), nullptr);
    // Half health ends the fill at x 10 in the unit, between the two points sampled on the bar.
    unit->setHealth(50);
    // Waits out the 0.2 s fade-in; a bar still partly transparent would mix with the blue body and
    // miss the expected colours.
    run(0.3f);
    ASSERT_EQ(unit->getHealthBar()->getOpacity(), 255);

    render_test::Bytes pixels;
    render_test::Canvas canvas(32, 32);
    pixels = canvas.frame(unit);
    // Later frames of the scene draw to the screen again, not to the canvas.
    render_test::waitForGpu();
    render_test::renderer()->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, nullptr,
                                             nullptr);
    EXPECT_TRUE(render_test::near(canvas.at(pixels, 10, 13), Pixel{82, 183, 27, 255}))
        << "the green fill over the left half";
    EXPECT_TRUE(render_test::near(canvas.at(pixels, 20, 13), Pixel{191, 37, 37, 255}))
        << "the red bar over the right half";
    EXPECT_TRUE(render_test::near(canvas.at(pixels, 10, 21), Pixel{0, 0, 255, 255}))
        << "the body above the bar";
}

// A new level with a larger maximum (a tower's upgrade, a card's level)
// carries the bar along: once healed back to full the bar hides again.
TEST_F(GVHealthBarTest, ALevelThatRaisesTheMaximumLeavesABarThatHidesWhenFull) {
    // The health list holds one value per level, so level 2 raises the maximum from 100 to 150.
    const ValueMap lifeBar{{"x", Value(10)}, {"y", Value(8)}, {"size", Value(4)}};
    GVUnit* unit = make({{"health", Value(engine::ValueVector{Value(100), Value(150)})}, {"life_bar", Value(lifeBar)}},
                        1);
    layer->addChild(unit);
    ASSERT_NE(unit->getHealthBar(), nullptr);
    unit->setLevel(2, 2);
    ASSERT_EQ(unit->getMaxHealth(), 150);
    EXPECT_FLOAT_EQ(unit->getHealthBar()->getMaximum(), 150.0f);
    // 130 lies above the old maximum and below the new one, so a bar that still measured against
    // 100 would show up here.
    unit->setHealth(130);
    run(0.3f);
    EXPECT_TRUE(unit->getHealthBar()->isVisible());
    unit->setHealth(150);
    run(0.35f);
    EXPECT_FALSE(unit->getHealthBar()->isVisible()) << "full at the new maximum";
}

// With a width of 20 and the anchor in the middle, the unit's anchor is at x 10. The configured
// offset of 10 puts the bar at 10 + 10 = 20, and mirrored at 10 - 10 = 0.
TEST_F(GVHealthBarTest, TheBarKeepsItsSideOfTheUnitWhenItTurns) {
    const ValueMap lifeBar{{"x", Value(10)}, {"y", Value(8)}, {"size", Value(4)}};
    GVUnit* unit = make({{"health", Value(100)}, {"life_bar", Value(lifeBar)}});
    unit->setTextureRect(engine::Rect(0, 0, 20, 20));
    unit->setAnchorPoint(Vec2(0.5f, 0.0f));
    ASSERT_NE(unit->getHealthBar(), nullptr);
    const float y = unit->getHealthBar()->getPositionY();
    // Turning first and then turning back also shows that the mirrored position is undone rather
    // than added up.
    for (const auto& [flipped, x] : std::vector<std::pair<bool, float>>{{true, 0.0f}, {false, 20.0f}}) {
        unit->setFlippedX(flipped);
        EXPECT_FLOAT_EQ(unit->getHealthBar()->getPositionX(), x) << flipped;
        EXPECT_FLOAT_EQ(unit->getHealthBar()->getPositionY(), y) << flipped;
    }
}

}  // namespace
}  // namespace units_test
