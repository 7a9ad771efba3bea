#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/AutoreleasePool.h"

// Helpers that write tile maps in every storage form the reader accepts.
namespace tmxtest {

inline std::string littleEndianBytes(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(gid >> shift));
    }
    return bytes;
}

inline std::string base64Encode(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                               (uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                               uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t group = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (rest == 2) group |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

// zlib (window bits 15) or gzip (15 + 16) deflate of `bytes`.
inline std::string deflateBytes(const std::string& bytes, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8,
                 Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

enum class Storage { XML, CSV, BASE64, BASE64_ZLIB, BASE64_GZIP };

// A layer's <data> element holding `gids` in the given form.
inline std::string dataElement(const std::vector<uint32_t>& gids, Storage storage, size_t columns) {
    std::string text;
    switch (storage) {
        case Storage::XML:
            text = "<data>\n";
            for (uint32_t gid : gids) text += "  <tile gid=\"" + std::to_string(gid) + "\"/>\n";
            return text + "</data>";
        case Storage::CSV:
            text = "<data encoding=\"csv\">\n";
            for (size_t i = 0; i < gids.size(); ++i) {
                text += std::to_string(gids[i]);
                if (i + 1 < gids.size()) text += ",";
                if ((i + 1) % columns == 0) text += "\n";
            }
            return text + "</data>";
        case Storage::BASE64:
            return "<data encoding=\"base64\">\n   " + base64Encode(littleEndianBytes(gids)) +
                   "\n  </data>";
        case Storage::BASE64_ZLIB:
            return "<data encoding=\"base64\" compression=\"zlib\">" +
                   base64Encode(deflateBytes(littleEndianBytes(gids), false)) + "</data>";
        case Storage::BASE64_GZIP:
            return "<data encoding=\"base64\" compression=\"gzip\">" +
                   base64Encode(deflateBytes(littleEndianBytes(gids), true)) + "</data>";
    }
    return text;
}

inline std::string layerElement(const std::string& name, int width, int height,
                                const std::string& data, const std::string& extra = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"" + extra + ">" + data + "</layer>\n";
}

// An orthogonal map of `width` x `height` cells of `tile` pixels with one
// inline tileset (first gid 1) and the given body.
inline std::string mapDocument(int width, int height, int tile, const std::string& body,
                               const std::string& mapAttributes = "") {
    const std::string t = std::to_string(tile);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" + t +
           "\" tileheight=\"" + t + "\"" + mapAttributes +
           ">\n"
           " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"" +
           t + "\" tileheight=\"" + t +
           "\">\n"
           "  <image source=\"ground.png\" width=\"256\" height=\"256\"/>\n"
           " </tileset>\n" +
           body + "</map>\n";
}

// A tileset image of `columns` x `rows` square tiles of `tile` pixels, RGBA,
// rows top first. `colour(id, x, y)` is the texel (x, y) of tile `id`
// (numbered row by row from the top left), x and y within the tile.
template <typename Colour>
std::string tilesetPng(int columns, int rows, int tile, Colour colour) {
    render_test::Bytes pixels;
    for (int y = 0; y < rows * tile; ++y) {
        for (int x = 0; x < columns * tile; ++x) {
            const render_test::Pixel p =
                colour((y / tile) * columns + x / tile, x % tile, y % tile);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    }
    const render_test::Bytes png = render_test::makePng(
        uint32_t(columns * tile), uint32_t(rows * tile), 6 /* RGBA */, 8, pixels);
    return std::string(png.begin(), png.end());
}

// Gives back the autoreleased objects of a test when it ends.
struct PoolDrain {
    ~PoolDrain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

}  // namespace tmxtest
