// The announcement of a new enemy seen through the window: the first grunt
// of a new save brings a button to the right of the HUD; a click on it
// opens the grunt's card over a dark cover and play stops until the card's
// close button is clicked.

#include <cstdlib>

#include "PlayThrough.h"

namespace play {
namespace {

// The button's and the card's light face.
bool notificationFace(const unsigned char* p) {
    return std::abs(p[0] - 237) < 14 && std::abs(p[1] - 224) < 14 && std::abs(p[2] - 189) < 14;
}

class NotificationPlayTest : public PlayThroughTest {
protected:
    // Shares of the window for a rectangle of design points (from the top
    // left; the design shows whole at the launch size).
    double share(double x, double y, double width, double height) {
        return windowShare(x / 1068, y / designHeight(), (x + width) / 1068,
                           (y + height) / designHeight(), notificationFace);
    }
    // The first button stands 50 points from the right edge and 114 from
    // the top, a light frame of 74 x 64 round a picture.
    bool buttonShows() { return share(1068 - 50 - 30, 114 - 26, 60, 52) > 0.12; }
    // The card is 700 x 260 in the middle of the screen; its left margin is
    // plain.
    bool cardShows() { return share(534 - 350 + 6, 300 - 130 + 60, 30, 140) > 0.6; }
};

TEST_F(NotificationPlayTest, TheFirstGruntIsAnnouncedAndItsCardPausesPlay) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    ASSERT_TRUE(waitFor(120, [&] { return buttonShows(); })) << "no button for the first grunt";
    keep(shot(), "button");
    EXPECT_FALSE(cardShows());

    clickDesign(1068 - 50, 114);
    ASSERT_TRUE(waitFor(20, [&] { return cardShows(); })) << "the grunt's card does not open";
    keep(shot(), "card");
    EXPECT_TRUE(waitFor(10, [&] { return !moving(); })) << "play goes on under the card";

    // The close button sits at the card's top right.
    clickDesign(534 - 350 + 659, 300 + 130 - 221);
    EXPECT_TRUE(waitFor(20, [&] { return !cardShows(); })) << "the card does not close";
    EXPECT_TRUE(waitFor(30, [&] { return moving(); })) << "play does not resume";
}

}  // namespace
}  // namespace play
