// Writes the sample bundle's sprite sheet: sample-sheet.png (256 x 128
// points, written at the game's two pixels a point) and sample-sheet.plist (frames in the sheet format with "frame", "offset",
// "rotated", "sourceColorRect" and "sourceSize"). The pictures are simple
// shapes drawn here, smoothed by 4 x 4 supersampling; "banner.png" is stored
// turned a quarter clockwise, as packers do to save room. "coin-1.png" to
// "coin-6.png" are the steps of a turning coin, "panel.png" a framed panel
// for nine-slice stretching (8-pixel edges) and "disc.png" a filled disc.
//
//   g++ -std=c++20 tools/gen-sample-sheet.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-sample-sheet && /tmp/gen-sample-sheet bundle/GV4/Sprites/HD

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-sample-sheet";

constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 128;
constexpr int kPadding = 2;
constexpr double kPi = 3.14159265358979323846;

using pixel_art::Rgba;

// A picture: w x h pixels, rows top first, straight (not premultiplied) alpha.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> pixels;
    Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
};

// The colour at a point of the picture (x right, y down, in pixels), or
// alpha 0 outside the shape.
using Shader = std::function<Rgba(double x, double y)>;

Picture paint(int w, int h, const Shader& shader) {
    Picture picture{w, h, std::vector<Rgba>(size_t(w) * size_t(h), Rgba{0, 0, 0, 0})};
    constexpr int kSamples = 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c = shader(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            Rgba& out = picture.at(x, y);
            if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 16.0};
        }
    }
    return picture;
}

bool insidePolygon(double x, double y, const std::vector<std::array<double, 2>>& points) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto& a = points[i];
        const auto& b = points[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

constexpr Rgba kNone{0, 0, 0, 0};

// A ship pointing right, lit from above.
Picture ship() {
    const std::vector<std::array<double, 2>> hull = {
        {2, 6}, {14, 10}, {46, 16}, {14, 22}, {2, 26}, {8, 16}};
    return paint(48, 32, [&](double x, double y) {
        if (!insidePolygon(x, y, hull)) return kNone;
        if (std::hypot(x - 26, y - 16) < 4) return Rgba{0.6, 0.9, 1.0, 1};  // cockpit
        return mix(Rgba{1.0, 0.75, 0.3, 1}, Rgba{0.7, 0.3, 0.1, 1}, y / 32.0);
    });
}

// A diamond with a lighter upper-left facet.
Picture gem() {
    return paint(32, 32, [](double x, double y) {
        const double dx = x - 16, dy = y - 16;
        if (std::abs(dx) + std::abs(dy) > 15) return kNone;
        if (dx < 0 && dy < 0) return Rgba{0.6, 0.95, 1.0, 1};
        if (dx >= 0 && dy >= 0) return Rgba{0.05, 0.35, 0.6, 1};
        return Rgba{0.2, 0.65, 0.9, 1};
    });
}

// A five-pointed star.
Picture star() {
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -kPi / 2 + i * kPi / 5;
        const double radius = i % 2 == 0 ? 15.5 : 6.5;
        points.push_back({16 + radius * std::cos(angle), 17 + radius * std::sin(angle)});
    }
    return paint(32, 32, [points](double x, double y) {
        if (!insidePolygon(x, y, points)) return kNone;
        return mix(Rgba{1.0, 0.95, 0.4, 1}, Rgba{1.0, 0.6, 0.0, 1}, y / 32.0);
    });
}

// A ring, brighter on its outer edge.
Picture ring() {
    return paint(32, 32, [](double x, double y) {
        const double d = std::hypot(x - 16, y - 16);
        if (d > 15 || d < 9) return kNone;
        return mix(Rgba{0.1, 0.5, 0.15, 1}, Rgba{0.5, 1.0, 0.4, 1}, (d - 9) / 6);
    });
}

