// The first stage's lessons walked as a new player walks them, from the
// first tower's drag to the keg's: at each lesson the spotlight is found on
// the screen and its middle measured against what the lesson points at (the
// wave flag, the next-wave button, or the middle of the hero's walk to its
// circle), and the circles the cards are dragged to, and the sniper's in its
// ability lesson, are looked at in their light.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayThrough.h"

namespace play {
namespace {

using Point = std::pair<double, double>;

// The ground at full strength: the grass, and the sand of the road (not
// the HUD's gold, nor the circle's orange). The shade takes more than half
// of its light; the HUD, the bubbles and the hand are neither.
bool litGround(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return (g > r && g > b && g > 120 && g - b > 50) || (r > g && g > b && r > 150 && b >= 80 && r - b > 50);
}
bool shadedGround(const unsigned char* p) {
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    return high < 95 && high - low > 15 && p[2] < std::max(p[0], p[1]);
}
// Lit 1, shaded 0, neither -1: the stage's ground, and the briefing's navy
// and violet boards, which the shade takes to about two fifths (the map
// dimmed under the briefing is darker still either way, and tells nothing).
signed char groundLight(const unsigned char* p) { return litGround(p) ? 1 : shadedGround(p) ? 0 : -1; }
signed char boardLight(const unsigned char* p) {
    const int high = std::max({p[0], p[1], p[2]});
    return high >= 55 ? 1 : high >= 31 && high <= 46 ? 0 : -1;
}
using Light = signed char (*)(const unsigned char*);
// The circle's orange, in the light or under the shade: the shade darkens
// it without changing its hue. While the spotlight opens, its shade comes in
// from the screen's edges, so a colour test of the lit orange alone keeps
// only the part of a circle nearest the light and finds its middle too near.
bool circleOrange(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r > 70 && std::abs(g * 255 - r * 140) < r * 30 && b * 255 < r * 50;
}
// The captain's teal coat.
bool heroTeal(const unsigned char* p) {
    return p[1] > 60 && p[2] > 60 && std::abs(p[1] - p[2]) < 25 && p[0] * 2 < p[1];
}
bool skullPale(const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 180; }
// A lesson bubble's pale face.
bool bubbleFace(const unsigned char* p) { return near(p, 220, 216, 197, 14); }

double distance(const Point& a, const Point& b) { return std::hypot(a.first - b.first, a.second - b.second); }
Point midpoint(const Point& a, const Point& b) { return {(a.first + b.first) / 2, (a.second + b.second) / 2}; }

class LessonSpotlightPlayTest : public PlayThroughTest {
protected:
    // The middle, in design points, of the pixels passing `test` in a box of
    // design points; none when fewer than `fewest` samples pass.
    std::optional<Point> middleOf(const Shot& s, double x0, double y0, double x1, double y1,
                                  bool (*test)(const unsigned char*), int fewest) const {
        const double k = s.width / 1068.0;
        double sx = 0, sy = 0;
        int count = 0;
        for (int y = std::max(0, int(y0 * k)); y < std::min(s.height, int(y1 * k)); y += 2) {
            for (int x = std::max(0, int(x0 * k)); x < std::min(s.width, int(x1 * k)); x += 2) {
                if (!test(s.at(x, y))) continue;
                sx += x;
                sy += y;
                ++count;
            }
        }
        if (count < fewest) return std::nullopt;
        return Point{sx / count / k, sy / count / k};
    }

