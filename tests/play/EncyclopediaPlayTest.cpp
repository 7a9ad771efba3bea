// The encyclopedia as a player meets it, on a saved game with the wasteland
// won (so the swamp is open) and a grunt met: the map's encyclopedia button
// opens the list at the wasteland, whose first card is the grunt's green
// polaroid, and a click on the swamp's tab scrolls to the swamp's unknown
// cards and lights that tab up.

#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

// The grunt's polaroid backdrop, an unknown polaroid's slate and the lit
// tab's gold.
bool gruntGreen(const unsigned char* p) { return near(p, 60, 170, 90, 20); }
bool slate(const unsigned char* p) { return near(p, 90, 96, 110, 12); }
bool gold(const unsigned char* p) { return near(p, 254, 216, 37, 20); }

// The grunt met in the wasteland.
constexpr const char* kSeenGrunt = R"(  <key>notifications</key>
  <dict><key>enemies</key><dict><key>grunt</key><string>wasteland</string></dict></dict>
)";

class EncyclopediaPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(6, kSeenGrunt);
    }
};

TEST_F(EncyclopediaPlayTest, TheMapOpensItAndATabScrollsToItsWorld) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The encyclopedia button at the bottom right; the HUD comes back after
    // the arrival, so a first click may come too early. The list starts at
    // the wasteland, whose first card is the grunt's.
    const double h = designHeight();
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(1068 - 60, h - 68);
        return waitFor(3, [&] { return shareNow(360, 190, 480, 310, gruntGreen) > 0.3; });
    })) << "the encyclopedia button shows no grunt card";
    // The cards and the tabs come in after the grunt's card.
    const auto unknownCards = [&](const Shot& s) { return shareIn(s, 282, 60, 986, h, slate); };
    const auto wastelandTab = [&](const Shot& s) { return shareIn(s, 130, 160, 280, 200, gold); };
    const Shot opened =
        awaitShot(5, [&](const Shot& s) { return unknownCards(s) > 0.005 && wastelandTab(s) > 0.4; });
    keep(opened, "opened");
    EXPECT_GT(unknownCards(opened), 0.005) << "no unknown card below the grunt";
    EXPECT_GT(wastelandTab(opened), 0.4) << "the wasteland's tab is not lit";

    // The swamp's tab, the second of the panel: its two enemies are unknown.
    clickDesign(210, 240);
    ASSERT_TRUE(waitFor(10, [&] {
        const Shot s = shot();
        return shareIn(s, 282, 60, 986, h, gruntGreen) < 0.002 && shareIn(s, 130, 220, 280, 260, gold) > 0.4;
    })) << "the swamp's tab neither scrolls nor lights up";
    const Shot swamp =
        awaitShot(5, [&](const Shot& s) { return unknownCards(s) > 0.01 && wastelandTab(s) < 0.3; });
    keep(swamp, "swamp");
    EXPECT_GT(unknownCards(swamp), 0.01) << "no unknown swamp cards";
    EXPECT_LT(wastelandTab(swamp), 0.3) << "the wasteland's tab stays lit";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
