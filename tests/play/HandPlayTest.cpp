// The card hand seen through the window while the sample stage plays: the
// hero's card with its health bar at the bottom left, the tactic row raised
// once the first wave fights, and the tower row raised again when the next
// build phase comes. There the keyboard plays a card: Tab brings the focus
// onto the hand, Return selects the focused archer's card and a click on
// the grass builds its tower; in the next fight the same keys take the
// guards' card, the arrows aim it and Return sends the guards.

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

// Card faces by their field colour: the archer's tower card blue, the
// soldier's card green (grey while it waits for its first cooldown), the
// hero's card gold with a green bar.
// Exact enough that the grass (red 69 and more, blue 67 and less) does not
// pass for it.
bool soldierCard(const unsigned char* p) {
    const bool green = std::abs(p[0] - 61) <= 6 && std::abs(p[1] - 168) <= 10 && std::abs(p[2] - 77) <= 6;
    const bool grey = std::abs(p[0] - p[1]) < 8 && std::abs(p[1] - p[2]) < 8 && p[0] > 50;
    return green || grey;
}
// A card's field once it is playable, not grey.
bool coloured(const unsigned char* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40;
}
bool heroGold(const unsigned char* p) { return p[0] > 170 && p[1] > 130 && p[1] < 190 && p[2] < 80; }
bool healthGreen(const unsigned char* p) {
    return std::abs(p[0] - 82) < 15 && std::abs(p[1] - 183) < 15 && std::abs(p[2] - 27) < 15;
}

class HandPlayTest : public PlayThroughTest {
protected:
    // A strip of design points (from the top left) as shares of the window,
    // which shows the 1068 x 600 design whole at its launch size.
    double stripShare(double x, double y, double width, double height,
                      bool (*test)(const unsigned char*)) {
        return windowShare(x / 1068, y / designHeight(), (x + width) / 1068,
                           (y + height) / designHeight(), test);
    }
    // Each card's field shows in a strip above its picture, 97 to 101
    // points above the screen's bottom: the archer's at x 466, the
    // soldier's at 381 (first of the four tactics), the hero's at 34.
    double bottom(double up) const { return designHeight() - up; }
    bool towerRowUp() { return stripShare(466, bottom(101), 52, 4, towerBlue) > 0.6; }
    // The share of a square of design points that differs from `before`.
    double changedAround(const Shot& before, double x, double y, double half) {
        return shot().changed(before, (x - half) / 1068, (y - half) / designHeight(),
                              (x + half) / 1068, (y + half) / designHeight());
    }
    // The oil counter's white digits, right of the gold in the counters'
    // box at the top left.
    bool oilChanged(const Shot& before) {
        return shot().changed(before, 184.0 / 1068, 31.0 / designHeight(), 214.0 / 1068,
                              44.0 / designHeight()) > 0.02;
    }
    bool tacticRowUp() { return stripShare(381, bottom(101), 52, 4, soldierCard) > 0.6; }
};

