// The deck screen as a player meets it, on a saved game with two wasteland
// stages won: the map's deck button opens the deck (the row of small card
// faces in their gold-rimmed containers) and the collection below it; a
// click on the locked outpost's blue card opens its pop-up, a click beside
// the pop-up closes it, and the back button goes back to the map.

#include "DeckPlay.h"

namespace play {
namespace {

class DeckPlayTest : public DeckPlayFixture {
protected:
    void SetUp() override {
        DeckPlayFixture::SetUp();
        useSeasonedSlot(2);
    }
};

TEST_F(DeckPlayTest, TheDeckButtonShowsTheDeckAndACardsPopup) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_NO_FATAL_FAILURE(openDeck());
    const double h = designHeight();
    ASSERT_TRUE(waitFor(5, [&] { return shot().share(0, 0.5, 1, 1, rareBlue) > 0.002; }))
        << "no collection below the deck";
    const Shot deck = shot();
    keep(deck, "deck");
    EXPECT_LT(deck.share(0, 0.2, 1, 0.8, sand), 0.05) << "the map is dimmed";

    double x = 0, y = 0;
    ASSERT_TRUE(findIn(deck, rareBlue, 0, h / 2, 1068, h, x, y)) << "no blue card in the collection";
    clickDesign(x, y);
    ASSERT_TRUE(waitFor(5, [&] { return popupShows(); })) << "the card opens no pop-up";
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
