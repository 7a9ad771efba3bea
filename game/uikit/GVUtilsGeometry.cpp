/*
 * Answers questions about screen shape, works out where interface elements and markers go, and
 * does the ellipse arithmetic for ranges. Screen values are read afresh from the director, its
 * view or the device on each call and nothing is cached; without a view the sizes count as zero
 * and the scale functions fall back to fixed values. Ranges are ellipses 0.7 times as high as they
 * are wide, and the range tests and the points on a range's edge share that one height rule. The
 * random point functions draw from the shared stream, so the number of calls affects later draws.
 * A few small helpers for anchors, sprite bounds and drawn rectangles complete it.
 */
#include <array>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/base/SaturatingCast.h"
#include "engine/platform/GLView.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVUtils.h"
#include "system/uikit/Application.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Slightly above 16:9 (1.7777778), so that a plain 16:9 screen does not count as wide through
// rounding.
constexpr float kWideAspect = 1.78f;
constexpr float kDesignAspect = 1.7777778f;
constexpr float kBorderMargin = 40.0f;

engine::GLView* view() {
    return engine::Director::getInstance()->getOpenGLView();
}

Size frameSize() {
    engine::GLView* glView = view();
    return glView ? glView->getFrameSize() : Size();
}

Size designSize() {
    engine::GLView* glView = view();
    return glView ? glView->getDesignResolutionSize() : Size();
}

// Native screen heights in pixels of the phones with a notch.
constexpr std::array<int, 7> kNotchedHeights = {1792, 2436, 2532, 2556, 2688, 2778, 2796};

// Rounds halves away from zero.
float roundAway(float value) {
    return std::round(value);
}

// The height of the ellipse of a range of width w: int(w x 0.7), computed
// exactly so that a width such as 30 gives 21, not 20.
int ellipseHeight(int width) {
    // Widened to 64 bits because a range may be saturated to the largest int, and seven times that
    // would overflow.
    return static_cast<int>(static_cast<int64_t>(width) * 7 / 10);
}

// Points on the edge count as inside. A zero half-axis holds no point: the division gives infinity
// or NaN, and both fail the comparison.
bool insideEllipse(float halfWidth, float halfHeight, const Vec2& point, const Vec2& centre) {
    const float dx = (point.x - centre.x) / halfWidth;
    const float dy = (point.y - centre.y) / halfHeight;
    return dx * dx + dy * dy <= 1.0f;
}

}  // namespace

// ---- Screen shape and scales ----

std::pair<float, float> GVUtils::getFrameAspect() {
    // Without a usable frame height the design aspect stands in, which makes the scale 1 and
    // avoids dividing by zero.
    const Size frame = frameSize();
    if (frame.height <= 0.0f) return {kDesignAspect, frame.height};
    return {frame.width / frame.height, frame.height};
}

// Shrinks the interface on screens wider than the design: an aspect of 2.0 gives about 0.89, while
// anything below 1.78 stays at 1.
float GVUtils::wideScreenScaleForAspect(float aspect) {
    return aspect < kWideAspect ? 1.0f : kDesignAspect / aspect;
}

float GVUtils::getWideScreenScale() {
    return wideScreenScaleForAspect(getFrameAspect().first);
}

bool GVUtils::isNarrowAspect() {
    return getFrameAspect().first < kWideAspect;
}

bool GVUtils::isUltraWideScreen() {
    return getFrameAspect().first >= 2.0f;
}

// Frame pixels per design unit, by width alone: a 2048 wide frame over a 1024 wide design gives 2.
float GVUtils::getDesignToFrameScale() {
    const Size design = designSize();
    return design.width > 0.0f ? frameSize().width / design.width : 1.0f;
}

// Compares the safe area's height with the height the visible width would have at the frame's
// proportions, less the safe area's lower offset. With 1024 visible units on a 2048 x 1536 frame
// that height is 768, so a safe area 768 high starting at 0 gives 1.
float GVUtils::getViewportScale() {
    const Size frame = frameSize();
    const Rect safe = engine::Director::getInstance()->getSafeAreaRect();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    if (frame.width <= 0.0f) return 1.0f;
    const float denominator = visible.width * frame.height / frame.width - safe.origin.y;
    return denominator != 0.0f ? safe.size.height / denominator : 1.0f;
}

