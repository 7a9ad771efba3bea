// Playing a tower card as a person would: the archer's card dragged from
// the hand onto the grass beside the road in the build phase after the
// first wave. The tower stands where the card was let go, the card comes
// back on cooldown and the gold counter changes; a tap on the tower opens
// its menu with its range ring, and two taps on its sell button give the
// gold back in the same wave.

#include <cstdlib>
#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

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
        return windowShare(x / 1068, y / designHeight(), (x + width) / 1068,
                           (y + height) / designHeight(), test);
    }
    double archerBlue() { return strip(466, bottom(101), 52, 4, towerBlue); }
    // The hand is in with its tower row raised: the player may build.
    bool readyToBuild() {
        return archerBlue() > 0.6 && strip(34, bottom(101), 52, 4, heroGold) > 0.6;
    }
    // The gold figure right of its coin; the oil counter follows it when the
    // hand holds a card paid in oil.
    bool goldChanged(const Shot& before) {
        return shot().changed(before, 118.0 / 1068, 20.0 / designHeight(), 160.0 / 1068,
                              44.0 / designHeight()) > 0.02;
    }
    // A region of design points as shares of the window.
    double changedAround(const Shot& before, double x, double y, double half) {
        return changedAround(shot(), before, x, y, half);
    }
    double changedAround(const Shot& now, const Shot& before, double x, double y, double half) const {
        return now.changed(before, (x - half) / 1068, (y - half) / designHeight(), (x + half) / 1068,
                           (y + half) / designHeight());
    }

    // The second stage: its four tactic cards stand at 407 to 662, 85
    // apart; the rain of fire is the third, the cluster strike the fourth.
    static constexpr double kRainX = 577, kClusterX = 662;
    // The share of a card's field, in its strip above the picture, whose
    // pixels pass `test`.
    double cardShare(double centreX, bool (*test)(const unsigned char*)) {
        return strip(centreX - 26, bottom(101), 52, 4, test);
    }
    static bool clusterTeal(const unsigned char* p) { return near(p, 31, 148, 153, 20); }
    static bool rainOrange(const unsigned char* p) { return near(p, 230, 120, 26, 25); }
    bool clusterReady() { return cardShare(kClusterX, clusterTeal) > 0.6; }
    // The oil counter's white digits, right of the gold in the counters'
    // box at the top left.
    static bool digitWhite(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
    // Two digits drawn from the font's atlas at two pixels a point, shrunk
    // to the window's one: a few white pixels in the counter's dark pill,
    // which shows none without them.
    bool oilShows() { return strip(184, 31, 30, 13, digitWhite) > 0.02; }
    // A new enemy's button (the first stands 50 points from the right edge,
    // 114 from the top) and the enemy's card in the middle, by their light
    // face.
    static bool notificationFace(const unsigned char* p) { return near(p, 237, 224, 189, 13); }
    bool enemyButtonShows() { return strip(1068 - 80, 88, 60, 52, notificationFace) > 0.12; }
    // The next button stands 63 points below the first.
    bool secondButtonShows() { return strip(1068 - 80, 151, 60, 52, notificationFace) > 0.12; }
    bool enemyCardShows() { return strip(534 - 344, 230, 30, 140, notificationFace) > 0.6; }
    bool oilChanged(const Shot& before) {
        return shot().changed(before, 184.0 / 1068, 31.0 / designHeight(), 214.0 / 1068,
                              44.0 / designHeight()) > 0.02;
    }
};

TEST_F(CardPlayTest, TheArchersCardBuildsItsTowerWhichSellsBackInTheSameWave) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    // The first wave comes at once; the build phase after it leaves time to
    // build. The tower row goes down for the fight and comes back up. On a
    // loaded machine the raised row before the first wave can come and go
    // between two screenshots: then the fight is already on.
    if (waitFor(90, [&] { return readyToBuild(); })) {
        ASSERT_TRUE(waitFor(60, [&] { return archerBlue() < 0.3; })) << "the first wave does not come";
    }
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
    // The sell button below the tower beside the move button (the stage
    // announced its relocation tip when the wave started), the two power-up
    // buttons above it, and the tower's range ring around it: the pale rim
    // of its lower half on the grass, between those buttons. They come in
    // one after another.
    const auto rimAround = [&](const Shot& s) {
        return s.share((x - 60) / 1068, (y - 32) / designHeight(), (x + 55) / 1068, (y + 14) / designHeight(),
                       ringRim);
    };
    const Shot menu = awaitShot(3, [&](const Shot& s) {
        return changedAround(s, closed, 365, 250, 12) > 0.3 && changedAround(s, closed, 425, 250, 12) > 0.3 &&
               changedAround(s, closed, 352, 138, 15) > 0.3 && changedAround(s, closed, 436, 138, 15) > 0.3 &&
               rimAround(s) > 3 * rimAround(closed) + 0.01;
    });
    keep(menu, "menu");
    EXPECT_GT(changedAround(menu, closed, 365, 250, 12), 0.3) << "no sell button";
    EXPECT_GT(changedAround(menu, closed, 425, 250, 12), 0.3) << "no move button";
    EXPECT_GT(changedAround(menu, closed, 352, 138, 15), 0.3) << "no first power-up button";
    EXPECT_GT(changedAround(menu, closed, 436, 138, 15), 0.3) << "no second power-up button";
    EXPECT_GT(rimAround(menu), 3 * rimAround(closed) + 0.01) << "no range ring around the tower";
    const Shot built = shot();
    clickDesign(365, 250);
    // Armed, the button shows the refund above it.
    waitFor(3, [&] { return changedAround(built, 395, 226, 20) > 0.2; });
    keep(shot(), "sell-armed");
    clickDesign(365, 250);
    EXPECT_TRUE(waitFor(5, [&] { return goldChanged(built); })) << "no refund on the counter";
    keep(shot(), "sold");
}

