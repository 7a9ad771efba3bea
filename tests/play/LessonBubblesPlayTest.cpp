// The map's first lesson as a returning player meets it, one stage won and
// the daily gift's first-time tooltip not yet seen: the lesson lights the
// second stage's flag and asks in its bubble for a tap on it. The bubble is
// drawn bright over the lesson's shade, the flag stands whole below it, and
// a tap on the flag's pole takes the lesson on.

#include <optional>
#include <string>
#include <utility>

#include "PlayThrough.h"

namespace play {
namespace {

// The lesson bubble's pale face, in full light.
bool bubbleFace(const unsigned char* p) { return near(p, 220, 216, 197, 14); }

class LessonBubblesPlayTest : public PlayThroughTest {};

TEST_F(LessonBubblesPlayTest, TheNextStagesBubbleStandsLitAboveTheFlagItAsksFor) {
    useSeasonedSlot(1, "  <key>tutorial_next_stage_viewed</key><false/>\n"
                       "  <key>tutorial_map_tooltip_daily</key><false/>\n");
    ASSERT_NO_FATAL_FAILURE(launch({}));
    ASSERT_NO_FATAL_FAILURE(startFromSlotOne());

    // Under the lesson's shade only the lit flag's pennant shows its full
    // red; the bubble stands above it, and nothing of the bubble covers it.
    std::optional<std::pair<double, double>> flag;
    const auto bubbleAbove = [&](const Shot& s, const std::pair<double, double>& at) {
        return shareIn(s, at.first - 90, at.second - 110, at.first + 70, at.second - 30, bubbleFace);
    };
    const Shot lesson = awaitShot(120, [&](const Shot& s) {
        flag = pennantCentre(s, 0, s.width - 1, 20);
        return flag && s.share(0, 0.2, 1, 0.8, sand) < 0.05 && bubbleAbove(s, *flag) > 0.3;
    });
    keep(lesson, "lesson");
    ASSERT_TRUE(flag.has_value()) << "the lesson's flag does not show";
    EXPECT_LT(lesson.share(0, 0.2, 1, 0.8, sand), 0.05) << "the map is not shaded";
    EXPECT_GT(bubbleAbove(lesson, *flag), 0.3) << "no bright bubble above the lit flag";
    // The whole pennant, not a sliver below the bubble.
    EXPECT_GT(shareIn(lesson, flag->first - 12, flag->second - 12, flag->first + 12, flag->second + 12, pennant), 0.15);

    // The pole just above the foot takes the tap: the lesson moves on, and
    // its bubble goes. (The flags take taps a moment after the map's HUD is
    // back; a tap before that is tried again.)
    const std::pair<double, double> lit = *flag;
    Shot after;
    waitFor(30, [&] {
        clickDesign(lit.first, lit.second + kPoleBelowPennant);
        after = awaitShot(3, [&](const Shot& s) { return bubbleAbove(s, lit) < 0.02; });
        return bubbleAbove(after, lit) < 0.02;
    });
    keep(after, "after-tap");
    EXPECT_LT(bubbleAbove(after, lit), 0.02) << "the tap on the flag is not taken";
    EXPECT_TRUE(programRunning());
}

}  // namespace
}  // namespace play
