// The card hand seen through the window while the sample stage plays: the
// hero's card with its health bar at the bottom left, the tactic row raised
// once the first wave fights, and the tower row raised again when the next
// build phase comes.

#include <cstdlib>

#include "PlayThrough.h"

namespace play {
namespace {

// Card faces by their field colour: the archer's tower card blue, the
// soldier's card green (grey while it waits for its first cooldown), the
// hero's card gold with a green bar.
bool towerBlue(const unsigned char* p) { return p[2] > 150 && p[2] > p[1] + 60 && p[0] < 110; }
// Exact enough that the grass (red 69 and more, blue 67 and less) does not
// pass for it.
bool soldierCard(const unsigned char* p) {
    const bool green = std::abs(p[0] - 61) <= 6 && std::abs(p[1] - 168) <= 10 && std::abs(p[2] - 77) <= 6;
    const bool grey = std::abs(p[0] - p[1]) < 8 && std::abs(p[1] - p[2]) < 8 && p[0] > 50;
    return green || grey;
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
        return shot().share(x / 1068, y / designHeight(), (x + width) / 1068,
                            (y + height) / designHeight(), test);
    }
    // Each card's field shows in a strip above its picture, 97 to 101
    // points above the screen's bottom: the archer's at x 466, the
    // soldier's at 338 (first of the five tactics), the hero's at 34.
    double bottom(double up) const { return designHeight() - up; }
    bool towerRowUp() { return stripShare(466, bottom(101), 52, 4, towerBlue) > 0.6; }
    bool tacticRowUp() { return stripShare(338, bottom(101), 52, 4, soldierCard) > 0.6; }
};

TEST_F(HandPlayTest, TheHandShowsTheHeroAndSwapsItsRowsWithThePhases) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stripShare(34, bottom(101), 52, 4, heroGold) > 0.6; }))
        << "no hero card at the bottom left";
    EXPECT_GT(stripShare(30, bottom(19), 50, 2, healthGreen), 0.6) << "the hero card has no health bar";

    // The first wave fights: the tactic cards rise where only the map was.
    ASSERT_TRUE(waitFor(120, [&] { return tacticRowUp(); })) << "the tactic row does not rise";
    keep(shot(), "fight");
    EXPECT_TRUE(waitFor(30, [&] { return !towerRowUp(); })) << "the tower row stays up in the fight";

    // Once the wave has passed, the build phase raises the tower cards again
    // and takes the tactic cards down.
    ASSERT_TRUE(waitFor(420, [&] { return towerRowUp(); })) << "the tower row does not come back";
    keep(shot(), "build");
    EXPECT_TRUE(waitFor(30, [&] { return !tacticRowUp(); })) << "the tactic row stays up";
}

}  // namespace
}  // namespace play
