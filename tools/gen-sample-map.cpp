// Writes the sample bundle's tile map: sample-tiles.png (a tileset of five
// 16 x 16 tiles in one row: water, sand, grass, stone path and a tree on a
// clear ground) and sample-map.tmx (an orthogonal 10 x 6 map of a small
// island, with a "ground" layer and a "trees" layer above it, both in CSV).
// The tiles are drawn a pixel a point and written, with the map's pixel
// figures, at the game's two pixels a point.
//
//   g++ -std=c++20 tools/gen-sample-map.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-sample-map && /tmp/gen-sample-map bundle/maps

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-sample-map";
constexpr int kTile = 16;
constexpr int kTileCount = 5;
constexpr int kMapWidth = 10;
constexpr int kMapHeight = 6;

// Gids of the tileset (first gid 1); 0 is an empty cell.
enum Gid { kEmpty = 0, kWater = 1, kSand = 2, kGrass = 3, kPath = 4, kTree = 5 };

// Rows top first, as the map file stores them.
constexpr char kGround[kMapHeight][kMapWidth + 1] = {
    "WWWWWWWWWW",  //
    "WSSSSSSSWW",  //
    "WSGGGPGGSW",  //
    "WSGPPPGGSW",  //
    "WWSSSSSSSW",  //
    "WWWWWWWWWW",
};
constexpr char kTrees[kMapHeight][kMapWidth + 1] = {
    "..........",  //
    "..........",  //
    "..T....T..",  //
    "......T...",  //
    "..........",  //
    "..........",
};

[[noreturn]] void fail(const std::string& what) { png_writer::fail(kTool, what.c_str()); }

using pixel_art::Rgba;
using pixel_art::shade;
using pixel_art::speckle;

// The colour of pixel (x, y) of tile `gid`; x right, y down.
Rgba tilePixel(int gid, int x, int y) {
    const double s = speckle(x, y, gid);
    switch (gid) {
        case kWater: {
            const bool wave = (y + int(2 * std::sin(x * 0.8))) % 6 == 0;
            return wave ? Rgba{0.45, 0.7, 0.95, 1} : shade(Rgba{0.15, 0.4, 0.75, 1}, 0.95 + 0.1 * s);
        }
        case kSand:
            return shade(Rgba{0.9, 0.8, 0.55, 1}, 0.9 + 0.15 * s);
        case kGrass:
            return shade(Rgba{0.3, 0.65, 0.25, 1}, 0.85 + 0.25 * s);
        case kPath: {
            const bool joint = x % 8 == 0 || (y % 8 == 0);
            return joint ? Rgba{0.35, 0.33, 0.3, 1} : shade(Rgba{0.65, 0.62, 0.58, 1}, 0.9 + 0.15 * s);
        }
        case kTree: {
            const double cx = x + 0.5 - 8, cy = y + 0.5 - 6;
            if (cx * cx + cy * cy < 36) return shade(Rgba{0.1, 0.45, 0.15, 1}, 0.8 + 0.3 * s);
            if (x >= 7 && x < 9 && y >= 11 && y < 15) return Rgba{0.45, 0.28, 0.12, 1};
            return Rgba{0, 0, 0, 0};
        }
        default:
            return Rgba{0, 0, 0, 0};
    }
}

png_writer::Bytes tilesetPixels() {
    const int width = kTile * kTileCount;
    png_writer::Bytes rgba(size_t(width) * kTile * 4, 0);
    for (int gid = 1; gid <= kTileCount; ++gid) {
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const Rgba c = tilePixel(gid, x, y);
                unsigned char* p = &rgba[(size_t(y) * width + size_t((gid - 1) * kTile + x)) * 4];
                p[0] = pixel_art::channelByte(c.r);
                p[1] = pixel_art::channelByte(c.g);
                p[2] = pixel_art::channelByte(c.b);
                p[3] = pixel_art::channelByte(c.a);
            }
        }
    }
    return rgba;
}

int gidOf(char cell) {
    switch (cell) {
        case 'W': return kWater;
        case 'S': return kSand;
        case 'G': return kGrass;
        case 'P': return kPath;
        case 'T': return kTree;
        default: return kEmpty;
    }
}

std::string csvLayer(const char* name, const char (&cells)[kMapHeight][kMapWidth + 1]) {
    std::string xml = " <layer name=\"" + std::string(name) + "\" width=\"" +
                      std::to_string(kMapWidth) + "\" height=\"" + std::to_string(kMapHeight) +
                      "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kMapHeight; ++row) {
        for (int column = 0; column < kMapWidth; ++column) {
            xml += std::to_string(gidOf(cells[row][column]));
            if (row + 1 < kMapHeight || column + 1 < kMapWidth) xml += ",";
        }
        xml += "\n";
    }
    // The closing tag starts its own line: text after the last newline would
    // be read as one more cell.
    return xml + "</data>\n </layer>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen-sample-map OUTPUT_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";

    const png_writer::Bytes png =
        png_writer::encodeArt(tilesetPixels(), kTile * kTileCount, kTile);
    png_writer::writeFile(kTool, directory + "sample-tiles.png", png.data(), png.size());

    // The map file's figures are the image's pixels.
    const int tile = kTile * png_writer::kPixelsPerPoint;
    const int imageWidth = tile * kTileCount;
    const std::string size = "tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" +
                             std::to_string(tile) + "\"";
    std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" "
                      "width=\"" + std::to_string(kMapWidth) + "\" height=\"" +
                      std::to_string(kMapHeight) + "\" " + size + ">\n";
    tmx += " <tileset firstgid=\"1\" name=\"sample-tiles\" " + size + ">\n";
    tmx += "  <image source=\"sample-tiles.png\" width=\"" + std::to_string(imageWidth) +
           "\" height=\"" + std::to_string(tile) + "\"/>\n </tileset>\n";
    tmx += csvLayer("ground", kGround);
    tmx += csvLayer("trees", kTrees);
    tmx += "</map>\n";
    png_writer::writeFile(kTool, directory + "sample-map.tmx", tmx.data(), tmx.size());
    return 0;
}