float GVUtils::getScreenDiagonalInches() {
    const Size frame = frameSize();
    // Asked of the device each time (not the engine's cached density), so a
    // change of device reads right at once.
    float base = 160.0f;
    switch (uik::Device::currentDevice().userInterfaceIdiom()) {
        case uik::UserInterfaceIdiom::Pad: base = 132.0f; break;
        case uik::UserInterfaceIdiom::Phone: base = 163.0f; break;
        default: break;
    }
    // Base density times the screen's scale gives pixels per inch. A pad at scale 2 has 264, so a
    // 2048 x 1536 frame measures about 9.7 inches.
    const float density = base * static_cast<float>(uik::Screen::mainScreen().scale());
    if (density <= 0.0f) return 0.0f;
    const float w = frame.width / density;
    const float h = frame.height / density;
    return std::sqrt(w * w + h * h);
}

// Narrows only the horizontal scale on notched phones; the height is unchanged.
engine::Vec2 GVUtils::getNotchUiScale() {
    return isNotchedScreen() ? Vec2(0.85f, 1.0f) : Vec2(1.0f, 1.0f);
}

bool GVUtils::hasRoundedCorners() { return isRoundedCornerTablet(); }

// Matches the height exactly against the list, so a phone with any other height counts as having
// no notch until it is added there. For example, 844 points at scale 3 give 2532, which is listed.
bool GVUtils::isNotchedScreen() {
    if (uik::Device::currentDevice().userInterfaceIdiom() != uik::UserInterfaceIdiom::Phone) {
        return false;
    }
    const uik::Screen& screen = uik::Screen::mainScreen();
    const int nativeHeight = static_cast<int>(screen.bounds().size.height * screen.scale());
    for (int height : kNotchedHeights) {
        if (nativeHeight == height) return true;
    }
    return false;
}

// ---- Placement ----

engine::Rect GVUtils::getAnchorArea() {
    engine::Director* director = engine::Director::getInstance();
    // Tested before the general tablet case, so that these devices get the design rectangle
    // whatever isTablet says. Other tablets use the window, and the rest the safe area, which
    // keeps elements clear of cut-outs.
    if (hasRoundedCorners()) {
        const Size design = designSize();
        return Rect(0.0f, 0.0f, design.width, design.height);
    }
    if (GVPlatform::isTablet()) {
        const Size win = director->getWinSize();
        return Rect(0.0f, 0.0f, win.width, win.height);
    }
    return director->getSafeAreaRect();
}

engine::Vec2 GVUtils::getAnchoredPosition(int flags, float x, float y) {
    return anchorInArea(getAnchorArea(), flags, x, y);
}

// For an anchored axis, x or y is the inset from that edge: with a right edge at 1024,
// kAnchorRight and x = 30 give 994. Right wins over left and top over bottom if both are set. An
// axis without a flag keeps its value, unrounded.
engine::Vec2 GVUtils::anchorInArea(const Rect& area, int flags, float x, float y) {
    Vec2 position(x, y);
    if (flags & kAnchorRight) {
        position.x = roundAway(area.getMaxX() - x);
    } else if (flags & kAnchorLeft) {
        position.x = roundAway(x + area.getMinX());
    }
    if (flags & kAnchorTop) {
        position.y = roundAway(area.getMaxY() - y);
    } else if (flags & kAnchorBottom) {
        position.y = roundAway(y + area.getMinY());
    }
    return position;
}

// Moves the marker of an off-screen point to just inside the rectangle's border, 40 units in. The
// three cases are above, level with and below the rectangle.
engine::Vec2 GVUtils::clampPointToRect(const Rect& rect, float x, float y) {
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMinY();
    const float top = rect.getMaxY();
    const float m = kBorderMargin;
    const bool between = left < x && x < right;
    // The low-side limits below are the plain margin, not the edge plus
    // the margin: markers are kept clear of the screen's own corner.
    if (y > top) {
        float clampedX = right - m;
        if (x < left) {
            clampedX = left + m;
        } else if (between) {
            clampedX = x < m ? m : (x > right - m ? right - m : x);
        }
        return Vec2(clampedX, top - m);
    }
    // Level with the rectangle, a point goes to the left margin only if it lies left of it, and
    // otherwise to the right one. In a 1000 x 600 area at the origin, (1200, 300) becomes (960,
    // 300).
    if (y > bottom) {
        const float clampedX = x < left ? left + m : right - m;
        const float clampedY = y < m ? m : (y > top - m ? top - m : y);
        return Vec2(clampedX, clampedY);
    }
    float clampedX = x;
    if (x < left) {
        clampedX = left + m;
    } else if (!between || (x >= m && x > right - m)) {
        clampedX = right - m;
    } else if (x < m) {
        clampedX = m;
    }
    return Vec2(clampedX, bottom + m);
}

