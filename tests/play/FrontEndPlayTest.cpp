// The game started as a player starts it: the splash film, the main menu,
// whose Start button shows the keyboard's focus, Start,
// the save slots (the second one damaged) over the title screen's scenery,
// an empty save slot, the gate doors, and the first stage.

#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// The title screen's logo is a crimson plate, its Start button teal.
bool logoColour(const unsigned char* p) { return near(p, 190, 25, 45, 30); }
// A save-slot card's deep blue face.
bool cardColour(const unsigned char* p) { return near(p, 36, 52, 110, 20); }
// The Start button's pale focus outline, and black where nothing is drawn.
bool focusOutline(const unsigned char* p) { return near(p, 255, 250, 200, 30); }
bool bare(const unsigned char* p) { return near(p, 0, 0, 0, 12); }
// The gate doors' planks.
bool doorColour(const unsigned char* p) { return near(p, 96, 62, 36, 25); }
// The stage's grass.
bool grass(const unsigned char* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }

class FrontEndPlayTest : public PlayThroughTest {
protected:
    // The program keeps its save slots under $XDG_DATA_HOME: a folder of the
    // test's own, so slot 1 is empty as on a first start.
    void SetUp() override {
        PlayThroughTest::SetUp();
        ownFolder("XDG_DATA_HOME");
    }

    // A box of the design given in points around a centre, measured from the
    // design's middle (the title screen is laid out from it).
    double share(const Shot& s, double dx, double dy, double halfWidth, double halfHeight,
                 bool (*test)(const unsigned char*)) const {
        const double cx = 534 + dx, cy = designHeight() / 2 + dy;
        return s.share((cx - halfWidth) / 1068, (cy - halfHeight) / designHeight(),
                       (cx + halfWidth) / 1068, (cy + halfHeight) / designHeight(), test);
    }
    bool mainScreenShows() {
        const Shot s = shot();
        return share(s, 0, -165, 110, 30, logoColour) > 0.2 &&
               share(s, 0, 208, 100, 28, startColour) > 0.25;
    }

private:
};

TEST_F(FrontEndPlayTest, StartAndAnEmptySlotLeadThroughTheDoorsIntoTheFirstStage) {
    // Slot 2 holds a save damaged beyond reading: its card must not pass for
    // an empty one, and its bytes are kept the moment it is seen.
    const std::string saves = ownFolder("VELMORA_WRITABLE_DIR");
    const std::string damaged = "garbage \x01\x02 where a save was";
    std::ofstream(saves + "slot_2.plist", std::ios::binary) << damaged;
    ASSERT_NO_FATAL_FAILURE(launch({}));
    // The film, the maker's logo, then the main screen.
    ASSERT_TRUE(waitFor(120, [&] { return mainScreenShows(); })) << "no main screen";
    keep(shot(), "main-screen");
    // The focus starts on Start, and shows after a key as before it: an
    // outline round the button's plate.
    key(XK_Down);
    const bool focusShows = waitFor(10, [&] {
        const Shot s = shot();
        return share(s, -114, 208, 2, 20, focusOutline) > 0.5 && share(s, 114, 208, 2, 20, focusOutline) > 0.5;
    });
    keep(shot(), "main-screen-focus");
    EXPECT_TRUE(focusShows) << "no focus shows on the Start button";
    // The keys reach the settings button at the top right, whose focus shows
    // as the same outline in the band its plate leaves clear.
    const double settingsX = 499, settingsY = 35 - designHeight() / 2;
    const auto settingsFocused = [&] {
        const Shot s = shot();
        return share(s, settingsX - 29.5, settingsY, 1.5, 14, focusOutline) > 0.5 &&
               share(s, settingsX + 29.5, settingsY, 1.5, 14, focusOutline) > 0.5;
    };
    bool settingsFocus = false;
    for (unsigned long step : {XK_Up, XK_Right}) {
        key(step);
        if ((settingsFocus = waitFor(5, settingsFocused))) break;
    }
    keep(shot(), "settings-focus");
    EXPECT_TRUE(settingsFocus) << "no focus shows on the settings button";

    clickDesign(534, designHeight() / 2 + 208);
    // Three cards in a row, 233 points apart, their faces low down bare.
    ASSERT_TRUE(waitFor(30, [&] {
        const Shot s = shot();
        return share(s, -233, 135, 60, 12, cardColour) > 0.5 && share(s, 0, 135, 60, 12, cardColour) > 0.5 &&
               share(s, 233, 135, 60, 12, cardColour) > 0.5;
    })) << "Start opens no save slots";
    // The title screen steps back behind the panel; the scenery behind the
    // panel still reaches the window's edges; the middle card wears the red
    // issue badge at its top left, and it sits on the card: the card's gold
    // rim runs on at its left. All of it shows once the panel has come in.
    const auto start = [&](const Shot& s) { return share(s, 0, 208, 100, 28, startColour); };
    const auto leftMargin = [&](const Shot& s) { return share(s, -524, 0, 10, designHeight() / 2 - 10, bare); };
    const auto bottomMargin = [&](const Shot& s) { return share(s, 0, designHeight() / 2 - 8, 500, 8, bare); };
    const auto badge = [&](const Shot& s) {
        return share(s, -80, -45, 6, 6, [](const unsigned char* p) { return near(p, 215, 30, 35, 45); });
    };
    const auto rimBesideBadge = [&](const Shot& s) {
        return share(s, -114, -45, 1.5, 5, [](const unsigned char* p) { return near(p, 236, 196, 84, 30); });
    };
    const Shot slots = awaitShot(10, [&](const Shot& s) {
        return start(s) < 0.05 && leftMargin(s) < 0.05 && bottomMargin(s) < 0.05 && badge(s) > 0.3 &&
               rimBesideBadge(s) > 0.6;
    });
    keep(slots, "save-slots");
    ASSERT_LT(start(slots), 0.05) << "the title screen stays in front of the slots";
    EXPECT_LT(leftMargin(slots), 0.05) << "a black margin at the left";
    EXPECT_LT(bottomMargin(slots), 0.05) << "a black margin at the bottom";
    EXPECT_GT(badge(slots), 0.3) << "the damaged slot reads as an empty one";
    EXPECT_GT(rimBesideBadge(slots), 0.6) << "the badge sits half outside the card";
    std::ifstream kept(saves + "slot_2.bak.plist", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged)
        << "the damaged save is not kept aside when the slots are read";

    // Slot 1, on the left, is empty: a new game. Its card takes taps once
    // its entrance has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(534 - 233, designHeight() / 2 + 15);
    bool doorsSeen = false;
    ASSERT_TRUE(waitFor(180, [&] {
        const Shot s = shot();
        if (!doorsSeen && s.share(0, 0, 1, 1, doorColour) > 0.5) {
            doorsSeen = true;
            keep(s, "doors");
        }
        return s.share(0.0, 0.1, 1.0, 1.0, grass) > 0.3;
    })) << "the first stage does not show";
    // The doors open over the stage.
    const auto doors = [](const Shot& s) { return s.share(0, 0, 1, 1, doorColour); };
    const auto logo = [](const Shot& s) { return s.share(0, 0, 1, 1, logoColour); };
    const Shot stage = awaitShot(30, [&](const Shot& s) { return doors(s) < 0.05 && logo(s) < 0.01; });
    keep(stage, "first-stage");
    EXPECT_LT(doors(stage), 0.05) << "the doors stay closed over the stage";
    EXPECT_LT(logo(stage), 0.01) << "the title screen is still there";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
