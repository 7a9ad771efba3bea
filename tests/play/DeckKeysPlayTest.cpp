// The deck screen by the keyboard, and a skill bought in a card's pop-up,
// on a saved game with two wasteland stages won and the archer bought (so
// that its first level earns skill points): the arrow keys move the cyan
// focus frame along the deck row and down into the collection, Return opens
// the focused card's pop-up, Escape closes it and Up goes back to the deck
// row; a click on the archer's face opens its pop-up, and two clicks on its
// fire arrows' page select the skill and buy its first level, whose green
// bar then shows on the page.

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "DeckPlay.h"

namespace play {
namespace {

// The fire arrows' orange icon and a skill level's green bar.
bool fireOrange(const unsigned char* p) {
    return near(p, 250, 120, 40, 20);
}
bool barGreen(const unsigned char* p) {
    return near(p, 120, 230, 90, 20);
}
// The red band behind a list heading.
bool headingRed(const unsigned char* p) {
    return near(p, 120, 40, 30, 20);
}

class DeckKeysPlayTest : public DeckPlayFixture {
protected:
    void SetUp() override {
        DeckPlayFixture::SetUp();
        useSeasonedSlot(2, R"(  <key>cards</key>
  <dict>
    <key>cards</key>
    <dict>
      <key>card_tower_archer</key>
      <dict><key>level</key><integer>1</integer><key>purchased</key><integer>1</integer></dict>
    </dict>
    <key>new_cards_already_shown</key>
    <array><string>card_tower_archer</string></array>
  </dict>
)");
    }
    // The focus frame's middle within a band of the screen.
    bool focusIn(double y0, double y1, double& x, double& y) {
        return findIn(shot(), focusCyan, 0, y0, 1068, y1, x, y, 40);
    }
};

TEST_F(DeckKeysPlayTest, ArrowsMoveTheFocusReturnOpensACardAndAClickedSkillLevelShowsItsBar) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_NO_FATAL_FAILURE(openDeck());
    const double h = designHeight();
    // The deck row lies between the titles and the collection's header.
    const double rowTop = 100, rowBottom = 250;

    double firstX = 0, y = 0;
    ASSERT_TRUE(waitFor(5, [&] { return focusIn(rowTop, rowBottom, firstX, y); }))
        << "the deck's first card has the focus";
    key(XK_Right);
    double nextX = firstX;
    EXPECT_TRUE(waitFor(10, [&] { return focusIn(rowTop, rowBottom, nextX, y) && nextX > firstX + 80; }))
        << "Right moves the frame to the next card of the deck, from " << firstX << " to " << nextX;
    keep(shot(), "right");
    // Down goes to the collection's towers, and the keys' focus scrolls
    // their row to the top of the list.
    key(XK_Down);
    double cardX = 0, cardY = 0;
    const bool moved = waitFor(10, [&] {
        return focusIn(60, h, cardX, cardY) && (std::abs(cardX - nextX) > 40 || std::abs(cardY - y) > 40);
    });
    keep(shot(), "down");
    ASSERT_TRUE(moved) << "Down moves the frame into the collection";
    key(XK_Return);
    ASSERT_TRUE(waitFor(5, [&] { return popupShows(); })) << "Return opens the focused card";
    key(XK_Escape);
    ASSERT_TRUE(waitFor(5, [&] { return !popupShows(); })) << "Escape closes the pop-up";

    // Up brings the focus, and the list, back to the deck; then the
    // archer: the deck row's first face.
    // The collection's towers, scrolled to the top, lie in the deck row's
    // band too: the frame is back on the deck once the list has scrolled
    // home and the collection's heading shows below the row again.
    key(XK_Up);
    ASSERT_TRUE(waitFor(5, [&] {
        const Shot s = shot();
        return shareIn(s, 100, 262, 500, 280, headingRed) > 0.8 &&
               findIn(s, focusCyan, 0, rowTop, 1068, rowBottom, nextX, y, 40);
    })) << "Up goes back to the deck row";
    clickDesign(firstX, (rowTop + rowBottom) / 2);
    ASSERT_TRUE(waitFor(5, [&] { return popupShows(); })) << "the archer opens no pop-up";
    // Its skills: the pop-up's lower box.
    const double skillsTop = h / 2 + 50, skillsBottom = h / 2 + 200;
    double fireX = 0, fireY = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        return findIn(shot(), fireOrange, 420, skillsTop, 930, skillsBottom, fireX, fireY, 30);
    })) << "no fire arrows' page";
    // The bars stand in a row from the page's lower left.
    const auto bars = [&](const Shot& s) {
        return shareIn(s, fireX - 60, fireY + 20, fireX, fireY + 50, barGreen);
    };
    const Shot before = shot();
    keep(before, "skills");
    EXPECT_LT(bars(before), 0.01) << "level 0 shows no bar";

    clickDesign(fireX, fireY);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(fireX, fireY);
    EXPECT_TRUE(waitFor(5, [&] { return bars(shot()) > 0.03; }))
        << "the second click buys the first level: its bar shows";
    keep(shot(), "bought");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