// The first match wins, so a point off a corner gets one name: (-5, -5) is "left", not "down".
// Points exactly on the border are inside.
std::string GVUtils::getOutsideSide(float x, float y, const Size& mapSize) {
    if (x < 0.0f) return "left";
    if (y < 0.0f) return "down";
    if (x > mapSize.width) return "right";
    if (y > mapSize.height) return "up";
    return "inside";
}

// Tells on which side of b the point a lies, with y pointing up. The larger difference decides and
// a tie goes to the horizontal: a = (0, 0) and b = (10, 3) give "left". Equal points give "right".
std::string GVUtils::getSideOfPoint(const Vec2& a, const Vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (std::fabs(dy) > std::fabs(dx)) return dy > 0.0f ? "down" : "up";
    return dx > 0.0f ? "left" : "right";
}

// Spreads the positions evenly about the centre: centre 100, count 4 and spacing 30 give 55, 85,
// 115 and 145. A half is floored, so centre 0, count 2 and spacing 5 give -3 and 2.
std::vector<int> GVUtils::getCenteredPositions(int centre, int count, int spacing) {
    std::vector<int> positions;
    if (count < 1) return positions;
    int position = engine::truncateSaturating<int>(
        std::floor(static_cast<double>(centre) - static_cast<double>(spacing) * (count - 1) / 2.0));
    for (int i = 0; i < count; ++i) {
        positions.push_back(position);
        position += spacing;
    }
    return positions;
}

// Gives a unit vector. The node's position is used as it stands, so it must be in the same
// coordinates as the design size; null counts as the origin.
engine::Vec2 GVUtils::directionToScreenCentre(const engine::Node* node) {
    const Size design = designSize();
    const Vec2 middle(design.width / 2.0f, design.height / 2.0f);
    const Vec2 from = node ? node->getPosition() : Vec2();
    const float dx = middle.x - from.x;
    const float dy = middle.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A node on the centre has no direction, and dividing by its distance would give NaN. It gets
    // a random unit vector instead, at the cost of one draw from the shared stream.
    if (distance > 2e-37f) return Vec2(dx / distance, dy / distance);
    return randomPointsOnArc(1, 0, 6, 1.0f, Vec2())[0];
}

// ---- Range shapes ----

bool GVUtils::isInsideEllipse(int range, const Vec2& point, const Vec2& centre) {
    return insideEllipse(static_cast<float>(range) / 2.0f,
                         static_cast<float>(ellipseHeight(range)) / 2.0f, point, centre);
}

// True inside the outer ellipse but outside the inner dead zone, whose edge is itself excluded. A
// minimumCentre of (0, 0) means "use centre", so a dead zone cannot be placed at the origin apart
// from the range. Fractions of both ranges are dropped.
bool GVUtils::isInsideRange(const Vec2& centre, const Vec2& point, float minimumRange, float range,
                            const Vec2& minimumCentre) {
    if (minimumRange > 0.0f) {
        const bool noOwnCentre = minimumCentre.x == 0.0f && minimumCentre.y == 0.0f;
        if (isInsideEllipse(engine::truncateSaturating<int>(minimumRange), point,
                            noOwnCentre ? centre : minimumCentre)) {
            return false;
        }
    }
    return isInsideEllipse(engine::truncateSaturating<int>(range), point, centre);
}

engine::Vec2 GVUtils::pointOnRangeEllipse(int angle, int range, const Vec2& centre) {
    return pointOnEllipse(angle, ellipseHeight(range), range, centre);
}

// Degrees run from the lowest point, with y up: 0 is the bottom, 90 the right and 180 the top. A
// range of 200 is 140 high, so angle 0 about the origin gives (0, -70). Note that height comes
// before width.
engine::Vec2 GVUtils::pointOnEllipse(int angle, int height, int width, const Vec2& centre) {
    const double t = (angle - 90) * M_PI / 180.0;
    return Vec2(static_cast<float>(centre.x + std::cos(t) * width / 2.0),
                static_cast<float>(centre.y + std::sin(t) * height / 2.0));
}

