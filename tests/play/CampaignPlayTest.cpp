// The sample campaign won in order, as a player meets the map's screens:
// from a game whose first stage is won, each next wasteland stage is played
// on that save and won (the program ends it at once, --end-stage win), its
// victory continued to the map, and every HUD screen the win has opened is
// opened by its button, shows its content, takes a click on its main
// control and closes with the back key: the daily gifts, the options and
// the deck after the second stage, the hero room after the third, the
// encyclopedia, the quests and the world selector after the fourth, the
// world selector again (the new world's lesson asks for it) and the
// missions after the sixth.

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

#include "DeckPlay.h"
#include "PlayThrough.h"

namespace play {
namespace {

// The colours each screen shows once open (the deck's gold-rimmed
// containers are DeckPlay.h's `rim`): the hero room's flyer violet, the
// quests' open teal cards, the missions'
// deep blue boards, the world cards' parchment, the options' dark board, the daily
// gifts' navy boards; and the victory's stars and continue button.
bool violet(const unsigned char* p) { return near(p, 150, 60, 210, 20); }
bool openTeal(const unsigned char* p) { return near(p, 40, 110, 120, 20); }
bool missionBlue(const unsigned char* p) { return near(p, 40, 70, 150, 14); }
bool parchment(const unsigned char* p) { return near(p, 236, 214, 160, 12); }
bool optionsPanel(const unsigned char* p) { return near(p, 48, 36, 50, 12); }
bool navy(const unsigned char* p) { return near(p, 28, 52, 110, 16); }
bool starGold(const unsigned char* p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 110; }
// The victory's continue button.
bool continueYellow(const unsigned char* p) { return near(p, 250, 204, 51, 12); }

// A screen of the map's HUD: where its button stands (y from the top, or
// from the bottom when negative), what shows once it is open, and where its
// main control stands, whose click (or a drag by the offset, for a list)
// changes what the screen shows there.
struct Screen {
    const char* name;
    double x, y;
    std::function<bool(const Shot&, double h)> opened;
    double controlX, controlY;
    double dragX = 0, dragY = 0;
};

class CampaignPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(1);
    }
    bool mapShows() { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }
    double y(double fromTop) const { return fromTop < 0 ? designHeight() + fromTop : fromTop; }

    // Plays wasteland stage `stage` on slot 1, which the program wins by
    // itself, and continues its victory to the map. A comic before the
    // stage is read a click a page. The game's clock runs three times as
    // fast: every step awaits what it needs on screen, and the screens'
    // entrances, the victory's and the map's arrival pass sooner.
    void winStage(int stage) {
        ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", std::to_string(stage), "--slot", "1",
                                        "--end-stage", "win", "--speed", "3"}));
        const auto victory = [&] { return shareNow(529, 80, 539, 90, starGold) > 0.5; };
        ASSERT_TRUE(waitFor(120, [&] {
            if (victory()) return true;
            clickDesign(534, designHeight() / 2);
            return waitFor(1, victory);
        })) << "stage " << stage << " shows no victory";
        keep(shot(), "victory-" + std::to_string(stage));
        // Continue, the right button of the bottom row, once it has come in:
        // a row of three (the XP bonus offered on the left) puts it further
        // right. What waits after it (a card's reveal) goes on with a click.
        ASSERT_TRUE(waitFor(120, [&] {
            clickDesign(shareNow(710, 515, 760, 545, continueYellow) > 0.5 ? 735 : 633, 530);
            return waitFor(3, [&] { return mapShows(); });
        })) << "stage " << stage << " does not lead back to the map";
    }

    // Opens a screen by its button until it shows (the HUD takes clicks
    // once it is back after the arrival), clicks its main control, and
    // closes it with the back key.
    void visit(const Screen& screen) {
        const double h = designHeight();
        const bool opened = waitFor(60, [&] {
            clickDesign(screen.x, y(screen.y));
            return waitFor(3, [&] { return screen.opened(shot(), h); });
        });
        if (!opened) keep(shot(), std::string(screen.name) + "-unopened");
        ASSERT_TRUE(opened) << screen.name << " does not open";
        // The dimmer fades in as the screen comes in.
        const auto undimmed = [](const Shot& s) { return s.share(0, 0.2, 1, 0.8, sand); };
        const Shot up = awaitShot(5, [&](const Shot& s) { return screen.opened(s, h) && undimmed(s) < 0.05; });
        keep(up, std::string(screen.name) + "-opened");
        EXPECT_LT(undimmed(up), 0.05) << screen.name << " leaves the map undimmed";
        // The control answers: the screen changes (a pop-up, a
        // claimed card, a page or a portrait chosen). A screen takes input
        // once its entrance has ended, so a first click may come too early.
        if (screen.controlX < 0) return close(screen);
        const Shot before = shot();
        const double cx = screen.controlX, cy = y(screen.controlY);
        // The answer may show away from the control (the hero card beside
        // the strip of portraits): the whole screen below the bar is judged.
        const auto answered = [&] { return shot().changed(before, 0, 0.1, 1, 1) > 0.05; };
        EXPECT_TRUE(waitFor(30, [&] {
            if (screen.dragX != 0 || screen.dragY != 0) {
                dragDesign(cx, cy, cx + screen.dragX, cy + screen.dragY);
            } else {
                clickDesign(cx, cy);
            }
            return waitFor(3, answered);
        })) << screen.name << "'s main control does not answer";
        keep(shot(), std::string(screen.name) + "-control");
        close(screen);
    }
    void close(const Screen& screen) {
        // The back key closes a pop-up first, then the screen; a screen a
        // lesson opened ignores it, and closes by its back button at the
        // top left.
        bool back = false;
        ASSERT_TRUE(waitFor(30, [&] {
            back = !back;
            if (back) {
                key(XK_Escape);
            } else {
                clickDesign(38, 34);
            }
            return waitFor(2, [&] { return mapShows(); });
        })) << screen.name << " does not close";
    }
};

