#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/base/Director.h"
#include "tests/engine/2d/TMXTestMaps.h"
#include "tests/support/TempDir.h"

using engine::Size;
using engine::TMXLayer;
using engine::TMXTiledMap;
using engine::Vec2;
using tmxtest::Storage;

namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(test::fixturePath(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Maps over a 64 x 64 tileset image of four 32-pixel tiles.
class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string image = readFixture("tilemaps/tiles.png");
        ASSERT_FALSE(image.empty());
        dir.write("tiles.png", image);
    }

    TMXTiledMap* load(const std::string& document) {
        return TMXTiledMap::create(dir.write("map.tmx", document));
    }

    static std::string tileset(int firstGid, const std::string& image = "tiles.png") {
        return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"t" +
               std::to_string(firstGid) + "\" tilewidth=\"32\" tileheight=\"32\"><image source=\"" +
               image + "\"/></tileset>\n";
    }

    static std::string map(int width, int height, const std::string& body,
                           const std::string& attributes = "orientation=\"orthogonal\"",
                           int tileWidth = 32, int tileHeight = 32) {
        return "<map " + attributes + " width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\" tilewidth=\"" + std::to_string(tileWidth) +
               "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body + "</map>\n";
    }

    static std::string layer(const std::string& name, int width, int height,
                             const std::vector<uint32_t>& gids, const std::string& extra = "") {
        return tmxtest::layerElement(name, width, height,
                                     tmxtest::dataElement(gids, Storage::CSV, width), extra);
    }

    static TMXLayer* layerAt(TMXTiledMap* map, size_t index) {
        return dynamic_cast<TMXLayer*>(map->getChildren().at(index));
    }

    test::TempDir dir;
    tmxtest::PoolDrain drain;
};

TEST_F(TMXTiledMapTest, LaysOutAnOrthogonalMap) {
    std::vector<uint32_t> gids(100, 1);
    TMXTiledMap* tiled = load(map(10, 10, tileset(1) + layer("ground", 10, 10, gids)));
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->getChildrenCount(), 1u);
    TMXLayer* ground = layerAt(tiled, 0);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), Vec2(0, 288));
    EXPECT_EQ(ground->getPositionAt(Vec2(9, 9)), Vec2(288, 0));
    EXPECT_EQ(ground->getContentSize().width, 320.0f);
    EXPECT_EQ(ground->getContentSize().height, 320.0f);
    EXPECT_EQ(tiled->getContentSize().width, 320.0f);
    EXPECT_EQ(tiled->getContentSize().height, 320.0f);
    // One quad per cell, laid row by row.
    ASSERT_EQ(ground->getTileQuads().size(), 100u);
    EXPECT_EQ(ground->getTileQuads()[0].placement.position, Vec2(0, 288));
    EXPECT_EQ(ground->getTileQuads()[99].placement.position, Vec2(288, 0));
    for (int64_t i = 0; i < 100; ++i) EXPECT_EQ(ground->getAtlasIndexArray()[i], i);
    // The tileset learnt its image size.
    EXPECT_EQ(ground->getTileSet()->imageSize.width, 64.0f);
}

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
    ASSERT_EQ(a->getTileQuads().size(), 2u);
    EXPECT_EQ(a->getTileQuads()[0].cell, Vec2(1, 0));
    EXPECT_EQ(a->getTileQuads()[1].cell, Vec2(1, 1));
    // Tile 1 of the tileset sits right of tile 0.
    EXPECT_EQ(a->getTileQuads()[1].textureRect.origin, Vec2(32, 0));
}

TEST_F(TMXTiledMapTest, LeavesCellsBeyondTheTilesetEmpty) {
    // The image holds four tiles: gids 1 to 4.
    TMXTiledMap* tiled = load(map(3, 1, tileset(1) + layer("a", 3, 1, {4, 5, 77})));
    ASSERT_NE(tiled, nullptr);
    TMXLayer* a = layerAt(tiled, 0);
    ASSERT_EQ(a->getTileQuads().size(), 1u);
    EXPECT_EQ(a->getTileQuads()[0].gid, 4u);
    EXPECT_EQ(a->getTileQuads()[0].textureRect.origin, Vec2(32, 32));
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
    EXPECT_EQ(layerAt(tiled, 0)->getTileQuads().size(), 7u);
}

