// A tower built with the keys alone in the sample stage's build phase: Tab
// lights the archer's card, Return takes it, the arrows walk its ghost from
// the middle of the view onto a free holder, and Return builds there. The
// tower stands on the holder, the card cools down, and no ghost or ring is
// left behind where the aim started. In the campaign's second stage, where
// the holders stand by the road's bends, Return with the ghost still three
// steps short of the holder builds nothing there; walked on, it builds on
// the holder.

#include <X11/keysym.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlayThrough.h"

namespace play {
namespace {

// A holder's empty ring: its dark earth; the archer tower's stone walls.
bool holderEarth(const unsigned char* p) { return near(p, 115, 92, 66, 20); }
bool stone(const unsigned char* p) { return near(p, 158, 148, 128, 20); }
// The red cross a refused point shows for a moment.
bool refusalRed(const unsigned char* p) { return near(p, 230, 31, 26, 30); }

class KeyboardBuildPlayTest : public PlayThroughTest {
protected:
    // A press at a player's pace: the game takes one step per press, and
    // presses in quick succession as one held key. The next press waits
    // until the window has drawn two new pictures since this one's release
    // (the ghost's shimmer changes every picture), so the game has taken it.
    void press(unsigned long keysym) {
        key(keysym);
        for (int drawn = 0; drawn < 2; ++drawn) {
            const Shot last = shot();
            waitFor(5, [&] { return shot().changed(last, 0, 0, 1, 1) > 0.0; });
        }
    }
    // The keys' steps are 10 points.
    void walkGhost(double fromX, double fromY, double toX, double toY) {
        const int across = int(std::lround((toX - fromX) / 10)), down = int(std::lround((toY - fromY) / 10));
        for (int n = 0; n < std::abs(across); ++n) press(across > 0 ? XK_Right : XK_Left);
        for (int n = 0; n < std::abs(down); ++n) press(down > 0 ? XK_Down : XK_Up);
    }
    // The free holder of the stage nearest the view's middle.
    std::pair<double, double> holderNearTheMiddle(const std::string& world, int stage) {
        const std::vector<std::pair<double, double>> holders = freeHolders(world, stage);
        EXPECT_FALSE(holders.empty());
        if (holders.empty()) return {0, 0};
        const double cx = 534, cy = designHeight() / 2;
        std::pair<double, double> holder = holders.front();
        for (const auto& h : holders) {
            if (std::hypot(h.first - cx, h.second - cy) < std::hypot(holder.first - cx, holder.second - cy)) holder = h;
        }
        return holder;
    }
    // With the ghost aimed at the holder at (hx, hy), Return raises the
    // archer's tower there: its stone walls over the ring's middle, the
    // place changed since `before`; and the card cools down.
    void returnBuildsOn(double hx, double hy, const Shot& before) {
        keep(shot(), "aimed");
        key(XK_Return);
        const bool built = waitFor(15, [&] {
            const Shot s = shot();
            return shareIn(s, hx - 8, hy - 10, hx + 8, hy - 2, stone) > 0.5 &&
                   s.changed(before, (hx - 25) / 1068, (hy - 60) / designHeight(), (hx + 25) / 1068,
                             (hy + 10) / designHeight()) > 0.2;
        });
        keep(shot(), "built");
        ASSERT_TRUE(built) << "no tower on the holder";
        EXPECT_TRUE(waitFor(5, [&] { return !towerCardsReady(); })) << "the played card is not on cooldown";
    }
    // The stage up past its comic and dialogue, whose pages and lines go by
    // clicks in the middle, as a player turns them.
    bool stageComesUp(const std::function<bool()>& up) {
        return waitFor(240, [&] {
            if (up()) return true;
            clickDesign(534, 300, 0);
            return waitFor(1.5, up);
        });
    }
};

TEST_F(KeyboardBuildPlayTest, TheArrowsWalkTheGhostOntoAHolderAndReturnBuildsOnIt) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    // The first wave comes by itself a moment after the stage is up; played
    // again from the pause menu, the stage waits in its build phase for the
    // player to call the first wave.
    ASSERT_TRUE(waitFor(120, [&] { return stageShows(); })) << "the stage does not come up";
    ASSERT_NO_FATAL_FAILURE(restartFromThePauseMenu());
    waitFor(3, [&] { return !stageShows(); });
    ASSERT_TRUE(waitFor(120, [&] { return towerCardsReady(); })) << "no tower cards to build with";
    // The holder nearest the middle of the view, where the aim starts.
    const double cx = 534, cy = designHeight() / 2;
    const std::pair<double, double> holder = holderNearTheMiddle("testland", 1);
    const double hx = holder.first, hy = holder.second;
    // The restart's question and its banner gone: the field stands still.
    waitFor(10, [&] { return !moving(); });
    const Shot before = shot();
    keep(before, "before");
    EXPECT_GT(shareIn(before, hx - 12, hy - 6, hx + 12, hy + 6, holderEarth), 0.3) << "no empty holder there";

