// The end of the sample stage through its window, where the saves cannot
// be written: the victory says at once that the win was not saved, and
// its alert closes with OK (later failed saves of the run say nothing
// more). Then the victory screen's retry asks for the restart, no keeps
// the screen, yes plays the stage again; the pause pop-up's exit asks too,
// and Escape closes that question. The program wins the stage by itself
// (--end-stage win), since towers cannot yet be built by the player. A
// campaign stage's win there is told over its victory even when the stage's
// start told of the failed saves already.

#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

bool gold(const unsigned char* p) { return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 110; }
bool grass(const unsigned char* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }

class EndStagePlayTest : public PlayThroughTest {
protected:
    // A box of design points from the top left.
    double shareIn(double x0, double y0, double x1, double y1,
                   const std::function<bool(const unsigned char*)>& test) {
        return windowShare(x0 / 1068, y0 / designHeight(), x1 / 1068, y1 / designHeight(), test);
    }
    // Three stars at the top once the content has risen, retry on the left
    // of the bottom row.
    bool victoryShows() {
        return shareIn(529, 80, 539, 90, gold) > 0.5 && shareIn(380, 522, 400, 538, orange) > 0.5;
    }
    // The save alert in the middle: its amber OK button below the message,
    // on the dark brown box.
    bool saveAlertShows() {
        const double mid = designHeight() / 2;
        return shareIn(504, mid + 110, 564, mid + 122, [](const unsigned char* p) { return near(p, 230, 170, 60, 25); }) >
                   0.5 &&
               shareIn(270, mid - 20, 300, mid + 20, [](const unsigned char* p) { return near(p, 60, 40, 32, 12); }) >
                   0.8;
    }
};

TEST_F(EndStagePlayTest, RetryAfterAWinAsksFirstAndThePausePopUpOffersExit) {
    // The folder the saves go to cannot be written: a file stands in its
    // place, which stops every write whoever runs the game.
    const std::string own = ownFolder("VELMORA_WRITABLE_DIR");
    std::ofstream(own + "saves") << "a file, not a folder";
    setenv("VELMORA_WRITABLE_DIR", (own + "saves/").c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7", "--end-stage", "win"}));
    ASSERT_TRUE(waitFor(90, [&] { return saveAlertShows(); })) << "the victory does not say it was not saved";
    // Its heading band above the message holds the warning sign, at its left
    // end: the box is shown at 0.9 or 1 of its size, by the screen's size.
    const auto signShows = [&](const Shot& s) {
        for (const double scale : {0.9, 1.0}) {
            const double x = 534 - 258 * scale, y = designHeight() / 2 - 106 * scale;
            if (PlayThroughTest::shareIn(s, x - 2, y - 2, x + 2, y + 2, [](const unsigned char* p) {
                    return near(p, 250, 200, 40, 30);
                }) > 0.5) {
                return true;
            }
        }
        return false;
    };
    const Shot alert = awaitShot(5, signShows);
    keep(alert, "not-saved");
    EXPECT_TRUE(signShows(alert)) << "the alert's heading is bare";
    clickDesign(534, designHeight() / 2 + 116);
    ASSERT_TRUE(waitFor(20, [&] { return !saveAlertShows() && victoryShows(); }))
        << "OK does not close the save alert over the victory";
    // The buttons take their taps once they have slid in.
    waitFor(1, [] { return false; });
    keep(shot(), "victory");

    // Retry, then no: the question goes, the victory screen stays.
    clickDesign(435, 530);
    ASSERT_TRUE(waitFor(20, [&] { return stageQuestionShows(); })) << "retry asks nothing";
    keep(shot(), "confirmation");
    clickDesign(452, 342);
    ASSERT_TRUE(waitFor(20, [&] { return !stageQuestionShows(); })) << "no does not close it";
    // The question's veil fades out over it.
    EXPECT_TRUE(waitFor(5, [&] { return victoryShows(); })) << "the victory screen goes with the question";

    // Retry, then yes: the stage plays again.
    clickDesign(435, 530);
    ASSERT_TRUE(waitFor(20, [&] { return stageQuestionShows(); })) << "retry asks nothing again";
    clickDesign(615, 342);
    ASSERT_TRUE(waitFor(60, [&] { return windowShare(0, 0.1, 1, 1, grass) > 0.4; }))
        << "yes does not start the stage again";

    // Escape opens the options with exit and restart (orange) offered below
    // the middle; exit asks, and Escape closes the question, leaving the
    // pause as it was.
    auto pauseShows = [&] { return shareIn(600, 392, 620, 408, orange) > 0.5; };
    key(XK_Escape);
    ASSERT_TRUE(waitFor(20, pauseShows)) << "Escape does not pause";
    clickDesign(424, 400);
    ASSERT_TRUE(waitFor(20, [&] { return stageQuestionShows(); })) << "exit asks nothing";
    keep(shot(), "exit-question");
    key(XK_Escape);
    EXPECT_TRUE(waitFor(20, [&] { return !stageQuestionShows(); })) << "Escape does not close it";
    EXPECT_TRUE(waitFor(5, pauseShows)) << "the pause pop-up goes with the question";
    EXPECT_TRUE(programRunning());
}

// A stage played on slot 1 where the saves cannot be written: its start
// already says the progress is not saved, and OK closes that; the win says
// it again as the victory comes, since its result is what is lost, and OK
// leaves the victory. Should the start's alert come only as the stage ends
// (a busy machine), both are one alert: the stage is played again.
TEST_F(EndStagePlayTest, AWinInAFolderThatCannotBeWrittenIsToldOverTheVictory) {
    const std::string own = ownFolder("VELMORA_WRITABLE_DIR");
    std::ofstream(own + "saves") << "a file, not a folder";
    setenv("VELMORA_WRITABLE_DIR", (own + "saves/").c_str(), 1);
    const auto closeAlert = [&] {
        return waitFor(20, [&] {
            clickDesign(534, designHeight() / 2 + 116);
            return waitFor(2, [&] { return !saveAlertShows(); });
        });
    };
    bool toldApart = false;
    for (int attempt = 1; attempt <= 3 && !toldApart; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--slot", "1", "--seed", "7", "--end-stage", "win"}));
        ASSERT_TRUE(waitFor(120, [&] { return saveAlertShows(); }))
            << "the stage's start does not say the progress is not saved";
        keep(shot(), "not-saved-at-start");
        ASSERT_TRUE(closeAlert()) << "OK does not close the save alert";
        // The victory at once: the start's alert came with the win's.
        toldApart = !waitFor(3, [&] { return victoryShows(); });
        if (!toldApart) quit();
    }
    ASSERT_TRUE(toldApart) << "the start's alert never came before the win";
    // The win: the alert again, as the victory comes; OK closes it over the
    // victory.
    ASSERT_TRUE(waitFor(120, [&] { return saveAlertShows(); })) << "the win does not say its result was not saved";
    keep(shot(), "not-saved-at-the-win");
    ASSERT_TRUE(waitFor(30, [&] {
        clickDesign(534, designHeight() / 2 + 116);
        return waitFor(3, [&] { return !saveAlertShows() && victoryShows(); });
    })) << "OK does not close the save alert over the victory";
    keep(shot(), "victory");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
