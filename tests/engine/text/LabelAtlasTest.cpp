/*
 * Draws labels whose characters are cells of a grid texture, and checks their texture coordinates,
 * quad counts, vertex colours and pixels. The cells of the generated sheet differ in colour, so
 * one sampled pixel tells which cell was drawn. The fixture builds the sheet and the label; tests
 * then read the label's quads directly or draw a frame and sample points in it. A test holds one
 * reference to its texture and releases it when done. The content scale is shared through the
 * Director, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/text/LabelAtlas.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::LabelAtlas;
using render_test::Pixel;

// Cells of 3 x 4 pixels, ten to a row, two rows; each cell in its own colour.
constexpr int kCellWidth = 3;
constexpr int kCellHeight = 4;

// Red steps by 25 a column and green by 100 a row: cell 13 is (85, 150, 200). With two rows the
// largest values are 235 and 150, so both fit a byte; a fourth row would overflow green.
Pixel cellColour(int cell) {
    return Pixel{uint8_t(25 * (cell % 10) + 10), uint8_t(100 * (cell / 10) + 50), 200, 255};
}

// A larger scale repeats each colour over more pixels without changing the layout: scale 2 gives a
// 60 x 16 image that still has ten cells a row and two rows.
std::vector<uint8_t> cellPixels(int scale) {
    const int width = 10 * kCellWidth * scale;
    const int height = 2 * kCellHeight * scale;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division finds the cell: at scale 1, pixel (10, 5) is in row 5 / 4 = 1 and
            // column 10 / 3 = 3, so cell 13.
            const int cell = (y / (kCellHeight * scale)) * 10 + x / (kCellWidth * scale);
            const Pixel p = cellColour(cell);
            std::copy(p.begin(), p.end(), rgba.begin() + (size_t(y) * size_t(width) + x) * 4);
        }
    }
    return rgba;
}

Pixel bytes(const Color4B& c) { return Pixel{c.r, c.g, c.b, c.a}; }

class LabelAtlasTest : public render_test::CanvasTest {
protected:
    void TearDown() override {
        // The Director is a single shared instance, so a scale of 2 left behind would carry over
        // into later tests.
        Director::getInstance()->setContentScaleFactor(1.0f);
        CanvasTest::TearDown();
    }

    // The cell sheet at `scale` pixels a point (one reference, the caller's).
    static engine::Texture2D* sheet(int scale = 1, bool premultiplied = true) {
        return render_test::makeTexture(10 * kCellWidth * scale, 2 * kCellHeight * scale,
                                        cellPixels(scale), premultiplied);
    }

    static LabelAtlas* label(const std::string& text, engine::Texture2D* texture,
                             bool ignoreScaleFactor = false) {
        LabelAtlas* l = LabelAtlas::create();
        // Set before the label is initialised, so that it already applies when the first quads are
        // built from the cell size.
        l->setIgnoreContentScaleFactor(ignoreScaleFactor);
        // '.' is cell 0, which puts '/' at 1 and the digits '0' to '9' at cells 2 to 11.
        EXPECT_TRUE(l->initWithString(text, texture, kCellWidth, kCellHeight, '.'));
        return l;
    }

    static const engine::TexturedQuad& quad(LabelAtlas* l, int i) {
        return l->getTextureAtlas()->getQuads()[i];
    }
};

TEST_F(LabelAtlasTest, EachCharacterShowsItsCell) {
    engine::Texture2D* texture = sheet();
    LabelAtlas* l = label("12.5", texture);
    EXPECT_EQ(l->getItemsPerRow(), 10);
    EXPECT_EQ(l->getContentSize().width, 12.0f);
    EXPECT_EQ(l->getContentSize().height, 4.0f);

    // '1' is cell 3: the texture's left 0.3 to 0.4, top half.
    EXPECT_FLOAT_EQ(quad(l, 0).tl.u, 0.3f);
    EXPECT_FLOAT_EQ(quad(l, 0).br.u, 0.4f);
    EXPECT_FLOAT_EQ(quad(l, 0).tl.v, 0.0f);
    EXPECT_FLOAT_EQ(quad(l, 0).br.v, 0.5f);
    // The second character starts one cell width to the right, and its top is at 4 because y runs
    // up from the label's bottom edge.
    EXPECT_EQ(quad(l, 1).tl.vertices.x, 3.0f);
    EXPECT_EQ(quad(l, 1).tl.vertices.y, 4.0f);

    const auto pixels = frame(l);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    // Character codes less 46, the code of '.': '1' is 49 - 46 = 3, '2' is 4, '.' is 0 and '5' is
    // 7.
    const int cells[4] = {3, 4, 0, 7};
    for (int i = 0; i < 4; ++i) {
        // The two outermost pixel rows of the 4-pixel cell, so a label shifted up or down by a
        // pixel would fail.
        for (const int y : {0, 3}) {
            EXPECT_TRUE(render_test::near(at(pixels, i * kCellWidth + 1, y), cellColour(cells[i])))
                << "character " << i << " row " << y;
        }
    }
    // Four characters of 3 pixels end at x = 12, so 13 is already background.
    EXPECT_TRUE(render_test::near(at(pixels, 13, 1), Pixel{0, 0, 0, 255}));
    texture->release();
}

TEST_F(LabelAtlasTest, AShorterTextDrawsFewerQuads) {
    engine::Texture2D* texture = sheet();
    LabelAtlas* l = label("12.5", texture);
    l->setString("7");
    EXPECT_EQ(l->getString(), "7");
    EXPECT_EQ(l->getQuadsToDraw(), 1);
    EXPECT_EQ(l->getContentSize().width, 3.0f);
    // The atlas keeps the four quads it grew to; only the number drawn goes down.
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 4u);

    const auto pixels = frame(l);
    EXPECT_TRUE(render_test::near(at(pixels, 1, 1), cellColour(9)));
    // x = 4 is where the old second character stood; black shows that its leftover quad is not
    // drawn.
    EXPECT_TRUE(render_test::near(at(pixels, 4, 1), Pixel{0, 0, 0, 255}));

    // Growing again past the atlas's quads makes room for them.
    l->setString("555555");
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), 6u);
    // x = 16 falls in the sixth character (15 to 17), which the earlier four quads could not have
    // held.
    EXPECT_TRUE(render_test::near(at(frame(l), 16, 1), cellColour(7)));
    texture->release();
}

TEST_F(LabelAtlasTest, CellsAreMeasuredInPixels) {
    struct Case {
        float scaleFactor;
        bool ignoreScaleFactor;
        // Texture coordinates of '1' (cell 3) and '=' (cell 15).
        float oneLeft, equalsLeft, equalsTop;
    };
    // '=' is 61 - 46 = 15. With ten cells a row it is row 1, column 5, so (0.5, 0.5). In the last
    // case the 60-pixel sheet holds 60 / 3 = 20 cells a row, so '=' is at 15 / 20 = 0.75 in the
    // top row and '1' at 3 / 20 = 0.15.
    const std::vector<Case> cases = {
        {1.0f, false, 0.3f, 0.5f, 0.5f},
        // The texture has twice the pixels; cells are twice the item size.
        {2.0f, false, 0.3f, 0.5f, 0.5f},
        // Items measured in pixels: twenty cells a row, all in the first.
        {2.0f, true, 0.15f, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleFactor << " ignored "
                                        << c.ignoreScaleFactor);
        Director::getInstance()->setContentScaleFactor(c.scaleFactor);
        engine::Texture2D* texture = sheet(int(c.scaleFactor));
        LabelAtlas* l = label("1=", texture, c.ignoreScaleFactor);
        EXPECT_FLOAT_EQ(quad(l, 0).tl.u, c.oneLeft);
        EXPECT_FLOAT_EQ(quad(l, 1).tl.u, c.equalsLeft);
        EXPECT_FLOAT_EQ(quad(l, 1).tl.v, c.equalsTop);
        // Quads stay in item units whatever the texture's scale.
        EXPECT_EQ(quad(l, 1).br.vertices.x, 6.0f);
        texture->release();
    }
}

TEST_F(LabelAtlasTest, VertexColoursMatchWhetherTheTextOrTheColourChangedLast) {
    struct Case {
        bool premultiplied;
        Pixel afterOpacity;
        Pixel afterColour;
    };
    // Premultiplied textures need the colour scaled by the opacity: 200 * 128 / 255 is 100, 100
    // becomes 50 and 50 becomes 25. With straight alpha the colour stays as set and only the alpha
    // changes.
    const std::vector<Case> cases = {
        {true, Pixel{128, 128, 128, 128}, Pixel{100, 50, 25, 128}},
        {false, Pixel{255, 255, 255, 128}, Pixel{200, 100, 50, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.premultiplied ? "premultiplied" : "straight alpha");
        engine::Texture2D* texture = sheet(1, c.premultiplied);
        LabelAtlas* l = label("12", texture);
        l->setOpacity(128);
        EXPECT_EQ(bytes(quad(l, 1).br.colors), c.afterOpacity);
        // Setting the text writes the quads anew, so it has to arrive at the same colours as the
        // opacity change before it. The same is checked after the colour change below.
        l->setString("21");
        EXPECT_EQ(bytes(quad(l, 1).br.colors), c.afterOpacity);
        l->setColor(Color3B(200, 100, 50));
        EXPECT_EQ(bytes(quad(l, 0).tl.colors), c.afterColour);
        l->setString("12");
        EXPECT_EQ(bytes(quad(l, 0).tl.colors), c.afterColour);
        texture->release();
    }
}

TEST_F(LabelAtlasTest, DescriptionAndUnusableLabels) {
    engine::Texture2D* texture = sheet();
    LabelAtlas* l = label("42", texture);
    l->setTag(3);
    EXPECT_EQ(l->getDescription(), "<LabelAtlas | Tag = 3, Label = '42'>");

    // Not initialised: keeps the text, draws nothing.
    LabelAtlas* empty = LabelAtlas::create();
    empty->setString("12");
    EXPECT_EQ(empty->getString(), "12");
    frame(empty);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 0u);
    EXPECT_FALSE(LabelAtlas::create()->initWithString("1", nullptr, 3, 4, '.'));

    // Characters before the start wrap to high cells; nothing breaks.
    l->setString(" -");
    // No pixel is checked, only that the frame gets drawn. ' ' lies 14 codes before '.', and '-'
    // one.
    frame(l);
    texture->release();
}

}  // namespace
