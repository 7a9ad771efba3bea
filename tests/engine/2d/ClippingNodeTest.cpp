/*
 * Renders clipping nodes into a small target and checks, by pixel and by recorded stencil state,
 * that children appear only where the stencil allows. Coloured rectangles serve as stencils and
 * content, and a probe node placed between them records the renderer's state at that point of the
 * draw order. The tests cover inversion, nesting, alpha thresholds and a stencil's life alongside
 * its node. The nested test also sets unusual renderer state beforehand, to see that it comes back
 * after the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::Renderer;
using engine::backend::CompareFunction;
using engine::backend::StencilOperation;
using render_test::near;
using render_test::Pixel;

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// With the sizes used here, a rectangle at 8 of width 10 covers pixels 8 to 17.
LayerColor* rect(const Color4B& color, float x, float y, float width, float height) {
    LayerColor* layer = LayerColor::create(color, width, height);
    layer->setPosition(x, y);
    return layer;
}

// Notes the renderer's stencil state at its place in the draw order.
class StencilProbe : public Node {
public:
    struct State {
        bool test = false;
        CompareFunction function = CompareFunction::NEVER;
        uint32_t reference = 0;
        uint32_t readMask = 0;
        uint32_t writeMask = 0;
    };

    static StencilProbe* create() {
        auto* probe = new StencilProbe();
        probe->autorelease();
        return probe;
    }

    // draw only queues a callback. The state is read when the renderer executes it, between the
    // commands of the neighbouring nodes; read directly in draw, it would not show their effect.
    void draw(Renderer* renderer, const engine::Mat4&, uint32_t) override {
        command_.init(globalZOrder_);
        command_.func = [this, renderer] {
            seen = State{renderer->getStencilTest(), renderer->getStencilCompareFunction(),
                         renderer->getStencilReferenceValue(), renderer->getStencilReadMask(),
                         renderer->getStencilWriteMask()};
        };
        // The renderer receives a pointer and uses it after draw has returned, so the command has
        // to be a member and not a local.
        renderer->addCommand(&command_);
    }

    // Holds the state of the latest executed frame; a test that renders twice must clear it in
    // between.
    State seen;

private:
    engine::CallbackCommand command_;
};

// The stencil needs a depth-stencil attachment.
class ClippingNodeTest : public render_test::CanvasTest {
protected:
    ClippingNodeTest() : CanvasTest(kSize, true) {}
};

// inside and outside are the colours expected within and beyond the stencil's square, whether or
// not the case sets a stencil.
struct ClipCase {
    const char* name;
    bool withStencil;
    bool inverted;
    Pixel inside;
    Pixel outside;
};

// The stencil is drawn green: it never shows itself.
const ClipCase kClipCases[] = {
    {"ShowsChildrenInsideTheStencil", true, false, kRed, kBlack},
    {"InvertedShowsThemOutside", true, true, kBlack, kRed},
    {"WithoutStencilShowsNothing", false, false, kBlack, kBlack},
    {"InvertedWithoutStencilShowsAll", false, true, kRed, kRed},
};

class ClipDraw : public ClippingNodeTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipDraw, ChildrenShowOnlyWhereTheStencilSays) {
    const ClipCase& c = GetParam();
    ClippingNode* clip = ClippingNode::create();
    ASSERT_NE(clip, nullptr);
    if (c.withStencil) clip->setStencil(rect(Color4B(0, 255, 0, 255), 8, 8, 10, 10));
    clip->setInverted(c.inverted);
    // The red child fills the whole target, so any black pixel is the work of the clipping.
    clip->addChild(rect(Color4B(255, 0, 0, 255), 0, 0, kSize, kSize));

    const auto pixels = frame(clip);
    // The square covers 8 to 17, so these are its first and last pixels on the diagonal. The three
    // points after them lie one pixel beyond its left, right and top edges.
    EXPECT_TRUE(near(at(pixels, 8, 8), c.inside));
    EXPECT_TRUE(near(at(pixels, 17, 17), c.inside));
    EXPECT_TRUE(near(at(pixels, 7, 12), c.outside));
    EXPECT_TRUE(near(at(pixels, 18, 12), c.outside));
    EXPECT_TRUE(near(at(pixels, 12, 18), c.outside));
    EXPECT_FALSE(render_test::renderer()->getStencilTest());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipDraw, testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClippingNodeTest, WithoutChildrenNothingIsDrawnNotEvenTheStencil) {
    ClippingNode* clip = ClippingNode::create();
    clip->setStencil(rect(Color4B(0, 255, 0, 255), 0, 0, kSize, kSize));
    // An inverted node shows everything outside its stencil, so this is the setting most likely to
    // draw something by mistake.
    clip->setInverted(true);
    const auto pixels = frame(clip);
    EXPECT_TRUE(near(at(pixels, 16, 16), kBlack));
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);
}

TEST_F(ClippingNodeTest, NestedNodesClipToBothStencilsAndRestoreTheOuterState) {
    Renderer* r = render_test::renderer();
    // A state of the renderer's that must come back after the frame.
    r->setStencilCompareFunction(CompareFunction::LESS_EQUAL, 0x80, 0xF0);
    r->setStencilOperation(StencilOperation::INVERT, StencilOperation::KEEP,
                           StencilOperation::KEEP);
    r->setStencilWriteMask(0xAB);
    r->setDepthWrite(true);

    // Outer stencil 4..19 square, inner 12..27.
    ClippingNode* outer = ClippingNode::create();
    outer->setStencil(rect(Color4B(0, 255, 0, 255), 4, 4, 16, 16));
    ClippingNode* inner = ClippingNode::create();
    inner->setStencil(rect(Color4B(0, 255, 0, 255), 12, 12, 16, 16));
    StencilProbe* outerProbe = StencilProbe::create();
    StencilProbe* innerProbe = StencilProbe::create();
    StencilProbe* afterProbe = StencilProbe::create();
    // Fills the target with red, which leaves only the overlap of the two stencils visible, pixels
    // 12 to 19 in both directions.
    inner->addChild(rect(Color4B(255, 0, 0, 255), 0, 0, kSize, kSize));
    inner->addChild(innerProbe);
    // The z orders 0 to 3 fix the sequence: one probe before the inner node, the blue strip and
    // the other probe after it.
    outer->addChild(outerProbe, 0);
    outer->addChild(inner, 1);
    // Drawn after the inner node, over the bottom strip of the target.
    outer->addChild(rect(Color4B(0, 0, 255, 255), 0, 0, kSize, 8), 2);
    outer->addChild(afterProbe, 3);

    const auto pixels = frame(outer);
    EXPECT_TRUE(near(at(pixels, 15, 15), kRed));
    EXPECT_TRUE(near(at(pixels, 19, 19), kRed));
    EXPECT_TRUE(near(at(pixels, 22, 22), kBlack));  // inner only
    EXPECT_TRUE(near(at(pixels, 8, 10), kBlack));   // outer only
    // The blue strip covers y 0 to 7 and belongs to the outer node alone. It shows at (6, 5),
    // inside the outer square, but not at x = 24, which is beyond that square.
    EXPECT_TRUE(near(at(pixels, 6, 5), kBlue));
    EXPECT_TRUE(near(at(pixels, 24, 5), kBlack));
    EXPECT_TRUE(near(at(pixels, 2, 2), kBlack));

    // Each nesting level owns one stencil bit. Children are compared against the bits of their own
    // level and all enclosing ones, while the write mask holds just the level's own bit.
    const auto expectState = [](const StencilProbe::State& s, uint32_t mask, uint32_t writeMask) {
        EXPECT_TRUE(s.test);
        EXPECT_EQ(s.function, CompareFunction::EQUAL);
        EXPECT_EQ(s.reference, mask);
        EXPECT_EQ(s.readMask, mask);
        EXPECT_EQ(s.writeMask, writeMask);
    };
    {
        SCOPED_TRACE("outer children");
        expectState(outerProbe->seen, 1, 1);
    }
    {
        SCOPED_TRACE("inner children");
        // The inner node is on the second level: its own bit is 2, and together with the outer bit
        // 1 the comparison uses 3.
        expectState(innerProbe->seen, 3, 2);
    }
    {
        SCOPED_TRACE("outer children after the inner node");
        // Equal to the state before the inner node, so the inner node gave its level back.
        expectState(afterProbe->seen, 1, 1);
    }

    EXPECT_FALSE(r->getStencilTest());
    EXPECT_EQ(r->getStencilCompareFunction(), CompareFunction::LESS_EQUAL);
    EXPECT_EQ(r->getStencilReferenceValue(), 0x80u);
    EXPECT_EQ(r->getStencilReadMask(), 0xF0u);
    EXPECT_EQ(r->getStencilWriteMask(), 0xABu);
    EXPECT_EQ(r->getStencilFailureOperation(), StencilOperation::INVERT);
    EXPECT_TRUE(r->getDepthWrite());

    // A second frame takes the same layers again.
    innerProbe->seen = {};
    frame(outer);
    // If a level were not given back after a frame, the inner node would now use a higher bit than
    // 2.
    expectState(innerProbe->seen, 3, 2);

    // Undoes the unusual stencil settings made at the start, so that they do not affect later
    // drawing: ALWAYS lets every pixel pass and KEEP leaves the stencil alone.
    r->setStencilCompareFunction(CompareFunction::ALWAYS, 0, 0xFFFFFFFF);
    r->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP, StencilOperation::KEEP);
    r->setStencilWriteMask(0xFFFFFFFF);
}

// A 2 x 1 texture, opaque on the left and transparent on the right, makes a
// stencil sprite over the middle band of the target.
struct ThresholdCase {
    const char* name;
    float threshold;
    Pixel overTransparentHalf;
};

// At 1.0 even the texel with alpha 0 masks, so red shows over both halves. At 0.5 that texel falls
// below the threshold and its half stays black.
const ThresholdCase kThresholds[] = {
    {"KeepsTheWholeSprite", 1.0f, kRed},
    {"DropsTransparentTexels", 0.5f, kBlack},
};

class AlphaThreshold : public ClippingNodeTest,
                       public testing::WithParamInterface<ThresholdCase> {};

TEST_P(AlphaThreshold, DecidesWhichStencilTexelsMask) {
    const ThresholdCase& c = GetParam();
    // Two white RGBA texels that differ only in alpha, 255 and 0.
    const uint8_t texels[8] = {255, 255, 255, 255, 255, 255, 255, 0};
    auto* texture = new engine::Texture2D();
    texture->initWithData(texels, sizeof(texels), engine::backend::PixelFormat::RGBA8888,
                          engine::backend::PixelFormat::RGBA8888, 2, 1, engine::Size(2, 1));
    // Turns off smoothing. Enlarged 16 times, the texels would otherwise blend into each other and
    // the edge between them would be a gradient.
    texture->setAliasTexParameters();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    texture->release();
    ASSERT_NE(sprite, nullptr);
    // Remembered before the clip node gets the sprite, to tell later whether its program was
    // exchanged.
    engine::backend::ProgramState* ownState = sprite->getProgramState();
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 8);
    // The 2 x 1 sprite becomes 32 x 16 and, placed at y = 8, covers y 8 to 23. Its opaque half is
    // x 0 to 15 and its transparent half x 16 to 31.
    sprite->setScale(16);

    ClippingNode* clip = ClippingNode::create();
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1.0f);
    clip->setStencil(sprite);
    clip->setAlphaThreshold(c.threshold);
    clip->addChild(rect(Color4B(255, 0, 0, 255), 0, 0, kSize, kSize));

    const auto pixels = frame(clip);
    EXPECT_TRUE(near(at(pixels, 8, 16), kRed));
    EXPECT_TRUE(near(at(pixels, 24, 16), c.overTransparentHalf));
    // y = 4 is below the sprite, so nothing masks there at either threshold.
    EXPECT_TRUE(near(at(pixels, 8, 4), kBlack));
    // A threshold of 1 needs no alpha test and leaves the sprite's program state as it was; a
    // lower one must switch the sprite to the alpha test program.
    if (c.threshold >= 1.0f) {
        EXPECT_EQ(sprite->getProgramState(), ownState);
    } else {
        EXPECT_EQ(sprite->getProgramState()->getProgram()->getProgramType(),
                  engine::backend::ProgramType::ALPHA_TEST);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaThreshold, testing::ValuesIn(kThresholds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClippingNodeTest, StencilEntersAndLeavesWithTheNode) {
    ClippingNode* clip = ClippingNode::create();
    Node* first = Node::create();
    Node* second = Node::create();
    clip->setStencil(first);
    // One reference is the autorelease pool's and the other the clipping node's.
    EXPECT_EQ(first->getReferenceCount(), 2u);

    // The stencil is not added with addChild, so the node has to pass enter and exit calls on to
    // it.
    clip->onEnter();
    clip->onEnterTransitionDidFinish();
    EXPECT_TRUE(first->isRunning());

    // Swapping the stencil of a running node moves the running state over.
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    // The clipping node has dropped its reference and only the pool's is left.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_TRUE(second->isRunning());

    clip->onExitTransitionDidStart();
    clip->onExit();
    EXPECT_FALSE(second->isRunning());

    // The camera mask must reach the stencil too, as children and stencil have to be drawn by the
    // same cameras.
    clip->setCameraMask(4);
    EXPECT_EQ(second->getCameraMask(), 4);
}

}  // namespace
