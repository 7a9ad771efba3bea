// The wasteland's second stage seen through its window: it opens on its
// intro comic, whose two pages a player finishes and turns with clicks, the
// second in a window made 16:10 meanwhile, where the comic draws its pages
// larger and still shows them whole with their "Tap to continue"; then
// the scout and the captain talk in the opening dialogue, a line a click (a
// quick one, let go at once, counts too) or a stroke of Return; after its
// last line the dialogue goes and the stage is there to play. The game's
// clock runs three times as fast (each step awaits what it needs on
// screen). The first wave comes by itself, too soon to build: the player
// restarts the stage from the pause menu into its build phase, builds two
// archers and two barracks on the stage's free holders, read from its
// level data, clicks through the scout's word before the second wave,
// calls each wave with the next-wave button, and wins the stage: the
// victory screen shows. (A stage lost, its retry and its build phase again
// are played by StagePlayTest.)

#include <X11/keysym.h>

#include <algorithm>
#include <functional>

#include "PlayThrough.h"

namespace play {
namespace {

// The first panel's orange sky, the fourth panel's lavender one, the speech
// box's violet face and the scout's orange coat.
bool firstSky(const unsigned char* p) { return near(p, 250, 180, 90, 23); }
bool fourthSky(const unsigned char* p) { return near(p, 90, 90, 150, 23); }
bool boxFace(const unsigned char* p) { return near(p, 58, 30, 92, 15); }
bool scoutCoat(const unsigned char* p) { return near(p, 230, 120, 30, 23); }
// The comic's continue marker's pale yellow face, and the black around a page.
bool markerFace(const unsigned char* p) { return near(p, 255, 240, 150, 20); }
bool pageSurround(const unsigned char* p) { return near(p, 0, 0, 0, 14); }
// The defeat screen's dimmed stage.
bool endDim(const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }

class DialoguePlayTest : public PlayThroughTest {
protected:
    // A share of a rectangle of design points (from the top left), in a
    // window of any shape: the design shows whole in its middle.
    double share(double x, double y, double width, double height,
                 bool (*test)(const unsigned char*)) {
        return share(shot(), x, y, width, height, test);
    }
    double share(const Shot& s, double x, double y, double width, double height,
                 bool (*test)(const unsigned char*)) const {
        const double scale = std::min(s.width / 1068.0, s.height / designHeight());
        const double left = (s.width - 1068 * scale) / 2, top = (s.height - designHeight() * scale) / 2;
        const auto fx = [&](double dx) { return (left + dx * scale) / s.width; };
        const auto fy = [&](double dy) { return (top + dy * scale) / s.height; };
        return s.share(fx(x), fy(y), fx(x + width), fy(y + height), test);
    }
    // The pages stand in the middle: the first panel at the left of page
    // one, the fourth at the left of page two, their skies above the ground.
    bool firstPageShows() { return share(80, 200, 140, 60, firstSky) > 0.5; }
    bool secondPageShows() { return share(120, 200, 240, 60, fourthSky) > 0.5; }
    bool boxShows() { return share(0, 0, 1068, designHeight(), boxFace) > 0.04; }
    bool scoutShows() { return share(868, 400, 200, designHeight() - 400, scoutCoat) > 0.05; }
    void tapMiddle(int holdMs = 80) {
        before_ = shot();
        clickDesign(534, 300, holdMs);
    }
    void pressReturn() {
        before_ = shot();
        key(XK_Return);
    }
    // The box's lower half (its text) differs from the shot before the click.
    bool boxChanged() { return shot().changed(before_, 0.2, 0.75, 0.85, 0.95) > 0.002; }
    // The box shows and nothing in it moved for 0.8 s.
    bool boxSettled() {
        if (!boxShows()) return false;
        const Shot a = shot();
        pause(0.8);
        return shot().changed(a, 0.2, 0.6, 0.85, 0.95) == 0.0;
    }
    Shot before_;
    void pause(double seconds) { waitFor(seconds, [] { return false; }); }

