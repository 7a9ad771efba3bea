// Writes the sprite sheet of the stage controllers' objects into the bundle:
//   GV4/Sprites/HD/stage-objects.png, GV4/Sprites/HD/stage-objects.plist: a rock pile (two
//     idle frames and four of its blast), the
//     magnetron stone, the lumberjack's saw blade (its idle, dig-in, spin and
//     pull-out frames), a bubbling pool and the laboratory car; and the
//     units' life bars in their four sizes (white: the bar tints its
//     background red and its fill green with the same picture).
// The records and animation files that use them come from
// tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-stage-objects.cpp $(pkg-config --cflags --libs libpng)
//   -o /tmp/gen-stage-objects && /tmp/gen-stage-objects bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-stage-objects";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// A heap of boulders; `burst` from 0 (whole) to 1 (flung apart and faded).
Image rockPile(double burst, int salt) {
    Image image(72, 56);
    const Rgba stone{0.45, 0.42, 0.4, 1};
    for (int i = 0; i < 7; ++i) {
        const double angle = i * 0.9 + salt * 0.2;
        const double spread = 1 + burst * 3;
        const double x = 36 + std::cos(angle) * 10 * spread * pixel_art::speckle(i, salt, 2);
        const double y = 36 - std::abs(std::sin(angle)) * 8 * spread - i % 3 * 4;
        const double r = (7 + 4 * pixel_art::speckle(i, salt, 5)) * (1 - 0.5 * burst);
        image.ellipse(x, y, r, r * 0.8,
                      shade(Rgba{stone.r, stone.g, stone.b, 1 - 0.8 * burst},
                            0.8 + 0.3 * pixel_art::speckle(i, salt, 9)));
    }
    if (burst > 0) image.ellipse(36, 36, 30 * burst, 14 * burst, Rgba{0.8, 0.75, 0.65, 0.5 * (1 - burst)});
    return image;
}

// A dark stone with a glowing blue core.
Image magnetronStone() {
    Image image(40, 40);
    image.ellipse(20, 24, 16, 13, Rgba{0.25, 0.25, 0.3, 1});
    image.ellipse(18, 20, 10, 8, Rgba{0.35, 0.35, 0.42, 1});
    image.ring(20, 22, 9, 6, Rgba{0.3, 0.7, 1.0, 0.9});
    image.ellipse(20, 22, 3, 3, Rgba{0.8, 0.95, 1.0, 1});
    return image;
}

// A toothed blade seen edge-on at `turn`, `depth` of it sunk in the ground
// (0 standing on it, 1 half buried).
Image sawblade(double turn, double depth, double size) {
    Image image(48, 48);
    const double r = 18 * size;
    const double cy = 24 + depth * r * 0.5;
    for (int i = 0; i < 10; ++i) {
        const double angle = turn * 6.283 + i * 0.628;
        image.triangle(24 + std::cos(angle) * r, cy + std::sin(angle) * r,
                       24 + std::cos(angle + 0.3) * r * 0.8, cy + std::sin(angle + 0.3) * r * 0.8,
                       24 + std::cos(angle - 0.3) * r * 0.8, cy + std::sin(angle - 0.3) * r * 0.8,
                       Rgba{0.75, 0.78, 0.8, 1});
    }
    image.ellipse(24, cy, r * 0.8, r * 0.8, Rgba{0.6, 0.63, 0.66, 1});
    image.ellipse(24, cy, r * 0.25, r * 0.25, Rgba{0.3, 0.3, 0.32, 1});
    if (depth > 0) image.rect(0, 40, 48, 8, Rgba{0.4, 0.3, 0.2, 1});
    return image;
}

// A green pool with a few bubbles on it.
Image bubblingPool() {
    Image image(80, 40);
    image.ellipse(40, 24, 38, 14, Rgba{0.2, 0.35, 0.15, 1});
    image.ellipse(40, 24, 32, 10, Rgba{0.35, 0.75, 0.25, 1});
    for (int i = 0; i < 4; ++i) {
        image.ring(20 + i * 13, 22 + i % 2 * 4, 4, 3, Rgba{0.7, 1.0, 0.6, 0.9});
    }
    return image;
}

// A white van with a blue stripe and a roof light.
Image laboratoryCar() {
    Image image(72, 40);
    image.rect(6, 10, 60, 20, Rgba{0.92, 0.92, 0.95, 1});
    image.rect(44, 4, 20, 8, Rgba{0.92, 0.92, 0.95, 1});
    image.rect(6, 18, 60, 4, Rgba{0.2, 0.4, 0.85, 1});
    image.rect(48, 6, 12, 5, Rgba{0.5, 0.75, 0.9, 1});
    image.rect(20, 2, 8, 4, Rgba{1.0, 0.3, 0.2, 1});
    image.ellipse(18, 31, 6, 6, Rgba{0.15, 0.15, 0.15, 1});
    image.ellipse(54, 31, 6, 6, Rgba{0.15, 0.15, 0.15, 1});
    return image;
}

// A unit's life bar: white, its bottom row a little darker so the bar reads
// as a raised strip once tinted.
Image lifeBar(int width, int height) {
    Image image(width, height);
    image.rect(0, 0, width, height, Rgba{1, 1, 1, 1});
    image.rect(0, height - 1, width, 1, Rgba{0.8, 0.8, 0.8, 1});
    return image;
}

std::string numbered(const std::string& prefix, int i) {
    return prefix + "_000" + std::to_string(i) + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    for (int i = 1; i <= 2; ++i) frames.push_back({numbered("rock_pile_idle", i), rockPile(0, i)});
    for (int i = 1; i <= 4; ++i) frames.push_back({numbered("rock_pile_run", i), rockPile(i / 4.0, 1)});
    frames.push_back({"magnetron_stone.png", magnetronStone()});
    for (int i = 1; i <= 2; ++i) {
        frames.push_back({numbered("sawblade_idle", i), sawblade(i / 4.0, 0, 0.6)});
        frames.push_back({numbered("sawblade_run", i), sawblade(i / 4.0, 0.6, 1)});
    }
    for (int i = 1; i <= 3; ++i) {
        frames.push_back({numbered("sawblade_in", i), sawblade(i / 6.0, i / 5.0, 1)});
        frames.push_back({numbered("sawblade_out", i), sawblade(i / 6.0, (3 - i) / 5.0, 1)});
    }
    frames.push_back({"bubbling_pool.png", bubblingPool()});
    frames.push_back({"asst_car_laboratory.png", laboratoryCar()});
    frames.push_back({"lifebar_white_small.png", lifeBar(24, 4)});
    frames.push_back({"lifebar_white_med.png", lifeBar(34, 5)});
    frames.push_back({"lifebar_white_medBig.png", lifeBar(46, 6)});
    frames.push_back({"lifebar_white_big.png", lifeBar(64, 7)});
    pixel_art::writeSheet(kTool, directory, "stage-objects", frames);
    return 0;
}
