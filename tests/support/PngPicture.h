#pragma once

#include <png.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace test {

// A PNG file read back as 8-bit RGB rows, top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Empty when the file cannot be read as a PNG.
inline Picture readPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

using Match = std::function<bool(int r, int g, int b)>;

// Near one of the art's flat colours; edges blended with what lies below
// do not count.
inline Match near(int r, int g, int b) {
    return [=](int pr, int pg, int pb) {
        return std::abs(pr - r) <= 30 && std::abs(pg - g) <= 30 && std::abs(pb - b) <= 30;
    };
}

// The share of the pixels of a box that match, the box given in points from
// the bottom-left (a headless screen shows the design at one pixel per
// point). Pixels outside the picture do not count.
inline double shareIn(const Picture& p, int x, int y, int width, int height, const Match& match) {
    int hits = 0, total = 0;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            if (row < 0 || row >= p.height || column < 0 || column >= p.width) continue;
            const unsigned char* c = p.at(column, p.height - 1 - row);
            hits += match(c[0], c[1], c[2]) ? 1 : 0;
            ++total;
        }
    }
    return total == 0 ? 0.0 : double(hits) / total;
}

}  // namespace test
