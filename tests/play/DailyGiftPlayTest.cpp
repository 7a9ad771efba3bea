// The daily gifts as a player with a saved game meets them: the map's gift
// button opens three cards, the two on the left ready to claim and the one
// on the right locked; a click on the middle card claims it, and the card
// that takes its place is locked (grey) until the next day; the back button
// closes the screen.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// A card's navy board, grey once the card is locked; the claim button's
// green, which pulses over the board.
bool navy(const unsigned char* p) {
    return near(p, 28, 52, 110, 16);
}
bool grey(const unsigned char* p) {
    return std::abs(p[0] - p[1]) < 8 && std::abs(p[1] - p[2]) < 8 && p[0] > 25 && p[0] < 90;
}
bool green(const unsigned char* p) {
    return p[1] > p[0] + 50 && p[1] > p[2] + 40;
}

// Copies of the archer tower ready now, and locked copies that were the
// successor of a gift bought early (so never for sale).
std::string gift(int xp, bool ready) {
    return "      "
           "<dict><key>booster</key><string></string><key>card</key><string>card_tower_archer</"
           "string>"
           "<key>xp</key><integer>" +
           std::to_string(xp) +
           "</integer><key>time</key><integer>0</integer><key>gift_key</key><string>xp_small</"
           "string>"
           "<key>description</key><string>UI_DAILY_GIFT_XP_SMALL_DESC</string>"
           "<key>unlocked_time</key><real>" +
           std::string(ready ? "1000000000" : "4000000000") +
           "</real><key>previous_gift_sped_up</key><true/></dict>\n";
}

const std::string kGifts =
    "  <key>tutorial_first_daily_gift_experience</key><false/>\n"
    "  <key>daily_gifts_new</key>\n  <dict>\n    <key>gifts</key>\n    <array>\n" +
    gift(3, true) + gift(5, true) + gift(4, false) + "    </array>\n  </dict>\n";

class DailyGiftPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(2, kGifts);
    }
};

TEST_F(DailyGiftPlayTest, TheGiftButtonShowsTheCardsAndAClickClaimsTheMiddleOne) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The gift button, 60 points from the right and 100 below the top; the
    // HUD comes back after the arrival, so a first click may come too early.
    // The cards stand 332 points apart around the middle; a card's board
    // shows left of its picture, its button 140 points below its centre.
    const double middle = designHeight() / 2;
    const double centres[] = {534 - 332, 534, 534 + 332};
    const auto board = [&](const Shot& s, double centre, bool (*test)(const unsigned char*)) {
        return shareIn(s, centre - 135, middle - 90, centre - 95, middle + 90, test);
    };
    const auto button = [&](const Shot& s, double centre) {
        return shareIn(s, centre - 90, middle + 125, centre + 90, middle + 155, green);
    };
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(1068 - 60, 100);
        return waitFor(2, [&] { return board(shot(), centres[1], navy) > 0.5; });
    })) << "the gift button opens no cards";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The cards come in one after another.
    const Shot gifts = awaitShot(5, [&](const Shot& s) {
        return board(s, centres[0], navy) > 0.5 && board(s, centres[2], grey) > 0.5;
    });
    keep(gifts, "gifts");
    EXPECT_GT(board(gifts, centres[0], navy), 0.5) << "the left card";
    EXPECT_GT(board(gifts, centres[2], grey), 0.5) << "the locked card on the right";
    // The claim button pulses: it is judged at its fullest within a second.
    EXPECT_TRUE(waitFor(1.5, [&] { return button(shot(), centres[1]) > 0.2; })) << "the middle card's claim button";

    // The successor waits for the next day, drawn grey while the player
    // cannot pay to have it early.
    clickDesign(centres[1], middle);
    const Shot claimed = awaitShot(10, [&](const Shot& s) {
        return board(s, centres[1], grey) > 0.5 && board(s, centres[0], navy) > 0.5;
    });
    keep(claimed, "claimed");
    ASSERT_GT(board(claimed, centres[1], grey), 0.5) << "the claimed card leaves no locked successor";
    EXPECT_GT(board(claimed, centres[0], navy), 0.5) << "the left card stays";

    clickDesign(38, 34);
    EXPECT_TRUE(waitFor(5, [&] { return board(shot(), centres[0], navy) < 0.05; }))
        << "back leaves the cards up";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
