#pragma once

// What the deck screen's scenarios share: its colours, the way in from the
// map and the search for a coloured part of the screen.

#include "PlayThrough.h"

namespace play {

// The containers' gold rim, the pop-up's slate panel and the cyan frame of
// the card under the keys' focus.
inline bool rim(const unsigned char* p) { return near(p, 240, 196, 60, 20); }
inline bool slate(const unsigned char* p) { return near(p, 46, 58, 84, 10); }
inline bool focusCyan(const unsigned char* p) { return near(p, 120, 230, 255, 25); }

class DeckPlayFixture : public PlayThroughTest {
protected:
    // From the map: the deck button at the bottom middle until the deck
    // shows. The HUD comes back after the arrival, so a first click may
    // come too early.
    void openDeck() {
        ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }))
            << "no map";
        ASSERT_TRUE(waitFor(40, [&] {
            clickDesign(534, designHeight() - 68);
            return waitFor(2, [&] { return shareNow(60, 60, 1000, 240, rim) > 0.02; });
        })) << "the deck button opens no deck";
    }
    // Whether the card pop-up's panel covers the middle right of the screen.
    bool popupShows() {
        const double h = designHeight();
        return shareNow(450, h / 2 - 100, 900, h / 2 + 150, slate) > 0.4;
    }
    // The middle of the pixels of a colour in a box of design points, in
    // design points; false when there are fewer than `least`.
    bool findIn(const Shot& s, bool (*test)(const unsigned char*), double x0, double y0, double x1,
                double y1, double& x, double& y, int least = 100) const {
        const double toWindowX = s.width / 1068.0, toWindowY = s.height / designHeight();
        double sx = 0, sy = 0;
        int found = 0;
        for (int py = int(y0 * toWindowY); py < int(y1 * toWindowY) && py < s.height; py += 2) {
            for (int px = int(x0 * toWindowX); px < int(x1 * toWindowX) && px < s.width; px += 2) {
                if (!test(s.at(px, py))) continue;
                sx += px;
                sy += py;
                ++found;
            }
        }
        if (found < least) return false;
        x = sx / found / toWindowX;
        y = sy / found / toWindowY;
        return true;
    }
};

}  // namespace play