TEST_F(CampaignPlayTest, WinningTheStagesInOrderOpensEveryScreenOfTheMap) {
    // The daily gifts: the middle card's claim button.
    const Screen dailyGifts{
        "daily-gifts", 1068 - 60, 100,
        [this](const Shot& s, double h) { return shareIn(s, 200, h / 2 - 60, 900, h / 2 + 60, navy) > 0.1; },
        534, 440};
    // The options, by the gear at the bar's right: the language button.
    const Screen options{
        "options", 1018, 32,
        [this](const Shot& s, double) { return shareIn(s, 230, 100, 840, 530, optionsPanel) > 0.3; },
        354, 337};
    // The deck: the first card of its row opens the card's pop-up.
    const Screen deck{
        "deck", 534, -68, [this](const Shot& s, double) { return shareIn(s, 60, 60, 1000, 240, rim) > 0.02; },
        150, 150};
    // The hero room, which opens on the equipped captain, first of the
    // strip: the flyer's portrait, second, puts the flyer on the hero card.
    const Screen heroRoom{
        "hero-room", 589, -68,
        [this](const Shot& s, double) { return shareIn(s, 90, 80, 540, 180, violet) > 0.01; }, 227, 130};
    // The encyclopedia: its list of enemies dragged up.
    const Screen encyclopedia{
        "encyclopedia", 1068 - 60, -68,
        [](const Shot& s, double) { return s.share(0, 0.2, 1, 0.8, sand) < 0.05; }, 640, 450, 0, -250};
    // The quests: the finished card trainer's quest claimed.
    const Screen quests{
        "quests", 52, 100,
        [this](const Shot& s, double h) { return shareIn(s, 130, h / 2 - 36, 900, h / 2 + 44, openTeal) > 0.1; },
        730, 160};
    // The world selector: its strip of worlds dragged to the left.
    const Screen worlds{
        "worlds", 52, -68, [](const Shot& s, double) { return s.share(0, 0.2, 1, 0.8, parchment) > 0.05; },
        800, 300, -400, 0};
    // The world selector the new world's lesson asks for, over the swamp's
    // map: the wasteland's card, first of the strip, takes the player back
    // to the wasteland.
    const Screen worldsInTheLesson{
        "worlds-lesson", 52, -68,
        [](const Shot& s, double) { return s.share(0, 0.2, 1, 0.8, parchment) > 0.05; }, 260, 300};
    // The missions: opened and closed only (a mission's play button starts
    // the mission, and the trophy road's chests do not answer a click).
    const Screen missions{
        "missions", 52, 190,
        [this](const Shot& s, double) { return shareIn(s, 60, 340, 250, 365, missionBlue) > 0.3; }, -1, -1};

    const std::vector<std::pair<int, std::vector<const Screen*>>> road = {
        {2, {&dailyGifts, &options, &deck}},
        {3, {&heroRoom}},
        {4, {&encyclopedia, &quests, &worlds}},
        {5, {}},
        // The new world's lesson points at the maps button first; the
        // missions open once it is followed.
        {6, {&worldsInTheLesson, &missions}},
    };
    for (const auto& [stage, screens] : road) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_NO_FATAL_FAILURE(winStage(stage));
        for (const Screen* screen : screens) ASSERT_NO_FATAL_FAILURE(visit(*screen));
        EXPECT_TRUE(programRunning());
        quit();
    }
}

}  // namespace
}  // namespace play
