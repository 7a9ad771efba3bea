// The end of a stage played on a prepared save slot. A lost stage past the
// first, on a save that holds boosters: retry offers them; the player
// switches the lives booster on (two taps) and presses play, and the stage
// starts again with it. A won stage, on a save with plutonium: the XP bonus
// offered is bought, the plutonium counter falls and the card bars refill.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

bool orange(const unsigned char* p) {
    return p[0] > 200 && p[1] > 110 && p[1] < 170 && p[2] < 70;
}
bool bone(const unsigned char* p) {
    return p[0] > 225 && p[1] > 220 && p[2] > 200;
}
// The lives booster's red, and the gold ring of a switched-on booster.
bool red(const unsigned char* p) {
    return p[0] > 170 && p[1] < 60 && p[2] < 60;
}
bool gold(const unsigned char* p) {
    return p[0] > 220 && p[1] > 170 && p[1] < 230 && p[2] < 110;
}
bool grass(const unsigned char* p) {
    return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

// Save slot 1 of a player who holds 100 plutonium, two lives boosters and
// one XP booster.
constexpr const char* kSlot = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>campaign</key><dict/>
  <key>save_version</key><integer>1</integer>
  <key>rev_id</key><integer>1</integer>
  <key>install_id</key><string>play-through</string>
  <key>last_save_epoch</key><integer>1</integer>
  <key>currencies</key><dict><key>plutonium</key><integer>100</integer></dict>
  <key>boosters</key>
  <dict>
    <key>boosters</key>
    <dict>
      <key>lives</key><dict><key>qty</key><integer>2</integer></dict>
      <key>xp</key><dict><key>qty</key><integer>1</integer></dict>
    </dict>
  </dict>
</dict>
</plist>
)";

class EndStageSavedPlayTest : public PlayThroughTest {
protected:
    // The program keeps its saves in a folder of the test's own.
    void SetUp() override {
        PlayThroughTest::SetUp();
        std::ofstream(ownFolder("VELMORA_WRITABLE_DIR") + "slot_1.plist") << kSlot;
    }
    // A box of design points from the top left.
    double shareIn(double x0, double y0, double x1, double y1,
                   const std::function<bool(const unsigned char*)>& test) {
        return windowShare(x0 / 1068, y0 / designHeight(), x1 / 1068, y1 / designHeight(), test);
    }
    // A point of the boosters panel (its own points from its bottom left),
    // in design points: the panel is 274 by 300, centred, at `scale`.
    double panelX(double x) const { return 534 + (x - 137) * scale_; }
    double panelY(double y) const { return designHeight() / 2 - (y - 150) * scale_; }
    double around(double x, double y, double r,
                  const std::function<bool(const unsigned char*)>& test) {
        return shareIn(panelX(x) - r, panelY(y) - r, panelX(x) + r, panelY(y) + r, test);
    }

    double scale_ = 1.2;
};

TEST_F(EndStageSavedPlayTest, RetryOffersTheBoostersAndPlayStartsWithTheChosenOne) {
    ASSERT_NO_FATAL_FAILURE(
        launch({"--stage", "testland", "2", "--seed", "7", "--end-stage", "lose", "--slot", "1"}));
    // The defeat: the skull in the middle, retry on the right of the buttons.
    const double buttonsY = designHeight() / 2 + 165;
    auto defeatShows = [&] {
        return shareIn(520, designHeight() / 2 - 95, 548, designHeight() / 2 - 85, bone) > 0.5 &&
               shareIn(623, buttonsY - 8, 643, buttonsY + 8, orange) > 0.5;
    };
    ASSERT_TRUE(waitFor(90, defeatShows)) << "no defeat screen";
    // The buttons take their taps once they have slid in.
    waitFor(1, [] { return false; });
    keep(shot(), "defeat");

    // Retry opens the panel: the lives booster's red sits on its place. The
    // panel is larger on a small screen; whichever scale shows it is taken.
    clickDesign(633, buttonsY);
    const bool offered = waitFor(20, [&] {
        for (const double scale : {1.08, 1.2}) {
            scale_ = scale;
            // Its red ring, right of the pale middle.
            const double x = panelX(184) + 16, y = panelY(198);
            if (shareIn(x - 4, y - 4, x + 4, y + 4, red) > 0.5) return true;
        }
        return false;
    });
    keep(shot(), "boosters");
    ASSERT_TRUE(offered) << "retry does not offer the boosters";

    // Two taps switch the lives booster on: a gold ring shows around it.
    auto livesGold = [&] { return around(184, 198, 30, gold); };
    const double goldBefore = livesGold();
    clickDesign(panelX(184), panelY(198));
    waitFor(0.5, [] { return false; });
    clickDesign(panelX(184), panelY(198));
    ASSERT_TRUE(waitFor(20, [&] { return livesGold() > goldBefore + 0.05; }))
        << "the lives booster does not switch on";
    keep(shot(), "lives-on");

    // Play: the stage starts again, its map with nothing over it.
    clickDesign(panelX(137), panelY(19));
    ASSERT_TRUE(waitFor(60, [&] {
        return windowShare(0, 0.1, 1, 1, grass) > 0.4 && !defeatShows();
    })) << "play does not start the stage again";
    keep(shot(), "replay");
    EXPECT_TRUE(programRunning());
}

// Every win the player can pay for offers an XP bonus (x2 for 10
// plutonium, or x3 for 20), on the left of the buttons.
TEST_F(EndStageSavedPlayTest, TheXpBonusIsPaidInPlutoniumAndRefillsTheCardBars) {
    ASSERT_NO_FATAL_FAILURE(
        launch({"--stage", "wasteland", "6", "--seed", "7", "--end-stage", "win", "--slot", "1"}));
    const double buttonsY = designHeight() / 2 + 230;
    auto bonusOffered = [&] {
        return shareIn(350, buttonsY - 6, 400, buttonsY + 6,
                       [](const unsigned char* p) {
                           return p[1] > 70 && p[1] > p[0] + 30 && p[1] > p[2] + 30;
                       }) > 0.5 &&
               shareIn(520, 80, 540, 90, gold) > 0.5;
    };
    ASSERT_TRUE(waitFor(90, bonusOffered)) << "no XP bonus offered";
    waitFor(3, [] { return false; });
    const Shot before = shot();
    keep(before, "offer");

    clickDesign(354, buttonsY);
    // The counter at the top left counts down at once; the bars start again
    // from their fill and run up as the XP counts.
    auto counterChanged = [&] {
        return shot().changed(before, 120.0 / 1068, 18 / designHeight(), 210.0 / 1068,
                              45 / designHeight()) > 0.05;
    };
    ASSERT_TRUE(waitFor(10, counterChanged)) << "the plutonium counter does not change";
    ASSERT_TRUE(waitFor(20, [&] {
        return shot().changed(before, 120.0 / 1068, 388 / designHeight(), 950.0 / 1068,
                              400 / designHeight()) > 0.05;
    })) << "the card bars do not refill";
    keep(shot(), "bonus");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
