// A tower built with the keys alone in the sample stage's build phase: Tab
// lights the archer's card, Return takes it, the arrows walk its ghost from
// the middle of the view onto a free holder, and Return builds there. The
// tower stands on the holder, the card cools down, and no ghost or ring is
// left behind where the aim started.

#include <X11/keysym.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PlayThrough.h"

namespace play {
namespace {

// A holder's empty ring: its dark earth; the archer tower's stone walls.
bool holderEarth(const unsigned char* p) { return near(p, 115, 92, 66, 20); }
bool stone(const unsigned char* p) { return near(p, 158, 148, 128, 20); }

class KeyboardBuildPlayTest : public PlayThroughTest {};

TEST_F(KeyboardBuildPlayTest, TheArrowsWalkTheGhostOntoAHolderAndReturnBuildsOnIt) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    // The first wave comes by itself a moment after the stage is up; played
    // again from the pause menu, the stage waits in its build phase for the
    // player to call the first wave.
    ASSERT_TRUE(waitFor(120, [&] { return stageShows(); })) << "the stage does not come up";
    ASSERT_NO_FATAL_FAILURE(restartFromThePauseMenu());
    waitFor(3, [&] { return !stageShows(); });
    ASSERT_TRUE(waitFor(120, [&] { return towerCardsReady(); })) << "no tower cards to build with";
    const std::vector<std::pair<double, double>> holders = freeHolders("testland", 1);
    ASSERT_FALSE(holders.empty());
    // The holder nearest the middle of the view, where the aim starts.
    const double cx = 534, cy = designHeight() / 2;
    std::pair<double, double> holder = holders.front();
    for (const auto& h : holders) {
        if (std::hypot(h.first - cx, h.second - cy) < std::hypot(holder.first - cx, holder.second - cy)) holder = h;
    }
    const double hx = holder.first, hy = holder.second;
    // The restart's question and its banner gone: the field stands still.
    waitFor(10, [&] { return !moving(); });
    const Shot before = shot();
    keep(before, "before");
    EXPECT_GT(shareIn(before, hx - 12, hy - 6, hx + 12, hy + 6, holderEarth), 0.3) << "no empty holder there";

    key(XK_Tab);
    key(XK_Return);
    // The keys' steps are 10 points; the ghost turns green on the holder.
    // A press at a player's pace: the game takes one step per press, and
    // presses in quick succession as one held key.
    const auto press = [&](unsigned long keysym) {
        key(keysym);
        waitFor(0.25, [] { return false; });
    };
    const int across = int(std::lround((hx - cx) / 10)), down = int(std::lround((hy - cy) / 10));
    for (int n = 0; n < std::abs(across); ++n) press(across > 0 ? XK_Right : XK_Left);
    for (int n = 0; n < std::abs(down); ++n) press(down > 0 ? XK_Down : XK_Up);
    waitFor(1, [] { return false; });
    keep(shot(), "aimed");
    key(XK_Return);

    // The archer's tower rises on the holder, its stone walls over the
    // ring's middle, and the card cools down.
    const bool built = waitFor(15, [&] {
        const Shot s = shot();
        return shareIn(s, hx - 8, hy - 10, hx + 8, hy - 2, stone) > 0.5 &&
               s.changed(before, (hx - 25) / 1068, (hy - 60) / designHeight(), (hx + 25) / 1068,
                         (hy + 10) / designHeight()) > 0.2;
    });
    const Shot after = shot();
    keep(after, "built");
    ASSERT_TRUE(built) << "no tower on the holder";
    EXPECT_TRUE(waitFor(5, [&] { return !towerCardsReady(); })) << "the played card is not on cooldown";
    // Where the aim started nothing is left: the view's middle is as before.
    EXPECT_TRUE(waitFor(5, [&] {
        return shot().changed(before, (cx - 25) / 1068, (cy - 25) / designHeight(), (cx + 25) / 1068,
                              (cy + 25) / designHeight()) < 0.1;
    })) << "a ghost or a ring is left where the aim started";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
