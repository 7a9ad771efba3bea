/*
 * Follows single focus items through focus changes, pulses, marker swaps and clicks, mostly by
 * reading back the highlight's visibility and opacity. Time comes from the fixture's clock, which
 * the tests set by hand, so each expected time and opacity is exact. The pulse and hidden-marker
 * switches are static on GVFocus and outlast a test, so tear-down puts both back before the base
 * class does its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using test::FocusItem;

class GVFocusItemTest : public test::FocusTest {
protected:
    void TearDown() override {
        GVFocus::setPulseEnabled(true);
        GVFocus::setMarkersHidden(false);
        test::FocusTest::TearDown();
    }
};

TEST_F(GVFocusItemTest, FocusChangeTellsBothItemsAndMovesTheHighlight) {
    FocusItem* a = add(0, 0, "a");
    FocusItem* b = add(100, 0, "b");
    engine::Sprite* highlight = engine::Sprite::create();
    b->setFocusSprite(highlight);
    std::vector<std::string> log;
    for (FocusItem* item : {a, b}) {
        item->setOnFocusChanged([&log](GVFocus* changed, bool gained) {
            log.push_back(dynamic_cast<FocusItem*>(changed)->getName() + (gained ? "+" : "-"));
        });
    }
    // With the pulse off the opacity stays at 255 whatever the clock says, so the check below does
    // not depend on the time.
    GVFocus::setPulseEnabled(false);
    a->focus();
    log.clear();
    // Separates the two changes by 2 s, so the time read below can only be that of b's change.
    clock += 2.0;

    b->focus();
    // Order matters: the item losing the focus is told before the one gaining it.
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "b+"}));
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(highlight->getOpacity(), 255);
    EXPECT_DOUBLE_EQ(GVFocus::getLastFocusChangeTime(), clock);

    // Focusing the item that holds the focus runs nothing.
    log.clear();
    clock += 1.0;
    b->focus();
    GVFocus::changeFocus(b, b);
    EXPECT_TRUE(log.empty());
    // Still the time of the first b->focus(), one second back.
    EXPECT_DOUBLE_EQ(GVFocus::getLastFocusChangeTime(), clock - 1.0);

    a->focus();
    EXPECT_FALSE(highlight->isVisible());
    // The callbacks hold a reference to the local log, so they are dropped before it goes out of
    // scope.
    for (FocusItem* item : {a, b}) item->setOnFocusChanged(nullptr);
}

TEST_F(GVFocusItemTest, MarkerPulsesAsATriangleWaveFromTheLastFocusChange) {
    FocusItem* item = add(0, 0);
    engine::Sprite* highlight = engine::Sprite::create();
    item->setFocusSprite(highlight);
    EXPECT_TRUE(item->isTickScheduled());
    GVFocus::setPulseEnabled(true);
    item->focus();
    const double start = clock;

    struct Case {
        double after;
        int opacity;
    };
    // The opacity falls from 255 to 153 (60%) in half a second and climbs back in the next half.
    // At 0.25 s it is halfway down, 255 - 51 = 204, and at 1.0 s it is full again.
    for (const Case& c : {Case{0.25, 204}, Case{0.5, 153}, Case{0.75, 204}, Case{1.0, 255}}) {
        SCOPED_TRACE(c.after);
        clock = start + c.after;
        // The zero delta shows that the phase comes from the clock, not from added-up frame times.
        item->updateMarker(0.0f);
        EXPECT_EQ(highlight->getOpacity(), c.opacity);
    }
    GVFocus::setPulseEnabled(false);
    // Half a second is the low point of the wave, where a running pulse would give 153.
    clock = start + 0.5;
    item->updateMarker(0.0f);
    EXPECT_EQ(highlight->getOpacity(), 255);
}

TEST_F(GVFocusItemTest, ClearingTheSpriteStopsTheTickWhileTheMarkerStays) {
    FocusItem* item = add(0, 0);
    engine::Sprite* highlight = engine::Sprite::create();
    engine::Node* marker = engine::Node::create();
    item->addChild(marker);
    item->setFocusSprite(highlight);
    item->setFocusMarker(marker);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(marker->getOpacity(), 0);
    ASSERT_TRUE(item->isTickScheduled());

    // The tick follows the sprite alone: the marker is still set, yet the tick stops.
    item->setFocusSprite(nullptr);
    EXPECT_FALSE(item->isTickScheduled());
    EXPECT_EQ(item->getFocusMarker(), marker);
    item->setFocusSprite(highlight);
    EXPECT_TRUE(item->isTickScheduled());

    // Replacing the marker takes the old one off its parent.
    item->setFocusMarker(nullptr);
    EXPECT_EQ(marker->getParent(), nullptr);
}

TEST_F(GVFocusItemTest, HidingMarkersTakesTheFocusedItemDownUntilTheNextChange) {
    FocusItem* a = add(0, 0);
    FocusItem* b = add(100, 0);
    engine::Sprite* highlight = engine::Sprite::create();
    a->setFocusSprite(highlight);
    a->focus();
    ASSERT_TRUE(highlight->isVisible());

    GVFocus::setMarkersHidden(false);  // either value takes it down
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_FALSE(a->isFocused());
    // The static focus still names a although a itself no longer counts as focused.
    EXPECT_EQ(GVFocus::getFocused(), a);

    // The focus has to leave a first, because focusing the current holder runs nothing.
    b->focus();
    a->focus();
    EXPECT_TRUE(highlight->isVisible());

    GVFocus::setMarkersHidden(true);
    b->focus();
    a->focus();
    EXPECT_FALSE(highlight->isVisible());
    for (FocusItem* item : {a, b}) item->setOnFocusChanged(nullptr);
}

TEST_F(GVFocusItemTest, BlockedItemsAndPlainClicks) {
    FocusItem* a = add(0, 0);
    FocusItem* b = add(100, 0);
    controller->setRootView(root, a, false);
    // The block is on the item being left, not on the target: b lies to the right and is free.
    a->blocked = true;
    EXPECT_EQ(a->findNeighbour(GVFocus::kRight), nullptr);
    EXPECT_EQ(GVFocus::getFocused(), a);

    // Not a widget and no click function: nothing happens.
    a->click();
    int clicks = 0;
    b->setOnClick([&clicks](GVFocus*) { ++clicks; });
    b->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GVFocusItemTest, FocusMarkerGrowth) {
    struct Case {
        const char* name;
        engine::Size size;
        float scale;
        float growth;
    };
    // The size is the mean of width and height, and the growth is size * (scale - 1). 100x30 gives
    // 65 * 0.1 = 6.5. 200x130 gives 165 * 0.01 = 1.65 at the floor. 40x40 is 25 below 65, which
    // raises the scale to 1.05 and gives 2.
    const Case cases[] = {
        {"size 65 keeps the scale", {100, 30}, 1.1f, 6.5f},
        {"large targets shrink the scale, floored at 1.01", {200, 130}, 1.05f, 1.65f},
        {"small targets grow it", {40, 40}, 1.0f, 40 * (1.0f + 25 * 0.05f / 25) - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GVFocus::focusMarkerGrowth(c.size, c.scale), c.growth, 1e-4);
    }
    EXPECT_EQ(GVFocus::createFocusMarker("no such frame", nullptr, engine::Size::ZERO, 0, 1.1f),
              nullptr);
}

}  // namespace
