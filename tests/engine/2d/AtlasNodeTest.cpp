/*
 * Tests the atlas-drawing base node through a small subclass that lays tiles out in a row. The
 * subclass fills the atlas quads in updateAtlasValues, the base node queues them, and the tests
 * read back pixels and the renderer's batch count. The cases cover grid size, refused input,
 * colour with both alpha kinds and the number of quads drawn. Quads must be written before a
 * frame, since an atlas without quads in use draws nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/AtlasNode.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace {

using engine::AtlasNode;
using engine::BlendFunc;
using engine::Color3B;
using engine::Director;
using render_test::Pixel;

// A row of tiles: tile i shows the whole texture at x = 8 i, 8 x 8 points,
// in the node's displayed colour and opacity.
class TileRow : public AtlasNode {
public:
    static TileRow* create(engine::Texture2D* texture, int tileWidth, int tileHeight,
                           int items) {
        // The row enters the autorelease pool only after a successful init; on failure it is
        // deleted here and the caller gets null.
        auto* row = new TileRow();
        if (!row->initWithTexture(texture, tileWidth, tileHeight, items)) {
            delete row;
            return nullptr;
        }
        row->autorelease();
        return row;
    }

    void updateAtlasValues() override {
        // Writes only the quads that are to be drawn, and with that raises the atlas's count of
        // quads in use.
        for (int i = 0; i < int(quadsToDraw_); ++i) {
            const float x0 = float(i) * 8.0f;
            // The corners run top left, bottom left, top right, bottom right. Texture v is 0 at
            // the top edge and 1 at the bottom, so the picture stands upright while y grows
            // upwards.
            const engine::TexturedQuad quad{
                {{x0, 8, 0}, colour(), 0, 0},
                {{x0, 0, 0}, colour(), 0, 1},
                {{x0 + 8, 8, 0}, colour(), 1, 0},
                {{x0 + 8, 0, 0}, colour(), 1, 1},
            };
            textureAtlas_->updateQuad(quad, size_t(i));
        }
    }
    void updateColor() override {
        // Quads carry their own colour and must be rewritten when it changes. Until
        // updateAtlasValues has run once there are none in use, and a colour change must not bring
        // them into use.
        if (textureAtlas_ != nullptr && textureAtlas_->getTotalQuads() > 0) updateAtlasValues();
    }

private:
    engine::Color4B colour() const { return engine::Color4B(displayedColor_, displayedOpacity_); }
};

class AtlasNodeTest : public render_test::CanvasTest {
protected:
    void TearDown() override {
        // The scale factor belongs to the shared Director and would otherwise carry over into
        // later tests.
        Director::getInstance()->setContentScaleFactor(1.0f);
        CanvasTest::TearDown();
    }

    // Returns a fully white texture, so the drawn colour is the quad's colour alone. The caller
    // releases it.
    static engine::Texture2D* texture(int width, int height, bool premultiplied) {
        return render_test::makeTexture(
            width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 255),
            premultiplied);
    }
};

TEST_F(AtlasNodeTest, TheGridFollowsTheTextureInPointsOrPixels) {
    struct Case {
        float scaleFactor;
        bool ignoreScaleFactor;
        int perRow, perColumn;
    };
    // At scale 1, 256 / 16 gives 16 tiles per row and 128 / 32 gives 4 per column. At scale 2 the
    // 128 x 64 points give 8 and 2, unless the scale is ignored.
    const std::vector<Case> cases = {
        {1.0f, false, 16, 4},
        // 256 x 128 pixels are 128 x 64 points.
        {2.0f, false, 8, 2},
        {2.0f, true, 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleFactor << " ignored "
                                        << c.ignoreScaleFactor);
        Director::getInstance()->setContentScaleFactor(c.scaleFactor);
        engine::Texture2D* sheet = texture(256, 128, true);
        auto* row = new TileRow();
        // Set before initWithTexture, so that the grid worked out there takes the flag into
        // account.
        row->setIgnoreContentScaleFactor(c.ignoreScaleFactor);
        ASSERT_TRUE(row->initWithTexture(sheet, 16, 32, 5));
        EXPECT_EQ(row->getItemsPerRow(), c.perRow);
        EXPECT_EQ(row->getItemsPerColumn(), c.perColumn);
        EXPECT_EQ(row->getQuadsToDraw(), 5);
        EXPECT_EQ(row->getTextureAtlas()->getCapacity(), 5u);
        row->release();
        sheet->release();
    }
}

TEST_F(AtlasNodeTest, BadTexturesAndTileSizesAreRefused) {
    engine::Texture2D* sheet = texture(16, 16, true);
    auto* row = new TileRow();
    EXPECT_FALSE(row->initWithTexture(nullptr, 8, 8, 1));
    EXPECT_FALSE(row->initWithTexture(sheet, 0, 8, 1));
    EXPECT_FALSE(row->initWithTexture(sheet, 8, -1, 1));
    // The last two calls passed a valid sheet, yet a refused init must not keep it.
    EXPECT_EQ(row->getTexture(), nullptr);
    // Nothing to draw, nothing queued.
    frame(row);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);
    row->release();
    sheet->release();
}

TEST_F(AtlasNodeTest, ColourAndOpacityFollowTheTexturesAlphaKind) {
    struct Case {
        bool premultiplied;
        BlendFunc blend;
        Color3B displayed;
    };
    // With premultiplied alpha, opacity 128 scales the colour by 128 / 255: 200, 100 and 50 become
    // 100, 50 and 25. With straight alpha the displayed colour stays whole and blending does the
    // scaling.
    const std::vector<Case> cases = {
        {true, BlendFunc::ALPHA_PREMULTIPLIED, Color3B(100, 50, 25)},
        {false, BlendFunc::ALPHA_NON_PREMULTIPLIED, Color3B(200, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.premultiplied ? "premultiplied" : "straight alpha");
        engine::Texture2D* white = texture(2, 2, c.premultiplied);
        TileRow* row = TileRow::create(white, 2, 2, 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getBlendFunc(), c.blend);
        EXPECT_EQ(row->isOpacityModifyRGB(), c.premultiplied);
        // Brings the quad into use first, so that the colour and opacity changes below pass the
        // guard in updateColor and reach the atlas.
        row->updateAtlasValues();

        // Colour first, then opacity: the premultiplied colour follows.
        row->setColor(Color3B(200, 100, 50));
        row->setOpacity(128);
        EXPECT_EQ(row->getColor(), Color3B(200, 100, 50));
        EXPECT_EQ(row->getDisplayedColor(), c.displayed);

        // Either way half of (200, 100, 50) reaches the black target (the
        // target's alpha depends on the blend factors and is not compared).
        const auto pixels = frame(row);
        // Point (4, 4) is the middle of the only tile, which covers x 0 to 8; x = 12 lies outside
        // it.
        Pixel drawn = at(pixels, 4, 4);
        drawn[3] = 255;
        EXPECT_TRUE(render_test::near(drawn, Pixel{100, 50, 25, 255}, 3));
        EXPECT_TRUE(render_test::near(at(pixels, 12, 4), Pixel{0, 0, 0, 255}));
        white->release();
    }
}

TEST_F(AtlasNodeTest, DrawsTheQuadsToDrawWithOneCommand) {
    engine::Texture2D* white = texture(2, 2, true);
    TileRow* row = TileRow::create(white, 2, 2, 3);
    // An atlas with no quads in use queues nothing.
    frame(row);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);

    row->updateAtlasValues();
    auto pixels = frame(row);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    // The middles of the three tiles, 8 i + 4.
    for (const int x : {4, 12, 20}) {
        EXPECT_TRUE(render_test::near(at(pixels, x, 4), Pixel{255, 255, 255, 255})) << x;
    }

    // The third quad was filled earlier, but with a limit of 2 its place at x = 20 must stay
    // black.
    row->setQuadsToDraw(2);
    pixels = frame(row);
    EXPECT_TRUE(render_test::near(at(pixels, 12, 4), Pixel{255, 255, 255, 255}));
    EXPECT_TRUE(render_test::near(at(pixels, 20, 4), Pixel{0, 0, 0, 255}));
    white->release();
}

}  // namespace
