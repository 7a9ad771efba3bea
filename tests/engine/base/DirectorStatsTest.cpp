#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RendererTestSupport.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/text/LabelAtlas.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Director;
using engine::LabelAtlas;
using engine::Vec2;

// Reaches the Director's statistics labels, which only it holds.
struct StatsAccess : Director {
    static LabelAtlas* fps(Director* d) { return d->*&StatsAccess::FPSLabel_; }
    static LabelAtlas* batches(Director* d) { return d->*&StatsAccess::drawnBatchesLabel_; }
    static LabelAtlas* vertices(Director* d) { return d->*&StatsAccess::drawnVerticesLabel_; }
};

// The Director drawing whole frames on the headless GPU, with statistics on
// and a scene holding one solid rectangle (one draw of six vertices).
class DirectorStatsTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        director = Director::getInstance();
        view = test::CountingView::create(1068, 600);
        director->setOpenGLView(view);
        director->setDisplayStats(true);
        engine::Scene* scene = engine::Scene::create();
        engine::DrawNode* rect = engine::DrawNode::create();
        rect->drawSolidRect(Vec2(0, 0), Vec2(10, 10), engine::Color4F(1, 0, 0, 1));
        scene->addChild(rect);
        director->runWithScene(scene);
    }
    void TearDown() override {
        director->setDisplayStats(false);
        director->setContentScaleFactor(1.0f);
        director->restartDirector();
        test::drainAutoreleasePool();
        GpuTest::TearDown();
    }

    static std::string text(LabelAtlas* label) { return label ? label->getString() : "(none)"; }

    Director* director = nullptr;
    test::CountingView* view = nullptr;
};

TEST_F(DirectorStatsTest, TheFirstFrameBuildsThreeLabelsOverTheDigitsTexture) {
    const auto formatBefore = engine::Texture2D::getDefaultAlphaPixelFormat();
    director->mainLoop(0.1f);

    LabelAtlas* fps = StatsAccess::fps(director);
    LabelAtlas* batches = StatsAccess::batches(director);
    LabelAtlas* vertices = StatsAccess::vertices(director);
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(batches, nullptr);
    ASSERT_NE(vertices, nullptr);

    // The first frame after starting has a delta of 0: the rate waits.
    EXPECT_EQ(text(fps), "00.0");
    EXPECT_EQ(text(batches), "GL calls:     1");
    EXPECT_EQ(text(vertices), "GL verts:     6");

    engine::Texture2D* digits = director->getTextureCache()->getTextureForKey("/engine_fps_images");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(fps->getTexture(), digits);
    // Made while 16-bit RGBA was the default for images with alpha.
    EXPECT_EQ(digits->getBitsPerPixelForFormat(), 16u);
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), formatBefore);
    EXPECT_EQ(fps->getItemsPerRow(), 83);
    EXPECT_EQ(fps->getItemWidth(), 12);
    EXPECT_EQ(fps->getItemHeight(), 32);

    // Rows 22 points apart from the bottom-left corner.
    EXPECT_EQ(fps->getPosition(), Vec2(0, 0));
    EXPECT_EQ(batches->getPosition(), Vec2(0, 22));
    EXPECT_EQ(vertices->getPosition(), Vec2(0, 44));

    // The scene's draw plus the labels', which share one texture and batch.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2u);
}

TEST_F(DirectorStatsTest, TheFrameRateIsRefreshedAfterHalfASecond) {
    director->mainLoop(0.1f);  // delta 0
    // More than half a second: the rate is shown and its counters restart.
    director->mainLoop(0.6f);
    const std::string shown = text(StatsAccess::fps(director));
    EXPECT_NE(shown, "00.0");

    director->mainLoop(0.2f);
    director->mainLoop(0.2f);
    // 0.4 s gathered: not yet.
    EXPECT_EQ(text(StatsAccess::fps(director)), shown);
    const float secondsPerFrame = director->getSecondsPerFrame();
    director->mainLoop(0.2f);
    // Three frames in 0.6 s, and the smoothed frame time of the frames
    // before this one.
    char expected[64];
    std::snprintf(expected, sizeof(expected), "5.0 / %.3f", double(secondsPerFrame));
    EXPECT_EQ(text(StatsAccess::fps(director)), expected);
}

TEST_F(DirectorStatsTest, ANewScaleFactorRebuildsTheLabelsWithTheirTexts) {
    director->mainLoop(0.1f);
    LabelAtlas* before = StatsAccess::batches(director);
    before->retain();

    director->setContentScaleFactor(2.0f);
    director->mainLoop(0.1f);
    LabelAtlas* after = StatsAccess::batches(director);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(text(after), "GL calls:     1");
    EXPECT_EQ(text(StatsAccess::fps(director)), "00.0");
    EXPECT_FLOAT_EQ(after->getScale(), 0.5f);
    EXPECT_EQ(after->getPosition(), Vec2(0, 11));
    EXPECT_EQ(StatsAccess::vertices(director)->getPosition(), Vec2(0, 22));
    before->release();
}

TEST_F(DirectorStatsTest, LabelsSitAtTheVisibleOrigin) {
    // Fills the 1068 x 600 frame with a 534 x 200 design: scale 3 on both
    // axes, so 89 points are cropped on the left.
    view->setDesignResolutionSize(534, 200, engine::GLView::ResolutionPolicy::NO_BORDER);
    director->mainLoop(0.1f);
    const Vec2 origin = director->getVisibleOrigin();
    EXPECT_EQ(origin, Vec2(89, 0));
    EXPECT_EQ(StatsAccess::fps(director)->getPosition(), origin);
    EXPECT_EQ(StatsAccess::vertices(director)->getPosition(), origin + Vec2(0, 44));
}

}  // namespace
