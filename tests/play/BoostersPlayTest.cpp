// The boosters of a stage briefing, as a player with a saved game meets
// them: the map shows its currencies bar, the second stage's briefing opens
// with its boosters beside it, two taps equip the experience booster, and a
// tap on a booster the player has none of offers its refill.

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayThrough.h"

namespace play {
namespace {

bool playGreen(const unsigned char* p) { return near(p, 60, 170, 70, 30); }
// The boosters panel's violet boards, the experience booster's blue, the
// gold ring of an equipped booster, the power booster's orange, the refill
// alert's navy panel, and the currencies bar's plutonium green and stars
// gold.
bool boostersViolet(const unsigned char* p) { return near(p, 80, 60, 100, 12); }
bool xpBlue(const unsigned char* p) { return near(p, 64, 140, 242, 20); }
bool equippedGold(const unsigned char* p) { return near(p, 250, 204, 51, 20); }
bool powerOrange(const unsigned char* p) { return near(p, 242, 140, 26, 20); }
bool alertNavy(const unsigned char* p) { return near(p, 40, 60, 90, 12); }
bool plutoniumGreen(const unsigned char* p) { return near(p, 140, 245, 85, 30); }
bool starsGold(const unsigned char* p) { return near(p, 255, 217, 39, 30); }

// What the player holds beside the first stage won: 100 plutonium and two
// experience boosters.
constexpr const char* kHoldings = R"(  <key>currencies</key><dict><key>plutonium</key><integer>100</integer></dict>
  <key>boosters</key>
  <dict>
    <key>boosters</key>
    <dict>
      <key>xp</key><dict><key>qty</key><integer>2</integer></dict>
    </dict>
  </dict>
)";

class BoostersPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(1, kHoldings);
    }
    // The middles, in design points, of the groups of matching pixels in
    // the band of rows [y0, y1) (design points), groups being at least
    // `gap` points apart across.
    std::vector<std::pair<double, double>> groups(const Shot& s, double y0, double y1, double gap,
                                                  bool (*test)(const unsigned char*)) const {
        const double scale = 1068.0 / s.width;
        std::vector<std::pair<double, double>> found;  // (x, y) of every pixel, design points
        for (int y = int(y0 / scale); y < std::min(int(y1 / scale), s.height); y += 2) {
            for (int x = 0; x < s.width; x += 2) {
                if (test(s.at(x, y))) found.emplace_back(x * scale, y * scale);
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::pair<double, double>> middles;
        size_t first = 0;
        for (size_t i = 1; i <= found.size(); ++i) {
            if (i < found.size() && found[i].first - found[i - 1].first < gap) continue;
            if (i - first >= 10) {
                double sx = 0, sy = 0;
                for (size_t j = first; j < i; ++j) {
                    sx += found[j].first;
                    sy += found[j].second;
                }
                middles.emplace_back(sx / double(i - first), sy / double(i - first));
            }
            first = i;
        }
        return middles;
    }
    // The group of `found` nearest to `at` when one lies within 30 design
    // points of it; `at` otherwise.
    static std::pair<double, double> nearest(const std::vector<std::pair<double, double>>& found,
                                             std::pair<double, double> at) {
        std::pair<double, double> best = at;
        double bestDistance = 30;
        for (const auto& group : found) {
            const double distance = std::hypot(group.first - at.first, group.second - at.second);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = group;
            }
        }
        return best;
    }
    // The share of pixels within `r` design points of a point.
    double around(const Shot& s, std::pair<double, double> at, double r, bool (*test)(const unsigned char*)) const {
        return shareIn(s, at.first - r, at.second - r, at.first + r, at.second + r, test);
    }
};

