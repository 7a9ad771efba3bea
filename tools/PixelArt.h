// The drawing the art generators in tools/ share: colours with straight
// alpha, an image painted by shapes whose pixel centres they cover, a
// repeatable speckle for texture, and the packing of frames into one sprite
// sheet with its frames plist, written at the game's scale of two pixels a
// point. Header only, so that each tool still builds
// with one g++ command.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PngWriter.h"

namespace pixel_art {

struct Rgba {
    double r, g, b, a;
};

// A colour from 0-255 channels.
inline Rgba rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

inline Rgba shade(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A repeatable speckle in [0, 1) for pixel (x, y); `salt` gives each use its
// own pattern.
inline double speckle(int x, int y, int salt) {
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1000) / 1000.0;
}

// One channel in [0, 1] as an 8-bit value; out-of-range values saturate.
inline unsigned char channelByte(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Pixels with x right and y down, all clear at first. A shape paints the
// pixels whose centre it covers, without blending.
struct Image {
    int width, height;
    std::vector<Rgba> pixels;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * h, Rgba{0, 0, 0, 0}) {}
    Rgba& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    // Paints the pixels whose centre passes the test.
    template <typename Inside>
    void fill(Rgba c, Inside inside) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (inside(x + 0.5, y + 0.5)) at(x, y) = c;
            }
        }
    }
    void ellipse(double cx, double cy, double rx, double ry, Rgba c) {
        fill(c, [&](double x, double y) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        });
    }
    void ring(double cx, double cy, double outer, double inner, Rgba c) {
        fill(c, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return d <= outer && d >= inner;
        });
    }
    void rect(double x0, double y0, double w, double h, Rgba c) {
        fill(c, [&](double x, double y) { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; });
    }
    // A triangle given by its three corners.
    void triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgba c) {
        fill(c, [&](double x, double y) {
            const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
            const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
            const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
            const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
            const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
            return !(negative && positive);
        });
    }
    // A panel over the whole image, its ends rounded, with a rim of `rim`
    // pixels.
    void panel(Rgba fillColour, Rgba rimColour, double rim) {
        const double r = std::min(width, height) / 2.0;
        auto inside = [&](double x, double y, double inset) {
            const double cx = std::clamp(x, r, width - r), cy = std::clamp(y, r, height - r);
            return std::hypot(x - cx, y - cy) <= r - inset;
        };
        fill(rimColour, [&](double x, double y) { return inside(x, y, 0); });
        fill(fillColour, [&](double x, double y) { return inside(x, y, rim); });
    }
    // 8-bit RGBA, rows top first, as png_writer::encode takes them.
    png_writer::Bytes bytes() const {
        png_writer::Bytes out;
        for (const Rgba& p : pixels) {
            for (double v : {p.r, p.g, p.b, p.a}) out.push_back(channelByte(v));
        }
        return out;
    }
};

// The letters of the game's name, five by seven cells each, rows from the
// top.
struct Letter {
    char name;
    const char* rows[7];
};
inline constexpr Letter kNameLetters[] = {
    {'V', {"10001", "10001", "10001", "10001", "01010", "01010", "00100"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
};

// Writes `word` (of the letters above) in block letters of `cell` pixels,
// centred on (cx, cy).
inline void blockWord(Image& image, const std::string& word, double cx, double cy, double cell, Rgba ink) {
    const double width = (word.size() * 6.0 - 1) * cell;
    double x = cx - width / 2;
    const double y = cy - 3.5 * cell;
    for (char c : word) {
        for (const Letter& letter : kNameLetters) {
            if (letter.name != c) continue;
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if (letter.rows[row][column] == '1') image.rect(x + column * cell, y + row * cell, cell, cell, ink);
                }
            }
        }
        x += 6 * cell;
    }
}

// A board: a `rimWidth`-pixel frame of `rim` around a flat fill.
inline Image board(int width, int height, Rgba fill, Rgba rim, int rimWidth) {
    Image image(width, height);
    image.rect(0, 0, width, height, rim);
    image.rect(rimWidth, rimWidth, width - 2 * rimWidth, height - 2 * rimWidth, fill);
    return image;
}

// A rounded plate of `fill` inside a `rim` `rimWidth` wide.
inline Image plate(int width, int height, Rgba fill, Rgba rim, double rimWidth) {
    Image image(width, height);
    image.panel(fill, rim, rimWidth);
    return image;
}

// A soft oval of light, brighter towards the middle.
inline Image glow(int width, int height, Rgba colour) {
    Image image(width, height);
    for (int i = 0; i < 6; ++i) {
        const double k = 1.0 - i * 0.12;
        image.ellipse(width / 2.0, height / 2.0, width / 2.0 * k, height / 2.0 * k,
                      {colour.r, colour.g, colour.b, 0.15 + i * 0.12});
    }
    return image;
}