// Treats a and b as an endless line, so the points found need not lie between them. They are
// returned relative to the centre, not in the coordinates of a and b.
std::vector<engine::Vec2> GVUtils::lineEllipseIntersections(int height, int width, const Vec2& a,
                                                            const Vec2& b, const Vec2& centre) {
    std::vector<Vec2> points;
    const double ax = a.x - centre.x, ay = a.y - centre.y;
    const double bx = b.x - centre.x, by = b.y - centre.y;
    if (bx == ax) return points;  // vertical: no slope
    const double k = (by - ay) / (bx - ax);
    const double n = ay - k * ax;
    const double semiA = width / 2.0;
    const double semiB = height / 2.0;
    const double t = semiA * semiA * k * k + semiB * semiB;
    // Where the line misses the ellipse this is the root of a negative number, so NaN; the finite
    // test below then drops both points. A tangent gives the same point twice.
    const double u = std::sqrt(t - n * n);
    for (const double sign : {1.0, -1.0}) {
        const double x = (-semiA * semiA * k * n + sign * semiA * semiB * u) / t;
        const double y = (semiB * semiB * n + sign * semiA * semiB * k * u) / t;
        if (std::isfinite(x) && std::isfinite(y)) {
            points.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return points;
}

std::vector<engine::Vec2> GVUtils::randomPointsInCircle(int count, float radius,
                                                        const Vec2& centre) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        // Each point takes two draws, angle first and distance second; swapping them would change
        // the points a given random stream produces.
        const double angle = drawRandom() * 2.0 * M_PI / kRandomMax;
        // The square root spreads the points evenly over the area.
        const double distance = std::sqrt(static_cast<double>(drawRandom()) / kRandomMax) * radius;
        points.emplace_back(static_cast<float>(centre.x + distance * std::cos(angle)),
                            static_cast<float>(centre.y + distance * std::sin(angle)));
    }
    return points;
}

// Angles are in radians and each point takes one draw. All points lie at the full radius, none
// nearer the centre.
std::vector<engine::Vec2> GVUtils::randomPointsOnArc(int count, int firstAngle, int lastAngle,
                                                     float radius, const Vec2& centre) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(drawRandom()) / kRandomMax;
        const double angle = lastAngle + u * (lastAngle - firstAngle);
        points.emplace_back(static_cast<float>(centre.x + radius * std::cos(angle)),
                            static_cast<float>(centre.y + radius * std::sin(angle)));
    }
    return points;
}

// ---- Nodes ----

engine::Vec2 GVUtils::getAnchorInPoints(const engine::Node* node) {
    const Vec2& anchor = node->getAnchorPoint();
    const Size& size = node->getContentSize();
    return Vec2(anchor.x * size.width, anchor.y * size.height);
}

engine::Vec2 GVUtils::offsetFromAnchor(const engine::Node* node, float x, float y) {
    const Vec2 anchor = getAnchorInPoints(node);
    return Vec2(x + anchor.x, y + anchor.y);
}

// The inverse of offsetFromAnchor while the node's size and anchor stay the same.
engine::Vec2 GVUtils::offsetToAnchor(const engine::Node* node, float x, float y) {
    const Vec2 anchor = getAnchorInPoints(node);
    return Vec2(x - anchor.x, y - anchor.y);
}

// Spans the sprite's quad from its bottom left to its top right corner. Padding on the left or
// bottom also shifts the origin, so that the opposite edge stays in place; negative padding
// shrinks the rectangle.
engine::Rect GVUtils::getPaddedQuadRect(const engine::Sprite* sprite, float left, float right,
                                        float top, float bottom) {
    const engine::TexturedQuad& quad = sprite->getQuad();
    const engine::Vec3& bl = quad.bl.vertices;
    const engine::Vec3& tr = quad.tr.vertices;
    return Rect(bl.x - left, bl.y - bottom, tr.x - bl.x + left + right, tr.y - bl.y + top + bottom);
}

engine::DrawNode* GVUtils::createSolidRect(float x, float y, float width, float height,
                                           const engine::Color4F& color) {
    engine::DrawNode* node = engine::DrawNode::create(2.0f);
    if (!node) return nullptr;
    // Drawn from the node's own origin and placed by the node's position, so that moving the node
    // moves the rectangle.
    node->drawSolidRect(Vec2(0.0f, 0.0f), Vec2(width, height), color);
    node->setPosition(Vec2(x, y));
    return node;
}

// The rectangle removes itself from its parent once the duration has passed, so do not rely on the
// returned pointer after that without retaining it.
engine::DrawNode* GVUtils::createTimedSolidRect(float x, float y, float width, float height,
                                                const engine::Color4F& color, float duration) {
    engine::DrawNode* node = createSolidRect(x, y, width, height, color);
    if (!node) return nullptr;
    node->setCascadeOpacityEnabled(true);
    node->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(duration),
                                                           engine::RemoveSelf::create()));
    return node;
}
