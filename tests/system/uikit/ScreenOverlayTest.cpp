/*
 * Clears a small target to red, lets the registered overlays paint over it and reads single pixels
 * back to see where green landed. Badge plays the control, and the fixture's paintedFrame runs the
 * path from clear to read-back. The list of overlays lives outside the fixture, so a badge's
 * registration and lifetime decide what each later frame shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GpuFixture.h"
#include "system/uikit/ScreenOverlay.h"

namespace {

using gpu_test::kGreenBGRA;
using gpu_test::kRedBGRA;
using gpu_test::Pixel;

// A green control whose leftmost point of width is see-through.
class Badge : public uik::ScreenOverlay {
public:
    explicit Badge(uik::CGRect frame) : frame_(frame) {}
    bool isOverlayVisible() const override { return visible; }
    uik::CGRect overlayFrame() const override { return frame_; }
    // `x` counts points from the badge's own left edge, not the screen's. The colour is ARGB, so a
    // zero top byte leaves the pixel beneath as it was.
    uint32_t overlayColorAt(double x, double) const override {
        return x < 1.0 ? 0x00ffffff : 0xff00ff00;
    }
    bool visible = true;

private:
    uik::CGRect frame_;
};

class ScreenOverlayTest : public gpu_test::GpuFixture {
protected:
    // A 16 x 8 pixel frame of the application, all red, with the overlays
    // painted over it at two pixels a point.
    gpu_test::Image paintedFrame() {
        auto target = makeTarget(16, 8);
        renderPass(target, mtl::ClearColorMake(1, 0, 0, 1), {});
        // The red clear has to be finished before the overlays go on top of it.
        device->waitIdle();
        uik::paintScreenOverlays(*target, 2.0);
        return readPixels(*target);
    }
};

TEST_F(ScreenOverlayTest, AVisibleOverlayCoversOnlyItsOwnOpaquePixels) {
    // Points (2, 1) to (6, 4): pixels (4, 2) to (12, 8), the first two
    // columns see-through.
    auto badge = std::make_unique<Badge>(uik::CGRectMake(2, 1, 4, 3));
    uik::addScreenOverlay(badge.get());
    // Adding the same overlay again must not change the picture.
    uik::addScreenOverlay(badge.get());
    const gpu_test::Image image = paintedFrame();
    struct Case {
        int x, y;
        Pixel expected;
    } const cases[] = {
        {3, 2, kRedBGRA},   {4, 2, kRedBGRA},  {5, 5, kRedBGRA},   {6, 2, kGreenBGRA},
        {11, 7, kGreenBGRA}, {12, 4, kRedBGRA}, {8, 1, kRedBGRA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.at(c.x, c.y), c.expected) << "pixel " << c.x << ", " << c.y;
    }

    badge->visible = false;
    EXPECT_EQ(paintedFrame().at(8, 4), kRedBGRA) << "a hidden overlay paints nothing";
}

TEST_F(ScreenOverlayTest, AnOverlayPastTheFrameIsCutAndOneDestroyedIsForgotten) {
    // At two pixels a point this covers pixels (12, 4) to (32, 24) of a 16 x 8 frame. Pixel (15,
    // 7) lies inside, past the see-through columns 12 and 13; (13, 3) is one row above the badge.
    auto badge = std::make_unique<Badge>(uik::CGRectMake(6, 2, 10, 10));
    uik::addScreenOverlay(badge.get());
    const gpu_test::Image image = paintedFrame();
    EXPECT_EQ(image.at(15, 7), kGreenBGRA);
    EXPECT_EQ(image.at(13, 3), kRedBGRA);

    // No call takes the badge off the list: its destruction has to, or the next paint would follow
    // a dangling pointer.
    badge.reset();
    EXPECT_EQ(paintedFrame().at(15, 7), kRedBGRA);
}

}  // namespace