// A box with rounded corners of `radius`: a rim of `rimWidth` around the fill.
inline Image roundedBox(int width, int height, Rgba fill, Rgba rim, double rimWidth, double radius) {
    Image image(width, height);
    const auto inside = [&](double x, double y, double inset) {
        const double r = radius - inset;
        const double cx = std::clamp(x, radius, width - radius);
        const double cy = std::clamp(y, radius, height - radius);
        if (x < inset || y < inset || x > width - inset || y > height - inset) return false;
        return std::hypot(x - cx, y - cy) <= std::max(r, 0.0);
    };
    image.fill(rim, [&](double x, double y) { return inside(x, y, 0); });
    image.fill(fill, [&](double x, double y) { return inside(x, y, rimWidth); });
    return image;
}

// A gear of eight teeth centred on (cx, cy), `unit` pixels to a point of a
// 40-point square, its hole in `back`.
inline void drawGear(Image& image, double cx, double cy, double unit, Rgba ink, Rgba back) {
    const auto disc = [&](double x, double y, double r, Rgba c) {
        image.ellipse(cx + x * unit, cy + y * unit, r * unit, r * unit, c);
    };
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        disc(std::cos(a) * 14, std::sin(a) * 14, 5, ink);
    }
    disc(0, 0, 14, ink);
    disc(0, 0, 5, back);
}

// The settings button: the title's and the stage's corner button and the
// options' general tab. 64 square, so that it stays whole 33 points from the
// screen's edge. Its focus picture is drawn behind it at its size, so the
// plate leaves a clear band of 5 round it, where that picture shows.
inline const Rgba kSettingsFace = rgb(214, 190, 140);
inline const Rgba kSettingsRim = rgb(24, 40, 70);
inline const Rgba kSettingsInk = rgb(70, 46, 26);

inline Image settingsButton() {
    const Image plate = roundedBox(54, 54, kSettingsFace, kSettingsRim, 5, 14);
    Image image(64, 64);
    for (int y = 0; y < plate.height; ++y) {
        for (int x = 0; x < plate.width; ++x) image.at(x + 5, y + 5) = plate.pixels[size_t(y) * plate.width + x];
    }
    drawGear(image, 32, 32, 30 / 40.0, kSettingsInk, kSettingsFace);
    return image;
}

// The close button every pop-up shares, and its focus marker: an outline a
// little larger than the button, laid over it while it has the focus. The
// title, the map and the stage each load it from their own sheet, so it is
// drawn here once for all of them.
inline Image closeButton() {
    Image image(40, 40);
    image.ellipse(20, 20, 19, 19, rgb(190, 50, 40));
    image.fill(rgb(255, 245, 235), [](double x, double y) {
        return (std::abs((x - 20) - (y - 20)) < 3.5 || std::abs((x - 20) + (y - 20)) < 3.5) &&
               std::hypot(x - 20, y - 20) < 12;
    });
    return image;
}

inline Image closeButtonFocus() { return plate(46, 46, Rgba{0, 0, 0, 0}, Rgba{1, 1, 1, 0.9}, 4); }

// A frame's entry in a frames plist (format 2): its w x h rectangle at
// (x, y) in the sheet, neither trimmed nor rotated.
inline std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
    char entry[1024];
    std::snprintf(entry, sizeof(entry),
                  "\t\t<key>%s</key>\n\t\t<dict>\n"
                  "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
                  "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
                  "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
                  "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{%d,%d}}</string>\n"
                  "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
                  "\t\t</dict>\n",
                  name.c_str(), x, y, w, h, w, h, w, h);
    return entry;
}

// A frames plist (format 2) of the frame entries `entries` over the
// texture `png` of w x h pixels.
inline std::string framesPlist(const std::string& entries, const std::string& png, int w, int h) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n" +
           entries +
           "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
           "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
           "\t\t<key>realTextureFileName</key>\n\t\t<string>" +
           png +
           "</string>\n"
           "\t\t<key>size</key>\n\t\t<string>{" +
           std::to_string(w) + "," + std::to_string(h) +
           "}</string>\n"
           "\t\t<key>textureFileName</key>\n\t\t<string>" +
           png +
           "</string>\n"
           "\t</dict>\n</dict>\n</plist>\n";
}

// The folder below the bundle that the sprite sheets live in: the game puts
// it first among its search paths, so a sheet there shadows any file of the
// same name in the other folders.
inline constexpr const char* kSpriteRoot = "GV4/Sprites/HD/";

// Writes `image`, drawn at `drawnPixelsPerPoint`, as the PNG file `path` at
// the game's scale.
inline void writePicture(const char* tool, const std::string& path, const Image& image,
                         int drawnPixelsPerPoint = 1) {
    const png_writer::Bytes png =
        png_writer::encodeArt(image.bytes(), image.width, image.height, drawnPixelsPerPoint);
    png_writer::writeFile(tool, path, png.data(), png.size());
}

// A frame of a sheet. Its image is drawn one pixel a point; the sheet holds
// it at the game's scale.
struct Frame {
    std::string name;
    Image image;
    int x = 0, y = 0;  // its place in the sheet, in the sheet's pixels
};

