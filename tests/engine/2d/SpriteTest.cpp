#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SpriteSheetSupport.h"
#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::SpriteBatchNode;
using engine::SpriteFrameCache;
using engine::Vec2;
using render_test::Pixel;
using sprite_test::key;

const Pixel kBlack{0, 0, 0, 255};

// The colour of texel (x, y) of the coordinate texture.
Pixel texel(int x, int y) { return Pixel{uint8_t(x * 8), uint8_t(y * 8), 0, 255}; }

// Draws nodes on a 32 x 32 canvas, with a sheet of the coordinate texture's
// frames in the frame cache.
class SpriteTest : public render_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        dir.write("sheet.png", sprite_test::bytesToString(sprite_test::coordinatePng(16)));
        const auto frame = [](const std::string& rect, bool rotated, const std::string& offset,
                              const std::string& source) {
            return key("frame", rect) + key("offset", offset) + key("sourceSize", source) +
                   (rotated ? "<key>rotated</key><true/>" : "<key>rotated</key><false/>");
        };
        const std::string plist = dir.write(
            "sheet.plist",
            sprite_test::sheetXml(
                {
                    {"plain.png", frame("{{2,4},{6,8}}", false, "{0,0}", "{6,8}")},
                    // Stored turned a quarter clockwise: 6 wide, 8 high upright.
                    {"turned.png", frame("{{2,4},{6,8}}", true, "{0,0}", "{6,8}")},
                    {"trimmed.png", frame("{{2,4},{6,8}}", false, "{1,-2}", "{10,14}")},
                },
                "<key>format</key><integer>2</integer>" + key("textureFileName", "sheet.png")));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        CanvasTest::TearDown();
    }

    test::TempDir dir;
};

TEST_F(SpriteTest, FramesDrawTheirTexelsWhereTheyArePlaced) {
    struct Case {
        const char* frame;
        bool flippedX;
        // Window rectangle the picture covers (left, bottom, width, height).
        int left, bottom, width, height;
        // The texel that pixel (i, j) of the rectangle shows, j from the bottom.
        std::function<Pixel(int i, int j)> expected;
    };
    // Position (15, 15) with the default anchor (0.5, 0.5).
    const std::vector<Case> cases = {
        {"plain.png", false, 12, 11, 6, 8, [](int i, int j) { return texel(2 + i, 4 + 7 - j); }},
        {"plain.png", true, 12, 11, 6, 8, [](int i, int j) { return texel(2 + 5 - i, 4 + 7 - j); }},
        // The texture holds the picture 8 wide and 6 high; its top row is the
        // picture's left column.
        {"turned.png", false, 12, 11, 6, 8, [](int i, int j) { return texel(2 + j, 4 + i); }},
        // Untrimmed 10 x 14 from (10, 8): the picture sits (2, 3) in, moved
        // by the offset (1, -2).
        {"trimmed.png", false, 13, 9, 6, 8, [](int i, int j) { return texel(2 + i, 4 + 7 - j); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flippedX ? " flipped" : ""));
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr);
        sprite->getTexture()->setAliasTexParameters();
        sprite->setFlippedX(c.flippedX);
        sprite->setPosition(15, 15);
        const auto pixels = frame(sprite);
        for (int j = 0; j < c.height; ++j) {
            for (int i = 0; i < c.width; ++i) {
                ASSERT_TRUE(render_test::near(at(pixels, c.left + i, c.bottom + j), c.expected(i, j)))
                    << "at " << i << ", " << j;
            }
        }
        // Just outside each edge stays clear.
        EXPECT_TRUE(render_test::near(at(pixels, c.left - 1, c.bottom), kBlack));
        EXPECT_TRUE(render_test::near(at(pixels, c.left + c.width, c.bottom), kBlack));
        EXPECT_TRUE(render_test::near(at(pixels, c.left, c.bottom - 1), kBlack));
        EXPECT_TRUE(render_test::near(at(pixels, c.left, c.bottom + c.height), kBlack));
        EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    }
}