    bool defeatShows() {
        const Shot s = shot();
        return shareIn(s, 20, 30, 210, 180, endDim) > 0.8 && shareIn(s, 590, 455, 620, 475, orange) > 0.5;
    }
    // The victory's retry stands at the left of its bottom row.
    bool victoryShows() { return shareNow(380, 522, 400, 538, orange) > 0.5; }

};

TEST_F(DialoguePlayTest, TheIntroComicAndTheDialogueGoByClicksAndTowersOnTheFreeHoldersWinTheStage) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "2", "--seed", "7", "--speed", "3"}));
    ASSERT_TRUE(waitFor(60, [&] { return firstPageShows(); })) << "no comic page";
    keep(shot(), "page1");

    // The first click shows the page finished, the second turns it.
    // At 16:10 the next page is drawn 1.14 times as large (the comic's
    // "fix_scale"); it and its continue marker still stand inside the
    // window, with black on either side.
    ASSERT_NO_FATAL_FAILURE(resize(1280, 800));
    tapMiddle();
    pause(0.5);
    tapMiddle();
    ASSERT_TRUE(waitFor(15, [&] { return secondPageShows(); })) << "the page does not turn";
    EXPECT_FALSE(firstPageShows());
    // The marker comes in once the page has turned and settled.
    const auto marker = [&](const Shot& s) { return share(s, 840, 525, 210, 40, markerFace); };
    const auto leftEdge = [&](const Shot& s) { return share(s, 0, 60, 45, 480, pageSurround); };
    const auto rightEdge = [&](const Shot& s) { return share(s, 1061, 60, 7, 480, pageSurround); };
    const Shot page = awaitShot(30, [&](const Shot& s) {
        return marker(s) > 0.4 && leftEdge(s) > 0.97 && rightEdge(s) > 0.97;
    });
    keep(page, "page2-16x10");
    EXPECT_GT(marker(page), 0.4) << "no whole continue marker at the bottom right of the page";
    EXPECT_GT(leftEdge(page), 0.97) << "the page runs past the left edge";
    EXPECT_GT(rightEdge(page), 0.97) << "the page or its marker runs past the right edge";
    ASSERT_NO_FATAL_FAILURE(resize(1068, 600));

    // The page has ended: one tap ends the comic.
    tapMiddle();
    ASSERT_TRUE(waitFor(30, [&] { return boxShows() && scoutShows(); }))
        << "no opening dialogue after the comic";
    keep(shot(), "dialogue");

    // Three lines: a quick click, then Return, then Return again. A press
    // while the portraits or the box still move is not counted, so each
    // waits for the box to settle; on a loaded machine a frame can stall
    // past that wait, and then, as a player would, it presses again.
    const auto pressUntil = [&](const std::function<void()>& press, const std::function<bool()>& answered) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!waitFor(20, [&] { return boxSettled(); })) return false;
            press();
            if (waitFor(8, answered)) return true;
        }
        return false;
    };
    ASSERT_TRUE(pressUntil([&] { tapMiddle(0); }, [&] { return boxChanged(); }))
        << "a quick click does not turn the first line";
    ASSERT_TRUE(pressUntil([&] { pressReturn(); }, [&] { return boxChanged(); }))
        << "Return does not turn the second line";
    ASSERT_TRUE(pressUntil([&] { pressReturn(); }, [&] { return !boxShows(); }))
        << "Return does not end the dialogue";
    const bool stageUp = waitFor(30, [&] { return stageShows(); });
    keep(shot(), "stage");
    ASSERT_TRUE(stageUp) << "the stage does not come up";

    // The first wave comes by itself a moment after the stage is up, too
    // soon to build (towers are built between waves). The player restarts
    // from the pause menu: Escape, its orange restart, yes; the stage plays
    // again from a build phase, where the first wave waits for the player,
    // after its opening dialogue (clicked through).
    ASSERT_NO_FATAL_FAILURE(restartFromThePauseMenu());
    const bool ready = waitFor(120, [&] {
        if (towerCardsReady()) return true;
        tapMiddle(0);  // the dialogue, or a comic, before it goes by clicks
        return waitFor(1.5, [&] { return towerCardsReady(); });
    });
    keep(shot(), "build-phase");
    ASSERT_TRUE(ready) << "the restarted stage offers no tower cards to build with";

    // Two archers and two barracks on the free holders the level data
    // gives.
    ASSERT_NO_FATAL_FAILURE(buildTwoArchersAndTwoBarracks("wasteland", 2));
    keep(shot(), "built");

    // The towers hold every wave: the scout's word before the second goes
    // by clicks, each build phase's next-wave button calls its wave at
    // once, and the last wave's fall shows the victory.
    bool lost = false;
    const bool won = waitFor(600, [&] {
        if (victoryShows()) return true;
        if (defeatShows()) return lost = true;
        if (boxShows()) {
            tapMiddle(0);
        } else if (nextWaveButtonShows()) {
            callNextWave();
        }
        return false;
    });
    keep(shot(), "end");
    ASSERT_FALSE(lost) << "the stage is lost";
    ASSERT_TRUE(won) << "no victory screen";
}

}  // namespace
}  // namespace play