TEST_F(TMXTiledMapTest, TurnsFlippedTiles) {
    constexpr uint32_t H = engine::TMXTileHorizontalFlag;
    constexpr uint32_t D = engine::TMXTileDiagonalFlag;
    TMXTiledMap* tiled = load(map(2, 1, tileset(1) + layer("a", 2, 1, {1 | H, 2 | D | H})));
    ASSERT_NE(tiled, nullptr);
    const auto& quads = layerAt(tiled, 0)->getTileQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(quads[0].placement.flippedX);
    EXPECT_EQ(quads[0].placement.rotation, 0.0f);
    EXPECT_EQ(quads[1].placement.rotation, 90.0f);
    EXPECT_EQ(quads[1].placement.position, Vec2(32 + 16, 16));
    // The gid keeps its flip bits in the layer.
    EXPECT_EQ(layerAt(tiled, 0)->getTiles()[1], 2 | D | H);
}

TEST_F(TMXTiledMapTest, TakesDepthsFromLayerProperties) {
    const std::vector<uint32_t> gids(20, 1);
    const auto depths = [&](const std::string& properties) {
        TMXTiledMap* tiled = load(map(
            2, 10,
            tileset(1) + tmxtest::layerElement("a", 2, 10,
                                               "<properties>" + properties + "</properties>" +
                                                   tmxtest::dataElement(gids, Storage::CSV, 2))));
        std::vector<float> z;
        for (const auto& quad : layerAt(tiled, 0)->getTileQuads())
            z.push_back(quad.placement.vertexZ);
        return z;
    };
    const std::vector<float> fixed = depths("<property name=\"engine_vertexz\" value=\"-5\"/>");
    ASSERT_EQ(fixed.size(), 20u);
    for (float z : fixed) EXPECT_EQ(z, -5.0f);
    const std::vector<float> automatic =
        depths("<property name=\"engine_vertexz\" value=\"automatic\"/>");
    EXPECT_EQ(automatic.front(), -10.0f);
    EXPECT_EQ(automatic.back(), -1.0f);
    const std::vector<float> none = depths("");
    for (float z : none) EXPECT_EQ(z, 0.0f);
}

TEST_F(TMXTiledMapTest, PlacesIsometricAndStaggeredLayers) {
    TMXTiledMap* iso = load(map(2, 2, tileset(1) + layer("a", 2, 2, {1, 1, 1, 1}),
                                "orientation=\"isometric\"", 64, 32));
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(layerAt(iso, 0)->getPositionAt(Vec2(0, 0)), Vec2(32, 32));
    EXPECT_EQ(layerAt(iso, 0)->getPositionAt(Vec2(1, 1)), Vec2(32, 0));

    TMXTiledMap* staggered = load(map(2, 2, tileset(1) + layer("a", 2, 2, {1, 1, 1, 1}, " x=\"1\""),
                                      "orientation=\"staggered\"", 64, 32));
    ASSERT_NE(staggered, nullptr);
    TMXLayer* a = layerAt(staggered, 0);
    EXPECT_EQ(a->getPositionAt(Vec2(0, 1)).x - a->getPositionAt(Vec2(0, 0)).x, 32.0f);
    EXPECT_EQ(a->getPosition(), Vec2(64, 0));
}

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
    EXPECT_EQ(holders, tiled->getObjectGroups().front());
    const auto& object = holders->objects.at(0).asValueMap();
    EXPECT_EQ(object.at("x").asFloat(), 64.0f);
    EXPECT_EQ(object.at("y").asFloat(), 272.0f);
    EXPECT_EQ(tiled->getObjectGroup("paths"), nullptr);

    const engine::Value tower = tiled->getPropertiesForGID(3);
    ASSERT_EQ(tower.getType(), engine::Value::Type::MAP);
    EXPECT_EQ(tower.asValueMap().at("sprite_frame").asString(), "tower.png");
    EXPECT_EQ(
        tiled->getPropertiesForGID(static_cast<int>(3 | engine::TMXTileHorizontalFlag)).getType(),
        engine::Value::Type::NONE);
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
    EXPECT_EQ(a->getDescription(), "<TMXLayer | tag = 3, size = 64,32>");
    // A layer takes no children.
    a->addChild(engine::Node::create(), 0, 1);
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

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
    director->setContentScaleFactor(saved);
    ASSERT_NE(tiled, nullptr);
    const auto& object = tiled->getObjectGroup("g")->objects.at(0).asValueMap();
    EXPECT_EQ(object.at("x").asFloat(), 32.0f);
    EXPECT_EQ(object.at("y").asFloat(), 136.0f);
}

}  // namespace