TEST_F(SpriteTest, UnknownFrameNameGivesNoSprite) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    EXPECT_EQ(Sprite::create(dir.str() + "absent.png"), nullptr);
}

TEST_F(SpriteTest, BatchNodeDrawsChildrenInZOrderWithOneCommand) {
    Sprite* plain = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(plain, nullptr);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(plain->getTexture(), 0);
    ASSERT_NE(batch, nullptr);
    // Three sprites overlapping in one column; each covers the one added
    // before it where they overlap, unless the z order says otherwise.
    Sprite* a = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* b = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* c = Sprite::createWithSpriteFrameName("plain.png");
    a->setPosition(10, 15);
    b->setPosition(12, 15);
    c->setPosition(14, 15);
    batch->addChild(a, 2);
    batch->addChild(b, -1);
    batch->addChild(c, 0);
    const auto pixels = frame(batch);

    ASSERT_EQ(batch->getDescendants().size(), 3u);
    EXPECT_EQ(batch->getDescendants()[0], b);
    EXPECT_EQ(batch->getDescendants()[1], c);
    EXPECT_EQ(batch->getDescendants()[2], a);
    EXPECT_EQ(b->getAtlasIndex(), 0);
    EXPECT_EQ(c->getAtlasIndex(), 1);
    EXPECT_EQ(a->getAtlasIndex(), 2);
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    // a (left 7..12) over c (11..16) over b (9..14): pixel 12 is a's last
    // column, 13 is c's third, 15 is c's fifth; pixel 8 only a covers.
    EXPECT_TRUE(render_test::near(at(pixels, 12, 11), texel(2 + 5, 4 + 7)));
    EXPECT_TRUE(render_test::near(at(pixels, 13, 11), texel(2 + 2, 4 + 7)));
    EXPECT_TRUE(render_test::near(at(pixels, 8, 11), texel(2 + 1, 4 + 7)));

    batch->removeChild(c, true);
    EXPECT_EQ(a->getAtlasIndex(), 1);
    EXPECT_EQ(c->getAtlasIndex(), -1);
    EXPECT_EQ(c->getRenderMode(), Sprite::RenderMode::QUAD);
}

TEST_F(SpriteTest, BatchNodeGrowsByAThirdAndEmptiesCleanly) {
    Sprite* model = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(model, nullptr);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(model->getTexture(), 0);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 30; ++i) {
        sprites.push_back(Sprite::createWithSpriteFrameName("plain.png"));
        batch->addChild(sprites.back(), 0);
    }
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);

    // Re-filing a child at its own z order keeps its place among equals.
    batch->sortAllChildren();
    batch->reorderChild(sprites[0], 0);
    batch->sortAllChildren();
    EXPECT_EQ(batch->getDescendants().front(), sprites[0]);
    EXPECT_EQ(sprites[0]->getAtlasIndex(), 0);

    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_TRUE(batch->getDescendants().empty());
    EXPECT_EQ(sprites[0]->getBatchNode(), nullptr);
    EXPECT_EQ(sprites[29]->getBatchNode(), nullptr);
}

// A sprite kept by the game after the batch it was drawn in is freed (a unit
// taken off a layer that goes away) draws on its own.
TEST_F(SpriteTest, ASpriteOutlivingItsBatchNodeDrawsOnItsOwn) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sprite->getTexture(), 0);
    ASSERT_NE(batch, nullptr);
    batch->addChild(sprite);
    frame(batch);
    sprite->retain();
    test::drainAutoreleasePool();  // frees the batch

    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    sprite->setPosition(15, 15);
    const auto pixels = frame(sprite);
    EXPECT_TRUE(render_test::near(at(pixels, 12, 11), texel(2, 4 + 7)));
    sprite->release();
}

