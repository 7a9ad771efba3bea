/*
 * Builds TMX documents as text, loads them through TMXTiledMap::create and checks the resulting
 * layers. Most tests use the fixture, which brings up the GPU and puts tiles.png in a temporary
 * directory before a map is written beside it. Layout is checked on the quads copied out of a
 * layer's atlas, while two tests draw the map to a canvas and compare pixels. The director's
 * content scale and the log forwarder are shared by the whole process, so the tests that change
 * them put them back before their first ASSERT.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/engine/2d/TMXTestMaps.h"
#include "tests/support/TempDir.h"

using engine::Size;
using engine::TexturedQuad;
using engine::TMXLayer;
using engine::TMXTiledMap;
using engine::Vec2;
using tmxtest::Storage;

namespace {

// Binary mode keeps the PNG bytes free of newline translation. A file that cannot be opened gives
// an empty string, which SetUp checks for.
std::string readFixture(const std::string& name) {
    std::ifstream in(test::fixturePath(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The quads a layer's atlas holds, in atlas order.
std::vector<TexturedQuad> quadsOf(TMXLayer* layer) {
    // The quads are copied out, so a list taken before a layer changes can still be compared with
    // one taken afterwards.
    const engine::TextureAtlas* atlas = layer->getTextureAtlas();
    const TexturedQuad* quads = const_cast<engine::TextureAtlas*>(atlas)->getQuads();
    return std::vector<TexturedQuad>(quads, quads + atlas->getTotalQuads());
}

// The bottom-left corner of a quad drawn upright.
Vec2 corner(const TexturedQuad& quad) {
    // For a turned tile, bl is the picture's bottom-left corner and no longer the cell's, so this
    // suits upright and mirrored tiles only.
    return Vec2(quad.bl.vertices.x, quad.bl.vertices.y);
}

// Maps over a 64 x 64 tileset image of four 32-pixel tiles. Layers load
// their tileset images as textures, so the GPU is needed.
class TMXTiledMapTest : public render_test::GpuTest {
protected:
    // The base set-up comes first because the layers' textures need the GPU. The image has to be
    // on disk before load is called, since the tilesets name it by a relative path.
    void SetUp() override {
        GpuTest::SetUp();
        const std::string image = readFixture("tilemaps/tiles.png");
        ASSERT_FALSE(image.empty());
        dir.write("tiles.png", image);
    }

    // The document lands in the same directory as tiles.png, which lets image sources be bare file
    // names. The name map.tmx is the same for each call. The result is nullptr when the map cannot
    // be read.
    TMXTiledMap* load(const std::string& document) {
        return TMXTiledMap::create(dir.write("map.tmx", document));
    }

    // The image element carries no width or height, so the size of the tileset has to come from
    // the loaded picture. The name follows the first gid, as in t1 and t5, which keeps two
    // tilesets in one map apart.
    static std::string tileset(int firstGid, const std::string& image = "tiles.png") {
        return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"t" +
               std::to_string(firstGid) + "\" tilewidth=\"32\" tileheight=\"32\"><image source=\"" +
               image + "\"/></tileset>\n";
    }

    // Width and height count cells, the tile sizes are pixels. Passing attributes replaces the
    // default orientation, so a caller that wants another attribute must name the orientation as
    // well.
    static std::string map(int width, int height, const std::string& body,
                           const std::string& attributes = "orientation=\"orthogonal\"",
                           int tileWidth = 32, int tileHeight = 32) {
        return "<map " + attributes + " width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\" tilewidth=\"" + std::to_string(tileWidth) +
               "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body + "</map>\n";
    }

    // The extra text is pasted straight after the height attribute and must start with a space, as
    // in the visible="0" case below. The width also sets where the CSV lines break by a remainder,
    // so it must not be 0 when there are gids.
    static std::string layer(const std::string& name, int width, int height,
                             const std::vector<uint32_t>& gids, const std::string& extra = "") {
        return tmxtest::layerElement(name, width, height,
                                     tmxtest::dataElement(gids, Storage::CSV, width), extra);
    }

    // The index counts children of the map, not layers of the document: a layer that was left out
    // shifts the later ones down. A child of another type gives nullptr.
    static TMXLayer* layerAt(TMXTiledMap* map, size_t index) {
        return dynamic_cast<TMXLayer*>(map->getChildren().at(index));
    }

    test::TempDir dir;
    // Declared after dir and therefore destroyed before it: the pool is cleared while the
    // directory object still exists.
    tmxtest::PoolDrain drain;
};

TEST_F(TMXTiledMapTest, LaysOutAnOrthogonalMap) {
    std::vector<uint32_t> gids(100, 1);
    TMXTiledMap* tiled = load(map(10, 10, tileset(1) + layer("ground", 10, 10, gids)));
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->getChildrenCount(), 1u);
    TMXLayer* ground = layerAt(tiled, 0);
    ASSERT_NE(ground, nullptr);
    // Row 0 is the top row but y grows upwards, so cell (0, 0) sits at y = (10 - 0 - 1) * 32 = 288
    // and row 9 at y = 0.
    EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), Vec2(0, 288));
    EXPECT_EQ(ground->getPositionAt(Vec2(9, 9)), Vec2(288, 0));
    EXPECT_EQ(ground->getContentSize().width, 320.0f);
    EXPECT_EQ(ground->getContentSize().height, 320.0f);
    EXPECT_EQ(tiled->getContentSize().width, 320.0f);
    EXPECT_EQ(tiled->getContentSize().height, 320.0f);
    // One quad per cell, laid row by row.
    const auto quads = quadsOf(ground);
    // This stops the test before the fixed indexes 0 and 99 are read from a shorter list.
    ASSERT_EQ(quads.size(), 100u);
    EXPECT_EQ(corner(quads[0]), Vec2(0, 288));
    EXPECT_EQ(corner(quads[99]), Vec2(288, 0));
    // The atlas started with room for 35 in a hundred cells and grew.
    EXPECT_GE(ground->getTextureAtlas()->getCapacity(), 100u);
    // Entry i of the index array is the cell number, x + y * width, of the quad in atlas slot i.
    // With no empty cell the two numbers agree; RemovingATileSpriteEmptiesItsCell shows them
    // drifting apart.
    for (int64_t i = 0; i < 100; ++i) EXPECT_EQ(ground->getAtlasIndexArray()[i], i);
    // The tileset learnt its image size.
    EXPECT_EQ(ground->getTileSet()->imageSize.width, 64.0f);
}

// An invisible layer takes no number, so the third layer gets tag 1. A visible layer that ends up
// without a child, being empty or lacking its image, still uses up a number, so the third layer
// gets tag 2 and the count is 3.
TEST_F(TMXTiledMapTest, NumbersLayersByTheirPlaceAmongVisibleOnes) {
    const std::vector<uint32_t> some = {1, 2, 3, 4};
    const std::vector<uint32_t> none = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::string second;
        std::vector<int> tags;
        int layerCount;
    } cases[] = {
        {"invisible second layer", layer("b", 2, 2, some, " visible=\"0\""), {0, 1}, 2},
        {"empty second layer", layer("b", 2, 2, none), {0, 2}, 3},
        {"second layer with a missing image",
         "<tileset firstgid=\"100\" name=\"gone\" tilewidth=\"32\" tileheight=\"32\"><image "
         "source=\"missing.png\"/></tileset>\n" +
             layer("b", 2, 2, {100, 0, 0, 0}),
         {0, 2},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMXTiledMap* tiled = load(
            map(2, 2, tileset(1) + layer("a", 2, 2, some) + c.second + layer("c", 2, 2, some)));
        ASSERT_NE(tiled, nullptr);
        ASSERT_EQ(tiled->getChildrenCount(), c.tags.size());
        for (size_t i = 0; i < c.tags.size(); ++i) {
            EXPECT_EQ(layerAt(tiled, i)->getTag(), c.tags[i]);
            // The z order equals the tag, which keeps the layers drawn in document order even when
            // a number is skipped.
            EXPECT_EQ(layerAt(tiled, i)->getLocalZOrder(), c.tags[i]);
        }
        EXPECT_EQ(tiled->getLayerCount(), c.layerCount);
    }
}

TEST_F(TMXTiledMapTest, DrawsEachLayerFromTheLastTilesetItReaches) {
    // Gid 2 belongs to the first tileset, 5 and 6 to the second: the layer
    // draws from the second, and the cell of gid 2 stays empty.
    TMXTiledMap* tiled = load(map(2, 2, tileset(1) + tileset(5) + layer("a", 2, 2, {2, 5, 0, 6})));
    ASSERT_NE(tiled, nullptr);
    TMXLayer* a = layerAt(tiled, 0);
    EXPECT_EQ(a->getTileSet()->firstGid, 5);
    const auto quads = quadsOf(a);
    ASSERT_EQ(quads.size(), 2u);
    // The gids run row by row with two columns: 5 is cell (1, 0) and 6 is cell (1, 1). Empty cells
    // take no slot in the atlas, so these are quads 0 and 1.
    EXPECT_EQ(corner(quads[0]), a->getPositionAt(Vec2(1, 0)));
    EXPECT_EQ(corner(quads[1]), a->getPositionAt(Vec2(1, 1)));
    // Tile 1 of the tileset sits right of tile 0.
    EXPECT_FLOAT_EQ(quads[1].tl.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].tl.v, 0.0f);
}

TEST_F(TMXTiledMapTest, LeavesCellsBeyondTheTilesetEmpty) {
    // The image holds four tiles: gids 1 to 4.
    TMXTiledMap* tiled = load(map(3, 1, tileset(1) + layer("a", 3, 1, {4, 5, 77})));
    ASSERT_NE(tiled, nullptr);
    TMXLayer* a = layerAt(tiled, 0);
    const auto quads = quadsOf(a);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(corner(quads[0]), Vec2(0, 0));
    // Gid 4 is tile 3 of a 2 x 2 sheet, so column 1, row 1: 32 / 64 = 0.5 both ways. Gids 5 and 77
    // lie past the last tile and add no quad.
    EXPECT_FLOAT_EQ(quads[0].tl.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].tl.v, 0.5f);
}

TEST_F(TMXTiledMapTest, NeverReadsPastALayersGids) {
    // Fractional sizes give fewer gids than the loops would visit.
    TMXTiledMap* tiled =
        load("<map width=\"2.5\" height=\"2.5\" tilewidth=\"32\" tileheight=\"32\">" + tileset(1) +
             "<layer name=\"odd\" width=\"2.5\" height=\"2.5\"><data encoding=\"csv\">1,1,1,1,1,1"
             "</data></layer></map>");
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->getChildrenCount(), 1u);
    // Row 1 starts half a cell into the gids, so one gid is laid twice.
    EXPECT_EQ(quadsOf(layerAt(tiled, 0)).size(), 7u);
}

// A mirrored tile keeps its corners in place and swaps its texture coordinates. A turned tile does
// the reverse: its corners move and its texture coordinates stay as they were, so the two halves
// of this test look at different fields.
TEST_F(TMXTiledMapTest, TurnsFlippedTiles) {
    constexpr uint32_t H = engine::TMXTileHorizontalFlag;
    constexpr uint32_t D = engine::TMXTileDiagonalFlag;
    TMXTiledMap* tiled = load(map(2, 1, tileset(1) + layer("a", 2, 1, {1 | H, 2 | D | H})));
    ASSERT_NE(tiled, nullptr);
    const auto quads = quadsOf(layerAt(tiled, 0));
    ASSERT_EQ(quads.size(), 2u);
    // Mirrored: tile 0's right edge (u 0.5) on the quad's left.
    EXPECT_EQ(corner(quads[0]), Vec2(0, 0));
    EXPECT_FLOAT_EQ(quads[0].bl.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].br.u, 0.0f);
    // Turned a quarter clockwise about the cell's centre (48, 16): the
    // picture's top-left corner (tile 1 starts at u 0.5) lands top right.
    EXPECT_NEAR(quads[1].tl.vertices.x, 64.0f, 1e-3f);
    EXPECT_NEAR(quads[1].tl.vertices.y, 32.0f, 1e-3f);
    EXPECT_NEAR(quads[1].bl.vertices.x, 32.0f, 1e-3f);
    EXPECT_NEAR(quads[1].bl.vertices.y, 32.0f, 1e-3f);
    EXPECT_FLOAT_EQ(quads[1].tl.u, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].tl.v, 0.0f);
    // The gid keeps its flip bits in the layer.
    EXPECT_EQ(layerAt(tiled, 0)->getTiles()[1], 2 | D | H);
}

TEST_F(TMXTiledMapTest, TakesDepthsFromLayerProperties) {
    const std::vector<uint32_t> gids(20, 1);
    // Loads a 2 x 10 map whose one layer has the given properties and returns the depth of each
    // quad in atlas order, so the first entry is from the top row and the last from the bottom
    // row.
    const auto depths = [&](const std::string& properties) {
        TMXTiledMap* tiled = load(map(
            2, 10,
            tileset(1) + tmxtest::layerElement("a", 2, 10,
                                               "<properties>" + properties + "</properties>" +
                                                   tmxtest::dataElement(gids, Storage::CSV, 2))));
        std::vector<float> z;
        for (const auto& quad : quadsOf(layerAt(tiled, 0))) {
            // Every corner of a tile lies at its depth.
            EXPECT_EQ(quad.tr.vertices.z, quad.bl.vertices.z);
            z.push_back(quad.bl.vertices.z);
        }
        return z;
    };
    const std::vector<float> fixed = depths("<property name=\"engine_vertexz\" value=\"-5\"/>");
    ASSERT_EQ(fixed.size(), 20u);
    for (float z : fixed) EXPECT_EQ(z, -5.0f);
    const std::vector<float> automatic =
        depths("<property name=\"engine_vertexz\" value=\"automatic\"/>");
    // Automatic depth is the row number minus the row count: row 0 gives 0 - 10 = -10 and row 9
    // gives 9 - 10 = -1. Lower rows thus lie in front of higher ones.
    EXPECT_EQ(automatic.front(), -10.0f);
    EXPECT_EQ(automatic.back(), -1.0f);
    const std::vector<float> none = depths("");
    for (float z : none) EXPECT_EQ(z, 0.0f);
}

TEST_F(TMXTiledMapTest, PlacesIsometricAndStaggeredLayers) {
    TMXTiledMap* iso = load(map(2, 2, tileset(1) + layer("a", 2, 2, {1, 1, 1, 1}),
                                "orientation=\"isometric\"", 64, 32));
    ASSERT_NE(iso, nullptr);
    // Positions move in half tiles, here 32 x 16. Cell (0, 0) is the top of the diamond. One step
    // along both axes cancels out in x and goes down by 2 * 16 = 32, which brings cell (1, 1) to y
    // = 0.
    EXPECT_EQ(layerAt(iso, 0)->getPositionAt(Vec2(0, 0)), Vec2(32, 32));
    EXPECT_EQ(layerAt(iso, 0)->getPositionAt(Vec2(1, 1)), Vec2(32, 0));

    TMXTiledMap* staggered = load(map(2, 2, tileset(1) + layer("a", 2, 2, {1, 1, 1, 1}, " x=\"1\""),
                                      "orientation=\"staggered\"", 64, 32));
    ASSERT_NE(staggered, nullptr);
    TMXLayer* a = layerAt(staggered, 0);
    // In a staggered map an odd row is pushed right by half a tile, 64 / 2 = 32. The layer's own
    // offset x="1" is counted in cells and moves the whole layer by 64 pixels.
    EXPECT_EQ(a->getPositionAt(Vec2(0, 1)).x - a->getPositionAt(Vec2(0, 0)).x, 32.0f);
    EXPECT_EQ(a->getPosition(), Vec2(64, 0));
}

// Uses a tileset with one image per tile. Tile id 2 plus first gid 1 makes gid 3, the gid the
// properties are asked for.
TEST_F(TMXTiledMapTest, AnswersObjectGroupsAndTileProperties) {
    TMXTiledMap* tiled =
        load(map(10, 10,
                 "<tileset firstgid=\"1\" name=\"objs\" tilewidth=\"32\" tileheight=\"32\">"
                 "<tile id=\"2\"><image source=\"art/tower.png\"/></tile></tileset>\n"
                 "<objectgroup name=\"holders\"><object gid=\"3\" x=\"64\" y=\"32\" height=\"16\"/>"
                 "</objectgroup>\n<objectgroup name=\"holders\"/>\n"));
    ASSERT_NE(tiled, nullptr);
    engine::TMXObjectGroup* holders = tiled->getObjectGroup("holders");
    ASSERT_NE(holders, nullptr);
    // Two groups share the name, and the lookup returns the first in document order.
    EXPECT_EQ(holders, tiled->getObjectGroups().front());
    const auto& object = holders->objects.at(0).asValueMap();
    EXPECT_EQ(object.at("x").asFloat(), 64.0f);
    // The document measures y from the top and the map from the bottom, so the stored value is 320
    // - 32 - 16 = 272, the object's height being taken off as well.
    EXPECT_EQ(object.at("y").asFloat(), 272.0f);
    EXPECT_EQ(tiled->getObjectGroup("paths"), nullptr);

    const engine::Value tower = tiled->getPropertiesForGID(3);
    ASSERT_EQ(tower.getType(), engine::Value::Type::MAP);
    // The directory part of the image source is dropped: art/tower.png becomes the frame name
    // tower.png.
    EXPECT_EQ(tower.asValueMap().at("sprite_frame").asString(), "tower.png");
    // The lookup takes the gid as it stands. A flip bit makes it a different key with no entry, so
    // callers have to mask the gid first.
    EXPECT_EQ(
        tiled->getPropertiesForGID(static_cast<int>(3 | engine::TMXTileHorizontalFlag)).getType(),
        engine::Value::Type::NONE);
    // Object groups are data of the map and do not become child nodes.
    EXPECT_EQ(tiled->getChildrenCount(), 0u);
}

TEST_F(TMXTiledMapTest, DescribesMapsAndLayers) {
    TMXTiledMap* tiled = load(
        map(2, 1, tileset(1) + layer("a", 2, 1, {1, 1}), "orientation=\"orthogonal\"", 64, 32));
    ASSERT_NE(tiled, nullptr);
    tiled->setTag(7);
    EXPECT_EQ(tiled->getDescription(), "<TMXTiledMap | Tag = 7, Layers = 1");
    TMXLayer* a = layerAt(tiled, 0);
    a->setTag(3);
    // The size printed is 64,32, equal to the map's tile size, though two such cells span 128
    // pixels. The tag is the one set above, in place of the number given at load.
    EXPECT_EQ(a->getDescription(), "<TMXLayer | tag = 3, size = 64,32>");
    // A layer takes no children.
    a->addChild(engine::Node::create(), 0, 1);
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

// Covers a file that is absent and one whose XML breaks off. Both give nullptr rather than a
// partly filled map.
TEST_F(TMXTiledMapTest, RefusesMapsThatCannotBeRead) {
    EXPECT_EQ(TMXTiledMap::create(dir.str() + "absent.tmx"), nullptr);
    EXPECT_EQ(load("<map"), nullptr);
}

TEST_F(TMXTiledMapTest, ScalesObjectsByTheContentScale) {
    engine::Director* director = engine::Director::getInstance();
    const float saved = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    TMXTiledMap* tiled = load(map(10, 10,
                                  "<objectgroup name=\"g\"><object x=\"64\" y=\"32\" "
                                  "height=\"16\"/></objectgroup>\n"));
    // Restored before the first ASSERT, which would otherwise leave the scale at 2 for later
    // tests. It also shows that objects are converted during loading, as the values read below are
    // still halved.
    director->setContentScaleFactor(saved);
    ASSERT_NE(tiled, nullptr);
    const auto& object = tiled->getObjectGroup("g")->objects.at(0).asValueMap();
    EXPECT_EQ(object.at("x").asFloat(), 32.0f);
    // The flip comes to 320 - 32 - 16 = 272 pixels, and dividing by the scale of 2 gives 136.
    EXPECT_EQ(object.at("y").asFloat(), 136.0f);
}

// Lines the engine logged while a test ran.
std::vector<std::string>* loggedLines = nullptr;
// The callback receives just the line, so the place to store it has to be a global. While that is
// nullptr, lines are dropped.
void keepLogLine(const char* line) {
    if (loggedLines) loggedLines->push_back(line);
}

using render_test::Pixel;

// Tiles 0 to 6 of the colour tileset are solid; tile 7 has a left and a
// right half of different colours.
const Pixel kSolid[7] = {{255, 0, 0, 255},    {0, 255, 0, 255},   {0, 0, 255, 255},
                         {255, 255, 0, 255},  {0, 255, 255, 255}, {255, 0, 255, 255},
                         {128, 128, 128, 255}};
const Pixel kLeftHalf{255, 128, 0, 255};
const Pixel kRightHalf{0, 128, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// The split tile is what makes mirroring visible in pixels, as a solid tile looks the same either
// way round. Column 15 is the last of the left half, and y plays no part.
Pixel tileColour(int id, int x, int) {
    if (id < 7) return kSolid[id];
    return x < 16 ? kLeftHalf : kRightHalf;
}

TEST_F(TMXTiledMapTest, DrawsEveryTileInItsCell) {
    constexpr uint32_t H = engine::TMXTileHorizontalFlag;
    dir.write("colours.png", tmxtest::tilesetPng(4, 2, 32, tileColour));
    std::vector<uint32_t> gids(100);
    for (int y = 0; y < 10; ++y) {
        // Gids run from 1 to 7 and differ between neighbours, by 1 across and by 2 down, modulo 7,
        // so a tile drawn one cell off shows up as a wrong colour.
        for (int x = 0; x < 10; ++x) gids[size_t(x + y * 10)] = uint32_t(1 + (x + 2 * y) % 7);
    }
    // Gid 8 is tile 7, the split one, placed once plain at (3, 4) and once mirrored at (6, 4).
    gids[3 + 4 * 10] = 8;
    gids[6 + 4 * 10] = 8 | H;
    // A second layer whose tileset image is missing is left out with a log
    // line; the first still draws.
    std::vector<std::string> lines;
    // The target is set before the forwarder, and both before the load, because the missing image
    // is reported while the map is loading.
    loggedLines = &lines;
    engine::setLogForwarder(keepLogLine);
    TMXTiledMap* tiled = load(map(10, 10,
                                  tileset(1, "colours.png") + tileset(100, "missing.png") +
                                      layer("ground", 10, 10, gids) +
                                      layer("gone", 10, 10, std::vector<uint32_t>(100, 100))));
    engine::setLogForwarder(nullptr);
    // The vector is local to this test, so the global must let go of it before an ASSERT can
    // return early.
    loggedLines = nullptr;
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->getChildrenCount(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.png"), std::string::npos) << lines[0];

    render_test::Canvas canvas(320, 320);
    const auto pixels = canvas.frame(tiled);
    // The hundred tiles share one atlas and go out in a single batch.
    EXPECT_EQ(render_test::renderer()->getDrawnBatches(), 1u);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            const uint32_t gid = gids[size_t(x + y * 10)];
            // Row 0 is the top row of the picture.
            const int left = x * 32;
            // Canvas rows count from the bottom, so map row 0 starts at 9 * 32 = 288.
            const int bottom = (9 - y) * 32;
            // The mask strips the flip bit, so both split cells come here. The samples at 4 and 27
            // are mirror images of each other, 4 + 27 = 31, and stay clear of the seam at 16.
            if ((gid & engine::TMXTileIdMask) == 8) {
                const bool mirrored = (gid & H) != 0;
                EXPECT_TRUE(render_test::near(canvas.at(pixels, left + 4, bottom + 16),
                                              mirrored ? kRightHalf : kLeftHalf));
                EXPECT_TRUE(render_test::near(canvas.at(pixels, left + 27, bottom + 16),
                                              mirrored ? kLeftHalf : kRightHalf));
            } else {
                // Inner corners and the centre: the whole cell is the tile's.
                const Pixel expected = kSolid[gid - 1];
                EXPECT_TRUE(render_test::near(canvas.at(pixels, left + 16, bottom + 16), expected));
                EXPECT_TRUE(render_test::near(canvas.at(pixels, left, bottom), expected));
                EXPECT_TRUE(render_test::near(canvas.at(pixels, left + 31, bottom + 31), expected));
            }
        }
    }
}

TEST_F(TMXTiledMapTest, AlphaTestedLayersDropFaintTexels) {
    // Tile 0: left half alpha 100, right half opaque; tile 1 fully
    // transparent on the left.
    const auto colour = [](int id, int x, int) -> Pixel {
        if (x >= 16) return {255, 255, 255, 255};
        return id == 0 ? Pixel{100, 100, 100, 100} : Pixel{0, 0, 0, 0};
    };
    dir.write("faint.png", tmxtest::tilesetPng(2, 1, 32, colour));
    // Draws the two tiles with the given layer properties on a 64 x 32 canvas and returns three
    // samples, from x = 8, 24 and 40.
    const auto draw = [&](const std::string& properties) {
        const std::string ts =
            "<tileset firstgid=\"1\" name=\"f\" tilewidth=\"32\" tileheight=\"32\">"
            "<image source=\"faint.png\"/></tileset>\n";
        TMXTiledMap* tiled = load(
            map(2, 1,
                ts + tmxtest::layerElement("a", 2, 1,
                                           "<properties>" + properties + "</properties>" +
                                               tmxtest::dataElement({1, 2}, Storage::CSV, 2))));
        // EXPECT is used because a failed ASSERT returns no value, which does not compile in a
        // lambda that has to return one.
        EXPECT_NE(tiled, nullptr);
        render_test::Canvas canvas(64, 32);
        const auto pixels = canvas.frame(tiled);
        // The faint half of tile 0, the opaque half, the clear half of tile 1.
        return std::vector<Pixel>{canvas.at(pixels, 8, 16), canvas.at(pixels, 24, 16),
                                  canvas.at(pixels, 40, 16)};
    };
    const std::string automatic = "<property name=\"engine_vertexz\" value=\"automatic\"/>";
    const Pixel white{255, 255, 255, 255};

    // Alpha 100 is 100 / 255, about 0.39, which is under the threshold of 0.5, so the faint half
    // is dropped and the black background shows. Both draws use automatic depth, leaving the
    // threshold as their one difference.
    const auto threshold = draw(automatic + "<property name=\"engine_alpha_func\" value=\"0.5\"/>");
    EXPECT_TRUE(render_test::near(threshold[0], kBlack));
    EXPECT_TRUE(render_test::near(threshold[1], white));
    EXPECT_TRUE(render_test::near(threshold[2], kBlack));

    // Without a threshold only the clear texels go; the faint ones blend.
    const auto plain = draw(automatic);
    EXPECT_FALSE(render_test::near(plain[0], kBlack, 10));
    EXPECT_TRUE(render_test::near(plain[1], white));
    EXPECT_TRUE(render_test::near(plain[2], kBlack));
}

TEST_F(TMXTiledMapTest, RemovingATileSpriteEmptiesItsCell) {
    TMXTiledMap* tiled = load(map(3, 2, tileset(1) + layer("a", 3, 2, {1, 0, 2, 3, 4, 1})));
    ASSERT_NE(tiled, nullptr);
    TMXLayer* a = layerAt(tiled, 0);
    const auto before = quadsOf(a);
    ASSERT_EQ(before.size(), 5u);
    // The reused sprite stands for the tile laid last: cell (2, 1).
    engine::Sprite* tile = a->getReusedTile();
    ASSERT_NE(tile, nullptr);
    // The five filled cells are 0, 2, 3, 4 and 5. Cell (2, 1) is number 2 + 1 * 3 = 5 and holds
    // the last atlas slot, 4.
    EXPECT_EQ(tile->getAtlasIndex(), 4);
    a->removeChild(tile, true);
    EXPECT_EQ(a->getTiles()[2 + 1 * 3], 0u);
    EXPECT_EQ(a->getTiles()[0], 1u);
    const auto after = quadsOf(a);
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(corner(after[i]), corner(before[i]));
    // These are cell numbers, not slots: 5 has gone and the rest keep their order, with the gap at
    // the empty cell 1.
    EXPECT_EQ(a->getAtlasIndexArray(), (std::vector<int64_t>{0, 2, 3, 4}));

    // Once out, the sprite names no cell; other nodes never did.
    a->removeChild(tile, true);
    a->removeChild(nullptr, true);
    a->removeChild(engine::Node::create(), true);
    EXPECT_EQ(quadsOf(a).size(), 4u);
    EXPECT_EQ(a->getAtlasIndexArray().size(), 4u);
}

}  // namespace
