/*
 * Checks clipping by Layout in two ways: by reading back drawn pixels, and by asking for the
 * computed rectangle without drawing. The pixel test needs a GL canvas and a view on the director,
 * which its fixture sets up and takes down again. The rectangle tests need neither and just empty
 * the autorelease pool afterwards. clippingLayout() builds the layouts for both, with positions
 * relative to whatever parent they are added to later.
 */
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/Layout.h"

namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using render_test::Pixel;

const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlack{0, 0, 0, 255};

Layout* clippingLayout(Layout::ClippingType type, const Vec2& at, const Size& size) {
    Layout* layout = Layout::create();
    layout->setPosition(at);
    layout->setContentSize(size);
    layout->setClippingType(type);
    layout->setClippingEnabled(true);
    return layout;
}

// Outer clipping layout over 4..20, inner one over 12..28 (both axes), red
// everywhere inside the inner one; a green square drawn after both at the
// bottom right shows the outer state came back.
class LayoutClippingTest : public render_test::CanvasTest,
                           public testing::WithParamInterface<Layout::ClippingType> {
protected:
    LayoutClippingTest() : CanvasTest(kSize, true) {}

    void SetUp() override {
        CanvasTest::SetUp();
        director = engine::Director::getInstance();
        auto* view = new widget_test::SizedView(kSize, kSize);
        director->setOpenGLView(view);
        // The test gives up its own reference once the director has the view, so `view` must not
        // be used after this line.
        view->release();
        canvas->loadProjection();
    }
    void TearDown() override {
        // The director is shared by the whole process, so the view is detached here and doesn't
        // carry over into the next test.
        director->setOpenGLView(nullptr);
        CanvasTest::TearDown();
    }

    engine::Director* director = nullptr;
};

TEST_P(LayoutClippingTest, NestedLayoutsDrawOnlyInsideBothRectangles) {
    Node* root = Node::create();
    // The outer layout uses the stencil in both runs and the parameter changes the inner one,
    // giving stencil in stencil and scissor in stencil.
    Layout* outer = clippingLayout(Layout::ClippingType::STENCIL, Vec2(4, 4), Size(16, 16));
    Layout* inner = clippingLayout(GetParam(), Vec2(8, 8), Size(16, 16));
    LayerColor* fill = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    // The inner layout starts at 4 + 8 = 12 on the canvas, so -12 puts the fill at 0. It then
    // covers 0..32 on both axes, and any black pixel there is the work of clipping.
    fill->setPosition(Vec2(-12, -12));
    inner->addChild(fill);
    outer->addChild(inner);
    root->addChild(outer);
    LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 4, 4);
    after->setPosition(Vec2(26, 0));
    root->addChild(after);

    const auto pixels = frame(root);
    EXPECT_TRUE(render_test::near(at(pixels, 15, 15), kRed));
    // The overlap is 12..20 on both axes, so (19, 12) is its last column and first row. Further
    // down, (21, 15) lies just beyond the outer layout's right edge at 20.
    EXPECT_TRUE(render_test::near(at(pixels, 19, 12), kRed));
    EXPECT_TRUE(render_test::near(at(pixels, 24, 24), kBlack)) << "outside the outer layout";
    EXPECT_TRUE(render_test::near(at(pixels, 6, 6), kBlack)) << "outside the inner layout";
    EXPECT_TRUE(render_test::near(at(pixels, 21, 15), kBlack));
    EXPECT_TRUE(render_test::near(at(pixels, 28, 2), kGreen));
    // A scissor test left on would clip whatever is drawn next, so it has to be off once the frame
    // is done.
    EXPECT_FALSE(engine::Director::getInstance()->getRenderer()->getScissorTest());
}

INSTANTIATE_TEST_SUITE_P(InnerClipping, LayoutClippingTest,
                         testing::Values(Layout::ClippingType::STENCIL,
                                         Layout::ClippingType::SCISSOR));

class ClippingRectTest : public testing::Test {
protected:
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(ClippingRectTest, IntersectsWithTheNearestClippingLayoutOnly) {
    Layout* outer = clippingLayout(Layout::ClippingType::SCISSOR, Vec2(10, 10), Size(100, 100));
    Layout* inner = clippingLayout(Layout::ClippingType::SCISSOR, Vec2(50, 60), Size(100, 100));
    outer->addChild(inner);
    // The outer layout covers 10..110. The inner one starts at (10 + 50, 10 + 60) = (60, 70) and
    // would reach 160 and 170, so the cut at 110 leaves 50 x 40.
    EXPECT_TRUE(inner->getClippingRect().equals(Rect(60, 70, 50, 40)));

    inner->setPosition(Vec2(200, 0));
    inner->setContentSize(Size(100, 101));
    // The inner layout now starts at x = 210, past the outer edge at 110. The width has to stop at
    // zero and not turn negative.
    EXPECT_EQ(inner->getClippingRect().size.width, 0.0f);

    // A plain node between the two ends the search.
    Layout* far = clippingLayout(Layout::ClippingType::SCISSOR, Vec2(5, 5), Size(10, 10));
    Node* plain = Node::create();
    plain->addChild(far);
    outer->addChild(plain);
    EXPECT_TRUE(far->getClippingRect().equals(Rect(15, 15, 10, 10)));
}

TEST_F(ClippingRectTest, AClippingParentThatStopsClippingOrGoesAwayIsNotUsed) {
    Layout* inner = clippingLayout(Layout::ClippingType::SCISSOR, Vec2(50, 60), Size(100, 100));
    // The test holds its own reference, because removeChild() and the clearing of the pool below
    // drop the others. The release() at the end balances it.
    inner->retain();
    {
        Layout* outer = clippingLayout(Layout::ClippingType::SCISSOR, Vec2(10, 10), Size(100, 100));
        outer->addChild(inner);
        EXPECT_TRUE(inner->getClippingRect().equals(Rect(60, 70, 50, 40)));
        outer->setClippingEnabled(false);
        inner->setContentSize(Size(100, 100.5f));
        // With the outer clipping off, the origin still includes the parent's position, but the
        // size is no longer cut to 50 x 40.
        EXPECT_TRUE(inner->getClippingRect().equals(Rect(60, 70, 100, 100.5f)));
        outer->setClippingEnabled(true);
        outer->removeChild(inner);
    }
    // The former parent is gone with the pool; the rectangle is the layout's own.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    inner->setContentSize(Size(100, 100));
    EXPECT_TRUE(inner->getClippingRect().equals(Rect(50, 60, 100, 100)));
    inner->release();
}

}  // namespace
