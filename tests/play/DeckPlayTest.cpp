// The deck screen as a player meets it, on a saved game with two wasteland
// stages won: the map's deck button opens the deck (the row of small card
// faces in their gold-rimmed containers) and the collection below it; a
// click on the locked outpost's violet card opens its pop-up, a click beside
// the pop-up closes it, and the back button goes back to the map.

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "DeckPlay.h"

namespace play {
namespace {

// The field of a rare tower card's portrait, the outpost's.
bool rareViolet(const unsigned char* p) { return near(p, 148, 69, 191, 20); }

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
    // The collection comes in below the deck, and the dimmer fades in over
    // the map.
    double x = 0, y = 0;
    const auto undimmed = [](const Shot& s) { return s.share(0, 0.2, 1, 0.8, sand); };
    const Shot deck = awaitShot(5, [&](const Shot& s) {
        return findIn(s, rareViolet, 0, h / 2, 1068, h, x, y) && undimmed(s) < 0.05;
    });
    keep(deck, "deck");
    EXPECT_LT(undimmed(deck), 0.05) << "the map is dimmed";

    ASSERT_TRUE(findIn(deck, rareViolet, 0, h / 2, 1068, h, x, y)) << "no violet card in the collection";
    clickDesign(x, y);
    ASSERT_TRUE(waitFor(5, [&] { return popupShows(); })) << "the card opens no pop-up";
    keep(shot(), "popup");

    // Beside the pop-up, at the screen's left edge.
    clickDesign(40, h / 2);
    ASSERT_TRUE(waitFor(5, [&] {
        return shareNow(450, h / 2 - 100, 900, h / 2 + 150, slate) < 0.1;
    })) << "a click beside the pop-up leaves it open";

    // The back button at the top left.
    clickDesign(38, 34);
    ASSERT_TRUE(waitFor(10, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }))
        << "back leaves no map";
    EXPECT_TRUE(programRunning());
}

// The map's deck lesson on a save where it is due: the second stage is won
// and the fire truck it unlocked waits in the collection while the deck
// keeps its two free tower slots. The player follows the pointing hand,
// under the lesson's shade, from the deck button to the fire truck's card
// (the one in the focus frame), the pop-up's yellow equip button, the first
// free slot and the back button, and the hand then shows the next stage's
// flag on the map; the slot file holds the fire truck in the deck, one free
// tower slot left, and the lesson's flag, and after a quit and a new start
// the deck opens without the lesson.
class DeckLessonPlayTest : public DeckPlayFixture {
protected:
    void SetUp() override {
        DeckPlayFixture::SetUp();
        useSeasonedSlot(2, R"(  <key>tutorial_deck_viewed</key><false/>
)");
        slotFile = std::string(std::getenv("VELMORA_WRITABLE_DIR")) + "/slot_1.plist";
    }
    // The middle of the hand's skin within a box of design points.
    bool handIn(double x0, double y0, double x1, double y1, double& x, double& y) {
        return findIn(shot(), skin, x0, y0, x1, y1, x, y, 40);
    }
    // The hand somewhere else than at (x, y): where it went next.
    bool handMoved(double x, double y, double& nx, double& ny) {
        return handIn(0, 0, 1068, designHeight(), nx, ny) && std::abs(nx - x) + std::abs(ny - y) > 60;
    }
    std::string slotText() const {
        std::ostringstream text;
        text << std::ifstream(slotFile).rdbuf();
        return text.str();
    }
    // The text of the slot's entry `key`, up to the next key or the end of
    // the array it opens.
    static std::string entry(const std::string& slot, const std::string& key) {
        const size_t at = slot.find("<key>" + key + "</key>");
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 11;
        const size_t next = slot.find('<', from);
        const bool array = next != std::string::npos && slot.compare(next, 7, "<array>") == 0;
        const size_t end = slot.find(array ? "</array>" : "<key>", from);
        return slot.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    static bool skin(const unsigned char* p) { return near(p, 250, 214, 178, 12); }
    std::string slotFile;
};

TEST_F(DeckLessonPlayTest, TheHandLeadsFromTheDeckButtonToTheFireTruckInAFreeSlot) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    const double h = designHeight();
    double handX = 0, handY = 0;
    ASSERT_TRUE(waitFor(120, [&] { return handIn(434, h - 160, 834, h, handX, handY); }))
        << "no hand beside the deck button";
    keep(shot(), "deck-button");
    // The hand's place beside each thing it shows is the lesson's own; its
    // fingertip reaches out 82 points (mirrored: back) and 28 up from there
    // to the thing, so the palm lies just beside it.
    clickDesign(handX - 18, handY + 8);