    // The middle of the spotlight's lit disc, in design points: the disc of
    // `radius` points, lit inside and shaded in a ring around it, that fits
    // the screen best. None when nothing on the screen is shaded so.
    std::optional<Point> spotlight(const Shot& s, double radius, Light light = groundLight) const {
        const double k = s.width / 1068.0;
        constexpr int kStep = 4;
        const int columns = s.width / kStep, rows = s.height / kStep;
        // 1 lit ground, 0 shaded ground, -1 neither (the HUD, a bubble).
        std::vector<signed char> lit(size_t(columns) * rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const unsigned char* p = s.at(c * kStep, r * kStep);
                lit[size_t(r) * columns + c] = light(p);
            }
        }
        const double inner = radius * k / kStep, outer = inner * 1.5;
        std::vector<std::pair<int, int>> disc, ring;
        for (int dy = -int(outer); dy <= int(outer); ++dy) {
            for (int dx = -int(outer); dx <= int(outer); ++dx) {
                const double d = std::hypot(dx, dy);
                if (d <= inner) disc.emplace_back(dx, dy);
                else if (d > inner * 1.3 && d <= outer) ring.emplace_back(dx, dy);
            }
        }
        const auto score = [&](int c, int r, double& litShare, double& darkShare) {
            // Only the ground tells: what covers it is left out, and a disc
            // seen through too little of it does not count.
            int inside = 0, litInside = 0, around = 0, darkAround = 0;
            for (const auto& [dx, dy] : disc) {
                const int x = c + dx, y = r + dy;
                if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
                const signed char v = lit[size_t(y) * columns + x];
                if (v < 0) continue;
                ++inside;
                litInside += v;
            }
            for (const auto& [dx, dy] : ring) {
                const int x = c + dx, y = r + dy;
                if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
                const signed char v = lit[size_t(y) * columns + x];
                if (v < 0) continue;
                ++around;
                darkAround += 1 - v;
            }
            if (inside * 3 < int(disc.size()) || around * 4 < int(ring.size())) return litShare = darkShare = 0.0;
            litShare = double(litInside) / inside;
            darkShare = double(darkAround) / around;
            return litShare + darkShare;
        };
        double best = -1, bestLit = 0, bestDark = 0;
        int bestC = 0, bestR = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const int stride = pass == 0 ? 3 : 1;
            const int c0 = pass == 0 ? 0 : std::max(0, bestC - 3), c1 = pass == 0 ? columns : std::min(columns, bestC + 4);
            const int r0 = pass == 0 ? 0 : std::max(0, bestR - 3), r1 = pass == 0 ? rows : std::min(rows, bestR + 4);
            for (int r = r0; r < r1; r += stride) {
                for (int c = c0; c < c1; c += stride) {
                    double l = 0, d = 0;
                    const double value = score(c, r, l, d);
                    if (value > best) {
                        best = value;
                        bestLit = l;
                        bestDark = d;
                        bestC = c;
                        bestR = r;
                    }
                }
            }
        }
        if (bestLit < 0.75 || bestDark < 0.75) return std::nullopt;
        return Point{bestC * kStep / k, bestR * kStep / k};
    }

    // The middle of the lesson's circle once it has come to rest: the same in
    // two looks in a row, its fade-in and the spotlight's opening over; the
    // last one seen when it does not come to rest.
    std::optional<Point> circleAtRest(double seconds = 10) {
        const double h = designHeight();
        std::optional<Point> last, now;
        waitFor(seconds, [&] {
            now = middleOf(shot(), 0, h / 6, 1068, h * 3 / 4, circleOrange, 40);
            const bool still = now && last && distance(*now, *last) < 2;
            last = now;
            return still;
        });
        return now;
    }

    // Waits for a spotlight of `radius` that has come to rest (its opening
    // over, the same middle in two looks in a row) within `within` of
    // `around` (anywhere when none is given), and answers its middle; the
    // last one seen when none comes to rest there.
    std::optional<Point> awaitSpotlight(double radius, std::optional<Point> around = std::nullopt,
                                        double within = 0, double seconds = 15, Light light = groundLight) {
        std::optional<Point> last, now;
        waitFor(seconds, [&] {
            now = spotlight(shot(), radius, light);
            // One step of the search's grid either way is stillness.
            const bool still = now && last && distance(*now, *last) <= 6;
            last = now;
            return still && (!around || distance(*now, *around) <= within);
        });
        return now;
    }

    struct Row {
        std::string lesson;
        Point target;
        std::optional<Point> light;
        // How far from the light's middle the target may stand.
        double limit;
    };
    std::vector<Row> rows_;