// The wasteland's second stage, past its comic and opening dialogue, whose
// first wave is on the road as it comes up. The hand holds cards paid in
// oil, so the oil counter shows beside the gold. The cluster strike (20
// oil, all the stage starts with) waits out its first cooldown; dragged
// onto the grunts it strikes them and the oil counter drops, the map
// staying in sight around the aim's light, and the rain of fire beside it
// (25) stays grey on the oil left. Then the new enemy's button opens its
// card, and the button below it moves up.
TEST_F(CardPlayTest, InTheSecondStageTheFireCardDraggedOntoTheGruntsIsPaidInOil) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "2", "--seed", "7"}));
    // Pages and lines go by clicks in the middle, as a player turns them.
    ASSERT_TRUE(waitFor(240, [&] {
        if (stageShows()) return true;
        clickDesign(534, 300, 0);
        return waitFor(1.5, [&] { return stageShows(); });
    })) << "the stage does not come up after its comic and dialogue";
    ASSERT_TRUE(waitFor(30, [&] { return oilShows(); })) << "no oil counter beside the gold";
    keep(shot(), "stage");

    ASSERT_TRUE(waitFor(120, [&] { return clusterReady(); })) << "the cluster strike never comes ready";
    // The grunts: what moves most on the map between two shots.
    double gx = 0, gy = 0;
    ASSERT_TRUE(waitFor(60, [&] { return busiestSpot(gx, gy); })) << "no grunts on the road";
    const Shot beforeStrike = shot();
    keep(beforeStrike, "aim");
    // While it is aimed, the map away from the light is darkened, never
    // blacked out: the player still sees where the enemies are.
    const double farX = gx > 534 ? 150 : 918;
    dragDesign(kClusterX, bottom(60), gx, gy, [&] {
        const Shot aiming = shot();
        keep(aiming, "aiming");
        EXPECT_LT(shareIn(aiming, farX - 100, 150, farX + 100, 350,
                          [](const unsigned char* p) { return near(p, 0, 0, 0, 10); }),
                  0.5)
            << "the map outside the aim's light is black";
    });
    EXPECT_TRUE(waitFor(10, [&] { return oilChanged(beforeStrike); })) << "the oil counter did not drop";
    EXPECT_TRUE(waitFor(10, [&] { return cardShare(kClusterX, clusterTeal) < 0.3; }))
        << "the played card is not on cooldown";
    keep(shot(), "struck");
    // The strike took its 20 oil, and the oil income pays a few drops at a
    // time: the rain of fire beside it (25) cannot be paid. Having no limit,
    // it keeps its colours all the same; a drop would be refused.
    // The hand comes back from its dimming while the strike lands: await it.
    EXPECT_TRUE(waitFor(10, [&] { return cardShare(kRainX, rainOrange) > 0.7; }))
        << "the unlimited rain of fire is greyed for want of oil";


    // Last, the new enemy's button opens its card: a text the bundle lacks
    // for it shows in the program's log and fails the scenario. Closed, it
    // leaves, and the button below it (the tip on moving towers) moves up
    // into its place.
    ASSERT_TRUE(waitFor(60, [&] { return enemyButtonShows(); })) << "no button for the new enemy";
    ASSERT_TRUE(waitFor(20, [&] { return secondButtonShows(); })) << "no second button below it";
    clickDesign(1068 - 50, 114);
    ASSERT_TRUE(waitFor(20, [&] { return enemyCardShows(); })) << "the new enemy shows no card";
    keep(shot(), "enemy-card");
    clickDesign(534 - 350 + 659, 300 + 130 - 221);
    ASSERT_TRUE(waitFor(20, [&] { return !enemyCardShows(); })) << "the new enemy's card stays";
    EXPECT_TRUE(waitFor(20, [&] { return enemyButtonShows() && !secondButtonShows(); }))
        << "the next button does not move up";
}

}  // namespace
}  // namespace play
