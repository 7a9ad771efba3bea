// Playing a tower card as a person would: the archer's card dragged from
// the hand onto the grass beside the road in the build phase after the
// first wave. The tower stands where the card was let go, the card comes
// back on cooldown and the gold counter changes; a tap on the tower opens
// its menu with its range ring, and two taps on its sell button give the
// gold back in the same wave.

#include "PlayThrough.h"

namespace play {
namespace {

bool towerBlue(const unsigned char* p) { return p[2] > 150 && p[2] > p[1] + 60 && p[0] < 110; }
bool heroGold(const unsigned char* p) { return p[0] > 170 && p[1] > 130 && p[1] < 190 && p[2] < 80; }
// The pale rim of a range ring, drawn see-through over the grass: the grass
// whitened (the grass itself is much darker in red and blue).
bool ringRim(const unsigned char* p) {
    return p[0] > 115 && p[0] < 180 && p[1] > 170 && p[1] < 220 && p[2] > 105 && p[2] < 160;
}

class CardPlayTest : public PlayThroughTest {
protected:
    double bottom(double up) const { return designHeight() - up; }
    // The archer's card field, in a strip above its picture (design points
    // from the top left; the window shows the design whole).
    double strip(double x, double y, double width, double height,
                 bool (*test)(const unsigned char*)) {
        return shot().share(x / 1068, y / designHeight(), (x + width) / 1068,
                            (y + height) / designHeight(), test);
    }
    double archerBlue() { return strip(466, bottom(101), 52, 4, towerBlue); }
    // The hand is in with its tower row raised: the player may build.
    bool readyToBuild() {
        return archerBlue() > 0.6 && strip(34, bottom(101), 52, 4, heroGold) > 0.6;
    }
    bool goldChanged(const Shot& before) {
        return shot().changed(before, 140.0 / 1068, 20.0 / designHeight(), 200.0 / 1068,
                              44.0 / designHeight()) > 0.02;
    }
    // A region of design points as shares of the window.
    double changedAround(const Shot& before, double x, double y, double half) {
        return shot().changed(before, (x - half) / 1068, (y - half) / designHeight(),
                              (x + half) / 1068, (y + half) / designHeight());
    }
};

TEST_F(CardPlayTest, TheArchersCardBuildsItsTowerWhichSellsBackInTheSameWave) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    // The first wave comes at once; the build phase after it leaves time to
    // build. The tower row goes down for the fight and comes back up. On a
    // loaded machine the raised row before the first wave can come and go
    // between two screenshots: then the fight is already on.
    if (waitFor(90, [&] { return readyToBuild(); }))
        ASSERT_TRUE(waitFor(60, [&] { return archerBlue() < 0.3; })) << "the first wave does not come";
    ASSERT_TRUE(waitFor(240, [&] { return readyToBuild(); })) << "no build phase after the wave";
    const Shot before = shot();
    keep(before, "before");

    // Grass above the road, beside the middle holder: in reach of the road.
    const double x = 400, y = 222;
    dragDesign(492, bottom(60), x, y);
    ASSERT_TRUE(waitFor(10, [&] { return changedAround(before, x, y, 30) > 0.2; }))
        << "no tower where the card was let go";
    // The gold counter at the top left shows less gold.
    EXPECT_TRUE(waitFor(5, [&] { return goldChanged(before); })) << "the gold counter did not change";
    // The card in the hand now waits out its cooldown behind a dark veil.
    EXPECT_TRUE(waitFor(5, [&] { return archerBlue() < 0.3; })) << "the card is not on cooldown";
    keep(shot(), "built");
    // Far from the drop the map is as it was (the card did not land twice).
    EXPECT_LT(changedAround(before, 900, 250, 40), 0.1);

    // The tower's menu: a tap on the tower; its sell button below the tower
    // takes two taps, and the refund shows on the gold counter.
    // The build phase is short on a slow machine: each step waits only for
    // what it needs to see.
    const Shot closed = shot();
    clickDesign(x, y - 10);
    waitFor(3, [&] {
        return changedAround(closed, 365, 250, 12) > 0.3 && changedAround(closed, 436, 138, 15) > 0.3;
    });
    keep(shot(), "menu");
    // The sell button below the tower beside the move button (the stage
    // announced its relocation tip when the wave started), the two power-up
    // buttons above it.
    EXPECT_GT(changedAround(closed, 365, 250, 12), 0.3) << "no sell button";
    EXPECT_GT(changedAround(closed, 425, 250, 12), 0.3) << "no move button";
    EXPECT_GT(changedAround(closed, 352, 138, 15), 0.3) << "no first power-up button";
    EXPECT_GT(changedAround(closed, 436, 138, 15), 0.3) << "no second power-up button";
    // The tower's range ring around it: the pale rim of its lower half on
    // the grass, between the power-up buttons above and the sell and move
    // buttons below.
    const auto rimAround = [&](const Shot& s) {
        return s.share((x - 60) / 1068, (y - 32) / designHeight(), (x + 55) / 1068, (y + 14) / designHeight(),
                       ringRim);
    };
    EXPECT_GT(rimAround(shot()), 3 * rimAround(closed) + 0.01) << "no range ring around the tower";
    const Shot built = shot();
    clickDesign(365, 250);
    // Armed, the button shows the refund above it.
    waitFor(3, [&] { return changedAround(built, 395, 226, 20) > 0.2; });
    keep(shot(), "sell-armed");
    clickDesign(365, 250);
    EXPECT_TRUE(waitFor(5, [&] { return goldChanged(built); })) << "no refund on the counter";
    keep(shot(), "sold");
}

}  // namespace
}  // namespace play