// A flag on a pole, its cloth to the right: plainly not symmetric, so a
// mirrored copy is easy to tell apart.
Picture flag() {
    return paint(24, 32, [](double x, double y) {
        if (x >= 2 && x < 5 && y >= 2) return Rgba{0.85, 0.85, 0.85, 1};  // pole
        const double wave = 1.5 * std::sin((x - 5) / 19 * 2 * kPi);
        if (x >= 5 && x < 23 && y >= 3 + wave && y < 15 + wave) {
            return x < 11 ? Rgba{0.95, 0.95, 0.95, 1} : Rgba{0.85, 0.1, 0.15, 1};
        }
        return kNone;
    });
}

// A square stone tile with a dark border: tiles a floor.
Picture tile() {
    return paint(32, 32, [](double x, double y) {
        const double edge = std::min(std::min(x, 32 - x), std::min(y, 32 - y));
        if (edge < 2) return Rgba{0.25, 0.22, 0.2, 1};
        const double speckle = ((int(x) * 7 + int(y) * 13) % 5) * 0.02;
        return Rgba{0.5 + speckle, 0.46 + speckle, 0.4 + speckle, 1};
    });
}

// A red ribbon with gold stripes, wider than high.
Picture banner() {
    return paint(64, 16, [](double x, double y) {
        if (y < 2 || y >= 14) return kNone;
        if (y < 4 || y >= 12) return Rgba{0.95, 0.8, 0.2, 1};
        return int(x) / 8 % 2 == 0 ? Rgba{0.8, 0.1, 0.1, 1} : Rgba{0.6, 0.05, 0.1, 1};
    });
}

// One step of a coin turning about its upright axis: an ellipse whose width
// follows the cosine of the angle, the face lighter than the rim, and the
// back (past a quarter turn) darker than the front.
Picture coin(int step, int steps) {
    const double angle = kPi * step / steps;
    const double halfWidth = std::max(1.5, 11.0 * std::abs(std::cos(angle)));
    const bool back = std::cos(angle) < 0;
    return paint(24, 24, [=](double x, double y) {
        const double dx = (x - 12) / halfWidth, dy = (y - 12) / 11.0;
        const double d = dx * dx + dy * dy;
        if (d > 1) return kNone;
        if (d > 0.6) return Rgba{0.75, 0.5, 0.05, 1};  // rim
        const Rgba face = back ? Rgba{0.85, 0.65, 0.15, 1} : Rgba{1.0, 0.85, 0.3, 1};
        return mix(face, Rgba{1.0, 0.97, 0.7, 1}, std::max(0.0, 0.5 - dy) * 0.6);
    });
}

// A panel with rounded corners and a light frame; its edges stay 8 pixels
// wide when the middle stretches.
Picture panel() {
    return paint(32, 32, [](double x, double y) {
        const double cx = std::clamp(x, 6.0, 26.0), cy = std::clamp(y, 6.0, 26.0);
        const double outside = std::hypot(x - cx, y - cy);  // 0 inside the inner box
        if (outside > 6) return kNone;
        const double edge = std::min(std::min(x, 32 - x), std::min(y, 32 - y));
        if (outside > 3 || edge < 3) return Rgba{0.9, 0.8, 0.5, 1};
        return mix(Rgba{0.2, 0.38, 0.42, 1}, Rgba{0.1, 0.22, 0.26, 1}, y / 32.0);
    });
}

// A filled disc, lighter towards its upper left.
Picture disc() {
    return paint(32, 32, [](double x, double y) {
        const double d = std::hypot(x - 16, y - 16);
        if (d > 15) return kNone;
        return mix(Rgba{1.0, 0.6, 0.3, 1}, Rgba{0.8, 0.25, 0.1, 1},
                   std::clamp(std::hypot(x - 11, y - 11) / 20.0, 0.0, 1.0));
    });
}

// The picture turned a quarter clockwise: its left column becomes the top
// row, read from the bottom up.
Picture turnedClockwise(const Picture& p) {
    Picture turned{p.h, p.w, std::vector<Rgba>(p.pixels.size())};
    for (int r = 0; r < p.h; ++r) {
        for (int c = 0; c < p.w; ++c) {
            turned.at(p.h - 1 - r, c) = p.pixels[size_t(r) * size_t(p.w) + size_t(c)];
        }
    }
    return turned;
}

