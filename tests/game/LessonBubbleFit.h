/*
 * Supplies test helpers that hold a lesson tooltip's box against the window and the counters of
 * the HUD. A node's content box is first turned into a world rectangle, so boxes from different
 * branches of the scene can be compared. The tooltip's rectangle is then grown by a margin before
 * any edge is checked.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/hud/GVGameHud.h"
#include "game/uikit/GVUITooltip.h"

namespace test {

// A node's box in world points.
inline engine::Rect worldRect(engine::Node* node) {
    // Two opposite corners carry the scales and offsets of the node and its parents into the
    // result; that describes the box exactly as long as nothing on the way is rotated.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Strict comparisons: a box ending at x = 100 and one starting at x = 100 touch but do not
// overlap.
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// A stage lesson's bubble lies inside the window and clear of each of the
// stage's counters (the lives, the gold and the wave counter); its pulse
// swells it by 2 % at most.
inline void expectBubbleClearOfCounters(GVUITooltip* bubble, GVGameHud* hud, const engine::Size& window) {
    // A failed ASSERT returns from this helper alone; the calling test runs on.
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(hud, nullptr);
    const engine::Rect box = worldRect(bubble->getBox());
    const float swell = box.size.width * 0.02f;
    // The margin comes from the width and is used on all four sides: a box 300 wide gets 6 points
    // left, right, above and below.
    const engine::Rect swollen(box.getMinX() - swell, box.getMinY() - swell, box.size.width + 2 * swell,
                               box.size.height + 2 * swell);
    EXPECT_GE(swollen.getMinX(), 0.0f) << "past the window's left edge";
    EXPECT_LE(swollen.getMaxX(), window.width) << "past the window's right edge";
    EXPECT_GE(swollen.getMinY(), 0.0f) << "past the window's bottom";
    EXPECT_LE(swollen.getMaxY(), window.height) << "past the window's top";
    for (engine::Sprite* panel : {hud->getLivesContainer(), hud->getResourcesContainer(), hud->getWaveContainer()}) {
        ASSERT_NE(panel, nullptr);
        const engine::Rect counter = worldRect(panel);
        EXPECT_FALSE(overlap(swollen, counter))
            << "over the counter at " << counter.getMinX() << "," << counter.getMinY() << " (box "
            << box.getMinX() << "," << box.getMinY() << " " << box.size.width << "x" << box.size.height << ")";
    }
}

}  // namespace test
