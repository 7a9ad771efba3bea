// A bounded, deterministic mutation test of the tile-map reader: valid maps
// in every storage form are damaged in many small ways and read back. The
// reader must neither crash nor touch memory it does not own (the sanitizer
// build catches that), and every layer it returns must hold exactly one gid
// per cell. VELMORA_FUZZ_ITERATIONS raises the number of rounds for a longer
// local run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/2d/TMXMapInfo.h"
#include "tests/engine/2d/TMXTestMaps.h"
#include "tests/support/TempDir.h"

namespace {

using tmxtest::Storage;

// Twelve gids fill the 4 x 3 layers below. Cells of 0 and ids carrying a flip flag are mixed in,
// so reading a seed back covers those values too.
const std::vector<uint32_t> kGids = {
    1, 2, 0, 3 | engine::TMXTileHorizontalFlag, 4, 0, 5 | engine::TMXTileDiagonalFlag, 6,
    0, 7, 8, 9 | engine::TMXTileVerticalFlag};

// Gives one intact map for each of the five storage forms. Around the two layers stand an inline
// and an outside tileset, properties on several levels and both kinds of point list, so that a
// random edit has many sorts of element to land in.
std::vector<std::string> seedMaps() {
    std::vector<std::string> maps;
    const std::string objects =
        "<objectgroup name=\"g\" x=\"1\" y=\"2\"><properties><property name=\"p\" value=\"v\"/>"
        "</properties><object id=\"1\" gid=\"2\" x=\"64\" y=\"32\" width=\"16\" height=\"16\">"
        "<properties><property name=\"o\" value=\"1\"/></properties>"
        "<polygon points=\"0,0 32,0 32,-16\"/></object>"
        "<object x=\"1\" y=\"1\"><polyline points=\"1,2 3,4\"/></object></objectgroup>\n";
    const std::string tiles =
        "<tileset firstgid=\"20\" name=\"objs\" tilewidth=\"32\" tileheight=\"32\" spacing=\"2\" "
        "margin=\"1\"><tileoffset x=\"1\" y=\"2\"/><tile id=\"0\"><image source=\"a/b.png\"/>"
        "<properties><property name=\"k\" value=\"v\"/></properties></tile></tileset>\n"
        "<tileset firstgid=\"40\" source=\"ext.tsx\"/>\n";
    for (Storage storage : {Storage::XML, Storage::CSV, Storage::BASE64, Storage::BASE64_ZLIB,
                            Storage::BASE64_GZIP}) {
        // Both layers share one storage form because encoding bits gather over the whole file: a
        // csv layer after a base64 one would not read back as kGids.
        maps.push_back(tmxtest::mapDocument(
            4, 3, 32,
            tiles +
                tmxtest::layerElement("a", 4, 3, tmxtest::dataElement(kGids, storage, 4),
                                      " opacity=\"0.5\" visible=\"1\"") +
                tmxtest::layerElement("b", 4, 3, tmxtest::dataElement(kGids, storage, 4)) + objects,
            " staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"8\""));
    }
    return maps;
}

// Fragments that steer mutations toward the reader's own choices.
const char* const kTokens[] = {
    "<",
    ">",
    "/>",
    "</data>",
    "<data>",
    "=",
    "\"",
    " ",
    ",",
    "\n",
    "encoding=\"base64\"",
    "encoding=\"csv\"",
    "compression=\"zlib\"",
    "compression=\"gzip\"",
    "<tile gid=\"1\"/>",
    "<layer width=\"3\" height=\"3\">",
    "</layer>",
    "<object x=\"1\"/>",
    "<polygon points=\"1,2 3\"/>",
    "<tileset firstgid=\"1\" source=\"ext.tsx\"/>",
    "<image source=\"x/y.png\"/>",
    "<property name=\"a\" value=\"b\"/>",
    "-1",
    "0",
    "4294967295",
    "2147483648",
    "1e30",
    "nan",
    "-0.5",
    "AAAA",
    "====",
    "eJw=",
    "H4sI",
};

// Applies one to four random edits to a copy, leaving the seed intact for later rounds. The
// choices come from `random`, whose state each call moves on, so a given round is reached again by
// running the ones before it.
std::string mutate(const std::string& input, std::mt19937& random) {
    std::string text = input;
    const int edits = 1 + static_cast<int>(random() % 4);
    // An edit can erase the whole text or cut it to length 0; stopping there keeps the modulo by
    // text.size() below from dividing by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = random() % text.size();
        switch (random() % 6) {
            case 0:  // flip a bit
                text[at] = static_cast<char>(text[at] ^ (1 << (random() % 8)));
                break;
            case 1:  // delete a run
                // erase, like substr further down, shortens a run that would pass the end, so `at`
                // may be the last byte.
                text.erase(at, 1 + random() % 16);
                break;
            case 2:  // insert a token
                text.insert(at, kTokens[random() % (sizeof(kTokens) / sizeof(kTokens[0]))]);
                break;
            case 3:  // duplicate a run elsewhere
                text.insert(random() % text.size(), text.substr(at, 1 + random() % 32));
                break;
            case 4:  // cut the file short
                text.resize(at);
                break;
            default:  // replace a digit
                // A digit stays a digit, so sizes, ids and gids change value while still reading
                // as numbers. Another byte becomes an arbitrary one, which may be unprintable or
                // zero.
                if (text[at] >= '0' && text[at] <= '9') {
                    text[at] = static_cast<char>('0' + random() % 10);
                } else {
                    text[at] = static_cast<char>(random() % 256);
                }
                break;
        }
    }
    return text;
}

