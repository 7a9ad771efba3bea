// The hero room as a player meets it, on a saved game with three stages won:
// the map's hero-room button opens the strip of the three sample heroes'
// portraits, a click on the flyer's violet portrait shows its big picture on
// the hero card, and the back button returns to the map.

#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

// The sample heroes' colours: the flyer's violet and the captain's red.
bool violet(const unsigned char* p) { return near(p, 150, 60, 210, 20); }
bool captainRed(const unsigned char* p) { return near(p, 200, 40, 40, 20); }

class HeroRoomPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(3);
    }
};

TEST_F(HeroRoomPlayTest, ThePortraitChosenShowsOnTheHeroCard) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The hero-room button, third of the bottom bar; the HUD comes back
    // after the arrival, so a first click may come too early. The strip
    // shows the flyer's and the captain's portraits.
    const double h = designHeight();
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(589, h - 68);
        return waitFor(3, [&] {
            const Shot s = shot();
            return shareIn(s, 90, 80, 540, 180, violet) > 0.01 && shareIn(s, 90, 80, 540, 180, captainRed) > 0.01;
        });
    })) << "the hero-room button shows no portraits";
    // The dimmer fades in over the map as the room comes in.
    const auto undimmed = [](const Shot& s) { return s.share(0, 0.2, 1, 0.8, sand); };
    const auto flyer = [&](const Shot& s) { return shareIn(s, 330, 220, 530, 520, violet); };
    const Shot opened = awaitShot(5, [&](const Shot& s) { return undimmed(s) < 0.05 && flyer(s) < 0.01; });
    keep(opened, "opened");
    EXPECT_LT(undimmed(opened), 0.05) << "the map is dimmed";
    EXPECT_LT(flyer(opened), 0.01) << "the flyer is shown before it is chosen";

    // The flyer's portrait, second of the strip after the captain the
    // player owns from the start: its big picture comes onto the hero card.
    // The strip may still be sliding in under a busy machine: a click that
    // lands before it settles is made again, as a player would.
    ASSERT_TRUE(waitFor(15, [&] {
        clickDesign(227, 130);
        return waitFor(3, [&] { return shareNow(330, 220, 530, 520, violet) > 0.1; });
    })) << "the chosen portrait's hero is not shown";
    keep(shot(), "chosen");

    // The back button at the top left.
    clickDesign(38, 34);
    ASSERT_TRUE(waitFor(10, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }))
        << "back leaves no map";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
