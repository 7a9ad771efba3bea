/*
 * Places and paints a round badge that registers itself as a screen overlay. The platform reads
 * its visibility, frame and colours through the overlay methods, so changing the location or
 * active flag needs no redraw call here.
 */
#include "system/gamekit/AccessPoint.h"

#include "system/foundation/OperationQueue.h"
#include "system/uikit/Application.h"

namespace gk {

namespace {

// Compares squares, which avoids a square root; a point exactly on the circle counts as inside.
bool within(double x, double y, double cx, double cy, double radius) {
    const double dx = x - cx;
    const double dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

// Registers a pointer to this object; shared() never deletes the instance, so that pointer stays
// valid.
AccessPoint::AccessPoint() { uik::addScreenOverlay(this); }

AccessPoint& AccessPoint::shared() {
    static AccessPoint* accessPoint = new AccessPoint();
    return *accessPoint;
}

// Computed from the current screen bounds on each call. On a 400 by 800 screen with origin 0,
// BottomTrailing gives x = 400 - 16 - 48 = 336 and y = 800 - 16 - 48 = 736.
uik::CGRect AccessPoint::frameInScreenCoordinates() const {
    const uik::CGRect screen = uik::Screen::mainScreen().bounds();
    const bool trailing =
        location_ == Location::TopTrailing || location_ == Location::BottomTrailing;
    const bool bottom =
        location_ == Location::BottomLeading || location_ == Location::BottomTrailing;
    const double x = trailing ? screen.origin.x + screen.size.width - kMargin - kSize
                              : screen.origin.x + kMargin;
    const double y = bottom ? screen.origin.y + screen.size.height - kMargin - kSize
                            : screen.origin.y + kMargin;
    return uik::CGRectMake(x, y, kSize, kSize);
}

// Takes a point within the badge's own square, 0 to 48 on each side, and tests from the outside
// in.
uint32_t AccessPoint::overlayColorAt(double x, double y) const {
    constexpr double kCentre = kSize / 2;
    if (!within(x, y, kCentre, kCentre, kCentre)) return 0;
    // The rim is the outer 2 points: (24, 1) lies 23 from the centre, inside 24 but outside 22.
    if (!within(x, y, kCentre, kCentre, kCentre - 2)) return 0xfff2f2f2;
    // The first bubble holding the point is the one on top.
    struct Bubble {
        double x, y, radius;
        uint32_t color;
    };
    constexpr Bubble kBubbles[] = {{30, 30, 8, 0xff4cc26a},
                                   {17, 31, 6, 0xff3a8ee6},
                                   {31, 17, 6, 0xfff4c430},
                                   {18, 18, 7, 0xff9b59d0}};
    for (const Bubble& bubble : kBubbles) {
        if (within(x, y, bubble.x, bubble.y, bubble.radius)) return bubble.color;
    }
    return 0xff2c2c30;
}

void AccessPoint::trigger(std::function<void()> handler) {
    // Set before the handler is queued, so the badge is already hidden when the handler runs.
    presentingGameCenter_ = true;
    if (handler) fnd::OperationQueue::mainQueue()->addOperation(std::move(handler));
}

void AccessPoint::resetForTesting() {
    active_ = false;
    location_ = Location::TopLeading;
    showHighlights_ = false;
    presentingGameCenter_ = false;
}

}  // namespace gk