// Touches everything a map info hands out, so that the sanitizer sees any
// array shorter than it claims.
void walk(const engine::TMXMapInfo& info) {
    uint64_t sum = 0;
    for (const engine::TMXLayerInfo* layer : info.getLayers()) {
        // A failed ASSERT returns from walk alone; a caller that wants to stop has to ask
        // HasFatalFailure.
        ASSERT_NE(layer, nullptr);
        // Null tiles are an allowed outcome for data that could not be decoded. Once tiles exist,
        // there must be at least one cell and each one must be readable.
        if (layer->tiles == nullptr) continue;
        const size_t cells = engine::tmxCellCount(layer->layerSize);
        ASSERT_GT(cells, 0u);
        for (size_t i = 0; i < cells; ++i) sum += layer->tiles[i];
    }
    for (const engine::TMXTilesetInfo* tileset : info.getTilesets()) {
        for (uint32_t gid : kGids)
            sum += static_cast<uint64_t>(tileset->getRectForGID(gid).origin.x);
    }
    for (const engine::TMXObjectGroup* group : info.getObjectGroups()) {
        for (const engine::Value& object : group->objects) sum += object.asValueMap().size();
    }
    (void)sum;
}

int iterations() {
    const char* text = std::getenv("VELMORA_FUZZ_ITERATIONS");
    // atoi gives 0 for text that is no number, so an unset variable, "abc", "0" and "-5" all end
    // up at 1500 rounds.
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 1500;
}

TEST(TMXMapInfoFuzzTest, DamagedMapsAreReadSafely) {
    test::TempDir dir;
    tmxtest::PoolDrain drain;
    const std::vector<std::string> seeds = seedMaps();
    const std::string tileset =
        "<tileset firstgid=\"3\" name=\"ext\" tilewidth=\"16\" tileheight=\"16\">"
        "<image source=\"ext.png\"/></tileset>";
    // Nothing is put between the two parts, so dir.str() has to end in a separator.
    const std::string mapPath = dir.str() + "map.tmx";

    // Every seed reads as written.
    dir.write("ext.tsx", tileset);
    for (const std::string& seed : seeds) {
        dir.write("map.tmx", seed);
        engine::TMXMapInfo* info = engine::TMXMapInfo::create(mapPath);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getLayers().size(), 2u);
        // Checking the second layer also shows that nothing left over from the first disturbs it.
        // The 12 below is 4 x 3 cells.
        const engine::TMXLayerInfo* layer = info->getLayers()[1];
        ASSERT_NE(layer->tiles, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(layer->tiles, layer->tiles + 12), kGids);
    }

    // With a fixed seed mt19937 yields the same numbers on each run, so a failure comes back at
    // the same round.
    std::mt19937 random(20240611u);
    const int rounds = iterations();
    for (int round = 0; round < rounds; ++round) {
        // The seeds take turns: with five of them, round 7 damages seed 2, the plain base64 map.
        dir.write("map.tmx", mutate(seeds[round % seeds.size()], random));
        // A damaged tileset file stays in place for eight rounds and is then made anew from the
        // intact text, so one damaged tileset meets several damaged maps.
        if (round % 8 == 0) dir.write("ext.tsx", mutate(tileset, random));
        // Null is a proper answer here, as an edit can leave text that is no longer well-formed
        // XML.
        if (engine::TMXMapInfo* info = engine::TMXMapInfo::create(mapPath)) {
            walk(*info);
        }
        // Clearing at rounds 0, 64, 128 and so on bounds what piles up over a long run. It has to
        // follow walk, since info must not be used afterwards.
        if (round % 64 == 0) engine::PoolManager::getInstance()->getCurrentPool()->clear();
        if (HasFatalFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

// Damage inside compressed data, where the inflater rather than the XML
// reader meets it.
TEST(TMXMapInfoFuzzTest, DamagedCompressedStreamsAreRefused) {
    test::TempDir dir;
    tmxtest::PoolDrain drain;
    std::mt19937 random(7u);
    const std::string mapPath = dir.str() + "map.tmx";
    // A third of the usual rounds, 500 by default, split evenly between gzip and zlib.
    for (int round = 0; round < iterations() / 3; ++round) {
        const bool gzip = round % 2 == 0;
        std::string stream = tmxtest::deflateBytes(tmxtest::littleEndianBytes(kGids), gzip);
        // The edits come before the base64 step, so the XML and the base64 text stay well formed
        // and the map itself must still load. That is why a null info is a failure here, unlike in
        // the test above.
        stream = mutate(stream, random);
        const std::string data = std::string("<data encoding=\"base64\" compression=\"") +
                                 (gzip ? "gzip" : "zlib") + "\">" + tmxtest::base64Encode(stream) +
                                 "</data>";
        dir.write("map.tmx",
                  tmxtest::mapDocument(4, 3, 32, tmxtest::layerElement("l", 4, 3, data)));
        engine::TMXMapInfo* info = engine::TMXMapInfo::create(mapPath);
        ASSERT_NE(info, nullptr);
        walk(*info);
        if (round % 64 == 0) engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

}  // namespace