    // Notes a lesson's measure; the table is printed and judged at the end.
    // `litRadius` is the radius the light was found with: a wider disc is
    // fitted less closely, by a tenth of its radius.
    void measure(const std::string& lesson, const Point& target, const std::optional<Point>& light,
                 double litRadius = 0) {
        rows_.push_back({lesson, target, light, kTolerance + 0.1 * litRadius});
        keep(shot(), "lesson-" + lesson);
    }
    // The same for a lesson's circle, whose middle must lie inside the light
    // found with `litRadius`: within its rim, a quarter beyond the fully lit
    // disc.
    void measureCircle(const std::string& lesson, const Point& circle, const std::optional<Point>& light,
                       double litRadius) {
        rows_.push_back({lesson + " circle", circle, light, 1.25 * litRadius});
        keep(shot(), "lesson-" + lesson + "-circle");
    }
    // How much of the ground within `radius` of a point is lit, of the
    // ground that shows there (the circle's ring, a card, a bubble do not
    // count).
    double litShare(const Shot& s, const Point& at, double radius) const {
        const double k = s.width / 1068.0;
        int ground = 0, lit = 0;
        for (int y = std::max(0, int((at.second - radius) * k)); y < std::min(s.height, int((at.second + radius) * k)); y += 2) {
            for (int x = std::max(0, int((at.first - radius) * k)); x < std::min(s.width, int((at.first + radius) * k)); x += 2) {
                if (std::hypot(x / k - at.first, y / k - at.second) > radius) continue;
                const signed char v = groundLight(s.at(x, y));
                if (v < 0) continue;
                ++ground;
                lit += v;
            }
        }
        return ground == 0 ? 0.0 : double(lit) / ground;
    }
    struct LitRow {
        std::string what;
        Point at;
        double share;
    };
    std::vector<LitRow> litRows_;
    // Notes how lit the ground inside a lesson's circle, or round a point of
    // its drag, is once its light has come to rest.
    void measureLit(const std::string& what, const Point& at) {
        const Shot s = shot();
        litRows_.push_back({what, at, litShare(s, at, kCircleInside)});
        keep(s, "lit-" + what);
    }
    void judge() {
        std::printf("%-14s %16s %16s %8s\n", "lesson", "target", "spotlight", "off");
        for (const Row& row : rows_) {
            if (!row.light) {
                std::printf("%-14s %7.0f,%7.0f %16s\n", row.lesson.c_str(), row.target.first, row.target.second, "none");
            } else {
                std::printf("%-14s %7.0f,%7.0f %7.0f,%7.0f %8.1f\n", row.lesson.c_str(), row.target.first,
                            row.target.second, row.light->first, row.light->second, distance(row.target, *row.light));
            }
            ASSERT_TRUE(row.light.has_value()) << row.lesson << ": no spotlight";
            EXPECT_LE(distance(row.target, *row.light), row.limit) << row.lesson << ": the spotlight stands beside its target";
        }
        std::printf("%-16s %16s %8s\n", "lit", "at", "share");
        for (const LitRow& row : litRows_) {
            std::printf("%-16s %7.0f,%7.0f %8.2f\n", row.what.c_str(), row.at.first, row.at.second, row.share);
            EXPECT_GE(row.share, kLit) << row.what << " lies in the shade";
        }
    }
    // A lesson bubble's pale face anywhere on the screen.
    bool bubbleShows() { return shareNow(0, 0, 1068, designHeight(), bubbleFace) > 0.01; }
    // The dialogue's violet speech box along the bottom.
    bool dialogueShows() {
        const double h = designHeight();
        return shareNow(0, h * 0.6, 1068, h, [](const unsigned char* p) { return near(p, 58, 30, 92, 15); }) > 0.05;
    }
    // The fit works in cells of four points and sees each disc partly
    // covered by the hand, its bubble and the HUD; a light beside its
    // target stood 60 points and more off.
    static constexpr double kTolerance = 30;
    // How near a lesson's light is looked for: the lesson before it lights
    // another place farther off.
    static constexpr double kNear = 80;
    // The lit discs' radii, in points, of the lessons' two sizes of light:
    // a final spot of half the light size, fully lit to four fifths of its
    // radius.
    static constexpr double kDragLight = 0.8 * 520 / 4;
    static constexpr double kPointLight = 0.8 * 260 / 4;
    static constexpr double kWideLight = 0.8 * 600 / 4;
    // The ground inside a lesson circle's ring, in points from its middle,
    // and how much of it its light leaves lit at the least: the lesson's
    // hand and line pass over it. (At the light's rim about half of it was,
    // beyond the light none.)
    static constexpr double kCircleInside = 30;
    static constexpr double kLit = 0.9;