    key(XK_Tab);
    key(XK_Return);
    // The ghost turns green on the holder.
    walkGhost(cx, cy, hx, hy);
    // The archer's tower rises on the holder and the card cools down.
    ASSERT_NO_FATAL_FAILURE(returnBuildsOn(hx, hy, before));
    // Where the aim started nothing is left: the view's middle is as before.
    EXPECT_TRUE(waitFor(5, [&] {
        return shot().changed(before, (cx - 25) / 1068, (cy - 25) / designHeight(), (cx + 25) / 1068,
                              (cy + 25) / designHeight()) < 0.1;
    })) << "a ghost or a ring is left where the aim started";
    EXPECT_TRUE(programRunning());
}

TEST_F(KeyboardBuildPlayTest, InTheSecondStageReturnShortOfTheHolderBuildsNothingBesideIt) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "2", "--seed", "7"}));
    ASSERT_TRUE(stageComesUp([&] { return stageShows(); })) << "the stage does not come up after its comic and dialogue";
    // Played again from the pause menu, the stage waits in its build phase.
    ASSERT_NO_FATAL_FAILURE(restartFromThePauseMenu());
    waitFor(3, [&] { return !stageShows(); });
    ASSERT_TRUE(stageComesUp([&] { return stageShows() && towerCardsReady(); })) << "no tower cards to build with";
    const std::pair<double, double> holder = holderNearTheMiddle("wasteland", 2);
    const double hx = holder.first, hy = holder.second;
    const double cx = 534, cy = designHeight() / 2;
    waitFor(10, [&] { return !moving(); });
    const Shot before = shot();
    keep(before, "before");
    ASSERT_GT(shareIn(before, hx - 12, hy - 6, hx + 12, hy + 6, holderEarth), 0.3) << "no empty holder there";

    key(XK_Tab);
    key(XK_Return);
    // Three steps short of the holder, on the side the aim comes from.
    const double shortY = hy + (cy > hy ? 30 : -30);
    walkGhost(cx, cy, hx, shortY);
    const Shot aimedShort = shot();
    keep(aimedShort, "short");
    // Refused there: the red cross of a refused point comes up where the
    // aim stands, no tower rises, and the aim stays on to walk on.
    const double redBefore = shareIn(aimedShort, hx - 12, shortY - 12, hx + 12, shortY + 12, refusalRed);
    key(XK_Return);
    const Shot refused = awaitShot(5, [&](const Shot& s) {
        return shareIn(s, hx - 12, shortY - 12, hx + 12, shortY + 12, refusalRed) > redBefore + 0.05;
    });
    keep(refused, "refused");
    ASSERT_GT(shareIn(refused, hx - 12, shortY - 12, hx + 12, shortY + 12, refusalRed), redBefore + 0.05)
        << "Return short of the holder was not refused";
    EXPECT_LT(shareIn(refused, hx - 8, shortY - 10, hx + 8, shortY - 2, stone), 0.2) << "a tower stands beside the holder";
    walkGhost(hx, shortY, hx, hy);
    ASSERT_NO_FATAL_FAILURE(returnBuildsOn(hx, hy, before));
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
