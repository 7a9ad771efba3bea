/*
 * Checks the screen, placement and range geometry of GVUtils with worked numbers, mostly as tables
 * of cases that run through one loop and name the failing row. Device answers are tested by
 * putting up a HeadlessHost with a made-up description for the length of a block. The range tests
 * share one shape: an ellipse given by its full width, with a height of 0.7 times that width, cut
 * to a whole number. Points are compared per coordinate within a small tolerance, since the
 * results are floats.
 */
#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVUtils.h"
#include "system/uikit/HeadlessHost.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Compares x and y separately, so a failure shows which coordinate is off; the label names the
// case, as the line number is the same for all rows of a table.
void expectPoint(const Vec2& actual, const Vec2& expected, const std::string& label,
                 float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
}

}  // namespace

TEST(GVUtilsScreen, WideScreenScaleByAspect) {
    // The scale is 16:9 divided by the aspect, capped at 1: 1.7778 / 2 = 0.8889, while 4:3 would
    // give 1.33 and stays at 1. An aspect of 1.78 lies just past 16:9 and already shrinks a
    // little.
    EXPECT_FLOAT_EQ(GVUtils::wideScreenScaleForAspect(2.0f), 0.8888889f);
    EXPECT_FLOAT_EQ(GVUtils::wideScreenScaleForAspect(4.0f / 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(GVUtils::wideScreenScaleForAspect(1.78f), 1.7777778f / 1.78f);
}

TEST(GVUtilsScreen, NotchAndRoundedCornersComeFromTheDevice) {
    // A desktop has neither.
    EXPECT_FALSE(GVUtils::isNotchedScreen());
    EXPECT_FALSE(GVUtils::hasRoundedCorners());
    EXPECT_EQ(GVUtils::getNotchUiScale(), Vec2(1.0f, 1.0f));
    {
        uik::HostDescription phone;
        phone.idiom = uik::UserInterfaceIdiom::Phone;
        phone.deviceModel = "iPhone";
        phone.screenBounds = uik::CGRectMake(0, 0, 375, 812);
        phone.screenScale = 3.0;  // 2436 pixels high
        // The host lives until the end of the block, so it is gone before the tablet's host below
        // is made.
        uik::HeadlessHost host(phone);
        EXPECT_TRUE(GVUtils::isNotchedScreen());
        // Only the x scale shrinks on a notched phone; heights keep their size.
        EXPECT_EQ(GVUtils::getNotchUiScale(), Vec2(0.85f, 1.0f));
    }
    {
        // The same screen on a tablet is not a notched phone.
        uik::HostDescription tablet;
        tablet.idiom = uik::UserInterfaceIdiom::Pad;
        tablet.deviceModel = "iPad8,3";
        tablet.screenBounds = uik::CGRectMake(0, 0, 375, 812);
        tablet.screenScale = 3.0;
        uik::HeadlessHost host(tablet);
        EXPECT_FALSE(GVUtils::isNotchedScreen());
        EXPECT_TRUE(GVUtils::hasRoundedCorners());
    }
}

TEST(GVUtilsPlacement, AnchoredPositionsRoundHalvesAwayFromZero) {
    const Rect safe(0, 0, 1000, 600);
    const Rect inset(30, 20, 900, 560);
    struct Case {
        const char* name;
        Rect area;
        int flags;
        Vec2 in;
        Vec2 expected;
    };
    // Right and top measure inward from the far edges: 1000 - 10.4 = 989.6 gives 990 and 600 -
    // 20.5 = 579.5 gives 580. Left and bottom add the area's origin: 30 + 10.4 gives 40 and 20 +
    // 5.5 = 25.5 gives 26. Rounding touches only an axis that has a flag, so 7.25 passes through
    // unchanged. A half goes away from zero, -2.5 to -3.
    const Case cases[] = {
        {"right and top",
         safe,
         GVUtils::kAnchorRight | GVUtils::kAnchorTop,
         {10.4f, 20.5f},
         {990, 580}},
        {"left and bottom",
         inset,
         GVUtils::kAnchorLeft | GVUtils::kAnchorBottom,
         {10.4f, 5.5f},
         {40, 26}},
        {"right wins over left",
         inset,
         GVUtils::kAnchorLeft | GVUtils::kAnchorRight,
         {10, 7.25f},
         {920, 7.25f}},
        {"no flags keep the point", safe, 0, {10.4f, 20.5f}, {10.4f, 20.5f}},
        {"negative halves", safe, GVUtils::kAnchorLeft, {-2.5f, 0}, {-3, 0}},
    };
    for (const Case& c : cases) {
        expectPoint(GVUtils::anchorInArea(c.area, c.flags, c.in.x, c.in.y), c.expected, c.name);
    }
}

TEST(GVUtilsPlacement, MarkersClampFortyUnitsInsideTheBorder) {
    const Rect screen(0, 0, 1000, 600);
    struct Case {
        const char* name;
        Rect rect;
        Vec2 in;
        Vec2 expected;
    };
    // On this screen the limits are 40 to 960 across and 40 to 560 up. A point outside is clamped
    // on both axes, so (-5, 20) becomes (40, 40). A point already inside is still pushed to the
    // right border and keeps its height. In the offset rectangle the top is 500, so y becomes 460,
    // and x = 120 stays as it is above 40; edge plus 40 would have made it 140.
    const Case cases[] = {
        {"above, between the sides", screen, {500, 700}, {500, 560}},
        {"above, near the left corner", screen, {20, 700}, {40, 560}},
        {"above, near the right corner", screen, {990, 700}, {960, 560}},
        {"above and left", screen, {-10, 700}, {40, 560}},
        {"above and right", screen, {1100, 700}, {960, 560}},
        {"level, right", screen, {1100, 300}, {960, 300}},
        {"level, left and low", screen, {-5, 20}, {40, 40}},
        {"level, right and high", screen, {1100, 590}, {960, 560}},
        {"inside goes to the right border", screen, {500, 300}, {960, 300}},
        {"below, between the sides", screen, {500, -10}, {500, 40}},
        {"below, near the right corner", screen, {990, -10}, {960, 40}},
        {"below, near the left corner", screen, {10, -10}, {40, 40}},
        {"below and left", screen, {-10, -10}, {40, 40}},
        // The low-side limit is the plain 40, not the edge plus 40.
        {"above an offset rectangle", Rect(100, 100, 800, 400), {120, 700}, {120, 460}},
    };
    for (const Case& c : cases) {
        expectPoint(GVUtils::clampPointToRect(c.rect, c.in.x, c.in.y), c.expected, c.name);
    }
}

TEST(GVUtilsPlacement, SidesAndRows) {
    const engine::Size map(1000, 600);
    // Left and right are decided before up and down: (-1, 700) is also above the map, yet answers
    // "left". The border itself counts as inside, as (1000, 600) shows.
    EXPECT_EQ(GVUtils::getOutsideSide(-1, 700, map), "left");
    EXPECT_EQ(GVUtils::getOutsideSide(5, -1, map), "down");
    EXPECT_EQ(GVUtils::getOutsideSide(1001, 700, map), "right");
    EXPECT_EQ(GVUtils::getOutsideSide(5, 601, map), "up");
    EXPECT_EQ(GVUtils::getOutsideSide(1000, 600, map), "inside");

    // Tells where the first point lies as seen from the second, along the axis with the larger
    // distance: 10 across against 3 up gives "left", 3 across against 10 up gives "down".
    EXPECT_EQ(GVUtils::getSideOfPoint({0, 0}, {10, 3}), "left");
    EXPECT_EQ(GVUtils::getSideOfPoint({0, 0}, {-10, 3}), "right");
    EXPECT_EQ(GVUtils::getSideOfPoint({0, 0}, {3, 10}), "down");
    EXPECT_EQ(GVUtils::getSideOfPoint({0, 0}, {3, -10}), "up");

    EXPECT_EQ(GVUtils::getCenteredPositions(100, 3, 50), (std::vector<int>{50, 100, 150}));
    EXPECT_EQ(GVUtils::getCenteredPositions(100, 2, 50), (std::vector<int>{75, 125}));
    // The exact places would be -2.5 and 2.5; they come out as -3 and 2, so the step between them
    // remains exactly 5.
    EXPECT_EQ(GVUtils::getCenteredPositions(0, 2, 5), (std::vector<int>{-3, 2}));
    EXPECT_TRUE(GVUtils::getCenteredPositions(100, 0, 50).empty());
}

TEST(GVUtilsRange, PointsInsideTheRangeEllipse) {
    const Vec2 origin(0, 0);
    struct Case {
        const char* name;
        Vec2 point;
        float minimumRange;
        Vec2 minimumCentre;
        bool inside;
    };
    // The range of 200.9 is a full width, so the ellipse reaches about 100 to each side and 70 up
    // and down. A minimum range of 100 cuts out an inner ellipse reaching 50 to each side, and a
    // point on that inner border is still out. Moved to (50, 0), it spans x from 0 to 100, so 10
    // is out and -10 is in. A minimum range of 0 cuts out nothing.
    const Case cases[] = {
        {"near the right end", {99, 0}, 0, {}, true},
        {"above the 140 high ellipse", {0, 71}, 0, {}, false},
        {"on the ellipse", {0, 70}, 0, {}, true},
        {"beyond the right end", {101, 0}, 0, {}, false},
        {"inside the minimum range", {10, 0}, 100, {}, false},
        {"on the minimum range", {50, 0}, 100, {}, false},
        {"beyond the minimum range", {60, 0}, 100, {}, true},
        {"inside a moved minimum range", {10, 0}, 100, {50, 0}, false},
        {"outside a moved minimum range", {-10, 0}, 100, {50, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GVUtils::isInsideRange(origin, c.point, c.minimumRange, 200.9f, c.minimumCentre),
                  c.inside)
            << c.name;
    }
    // The same limits around a centre off the origin, which would fail if the point were not taken
    // relative to the centre.
    const Vec2 centre(300, 200);
    EXPECT_TRUE(GVUtils::isInsideRange(centre, centre + Vec2(99, 0), 0, 200, {}));
    EXPECT_FALSE(GVUtils::isInsideRange(centre, centre + Vec2(0, 71), 0, 200, {}));
}

TEST(GVUtilsRange, EllipseHeightIsTruncatedToWholeUnits) {
    // Range 15: height 10, not 10.5.
    EXPECT_TRUE(GVUtils::isInsideEllipse(15, {0, 5}, {0, 0}));
    // The height 10 reaches 5 up, so 5.2 is out; an uncut 10.5 would reach 5.25 and let it in.
    EXPECT_FALSE(GVUtils::isInsideEllipse(15, {0, 5.2f}, {0, 0}));
    // Range 30: height 21 (30 x 0.7 exactly), not 20 from a rounding error.
    EXPECT_TRUE(GVUtils::isInsideEllipse(30, {0, 10.5f}, {0, 0}));
    // Range 0 contains nothing, not even its centre.
    EXPECT_FALSE(GVUtils::isInsideEllipse(0, {0, 0}, {0, 0}));
}

TEST(GVUtilsRange, PointsOnTheEllipseByAngleFromStraightDown) {
    // The angle runs from straight down towards the right, then up: x = 100 sin(angle), y = -70
    // cos(angle). 360 must land on the point of 0 again.
    const std::pair<int, Vec2> angles[] = {
        {0, {0, -70}}, {90, {100, 0}}, {180, {0, 70}}, {270, {-100, 0}}, {360, {0, -70}}};
    for (const auto& [angle, expected] : angles) {
        expectPoint(GVUtils::pointOnRangeEllipse(angle, 200, {0, 0}), expected,
                    std::to_string(angle));
    }
    // The height comes before the width in the arguments: at 90 degrees half of 20 is added to x =
    // 5, giving 15. The line function below takes its sizes in the same order.
    expectPoint(GVUtils::pointOnEllipse(90, 50, 20, {5, 5}), {15, 5}, "given sizes");
}

TEST(GVUtilsRange, LineCrossingsRelativeToTheCentre) {
    const Vec2 centre(10, 20);
    // The two points only give the line's direction and place: they lie 50 from the centre, yet
    // the crossings are found at 100. Results leave out the centre (10, 20).
    const auto through = GVUtils::lineEllipseIntersections(140, 200, centre + Vec2(-50, 0),
                                                           centre + Vec2(50, 0), centre);
    ASSERT_EQ(through.size(), 2u);
    expectPoint(through[0], {100, 0}, "+ root first");
    expectPoint(through[1], {-100, 0}, "- root second");

    // With equal sizes the ellipse is a circle of radius 100, so each coordinate is 100 / sqrt(2).
    const auto diagonal = GVUtils::lineEllipseIntersections(200, 200, {0, 0}, {1, 1}, {0, 0});
    ASSERT_EQ(diagonal.size(), 2u);
    expectPoint(diagonal[0], {70.7107f, 70.7107f}, "diagonal");

    // A vertical line and one that misses, here at y = 100 above a reach of 70, both give an empty
    // list, so a caller can't tell them apart by the result.
    EXPECT_TRUE(GVUtils::lineEllipseIntersections(140, 200, {0, 0}, {0, 50}, {0, 0}).empty())
        << "vertical";
    EXPECT_TRUE(GVUtils::lineEllipseIntersections(140, 200, {0, 100}, {50, 100}, {0, 0}).empty())
        << "misses";
}

TEST(GVUtilsNodes, AnchorOffsetsAndPaddedQuads) {
    engine::Sprite* sprite = engine::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setTextureRect(Rect(0, 0, 50, 30));
    sprite->setAnchorPoint(Vec2(0.5f, 0.0f));
    // The anchor of (0.5, 0) on a 50 by 30 sprite lies at (25, 0). Offsetting from it adds this to
    // (5, 5), offsetting to it subtracts it, hence x = 30 and x = -20.
    expectPoint(GVUtils::getAnchorInPoints(sprite), {25, 0}, "anchor");
    expectPoint(GVUtils::offsetFromAnchor(sprite, 5, 5), {30, 5}, "from anchor");
    expectPoint(GVUtils::offsetToAnchor(sprite, 5, 5), {-20, 5}, "to anchor");

    // The paddings are left, right, top and bottom: the width is 50 + 2 + 3, the height 30 + 4 +
    // 5, and the origin moves by the left and bottom ones.
    const Rect padded = GVUtils::getPaddedQuadRect(sprite, 2, 3, 4, 5);
    EXPECT_TRUE(padded.equals(Rect(-2, -5, 55, 39)))
        << padded.origin.x << "," << padded.origin.y << " " << padded.size.width << "x"
        << padded.size.height;
    // The created sprite sits in the autorelease pool; clearing it releases the sprite here, so it
    // must not be used after this line.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
