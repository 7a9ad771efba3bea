// The map after the first world's later wins, on a game whose first three
// wins were never taken to the map (a slot with those stages won and no
// card announced yet, as when each is started straight from the command
// line): the fourth, fifth and sixth stages are started on slot 1 and won
// by the program (--end-stage win), and each victory continues to the map.
// There the fourth stage's dialogue and the owed cards' announcements are
// tapped through; then the flags stand and a tap on one opens its briefing
// (after the sixth, whose new world's lesson holds the flags, the maps
// button it asks for opens the world selector).

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayThrough.h"

namespace play {
namespace {

bool starGold(const unsigned char* p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 110; }
bool continueYellow(const unsigned char* p) { return near(p, 250, 204, 51, 12); }
bool playGreen(const unsigned char* p) { return near(p, 60, 170, 70, 30); }
// The world selector's parchment cards.
bool parchment(const unsigned char* p) { return near(p, 236, 214, 160, 12); }

class MapLivePlayTest : public PlayThroughTest {
protected:
    bool mapShows() { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }
    // The flags' pennants on show below the HUD band, each as the middle of
    // a run of columns holding pennant pixels, in design points.
    std::vector<std::pair<double, double>> pennants(const Shot& s) {
        std::vector<std::pair<double, double>> found;
        int runStart = -1;
        for (int x = 0; x <= s.width; x += 2) {
            bool any = false;
            for (int y = s.height / 5; x < s.width && y < s.height * 4 / 5 && !any; y += 2) any = pennant(s.at(x, y));
            if (any && runStart < 0) runStart = x;
            if (!any && runStart >= 0) {
                if (const auto centre = pennantCentre(s, runStart, x - 1, 12)) found.push_back(*centre);
                runStart = -1;
            }
        }
        return found;
    }
};

TEST_F(MapLivePlayTest, AfterEachWinTheFlagsStandAndOneOpensItsBriefing) {
    useSeasonedSlot(3);
    const double middle = designHeight() / 2;
    for (int stage = 4; stage <= 6; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", std::to_string(stage), "--slot", "1",
                                        "--end-stage", "win", "--speed", "3"}));
        const auto victory = [&] { return shareNow(529, 80, 539, 90, starGold) > 0.5; };
        // A comic before the stage goes on with a click.
        ASSERT_TRUE(waitFor(120, [&] {
            if (victory()) return true;
            clickDesign(534, middle);
            return waitFor(1, victory);
        })) << "no victory";
        // Continue, the right button of the bottom row (further right when
        // an XP bonus is offered), then the arrival: a dialogue's lines and
        // the announcements go on with a tap at the top middle, where no
        // flag stands.
        ASSERT_TRUE(waitFor(120, [&] {
            clickDesign(shareNow(710, 515, 760, 545, continueYellow) > 0.5 ? 735 : 633, 530);
            return waitFor(3, [&] { return mapShows(); });
        })) << "the victory does not lead to the map";
        std::vector<std::pair<double, double>> flags;
        const bool stand = waitFor(150, [&] {
            flags = pennants(shot());
            if (mapShows() && flags.size() >= 2) return true;
            clickDesign(534, 90);
            return false;
        });
        keep(shot(), "map-" + std::to_string(stage));
        ASSERT_TRUE(stand) << "the map shows no flags after the win";
        if (stage == 6) {
            // The last win opens the next world, whose lesson holds the
            // flags and asks for the maps button: it opens the world
            // selector.
            ASSERT_TRUE(waitFor(60, [&] {
                clickDesign(52, designHeight() - 68);
                return waitFor(3, [&] { return windowShare(0, 0.2, 1, 0.8, parchment) > 0.05; });
            })) << "the maps button the lesson asks for opens no world selector";
            keep(shot(), "worlds-" + std::to_string(stage));
            quit();
            continue;
        }
        // The flags take taps once the HUD is back: a first tap may come
        // too early. A flag is measured afresh before each tap.
        ASSERT_TRUE(waitFor(40, [&] {
            const std::vector<std::pair<double, double>> now = pennants(shot());
            if (!now.empty()) flags = now;
            clickDesign(flags.front().first, flags.front().second + kPoleBelowPennant);
            return waitFor(2, [&] { return shareNow(600, middle + 185, 690, middle + 210, playGreen) > 0.4; });
        })) << "no flag opens its briefing";
        keep(shot(), "briefing-" + std::to_string(stage));
        EXPECT_TRUE(programRunning());
        quit();
    }
}

}  // namespace
}  // namespace play