TEST_F(BoostersPlayTest, TheBriefingsBoostersEquipWithTwoTapsAndAnEmptyOneOffersItsRefill) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());

    // The map with its two flags, and the bar's counters at the top.
    std::vector<std::pair<double, double>> flags;
    ASSERT_TRUE(waitFor(120, [&] {
        const Shot s = shot();
        // Below the HUD band, whose alert badges are red too.
        flags = groups(s, designHeight() / 5, designHeight(), 40, pennant);
        return s.share(0, 0.2, 1, 0.8, sand) > 0.3 && flags.size() >= 2;
    })) << "the map does not show the two flags";
    // The counters stand in the top band's left half: the plutonium gem and
    // amount, the stars container's rim and star. The bar comes in after
    // the map.
    const auto plutonium = [&](const Shot& s) { return shareIn(s, 0, 0, 534, 70, plutoniumGreen); };
    const auto stars = [&](const Shot& s) { return shareIn(s, 0, 0, 534, 70, starsGold); };
    const Shot map = awaitShot(10, [&](const Shot& s) { return plutonium(s) > 0.002 && stars(s) > 0.005; });
    keep(map, "map");
    EXPECT_GT(plutonium(map), 0.002) << "no plutonium counter";
    EXPECT_GT(stars(map), 0.005) << "no stars counter";

    // One of the flags is the second stage's, whose briefing has boosters:
    // the other's briefing is closed again with the back key.
    const double middle = designHeight() / 2;
    bool boostersShown = false;
    for (const auto& flag : flags) {
        const bool opened = waitFor(30, [&] {
            const auto now = nearest(groups(shot(), designHeight() / 5, designHeight(), 40, pennant), flag);
            clickDesign(now.first, now.second + kPoleBelowPennant);
            return waitFor(2, [&] { return shareNow(400, middle + 185, 700, middle + 210, playGreen) > 0.2; });
        });
        ASSERT_TRUE(opened) << "a flag opens no briefing";
        // The panel comes in after the briefing's play button.
        if (waitFor(3, [&] { return shareNow(760, middle - 120, 1060, middle + 170, boostersViolet) > 0.2; })) {
            boostersShown = true;
            break;
        }
        key(XK_Escape);
        ASSERT_TRUE(waitFor(10, [&] { return shareNow(400, middle + 185, 700, middle + 210, playGreen) < 0.05; }));
        waitFor(1, [] { return false; });
    }
    if (!boostersShown) keep(shot(), "briefing");
    ASSERT_TRUE(boostersShown) << "no briefing shows its boosters";

    // The panel stands right of the briefing; its boosters fill in after
    // its violet face.
    auto onPanel = [&](const Shot& s, bool (*test)(const unsigned char*)) {
        std::vector<std::pair<double, double>> found;
        for (const auto& group : groups(s, middle - 150, middle + 170, 30, test)) {
            if (group.first > 760) found.push_back(group);
        }
        return found;
    };
    const Shot briefing = awaitShot(10, [&](const Shot& s) {
        return onPanel(s, xpBlue).size() == 1 && !onPanel(s, powerOrange).empty();
    });
    keep(briefing, "briefing");
    // Two taps on the experience booster equip it: a gold ring shows
    // around it.
    const auto xp = onPanel(briefing, xpBlue);
    ASSERT_EQ(xp.size(), 1u) << "the experience booster";
    const double goldBefore = around(briefing, xp[0], 30, equippedGold);
    clickDesign(xp[0].first, xp[0].second);
    waitFor(0.5, [] { return false; });
    clickDesign(xp[0].first, xp[0].second);
    ASSERT_TRUE(waitFor(10, [&] { return around(shot(), xp[0], 30, equippedGold) > goldBefore + 0.05; }))
        << "the experience booster does not show equipped";
    keep(shot(), "equipped");

    // The power booster, none owned: its tap offers the refill.
    const auto power = onPanel(briefing, powerOrange);
    ASSERT_FALSE(power.empty()) << "the power booster";
    clickDesign(power.back().first, power.back().second);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(434, middle - 100, 634, middle + 100, alertNavy) > 0.3; }))
        << "no refill offered";
    keep(shot(), "refill");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
