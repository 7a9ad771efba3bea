// The options as a player meets them on the title screen: the gear at the
// top right opens the panel, a drag of the music slider's knob to the left
// turns the music down, the credits open over the panel and close again,
// and the panel's close button brings the title screen back. Last, the
// desktop's Quit button asks first: No keeps the game, Yes ends it.

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// The music slider's pale fill, the panel's dark board, the credits' page.
bool musicFill(const unsigned char* p) { return near(p, 255, 220, 110, 12); }
bool panel(const unsigned char* p) { return near(p, 48, 36, 50, 12); }
bool black(const unsigned char* p) { return near(p, 0, 0, 0, 8); }
// The quit question's red Yes button.
bool yesRed(const unsigned char* p) { return near(p, 200, 80, 50, 20); }

class OptionsPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        ownFolder("XDG_DATA_HOME");
    }
};

TEST_F(OptionsPlayTest, MusicDownAndTheCreditsFromTheTitleScreen) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_TRUE(waitFor(120, [&] { return shareNow(434, 480, 634, 536, startColour) > 0.25; }))
        << "no main screen";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    clickDesign(1068 - 35, 35);
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(390, 140, 680, 178, musicFill) > 0.8; }))
        << "the gear opens no options with the music slider full";

    // The music slider is the upper one: its knob dragged to the far left
    // empties its fill.
    dragDesign(686, 159, 340, 159);
    ASSERT_TRUE(waitFor(5, [&] { return shareNow(390, 140, 680, 178, musicFill) < 0.05; }))
        << "the music slider's knob does not follow the drag";
    keep(shot(), "music-down");

    // The credits roll over a black page; the back key returns to the panel.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(713, 337);
    ASSERT_TRUE(waitFor(10, [&] { return windowShare(0, 0.3, 1, 1, black) > 0.6; }))
        << "no credits";
    keep(shot(), "credits");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    key(XK_Escape);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(230, 100, 840, 530, panel) > 0.4; }))
        << "the back key does not bring the options back from the credits";

    // The panel's close button shows the title screen again; opened once
    // more, the options kept the music down.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(851, 53);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(434, 480, 634, 536, startColour) > 0.25; }))
        << "the close button leaves the options open";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    clickDesign(1068 - 35, 35);
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(230, 100, 840, 530, panel) > 0.4; }))
        << "the gear opens the options only once";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(shareNow(390, 140, 680, 178, musicFill), 0.05) << "the music came back up";
    EXPECT_TRUE(programRunning());

    const auto asked = [&] { return shareNow(560, 326, 690, 350, yesRed) > 0.8; };
    clickDesign(534, 473);
    ASSERT_TRUE(waitFor(10, asked)) << "Quit asks nothing";
    keep(shot(), "quit-asked");
    clickDesign(449, 338);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(560, 326, 690, 350, yesRed) < 0.05; }))
        << "No leaves the question up";
    EXPECT_TRUE(programRunning()) << "No ends the game";
    clickDesign(534, 473);
    ASSERT_TRUE(waitFor(10, asked)) << "Quit asks nothing the second time";
    clickDesign(620, 338);
    EXPECT_TRUE(waitFor(30, [&] { return !programRunning(); })) << "Yes leaves the game running";
}

}  // namespace
}  // namespace play
