/*
 * Checks layers in two settings: drawn on a canvas, where pixels show position, blending,
 * gradients and colour changes, and without the GPU, where a window size is set and the nodes are
 * queried. Where a test reads back a layer's own colour and alpha it turns blending off, so the
 * target holds what was written. Gradient drawing is table driven, one run of the same test per
 * entry of kGradients. Layers made without a size cover the window, so gradients are resized to
 * the canvas before they are drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "SceneGraphTestSupport.h"
#include "engine/2d/Layer.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"

namespace {

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::LayerGradient;
using engine::Size;
using engine::Vec2;
using render_test::near;
using render_test::Pixel;

const Pixel kBlack{0, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

class LayerDrawTest : public render_test::CanvasTest {};

TEST_F(LayerDrawTest, ColourLayerBlendsItsRectangleOverWhatIsBelow) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 10, 6);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The anchor does not move a layer: the position is its bottom-left corner.
    layer->setPosition(4, 3);

    // Half red over opaque blue; the alpha blends with the same factors.
    const Pixel half{128, 0, 127, 191};
    auto pixels = frame(layer, engine::Color4F(0, 0, 1, 1));
    // From (4, 3) a 10 x 6 layer covers x 4 to 13 and y 3 to 8; the four blue probes lie one pixel
    // outside. In the blended pixel, alpha is 128 * 128 / 255 + 255 * 127 / 255, about 191.
    EXPECT_TRUE(near(at(pixels, 4, 3), half));
    EXPECT_TRUE(near(at(pixels, 13, 8), half));
    EXPECT_TRUE(near(at(pixels, 3, 3), kBlue));
    EXPECT_TRUE(near(at(pixels, 14, 3), kBlue));
    EXPECT_TRUE(near(at(pixels, 4, 9), kBlue));
    EXPECT_TRUE(near(at(pixels, 4, 2), kBlue));

    // Resizing moves the right and top edges only.
    layer->setContentSize(Size(20, 12));
    pixels = frame(layer, engine::Color4F(0, 0, 1, 1));
    EXPECT_TRUE(near(at(pixels, 4, 3), half));
    // 4 + 20 - 1 = 23 and 3 + 12 - 1 = 14 are the new last pixels.
    EXPECT_TRUE(near(at(pixels, 23, 14), half));
    EXPECT_TRUE(near(at(pixels, 24, 14), kBlue));
    EXPECT_TRUE(near(at(pixels, 23, 15), kBlue));
    EXPECT_TRUE(near(at(pixels, 3, 3), kBlue));
}

TEST_F(LayerDrawTest, ColourFollowsTheNodesColourAndOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    ASSERT_NE(layer, nullptr);
    // Without blending the alpha of 64 lands in the target as it is, next to an unscaled green.
    layer->setBlendFunc(BlendFunc::DISABLE);
    layer->setColor(Color3B(0, 255, 0));
    layer->setOpacity(64);
    EXPECT_TRUE(near(at(frame(layer), 16, 16), Pixel{0, 255, 0, 64}));
}

// A layer keeps drawing with whatever program state it is given: the one it
// made itself may be gone.
TEST_F(LayerDrawTest, ColourLayerDrawsWithAReplacedProgramState) {
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    ASSERT_NE(layer, nullptr);
    auto* state =
        new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
            engine::backend::ProgramType::POSITION_COLOR));
    layer->setProgramState(state);
    // The layer holds its own reference by now, so the test gives up the one from new before
    // drawing.
    state->release();
    EXPECT_EQ(layer->getProgramState(), state);

    const auto pixels = frame(layer);
    EXPECT_TRUE(near(at(pixels, 4, 4), Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(near(at(pixels, 8, 4), kBlack));
}

struct GradientCase {
    const char* name;
    Color4B start;
    Color4B end;
    // Points from the start colour to the end colour: (0, -1) puts the start at the top, (1, 1) at
    // the bottom left.
    Vec2 vector;
    bool compressed;
    // Scales the alphas of both colours: with 128, an end alpha of 255 becomes 128 and a start
    // alpha of 0 stays 0.
    uint8_t opacity;
    // Pixels nearest the corners: bottom-left, bottom-right, top-left, top-right.
    Pixel corners[4];
};

const Pixel kRed{255, 0, 0, 255};
// Halfway between red and blue, where the two remaining corners of a diagonal gradient lie.
const Pixel kMix{128, 0, 128, 255};

// With compression the pure colours reach the corners; without it the ends stop at 218 and 37 of
// 255, equally far from the middle. A zero vector has no direction, so the start colour fills the
// layer.
const GradientCase kGradients[] = {
    {"DefaultVectorRunsTopToBottom",
     {255, 0, 0, 255},
     {0, 0, 255, 255},
     {0, -1},
     true,
     255,
     {kBlue, kBlue, kRed, kRed}},
    {"DiagonalMixesTheOtherCorners",
     {255, 0, 0, 255},
     {0, 0, 255, 255},
     {1, 1},
     true,
     255,
     {kRed, kMix, kMix, kBlue}},
    {"ZeroVectorShowsTheStartColour",
     {255, 0, 0, 255},
     {0, 0, 255, 255},
     {0, 0},
     true,
     255,
     {kRed, kRed, kRed, kRed}},
    {"UncompressedStopsShortOfThePureColours",
     {255, 0, 0, 255},
     {0, 0, 255, 255},
     {0, -1},
     false,
     255,
     {{37, 0, 218, 255}, {37, 0, 218, 255}, {218, 0, 37, 255}, {218, 0, 37, 255}}},
    {"OpacitiesScaleTheAlphas",
     {255, 0, 0, 0},
     {0, 0, 255, 255},
     {0, -1},
     true,
     128,
     {{0, 0, 255, 128}, {0, 0, 255, 128}, {255, 0, 0, 0}, {255, 0, 0, 0}}},
};

class GradientDraw : public render_test::CanvasTest,
                     public testing::WithParamInterface<GradientCase> {};

TEST_P(GradientDraw, CornersShowTheGradient) {
    const GradientCase& c = GetParam();
    LayerGradient* layer = LayerGradient::create(c.start, c.end);
    ASSERT_NE(layer, nullptr);
    layer->setContentSize(Size(kSize, kSize));
    // Written as they are, so that the alphas can be read back.
    layer->setBlendFunc(BlendFunc::DISABLE);
    layer->setVector(c.vector);
    layer->setCompressedInterpolation(c.compressed);
    layer->setOpacity(c.opacity);

    const auto pixels = frame(layer);
    const int far = kSize - 1;
    // Pixel centres sit half a pixel inside the corners.
    EXPECT_TRUE(near(at(pixels, 0, 0), c.corners[0], 6));
    EXPECT_TRUE(near(at(pixels, far, 0), c.corners[1], 6));
    EXPECT_TRUE(near(at(pixels, 0, far), c.corners[2], 6));
    EXPECT_TRUE(near(at(pixels, far, far), c.corners[3], 6));
}

// The entry's name becomes part of the test's name, so names must be unique and keep to letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GradientDraw, testing::ValuesIn(kGradients),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerDrawTest, GradientColourSettersRefreshTheCorners) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    ASSERT_NE(layer, nullptr);
    layer->setContentSize(Size(kSize, kSize));
    layer->setBlendFunc(BlendFunc::DISABLE);
    // Changed after creation and before drawing: green replaces blue at the bottom and white
    // replaces red at the top, as the default direction runs downwards.
    layer->setEndColor(Color3B(0, 255, 0));
    layer->setStartColor(Color3B(255, 255, 255));
    const auto pixels = frame(layer);
    EXPECT_TRUE(near(at(pixels, 16, 0), Pixel{0, 255, 0, 255}, 6));
    EXPECT_TRUE(near(at(pixels, 16, kSize - 1), Pixel{255, 255, 255, 255}, 6));
}

// Without the GPU.
class LayerWindowTest : public testing::Test {
protected:
    // Width and height differ, so a layer that swapped them would fail the size check.
    void SetUp() override { test::useWindow(Size(48, 40), engine::Director::Projection::_2D); }
    void TearDown() override { test::drainAutoreleasePool(); }
};

TEST_F(LayerWindowTest, CreatedLayersCoverTheWindow) {
    engine::Layer* layer = engine::Layer::create();
    LayerColor* colour = LayerColor::create();
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255));
    LayerGradient* gradient = LayerGradient::create();
    for (engine::Node* node : std::vector<engine::Node*>{layer, colour, red, gradient}) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->getContentSize().equals(Size(48, 40)));
        // With this flag set, a layer's position means its bottom-left corner, whatever its
        // anchor.
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
    }
    // Transparent black; a gradient's node is opaque in its start colour.
    EXPECT_EQ(colour->getOpacity(), 0);
    EXPECT_EQ(colour->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(colour->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(gradient->getOpacity(), 255);
}

TEST_F(LayerWindowTest, DescriptionsNameTheClassAndTag) {
    engine::Layer* layer = engine::Layer::create();
    LayerColor* colour = LayerColor::create();
    LayerGradient* gradient = LayerGradient::create();
    layer->setTag(3);
    colour->setTag(3);
    gradient->setTag(3);
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 3>");
    // LayerColor reports itself as a plain Layer, while LayerGradient puts in its own name.
    EXPECT_EQ(colour->getDescription(), "<Layer | Tag = 3>");
    EXPECT_EQ(gradient->getDescription(), "<LayerGradient | Tag = 3>");
}

}  // namespace
