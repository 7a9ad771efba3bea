// The wasteland's fifth stage played through its window until it announces
// its new tactic. The stage opened from the command line sends its first
// wave by itself a second after it starts, too soon to build: the player
// restarts it from the pause menu, builds two archers and two barracks on
// the stage's free holders in its build phase and calls the wave with the
// next-wave button.
// Once the wave has died, the announcement shows its caption and the
// card's picture over the darkened stage; a click closes it, and the
// next-wave button comes back and calls the second wave.

#include <optional>
#include <utility>

#include "PlayThrough.h"

namespace play {
namespace {

// The brutes' rust hide; the announcement's gold lettering and the dark
// teal window of the cluster strike's picture; the first wave's purple
// grunts.
bool bruteHide(const unsigned char* p) { return near(p, 179, 64, 38, 12); }
bool gold(const unsigned char* p) { return near(p, 255, 217, 39, 40); }
bool clusterWindow(const unsigned char* p) { return near(p, 17, 81, 84, 20); }
bool grunt(const unsigned char* p) { return p[2] > 120 && p[0] > 90 && p[1] < 100; }
bool dark(const unsigned char* p) { return p[0] < 70 && p[1] < 70 && p[2] < 70; }

class AnnouncementPlayTest : public PlayThroughTest {
protected:
    double bottom(double up) const { return designHeight() - up; }

    // The build phase's hand: the archer's card raised with its blue field.
    bool readyToBuild() {
        const Shot s = shot();
        return stageShows() && shareIn(s, 466, bottom(101), 518, bottom(97), towerBlue) > 0.6;
    }
    // The middle of the brutes' hide on the field, once they walk the
    // road's first straight.
    std::optional<std::pair<double, double>> brutesInTheBend(const Shot& s) const {
        const double scale = 1068.0 / s.width;
        double sx = 0, sy = 0;
        int count = 0;
        for (int y = int(280 / scale); y < int(440 / scale); y += 2) {
            for (int x = int(240 / scale); x < int(640 / scale); x += 2) {
                if (!bruteHide(s.at(x, y))) continue;
                sx += x;
                sy += y;
                ++count;
            }
        }
        if (count < 60) return std::nullopt;
        return std::make_pair(sx / count * scale, sy / count * scale);
    }
    // The announcement at rest: its kind above the picture, the card's
    // name below, the fire in the middle, the stage dark around them.
    bool announcementShows(const Shot& s) const {
        const double middle = designHeight() / 2;
        return shareIn(s, 470, middle - 210, 600, middle - 190, gold) > 0.1 &&
               shareIn(s, 460, middle + 210, 610, middle + 230, gold) > 0.1 &&
               shareIn(s, 480, middle - 60, 590, middle + 20, clusterWindow) > 0.1 &&
               shareIn(s, 20, middle + 30, 220, middle + 170, dark) > 0.9;
    }
};

TEST_F(AnnouncementPlayTest, TheNewTacticIsAnnouncedAfterTheFirstWaveAndAClickGivesTheNextWaveBack) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "5", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";

    // Escape pauses; the menu's restart asks, and yes starts the stage
    // again in its build phase, where the first wave waits for the player.
    ASSERT_NO_FATAL_FAILURE(restartFromThePauseMenu());
    ASSERT_TRUE(waitFor(60, [&] { return readyToBuild(); })) << "the restarted stage offers no build phase";

    // An archer and a barracks on the first two free holders; their cards
    // cool down, then a second of each on the next two.
    ASSERT_NO_FATAL_FAILURE(buildTwoArchersAndTwoBarracks("wasteland", 5));
    keep(shot(), "built");
    ASSERT_TRUE(waitFor(10, [&] { return nextWaveButtonShows(); })) << "no next-wave button";
    callNextWave();
    ASSERT_TRUE(waitFor(15, [&] { return !nextWaveButtonShows(); })) << "the first wave is not called";

    // The brutes are the last to fall: the cluster strike (the tactic row's
    // last card) lands on them in the bend. Then the wave dies and the
    // build phase before the second one announces the tactic.
    bool struck = false;
    Shot announcement;
    const bool announced = waitFor(240, [&] {
        announcement = shot();
        const Shot& s = announcement;
        if (announcementShows(s)) return true;
        if (!struck) {
            if (const auto brutes = brutesInTheBend(s)) {
                dragDesign(662, bottom(60), brutes->first, brutes->second);
                struck = true;
            }
        }
        return false;
    });
    keep(announcement, "announcement");
    ASSERT_TRUE(announced) << "no announcement over the darkened stage after the first wave";
    // The next-wave button stays away while the announcement holds: on the
    // frame that shows it.
    EXPECT_FALSE(nextWaveButtonShows(announcement));

    // A click anywhere closes it once its opening has played; on a slow
    // machine the opening may still run, and the player clicks again.
    bool closed = false;
    for (int click = 0; click < 5 && !closed; ++click) {
        clickDesign(534, designHeight() / 2);
        closed = waitFor(5, [&] { return shareNow(20, designHeight() / 2 + 30, 220,
                                                 designHeight() / 2 + 170, dark) < 0.2; });
    }
    keep(shot(), "closed");
    ASSERT_TRUE(closed) << "the announcement does not close";

    // The next-wave button is back, and its taps send the second wave's
    // grunts down the road.
    ASSERT_TRUE(waitFor(20, [&] { return nextWaveButtonShows(); })) << "the next-wave button stays away";
    callNextWave();
    EXPECT_TRUE(waitFor(15, [&] { return !nextWaveButtonShows(); })) << "the second wave is not called";
    EXPECT_TRUE(waitFor(60, [&] { return windowShare(0, 0.1, 1, 0.8, grunt) > 0.001; }))
        << "the second wave sends no grunts";
    keep(shot(), "second-wave");
}

}  // namespace
}  // namespace play