TEST_F(SpriteTest, BatchedChildOfASpriteIsPlacedThroughItsParent) {
    Sprite* plain = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(plain, nullptr);
    plain->getTexture()->setAliasTexParameters();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(plain->getTexture(), 0);
    ASSERT_NE(batch, nullptr);
    Sprite* parent = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* child = Sprite::createWithSpriteFrameName("plain.png");
    // The parent covers 7..12 x 11..18; its origin is at (7, 11), so the
    // child's centre lands on (15, 15): 12..17 x 11..18, drawn over it.
    parent->setPosition(10, 15);
    child->setPosition(8, 4);
    batch->addChild(parent);
    parent->addChild(child);
    const auto pixels = frame(batch);

    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    EXPECT_TRUE(render_test::near(at(pixels, 8, 11), texel(2 + 1, 4 + 7)));
    EXPECT_TRUE(render_test::near(at(pixels, 12, 11), texel(2 + 0, 4 + 7)));
    EXPECT_TRUE(render_test::near(at(pixels, 16, 18), texel(2 + 4, 4 + 0)));
    EXPECT_TRUE(render_test::near(at(pixels, 18, 15), kBlack));

    // Moving the parent carries the child along.
    parent->setPosition(8, 15);
    const auto moved = frame(batch);
    EXPECT_TRUE(render_test::near(at(moved, 14, 18), texel(2 + 4, 4 + 0)));
    EXPECT_TRUE(render_test::near(at(moved, 16, 15), kBlack));
}

TEST_F(SpriteTest, SpritesKeepTheirOwnUniformsOnceOneSetsOne) {
    Sprite* a = Sprite::createWithSpriteFrameName("plain.png");
    Sprite* b = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    engine::backend::ProgramState* stateA = a->getProgramState();
    engine::backend::ProgramState* stateB = b->getProgramState();
    ASSERT_NE(stateA, stateB);
    EXPECT_TRUE(stateA->sharesUniformsWith(*stateB));

    // a samples a red texture of its own from now on; b keeps the sheet.
    const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(red, sizeof(red), 2, 2, 8));
    engine::Texture2D* redTexture =
        engine::Director::getInstance()->getTextureCache()->addImage(image, "red-2x2");
    image->release();
    ASSERT_NE(redTexture, nullptr);
    stateA->setTexture(stateA->getUniformLocation(engine::backend::Uniform::TEXTURE), 0,
                       redTexture->getBackendTexture());
    EXPECT_FALSE(stateA->sharesUniformsWith(*stateB));

    // Drawn one at a time: batched together, both would draw with the state
    // of the last one.
    a->setPosition(15, 15);
    b->setPosition(15, 15);
    const Pixel redPixel{255, 0, 0, 255};
    EXPECT_TRUE(render_test::near(at(frame(a), 15, 15), redPixel));
    EXPECT_TRUE(render_test::near(at(frame(b), 12, 11), texel(2, 4 + 7)));
}

// A sprite skips writing a projection its state already holds: a new
// projection, or another value written into its state, must still be drawn
// with.
TEST_F(SpriteTest, ASpriteDrawsWithTheProjectionInForceWhateverItsStateHeldBefore) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setPosition(15, 15);
    const Pixel corner = texel(2, 4 + 7);
    const auto placed = frame(sprite);
    ASSERT_TRUE(render_test::near(at(placed, 12, 11), corner));

    // The view four points to the left: the picture shows four pixels right.
    engine::Mat4 shifted;
    engine::Mat4::createOrthographicOffCenter(-4, float(kSize) - 4, 0, float(kSize), -1024, 1024,
                                              &shifted);
    engine::Director* director = engine::Director::getInstance();
    director->loadMatrix(engine::Director::MatrixStackType::MATRIX_STACK_PROJECTION, shifted);
    const auto moved = frame(sprite);
    EXPECT_TRUE(render_test::near(at(moved, 16, 11), corner));
    EXPECT_TRUE(render_test::near(at(moved, 12, 11), kBlack));

    // Someone else writes the canvas's own projection into the sprite's
    // state while the shifted one is still in force.
    engine::Mat4 own;
    engine::Mat4::createOrthographicOffCenter(0, float(kSize), 0, float(kSize), -1024, 1024, &own);
    engine::backend::ProgramState* state = sprite->getProgramState();
    state->setUniform(state->getUniformLocation(engine::backend::Uniform::MVP_MATRIX), own.m,
                      sizeof(own.m));
    const auto again = frame(sprite);
    EXPECT_TRUE(render_test::near(at(again, 16, 11), corner));
    EXPECT_TRUE(render_test::near(at(again, 12, 11), kBlack));

    canvas->loadProjection();
    EXPECT_TRUE(render_test::near(at(frame(sprite), 12, 11), corner));
}

