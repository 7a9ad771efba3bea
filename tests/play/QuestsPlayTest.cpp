// The quests menu as a player with a saved game meets it: the map's quests
// button opens the cards in columns of three, the finished grunt quest's
// card shows green, and a tap on it claims it, turning it slate; its reward
// reaches the plutonium counter at the top and the saved slot.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// The three grunts of the first quest killed, its reward not yet claimed;
// the quests button shows once four stages are won.
constexpr const char* kQuests = R"(  <key>quests</key>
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
)";

class QuestsPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(4, kQuests);
    }
};

TEST_F(QuestsPlayTest, TheQuestsButtonShowsTheCardsAndATapClaimsTheFinishedOne) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The quests button, 100 points below the top on the left; the HUD
    // comes back after the arrival, so a first click may come too early.
    // The rows of cards stand 154 points apart around the middle, the
    // columns 430 apart from the left.
    const double middle = designHeight() / 2;
    const double rows[] = {middle - 150, middle + 4, middle + 158};
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(52, 100);
        return waitFor(2, [&] { return shareNow(560, rows[1] - 40, 900, rows[1] + 40, openTeal) > 0.3; });
    })) << "the quests button opens no quests";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The cards come in one after another.
    const auto card = [&](const Shot& s, double left, double row, bool (*test)(const unsigned char*)) {
        return shareIn(s, left, row - 40, left + 340, row + 40, test);
    };
    const Shot quests = awaitShot(5, [&](const Shot& s) {
        return card(s, 130, rows[0], claimGreen) > 0.3 && card(s, 130, rows[1], openTeal) > 0.3 &&
               card(s, 130, rows[2], openTeal) > 0.3 &&
               std::all_of(std::begin(rows), std::end(rows), [&](double row) { return card(s, 560, row, openTeal) > 0.3; });
    });
    keep(quests, "quests");
    EXPECT_GT(card(quests, 130, rows[0], claimGreen), 0.3) << "the grunt quest is not ready";
    for (double row : {rows[1], rows[2]}) {
        EXPECT_GT(card(quests, 130, row, openTeal), 0.3) << "first column, row at " << row;
    }
    for (double row : rows) {
        EXPECT_GT(card(quests, 560, row, openTeal), 0.3) << "second column, row at " << row;
    }

    const std::string slotFile = std::string(std::getenv("VELMORA_WRITABLE_DIR")) + "/slot_1.plist";
    const auto savedPlutonium = [&] {
        std::ostringstream text;
        text << std::ifstream(slotFile).rdbuf();
        const std::string slot = text.str();
        const size_t key = slot.find("<key>plutonium</key>");
        const size_t value = key == std::string::npos ? key : slot.find("<integer>", key);
        return value == std::string::npos ? -1 : std::atoi(slot.c_str() + value + 9);
    };
    clickDesign(420, rows[0]);
    ASSERT_TRUE(waitFor(10, [&] { return shareNow(400, rows[0] - 40, 470, rows[0] + 40, claimedSlate) > 0.3; }))
        << "the tap claims nothing";
    // The 50 plutonium of its reward: the counter's number at the top (0
    // before) changes, and the slot holds them.
    EXPECT_TRUE(waitFor(10, [&] {
        return shot().changed(quests, 262.0 / 1068, 20 / designHeight(), 340.0 / 1068, 44 / designHeight()) > 0.05;
    })) << "the plutonium counter does not count the reward";
    EXPECT_TRUE(waitFor(10, [&] { return savedPlutonium() == 50; }))
        << "the slot holds " << savedPlutonium() << " plutonium, not the reward's 50";
    keep(shot(), "claimed");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
