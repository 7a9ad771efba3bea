// The world selector and the difficulty room as a player meets them, on a
// saved game with four wasteland stages won: the map's maps button opens
// the worlds (the wasteland's sand card and the swamp's padlock), Escape
// closes them and then opens the options, whose difficulty entry leads to
// the four bars, where a click on HARD moves the gold frame to it.

#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// The world cards' parchment, the padlock's brass, the selector's picture of
// the wasteland, the HARD bar's orange and the chosen level's gold frame.
bool parchment(const unsigned char* p) { return near(p, 236, 214, 160, 12); }
bool brass(const unsigned char* p) { return near(p, 200, 160, 40, 20); }
bool hardOrange(const unsigned char* p) { return near(p, 230, 140, 40, 20); }
bool gold(const unsigned char* p) { return near(p, 250, 210, 60, 20); }

// Slot 1 of a player who won the wasteland's first four stages and has
// seen the map's first visit and its tooltips.
constexpr const char* kSlot = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>campaign</key>
  <dict>
    <key>levels</key>
    <array>
      <dict><key>level_world</key><string>wasteland</string><key>level_index</key><integer>1</integer><key>stars</key><integer>3</integer></dict>
      <dict><key>level_world</key><string>wasteland</string><key>level_index</key><integer>2</integer><key>stars</key><integer>3</integer></dict>
      <dict><key>level_world</key><string>wasteland</string><key>level_index</key><integer>3</integer><key>stars</key><integer>3</integer></dict>
      <dict><key>level_world</key><string>wasteland</string><key>level_index</key><integer>4</integer><key>stars</key><integer>3</integer></dict>
    </array>
  </dict>
  <key>save_version</key><integer>1</integer>
  <key>rev_id</key><integer>1</integer>
  <key>install_id</key><string>play-through</string>
  <key>last_save_epoch</key><integer>1</integer>
  <key>tutorial_new_player</key><false/>
  <key>tutorial_first_map</key><false/>
  <key>tutorial_deck_viewed</key><true/>
  <key>tutorial_next_stage_viewed</key><true/>
  <key>tutorial_hero_room_viewed</key><true/>
  <key>tutorial_map_tooltip_daily</key><true/>
  <key>tutorial_map_tooltip_quest</key><true/>
  <key>tutorial_map_tooltip_mission</key><true/>
  <key>tutorial_map_tooltip_map</key><true/>
  <key>tutorial_map_tooltip_encyclopedia</key><true/>
  <key>tutorial_map_tooltip_hero_room</key><true/>
  <key>tutorial_map_tooltip_boosters</key><true/>
</dict>
</plist>
)";

class WorldsPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        std::ofstream(ownFolder("VELMORA_WRITABLE_DIR") + "slot_1.plist") << kSlot;
    }
    // A box of design points from the top left.
    double shareIn(const Shot& s, double x0, double y0, double x1, double y1,
                   bool (*test)(const unsigned char*)) const {
        return s.share(x0 / 1068, y0 / designHeight(), x1 / 1068, y1 / designHeight(), test);
    }
};

TEST_F(WorldsPlayTest, TheWorldsShowAndTheDifficultyRoomTakesHard) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_TRUE(waitFor(120, [&] { return shareIn(shot(), 434, 480, 634, 536, startColour) > 0.25; }))
        << "no main screen";
    clickDesign(534, designHeight() / 2 + 208);
    ASSERT_TRUE(waitFor(30, [&] { return shareIn(shot(), 241, 423, 361, 447, cardFace) > 0.5; }))
        << "Start opens no save slots";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(534 - 233, designHeight() / 2 + 15);
    ASSERT_TRUE(waitFor(120, [&] { return shot().share(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The maps button at the bottom left; the HUD comes back after the
    // arrival, so a first click may come too early.
    const double h = designHeight();
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(52, h - 68);
        return waitFor(2, [&] { return shot().share(0, 0.2, 1, 0.8, parchment) > 0.05; });
    })) << "the maps button opens no world selector";
    // The strip fades in; the second card is the locked swamp's, padlock
    // at its middle (cards 300 wide, 60 apart, after a 50-point spacer).
    ASSERT_TRUE(waitFor(10, [&] { return shareIn(shot(), 590, h / 2 - 30, 650, h / 2 + 30, brass) > 0.2; }))
        << "no padlock on the swamp";
    const Shot worlds = shot();
    keep(worlds, "worlds");
    EXPECT_GT(shareIn(worlds, 110, h / 2 - 200, 410, h / 2 + 200, parchment), 0.05) << "no wasteland card";

    // Escape closes the selector, then opens the options.
    key(XK_Escape);
    ASSERT_TRUE(waitFor(10, [&] { return shot().share(0, 0.2, 1, 0.8, parchment) < 0.01; }))
        << "Escape leaves the selector open";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    key(XK_Escape);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    keep(shot(), "options");
    // The options' difficulty entry, titled with the current level, stands
    // at the lower left of their general page.
    ASSERT_TRUE(waitFor(20, [&] {
        clickDesign(394, h / 2 + 173);
        return waitFor(2, [&] { return shareIn(shot(), 600, h / 2 - 100, 700, h / 2 + 100, hardOrange) > 0.3; });
    })) << "the options lead to no difficulty room";
    const Shot before = shot();
    keep(before, "difficulty");
    // The chosen NORMAL bar is framed in gold; HARD is not yet.
    EXPECT_GT(shareIn(before, 419 - 112, h / 2 - 100, 419 - 100, h / 2 + 100, gold), 0.15);
    EXPECT_LT(shareIn(before, 649 - 112, h / 2 - 100, 649 - 100, h / 2 + 100, gold), 0.05);

    clickDesign(649, h / 2);
    ASSERT_TRUE(waitFor(5, [&] { return shareIn(shot(), 649 - 112, h / 2 - 100, 649 - 100, h / 2 + 100, gold) > 0.15; }))
        << "HARD is not chosen";
    const Shot after = shot();
    keep(after, "hard");
    EXPECT_LT(shareIn(after, 419 - 112, h / 2 - 100, 419 - 100, h / 2 + 100, gold), 0.05) << "NORMAL keeps its frame";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
