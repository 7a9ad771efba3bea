// Writes the sprite sheet of the stage's props into the bundle:
//   GV4/Sprites/HD/testland-props.png, GV4/Sprites/HD/testland-props.plist: the digits 0
//     to 9 of the numbers that pop over the stage, a road glow, a road sign
//     (two frames idle, two frames lit), a drifting cloud, the four frames
//     of a breaking water wave and a row of spikes.
// The animation files and the props' records in commons_settings.plist
// come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-props.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-props
//   && /tmp/gen-props bundle

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-props";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// A digit of seven bars (a to g, clockwise from the top, g in the middle),
// gold with a dark rim.
Image digit(int value) {
    static const char* const kBars[10] = {"abcdef", "bc",     "abged", "abgcd", "fgbc",
                                          "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    Image image(18, 28);
    const auto bar = [&](char which, Rgba colour, double grow) {
        const double t = 4 - grow, l = 2 - grow;
        switch (which) {
            case 'a': image.rect(l + 2, t - 2, 10 + 2 * grow, 4 + 2 * grow, colour); break;
            case 'b': image.rect(12 - grow, t, 4 + 2 * grow, 10 + 2 * grow, colour); break;
            case 'c': image.rect(12 - grow, t + 10, 4 + 2 * grow, 10 + 2 * grow, colour); break;
            case 'd': image.rect(l + 2, t + 20, 10 + 2 * grow, 4 + 2 * grow, colour); break;
            case 'e': image.rect(l, t + 10, 4 + 2 * grow, 10 + 2 * grow, colour); break;
            case 'f': image.rect(l, t, 4 + 2 * grow, 10 + 2 * grow, colour); break;
            default: image.rect(l + 2, t + 9, 10 + 2 * grow, 4 + 2 * grow, colour); break;
        }
    };
    for (const char* b = kBars[value]; *b; ++b) bar(*b, Rgba{0.25, 0.12, 0.02, 1}, 1.0);
    for (const char* b = kBars[value]; *b; ++b) bar(*b, Rgba{1.0, 0.82, 0.2, 1}, 0.0);
    return image;
}

// A soft yellow light on the road.
Image roadGlow() {
    Image image(96, 56);
    for (int i = 0; i < 6; ++i) {
        const double k = 1.0 - i / 6.0;
        image.ellipse(48, 28, 46 * k, 26 * k, Rgba{1.0, 0.9, 0.35, 0.18 + 0.12 * i});
    }
    return image;
}

// A sign on a post; lit, its board shines and the lamp on top swings.
Image roadSign(bool lit, int step) {
    Image image(36, 52);
    image.rect(16, 22, 4, 30, Rgba{0.4, 0.26, 0.12, 1});
    const Rgba board = lit ? Rgba{1.0, 0.85, 0.3, 1} : Rgba{0.55, 0.45, 0.3, 1};
    image.rect(3, 6, 30, 18, shade(board, 0.6));
    image.rect(5, 8, 26, 14, board);
    image.rect(9, 13, 18, 4, shade(board, lit ? 0.5 : 0.75));
    const double lamp = 18 + (lit ? (step == 0 ? -4 : 4) : 0);
    image.ellipse(lamp, 3, 3, 3, lit ? Rgba{1, 0.35, 0.1, 1} : Rgba{0.3, 0.3, 0.3, 1});
    return image;
}

// A grey-white cloud of a few round puffs.
Image cloud() {
    Image image(120, 60);
    const Rgba shadowed{0.78, 0.8, 0.86, 0.85};
    const Rgba lit{0.96, 0.97, 1.0, 0.9};
    for (const auto& [x, y, r] : {std::array<double, 3>{30, 36, 20}, {58, 28, 26}, {88, 36, 22},
                                  {70, 42, 18}}) {
        image.ellipse(x, y + 3, r, r * 0.8, shadowed);
        image.ellipse(x - 2, y, r * 0.85, r * 0.7, lit);
    }
    return image;
}

// A wave breaking on the shore over `step` from 0 to 1: a crest that rises
// and spreads into foam.
Image waterWave(double step) {
    Image image(64, 32);
    const double rise = std::sin(step * M_PI);
    image.ellipse(32, 22, 28, 6 + 4 * rise, Rgba{0.2, 0.45, 0.75, 0.85});
    image.ellipse(32 - 10 * step, 18 - 4 * rise, 18 + 8 * step, 3 + 3 * rise,
                  Rgba{0.92, 0.96, 1.0, 0.6 + 0.35 * rise});
    return image;
}

// A row of iron spikes on a wooden board.
Image spikes() {
    Image image(40, 24);
    image.rect(2, 16, 36, 6, Rgba{0.45, 0.3, 0.15, 1});
    for (int i = 0; i < 5; ++i) {
        const double x = 4 + i * 8;
        image.triangle(x, 17, x + 6, 17, x + 3, 2, Rgba{0.62, 0.64, 0.68, 1});
        image.triangle(x + 3, 17, x + 6, 17, x + 3, 2, Rgba{0.42, 0.44, 0.48, 1});
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    for (int i = 0; i < 10; ++i) frames.push_back({"number_" + std::to_string(i) + ".png", digit(i)});
    frames.push_back({"road_glow.png", roadGlow()});
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"road_sign_idle_000" + n + ".png", roadSign(false, i)});
        frames.push_back({"road_sign_on_000" + n + ".png", roadSign(true, i)});
    }
    frames.push_back({"cloud.png", cloud()});
    for (int i = 0; i < 4; ++i) {
        frames.push_back({"water_wave_run_000" + std::to_string(i + 1) + ".png", waterWave(i / 3.0)});
    }
    frames.push_back({"spikes.png", spikes()});
    pixel_art::writeSheet(kTool, directory, "testland-props", frames);
    return 0;
}
