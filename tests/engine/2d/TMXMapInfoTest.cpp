/*
 * Writes small map documents into a temporary folder, reads them back with TMXMapInfo::create and
 * compares the result with values worked out by hand. Nearly all tests go through the fixture's
 * read, which joins the writing and the reading, and use gidsOf to turn a layer's raw gid array
 * into a vector that can be compared. The first tests fix how well-formed maps, layers, objects,
 * properties and tilesets are read, including conversions such as the upward y axis. The later
 * ones feed damaged data, misplaced elements and unreadable files, and separate input that still
 * gives a map from input that gives null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/TMXMapInfo.h"
#include "tests/engine/2d/TMXTestMaps.h"
#include "tests/support/TempDir.h"

using engine::TMXLayerInfo;
using engine::TMXMapInfo;
using engine::TMXOrientation;
using engine::Value;
using engine::ValueMap;
using tmxtest::Storage;

namespace {

// googletest builds a new fixture for each test, so files written by one test are not seen by the
// next. Within a test the folder is shared, and tileset files have to be written before the map
// that names them is read.
class TMXMapInfoTest : public ::testing::Test {
protected:
    // Writes `document` as a map file and reads it back.
    TMXMapInfo* read(const std::string& document, const std::string& name = "map.tmx") {
        // The path returned by write is what create opens. Calls that keep the default name
        // overwrite the same file, which suits the loops over cases, as each info is checked
        // before the next document is written.
        return TMXMapInfo::create(dir.write(name, document));
    }

    // The layer's array carries no length of its own, so the count comes from layerSize. A layer
    // without gids gives an empty vector, which makes a comparison with expected gids fail instead
    // of reading through null.
    static std::vector<uint32_t> gidsOf(const TMXLayerInfo* layer) {
        const size_t cells = engine::tmxCellCount(layer->layerSize);
        if (layer->tiles == nullptr) return {};
        return std::vector<uint32_t>(layer->tiles, layer->tiles + cells);
    }

    test::TempDir dir;
    // Members are destroyed in reverse order, so this one must stay below `dir`: it then ends
    // while the folder object still exists.
    tmxtest::PoolDrain drain;
};

// Short names for the flip flags, which are ORed onto a gid: 3 | H is tile 3 flipped horizontally.
// Layers hand the flags out together with the id, so expected gids have to contain them.
constexpr uint32_t H = engine::TMXTileHorizontalFlag;
constexpr uint32_t V = engine::TMXTileVerticalFlag;
constexpr uint32_t D = engine::TMXTileDiagonalFlag;

// A 4 x 3 grid with empty cells, large ids and every combination of flips.
const std::vector<uint32_t> kGrid = {
    1,     2, 0,         3 | H,          //
    4 | V, 0, 5 | D,     6 | H | V | D,  //
    0,     7, 0x1ffffff, 8 | H | D,      //
};

// The same grid goes through each storage form and has to come back unchanged, flags and empty
// cells included. A new storage form belongs in this table and in the seeds of the fuzz test.
TEST_F(TMXMapInfoTest, EveryStorageFormReadsToTheSameGids) {
    const struct {
        const char* name;
        Storage storage;
    } cases[] = {
        {"tile elements", Storage::XML},
        {"csv", Storage::CSV},
        {"base64", Storage::BASE64},
        {"base64 and zlib", Storage::BASE64_ZLIB},
        {"base64 and gzip", Storage::BASE64_GZIP},
    };
    for (const auto& c : cases) {
        // Adds the case name to failure messages; without it a failure in the loop would not tell
        // which row it came from.
        SCOPED_TRACE(c.name);
        TMXMapInfo* info = read(tmxtest::mapDocument(
            4, 3, 32,
            tmxtest::layerElement("ground", 4, 3, tmxtest::dataElement(kGrid, c.storage, 4))));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getLayers().size(), 1u);
        EXPECT_EQ(gidsOf(info->getLayers()[0]), kGrid);
    }
}

TEST_F(TMXMapInfoTest, ReadsTheMapElement) {
    // The defaults are orthogonal, axis Y, index EVEN and side 0. Words are matched by exact case,
    // so "Isometric", "X" and "ODD" in the last row leave those defaults standing. A fractional
    // hexsidelength loses its fraction: 12.9 is read as 12.
    const struct {
        const char* name;
        const char* attributes;
        TMXOrientation orientation;
        engine::TMXStaggerAxis axis;
        engine::TMXStaggerIndex index;
        int hexSide;
    } cases[] = {
        {"defaults", "", TMXOrientation::ORTHO, engine::TMXStaggerAxis::Y,
         engine::TMXStaggerIndex::EVEN, 0},
        {"orthogonal", "orientation=\"orthogonal\"", TMXOrientation::ORTHO,
         engine::TMXStaggerAxis::Y, engine::TMXStaggerIndex::EVEN, 0},
        {"hexagonal",
         "orientation=\"hexagonal\" staggeraxis=\"x\" staggerindex=\"odd\" "
         "hexsidelength=\"12.9\"",
         TMXOrientation::HEX, engine::TMXStaggerAxis::X, engine::TMXStaggerIndex::ODD, 12},
        {"isometric", "orientation=\"isometric\"", TMXOrientation::ISO, engine::TMXStaggerAxis::Y,
         engine::TMXStaggerIndex::EVEN, 0},
        {"staggered", "orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"even\"",
         TMXOrientation::STAGGERED, engine::TMXStaggerAxis::Y, engine::TMXStaggerIndex::EVEN, 0},
        {"unknown words change nothing",
         "orientation=\"Isometric\" staggeraxis=\"X\" "
         "staggerindex=\"ODD\"",
         TMXOrientation::ORTHO, engine::TMXStaggerAxis::Y, engine::TMXStaggerIndex::EVEN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The map element closes itself, which shows that a map without layers or tilesets still
        // gives an info.
        TMXMapInfo* info = read(std::string("<map width=\"10\" height=\"8\" tilewidth=\"64\" "
                                            "tileheight=\"32\" ") +
                                c.attributes + "/>");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getOrientation(), c.orientation);
        EXPECT_EQ(info->getStaggerAxis(), c.axis);
        EXPECT_EQ(info->getStaggerIndex(), c.index);
        EXPECT_EQ(info->getHexSideLength(), c.hexSide);
        EXPECT_EQ(info->getMapSize().width, 10.0f);
        EXPECT_EQ(info->getMapSize().height, 8.0f);
        EXPECT_EQ(info->getTileSize().width, 64.0f);
        EXPECT_EQ(info->getTileSize().height, 32.0f);
    }
}

TEST_F(TMXMapInfoTest, ReadsLayerVisibilityOpacityAndOffset) {
    // Of the values tried, "0" and "false" hide a layer, while an empty or unknown word leaves it
    // visible. Opacity is scaled to 0 to 255 and cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    const struct {
        const char* attributes;
        bool visible;
        int opacity;
    } cases[] = {
        {"", true, 255},
        {" visible=\"0\"", false, 255},
        {" visible=\"false\"", false, 255},
        {" visible=\"\"", true, 255},
        {" visible=\"no\"", true, 255},
        {" opacity=\"0.5\"", true, 127},
        {" opacity=\"0\"", true, 0},
        {" opacity=\"1\"", true, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        TMXMapInfo* info = read(tmxtest::mapDocument(
            2, 1, 32,
            tmxtest::layerElement("l", 2, 1, tmxtest::dataElement({1, 1}, Storage::CSV, 2),
                                  std::string(c.attributes) + " x=\"2\" y=\"-1\"")));
        ASSERT_NE(info, nullptr);
        const TMXLayerInfo* layer = info->getLayers().at(0);
        EXPECT_EQ(layer->visible, c.visible);
        EXPECT_EQ(layer->opacity, c.opacity);
        // A layer's offset stays as written, here in tiles, and may be negative. The offset of an
        // object group is instead multiplied by the tile size, as a later test shows.
        EXPECT_EQ(layer->offset.x, 2.0f);
        EXPECT_EQ(layer->offset.y, -1.0f);
        EXPECT_EQ(layer->name, "l");
    }
}

// Files measure y downward from the top, objects are handed out with y upward from the bottom. The
// map is 10 * 32 = 320 high, so the reader has to subtract both the object's y and its height from
// 320.
TEST_F(TMXMapInfoTest, PlacesObjectsWithYUpward) {
    TMXMapInfo* info = read(tmxtest::mapDocument(10, 10, 32,
                                                 "<objectgroup name=\"holders\">\n"
                                                 " <object x=\"64\" y=\"32\" height=\"16\" "
                                                 "width=\"8\" rotation=\"45.5\"/>\n"
                                                 " <object id=\"7\" gid=\"3\" name=\"a\" "
                                                 "type=\"t\" x=\"0\" y=\"0\"/>\n"
                                                 "</objectgroup>\n"));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups().size(), 1u);
    const auto* group = info->getObjectGroups()[0];
    EXPECT_EQ(group->name, "holders");
    ASSERT_EQ(group->objects.size(), 2u);

    const ValueMap& first = group->objects[0].asValueMap();
    EXPECT_EQ(first.at("x"), Value(64.0f));
    // 320 - 32 - 16 = 272, which is the lower edge of the object.
    EXPECT_EQ(first.at("y"), Value(272.0f));
    EXPECT_EQ(first.at("width"), Value(8.0f));
    EXPECT_EQ(first.at("height"), Value(16.0f));
    EXPECT_EQ(first.at("rotation"), Value(45.5));
    // Keys of absent attributes are there, empty.
    for (const char* key : {"name", "type", "gid", "id", "properties"}) {
        // The count is asserted first because `at` throws on a missing key, which would hide which
        // key was absent.
        ASSERT_EQ(first.count(key), 1u) << key;
        EXPECT_EQ(first.at(key).asString(), "") << key;
    }

    const ValueMap& second = group->objects[1].asValueMap();
    // Without a height attribute nothing more is taken off: 320 - 0 = 320.
    EXPECT_EQ(second.at("y"), Value(320.0f));
    EXPECT_EQ(second.at("gid").asInt(), 3);
    EXPECT_EQ(second.at("id").asString(), "7");
    EXPECT_EQ(second.at("name").asString(), "a");
    EXPECT_EQ(second.at("type").asString(), "t");
}

TEST_F(TMXMapInfoTest, OffsetsGroupsAndTheirPolygons) {
    TMXMapInfo* info = read(tmxtest::mapDocument(
        10, 10, 32,
        "<objectgroup name=\"paths\" x=\"2\" y=\"1\">\n"
        " <object x=\"0\" y=\"0\"><polygon points=\"0,0 32,0 32,-16\"/></object>\n"
        " <object x=\"0\" y=\"0\"><polyline points=\"1,2  5 ,7\"/></object>\n"
        " <object x=\"0\" y=\"0\"><polygon points=\"\"/></object>\n"
        "</objectgroup>\n"));
    ASSERT_NE(info, nullptr);
    const auto* group = info->getObjectGroups().at(0);
    // The group's x and y count tiles: 2 * 32 = 64 and 1 * 32 = 32. This offset is then worked
    // into the objects and points below, so a user of the map must not add it a second time.
    EXPECT_EQ(group->positionOffset.x, 64.0f);
    EXPECT_EQ(group->positionOffset.y, 32.0f);

    const ValueMap& polygon = group->objects.at(0).asValueMap();
    EXPECT_EQ(polygon.at("x"), Value(64.0f));
    // The group's offset moves the object down in the file's sense before y is turned upward, so
    // it is subtracted: 320 - 32 = 288.
    EXPECT_EQ(polygon.at("y"), Value(320.0f - 32.0f));
    const auto& points = polygon.at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    // Points get the group's offset added but are not turned upward, unlike the object's own y.
    // The third point 32,-16 becomes 32 + 64 = 96 and -16 + 32 = 16.
    const int xs[] = {64, 96, 96};
    const int ys[] = {32, 32, 16};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].asValueMap().at("x"), Value(xs[i]));
        EXPECT_EQ(points[i].asValueMap().at("y"), Value(ys[i]));
    }

    // Two spaces in a row make a point without coordinates; a pair without
    // a comma has only its x.
    const ValueMap& polyline = group->objects.at(1).asValueMap();
    // The two shapes use different keys, "points" for a polygon and "polylinePoints" for a
    // polyline, so code that reads objects has to look for both.
    EXPECT_EQ(polyline.count("points"), 0u);
    const auto& line = polyline.at("polylinePoints").asValueVector();
    // Splitting "1,2  5 ,7" at each space gives four tokens: "1,2", an empty one, "5" and ",7". An
    // empty token still takes a place in the list, so later points keep their index.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line[0].asValueMap().at("y"), Value(2 + 32));
    EXPECT_TRUE(line[1].asValueMap().empty());
    EXPECT_EQ(line[2].asValueMap().at("x"), Value(5 + 64));
    EXPECT_EQ(line[2].asValueMap().count("y"), 0u);
    // In ",7" the x is present but empty and counts as 0, so only the offset remains: 0 + 64 = 64.
    // That differs from "5" above, where no y is stored at all.
    EXPECT_EQ(line[3].asValueMap().at("x"), Value(64));
    EXPECT_EQ(line[3].asValueMap().at("y"), Value(7 + 32));

    // An empty points attribute leaves the key out instead of storing an empty list, so readers
    // have to check for it.
    EXPECT_EQ(group->objects.at(2).asValueMap().count("points"), 0u);
}

// Each level is given the same property name twice to fix which one wins. Map, layer and group
// keep the first value; objects and tileset tiles keep the last. Changing how one level stores its
// properties can silently swap this.
TEST_F(TMXMapInfoTest, GathersPropertiesWhereTheyStand) {
    TMXMapInfo* info = read(
        "<map width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">\n"
        " <properties><property name=\"m\" value=\"first\"/>"
        "<property name=\"m\" value=\"second\"/><property name=\"empty\"/></properties>\n"
        " <tileset firstgid=\"5\" name=\"objects\" tilewidth=\"32\" tileheight=\"32\">\n"
        "  <tile id=\"0\"><image source=\"../art/tower_base.png\"/>"
        "<properties><property name=\"k\" value=\"1\"/><property name=\"k\" value=\"2\"/>"
        "</properties></tile>\n"
        "  <tile id=\"3\"><image source=\"plain.png\"/></tile>\n"
        " </tileset>\n"
        " <layer name=\"l\" width=\"2\" height=\"2\"><properties>"
        "<property name=\"engine_vertexz\" value=\"-5\"/><property name=\"engine_vertexz\" "
        "value=\"automatic\"/></properties><data encoding=\"csv\">1,2,3,4</data></layer>\n"
        " <objectgroup name=\"g\"><properties><property name=\"p\" value=\"a\"/>"
        "<property name=\"p\" value=\"b\"/></properties>\n"
        "  <object x=\"0\" y=\"0\"><properties><property name=\"o\" value=\"a\"/>"
        "<property name=\"o\" value=\"b\"/></properties></object>\n"
        " </objectgroup>\n"
        "</map>\n");
    ASSERT_NE(info, nullptr);

    EXPECT_EQ(info->getProperties().at("m").asString(), "first");
    // A property without a value attribute is kept with an empty string, not dropped.
    EXPECT_EQ(info->getProperties().at("empty").asString(), "");
    EXPECT_EQ(info->getLayers().at(0)->getProperties().at("engine_vertexz").asString(), "-5");
    EXPECT_EQ(info->getObjectGroups().at(0)->properties.at("p").asString(), "a");
    // An object's properties go into the same map as its x, y and name, so they share one set of
    // keys.
    EXPECT_EQ(info->getObjectGroups().at(0)->objects.at(0).asValueMap().at("o").asString(), "b");

    const auto& tiles = info->getTileProperties();
    // Tile properties are keyed by gid, the tileset's firstgid plus the tile's id: 5 + 0 = 5 for
    // the first tile and 5 + 3 = 8 for the second.
    ASSERT_EQ(tiles.count(5), 1u);
    const ValueMap& tower = tiles.at(5).asValueMap();
    EXPECT_EQ(tower.at("k").asString(), "2");
    // The image of this tile is named with a path, so its file name alone is stored among the
    // tile's properties under "sprite_frame".
    EXPECT_EQ(tower.at("sprite_frame").asString(), "tower_base.png");
    ASSERT_EQ(tiles.count(8), 1u);
    // The tile gets an entry even though it has no properties. Its image has no path, so it is
    // taken as the tileset's image below and adds no "sprite_frame".
    EXPECT_TRUE(tiles.at(8).asValueMap().empty());

    const auto* tileset = info->getTilesets().at(0);
    EXPECT_EQ(tileset->originSourceImage, "plain.png");
    EXPECT_EQ(tileset->sourceImage, dir.str() + "plain.png");
}

TEST_F(TMXMapInfoTest, ReadsTilesetsInlineAndFromFiles) {
    // The firstgid of 99 in this file is there to be overruled: a tileset file can serve many
    // maps, so the number has to come from the map that refers to it.
    dir.write("tilesets/walls.tsx",
              "<?xml version=\"1.0\"?>\n"
              "<tileset firstgid=\"99\" name=\"walls\" tilewidth=\"16\" tileheight=\"24\" "
              "spacing=\"2\" margin=\"1\">\n"
              " <tileoffset x=\"3\" y=\"-4\"/>\n"
              " <image source=\"walls.png\"/>\n"
              "</tileset>\n");
    TMXMapInfo* info = read(
        "<map width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">\n"
        " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"ground.png\"/></tileset>\n"
        " <tileset firstgid=\"10\" source=\"tilesets/walls.tsx\"/>\n"
        " <tileset firstgid=\"-3\" name=\"negative\"/>\n"
        " <tileset firstgid=\"20\" source=\"missing.tsx\"/>\n"
        " <tileset firstgid=\"30\" name=\"after\"/>\n"
        "</map>\n");
    ASSERT_NE(info, nullptr);
    const auto& tilesets = info->getTilesets();
    // Five tilesets are named but four arrive: the one whose file is missing is left out, and
    // reading goes on to "after". Indices in this list therefore need not match the order in the
    // file.
    ASSERT_EQ(tilesets.size(), 4u);
    EXPECT_EQ(tilesets[0]->name, "ground");
    EXPECT_EQ(tilesets[0]->firstGid, 1);

    EXPECT_EQ(tilesets[1]->name, "walls");
    // This is the map's number, not the 99 written in walls.tsx.
    EXPECT_EQ(tilesets[1]->firstGid, 10);
    EXPECT_EQ(tilesets[1]->tileSize.width, 16.0f);
    EXPECT_EQ(tilesets[1]->tileSize.height, 24.0f);
    EXPECT_EQ(tilesets[1]->spacing, 2);
    EXPECT_EQ(tilesets[1]->margin, 1);
    EXPECT_EQ(tilesets[1]->tileOffset.x, 3.0f);
    EXPECT_EQ(tilesets[1]->tileOffset.y, -4.0f);
    // Images are found beside the map file, wherever the tileset file is.
    EXPECT_EQ(tilesets[1]->sourceImage, dir.str() + "walls.png");

    // A negative firstgid is raised to 0.
    EXPECT_EQ(tilesets[2]->firstGid, 0);
    EXPECT_EQ(tilesets[3]->name, "after");
    EXPECT_EQ(tilesets[3]->firstGid, 30);
}

TEST_F(TMXMapInfoTest, TilesetFilesThatReferToThemselvesEnd) {
    // The file names itself, so a reader that followed references without end would never return
    // from create.
    dir.write("loop.tsx", "<tileset firstgid=\"1\" source=\"loop.tsx\"/>");
    // The "./" spells the same file in another way, so a plain comparison of the two names would
    // not notice the repeat.
    dir.write("deeper.tsx", "<tileset firstgid=\"1\" source=\"./deeper.tsx\"/>");
    TMXMapInfo* info = read(
        "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">\n"
        " <tileset firstgid=\"1\" source=\"loop.tsx\"/>\n"
        " <tileset firstgid=\"1\" source=\"deeper.tsx\"/>\n"
        " <tileset firstgid=\"7\" name=\"real\"/>\n"
        "</map>\n");
    ASSERT_NE(info, nullptr);
    // Neither loop adds a tileset, and both leave the reader able to take the real one after them.
    ASSERT_EQ(info->getTilesets().size(), 1u);
    EXPECT_EQ(info->getTilesets()[0]->firstGid, 7);
}

TEST_F(TMXMapInfoTest, FindsTileRectanglesInTheTilesetImage) {
    engine::TMXTilesetInfo tileset;
    tileset.firstGid = 5;
    tileset.tileSize = engine::Size(32, 32);
    tileset.spacing = 2;
    tileset.margin = 1;
    tileset.imageSize = engine::Size(100, 100);
    // One column step is 32 + 2 = 34, so columns start at 1 and 35. A third would start at 69 and
    // end at 101, past the 100 wide image, so a row holds two tiles. Gid 8 is tile 8 - 5 = 3:
    // column 3 % 2 = 1 and row 3 / 2 = 1, hence 35, 35.
    const struct {
        const char* name;
        uint32_t gid;
        float x, y;
    } cases[] = {
        {"first tile", 5, 1, 1},
        {"second column", 6, 35, 1},
        {"second row", 8, 35, 35},
        {"flip bits are ignored", 8 | H | V | D, 35, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Rect rect = tileset.getRectForGID(c.gid);
        EXPECT_EQ(rect.origin.x, c.x);
        EXPECT_EQ(rect.origin.y, c.y);
        EXPECT_EQ(rect.size.width, 32.0f);
        EXPECT_EQ(rect.size.height, 32.0f);
    }

    // Before the image is loaded there is no column count: every tile is in
    // row 0.
    tileset.imageSize = engine::Size::ZERO;
    // Tile 3 simply moves three steps to the right: 1 + 3 * 34 = 103.
    EXPECT_EQ(tileset.getRectForGID(8).origin.x, 1.0f + 3 * 34.0f);
    EXPECT_EQ(tileset.getRectForGID(8).origin.y, 1.0f);
    // A degenerate tile size does not divide by zero.
    tileset.tileSize = engine::Size(-2, 0);
    // A width of -2 plus the spacing of 2 makes a column step of 0. The image size is set again so
    // that this zero step, and not the missing image, is what the call meets.
    tileset.imageSize = engine::Size(100, 100);
    EXPECT_EQ(tileset.getRectForGID(6).origin.y, 1.0f);
}

TEST_F(TMXMapInfoTest, EncodingBitsGatherOverTheFile) {
    // The first layer is base64, so the second layer's csv text is taken for
    // base64 too: its gids are not read as written.
    TMXMapInfo* info = read(tmxtest::mapDocument(
        2, 1, 32,
        tmxtest::layerElement("b", 2, 1, tmxtest::dataElement({1, 2}, Storage::BASE64, 2)) +
            tmxtest::layerElement("c", 2, 1, tmxtest::dataElement({3, 4}, Storage::CSV, 2))));
    ASSERT_NE(info, nullptr);
    // Both bits are set at the end, which shows that a later data element adds its bit without
    // removing those from before.
    EXPECT_EQ(info->getLayerAttribs(), engine::TMXLayerAttribNone | engine::TMXLayerAttribBase64 |
                                           engine::TMXLayerAttribCSV);
    EXPECT_EQ(gidsOf(info->getLayers().at(0)), (std::vector<uint32_t>{1, 2}));
    // What the wrongly decoded text yields is left open; the test fixes just that it is not 3 and
    // 4. Maps that mix forms in this order cannot be relied on.
    EXPECT_NE(gidsOf(info->getLayers().at(1)), (std::vector<uint32_t>{3, 4}));
}

// Damaged data never leaves a layer with fewer gids than cells, and never
// reads past what was decoded.
TEST_F(TMXMapInfoTest, SurvivesDamagedLayerData) {
    // Sixteen bytes make 24 base64 digits. The case that keeps 12 of them decodes to 9 bytes: gids
    // 1 and 2 plus one byte of the third. That lone byte is 3, but the expected list has 0 there,
    // so a gid cut in two is dropped, not half read.
    const std::string base64 = tmxtest::base64Encode(tmxtest::littleEndianBytes({1, 2, 3, 4}));
    const std::string zlib = tmxtest::base64Encode(
        tmxtest::deflateBytes(tmxtest::littleEndianBytes({1, 2, 3, 4}), false));
    // Six bytes are the two bytes of zlib header and the start of the data, so the inflater begins
    // normally and then runs out of input.
    const std::string truncatedZlib = tmxtest::base64Encode(
        tmxtest::deflateBytes(tmxtest::littleEndianBytes({1, 2, 3, 4}), false).substr(0, 6));
    // A small stream that inflates far past the 16 bytes the layer holds.
    const std::string bomb = tmxtest::base64Encode(tmxtest::deflateBytes(
        tmxtest::littleEndianBytes({1, 2, 3, 4}) + std::string(1 << 20, '\0'), true));
    const struct {
        const char* name;
        std::string data;
        // False means that `tiles` is null: the data could not be decoded at all. Data that
        // decodes but is too short still gives a full array, with 0 in the remaining cells.
        bool hasGids;
        // Left empty beside a true hasGids, this means the contents are not checked. That is the
        // case for "zstd", where the compressed bytes themselves are taken for gids.
        std::vector<uint32_t> gids;
    } cases[] = {
        {"base64 cut inside a gid",
         "<data encoding=\"base64\">" + base64.substr(0, 12) + "</data>",
         true,
         {1, 2, 0, 0}},
        {"'=' after a single digit", "<data encoding=\"base64\">AQAAA=</data>", false, {}},
        {"compressed data cut short",
         "<data encoding=\"base64\" compression=\"zlib\">" + truncatedZlib + "</data>",
         false,
         {}},
        {"compressed data running on past the layer keeps the layer's cells",
         "<data encoding=\"base64\" compression=\"gzip\">" + bomb + "</data>",
         true,
         {1, 2, 3, 4}},
        {"plain base64 said to be gzip",
         "<data encoding=\"base64\" compression=\"gzip\">" + base64 + "</data>",
         false,
         {}},
        {"unknown compression is read as plain",
         "<data encoding=\"base64\" compression=\"lzma\">" + base64 + "</data>",
         true,
         {1, 2, 3, 4}},
        {"zlib with an unknown compression name",
         "<data encoding=\"base64\" compression=\"zstd\">" + zlib + "</data>",
         true,
         {}},
        {"too few csv gids", "<data encoding=\"csv\">7,8,\n9</data>", true, {7, 8, 9, 0}},
        {"too many csv gids", "<data encoding=\"csv\">1,2,3,4,5,6</data>", true, {1, 2, 3, 4}},
        {"empty csv tokens", "<data encoding=\"csv\">1,,x,4\n\n</data>", true, {1, 0, 0, 4}},
        {"too many tile elements",
         "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"4\"/>"
         "<tile gid=\"5\"/></data>",
         true,
         {1, 2, 3, 4}},
        {"unknown encoding", "<data encoding=\"hex\">01020304</data>", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMXMapInfo* info =
            read(tmxtest::mapDocument(2, 2, 32, tmxtest::layerElement("l", 2, 2, c.data)));
        ASSERT_NE(info, nullptr);
        const TMXLayerInfo* layer = info->getLayers().at(0);
        // Null or not is checked for each row; the gids are compared just where the row lists
        // them.
        EXPECT_EQ(layer->tiles != nullptr, c.hasGids);
        if (c.hasGids && !c.gids.empty()) {
            EXPECT_EQ(gidsOf(layer), c.gids);
        }
    }
}

// Both layers use base64, since the encoding bits are shared over the file and a csv layer would
// fail here for another reason.
TEST_F(TMXMapInfoTest, ABadLayerDoesNotSpillIntoTheNext) {
    TMXMapInfo* info = read(tmxtest::mapDocument(
        2, 1, 32,
        tmxtest::layerElement("bad", 2, 1, "<data encoding=\"base64\">AQAAA=</data>") +
            tmxtest::layerElement("good", 2, 1, tmxtest::dataElement({5, 6}, Storage::BASE64, 2))));
    ASSERT_NE(info, nullptr);
    // The failed layer stays in the list without gids, so the next one keeps its index 1 and code
    // that walks the layers has to expect null tiles.
    EXPECT_EQ(info->getLayers().at(0)->tiles, nullptr);
    EXPECT_EQ(gidsOf(info->getLayers().at(1)), (std::vector<uint32_t>{5, 6}));
}

TEST_F(TMXMapInfoTest, IgnoresElementsOutOfPlace) {
    // Each document is well-formed XML, so a non-null info is required. The elements stand where
    // the tileset, group, object or layer they belong to has not been opened, or carry numbers far
    // outside the range of an int. For instance, a tile's key is firstgid plus id, and 2147483647
    // + 2147483647 does not fit in one.
    const struct {
        const char* name;
        const char* document;
    } cases[] = {
        {"image before any tileset", "<map><image source=\"a/b.png\"/></map>"},
        {"tile offset before any tileset", "<map><tileoffset x=\"1\"/></map>"},
        {"tileset tile before any tileset",
         "<map><tile id=\"1\"><property name=\"a\" value=\"b\"/></tile></map>"},
        {"object before any group",
         "<map><object x=\"1\"><polygon points=\"1,1\"/></object></map>"},
        {"polygon before any object",
         "<map><objectgroup><polyline points=\"1,1\"/>"
         "<property name=\"a\"/></objectgroup></map>"},
        {"data before any layer",
         "<map><data encoding=\"csv\">1,2</data><data/>"
         "<data encoding=\"base64\">AAAA</data></map>"},
        {"layer tile before its data",
         "<map><layer width=\"2\" height=\"2\"><tile gid=\"3\"/></layer></map>"},
        {"a tileset's own image with a path",
         "<map><tileset firstgid=\"1\"><image source=\"dir/sheet.png\"/></tileset></map>"},
        {"absurd sizes",
         "<map width=\"1e30\" height=\"nan\"><layer width=\"1e20\" "
         "height=\"1e20\" opacity=\"1e30\"><data/></layer>"
         "<layer width=\"-4\" height=\"3\"><data encoding=\"csv\">1</data></layer>"
         "</map>"},
        {"absurd ids",
         "<map><tileset firstgid=\"2147483647\"/><tile id=\"2147483647\"/>"
         "<objectgroup x=\"1e30\"><object x=\"1\"><polygon points=\"2147483647,"
         "2147483647\"/></object></objectgroup></map>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the info contains is not fixed here; the test asks that reading ends and that the
        // rest of a map is not lost over one stray element.
        EXPECT_NE(read(c.document), nullptr);
    }
}

// A file that is missing, empty or not well-formed XML gives null, so callers have to check the
// result of create. This is the counterpart of the test above, where the XML is sound and just its
// content is odd.
TEST_F(TMXMapInfoTest, RefusesFilesThatCannotBeRead) {
    EXPECT_EQ(TMXMapInfo::create(dir.str() + "absent.tmx"), nullptr);
    EXPECT_EQ(TMXMapInfo::create(""), nullptr);
    EXPECT_EQ(read(""), nullptr);
    // The layer is never closed. Although the map element was opened properly, no partly filled
    // info is handed out.
    EXPECT_EQ(read("<map><layer></map>"), nullptr);
    EXPECT_EQ(read("not xml at all"), nullptr);
}

}  // namespace
