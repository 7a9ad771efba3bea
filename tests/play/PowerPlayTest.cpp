// A tower's power fired by a tap: the map dragged to bring the quake tower
// into view, the ready arrow awaited over it, and the tower tapped while the
// first wave's grunts are still far down the road. The blow has nothing to
// hit: the red ellipse of its range shows and the power stays ready.

#include "PlayThrough.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

namespace play {
namespace {

// The ready arrow's gold body.
bool arrowGold(const unsigned char* p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 100; }

// The rim of the red range ellipse, also while it fades over the grass: a
// machine that draws a few frames a second may show it only half faded.
bool rangeRed(const unsigned char* p) { return p[0] > 150 && p[1] < 100 && p[2] < 90 && p[0] > p[1] + 70; }

class PowerPlayTest : public PlayThroughTest {
protected:
    // After the drag below, the quake tower stands near (775, 165) in design
    // points and its arrow bobs about 67 points above it. A slow machine may
    // let the map coast a little further, so the tower is found where the
    // arrow is rather than assumed.
    static constexpr double kTowerX = 775, kTowerY = 165, kArrowAbove = 67;

    // The arrow's centre in design points, found in a box around where it
    // is expected that keeps clear of the yellow build spots below and
    // beside the tower; nothing when too little of it shows.
    struct Point {
        double x, y;
    };
    std::optional<Point> findArrow(const Shot& s) {
        const double scale = s.width / 1068.0;
        const int x0 = int((kTowerX - 45) * scale), x1 = int((kTowerX + 45) * scale);
        const int y0 = int((kTowerY - kArrowAbove - 40) * scale), y1 = int((kTowerY - kArrowAbove + 40) * scale);
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x)
                if (arrowGold(s.at(x, y))) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        if (count < int(60 * scale * scale)) return std::nullopt;
        return Point{sumX / count / scale, sumY / count / scale};
    }
    // The arrow shows, and the map has come to rest: two looks a third of a
    // second apart find it at the same place across (its bob is up and down).
    std::optional<Point> restingArrow() {
        const std::optional<Point> first = findArrow(shot());
        if (!first) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::optional<Point> second = findArrow(shot());
        if (!second || std::abs(second->x - first->x) > 2) return std::nullopt;
        return second;
    }
    // The share of red rim around the tower, out to its range (280 across,
    // 196 high) and a little beyond.
    double redAround(const Shot& s, const Point& tower) {
        return shareIn(s, tower.x - 170, tower.y - 120, tower.x + 170, tower.y + 120, rangeRed);
    }
    double redAround(const Point& tower) { return redAround(shot(), tower); }
};

TEST_F(PowerPlayTest, ATapOnTheReadyTowerWithTheRoadEmptyShowsItsRange) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";

    // The tower stands up and right of the first screen: the finger drags
    // the map down and to the left, and holds it there until it would no
    // longer coast on (on a machine fast enough to draw the coasting).
    dragDesign(800, 150, 300, 450, 800);
    std::optional<Point> arrow;
    const bool ready = waitFor(60, [&] { return (arrow = restingArrow()).has_value(); });
    keep(shot(), "ready");
    ASSERT_TRUE(ready) << "no ready arrow shows over the quake tower";
    const Point tower{arrow->x, arrow->y + kArrowAbove};
    ASSERT_LT(redAround(tower), 0.002) << "red around the tower before the tap";

    // The first wave's later grunts walk the road above the tower: on a slow
    // machine one may be in reach at the moment of the tap, and then the
    // blow strikes (the arrow goes) instead of being refused. The tap is then
    // made again once the arrow is back and resting; a tap that neither
    // strikes nor shows the range fails at once.
    double red = 0;
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        clickDesign(tower.x, tower.y);
        int arrowless = 0;
        bool struck = false;
        // A loaded machine may take seconds to draw the frame after the tap,
        // and then draws so few frames that the ellipse, fading as the
        // game's clock runs, is bright in only one or two of them: each look
        // judges both the ellipse and the arrow on one screenshot, so that
        // no look falls between two frames worth seeing.
        waitFor(10, [&] {
            const Shot now = shot();
            red = redAround(now, tower);
            shown = red > 0.01;
            arrowless = findArrow(now).has_value() ? 0 : arrowless + 1;
            struck = !shown && arrowless >= 2;
            return shown || struck;
        });
        if (!struck) break;
        keep(shot(), "struck");
        ASSERT_TRUE(waitFor(90, [&] { return restingArrow().has_value(); }))
            << "the power struck a grunt in reach and did not come back";
    }
    keep(shot(), "tapped");
    EXPECT_TRUE(shown) << "no red range ellipse after the tap at (" << tower.x << ", " << tower.y
                       << ") (share " << red << ")";
    // Refused, the power stays ready: the arrow is still there once the
    // ellipse and its "Out of range!" over the arrow have faded.
    EXPECT_TRUE(waitFor(5, [&] { return redAround(tower) < 0.002; })) << "the ellipse stays";
    EXPECT_TRUE(waitFor(5, [&] { return findArrow(shot()).has_value(); }))
        << "the refused power is no longer ready";
}

}  // namespace
}  // namespace play