// The longest side of a sheet that every device loads.
inline constexpr int kLargestSheet = 4096;

namespace detail {

// Frames 4 pixels apart (two points), so that filtering never reaches a
// neighbour.
inline constexpr int kFrameGap = 4;

struct Packing {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> places;  // per frame, in the frames' order
};

// A frame's pixels at the game's scale, 8-bit RGBA as png_writer takes them.
struct ScaledFrame {
    int width, height;
    png_writer::Bytes rgba;
};

// Shelves of frames, tallest first, in a sheet `width` pixels wide.
inline Packing packRows(const std::vector<ScaledFrame>& images, int width) {
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a].height > images[b].height; });
    Packing packing;
    packing.width = width;
    packing.places.resize(images.size());
    int x = kFrameGap, y = kFrameGap, rowHeight = 0;
    for (size_t i : order) {
        const ScaledFrame& image = images[i];
        if (x + image.width + kFrameGap > width) {
            x = kFrameGap;
            y += rowHeight + kFrameGap;
            rowHeight = 0;
        }
        packing.places[i] = {x, y};
        x += image.width + kFrameGap;
        rowHeight = std::max(rowHeight, image.height);
    }
    packing.height = (y + rowHeight + kFrameGap + 3) / 4 * 4;
    return packing;
}

}  // namespace detail

// Packs the frames at the game's scale into one sheet and writes
// <kSpriteRoot><sheet>.png and its frames plist below `directory`, which
// ends in '/'. The sheet's width is the power of two (512 to 4096 pixels)
// that gives the smallest sheet no longer than kLargestSheet; its height is
// what the frames need. Each
// frame's place is stored back in it.
inline void writeSheet(const char* tool, const std::string& directory, const std::string& sheet,
                       std::vector<Frame>& frames) {
    constexpr int k = png_writer::kPixelsPerPoint;
    std::vector<detail::ScaledFrame> images;
    int widest = 0;
    for (const Frame& f : frames) {
        images.push_back({f.image.width * k, f.image.height * k,
                          png_writer::enlarge(f.image.bytes(), f.image.width, f.image.height, k)});
        widest = std::max(widest, images.back().width);
    }
    // A sheet within the largest texture every device takes, the smallest
    // such, the squarer of two the same size.
    const auto rank = [](const detail::Packing& p) {
        const int longest = std::max(p.width, p.height);
        return std::make_tuple(longest > kLargestSheet, (long long)p.width * p.height, longest);
    };
    detail::Packing best;
    for (int width = 256; width <= kLargestSheet || best.width == 0; width += 128) {
        if (widest + 2 * detail::kFrameGap > width) continue;
        const detail::Packing packing = detail::packRows(images, width);
        if (best.width == 0 || rank(packing) < rank(best)) best = packing;
    }
    // All clear where no frame lies.
    png_writer::Bytes pixels(size_t(best.width) * size_t(best.height) * 4, 0);
    std::string plist;
    for (size_t i = 0; i < frames.size(); ++i) {
        Frame& f = frames[i];
        const detail::ScaledFrame& image = images[i];
        f.x = best.places[i].first;
        f.y = best.places[i].second;
        const size_t rowBytes = size_t(image.width) * 4;
        for (int py = 0; py < image.height; ++py) {
            std::copy_n(image.rgba.data() + size_t(py) * rowBytes, rowBytes,
                        pixels.data() + (size_t(f.y + py) * size_t(best.width) + size_t(f.x)) * 4);
        }
        plist += frameEntry(f.name, f.x, f.y, image.width, image.height);
    }
    const std::string png = sheet + ".png";
    plist = framesPlist(plist, png, best.width, best.height);
    const png_writer::Bytes encoded = png_writer::encode(pixels, best.width, best.height, "");
    const std::string folder = directory + kSpriteRoot;
    std::filesystem::create_directories(folder);
    png_writer::writeFile(tool, folder + png, encoded.data(), encoded.size());
    png_writer::writeFile(tool, folder + sheet + ".plist", plist.data(), plist.size());
}

// Writes <kSpriteRoot><sheet>.png holding the one picture `image`, drawn
// at the game's scale already, and nothing else, its frame `frame` at the
// texture's origin and of the texture's size, and its frames plist, below
// `directory` (ending in '/'): for a picture that code cuts windows of by
// texture pixels.
inline void writePictureSheet(const char* tool, const std::string& directory, const std::string& sheet,
                              const std::string& frame, const Image& image) {
    const std::string png = sheet + ".png";
    const std::string plist =
        framesPlist(frameEntry(frame, 0, 0, image.width, image.height), png, image.width, image.height);
    const std::string folder = directory + kSpriteRoot;
    std::filesystem::create_directories(folder);
    writePicture(tool, folder + png, image, png_writer::kPixelsPerPoint);
    png_writer::writeFile(tool, folder + sheet + ".plist", plist.data(), plist.size());
}

}  // namespace pixel_art