    double x = 0, y = 0;
    ASSERT_TRUE(waitFor(10, [&] { return handIn(0, 60, 1068, h - 120, x, y); }))
        << "the deck button the hand points at opens no deck with the hand in it";
    handX = x;
    handY = y;
    double cardX = 0, cardY = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        return findIn(shot(), focusCyan, handX - 120, handY - 160, handX + 200, handY + 40, cardX, cardY, 40);
    })) << "no card in the focus frame beside the hand";
    keep(shot(), "card");
    clickDesign(cardX, cardY);

    ASSERT_TRUE(waitFor(5, [&] { return handMoved(handX, handY, x, y) && x > cardX + 200; }))
        << "the card opens no pop-up with the hand beside its equip button";
    // The hand glides in while the pop-up grows: the hand and the button
    // are read from one shot, once both have arrived.
    double buttonX = 0, buttonY = 0;
    Shot last = shot();
    const bool buttonFound = waitFor(10, [&] {
        last = shot();
        return findIn(last, skin, cardX + 200, 0, 1068, h, handX, handY, 40) &&
               findIn(last, rim, handX - 300, handY - 80, handX - 20, handY + 20, buttonX, buttonY);
    });
    keep(last, "equip");
    ASSERT_TRUE(buttonFound) << "no equip button beside the hand at (" << handX << ", " << handY << ")";
    clickDesign(buttonX, buttonY);

    ASSERT_TRUE(waitFor(5, [&] { return handMoved(handX, handY, x, y) && y < 300; }))
        << "the equip button sends the hand to no deck slot";
    handX = x;
    handY = y;
    keep(shot(), "slot");
    clickDesign(handX - 13, handY + 8);

    ASSERT_TRUE(waitFor(5, [&] { return handMoved(handX, handY, x, y) && x < 200 && y < 120; }))
        << "the card put in the slot sends the hand to no back button";
    handX = x;
    handY = y;
    keep(shot(), "back");
    clickDesign(handX - 8, handY - 7);

    // On the map the lesson goes on at the third stage's flag, in the
    // middle of the map rather than at the deck screen's top left.
    ASSERT_TRUE(waitFor(10, [&] { return handMoved(handX, handY, x, y) && y > 200 && y < h - 160; }))
        << "back leaves no map with the hand at the next stage";
    keep(shot(), "map");
    std::string deck, flag;
    ASSERT_TRUE(waitFor(5, [&] {
        const std::string slot = slotText();
        deck = entry(slot, "deck");
        flag = entry(slot, "tutorial_deck_viewed");
        return deck.find("tower_firetrucker") != std::string::npos;
    })) << "the fire truck is not in the saved deck: " << deck;
    const size_t freeSlot = deck.find("card_tower_locked");
    EXPECT_NE(freeSlot, std::string::npos) << "one free tower slot is left: " << deck;
    EXPECT_EQ(deck.find("card_tower_locked", freeSlot + 1), std::string::npos)
        << "the fire truck took the other free tower slot: " << deck;
    EXPECT_NE(flag.find("<true/>"), std::string::npos) << "the lesson's flag is not saved: " << flag;
    EXPECT_TRUE(programRunning());

    // Quit and start again: the map comes back with no lesson. Its deck
    // button opens the deck at once, with no hand in it or beside the
    // button.
    quit();
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_NO_FATAL_FAILURE(openDeck());
    const Shot again = shot();
    keep(again, "deck-after-restart");
    EXPECT_FALSE(findIn(again, skin, 0, 0, 1068, h, x, y, 40)) << "the deck lesson plays again after a restart";
    // Back on the map, the deck button has no hand beside it either.
    ASSERT_TRUE(waitFor(30, [&] {
        key(XK_Escape);
        return waitFor(2, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; });
    })) << "the deck does not close";
    keep(shot(), "map-after-restart");
    EXPECT_FALSE(handIn(434, h - 160, 834, h, x, y)) << "the deck lesson points at the deck button again";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
