// The game in three more languages, chosen as a player chooses them, in one
// run of the program: on the title screen the gear's options open the
// language screen, whose Russian button rebuilds the title screen in
// Russian; Start leads to the map, whose own options switch to Japanese,
// which rebuilds the map; the next flag's stage is played in Japanese and
// left for the map, where Arabic is chosen the same way, and the stage is
// played again in Arabic. Each screen is judged by its text having changed
// from the language before; the run fails on any letter the program draws
// as an empty box and on any text key shown in place of its text.

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "PlayThrough.h"

namespace play {
namespace {

bool panel(const unsigned char* p) { return near(p, 48, 36, 50, 12); }
bool playGreen(const unsigned char* p) { return near(p, 60, 170, 70, 30); }
bool black(const unsigned char* p) { return near(p, 0, 0, 0, 8); }
bool confirmationBlue(const unsigned char* p) { return p[2] > p[0] + 25 && p[0] < 70; }
bool white(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
// The difficulty bars' descriptions, in yellow (the locked bar's in a
// duller one).
bool description(const unsigned char* p) {
    return p[2] < 100 && p[0] > p[2] + 40 && p[1] > p[2] + 30 && p[1] * 4 > p[0] * 3 && p[0] > 110;
}
// The hard difficulty bar's field.
bool hardOrange(const unsigned char* p) { return near(p, 230, 140, 40, 20); }

// The language screen's buttons: four rows of four on a panel in the middle
// of the window, 190 points apart across and 90 down.
struct LanguageButton {
    const char* name;
    int index;
};
constexpr LanguageButton kRussian{"ru", 9};
constexpr LanguageButton kJapanese{"ja", 11};
constexpr LanguageButton kArabic{"ar", 14};
// The daily gifts' caption under their button at the map's top right, as
// shares of the window.
constexpr double kGiftsCaption[] = {940 / 1068.0, 132 / 600.0, 1062 / 1068.0, 154 / 600.0};
// The HUD's wave counter at the top left, in design points: the inside of
// its pill, and the gap above it down to its top edge.
constexpr double kWavePill[] = {45, 46, 125, 57};
constexpr double kAbovePill[] = {41, 44};
// The dark strip at the foot of a difficulty bar, below the middle of the
// screen, in design points.
constexpr double kStrip[] = {96, 148};

class LanguagePlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        ownFolder("XDG_DATA_HOME");
    }

    bool optionsShow() { return shareNow(230, 100, 840, 530, panel) > 0.3; }
    bool titleShows() {
        const Shot s = shot();
        return shareIn(s, 434, 480, 634, 536, startColour) > 0.25 && shareIn(s, 230, 100, 840, 530, panel) < 0.05;
    }
    // The middle of the rightmost flag's red pennant in design points: the
    // next stage's flag, right of those already won.
    std::optional<std::pair<double, double>> findPennant(const Shot& s) const {
        int right = -1;
        for (int y = s.height / 5; y < s.height; y += 2) {
            for (int x = 0; x < s.width; x += 2) {
                if (pennant(s.at(x, y))) right = std::max(right, x);
            }
        }
        if (right < 0) return std::nullopt;
        return pennantCentre(s, right - 40, right, 10);
    }
    bool mapShows() {
        const Shot s = shot();
        return s.share(0, 0.2, 1, 0.8, sand) > 0.3 && findPennant(s).has_value() &&
               shareIn(s, 230, 100, 840, 530, panel) < 0.05;
    }
    // The pixels of a box of design points that pass `test`, every one
    // looked at: a letter's thin stroke out of its place is found too.
    int countIn(const Shot& s, double x0, double y0, double x1, double y1,
                bool (*test)(const unsigned char*)) const {
        const double toX = s.width / 1068.0, toY = s.height / designHeight();
        int found = 0;
        for (int y = int(y0 * toY); y < int(y1 * toY) && y < s.height; ++y) {
            for (int x = int(x0 * toX); x < int(x1 * toX) && x < s.width; ++x) found += test(s.at(x, y));
        }
        return found;
    }
    // Waits until nothing moves on screen (the doors, an arrival, a panel's
    // bounce), for a screenshot to compare with another; then, for a state
    // judged on it, until `whole` holds on one.
    Shot settled(const std::function<bool(const Shot&)>& whole = nullptr) {
        waitFor(10, [&] { return !moving(); });
        return whole ? awaitShot(10, whole) : shot();
    }

