// The campaign map reached as a player reaches it: a new game from the main
// menu, its first stage left through the pause pop-up's exit, the map with
// its flags and HUD, whose focused options gear stands in a cyan ring and
// opens on Return, the first flag's briefing, and play, which runs the
// stage again.

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

bool grass(const unsigned char* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }
bool confirmationBlue(const unsigned char* p) { return p[2] > p[0] + 25 && p[0] < 70; }
// The first world's sandy ground, the flags' red pennant, a save-slot
// card's deep blue face, the briefing's slate panel and its green play
// button.
bool briefingSlate(const unsigned char* p) { return near(p, 58, 84, 110, 20); }
bool playGreen(const unsigned char* p) { return near(p, 60, 170, 70, 30); }
// The solid cyan of a focus marker (its pulse dims it to 60 per cent), and
// the options panel's dark board.
bool focusCyan(const unsigned char* p) { return p[0] < 40 && p[1] > 140 && std::abs(p[1] - p[2]) < 25; }
bool panel(const unsigned char* p) { return near(p, 48, 36, 50, 12); }

class MapPlayTest : public PlayThroughTest {
protected:
    // A save folder of the test's own: slot 1 is empty, a new game.
    void SetUp() override {
        PlayThroughTest::SetUp();
        ownFolder("XDG_DATA_HOME");
    }
    // The middle of the red pennant pixels in design points, if any show.
    static std::optional<std::pair<double, double>> findPennant(const Shot& s) {
        return pennantCentre(s, 0, s.width - 1, 20);
    }

private:
};

TEST_F(MapPlayTest, TheMapsFirstFlagOpensItsBriefingAndPlayRunsTheStage) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(180, [&] { return windowShare(0.0, 0.1, 1.0, 1.0, grass) > 0.3; }))
        << "the new game's first stage does not show";

    // Leave the stage: pause, exit, yes.
    key(XK_Escape);
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(600, 392, 620, 408, orange) > 0.5; }))
        << "Escape does not pause";
    clickDesign(424, 400);
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(410, 250, 440, 262, confirmationBlue) > 0.8; }))
        << "exit asks nothing";
    clickDesign(615, 342);

    // The map: sand, the first flag, and the HUD back after the arrival.
    std::optional<std::pair<double, double>> flag;
    ASSERT_TRUE(waitFor(120, [&] {
        const Shot s = shot();
        flag = findPennant(s);
        return s.share(0, 0.2, 1, 0.8, sand) > 0.3 && flag.has_value();
    })) << "the map does not show its first flag";
    keep(shot(), "map");

    // The keys' focus is seen: it starts on the options gear at the top
    // right, which stands in a cyan ring; Return opens the options there
    // and the back key closes them.
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(948, 0, 1068, 70, focusCyan) > 0.02; }))
        << "the keys' focus shows no marker on the options gear";
    keep(shot(), "focus");
    key(XK_Return);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(230, 100, 840, 530, panel) > 0.4; }))
        << "Return does not open the focused options";
    keep(shot(), "options");
    key(XK_Escape);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(230, 100, 840, 530, panel) < 0.05; }))
        << "the back key leaves the options open";

    // A tap on the flag's pole, just above its foot, opens its briefing: a
    // touch begins near the foot and ends on the flag's body. The flags
    // take taps once the HUD is back, so a first tap may come too early.
    // The briefing's panel stands 15 points above the middle; its play
    // button sits on the panel's lower edge, right of centre.
    const double middle = designHeight() / 2;
    ASSERT_TRUE(waitFor(30, [&] {
        if (const auto now = findPennant(shot())) flag = now;
        clickDesign(flag->first, flag->second + kPoleBelowPennant);
        return waitFor(2, [&] { return shareNow(600, middle + 185, 690, middle + 210, playGreen) > 0.4; });
    })) << "the flag opens no briefing";
    const auto panelShows = [&](const Shot& s) { return shareIn(s, 765, middle + 95, 805, middle + 150, briefingSlate); };
    const Shot briefing = awaitShot(5, [&](const Shot& s) { return panelShows(s) > 0.6; });
    keep(briefing, "briefing");
    EXPECT_GT(panelShows(briefing), 0.6) << "no briefing panel";

    clickDesign(643, middle + 197);
    ASSERT_TRUE(waitFor(180, [&] { return windowShare(0.0, 0.1, 1.0, 1.0, grass) > 0.3; }))
        << "play does not run the stage";
    keep(shot(), "stage");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
