// Writes the sprite sheet of the stage's weather into the bundle:
//   GV4/Sprites/HD/weather.png, GV4/Sprites/HD/weather.plist: a twister's spawn (three
//     frames of a growing funnel), its loop (four frames of a turning one)
//     and its end (three frames of a shrinking one), a large swamp fog bank,
//     a sand-storm cloud, a drifting map cloud and a toxic rain drop.
//   sprites/luts/lut_normal.png and the units and background look-up
//     tables of each weather the stage can grade with ("<weather>_units.png",
//     "<weather>_background.png"): 256 x 16 strips of 16 tiles of 16 x 16,
//     blue picking the tile, red and green the texel inside it (the layout
//     bundle/shaders/colorGrading.frag reads). "normal" maps every colour to
//     itself; the others tint it.
// The twister's animations and the weather records in commons_settings.plist
// come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-weather.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-weather
//   && /tmp/gen-weather bundle

#include <algorithm>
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

// A colour look-up table: each colour scaled by `gain` and raised by
// `lift`, per channel; gain 1 and lift 0 is the identity.
png_writer::Bytes lookUpTable(Rgba gain, Rgba lift) {
    Image image(256, 16);
    for (int blue = 0; blue < 16; ++blue) {
        for (int green = 0; green < 16; ++green) {
            for (int red = 0; red < 16; ++red) {
                const auto graded = [](int level, double g, double l) {
                    return std::min(1.0, level / 15.0 * g + l);
                };
                image.at(blue * 16 + red, green) = Rgba{graded(red, gain.r, lift.r),
                                                        graded(green, gain.g, lift.g),
                                                        graded(blue, gain.b, lift.b), 1.0};
            }
        }
    }
    return png_writer::encode(image.bytes(), image.width, image.height, "");
}

void writeLookUpTables(const std::string& directory) {
    struct Grading {
        const char* name;
        Rgba unitsGain, unitsLift, backgroundGain, backgroundLift;
    };
    const Rgba none{0, 0, 0, 0};
    const Grading gradings[] = {
        {"wasteland_night", {0.6, 0.65, 0.9, 1}, none, {0.45, 0.5, 0.8, 1}, none},
        {"wasteland_dawn", {1.05, 0.85, 0.7, 1}, {0.06, 0.02, 0, 0}, {1.0, 0.8, 0.65, 1}, {0.08, 0.03, 0, 0}},
        {"wasteland_rain", {0.8, 0.85, 0.92, 1}, none, {0.7, 0.76, 0.86, 1}, none},
        {"wasteland_sandstorm", {1.0, 0.88, 0.65, 1}, {0.05, 0.03, 0, 0}, {0.95, 0.82, 0.58, 1}, {0.08, 0.05, 0, 0}},
        {"swamp_fog", {0.85, 0.9, 0.88, 1}, {0.1, 0.12, 0.1, 0}, {0.75, 0.82, 0.8, 1}, {0.15, 0.17, 0.15, 0}},
        {"swamp_night", {0.55, 0.68, 0.75, 1}, none, {0.42, 0.55, 0.62, 1}, none},
        {"swamp_rain", {0.78, 0.88, 0.85, 1}, none, {0.68, 0.8, 0.78, 1}, none},
        {"overgrown_night", {0.55, 0.7, 0.65, 1}, none, {0.42, 0.58, 0.52, 1}, none},
    };
    const std::string folder = directory + "sprites/luts/";
    const auto write = [&](const std::string& name, const png_writer::Bytes& png) {
        png_writer::writeFile(kTool, folder + name, png.data(), png.size());
    };
    write("lut_normal.png", lookUpTable({1, 1, 1, 1}, none));
    for (const Grading& grading : gradings) {
        write(std::string(grading.name) + "_units.png", lookUpTable(grading.unitsGain, grading.unitsLift));
        write(std::string(grading.name) + "_background.png",
              lookUpTable(grading.backgroundGain, grading.backgroundLift));
    }
}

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
    writeLookUpTables(directory);
    return 0;
}
