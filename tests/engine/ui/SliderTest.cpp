/*
 * Checks how a slider turns touches into a whole percent and reports it, and how it lays out its
 * bar, progress and ball images. The fixture builds a slider from images written to a temporary
 * folder and logs both of its callbacks into one list, so tests can compare their order. Images
 * are fitted when a frame runs, so a test that changes sizes runs one before it reads the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Slider;
using widget_test::Log;

const widget_test::Pixel kWhite{255, 255, 255, 255};

// A slider with a 200 x 10 bar whose bottom-left corner is at (100, 100),
// and a 20 x 20 ball; touches at y 105 run along the bar.
class SliderTest : public widget_test::TouchSceneTest {
protected:
    // Runs one frame before the listeners are attached, so the log starts empty and the images
    // already have their final size. Each notice then leaves two entries, first the typed one and
    // then the plain event code. Passing false leaves the bar out, which gives a bar length of 0.
    Slider* slider(bool withBar = true) {
        Slider* made = Slider::create();
        if (withBar) made->loadBarTexture(file("bar.png", 200, 10));
        made->loadProgressBarTexture(file("progress.png", 200, 10));
        made->loadSlidBallTextureNormal(file("ball.png", 20, 20));
        made->setAnchorPoint(Vec2(0, 0));
        made->setPosition(Vec2(100, 100));
        scene->addChild(made);
        director->mainLoop(1.0f / 60);  // fits the images
        made->addEventListener([this](engine::Ref*, Slider::EventType type) {
            log.push_back("slider " + std::to_string(int(type)));
        });
        made->setEventCallback(
            [this](engine::Ref*, int code) { log.push_back("event " + std::to_string(code)); });
        return made;
    }
    std::string file(const char* name, int width, int height) {
        return widget_test::writeImage(dir, name, width, height, [](int, int) { return kWhite; });
    }

    // Holds the image files for the length of one test.
    test::TempDir dir;
};

// The percent is cut, not rounded: 99.9 of 200 is 49.95 percent and gives 49. Fingers beyond
// either end are clamped to 0 or 100.
TEST_F(SliderTest, TouchesMapTheFingerToAPercentByTruncation) {
    struct Case {
        const char* name;
        std::vector<float> xs;  // local x of began, then of each move
        int percent;
    };
    const std::vector<Case> cases = {
        {"began at 99.9", {99.9f}, 49},
        {"dragged past the end", {100, 250}, 100},
        {"dragged before the start", {100, -5}, 0},
        {"began on the ball before the bar", {120, -5}, 0},
    };
    Slider* s = slider();
    ASSERT_FLOAT_EQ(s->getBarLength(), 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 30 makes sure that the expected value comes from the touch and not from
        // the case before.
        s->setPercent(30);
        began(100 + c.xs[0], 105);
        for (size_t i = 1; i < c.xs.size(); ++i) moved(100 + c.xs[i], 105);
        EXPECT_EQ(s->getPercent(), c.percent);
        ended(100 + c.xs.back(), 105);
        // The ball sits at the whole percent, not under the finger: at 49 percent of a 200 bar it
        // is at x 98, although the touch was at 99.9. Its y of 5 is the middle of the 10 high bar.
        EXPECT_EQ(s->getSlidBallRenderer()->getPosition(), Vec2(2.0f * float(c.percent), 5));
    }
}

// In the log 0 is a changed value, 1 the press, 2 the release and 3 a cancelled touch. The press
// changes the value before it reports the ball as down, so a listener for 1 already reads the new
// percent.
TEST_F(SliderTest, ATapReportsItsChangesAndTheBallPhases) {
    Slider* s = slider();
    tap(150, 105);
    EXPECT_EQ(s->getPercent(), 25);
    EXPECT_EQ(log, (Log{"slider 0", "event 0", "slider 1", "event 0", "slider 2", "event 0"}));

    log.clear();
    tap(150, 105);  // at the current value: no change to report
    EXPECT_EQ(log, (Log{"slider 1", "event 0", "slider 2", "event 0"}));

    log.clear();
    began(150, 105);
    cancelled(150, 105);
    EXPECT_EQ(log, (Log{"slider 1", "event 0", "slider 3", "event 0"}));
}

// Limits are applied before the comparison with the old value. Setting 150 twice and then 100
// therefore means 100 three times, and only the first is reported.
TEST_F(SliderTest, SetPercentClampsAndReportsOnlyChanges) {
    Slider* s = slider();
    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(150);
    s->setPercent(100);
    EXPECT_EQ(log, (Log{"slider 0", "event 0"}));
    s->setPercent(-3);
    EXPECT_EQ(s->getPercent(), 0);
}

// With a bar length of 0 a position cannot be turned into a percent, so the value of 30 has to
// survive. The press and release are still reported, just without a change.
TEST_F(SliderTest, WithoutABarATouchLeavesThePercent) {
    Slider* s = slider(false);
    s->setPercent(30);
    ASSERT_FLOAT_EQ(s->getBarLength(), 0);
    log.clear();
    tap(100, 100);  // on the ball
    EXPECT_EQ(s->getPercent(), 30);
    EXPECT_EQ(log, (Log{"slider 1", "event 0", "slider 2", "event 0"}));
}

// Built by hand, as the fixture's helper would load a progress image. An image without a size
// gives nothing to divide by, so its scale has to stay at 1.
TEST_F(SliderTest, AMissingProgressImageIsNotScaled) {
    Slider* s = Slider::create();
    s->loadBarTexture(file("bar.png", 200, 10));
    scene->addChild(s);
    director->mainLoop(1.0f / 60);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getScaleY(), 1.0f);
}

TEST_F(SliderTest, ACloneKeepsAValueAboveTheDefaultMaximum) {
    Slider* s = slider();
    // The maximum has to be raised before the value, or 150 would be clamped to 100. The same
    // order matters inside clone, which is what this test guards.
    s->setMaxPercent(200);
    s->setPercent(150);
    auto* copy = dynamic_cast<Slider*>(s->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMaxPercent(), 200);
    EXPECT_EQ(copy->getPercent(), 150);
    EXPECT_TRUE(copy->isTouchEnabled());
}

// The zoom stands in for a pressed image. Once one is loaded, pressing swaps which ball is visible
// and the normal ball stays at scale 1.
TEST_F(SliderTest, PressingZoomsABallWithoutAPressedImage) {
    Slider* s = slider();
    s->setHighlighted(true);
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleY(), 1.1f);
    s->setHighlighted(false);
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleX(), 1.0f);

    s->loadSlidBallTextures(file("ball.png", 20, 20), file("down.png", 20, 20),
                            file("off.png", 20, 20));
    s->setHighlighted(true);
    EXPECT_FALSE(s->getSlidBallNormalRenderer()->isVisible());
    EXPECT_TRUE(s->getSlidBallPressedRenderer()->isVisible());
    EXPECT_FLOAT_EQ(s->getSlidBallNormalRenderer()->getScaleX(), 1.0f);
    s->setHighlighted(false);
    s->setEnabled(false);
    EXPECT_TRUE(s->getSlidBallDisabledRenderer()->isVisible());
    EXPECT_FALSE(s->getSlidBallNormalRenderer()->isVisible());
    EXPECT_FALSE(s->getSlidBallPressedRenderer()->isVisible());
}

TEST_F(SliderTest, NineSliceDrawingStretchesToTheCustomSize) {
    Slider* s = slider();
    EXPECT_TRUE(s->isUsingRendererSize());
    s->setScale9Enabled(true);
    EXPECT_FALSE(s->isUsingRendererSize());
    s->setUseRendererSize(true);
    EXPECT_FALSE(s->isUsingRendererSize()) << "ignored while slices stretch";
    s->setContentSize(Size(300, 30));
    s->setPercent(50);
    // The new size reaches the images in this frame. The bar then fills 300 x 30, and the progress
    // image is stretched to half of that width for 50 percent.
    director->mainLoop(1.0f / 60);
    EXPECT_FLOAT_EQ(s->getBarLength(), 300);
    EXPECT_TRUE(s->getBarRenderer()->getContentSize().equals(Size(300, 30)));
    EXPECT_TRUE(s->getProgressBarRenderer()->getContentSize().equals(Size(150, 30)));
    // A request made during nine-slice drawing is not applied, but switching the slices off must
    // bring back the use of the image size that was set before.
    s->setScale9Enabled(false);
    EXPECT_TRUE(s->isUsingRendererSize()) << "the earlier setting comes back";
}

// The progress image is shortened by showing less of its texture, 25 percent of 200 = 50, so its
// picture is not squeezed as it would be by scaling.
TEST_F(SliderTest, WithoutNineSlicesTheProgressImageIsCut) {
    Slider* s = slider();
    s->setPercent(25);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getTextureRect().size.width, 50);
    EXPECT_FLOAT_EQ(s->getProgressBarRenderer()->getScaleX(), 1.0f);
}

}  // namespace