    // The gear at (gearX, gearY) opens the options, whose language button
    // opens the language screen, where a language is chosen. The gear takes
    // taps once the screen's arrival has ended, so a first tap may come too
    // early.
    void chooseLanguage(double gearX, double gearY, const LanguageButton& language) {
        ASSERT_TRUE(waitFor(30, [&] {
            clickDesign(gearX, gearY);
            return waitFor(3, [&] { return optionsShow(); });
        })) << "the gear opens no options";
        // The language button, first of the row of square buttons.
        const double languageX = 354, languageY = 337;
        const Shot options = settled();
        keep(options, std::string("options-before-") + language.name);
        clickDesign(languageX, languageY);
        ASSERT_TRUE(waitFor(20, [&] { return shot().changed(options, 0.2, 0.2, 0.8, 0.8) > 0.1; }))
            << "the options' language button opens no language screen";
        keep(settled(), std::string("languages-") + language.name);
        const double x = 534 - 410 + 125 + 190 * (language.index % 4);
        const double y = designHeight() / 2 - 125 + 90 * (language.index / 4);
        clickDesign(x, y);
    }

    void playTheNextFlag(const std::string& name) {
        const double middle = designHeight() / 2;
        std::optional<std::pair<double, double>> flag = findPennant(shot());
        ASSERT_TRUE(flag.has_value());
        ASSERT_TRUE(waitFor(30, [&] {
            if (const auto now = findPennant(shot())) flag = now;
            clickDesign(flag->first, flag->second + kPoleBelowPennant);
            return waitFor(2, [&] {
                return shareNow(600, middle + 185, 690, middle + 210, playGreen) > 0.4;
            });
        })) << "the flag opens no briefing";
        const Shot briefing = settled();
        keep(briefing, "briefing-" + name);
        // The second stage's briefing has the boosters' panel at its right,
        // and its play button left of where the first stage's stands.
        clickDesign(550, middle + 197);
        // Its comic and opening dialogue go by clicks in the middle.
        ASSERT_TRUE(waitFor(180, [&] { return windowShare(0, 0, 1, 0.12, black) > 0.8; }))
            << "play shows no comic";
        keep(settled(), "comic-" + name);
        const bool played = waitFor(240, [&] {
            if (stageShows()) return true;
            clickDesign(534, 300, 0);
            return waitFor(1.5, [&] { return stageShows(); });
        });
        if (!played) keep(shot(), "no-stage-" + name);
        ASSERT_TRUE(played) << "play does not run the stage";
    }

