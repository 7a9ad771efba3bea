/*
 * Checks the position, visibility and look of a floating badge that is a process-wide shared
 * object. Its frame is derived from the chosen corner and the screen bounds, its visibility from
 * the active flag together with whether Game Center is open, and its pixels from a colour function
 * in badge coordinates. Because the tests share that one object, the fixture resets it after each
 * of them.
 */
#include <gtest/gtest.h>

#include "system/gamekit/AccessPoint.h"
#include "system/uikit/Application.h"

namespace {

using Location = gk::AccessPoint::Location;

class AccessPointTest : public ::testing::Test {
protected:
    void TearDown() override { gk::AccessPoint::shared().resetForTesting(); }
};

TEST_F(AccessPointTest, ItFloatsInTheCornerItWasShownIn) {
    const uik::CGRect screen = uik::Screen::mainScreen().bounds();
    // Expected positions follow from a 48 point badge with a 16 point margin: on the far sides the
    // origin lies 16 + 48 = 64 before the edge.
    const double right = screen.origin.x + screen.size.width;
    const double bottom = screen.origin.y + screen.size.height;
    struct Case {
        Location location;
        double x, y;
    } const cases[] = {
        {Location::TopLeading, 16, 16},
        {Location::TopTrailing, right - 64, 16},
        {Location::BottomLeading, 16, bottom - 64},
        {Location::BottomTrailing, right - 64, bottom - 64},
    };
    gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
    for (const Case& c : cases) {
        accessPoint.setLocation(c.location);
        const uik::CGRect frame = accessPoint.frameInScreenCoordinates();
        EXPECT_DOUBLE_EQ(frame.origin.x, c.x) << static_cast<int>(c.location);
        EXPECT_DOUBLE_EQ(frame.origin.y, c.y) << static_cast<int>(c.location);
        EXPECT_DOUBLE_EQ(frame.size.width, 48);
        EXPECT_DOUBLE_EQ(frame.size.height, 48);
        // What is drawn and what is reported to the game must agree on the position.
        EXPECT_EQ(accessPoint.overlayFrame().origin.x, frame.origin.x);
    }
}

TEST_F(AccessPointTest, ItIsDrawnWhileActiveAndNotUnderTheGameCenterItOpened) {
    gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
    EXPECT_FALSE(accessPoint.isOverlayVisible()) << "inactive at launch";
    accessPoint.setActive(true);
    EXPECT_TRUE(accessPoint.isOverlayVisible());
    // Opening Game Center hides the badge without clearing the active flag, so closing it brings
    // the badge back with no second setActive call.
    accessPoint.trigger(nullptr);
    EXPECT_FALSE(accessPoint.isOverlayVisible()) << "Game Center covers it";
    accessPoint.closeGameCenter();
    EXPECT_TRUE(accessPoint.isOverlayVisible());
    accessPoint.setActive(false);
    EXPECT_FALSE(accessPoint.isOverlayVisible());
}

TEST_F(AccessPointTest, ItIsARoundOpaqueBadge) {
    const gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
    // The top eight bits of the colour are its alpha.
    auto alpha = [&](double x, double y) { return accessPoint.overlayColorAt(x, y) >> 24; };
    // The square's corners show the game; the disc covers it to its rim.
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {47.0, 1.0}, {1.0, 47.0}, {47.0, 47.0}}) {
        // The disc has its centre at (24, 24) and radius 24. The point (1, 1) is about 32.5 away
        // and therefore outside.
        EXPECT_EQ(alpha(x, y), 0u) << x << ", " << y;
    }
    // These points are inside: (24, 1) is 23 from the centre and (40, 40) about 22.6.
    for (const auto& [x, y] : {std::pair{24.0, 24.0}, {24.0, 1.0}, {1.0, 24.0}, {40.0, 40.0}}) {
        EXPECT_EQ(alpha(x, y), 0xffu) << x << ", " << y;
    }
    // The rim is lighter than the badge's face.
    EXPECT_NE(accessPoint.overlayColorAt(24, 0.5), accessPoint.overlayColorAt(24, 8));
}

}  // namespace