// Stretched nine-slice sprites: the corners keep their texels, edges and the
// centre stretch; flips mirror the whole picture.
TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    engine::Texture2D* sheet = Sprite::createWithSpriteFrameName("plain.png")->getTexture();
    sheet->setAliasTexParameters();
    // Pictures with 2-texel borders drawn three times as large. The picture
    // pixel that screen pixel p (of `size`) shows, for a centre `centre`
    // texels long: borders keep their texels, the centre stretches.
    const auto stretched = [](int p, int centre, int size) {
        if (p < 2) return p;
        if (p >= size - 2) return 2 + centre + (p - (size - 2));
        return 2 + (p - 2) * centre / (size - 4);
    };
    struct Case {
        const char* name;
        std::function<Sprite*()> make;
        engine::Rect centre;
        int width, height;  // picture size in texels
        bool flippedX, flippedY;
        // The texel that picture pixel (i, j) shows, j from the bottom.
        std::function<Pixel(int i, int j)> texelOf;
    };
    const auto square = [&] { return Sprite::createWithTexture(sheet, engine::Rect(0, 0, 6, 6)); };
    const auto squareTexel = [](int i, int j) { return texel(i, 5 - j); };
    const std::vector<Case> cases = {
        {"square", square, engine::Rect(2, 2, 2, 2), 6, 6, false, false, squareTexel},
        {"square flipped x", square, engine::Rect(2, 2, 2, 2), 6, 6, true, false, squareTexel},
        {"square flipped y", square, engine::Rect(2, 2, 2, 2), 6, 6, false, true, squareTexel},
        // Stored turned: its rows run along the texture's x.
        {"turned", [] { return Sprite::createWithSpriteFrameName("turned.png"); },
         engine::Rect(2, 2, 2, 4), 6, 8, false, false,
         [](int i, int j) { return texel(2 + j, 4 + i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr);
        sprite->setCenterRect(c.centre);
        ASSERT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
        const int w = 3 * c.width, h = 3 * c.height;
        sprite->setContentSize(engine::Size(float(w), float(h)));
        sprite->setFlippedX(c.flippedX);
        sprite->setFlippedY(c.flippedY);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(1, 1);
        const auto pixels = frame(sprite);
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                const int i = stretched(c.flippedX ? w - 1 - px : px, c.width - 4, w);
                const int j = stretched(c.flippedY ? h - 1 - py : py, c.height - 4, h);
                ASSERT_TRUE(render_test::near(at(pixels, 1 + px, 1 + py), c.texelOf(i, j)))
                    << "at " << px << ", " << py;
            }
        }
        EXPECT_TRUE(render_test::near(at(pixels, 1 + w, 1), kBlack));
        EXPECT_TRUE(render_test::near(at(pixels, 1, 1 + h), kBlack));
        EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    }
}

