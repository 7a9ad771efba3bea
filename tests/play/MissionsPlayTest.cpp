// The missions menu as a player with the six wasteland stages won meets
// it: the map's missions button opens the world's missions as blue cards,
// two to a row under the world's header, and the back button closes them
// onto the map again.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "PlayThrough.h"

namespace play {
namespace {

// A mission never won: deep blue boards.
bool openBlue(const unsigned char* p) { return near(p, 40, 70, 150, 14); }

class MissionsPlayTest : public PlayThroughTest {
protected:
    void SetUp() override {
        PlayThroughTest::SetUp();
        useSeasonedSlot(6);
    }
};

TEST_F(MissionsPlayTest, TheMissionsButtonShowsTheRowsAndBackClosesThem) {
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());
    ASSERT_TRUE(waitFor(120, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; })) << "no map";

    // The missions button stands 190 points below the top on the left; the
    // HUD comes back after the arrival, so a first click may come too
    // early. The cards of a row stand left and right of the middle, the
    // lower parts of the first two rows about 340 and 500 points down.
    const double rows[] = {340, 497};
    const auto shows = [&](const Shot& s, double row, bool left) {
        return shareIn(s, left ? 60 : 580, row, left ? 250 : 770, row + 25, openBlue);
    };
    ASSERT_TRUE(waitFor(40, [&] {
        clickDesign(52, 190);
        return waitFor(2, [&] { return shows(shot(), rows[0], true) > 0.3; });
    })) << "the missions button opens no missions";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The rows come in one after another.
    const Shot missions = awaitShot(5, [&](const Shot& s) {
        return std::all_of(std::begin(rows), std::end(rows),
                           [&](double row) { return shows(s, row, true) > 0.3 && shows(s, row, false) > 0.3; });
    });
    keep(missions, "missions");
    for (double row : rows) {
        EXPECT_GT(shows(missions, row, true), 0.3) << "left card of the row at " << row;
        EXPECT_GT(shows(missions, row, false), 0.3) << "right card of the row at " << row;
    }

    // The back button, top left, level with the currencies bar.
    ASSERT_TRUE(waitFor(10, [&] {
        clickDesign(38, 30);
        return waitFor(2, [&] { return shows(shot(), rows[0], true) < 0.05; });
    })) << "back leaves the missions open";
    EXPECT_TRUE(waitFor(10, [&] { return windowShare(0, 0.2, 1, 0.8, sand) > 0.3; }))
        << "the map is back";
    keep(shot(), "closed");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
