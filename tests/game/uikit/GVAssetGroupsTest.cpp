/*
 * Runs the launch steps for resolution, search paths and shaders, and checks the spotlight layer
 * in rendered pixels and in its timing. The launch steps change process-wide singletons, so
 * StartUpTest saves the search paths and content scale first and puts them back after each test.
 * The ShadowLayer tests need no canvas: they call update by hand with chosen times and read the
 * light's size, darkness and pixel position. The resize test swaps the Director's view for a stub
 * and restores the old one at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/uikit/ShadowLayer.h"
#include "system/foundation/SourceTree.h"

namespace {

// The size check has to come first: the sizes are unsigned, so for a text of 2 characters and an
// end of 4 the subtraction would wrap round and compare would throw.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs the start-up set-up on the process's file system and Director and
// puts both back afterwards.
class StartUpTest : public render_test::CanvasTest {
protected:
    // The spotlight test's pixel coordinates, with the centre at (32, 32), rely on this canvas
    // size of 64.
    StartUpTest() : CanvasTest(64) {}

    void SetUp() override {
        CanvasTest::SetUp();
        files = engine::FileUtils::getInstance();
        // Saved before runSetUp adds anything, so TearDown also drops the shader folder.
        savedPaths = files->getSearchPaths();
        savedScale = engine::Director::getInstance()->getContentScaleFactor();
    }
    void TearDown() override {
        files->setSearchPaths(savedPaths);
        engine::Director::getInstance()->setContentScaleFactor(savedScale);
        CanvasTest::TearDown();
    }
    // The three set-up steps in launch order, with the bundle's shaders
    // reachable.
    void runSetUp() {
        // Added before the snapshot on the next line, so this folder counts among the earlier
        // paths that setupSearchPaths must keep. It must also be there before setupShaders runs.
        files->addSearchPath(fnd::sourceTreePath() + "/bundle/shaders");
        before = files->getSearchPaths();
        GVAssetGroups* groups = GVAssetGroups::getInstance();
        groups->setupResolution();
        groups->setupSearchPaths();
        groups->setupShaders();
    }

    engine::FileUtils* files = nullptr;
    std::vector<std::string> savedPaths;
    std::vector<std::string> before;
    float savedScale = 1;
};

TEST_F(StartUpTest, SpriteRootFirstThenEarlierPathsThenTheFoldersInOrder) {
    runSetUp();
    const std::vector<std::string> paths = files->getSearchPaths();
    const size_t count = GVAssetGroups::kSearchFolderCount;
    ASSERT_EQ(count, 104u);
    // One sprite root, the earlier paths, then the folders: with 3 earlier paths that is 1 + 3 +
    // 104 = 108. An ASSERT, because the loops below index by this layout.
    ASSERT_EQ(paths.size(), 1 + before.size() + count);
    EXPECT_TRUE(endsWith(paths[0], "GV4/Sprites/HD/")) << paths[0];
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(paths[1 + i], before[i]);
    for (size_t i = 0; i < count; ++i) {
        // Folder 0 follows the sprite root and the earlier paths. The table's names have no
        // closing slash, while the stored paths end in one.
        const std::string& path = paths[1 + before.size() + i];
        EXPECT_TRUE(endsWith(path, std::string(GVAssetGroups::kSearchFolders[i]) + "/"))
            << i << ": " << path;
    }
    EXPECT_TRUE(endsWith(paths.back(), "apple_arcade/"));
    EXPECT_EQ(GVAssetGroups::getInstance()->getSpriteRoot(), "GV4/Sprites/HD/");
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 2.0f);
}

TEST_F(StartUpTest, GroupCursorHasNoBound) {
    GVAssetGroups* groups = GVAssetGroups::getInstance();
    // getGroups gives access to the singleton's own list, so the test empties it here and again at
    // the end to leave nothing for later tests.
    groups->getGroups().clear();
    groups->resetCurrentGroup();
    EXPECT_EQ(groups->getCurrentGroup(), 0);
    EXPECT_TRUE(groups->getGroups().empty());
    groups->getGroups().push_back(engine::Value(engine::ValueMap{{"plist", engine::Value("a")}}));
    // Two steps over a list of one group leave the cursor at 2, where no group exists.
    groups->nextGroup();
    groups->nextGroup();
    EXPECT_EQ(groups->getCurrentGroup(), 2) << "past the end; the caller checks";
    groups->getGroups().clear();
    groups->resetCurrentGroup();
}

TEST_F(StartUpTest, ShadersAreCachedAndTheSpotlightLeavesAHole) {
    runSetUp();
    auto* cache = engine::backend::ProgramCache::getInstance();
    EXPECT_NE(cache->getCustomProgram("colorGrading"), nullptr);
    ASSERT_NE(cache->getCustomProgram("spotlight"), nullptr);

    // Light of 32 pixels across at the canvas centre (32 from the top),
    // darkness 0.6, shown at once (no opening time).
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    // The layer takes y from the bottom, hence winHeight - 32 for a point 32 from the top. The
    // settled light is half the size given: 64 makes it 32 across.
    ShadowLayer* layer = ShadowLayer::create(32, winHeight - 32, 64, 0.6f, 0);
    ASSERT_NE(layer, nullptr);
    layer->setContentSize(engine::Size(64, 64));
    // The light size is read only after one update, which brings a layer with no opening time to
    // its final state.
    layer->update(0.016f);
    ASSERT_FLOAT_EQ(layer->getLightSize(), 32);

    const render_test::Bytes pixels = frame(layer, engine::Color4F(1, 1, 1, 1));
    // Colour only: the target's alpha goes through the same blend.
    const auto grey = [&](int x, int y) {
        // Checks that the three colour channels agree to within 1, so that red can stand for the
        // grey level.
        const render_test::Pixel p = at(pixels, x, y);
        EXPECT_NEAR(p[0], p[1], 1);
        EXPECT_NEAR(p[1], p[2], 1);
        return int(p[0]);
    };
    // Darkness 0.6 leaves 0.4 of the white background: 255 * 0.4 = 102.
    const int shaded = int(255 * 0.4f + 0.5f);
    EXPECT_NEAR(grey(32, 32), 255, 3) << "the hole";
    // About 6 pixels from the centre, well inside the spot's radius of 16; the two shaded points
    // below lie more than 40 away.
    EXPECT_NEAR(grey(38, 30), 255, 3) << "inside the spot";
    EXPECT_NEAR(grey(2, 2), shaded, 3);
    EXPECT_NEAR(grey(61, 60), shaded, 3);
}

struct Step {
    float dt;
    float size;
    float darkness;
};

TEST(ShadowLayerTest, OpensThenClosesAndRemovesItself) {
    engine::Node* parent = engine::Node::create();
    parent->retain();
    ShadowLayer* layer = ShadowLayer::create(100, 100, 700, 0.6f, 0.89f);
    ASSERT_NE(layer, nullptr);
    parent->addChild(layer);
    // The light opens from one and a half times its final size, 525 for a final 350, while the
    // darkness rises from 0.
    EXPECT_FLOAT_EQ(layer->getLightSize(), 525);
    EXPECT_FLOAT_EQ(layer->getDarkness(), 0);

    // Halfway, then past the end, then the settling frame.
    layer->update(0.445f);
    // Half of the 0.89 seconds gives the midpoint of both ranges: (525 + 350) / 2 = 437.5 and 0.6
    // / 2 = 0.3.
    EXPECT_NEAR(layer->getLightSize(), 437.5f, 1e-3);
    EXPECT_NEAR(layer->getDarkness(), 0.3f, 1e-5);
    layer->update(0.445f);
    layer->update(0.016f);
    EXPECT_FLOAT_EQ(layer->getLightSize(), 350);
    EXPECT_FLOAT_EQ(layer->getDarkness(), 0.6f);

    // Closing widens the light by half its current size, from 350 towards 525, and fades the
    // darkness to 0; 0.183 seconds is halfway.
    layer->close(0.366f);
    layer->update(0.183f);
    EXPECT_NEAR(layer->getLightSize(), 437.5f, 1e-3);
    EXPECT_NEAR(layer->getDarkness(), 0.3f, 1e-5);
    layer->update(0.183f);
    // The closing time is used up, but the layer leaves its parent only on the next update. After
    // that the test asks the parent, not the layer.
    EXPECT_EQ(layer->getParent(), parent);
    layer->update(0.016f);
    EXPECT_EQ(parent->getChildrenCount(), 0u) << "closed layers remove themselves";
    parent->release();
}

TEST(ShadowLayerTest, EdgeStates) {
    engine::Node* parent = engine::Node::create();
    parent->retain();
    // No opening time: the final spot from the first frame.
    ShadowLayer* instant = ShadowLayer::create(0, 0, 400, 0.5f, 0);
    parent->addChild(instant);
    instant->update(0.016f);
    EXPECT_FLOAT_EQ(instant->getLightSize(), 200);
    EXPECT_FLOAT_EQ(instant->getDarkness(), 0.5f);

    // Closing before any frame only widens the spot.
    ShadowLayer* early = ShadowLayer::create(0, 0, 400, 0.5f, 1);
    parent->addChild(early);
    // No update has run, so the light is still at its opening size of 300 and the darkness at 0.
    // Closing adds half of 300, and halfway through the 0.1 seconds that is 75.
    early->close(0.1f);
    early->update(0.05f);
    EXPECT_FLOAT_EQ(early->getDarkness(), 0);
    EXPECT_NEAR(early->getLightSize(), 300 + 75, 1e-3);

    // The position goes to the shader in pixels from the top.
    const float height = engine::Director::getInstance()->getWinSize().height;
    instant->setLightPosition(10, 20);
    instant->update(0.016f);
    // The scale is worked out from x, so the check holds for whatever view is set: at scale 2 and
    // height 600, the point (10, 20) lands at (20, 1160).
    const float scale = instant->getLightPixelPosition().x / 10;
    EXPECT_FLOAT_EQ(instant->getLightPixelPosition().y, scale * (height - 20));
    parent->release();
}

// A window resized after start-up shows the design larger, or whole with
// bars beside it: the light stays on the design point it was given.
class ResizableView : public engine::GLView {
public:
    static ResizableView* create(float width, float height) {
        auto* view = new ResizableView();
        view->setFrameSize(width, height);
        view->autorelease();
        return view;
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

TEST(ShadowLayerTest, TheLightStaysOnItsPointWhenTheWindowIsResized) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* previous = director->getOpenGLView();
    // Held by the test while another view takes its place on the Director, and released once it is
    // back.
    if (previous != nullptr) previous->retain();
    const engine::Size winSize = director->getWinSize();
    ResizableView* view = ResizableView::create(1068, 600);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
    engine::Node* parent = engine::Node::create();
    parent->retain();
    // y = 400 counts from the bottom of the 600-high design, which is 200 from the top, as the
    // cases have it.
    ShadowLayer* layer = ShadowLayer::create(500, 400, 520, 0.6f, 0);
    parent->addChild(layer);
    struct Case {
        float width, height;
        engine::Vec2 pixels;  // (500, 400) of the 1068 x 600 design, from the top left
    };
    const float wide = 720.0f / 600.0f;
    // The second window is the design scaled by 1.2. The last two keep scale 1 and centre the
    // design between bars: (1600 - 1068) / 2 = 266 at the side and (800 - 600) / 2 = 100 above.
    const Case cases[] = {
        {1068, 600, engine::Vec2(500, 200)},
        {1281.6f, 720, engine::Vec2(500 * wide, 200 * wide)},
        {1600, 600, engine::Vec2(266 + 500, 200)},
        {1068, 800, engine::Vec2(500, 100 + 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        view->fitFrameSize(c.width, c.height);
        // The pixel position is read after an update that follows the resize, with the same layer
        // used throughout, so its design point has to survive each change.
        layer->update(0.016f);
        EXPECT_NEAR(layer->getLightPixelPosition().x, c.pixels.x, 0.01f);
        EXPECT_NEAR(layer->getLightPixelPosition().y, c.pixels.y, 0.01f);
    }
    parent->release();
    // A view of the old window size puts the director's size back.
    director->setOpenGLView(ResizableView::create(winSize.width, winSize.height));
    director->setOpenGLView(previous);
    if (previous != nullptr) previous->release();
}

}  // namespace
