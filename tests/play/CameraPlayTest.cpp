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
    bool panned = false;
    waitFor(10, [&] {
        panned = shot().changed(before, 0.1, 0.15, 0.9, 0.65) > 0.5;
        return panned;
    });
    const Shot after = shot();
    keep(after, "after");
    EXPECT_TRUE(panned) << "the map did not move under the finger";
    // The hand stays where it was: only the world pans.
    EXPECT_LT(after.changed(before, 0.0, 0.85, 0.1, 0.95), 0.3);
}

}  // namespace
}  // namespace play
