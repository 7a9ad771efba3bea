/*
 * Checks an off-screen target from both ends: what ends up in its pixels, and what it leaves
 * behind in the renderer and the Director. Clearing and drawing are queued and run when the frame
 * is rendered, so tests work between beginFrame() and endFrame(), and some inspect the queues or
 * free objects in that gap. Contents are read back directly or seen by visiting the render texture
 * on the 64 x 64 screen canvas in a later frame. The Director is shared by the tests, so
 * TearDown() puts its scale and projection back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "SceneGraphTestSupport.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::ClearFlag;
using engine::Director;
using engine::Mat4;
using engine::Node;
using engine::RenderTargetFlag;
using engine::RenderTexture;
using engine::Sprite;
using render_test::Pixel;

constexpr int kWindow = 64;
constexpr auto kModelView = Director::MatrixStackType::MATRIX_STACK_MODELVIEW;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;
const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};

// Bit for bit, with no tolerance: a matrix that was put back must be exactly the one saved, and
// one worked out again with rounding would differ.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// A render texture with a depth-stencil target, which only a subclass can
// ask for.
class DepthRenderTexture : public RenderTexture {
public:
    // Deletes the object itself when initialisation fails, since it is not yet in the autorelease
    // pool; the caller gets either null or an autoreleased texture.
    static DepthRenderTexture* create(int width, int height) {
        auto* texture = new DepthRenderTexture();
        if (!texture->initWithSize(width, height, engine::backend::PixelFormat::RGBA8888,
                                   int(engine::backend::PixelFormat::D24S8))) {
            delete texture;
            return nullptr;
        }
        texture->autorelease();
        return texture;
    }
};

// Frames drawn on a 64 x 64 canvas that stands for the screen, under the
// Director's own projection for a 64 x 64 point window.
class RenderTextureTest : public render_test::CanvasTest {
protected:
    RenderTextureTest() : CanvasTest(kWindow, false, render_test::Canvas::Projection::DIRECTOR) {}

    void SetUp() override {
        CanvasTest::SetUp();
        test::useWindow(engine::Size(kWindow, kWindow), Director::Projection::_2D);
        // Borrowed from the canvas, so TearDown() releases `white` but not this. The renderer must
        // be back on this target once a render texture has been drawn into.
        screen = canvas->target();
        white = render_test::makeWhiteTexture();
    }
    void TearDown() override {
        Director* director = Director::getInstance();
        director->setContentScaleFactor(1.0f);
        director->setProjection(Director::Projection::_2D);
        white->release();
        CanvasTest::TearDown();
    }

    engine::Renderer* renderer() { return render_test::renderer(); }

    // Starts a frame that draws to the screen target over its whole size.
    void beginFrame() { canvas->begin(); }
    render_test::Bytes endFrame() { return canvas->finish(); }

    // A sprite of one colour covering `size` points, centred at (x, y).
    Sprite* block(float x, float y, float size, const engine::Color3B& color) {
        // The scale equals the size in points, which relies on the white texture being one point
        // wide. The tint multiplies white and so comes out as the given colour. A block at (10,
        // 10) of size 20 covers 0 to 20 on both axes.
        Sprite* sprite = Sprite::createWithTexture(white);
        sprite->setScale(size);
        sprite->setPosition(x, y);
        sprite->setColor(color);
        return sprite;
    }

    // The canvas's target.
    engine::Texture2D* screen = nullptr;
    engine::Texture2D* white = nullptr;
};

TEST_F(RenderTextureTest, ClearFillsTheTargetAndLeavesRendererAndMatricesAsTheyWere) {
    Director* director = Director::getInstance();
    const Mat4 projection = director->getMatrix(kProjection);
    const Mat4 modelView = director->getMatrix(kModelView);

    beginFrame();
    // Values that a viewport over the whole canvas would not have, so one that is reset instead of
    // restored shows up.
    renderer()->setViewPort(1, 2, 60, 61);
    RenderTexture* texture = RenderTexture::create(40, 40, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    texture->setPosition(32, 32);
    texture->clear(1, 0, 0, 1);
    // The matrices are compared twice: here, right after the commands were queued, and again after
    // render() has run them, since either step could leave a stack changed.
    EXPECT_TRUE(sameMatrix(director->getMatrix(kProjection), projection));
    EXPECT_TRUE(sameMatrix(director->getMatrix(kModelView), modelView));
    texture->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    renderer()->render();

    EXPECT_EQ(renderer()->getViewPortX(), 1);
    EXPECT_EQ(renderer()->getViewPortY(), 2);
    EXPECT_EQ(renderer()->getViewPortWidth(), 60u);
    EXPECT_EQ(renderer()->getViewPortHeight(), 61u);
    EXPECT_EQ(renderer()->getRenderTargetFlag(), RenderTargetFlag::COLOR);
    EXPECT_EQ(renderer()->getColorAttachment(), screen);
    EXPECT_EQ(renderer()->getDepthAttachment(), nullptr);
    EXPECT_TRUE(sameMatrix(director->getMatrix(kProjection), projection));
    EXPECT_TRUE(sameMatrix(director->getMatrix(kModelView), modelView));
    renderer()->endFrame();

    const auto target = render_test::readBack(texture->getSprite()->getTexture());
    ASSERT_EQ(target.size(), size_t(40 * 40 * 4));
    for (int y : {0, 39}) {
        for (int x : {0, 39})
            EXPECT_TRUE(render_test::near(render_test::pixelAt(target, 40, x, y), kRed));
    }

    // Drawn on the screen, the sprite covers 12..51 around the node.
    beginFrame();
    // Centred at 32 and 40 wide, the sprite starts at 32 - 20 = 12 and ends before 52, so the
    // neighbours at 11 and 52 stay black.
    texture->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    const auto pixels = endFrame();
    EXPECT_TRUE(render_test::near(at(pixels, 12, 12), kRed));
    EXPECT_TRUE(render_test::near(at(pixels, 51, 51), kRed));
    EXPECT_TRUE(render_test::near(at(pixels, 11, 32), kBlack));
    EXPECT_TRUE(render_test::near(at(pixels, 52, 32), kBlack));
}

TEST_F(RenderTextureTest, ANewTargetIsTransparentBlack) {
    beginFrame();
    RenderTexture* texture = RenderTexture::create(8, 8, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    // The test asks for no clear itself: the one that runs here was queued by create().
    renderer()->render();
    // The clear of the new target hands the screen back.
    EXPECT_EQ(renderer()->getColorAttachment(), screen);
    endFrame();
    const auto target = render_test::readBack(texture->getSprite()->getTexture());
    EXPECT_TRUE(render_test::near(render_test::pixelAt(target, 8, 3, 3), Pixel{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, ATargetFreedBeforeTheFrameIsDrawnLeavesItsClearSound) {
    beginFrame();
    RenderTexture* texture = RenderTexture::create(8, 8, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    // Destroys the texture while its clear is still queued. The pointer must not be used from here
    // on, and the command has to run without the object.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    renderer()->render();
    EXPECT_EQ(renderer()->getColorAttachment(), screen);
    endFrame();
}

TEST_F(RenderTextureTest, ATargetClearedAndRemovedBeforeTheFrameIsDrawnStaysUntilItIsDrawn) {
    Node* parent = Node::create();
    // Keeps the parent through the pool drains below, which would otherwise drop its only
    // reference.
    parent->retain();
    RenderTexture* texture = RenderTexture::create(8, 8, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    parent->addChild(texture);
    // The frame that made it is over: only its parent holds it now.
    beginFrame();
    renderer()->render();
    endFrame();
    // Drops the reference create() left in the pool, so that the removal below gives up the
    // parent's, the last one held outside the frame.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    beginFrame();
    texture->clear(0, 1, 0, 1);
    // The clear is queued but not drawn, so the texture has to live on past its removal until
    // render() has run.
    parent->removeChild(texture, true);
    renderer()->render();
    EXPECT_EQ(renderer()->getColorAttachment(), screen);
    endFrame();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    parent->release();
}

// A node visited between begin and end lands in the target, upright and
// at its place in the target's points, whatever the Director's projection.
TEST_F(RenderTextureTest, NodesVisitedBetweenBeginAndEndAreDrawnIntoTheTarget) {
    for (auto projection : {Director::Projection::_2D, Director::Projection::_3D}) {
        SCOPED_TRACE(projection == Director::Projection::_2D ? "2D" : "3D");
        Director::getInstance()->setProjection(projection);
        beginFrame();
        RenderTexture* texture =
            RenderTexture::create(40, 40, engine::backend::PixelFormat::RGBA8888);
        ASSERT_NE(texture, nullptr);
        // Green over the target's bottom-left quarter.
        Sprite* green = block(10, 10, 20, engine::Color3B(0, 255, 0));
        texture->beginWithClear(1, 0, 0, 1);
        // The matrix is read after beginWithClear(), so the visit uses the one in force between
        // begin and end.
        green->visit(renderer(), Director::getInstance()->getMatrix(kModelView),
                     Node::FLAGS_TRANSFORM_DIRTY);
        texture->end();
        endFrame();

        // The screen frame is drawn in 2D in both rounds; the projection under test applies to
        // drawing into the target.
        Director::getInstance()->setProjection(Director::Projection::_2D);
        // The texture is shown centred at (32, 32), so target point (x, y) appears at (x + 12, y +
        // 12). The green quarter, 0 to 20, lands on 12 to 32: 31 is inside and 34 outside. Green
        // at (13, 13) with red at both (13, 48) and (48, 13) rules out a picture turned over or
        // mirrored.
        texture->setPosition(32, 32);
        beginFrame();
        texture->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
        const auto pixels = endFrame();
        EXPECT_TRUE(render_test::near(at(pixels, 13, 13), kGreen));
        EXPECT_TRUE(render_test::near(at(pixels, 31, 31), kGreen));
        EXPECT_TRUE(render_test::near(at(pixels, 34, 34), kRed));
        EXPECT_TRUE(render_test::near(at(pixels, 13, 48), kRed));
        EXPECT_TRUE(render_test::near(at(pixels, 48, 13), kRed));
    }
}

TEST_F(RenderTextureTest, BeginQueuesIntoItsGroupDrawnAtTheNodesGlobalOrder) {
    beginFrame();
    RenderTexture* texture = RenderTexture::create(16, 16, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    texture->setGlobalZOrder(5.0f);
    // A reference, so its size follows what is queued later. `before` is taken after create(), so
    // the clear queued there is not counted.
    const auto& main = renderer()->getRenderQueue(0);
    const size_t before = main.size();
    Sprite* inside = block(4, 4, 4, engine::Color3B(0, 255, 0));
    texture->begin();
    inside->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    texture->end();

    ASSERT_EQ(main.size(), before + 1);
    const auto& positive = main.getSubQueue(engine::RenderQueue::Group::POSITIVE_Z);
    ASSERT_EQ(positive.size(), 1u);
    ASSERT_EQ(positive[0]->getType(), engine::RenderCommand::Type::GROUP);
    EXPECT_EQ(positive[0]->getGlobalOrder(), 5.0f);
    const int group = static_cast<engine::GroupCommand*>(positive[0])->getRenderQueueID();
    const auto& inner = renderer()->getRenderQueue(group);
    std::vector<engine::RenderCommand::Type> types;
    // Both sub-queues are searched, because the sprite has global order 0 while the render
    // texture, which queues the rest, has 5.
    for (auto sub : {engine::RenderQueue::Group::ZERO_Z, engine::RenderQueue::Group::POSITIVE_Z}) {
        for (auto* command : inner.getSubQueue(sub)) types.push_back(command->getType());
    }
    // begin, the sprite (at its own order 0), end.
    EXPECT_EQ(types.size(), 3u);
    EXPECT_EQ(std::count(types.begin(), types.end(), engine::RenderCommand::Type::TRIANGLES), 1);
    endFrame();
}

TEST_F(RenderTextureTest, ClearFlagsFollowTheTargetsItHas) {
    beginFrame();
    RenderTexture* plain = RenderTexture::create(8, 8, engine::backend::PixelFormat::RGBA8888);
    DepthRenderTexture* deep = DepthRenderTexture::create(8, 8);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(plain->getDepthStencilTexture(), nullptr);
    EXPECT_EQ(plain->getRenderTargetFlags(), RenderTargetFlag::COLOR);
    ASSERT_NE(deep->getDepthStencilTexture(), nullptr);
    EXPECT_EQ(deep->getRenderTargetFlags(), RenderTargetFlag::ALL);

    struct Case {
        const char* name;
        RenderTexture* texture;
        ClearFlag asked;
        ClearFlag stored;
    };
    // What is stored is what was asked for, cut down to what the target has: ALL on a colour-only
    // target leaves COLOR. The depth and stencil values are stored whatever the flags, even with
    // NONE.
    const std::vector<Case> cases = {
        {"colour only target, all asked", plain, ClearFlag::ALL, ClearFlag::COLOR},
        {"colour only target, none asked", plain, ClearFlag::NONE, ClearFlag::NONE},
        {"depth-stencil target, all asked", deep, ClearFlag::ALL, ClearFlag::ALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.texture->beginWithClear(0, 0, 1, 1, 0.5f, 3, c.asked);
        c.texture->end();
        EXPECT_EQ(c.texture->getClearFlags(), c.stored);
        EXPECT_EQ(c.texture->getClearDepth(), 0.5f);
        EXPECT_EQ(c.texture->getClearStencil(), 3);
    }
    // The shorter forms: colour and depth, then everything. Clearing depth
    // alone must still pass the target's stencil texture.
    deep->beginWithClear(0, 0, 1, 1, 0.25f);
    deep->end();
    EXPECT_EQ(deep->getClearFlags(),
              ClearFlag(uint32_t(ClearFlag::COLOR) | uint32_t(ClearFlag::DEPTH)));
    // The last clear queued for this target, so its green is what the read-back below must find,
    // not the earlier blue.
    deep->beginWithClear(0, 1, 0, 1, 0.25f, 1);
    deep->end();
    EXPECT_EQ(deep->getClearFlags(), ClearFlag::ALL);
    endFrame();

    // The depth-stencil target draws like the plain one, and is handed back.
    const auto target = render_test::readBack(deep->getSprite()->getTexture());
    EXPECT_TRUE(render_test::near(render_test::pixelAt(target, 8, 4, 4), kGreen));
    EXPECT_EQ(renderer()->getRenderTargetFlag(), RenderTargetFlag::COLOR);
    EXPECT_EQ(renderer()->getDepthAttachment(), nullptr);
    EXPECT_EQ(renderer()->getStencilAttachment(), nullptr);
}

TEST_F(RenderTextureTest, SizesInPointsBecomePixelsByTheContentScaleFactor) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    beginFrame();
    RenderTexture* texture = RenderTexture::create(100, 50, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    engine::Texture2D* colour = texture->getSprite()->getTexture();
    // 100 x 50 points at factor 2 are 200 x 100 pixels. The sprite's size stays in points, while
    // the viewport is in pixels.
    EXPECT_EQ(colour->getPixelsWide(), 200);
    EXPECT_EQ(colour->getPixelsHigh(), 100);
    EXPECT_TRUE(texture->getSprite()->getContentSize().equals(engine::Size(100, 50)));
    EXPECT_TRUE(texture->getFullViewport().equals(engine::Rect(0, 0, 200, 100)));

    // The viewport while the target is bound.
    int viewport[4] = {-1, -1, -1, -1};
    // The queue is given this object's address, so it has to live until endFrame() has rendered.
    // The callback runs there, with the target bound, because it is queued between begin() and
    // end(). The viewport values start at -1, so a callback that never ran would fail the checks.
    engine::CallbackCommand probe;
    probe.func = [&] {
        viewport[0] = renderer()->getViewPortX();
        viewport[1] = renderer()->getViewPortY();
        viewport[2] = int(renderer()->getViewPortWidth());
        viewport[3] = int(renderer()->getViewPortHeight());
    };
    texture->begin();
    renderer()->addCommand(&probe);
    texture->end();
    endFrame();
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
}

TEST_F(RenderTextureTest, AnInvisibleRenderTextureQueuesNothing) {
    beginFrame();
    RenderTexture* texture = RenderTexture::create(8, 8, engine::backend::PixelFormat::RGBA8888);
    ASSERT_NE(texture, nullptr);
    // This first frame uses up the clear that create() queued, so the counts in the next one show
    // visit() alone.
    endFrame();

    beginFrame();
    const size_t before = renderer()->getRenderQueue(0).size();
    texture->setVisible(false);
    texture->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    EXPECT_EQ(renderer()->getRenderQueue(0).size(), before);
    texture->setVisible(true);
    texture->visit(renderer(), Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    EXPECT_EQ(renderer()->getRenderQueue(0).size(), before + 1) << "the sprite alone";
    endFrame();
}

TEST_F(RenderTextureTest, ASizeWithoutPixelsGivesNoRenderTextureAndQueuesNothing) {
    beginFrame();
    const size_t before = renderer()->getRenderQueue(0).size();
    // One case has no width, the other a negative height. The unchanged count afterwards shows
    // that a refused texture leaves no clear behind for a target that does not exist.
    for (auto [width, height] : {std::pair{0, 8}, std::pair{8, -1}}) {
        EXPECT_EQ(RenderTexture::create(width, height, engine::backend::PixelFormat::RGBA8888),
                  nullptr);
    }
    EXPECT_EQ(renderer()->getRenderQueue(0).size(), before);
    endFrame();
}

}  // namespace
