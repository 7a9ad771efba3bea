// Writes the sprite sheet of the stage's weather into the bundle:
//   sprites/weather.png, sprites/weather.plist: a twister's spawn (three
//     frames of a growing funnel), its loop (four frames of a turning one)
//     and its end (three frames of a shrinking one), a large swamp fog bank,
//     a sand-storm cloud, a drifting map cloud and a toxic rain drop.
// The twister's animations and the weather records in commons_settings.plist
// come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-weather.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-weather
//   && /tmp/gen-weather bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-weather";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// A funnel of dust, `size` from 0 to 1 of its full height, its bands
// turned by `turn`.
Image twister(double size, double turn) {
    Image image(64, 96);
    const Rgba dust{0.55, 0.47, 0.38, 0.9};
    const double height = 8 + 84 * size;
    const int bands = 12;
    for (int i = 0; i < bands; ++i) {
        const double t = i / double(bands - 1);
        const double y = 94 - t * height;
        const double width = (4 + 22 * t) * (0.4 + 0.6 * size);
        const double sway = std::sin(turn * 6.283 + t * 4.0) * 4.0 * t;
        image.ellipse(32 + sway, y, width, 3.5 + 2 * t, shade(dust, 0.75 + 0.35 * t));
    }
    for (int i = 0; i < 5; ++i) {
        const double angle = turn * 6.283 + i * 1.257;
        image.ellipse(32 + std::cos(angle) * 18 * size, 94 - height * 0.6 + std::sin(angle) * 6,
                      2.5, 1.5, Rgba{0.4, 0.33, 0.25, 1});
    }
    return image;
}

// A soft cloud of overlapping puffs, see-through at its rim.
Image cloud(int width, int height, Rgba colour, int salt) {
    Image image(width, height);
    for (int i = 0; i < 9; ++i) {
        const double x = width * (0.18 + 0.64 * pixel_art::speckle(i, salt, 3));
        const double y = height * (0.4 + 0.25 * pixel_art::speckle(i, salt, 5));
        const double r = height * (0.18 + 0.14 * pixel_art::speckle(i, salt, 7));
        image.ellipse(x, y, r * 1.4, r, Rgba{colour.r, colour.g, colour.b, colour.a * 0.6});
    }
    image.ellipse(width * 0.5, height * 0.5, width * 0.3, height * 0.28, colour);
    return image;
}

// A long streak of green rain with a bright head.
Image rainDrop() {
    Image image(6, 24);
    image.rect(2, 0, 2, 20, Rgba{0.45, 0.85, 0.2, 0.7});
    image.ellipse(3, 20, 2.5, 3, Rgba{0.7, 1.0, 0.35, 1});
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"twister_spawn_000" + n + ".png", twister((i + 1) / 4.0, i / 3.0)});
        frames.push_back({"twister_end_000" + n + ".png", twister((3 - i) / 4.0, i / 3.0)});
    }
    for (int i = 0; i < 4; ++i) {
        frames.push_back(
            {"twister_loop_000" + std::to_string(i + 1) + ".png", twister(1.0, i / 4.0)});
    }
    frames.push_back(
        {"swamp_props_very_big_0004.png", cloud(256, 96, Rgba{0.75, 0.82, 0.78, 0.45}, 1)});
    frames.push_back({"sand_storm_cloud.png", cloud(192, 80, Rgba{0.8, 0.62, 0.42, 0.8}, 2)});
    frames.push_back({"map_cloud.png", cloud(160, 64, Rgba{0.97, 0.97, 1.0, 0.85}, 3)});
    frames.push_back({"toxic_rain_drop.png", rainDrop()});
    pixel_art::writeSheet(kTool, directory, "weather", frames);
    return 0;
}
