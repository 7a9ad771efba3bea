// The world selector and the difficulty room as a player meets them, on a
// saved game with four wasteland stages won: the map's maps button opens
// the worlds (the wasteland's sand card and the swamp's padlock), Escape
// closes them and then opens the options, whose difficulty entry leads to
// the four bars, where a click on HARD moves the gold frame to it and the
// confirm button closes the room.

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// The world cards' parchment, the padlock's brass, the selector's picture of
// the wasteland, the HARD bar's orange and the chosen level's gold frame.
bool parchment(const unsigned char* p) { return near(p, 236, 214, 160, 12); }
bool brass(const unsigned char* p) { return near(p, 200, 160, 40, 20); }
bool hardOrange(const unsigned char* p) { return near(p, 230, 140, 40, 20); }
bool gold(const unsigned char* p) { return near(p, 250, 210, 60, 20); }

class WorldsPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(4);
    }
};

TEST_F(WorldsPlayTest, TheWorldsShowAndTheDifficultyRoomTakesHard) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The maps button at the bottom left; the HUD comes back after the
    // arrival, so a first click may come too early.
    const double h = designHeight();
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(52, h - 68);
        return waitFor(2, [&] { return windowShare(0, 0.2, 1, 0.8, parchment) > 0.05; });
    })) << "the maps button opens no world selector";
    // The strip fades in; the second card is the locked swamp's, padlock
    // at its middle (cards 262 wide, 60 apart, after a 50-point spacer).
    const auto padlock = [&](const Shot& s) { return shareIn(s, 533, h / 2 - 30, 593, h / 2 + 30, brass); };
    const auto wastelandCard = [&](const Shot& s) {
        return shareIn(s, 110, h / 2 - 200, 372, h / 2 + 200, parchment);
    };
    const Shot worlds =
        awaitShot(10, [&](const Shot& s) { return padlock(s) > 0.2 && wastelandCard(s) > 0.05; });
    keep(worlds, "worlds");
    ASSERT_GT(padlock(worlds), 0.2) << "no padlock on the swamp";
    EXPECT_GT(wastelandCard(worlds), 0.05) << "no wasteland card";

    // Escape closes the selector, then opens the options.
    key(XK_Escape);
    ASSERT_TRUE(waitFor(10, [&] { return windowShare(0, 0.2, 1, 0.8, parchment) < 0.01; }))
        << "Escape leaves the selector open";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    key(XK_Escape);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    keep(shot(), "options");
    // The options' difficulty entry, titled with the current level, stands
    // at the lower left of their general page.
    ASSERT_TRUE(waitFor(20, [&] {
        clickDesign(394, h / 2 + 173);
        return waitFor(2, [&] { return shareNow(600, h / 2 - 100, 700, h / 2 + 100, hardOrange) > 0.3; });
    })) << "the options lead to no difficulty room";
    // The gold frame's left edge beside the bar standing at `x`.
    const auto framed = [&](const Shot& s, double x) {
        return shareIn(s, x - 112, h / 2 - 100, x - 100, h / 2 + 100, gold);
    };
    // The chosen NORMAL bar is framed in gold; HARD is not yet. The room's
    // bars show before the frame is drawn.
    const Shot before = awaitShot(5, [&](const Shot& s) { return framed(s, 419) > 0.15 && framed(s, 649) < 0.05; });
    keep(before, "difficulty");
    EXPECT_GT(framed(before, 419), 0.15) << "NORMAL is not framed";
    EXPECT_LT(framed(before, 649), 0.05) << "HARD is framed before it is chosen";

    clickDesign(649, h / 2);
    const Shot after = awaitShot(5, [&](const Shot& s) { return framed(s, 649) > 0.15 && framed(s, 419) < 0.05; });
    keep(after, "hard");
    ASSERT_GT(framed(after, 649), 0.15) << "HARD is not chosen";
    EXPECT_LT(framed(after, 419), 0.05) << "NORMAL keeps its frame";

    // The confirm button below the last bar closes the room.
    clickDesign(887, h / 2 + 193);
    const bool closed = waitFor(10, [&] {
        return shareNow(600, h / 2 - 100, 700, h / 2 + 100, hardOrange) < 0.05;
    });
    keep(shot(), "confirmed");
    EXPECT_TRUE(closed) << "the confirm button leaves the difficulty room open";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
