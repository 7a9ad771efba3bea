// A tower's power fired by a tap: the map dragged to bring the quake tower
// into view, the ready arrow awaited over it, and the tower tapped while the
// first wave's grunts are still far down the road. The blow has nothing to
// hit: the red ellipse of its range shows and the power stays ready.

#include "PlayThrough.h"

namespace play {
namespace {

// The ready arrow's gold body.
bool arrowGold(const unsigned char* p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 100; }

// The rim of the red range ellipse.
bool rangeRed(const unsigned char* p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }

class PowerPlayTest : public PlayThroughTest {
protected:
    // After the drag below, the quake tower stands at (775, 165) in design
    // points and its arrow bobs above it.
    static constexpr double kTowerX = 775, kTowerY = 165;

    bool arrowShows() {
        return shot().share((kTowerX - 15) / 1068, (kTowerY - 90) / designHeight(),
                            (kTowerX + 15) / 1068, (kTowerY - 45) / designHeight(),
                            arrowGold) > 0.05;
    }
    // The share of red rim around the tower, out to its range (280 across,
    // 196 high) and a little beyond.
    double redAroundTower() {
        return shot().share((kTowerX - 170) / 1068, (kTowerY - 120) / designHeight(),
                            (kTowerX + 170) / 1068, (kTowerY + 120) / designHeight(), rangeRed);
    }
};

TEST_F(PowerPlayTest, ATapOnTheReadyTowerWithTheRoadEmptyShowsItsRange) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";

    // The tower stands up and right of the first screen: the finger drags
    // the map down and to the left, and holds it there until it would no
    // longer coast on (on a machine fast enough to draw the coasting).
    dragDesign(800, 150, 300, 450, 800);
    const bool ready = waitFor(60, [&] { return arrowShows(); });
    keep(shot(), "ready");
    ASSERT_TRUE(ready) << "no ready arrow shows over the quake tower";
    ASSERT_LT(redAroundTower(), 0.002) << "red around the tower before the tap";

    clickDesign(kTowerX, kTowerY);
    double red = 0;
    // A loaded machine may take seconds to draw the frame after the tap.
    const bool shown = waitFor(10, [&] {
        red = redAroundTower();
        return red > 0.01;
    });
    keep(shot(), "tapped");
    EXPECT_TRUE(shown) << "no red range ellipse after the tap (share " << red << ")";
    // Refused, the power stays ready: the arrow is still there once the
    // ellipse and its "Out of range!" over the arrow have faded.
    EXPECT_TRUE(waitFor(5, [&] { return redAroundTower() < 0.002; })) << "the ellipse stays";
    EXPECT_TRUE(waitFor(5, [&] { return arrowShows(); })) << "the refused power is no longer ready";
}

}  // namespace
}  // namespace play