struct Frame {
    std::string name;
    Picture picture;
    bool rotated;
    int x = 0, y = 0;  // place in the sheet, top left
};

[[noreturn]] void fail(const std::string& what) { png_writer::fail(kTool, what.c_str()); }

// Rows of frames, left to right, each row as high as its tallest frame.
void pack(std::vector<Frame>& frames) {
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (Frame& frame : frames) {
        const Picture& stored = frame.picture;
        if (x + stored.w + kPadding > kSheetWidth) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        if (y + stored.h + kPadding > kSheetHeight) fail("the frames do not fit the sheet");
        frame.x = x;
        frame.y = y;
        x += stored.w + kPadding;
        rowHeight = std::max(rowHeight, stored.h);
    }
}

// The figures are the written image's pixels, at the game's scale.
std::string plist(const std::vector<Frame>& frames) {
    constexpr int k = png_writer::kPixelsPerPoint;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    char buffer[512];
    for (const Frame& f : frames) {
        // The frame's size is the upright picture's, also for a turned one.
        const int w = f.rotated ? f.picture.h : f.picture.w;
        const int h = f.rotated ? f.picture.w : f.picture.h;
        std::snprintf(buffer, sizeof(buffer),
                      "\t\t<key>%s</key>\n\t\t<dict>\n"
                      "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
                      "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
                      "\t\t\t<key>rotated</key>\n\t\t\t<%s/>\n"
                      "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{%d,%d}}</string>\n"
                      "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
                      "\t\t</dict>\n",
                      f.name.c_str(), f.x * k, f.y * k, w * k, h * k, f.rotated ? "true" : "false",
                      w * k, h * k, w * k, h * k);
        xml += buffer;
    }
    std::snprintf(buffer, sizeof(buffer),
                  "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
                  "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
                  "\t\t<key>realTextureFileName</key>\n\t\t<string>sample-sheet.png</string>\n"
                  "\t\t<key>size</key>\n\t\t<string>{%d,%d}</string>\n"
                  "\t\t<key>textureFileName</key>\n\t\t<string>sample-sheet.png</string>\n"
                  "\t</dict>\n</dict>\n</plist>\n",
                  kSheetWidth * k, kSheetHeight * k);
    return xml + buffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen-sample-sheet OUTPUT_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";

    std::vector<Frame> frames = {
        {"ship.png", ship(), false},     {"banner.png", turnedClockwise(banner()), true},
        {"gem.png", gem(), false},       {"star.png", star(), false},
        {"ring.png", ring(), false},     {"flag.png", flag(), false},
        {"tile.png", tile(), false},
    };
    constexpr int kCoinSteps = 6;
    for (int step = 0; step < kCoinSteps; ++step) {
        frames.push_back({"coin-" + std::to_string(step + 1) + ".png", coin(step, kCoinSteps),
                          false});
    }
    frames.push_back({"panel.png", panel(), false});
    frames.push_back({"disc.png", disc(), false});
    pack(frames);

    std::vector<unsigned char> sheet(size_t(kSheetWidth) * kSheetHeight * 4, 0);
    for (const Frame& f : frames) {
        for (int y = 0; y < f.picture.h; ++y) {
            for (int x = 0; x < f.picture.w; ++x) {
                const Rgba& c = f.picture.pixels[size_t(y) * size_t(f.picture.w) + size_t(x)];
                unsigned char* out = &sheet[(size_t(f.y + y) * kSheetWidth + size_t(f.x + x)) * 4];
                out[0] = pixel_art::channelByte(c.r);
                out[1] = pixel_art::channelByte(c.g);
                out[2] = pixel_art::channelByte(c.b);
                out[3] = pixel_art::channelByte(c.a);
            }
        }
    }
    const png_writer::Bytes png = png_writer::encodeArt(sheet, kSheetWidth, kSheetHeight);
    png_writer::writeFile(kTool, directory + "sample-sheet.png", png.data(), png.size());

    const std::string text = plist(frames);
    png_writer::writeFile(kTool, directory + "sample-sheet.plist", text.data(), text.size());
    return 0;
}