TEST_F(SpriteTest, NineSliceNarrowerThanItsBordersHalvesThem) {
    engine::Texture2D* sheet = Sprite::createWithSpriteFrameName("plain.png")->getTexture();
    sheet->setAliasTexParameters();
    // 6-texel borders either side of a 2-texel centre, drawn 4 pixels wide:
    // each border gets 2 pixels (3 texels a pixel) and the centre none.
    Sprite* sprite = Sprite::createWithTexture(sheet, engine::Rect(0, 0, 14, 6));
    ASSERT_NE(sprite, nullptr);
    sprite->setCenterRect(engine::Rect(6, 2, 2, 2));
    sprite->setContentSize(engine::Size(4, 6));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(1, 1);
    const auto pixels = frame(sprite);
    const int columns[4] = {1, 4, 9, 12};
    for (int py = 0; py < 6; ++py) {
        for (int px = 0; px < 4; ++px) {
            ASSERT_TRUE(render_test::near(at(pixels, 1 + px, 1 + py), texel(columns[px], 5 - py)))
                << "at " << px << ", " << py;
        }
    }
    EXPECT_TRUE(render_test::near(at(pixels, 5, 1), kBlack));
}

TEST_F(SpriteTest, CentreRectangleSwitchesBetweenQuadAndGrid) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    // A record asked for once stays the sprite's record through every switch.
    const engine::PolygonInfo& held = sprite->getPolygonInfo();
    const auto counts = [&] {
        EXPECT_EQ(&held, &sprite->getPolygonInfo());
        return std::pair(held.getVertCount(), uint32_t(held.getTriangles().indexCount));
    };
    sprite->setCenterRectNormalized(engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(counts(), std::pair(4u, 6u));

    // Given top-down, read back the same way.
    sprite->setCenterRectNormalized(engine::Rect(0.25f, 0.125f, 0.5f, 0.5f));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    EXPECT_EQ(counts(), std::pair(16u, 54u));
    const engine::Rect n = sprite->getCenterRectNormalized();
    EXPECT_FLOAT_EQ(n.origin.y, 0.125f);
    EXPECT_FLOAT_EQ(sprite->getCenterRect().size.height, 4.0f);
    // Colour changes reach every grid vertex.
    sprite->setColor(engine::Color3B(10, 20, 30));
    const auto* verts = sprite->getPolygonInfo().getVertices();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(verts[i].colors.g, 20) << i;

    sprite->setStretchEnabled(false);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(counts(), std::pair(4u, 6u));
    EXPECT_EQ(held.getVertices(), &sprite->getQuad().tl);
    EXPECT_EQ(held.getVertices()[3].colors.b, 30);
}

TEST_F(SpriteTest, PolygonFramesDrawOnlyTheirTriangles) {
    // One triangle over the upper-left half of an 8 x 8 picture; file
    // coordinates measure y downward.
    const std::string entries =
        key("spriteSize", "{8,8}") + key("spriteOffset", "{0,0}") +
        key("spriteSourceSize", "{8,8}") + key("textureRect", "{{0,0},{8,8}}") +
        "<key>textureRotated</key><false/><key>aliases</key><array/>" +
        key("vertices", "0 0 8 0 0 8") + key("verticesUV", "0 0 8 0 0 8") +
        key("triangles", "0 1 2");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.write(
        "poly.plist",
        sprite_test::sheetXml({{"poly.png", entries}},
                              "<key>format</key><integer>3</integer>" + key("size", "{16,16}") +
                                  key("textureFileName", "sheet.png"))));
    Sprite* sprite = Sprite::createWithSpriteFrameName("poly.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
    ASSERT_EQ(sprite->getPolygonInfo().getVertCount(), 3u);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(4, 4);

    struct Probe {
        int x, y;        // pixel of the picture, y from the bottom
        bool drawn;      // inside the triangle
        int tx, ty;      // the texel it shows
    };
    const auto check = [&](const std::vector<Probe>& probes) {
        const auto pixels = frame(sprite);
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << ", " << p.y);
            EXPECT_TRUE(render_test::near(at(pixels, 4 + p.x, 4 + p.y),
                                          p.drawn ? texel(p.tx, p.ty) : kBlack));
        }
    };
    check({{1, 6, true, 1, 1}, {1, 5, true, 1, 2}, {6, 1, false, 0, 0}, {6, 6, false, 0, 0}});

    // Mirrored in x, the triangle covers the upper-right half.
    sprite->setFlippedX(true);
    const auto* verts = sprite->getPolygonInfo().getVertices();
    EXPECT_FLOAT_EQ(verts[0].vertices.x, 8);
    EXPECT_FLOAT_EQ(verts[1].vertices.x, 0);
    check({{6, 6, true, 1, 1}, {7, 2, true, 0, 5}, {1, 5, false, 0, 0}, {0, 6, false, 0, 0}});

    // The same outline handed over as a record, with its texture file.
    engine::PolygonInfo info =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("poly.png")->getPolygonInfo();
    info.setFilename(dir.str() + "sheet.png");
    sprite = Sprite::create();
    ASSERT_TRUE(sprite->initWithPolygon(info));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::POLYGON);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 8);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(4, 4);
    check({{1, 6, true, 1, 1}, {6, 1, false, 0, 0}});

    // A rectangular frame after a polygon one draws its rectangle again.
    sprite->setSpriteFrame("plain.png");
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 4u);
}

}  // namespace

