/*
 * Finds a small move that brings a tooltip's box inside the window and off a list of rectangles,
 * then applies it. `keepClear` is the entry point: it measures the box and the window in the
 * coordinates of the tooltip's parent, adds the target's square to the list and lets `shiftFor`
 * search. The rectangles passed in must use those same coordinates, which `boundsIn` can provide.
 */
#include "game/uikit/BubbleClearance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVUITooltip.h"

namespace bubble_clearance {

using engine::Rect;
using engine::Vec2;

namespace {

Rect moved(const Rect& r, const Vec2& by) { return Rect(r.origin + by, r.size); }

// The comparisons are strict, so a gap of exactly `kMargin` counts as clear. With `a` ending at 94
// and `b` starting at 100, 100 - 6 < 94 is false; a step that lands right at the margin thus
// settles the matter.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() + kMargin && b.getMinX() - kMargin < a.getMaxX() &&
           a.getMinY() < b.getMaxY() + kMargin && b.getMinY() - kMargin < a.getMaxY();
}

// The move along one axis that brings [low, high] inside [from, to].
float inside(float low, float high, float from, float to) {
    // The low edge is tested first and wins when the range is too long: [0, 120] into [6, 94]
    // moves by 6 and sticks out at the high end.
    if (low < from || high - low > to - from) return from - low;
    if (high > to) return to - high;
    return 0.0f;
}

// Returns the whole shift from the original box, not just the correction, so results can be
// compared by length.
Vec2 intoWindow(const Rect& box, const Vec2& shift, const Rect& window) {
    const Rect b = moved(box, shift);
    return shift + Vec2(inside(b.getMinX(), b.getMaxX(), window.getMinX() + kMargin, window.getMaxX() - kMargin),
                        inside(b.getMinY(), b.getMaxY(), window.getMinY() + kMargin, window.getMaxY() - kMargin));
}

const Rect* firstOverlap(const Rect& box, const std::vector<Rect>& keepClear) {
    for (const Rect& r : keepClear) {
        // Empty rectangles are skipped, so the result of `boundsIn` for a node without a parent
        // blocks nothing.
        if (r.size.width > 0 && r.size.height > 0 && overlaps(box, r)) return &r;
    }
    return nullptr;
}

}  // namespace

Vec2 shiftFor(const Rect& box, const Rect& window, const std::vector<Rect>& keepClear) {
    // A few rounds of stepping off whatever the box covers, each of the four
    // ways, each step taken back inside the window: the shortest move that
    // ends clear of everything wins.
    constexpr int kRounds = 3;
    const Vec2 start = intoWindow(box, Vec2::ZERO, window);
    std::vector<Vec2> tried{start};
    std::vector<Vec2> frontier{start};
    bool found = false;
    Vec2 best = start;
    // The extra pass only tests the candidates of the third step and adds no more, so a shift
    // combines at most three steps.
    for (int round = 0; round <= kRounds && !frontier.empty(); ++round) {
        std::vector<Vec2> next;
        for (const Vec2& shift : frontier) {
            const Rect b = moved(box, shift);
            const Rect* covered = firstOverlap(b, keepClear);
            if (covered == nullptr) {
                // A clear shift is not stepped from again. On equal lengths the one found first
                // stays.
                if (!found || shift.length() < best.length()) best = shift;
                found = true;
                continue;
            }
            if (round == kRounds) continue;
            // Left, right, down and up, each just past the margin. For a box spanning 20 to 70
            // over a rectangle from 60 to 80, the left step is 60 - 6 - 70 = -16 and the right
            // step 80 + 6 - 20 = 66.
            const Vec2 steps[] = {
                Vec2(covered->getMinX() - kMargin - b.getMaxX(), 0), Vec2(covered->getMaxX() + kMargin - b.getMinX(), 0),
                Vec2(0, covered->getMinY() - kMargin - b.getMaxY()), Vec2(0, covered->getMaxY() + kMargin - b.getMinY())};
            for (const Vec2& step : steps) {
                const Vec2 candidate = intoWindow(box, shift + step, window);
                // Being taken back inside the window often leads to a spot already tried; dropping
                // those within half a point keeps the search from circling.
                const bool seen = std::any_of(tried.begin(), tried.end(), [&](const Vec2& t) {
                    return t.distance(candidate) < 0.5f;
                });
                if (seen) continue;
                tried.push_back(candidate);
                next.push_back(candidate);
            }
        }
        frontier = std::move(next);
    }
    // Still the starting shift when nothing was clear, so the box is at least fitted to the
    // window.
    return best;
}

Rect around(const Vec2& point, float reach) { return Rect(point.x - reach, point.y - reach, 2 * reach, 2 * reach); }

Rect boundsIn(engine::Node* node, engine::Node* space) {
    if (node == nullptr || space == nullptr || node->getParent() == nullptr) return Rect();
    const Rect b = node->getBoundingBox();
    engine::Node* parent = node->getParent();
    // All four corners are converted because a rotation between the two spaces can make any of
    // them the outermost.
    const Vec2 corners[] = {Vec2(b.getMinX(), b.getMinY()), Vec2(b.getMaxX(), b.getMinY()),
                            Vec2(b.getMinX(), b.getMaxY()), Vec2(b.getMaxX(), b.getMaxY())};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 p = space->convertToNodeSpace(parent->convertToWorldSpace(corners[i]));
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect windowIn(engine::Node* space) {
    engine::Director* director = engine::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 low = space->convertToNodeSpace(origin);
    const Vec2 high = space->convertToNodeSpace(origin + Vec2(visible.width, visible.height));
    // The minimum and absolute values keep the size positive even if the space is mirrored.
    return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y));
}

Rect boxOf(const GVUITooltip* tip) {
    engine::ui::Scale9Sprite* box = tip != nullptr ? tip->getBox() : nullptr;
    if (box == nullptr) return Rect();
    const Rect b = box->getBoundingBox();
    const Vec2 at = tip->getPosition();
    // Only the tooltip's position is added, not its current scale, so a pop-in under way does not
    // alter the result.
    return Rect(at.x + b.getMinX(), at.y + b.getMinY(), b.size.width, b.size.height);
}

void keepClear(GVUITooltip* tip, const Vec2& target, std::vector<Rect> keepClear) {
    if (tip == nullptr || tip->getParent() == nullptr) return;
    const Rect box = boxOf(tip);
    if (box.size.width <= 0) return;
    // The list is a copy, so the caller's stays as it was. With the default reach and margin the
    // box ends up 16 points from the target along at least one axis, if room is found.
    keepClear.push_back(around(target));
    const Vec2 shift = shiftFor(box, windowIn(tip->getParent()), keepClear);
    if (shift.x == 0 && shift.y == 0) return;
    tip->setPosition(tip->getPosition() + shift);
    // Comes after the move, since the target now lies in a different direction from the bubble.
    tip->placeAt(target.x, target.y, 0);
}

}  // namespace bubble_clearance
