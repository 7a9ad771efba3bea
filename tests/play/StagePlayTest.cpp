// The sample stage played through its window: pause and resume by the HUD's
// button and by Escape, at several window sizes; in the build phase the
// archer's card dragged over the grass, its tower's range ring showing
// around the ghost before it is let go, and the tower built there sold
// back from its menu; the next wave called early by its button; the
// enemies let through until the stage is lost; and the stage played again
// from its end, through the restart confirmation.

#include <X11/keysym.h>

#include <utility>

#include "PlayThrough.h"

namespace play {
namespace {

// The first wave's grunts are purple.
bool gruntColour(const unsigned char* p) {
    return p[2] > 120 && p[0] > 90 && p[1] < 100;
}

// The playfield's grass.
bool grass(const unsigned char* p) {
    return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

// The white rim of a range ring.
bool ringRim(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The end-of-stage screen's dimmed stage and its retry button.
bool dark(const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }

class StagePlayTest : public PlayThroughTest {
protected:
    bool enemiesShow() { return windowShare(0.0, 0.1, 1.0, 1.0, gruntColour) > 0.001; }

    // The pause button stands 33 x 36 design points in from the top right.
    void clickPause() { clickDesign(1068 - 33, 36); }
    // Whether the stage moves, judged around the pause menu's restart
    // button: the menu opens with the focus on it, and when a key opened the
    // menu that highlight pulses on a paused stage.
    bool movingAroundPauseFocus() { return movingAround(550, 350, 740, 450); }

    double bottom(double up) const { return designHeight() - up; }
    // The share of ring rim where the archer's ring around (x, y) has its
    // left end (the ring is wider than tall).
    double rimAround(const Shot& s, double x, double y) const {
        return shareIn(s, x - 175, y - 25, x - 140, y + 35, ringRim);
    }
    // The gold figure right of its coin; the oil counter follows it when the
    // hand holds a card paid in oil.
    bool goldChanged(const Shot& before) {
        return shot().changed(before, 118.0 / 1068, 20.0 / designHeight(), 160.0 / 1068,
                              44.0 / designHeight()) > 0.02;
    }

    // The archer's card dragged onto the grass above the road: while the
    // finger holds it there its ghost shows its range ring; let go, the
    // tower stands and costs gold; a tap opens its menu, whose sell button
    // (below the tower, left of the move button) takes two taps and gives
    // the gold back. The build phase ends by its own countdown (20 s of the
    // game's clock, a few seconds of a slow machine's), and in a wave's
    // fight the hand is down and a tap on the tower offers no sale: what the
    // countdown cut short is taken up again in the next build phase.
    void buildAndSellAnArcherTower() {
        const double x = 400, y = 222;
        bool built = false;
        for (int phase = 1; phase <= 3; ++phase) {
            if (phase > 1) {
                ASSERT_TRUE(waitFor(420, [&] { return nextWaveButtonShows(); }))
                    << "no build phase comes after the fight";
                keep(shot(), "build-phase-" + std::to_string(phase));
            }
            if (!built) {
                if (!archersCardRests()) {
                    ASSERT_FALSE(nextWaveButtonShows()) << "the archer's card does not come back up and rest";
                    continue;
                }
                const Shot before = shot();
                double rimHeld = 0;
                dragDesign(492, bottom(60), x, y, [&] {
                    waitFor(5, [&] {
                        return (rimHeld = rimAround(shot(), x, y)) > 3 * rimAround(before, x, y) + 0.01;
                    });
                    keep(shot(), "card-held");
                });
                built = waitFor(10, [&] { return goldChanged(before); });
                if (!built) {
                    ASSERT_FALSE(nextWaveButtonShows()) << "the card built no tower";
                    continue;
                }
                EXPECT_GT(rimHeld, 3 * rimAround(before, x, y) + 0.01) << "no range ring around the dragged ghost";
            }
            const Shot standing = shot();
            clickDesign(x, y - 10);
            const bool menu = waitFor(5, [&] {
                return shot().changed(standing, 353.0 / 1068, 238.0 / designHeight(), 377.0 / 1068,
                                      262.0 / designHeight()) > 0.3;
            });
            keep(shot(), "tower-menu");
            if (!menu && !nextWaveButtonShows()) continue;
            ASSERT_TRUE(menu) << "a tap on the tower shows no sell button";
            const Shot open = shot();
            clickDesign(365, 250);
            waitFor(3, [&] {
                return shot().changed(open, 375.0 / 1068, 206.0 / designHeight(), 415.0 / 1068,
                                      246.0 / designHeight()) > 0.2;
            });
            clickDesign(365, 250);
            EXPECT_TRUE(waitFor(5, [&] { return goldChanged(open); })) << "selling gives no gold back";
            keep(shot(), "sold");
            return;
        }
        FAIL() << "three build phases went by without the tower built and sold";
    }

    // The hand goes down for a wave's fight and comes back up after it: a
    // press before the archer's card is up, and still, lands on the map.
    // Still: two shots in a row agree on the card.
    bool archersCardRests() {
        Shot last;
        return waitFor(30, [&] {
            Shot now = shot();
            const bool up = shareIn(now, 466, bottom(101), 518, bottom(97), towerBlue) > 0.6;
            const bool still = now.changed(last, 440.0 / 1068, bottom(130) / designHeight(),
                                           545.0 / 1068, bottom(20) / designHeight()) < 0.01;
            last = std::move(now);
            return up && still;
        });
    }

    void pauseByClickAndResumeByEscape(const std::string& size) {
        ASSERT_TRUE(waitFor(30, [&] { return moving(); })) << size << ": the enemies do not walk";
        clickPause();
        ASSERT_TRUE(waitFor(20, [&] { return !moving(); }))
            << size << ": a click on the pause button does not pause";
        keep(shot(), "paused-" + size);
        key(XK_Escape);
        ASSERT_TRUE(waitFor(20, [&] { return moving(); })) << size << ": Escape does not resume";
    }
};

TEST_F(StagePlayTest, PauseResumeCallAWaveAndLose) {
    // The stage is watched until it is lost: the game's clock runs three
    // times as fast, which still leaves the first wave walking through the
    // pauses.
    // Saves and the cloud's copy of its own: a copy another run left would
    // ask which to keep when the lost stage is saved.
    ownFolder("XDG_DATA_HOME");
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7", "--speed", "3"}));
    ASSERT_TRUE(waitFor(90, [&] { return enemiesShow(); })) << "no enemies come";

    // Pause by the HUD's button at three window sizes, resuming by Escape.
    for (const auto& [width, height] : {std::pair{1280, 720}, {800, 600}, {1068, 600}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_NO_FATAL_FAILURE(resize(width, height));
        ASSERT_NO_FATAL_FAILURE(pauseByClickAndResumeByEscape(size));
    }

    // Once the first wave has walked through, the build phase shows the
    // next-wave button; its taps (warn, arm, call) send the wave at once.
    ASSERT_TRUE(waitFor(420, [&] { return nextWaveButtonShows(); })) << "no next-wave button shows";
    keep(shot(), "build-phase");
    ASSERT_NO_FATAL_FAILURE(buildAndSellAnArcherTower());
    callNextWave();
    EXPECT_TRUE(waitFor(15, [&] { return !nextWaveButtonShows(); }))
        << "the next-wave button stays: the wave was not called";
    EXPECT_TRUE(waitFor(30, [&] { return enemiesShow(); })) << "the called wave does not come";

    // Escape alone pauses and resumes, while the called wave walks (the
    // first one may have walked through on a slow machine).
    ASSERT_TRUE(waitFor(30, [&] { return moving(); })) << "the called wave does not walk";
    key(XK_Escape);
    ASSERT_TRUE(waitFor(20, [&] { return !movingAroundPauseFocus(); })) << "Escape does not pause";
    keep(shot(), "paused-by-escape");
    key(XK_Escape);
    ASSERT_TRUE(waitFor(20, [&] { return movingAroundPauseFocus(); })) << "Escape does not resume";

    // The lost stage: the defeat screen dims the stage and shows its
    // buttons, continue on the left and retry (orange) on the right.
    auto lostShows = [&] {
        const Shot s = shot();
        return s.share(0.02, 0.05, 0.2, 0.3, dark) > 0.8 &&
               s.share(590.0 / 1068, 455.0 / designHeight(), 620.0 / 1068,
                       475.0 / designHeight(), orange) > 0.5;
    };
    const bool lost = waitFor(300, lostShows);
    keep(shot(), "end");
    ASSERT_TRUE(lost) << "the stage's end does not show";

    // Its retry button asks for the restart; yes starts the stage again,
    // and the next-wave button sends its first wave.
    clickDesign(633, 465);
    ASSERT_TRUE(waitFor(20, [&] { return stageQuestionShows(); })) << "retry asks nothing";
    clickDesign(615, 342);
    ASSERT_TRUE(waitFor(60, [&] { return windowShare(0, 0.1, 1, 1, grass) > 0.4; }))
        << "Retry does not start the stage again";
    ASSERT_TRUE(waitFor(60, [&] { return nextWaveButtonShows(); }))
        << "the stage played again offers no next-wave button";
    callNextWave();
    EXPECT_TRUE(waitFor(90, [&] { return enemiesShow(); }))
        << "the stage played again sends no enemies";
    keep(shot(), "again");
}

}  // namespace
}  // namespace play