namespace {

// Geometry and colour of a sprite, read from its quad.
class SpriteQuadTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        std::vector<uint8_t> pixels(256 * 256 * 4, 255);
        texture = new engine::Texture2D();
        texture->initWithData(pixels.data(), int32_t(pixels.size()),
                              engine::backend::PixelFormat::RGBA8888,
                              engine::backend::PixelFormat::RGBA8888, 256, 256,
                              engine::Size(256, 256));
    }
    void TearDown() override {
        texture->release();
        GpuTest::TearDown();
    }
    engine::Texture2D* texture = nullptr;
};

TEST_F(SpriteQuadTest, TextureCoordinatesFollowRotationAndFlips) {
    struct Case {
        bool rotated, flippedX;
        float tlU, tlV, blU, blV, brU, brV;
    };
    const float l = 10 / 256.0f, t = 20 / 256.0f;
    const std::vector<Case> cases = {
        {false, false, l, t, l, 60 / 256.0f, 40 / 256.0f, 60 / 256.0f},
        {false, true, 40 / 256.0f, t, 40 / 256.0f, 60 / 256.0f, l, 60 / 256.0f},
        // right = (10 + 40) / 256, bottom = (20 + 30) / 256.
        {true, false, 50 / 256.0f, t, l, t, l, 50 / 256.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotated << c.flippedX);
        Sprite* sprite =
            Sprite::createWithTexture(texture, engine::Rect(10, 20, 30, 40), c.rotated);
        ASSERT_NE(sprite, nullptr);
        sprite->setFlippedX(c.flippedX);
        const auto& q = sprite->getQuad();
        EXPECT_FLOAT_EQ(q.tl.u, c.tlU);
        EXPECT_FLOAT_EQ(q.tl.v, c.tlV);
        EXPECT_FLOAT_EQ(q.bl.u, c.blU);
        EXPECT_FLOAT_EQ(q.bl.v, c.blV);
        EXPECT_FLOAT_EQ(q.br.u, c.brU);
        EXPECT_FLOAT_EQ(q.br.v, c.brV);
    }
}

TEST_F(SpriteQuadTest, TrimmedOffsetsStretchAndFlip) {
    auto* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 60, 40), false,
                                                         Vec2(5, -3), engine::Size(100, 100));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 25);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 27);
    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 15);
    sprite->setFlippedX(false);

    sprite->setContentSize(engine::Size(200, 200));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 50);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 170);
    sprite->setStretchEnabled(false);
    // Same size, moved by half the difference, offset still stretched.
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 50 + 50);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 50 + 50 + 60);
}

