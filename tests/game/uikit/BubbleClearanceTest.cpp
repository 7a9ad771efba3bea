#include <gtest/gtest.h>

#include <vector>

#include "game/uikit/BubbleClearance.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A 1068 × 600 window and a 170 × 60 bubble, placed where its lesson puts
// it; the margin is 6 points.
TEST(BubbleClearanceTest, TheLeastMoveLeavesTheBubbleInsideTheWindowAndOffWhatItMustNotCover) {
    const Rect window(0, 0, 1068, 600);
    struct Case {
        const char* what;
        Rect box;
        std::vector<Rect> keepClear;
        Vec2 shift;
    };
    const Case cases[] = {
        {"inside and clear: it stays", Rect(400, 300, 170, 60), {Rect(100, 100, 40, 40)}, Vec2(0, 0)},
        {"past the right edge", Rect(950, 300, 170, 60), {}, Vec2(-58, 0)},
        {"past the left and the top edges", Rect(-9, 560, 170, 60), {}, Vec2(15, -26)},
        // Wider than the window, its left edge stays inside.
        {"wider than the window", Rect(-100, 300, 1200, 60), {}, Vec2(106, 0)},
        // Over its target's top: the shortest way off is up.
        {"over its target", Rect(400, 300, 170, 60), {Rect(470, 270, 40, 40)}, Vec2(0, 16)},
        // Over a tower at its left end: off to the right.
        {"over a tower at its end", Rect(400, 300, 170, 60), {Rect(380, 280, 40, 100)}, Vec2(26, 0)},
        // The step off the tower lands on the target: one more step up
        // clears both.
        {"off one onto the other", Rect(400, 300, 170, 60), {Rect(380, 250, 40, 160), Rect(420, 280, 160, 40)},
         Vec2(26, 26)},
        // Against the window's top the step up is taken back inside: the
        // bubble goes below what it must not cover.
        {"against the top edge", Rect(400, 520, 170, 60), {Rect(380, 540, 210, 40)}, Vec2(0, -46)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 shift = bubble_clearance::shiftFor(c.box, window, c.keepClear);
        const Rect moved(c.box.origin + shift, c.box.size);
        if (c.box.size.width < window.size.width) {
            EXPECT_GE(moved.getMinX(), 6.0f);
            EXPECT_LE(moved.getMaxX(), 1062.0f);
        }
        EXPECT_GE(moved.getMinY(), 6.0f);
        EXPECT_LE(moved.getMaxY(), 594.0f);
        for (const Rect& r : c.keepClear) {
            const bool apart = moved.getMaxX() + 6 <= r.getMinX() || r.getMaxX() + 6 <= moved.getMinX() ||
                               moved.getMaxY() + 6 <= r.getMinY() || r.getMaxY() + 6 <= moved.getMinY();
            EXPECT_TRUE(apart) << "covers " << r.getMinX() << "," << r.getMinY();
        }
        EXPECT_FLOAT_EQ(shift.x, c.shift.x);
        EXPECT_FLOAT_EQ(shift.y, c.shift.y);
    }
}

// With nowhere clear of everything it must not cover, the bubble still
// stands inside the window.
TEST(BubbleClearanceTest, WithNoClearPlaceTheBubbleStaysInsideTheWindow) {
    const Rect window(0, 0, 1068, 600);
    const Vec2 shift = bubble_clearance::shiftFor(Rect(1000, 300, 170, 60), window, {Rect(-50, -50, 1200, 700)});
    EXPECT_FLOAT_EQ(shift.x, -108.0f);
    EXPECT_FLOAT_EQ(shift.y, 0.0f);
}

}  // namespace