TEST_F(HandPlayTest, TheHandShowsTheHeroAndSwapsItsRowsWithThePhases) {
    // The game's clock runs twice as fast: the waves are watched until they
    // have passed, and every step awaits what it needs on screen.
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7", "--speed", "2"}));
    ASSERT_TRUE(waitFor(90, [&] { return stripShare(34, bottom(101), 52, 4, heroGold) > 0.6; }))
        << "no hero card at the bottom left";
    // Its health bar is drawn over the card, not with it.
    EXPECT_TRUE(waitFor(10, [&] { return stripShare(30, bottom(19), 50, 2, healthGreen) > 0.6; }))
        << "the hero card has no health bar";

    // The first wave fights: the tactic cards rise where only the map was.
    ASSERT_TRUE(waitFor(120, [&] { return tacticRowUp(); })) << "the tactic row does not rise";
    keep(shot(), "fight");
    EXPECT_TRUE(waitFor(30, [&] { return !towerRowUp(); })) << "the tower row stays up in the fight";

    // Once the wave has passed, the build phase raises the tower cards again
    // and takes the tactic cards down.
    ASSERT_TRUE(waitFor(420, [&] { return towerRowUp(); })) << "the tower row does not come back";
    keep(shot(), "build");
    EXPECT_TRUE(waitFor(30, [&] { return !tacticRowUp(); })) << "the tactic row stays up";

    // The keyboard: Tab lights the first card of the raised row, the
    // archer's; Return selects it and a click on the grass beside the road
    // builds its tower there. The next wave comes after a fixed countdown:
    // should it come before the tower stands (on a busy machine), the play
    // waits for the next build phase, while a failure within one stands.
    const double x = 400, y = 222;
    int waves = 1;  // the waves that have come so far
    bool built = false;
    while (true) {
        const Shot unfocused = shot();
        key(XK_Tab);
        const bool lit = waitFor(5, [&] { return changedAround(unfocused, 492, bottom(60), 40) > 0.05; });
        if (lit) {
            keep(shot(), "focused");
            key(XK_Return);
            const Shot before = shot();
            clickDesign(x, y);
            built = waitFor(10, [&] { return changedAround(before, x, y, 30) > 0.2; });
        }
        if (built || !tacticRowUp() || waves == 2) {
            ASSERT_TRUE(lit) << "Tab lights no card";
            break;
        }
        ++waves;
        ASSERT_TRUE(waitFor(420, [&] { return towerRowUp(); })) << "the tower row does not come back";
    }
    EXPECT_TRUE(built) << "no tower where the selected card was played";
    EXPECT_TRUE(waitFor(5, [&] { return stripShare(466, bottom(101), 52, 4, towerBlue) < 0.3; }))
        << "the played card is not on cooldown";
    keep(shot(), "keyboard-built");

    // The next fight: Tab lights the soldier's card, the first tactic; a
    // step right the guards' (20 oil, what the stage starts with). Return
    // takes it once it has come off its first cooldown, the arrows aim it
    // at the grass and Return sends the guards there. On a busy machine a fast fight may end
    // before the keys have landed: the play then waits for the next fight,
    // the stage's last, while a failure during a fight stands.
    const auto guardsPlayable = [&] { return stripShare(466, bottom(101), 52, 4, coloured) > 0.6; };
    const double sx = 640, sy = 300;
    bool sent = false;
    for (int fight = waves + 1; fight <= 3 && !sent; ++fight) {
        SCOPED_TRACE("fight " + std::to_string(fight));
        ASSERT_TRUE(waitFor(420, [&] { return tacticRowUp(); })) << "the tactic row does not rise again";
        ASSERT_TRUE(waitFor(60, [&] { return guardsPlayable() || !tacticRowUp(); }))
            << "the guards' card stays grey";
        if (!tacticRowUp()) continue;
        const Shot aimed = shot();
        key(XK_Tab);
        key(XK_Right);
        key(XK_Return);
        const bool taken = waitFor(5, [&] { return changedAround(aimed, 492, bottom(60), 40) > 0.05; });
        if (!taken && !tacticRowUp()) continue;
        ASSERT_TRUE(taken) << "Return does not take the guards' card";
        // The aim starts where the mouse was last (the archer's click) and
        // the arrows move it 10 points a press; Return sends the guards.
        const Shot beforeSoldiers = shot();
        for (int press = 0; press < int((sx - x) / 10); ++press) key(XK_Right);
        for (int press = 0; press < int((sy - y) / 10); ++press) key(XK_Down);
        keep(shot(), "keyboard-aim");
        key(XK_Return);
        sent = waitFor(10, [&] { return oilChanged(beforeSoldiers); });
        if (!sent && tacticRowUp()) break;
    }
    EXPECT_TRUE(sent) << "Return did not play the aimed card: no oil paid";
    keep(shot(), "keyboard-guards");
}

}  // namespace
}  // namespace play
