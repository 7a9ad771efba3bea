// The PNG writer the data generators in tools/ share: encodes 8-bit RGBA
// pixels with libpng, pads a file to an exact length with a text chunk,
// enlarges art drawn one pixel a point to the game's scale, writes whole
// files and prints bytes as a C++ array initialiser. Header only, so that
// each tool still builds with one g++ command.
#pragma once

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace png_writer {

using Bytes = std::vector<unsigned char>;

// The game shows its art at two pixels a point (the content scale it sets at
// start-up). The generators draw one pixel a point and write each picture
// enlarged by this factor; a picture drawn at the game's scale already is
// written as it is.
inline constexpr int kPixelsPerPoint = 2;

[[noreturn]] inline void fail(const char* tool, const char* what) {
    std::fprintf(stderr, "%s: %s\n", tool, what);
    std::exit(1);
}

namespace detail {

inline void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void flush(png_structp) {}

}  // namespace detail

// `rgba` holds width x height pixels, rows top first. A non-empty comment
// goes into an uncompressed "Comment" text chunk.
inline Bytes encode(const Bytes& rgba, int width, int height, const std::string& comment) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        fail("png-writer", "libpng failed");
    }
    png_set_write_fn(png, &out, detail::append, detail::flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    std::string key = "Comment";
    std::string value = comment;
    if (!comment.empty()) {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = key.data();
        text.text = value.data();
        text.text_length = value.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba.data()) + size_t(y) * size_t(width) * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// `rgba` (width x height pixels) with each pixel repeated `factor` times
// across and down: nearest neighbour, so the picture looks the same at its
// point size.
inline Bytes enlarge(const Bytes& rgba, int width, int height, int factor) {
    if (factor <= 1) return rgba;
    const size_t outWidth = size_t(width) * size_t(factor);
    Bytes out(outWidth * size_t(height) * size_t(factor) * 4);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = out.data() + size_t(y) * size_t(factor) * outWidth * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int k = 0; k < factor; ++k) {
                std::copy(pixel, pixel + 4, row + (size_t(x) * size_t(factor) + size_t(k)) * 4);
            }
        }
        for (int k = 1; k < factor; ++k) {
            std::copy(row, row + outWidth * 4, row + size_t(k) * outWidth * 4);
        }
    }
    return out;
}

// Art drawn at `drawnPixelsPerPoint` (1 or kPixelsPerPoint), `width` x
// `height` pixels as drawn, encoded at the game's scale.
inline Bytes encodeArt(const Bytes& rgba, int width, int height, int drawnPixelsPerPoint = 1) {
    const int factor = kPixelsPerPoint / drawnPixelsPerPoint;
    return encode(enlarge(rgba, width, height, factor), width * factor, height * factor, "");
}

// The image encoded to exactly `fileLength` bytes: a comment made of
// `padText` repeated fills what the pixels leave. Exits when the pixels alone
// do not fit.
inline Bytes encodePadded(const char* tool, const Bytes& rgba, int width, int height,
                          size_t fileLength, const std::string& padText) {
    const size_t bare = encode(rgba, width, height, "").size();
    // A text chunk costs 12 bytes of framing, the key and its terminator.
    const size_t overhead = 12 + std::string("Comment").size() + 1;
    if (bare + overhead + 1 > fileLength) {
        std::fprintf(stderr, "%s: bare image: %zu bytes\n", tool, bare);
        fail(tool, "the image does not fit the declared length");
    }
    std::string pad = padText;
    const size_t padLength = fileLength - bare - overhead;
    while (pad.size() < padLength) pad += pad;
    pad.resize(padLength);
    Bytes file = encode(rgba, width, height, pad);
    if (file.size() != fileLength) fail(tool, "padding missed the declared length");
    return file;
}

// Writes `size` bytes as the whole of `path`; exits on any failure.
inline void writeFile(const char* tool, const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(data, 1, size, file) == size;
    if (file != nullptr && std::fclose(file) != 0) fail(tool, ("cannot write " + path).c_str());
    if (!written) fail(tool, ("cannot write " + path).c_str());
}

// Prints `const unsigned char name[N] = { ... };`, twelve bytes a line.
inline void printArray(const char* name, const Bytes& bytes) {
    std::printf("const unsigned char %s[%zu] = {\n", name, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::printf("%s0x%02x,%s", i % 12 == 0 ? "    " : "", bytes[i],
                    i % 12 == 11 || i + 1 == bytes.size() ? "\n" : " ");
    }
    std::printf("};\n");
}

}  // namespace png_writer