    // The middle of the next-wave button's skull once the button has come
    // to rest. Only the button's own square is looked at: the lesson's
    // pointing hand and the foot of its bubble, as pale as the skull, reach
    // into the corner beside it and pulled the middle toward them.
    Point skullAtRest() {
        const double h = designHeight();
        std::optional<Point> last, now;
        waitFor(10, [&] {
            now = middleOf(shot(), 1068 - 84, h - 80, 1068 - 24, h - 20, skullPale, 10);
            const bool still = now && last && distance(*now, *last) < 2;
            last = now;
            return still;
        });
        return now.value_or(Point{1068 - 54, h - 50});
    }
};

TEST_F(LessonSpotlightPlayTest, EveryLessonsSpotlightStandsOnWhatItPointsAt) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "1", "--seed", "7", "--speed", "2"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";
    const double h = designHeight();
    const double width = 1068;
    const auto circleNow = [&](std::optional<Point>& circle) {
        return (circle = middleOf(shot(), 0, h / 6, width, h * 3 / 4, circleOrange, 40)).has_value();
    };

    // The tower card's drag: from its slot in the hand to the circle.
    std::optional<Point> circle;
    ASSERT_TRUE(waitFor(90, [&] { return circleNow(circle); })) << "the first lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the first lesson's circle goes";
    const Point towerSlot{0.51 * width, h - 60};
    awaitSpotlight(kDragLight, *circle, kNear);
    measureLit("tower circle", *circle);

    // Dropped on the circle, the tower is built; three taps page through
    // the gold counter's two bubbles to the waves bubble on the flag. (The
    // gold counter's spotlight lies mostly under the counters and its
    // bubble: too little of it shows to be measured.)
    dragDesign(towerSlot.first, towerSlot.second + 20, circle->first, circle->second);
    ASSERT_TRUE(waitFor(10, [&] { return !circleNow(circle); })) << "the drop on the circle is refused";
    std::optional<Point> flag;
    ASSERT_TRUE(waitFor(10, [&] { return (flag = pennantCentre(shot(), 0, 300, 20)).has_value(); }));
    std::optional<Point> light;
    const auto onFlag = [&] {
        light = awaitSpotlight(kPointLight, *flag, kNear, 3);
        return light && distance(*light, *flag) <= kNear;
    };
    for (int tap = 0; tap < 4 && !onFlag(); ++tap) clickDesign(534, h / 2);
    measure("wave flag", *flag, light);

    // A tap brings in the next-wave button with its spotlight.
    clickDesign(534, h / 2);
    ASSERT_TRUE(waitFor(20, [&] { return nextWaveButtonShows(); })) << "no next-wave button";
    measure("wave button", skullAtRest(), awaitSpotlight(kPointLight, skullAtRest(), kNear));

    // The wave called, the hero's lesson: from the hero to its circle.
    callNextWave();
    std::optional<Point> hero;
    ASSERT_TRUE(waitFor(30, [&] {
        if (!circleNow(circle)) return false;
        return (hero = middleOf(shot(), 0, 60, width, h - 120, heroTeal, 6)).has_value();
    })) << "the hero's lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the hero's circle goes";
    const Point heroDrag = midpoint(*hero, *circle);
    measure("hero", heroDrag, awaitSpotlight(kDragLight, heroDrag, kNear));

    // The hero sent to the circle, the wave plays out; in the build phase
    // the sniper card's drag: from its slot to the next circle.
    const Point heroCircle = *circle;
    const auto heroSent = [&] { return !circleNow(circle) || distance(*circle, heroCircle) > 40; };
    for (int attempt = 0; attempt < 3 && !heroSent(); ++attempt) {
        // Picked up where it stands now, under the demonstrating hand.
        if (std::optional<Point> now = middleOf(shot(), 0, 60, width, h - 120, heroTeal, 6)) hero = now;
        dragDesign(hero->first, hero->second, heroCircle.first, heroCircle.second);
        waitFor(5, heroSent);
    }
    ASSERT_TRUE(waitFor(120, [&] { return circleNow(circle) && distance(*circle, heroCircle) > 40; }))
        << "the sniper's lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the sniper's circle goes";
    const Point sniperSlot{0.54 * width, h - 60};
    awaitSpotlight(kWideLight, *circle, kNear);
    measureLit("sniper circle", *circle);

    // Built, the next-wave button is lit again; the wave called, the tactic
    // card's drag.
    dragDesign(sniperSlot.first, sniperSlot.second + 20, circle->first, circle->second);
    measure("wave button 2", skullAtRest(), awaitSpotlight(kPointLight, skullAtRest(), kNear));
    callNextWave();
    const Point sniperCircle = *circle;
    ASSERT_TRUE(waitFor(30, [&] { return circleNow(circle) && distance(*circle, sniperCircle) > 40; }))
        << "the tactic's lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the tactic's circle goes";
    awaitSpotlight(kWideLight, *circle, kNear);
    measureLit("tactic circle", *circle);

    // The tactic dropped on its circle, the exit's and the lives' bubbles
    // come and go with a tap each.
    dragDesign(towerSlot.first, towerSlot.second + 20, circle->first, circle->second);
    ASSERT_TRUE(waitFor(10, [&] { return !circleNow(circle) && !bubbleShows(); })) << "the tactic's drop is refused";
    // The exit's bubble stands on the right, the lives' at the top left; a
    // tap on the lessons' cover, where nothing of the stage lies under it,
    // turns each.
    const auto bubbleIn = [&](double x0, double y0, double x1, double y1) {
        return shareNow(x0, y0, x1, y1, bubbleFace) > 0.02;
    };
    ASSERT_TRUE(waitFor(30, [&] { return bubbleIn(534, 0, width, h); })) << "no exit bubble";
    clickDesign(700, h - 30);
    ASSERT_TRUE(waitFor(10, [&] { return bubbleIn(0, 0, 534, h / 3); })) << "no lives bubble";
    clickDesign(700, h - 30);
    ASSERT_TRUE(waitFor(10, [&] { return !bubbleIn(0, 0, 534, h / 3); })) << "the lives bubble stays";

    // The rat calls the ability lesson: the sniper's circle again, the
    // light between the tower and the rat, and a bubble on the tower.
    // (The camera has moved since the sniper was built.)
    ASSERT_TRUE(waitFor(120, [&] { return circleNow(circle); }))
        << "the ability's lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the ability's circle goes";
    // Between the tower and the rat, the tower's circle in its light. (The
    // ground inside this circle is the tower's and its shadow's: how lit it
    // is tells nothing.)
    measureCircle("ability", *circle, awaitSpotlight(kWideLight, *circle, kWideLight), kWideLight);

    // A tap on the cover turns the bubble, and then the tower can be tapped:
    // a tap on it fires its ability.
    const Point tower = *circle;
    std::optional<Point> left;
    ASSERT_TRUE(waitFor(20, [&] {
        clickDesign(tower.first, tower.second);
        return waitFor(1.5, [&] { return !circleNow(left); });
    })) << "the ability is not used";

    // The build phase before the third wave opens on its dialogue, over the
    // banner of the build phase; each tap turns a line.
    ASSERT_TRUE(waitFor(120, [&] { return dialogueShows(); })) << "no dialogue before the third wave";
    keep(shot(), "dialogue-third-wave");
    for (int tap = 0; tap < 8 && dialogueShows(); ++tap) {
        clickDesign(534, h / 2);
        waitFor(1.5, [] { return false; });
    }
    ASSERT_FALSE(dialogueShows()) << "the dialogue stays";

    // The wave called, the keg's lesson: from the keg's card, on the right
    // of the hand, to its circle.
    ASSERT_TRUE(waitFor(20, [&] { return nextWaveButtonShows(); })) << "no next-wave button";
    callNextWave();
    ASSERT_TRUE(waitFor(60, [&] { return circleNow(circle); })) << "the keg's lesson shows no circle";
    circle = circleAtRest();
    ASSERT_TRUE(circle.has_value()) << "the keg's circle goes";
    awaitSpotlight(kDragLight, *circle, kNear);
    measureLit("keg circle", *circle);

    judge();
    EXPECT_TRUE(programRunning());
}