    void leaveTheStage() {
        key(XK_Escape);
        ASSERT_TRUE(waitFor(20, [&] { return shareNow(600, 392, 620, 408, orange) > 0.5; }))
            << "Escape does not pause";
        clickDesign(424, 400);
        ASSERT_TRUE(waitFor(20, [&] { return shareNow(410, 250, 440, 262, confirmationBlue) > 0.8; }))
            << "exit asks nothing";
        clickDesign(615, 342);
        ASSERT_TRUE(waitFor(120, [&] { return mapShows(); })) << "leaving the stage shows no map";
    }
};

TEST_F(LanguagePlayTest, RussianJapaneseAndArabicReachTheTitleTheMapAndAStage) {
    useSeasonedSlot(1);
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_TRUE(waitFor(120, [&] { return titleShows(); })) << "no main screen";
    const Shot english = settled();
    keep(english, "title-en");

    // The title screen in Russian: its captions change.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(1068 - 35, 35, kRussian));
    ASSERT_TRUE(waitFor(120, [&] { return !titleShows(); })) << "choosing Russian does not reload";
    ASSERT_TRUE(waitFor(120, [&] { return titleShows(); })) << "no main screen in Russian";
    const auto startChanged = [&](const Shot& s) {
        return s.changed(english, 434 / 1068.0, 480 / designHeight(), 634 / 1068.0, 536 / designHeight());
    };
    const Shot russian = settled([&](const Shot& s) { return startChanged(s) > 0.02; });
    keep(russian, "title-ru");
    EXPECT_GT(startChanged(russian), 0.02) << "Start reads as before";

    // The map in Russian, then Japanese from its own options.
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return mapShows(); })) << "no map in Russian";
    const Shot mapRussian = settled();
    keep(mapRussian, "map-ru");
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(1018, 32, kJapanese));
    ASSERT_TRUE(waitFor(120, [&] { return !mapShows(); })) << "choosing Japanese does not reload the map";
    ASSERT_TRUE(waitFor(120, [&] { return mapShows(); })) << "no map in Japanese";
    const auto captionChanged = [](const Shot& s, const Shot& before) {
        return s.changed(before, kGiftsCaption[0], kGiftsCaption[1], kGiftsCaption[2], kGiftsCaption[3]);
    };
    const Shot mapJapanese = settled([&](const Shot& s) { return captionChanged(s, mapRussian) > 0.05; });
    keep(mapJapanese, "map-ja");
    EXPECT_GT(captionChanged(mapJapanese, mapRussian), 0.05) << "the daily gifts' caption reads as before";

    // A stage in Japanese, left for the map, where Arabic is chosen.
    // The wave counter's text stays inside its pill: white letters show
    // within it, none in the gap between it and the lives and gold above.
    const auto pillText = [&](const Shot& s) {
        return shareIn(s, kWavePill[0], kWavePill[1], kWavePill[2], kWavePill[3], white);
    };
    const auto abovePill = [&](const Shot& s) {
        return countIn(s, kWavePill[0], kAbovePill[0], kWavePill[2], kAbovePill[1], white);
    };
    const auto waveCounter = [&](const Shot& s) { return pillText(s) > 0.05 && abovePill(s) == 0; };
    ASSERT_NO_FATAL_FAILURE(playTheNextFlag("ja"));
    const Shot stageJapanese = settled(waveCounter);
    keep(stageJapanese, "stage-ja");
    ASSERT_NO_FATAL_FAILURE(leaveTheStage());
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(1018, 32, kArabic));
    ASSERT_TRUE(waitFor(120, [&] { return !mapShows(); })) << "choosing Arabic does not reload the map";
    ASSERT_TRUE(waitFor(120, [&] { return mapShows(); })) << "no map in Arabic";
    const Shot mapArabic = settled([&](const Shot& s) { return captionChanged(s, mapJapanese) > 0.05; });
    keep(mapArabic, "map-ar");
    EXPECT_GT(captionChanged(mapArabic, mapJapanese), 0.05) << "the daily gifts' caption reads as before";

    // The stage in Arabic: the HUD's wave counter at the top reads otherwise.
    ASSERT_NO_FATAL_FAILURE(playTheNextFlag("ar"));
    const auto hudChanged = [&](const Shot& s) { return s.changed(stageJapanese, 0, 0, 0.5, 0.15); };
    const Shot stageArabic = settled([&](const Shot& s) { return waveCounter(s) && hudChanged(s) > 0.005; });
    keep(stageArabic, "stage-ar");
    EXPECT_GT(hudChanged(stageArabic), 0.005) << "the HUD reads as before";
    for (const auto& [name, stage] : {std::pair<const char*, const Shot&>{"ja", stageJapanese},
                                      std::pair<const char*, const Shot&>{"ar", stageArabic}}) {
        EXPECT_GT(pillText(stage), 0.05) << name << ": no wave text in its pill";
        EXPECT_EQ(abovePill(stage), 0) << name << ": the wave text rises out of its pill";
    }

    ASSERT_NO_FATAL_FAILURE(leaveTheStage());

    // The difficulty room in Arabic, from the options' general page.
    ASSERT_TRUE(waitFor(30, [&] {
        clickDesign(1018, 32);
        return waitFor(3, [&] { return optionsShow(); });
    })) << "the gear opens no options";
    const double h = designHeight();
    ASSERT_TRUE(waitFor(20, [&] {
        clickDesign(394, h / 2 + 173);
        return waitFor(2, [&] { return shareNow(600, h / 2 - 100, 700, h / 2 + 100, hardOrange) > 0.3; });
    })) << "the options lead to no difficulty room";
    // Each bar's description stays in the dark strip at its foot: its
    // letters show there and in none of the rows just above or below it.
    constexpr double kBars[] = {189.0, 419.0, 649.0, 879.0};
    const auto inStrip = [&](const Shot& s, double x) {
        return countIn(s, x - 85, h / 2 + kStrip[0], x + 85, h / 2 + kStrip[1], description);
    };
    const auto outOfStrip = [&](const Shot& s, double x) {
        return countIn(s, x - 85, h / 2 + kStrip[0] - 14, x + 85, h / 2 + kStrip[0], description) +
               countIn(s, x - 85, h / 2 + kStrip[1], x + 85, h / 2 + kStrip[1] + 6, description);
    };
    const Shot difficulty = settled([&](const Shot& s) {
        return std::all_of(std::begin(kBars), std::end(kBars),
                           [&](double x) { return inStrip(s, x) > 20 && outOfStrip(s, x) == 0; });
    });
    keep(difficulty, "difficulty-ar");
    for (const double x : kBars) {
        EXPECT_GT(inStrip(difficulty, x), 20) << "no description on the bar at " << x;
        EXPECT_EQ(outOfStrip(difficulty, x), 0) << "the description leaves its strip on the bar at " << x;
    }
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