// Sprites showing one frame share the work of building its quad; each must
// still get the quad of its own flips, colours and the content scale in force.
TEST_F(SpriteQuadTest, AFrameShownAgainGivesEachSpriteItsOwnQuad) {
    struct Case {
        bool rotated, flippedX, flippedY;
        float contentScale;
    };
    const std::vector<Case> cases = {
        {false, false, false, 1.0f}, {false, true, false, 1.0f}, {true, false, true, 1.0f},
        {true, true, true, 1.0f},    {false, false, false, 2.0f},
    };
    engine::Director* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotated << c.flippedX << c.flippedY << c.contentScale);
        auto* frame = engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(10, 20, 30, 40), c.rotated, Vec2(5, -3), engine::Size(50, 60));
        auto* other = engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
        // A frame of the same geometry that no sprite has shown.
        auto* fresh = engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(10, 20, 30, 40), c.rotated, Vec2(5, -3), engine::Size(50, 60));
        // The first sprite shows the frame plainly at scale 1.
        ASSERT_NE(Sprite::createWithSpriteFrame(frame), nullptr);

        director->setContentScaleFactor(c.contentScale);
        Sprite* shown = Sprite::createWithSpriteFrame(other);
        if (shown == nullptr) director->setContentScaleFactor(1.0f);
        ASSERT_NE(shown, nullptr);
        shown->setColor(engine::Color3B(200, 100, 50));
        shown->setFlippedX(c.flippedX);
        shown->setFlippedY(c.flippedY);
        shown->setSpriteFrame(frame);

        Sprite* built = Sprite::createWithSpriteFrame(other);
        if (built == nullptr) director->setContentScaleFactor(1.0f);
        ASSERT_NE(built, nullptr);
        built->setFlippedX(c.flippedX);
        built->setFlippedY(c.flippedY);
        built->setSpriteFrame(fresh);
        director->setContentScaleFactor(1.0f);

        EXPECT_FLOAT_EQ(shown->getOffsetPosition().x, built->getOffsetPosition().x);
        EXPECT_FLOAT_EQ(shown->getOffsetPosition().y, built->getOffsetPosition().y);
        const engine::TexturedVertex* got = &shown->getQuad().tl;
        const engine::TexturedVertex* want = &built->getQuad().tl;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(got[i].vertices.x, want[i].vertices.x);
            EXPECT_FLOAT_EQ(got[i].vertices.y, want[i].vertices.y);
            EXPECT_FLOAT_EQ(got[i].u, want[i].u);
            EXPECT_FLOAT_EQ(got[i].v, want[i].v);
            EXPECT_EQ(got[i].colors.r, 200);
            EXPECT_EQ(got[i].colors.b, 50);
        }
    }
}

// A frame may carry an anchor point of its own; a plain sprite changing to
// it takes the anchor too, also when another sprite showed the frame first.
TEST_F(SpriteQuadTest, AFramesOwnAnchorTakesEffectOnAPlainSprite) {
    auto* plain = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 16, 16), false,
                                                         Vec2(), engine::Size(16, 16));
    auto* anchored = engine::SpriteFrame::createWithTexture(texture, engine::Rect(16, 0, 16, 16),
                                                            false, Vec2(), engine::Size(16, 16));
    anchored->setAnchorPoint(Vec2(0.25f, 0.75f));
    ASSERT_NE(Sprite::createWithSpriteFrame(anchored), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrame(plain);
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame(anchored);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 0.75f);
    EXPECT_FLOAT_EQ(sprite->getAnchorPointInPoints().x, 4.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.u, 32 / 256.0f);
}

TEST_F(SpriteQuadTest, OpacityModifiesColoursOnlyWhenAsked) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setColor(engine::Color3B(200, 100, 50));
    sprite->setOpacity(128);
    sprite->setOpacityModifyRGB(false);
    const auto rgba = [](const engine::Color4B& c) { return Pixel{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(rgba(sprite->getQuad().tl.colors), (Pixel{200, 100, 50, 128}));
    sprite->setOpacityModifyRGB(true);
    EXPECT_EQ(rgba(sprite->getQuad().br.colors), (Pixel{100, 50, 25, 128}));
}

TEST_F(SpriteQuadTest, RenderTargetTexturesStoreTheFlipInverted) {
    texture->setRenderTarget(true);
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedY(true);
    EXPECT_FALSE(sprite->isFlippedY());
    texture->setRenderTarget(false);
}

}  // namespace
