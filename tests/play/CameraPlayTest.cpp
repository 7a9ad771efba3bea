// The stage's camera seen through the window: a finger dragged across the
// map pans it, so the part of the map beyond the first screen comes into
// view, and letting go selects nothing.

#include "PlayThrough.h"

namespace play {
namespace {

class CameraPlayTest : public PlayThroughTest {};

TEST_F(CameraPlayTest, DraggingTheMapPansTheView) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "testland", "1", "--seed", "7"}));
    ASSERT_TRUE(waitFor(90, [&] { return stageShows(); })) << "the stage does not come up";
    const Shot before = shot();
    keep(before, "before");

    // The stage starts at the map's lower-left corner: dragging towards the
    // top left brings its middle into view.
    dragDesign(760, 330, 360, 180);
    // The hand stays where it was: only the world pans.
    const auto world = [&](const Shot& s) { return s.changed(before, 0.1, 0.15, 0.9, 0.65); };
    const auto hand = [&](const Shot& s) { return s.changed(before, 0.0, 0.85, 0.1, 0.95); };
    const Shot after = awaitShot(10, [&](const Shot& s) { return world(s) > 0.5 && hand(s) < 0.3; });
    keep(after, "after");
    EXPECT_GT(world(after), 0.5) << "the map did not move under the finger";
    EXPECT_LT(hand(after), 0.3) << "the hand moved with the map";
}

}  // namespace
}  // namespace play
