// The deck screen as a player meets it, on a saved game with two wasteland
// stages won: the map's deck button opens the deck (the row of small card
// faces in their gold-rimmed containers) and the collection below it; a
// click on the locked outpost's blue card opens its pop-up, a click beside
// the pop-up closes it, and the back button goes back to the map.

#include <string>

#include "PlayThrough.h"

namespace play {
namespace {

// The containers' gold rim, the rare cards' blue field and the pop-up's
// slate panel.
bool rim(const unsigned char* p) {
    return near(p, 240, 196, 60, 20);
}
bool rareBlue(const unsigned char* p) {
    return near(p, 60, 110, 210, 20);
}
bool slate(const unsigned char* p) {
    return near(p, 46, 58, 84, 10);
}

class DeckPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(2);
    }
    // The middle of the pixels of a colour in the lower half of the window,
    // in design points; false when there are too few to be a card.
    bool findBelowMiddle(const Shot& s, bool (*test)(const unsigned char*), double& x,
                         double& y) const {
        double sx = 0, sy = 0;
        int found = 0;
        for (int py = s.height / 2; py < s.height; py += 2) {
            for (int px = 0; px < s.width; px += 2) {
                if (!test(s.at(px, py))) continue;
                sx += px;
                sy += py;
                ++found;
            }
        }
        if (found < 100) return false;
        x = sx / found * 1068 / s.width;
        y = sy / found * designHeight() / s.height;
        return true;
    }
};

TEST_F(DeckPlayTest, TheDeckButtonShowsTheDeckAndACardsPopup) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return shot().share(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The deck button at the bottom middle; the HUD comes back after the
    // arrival, so a first click may come too early.
    const double h = designHeight();
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(534, h - 68);
        return waitFor(2, [&] { return shareIn(shot(), 60, 60, 1000, 240, rim) > 0.02; });
    })) << "the deck button opens no deck";
    ASSERT_TRUE(waitFor(5, [&] { return shot().share(0, 0.5, 1, 1, rareBlue) > 0.002; }))
        << "no collection below the deck";
    const Shot deck = shot();
    keep(deck, "deck");
    EXPECT_LT(deck.share(0, 0.2, 1, 0.8, sand), 0.05) << "the map is dimmed";

    double x = 0, y = 0;
    ASSERT_TRUE(findBelowMiddle(deck, rareBlue, x, y)) << "no blue card in the collection";
    clickDesign(x, y);
    ASSERT_TRUE(waitFor(5, [&] {
        return shareIn(shot(), 450, h / 2 - 100, 900, h / 2 + 150, slate) > 0.4;
    })) << "the card opens no pop-up";
    keep(shot(), "popup");

    // Beside the pop-up, at the screen's left edge.
    clickDesign(40, h / 2);
    ASSERT_TRUE(waitFor(5, [&] {
        return shareIn(shot(), 450, h / 2 - 100, 900, h / 2 + 150, slate) < 0.1;
    })) << "a click beside the pop-up leaves it open";

    // The back button at the top left.
    clickDesign(38, 34);
    ASSERT_TRUE(waitFor(10, [&] { return shot().share(0, 0.2, 1, 0.8, sand) > 0.3; }))
        << "back leaves no map";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
