// The first stage's lessons played as a new player plays them: the tower
// card dragged with the mouse from the hand onto the orange circle, then
// the junk and waves tooltips clicked away until the next-wave button
// comes in.

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "PlayThrough.h"

namespace play {
namespace {

// The lessons' target circle is bright orange; the grunts are purple.
bool circleOrange(const unsigned char* p) { return near(p, 255, 140, 13, 35); }
bool gruntColour(const unsigned char* p) { return p[2] > 120 && p[0] > 90 && p[1] < 100; }

class TutorialPlayTest : public PlayThroughTest {
protected:
    // The middle of the circle's orange pixels on the playfield, in design
    // points, if it shows.
    std::optional<std::pair<double, double>> findCircle(const Shot& s) const {
        double sx = 0, sy = 0;
        int count = 0;
        // Between the HUD's top band and the card row.
        for (int y = s.height / 6; y < s.height * 3 / 4; y += 2) {
            for (int x = 0; x < s.width; x += 2) {
                if (!circleOrange(s.at(x, y))) continue;
                sx += x;
                sy += y;
                ++count;
            }
        }
        if (count < 40) return std::nullopt;
        const double scale = 1068.0 / s.width;
        return std::make_pair(sx / count * scale, sy / count * scale);
    }
    static void wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

TEST_F(TutorialPlayTest, TheFirstTowerIsDraggedOntoItsCircleAndTheWaveLessonFollows) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "1", "--seed", "7"}));
    // The splash film comes first, and its gold letters are as orange as
    // the circle: the circle is looked for on the stage only.
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";
    // 2.5 s after the start the circle marks the first tower's holder.
    std::optional<std::pair<double, double>> circle;
    ASSERT_TRUE(waitFor(90, [&] { return (circle = findCircle(shot())).has_value(); }))
        << "the first lesson shows no circle";
    // The demonstration starts a second later; a player watches it once.
    wait(2500);
    keep(shot(), "first-lesson");
    EXPECT_LT(windowShare(0.0, 0.1, 1.0, 1.0, gruntColour), 0.001)
        << "enemies come before the first call";

    // The tower card waits alone in the middle of the hand, standing on the
    // bottom edge; dropped on the circle it builds there and the lesson
    // moves on.
    dragDesign(0.51 * 1068, designHeight() - 40, circle->first, circle->second);
    const bool accepted = waitFor(10, [&] { return !findCircle(shot()).has_value(); });
    keep(shot(), "tower-dropped");
    ASSERT_TRUE(accepted) << "the drop on the circle is refused";

    // Three taps page through the junk, the second junk and the waves
    // tooltips; the last one brings in the next-wave button.
    for (int page = 0; page < 3 && !nextWaveButtonShows(); ++page) {
        wait(1200);
        clickDesign(534, designHeight() / 2 - 100);
    }
    ASSERT_TRUE(waitFor(20, [&] { return nextWaveButtonShows(); })) << "the lesson shows no next-wave button";
    keep(shot(), "wave-call");
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