// The boosters' lesson on the fifth stage's briefing, the first with
// boosters: after the plutonium counter's bubble the gift's booster is lit.
bool powerOrange(const unsigned char* p) { return near(p, 242, 140, 26, 20); }

TEST_F(LessonSpotlightPlayTest, TheBoostersLessonLightsTheBoosterItsGiftBrings) {
    useSeasonedSlot(4, "  <key>tutorial_map_tooltip_boosters</key><false/>\n"
                       "  <key>currencies</key><dict><key>plutonium</key><integer>100</integer></dict>\n");
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    const double h = designHeight();

    // The fifth stage's flag is the map's rightmost, once it has risen.
    const auto rightmost = [&](const Shot& s) -> std::optional<Point> {
        for (int x = s.width - 1; x >= 0; x -= 2) {
            for (int y = s.height / 5; y < s.height * 4 / 5; y += 2) {
                if (pennant(s.at(x, y))) return pennantCentre(s, x - 30, x, 6);
            }
        }
        return std::nullopt;
    };
    // The map's camera glides to the furthest stage as it opens: the flag
    // has come to rest once it stands where it stood a second before.
    std::optional<Point> flag;
    std::vector<std::optional<Point>> seen;
    ASSERT_TRUE(waitFor(120, [&] {
        seen.push_back(shareNow(0, 120, 1068, 480, sand) > 0.3 ? rightmost(shot()) : std::nullopt);
        if (seen.size() < 11) return false;
        const std::optional<Point>& then = seen[seen.size() - 11];
        return seen.back() && then && distance(*seen.back(), *then) < 1;
    })) << "the map does not come to rest";
    // A tap on its pole opens its briefing, with the boosters beside it.
    ASSERT_TRUE(waitFor(30, [&] {
        if (!(flag = rightmost(shot()))) return false;
        clickDesign(flag->first, flag->second + kPoleBelowPennant);
        // The briefing's cover, and the lesson's shade, dim the map's sand.
        return waitFor(3, [&] { return shareNow(0, 120, 1068, 480, sand) < 0.05; });
    })) << "the fifth stage's flag opens no briefing";

    // The first bubble, at the plutonium counter, once the briefing is in.
    // (Its light lies mostly over the dimmed map and the counters' bar,
    // whose shaded and lit colours overlap the briefing's: it is not
    // measured, nor is the play button's, half over the dimmed map.)
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(0, 0, 534, 200, bubbleFace) > 0.02; }))
        << "no bubble at the plutonium counter";
    // A tap turns the bubble: the gift comes, and the light goes to the
    // power booster it brings.
    clickDesign(534, h / 2);
    std::optional<Point> power;
    ASSERT_TRUE(waitFor(20, [&] { return (power = middleOf(shot(), 760, 100, 1068, h - 100, powerOrange, 10)).has_value(); }));
    const std::optional<Point> slotLight = awaitSpotlight(0.8 * 700 / 4, *power, kNear, 15, boardLight);
    power = middleOf(shot(), 760, 100, 1068, h - 100, powerOrange, 10);
    measure("booster", power.value_or(Point{0, 0}), slotLight);

    judge();
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
