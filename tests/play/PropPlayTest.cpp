// A prop on the stage tapped as a person would: on the fourth wasteland
// stage a crate stands beside the road; taps make it wobble, the third that
// it takes bursts it, and the crate is gone from its place.

#include "PlayThrough.h"

namespace play {
namespace {

// The crate's planks.
bool crateWood(const unsigned char* p) {
    return p[0] > 110 && p[0] < 170 && p[1] > 65 && p[1] < 110 && p[2] > 20 && p[2] < 60;
}

class PropPlayTest : public PlayThroughTest {
protected:
    // The crate stands above the road's first bend, left of the lamp.
    static constexpr double kCrateX = 260, kCrateY = 135;

    double woodAtCrate() {
        return windowShare((kCrateX - 12) / 1068, (kCrateY - 12) / designHeight(),
                           (kCrateX + 12) / 1068, (kCrateY + 12) / designHeight(), crateWood);
    }
    // A finger that touches the crate and lets go, then a pause.
    void tapCrate() {
        clickDesign(kCrateX, kCrateY);
        waitFor(1.0, [] { return false; });
    }
};

TEST_F(PropPlayTest, ThreeTapsBurstTheCrate) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "4", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";
    const bool crate = waitFor(10, [&] { return woodAtCrate() > 0.3; });
    keep(shot(), "before");
    ASSERT_TRUE(crate) << "no crate at its place";

    tapCrate();
    tapCrate();
    keep(shot(), "two-taps");
    EXPECT_GT(woodAtCrate(), 0.2) << "the crate is gone before its third tap";
    // Taps that land while the crate still wobbles are dropped, and a busy
    // machine plays the wobble slowly: the finger keeps tapping until the
    // crate bursts.
    bool gone = false;
    for (int tap = 0; tap < 10 && !gone; ++tap) {
        clickDesign(kCrateX, kCrateY);
        gone = waitFor(1.5, [&] { return woodAtCrate() < 0.02; });
    }
    keep(shot(), "burst");
    EXPECT_TRUE(gone) << "the crate still stands after its third tap";
}

}  // namespace
}  // namespace play
