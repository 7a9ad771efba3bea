// The quests menu as a player with a saved game meets it: the map's quests
// button opens the cards in columns of three, the finished grunt quest's
// card shows green, and a tap on it claims it, turning it slate.

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// The cards' boxes: teal while open, green when ready to claim, slate once
// claimed.
bool openTeal(const unsigned char* p) { return near(p, 40, 110, 120, 14); }
bool claimGreen(const unsigned char* p) { return near(p, 60, 140, 60, 14); }
bool claimedSlate(const unsigned char* p) { return near(p, 80, 86, 96, 10); }

// Slot 1 of a player who won the wasteland's first four stages (the quests
// button shows from then on), has seen the map's tooltips, and has killed
// the three grunts of the first quest.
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
  <key>quests</key>
  <dict>
    <key>quests_version</key><integer>7</integer>
    <key>quests</key>
    <array>
      <dict>
        <key>title</key><string>QUEST_GRUNT_HUNTER</string>
        <key>progress</key><integer>3</integer>
        <key>completed</key><true/>
        <key>claimed</key><false/>
      </dict>
    </array>
  </dict>
</dict>
</plist>
)";

class QuestsPlayTest : public PlayThroughTest {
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

TEST_F(QuestsPlayTest, TheQuestsButtonShowsTheCardsAndATapClaimsTheFinishedOne) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_TRUE(waitFor(120, [&] { return shareIn(shot(), 434, 480, 634, 536, startColour) > 0.25; }))
        << "no main screen";
    clickDesign(534, designHeight() / 2 + 208);
    ASSERT_TRUE(waitFor(30, [&] { return shareIn(shot(), 241, 423, 361, 447, cardFace) > 0.5; }))
        << "Start opens no save slots";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(534 - 233, designHeight() / 2 + 15);
    ASSERT_TRUE(waitFor(120, [&] { return shot().share(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The quests button, 100 points below the top on the left; the HUD
    // comes back after the arrival, so a first click may come too early.
    // The rows of cards stand 154 points apart around the middle, the
    // columns 430 apart from the left.
    const double middle = designHeight() / 2;
    const double rows[] = {middle - 150, middle + 4, middle + 158};
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(52, 100);
        return waitFor(2, [&] { return shareIn(shot(), 560, rows[1] - 40, 900, rows[1] + 40, openTeal) > 0.3; });
    })) << "the quests button opens no quests";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Shot quests = shot();
    keep(quests, "quests");
    EXPECT_GT(shareIn(quests, 130, rows[0] - 40, 470, rows[0] + 40, claimGreen), 0.3) << "the grunt quest is not ready";
    for (double row : {rows[1], rows[2]}) {
        EXPECT_GT(shareIn(quests, 130, row - 40, 470, row + 40, openTeal), 0.3) << "first column, row at " << row;
    }
    for (double row : rows) {
        EXPECT_GT(shareIn(quests, 560, row - 40, 900, row + 40, openTeal), 0.3) << "second column, row at " << row;
    }

    clickDesign(420, rows[0]);
    ASSERT_TRUE(waitFor(10, [&] { return shareIn(shot(), 400, rows[0] - 40, 470, rows[0] + 40, claimedSlate) > 0.3; }))
        << "the tap claims nothing";
    keep(shot(), "claimed");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
