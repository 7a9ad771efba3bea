// Writes the art of the first stage's lessons into the bundle:
//   GV4/Sprites/HD/tutorial.png, GV4/Sprites/HD/tutorial.plist: the demonstrating hand,
//     raised ("tutorial_hand_0001.png") and pressed ("tutorial_hand_0002.png"),
//     one dash of the drag line ("unit_drag_discontinue_line.png"), and the
//     target circle's pulse in orange ("tutorial_circle_run_000N.png") and
//     green ("tutorial_circle_green_run_000N.png").
// The circles' frame animation files come from tools/gen-settings.py; the
// pointing hand's skeleton from tools/gen-touch-props.cpp.
//
//   g++ -std=c++20 tools/gen-tutorial.cpp $(pkg-config --cflags --libs libpng)
//   -o /tmp/gen-tutorial && /tmp/gen-tutorial bundle

#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-tutorial";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;

// A flat white glove with a dark rim, its index finger up and to the left,
// the fingertip at the top-left (the sprite's anchor is near it). Pressed,
// the finger is shorter and a yellow spark marks the touch.
Image hand(bool pressed) {
    Image image(64, 72);
    const Rgba rim{0.12, 0.12, 0.16, 1}, glove{1.0, 0.96, 0.88, 1}, spark{1.0, 0.85, 0.1, 1};
    const double fingerTop = pressed ? 14 : 4;
    if (pressed) image.ring(14, 12, 12, 8, spark);
    // Finger, palm and cuff, each drawn dark and then light inside.
    image.rect(8, fingerTop, 16, 40 - fingerTop, rim);
    image.rect(11, fingerTop + 3, 10, 40 - fingerTop, glove);
    image.ellipse(30, 46, 24, 20, rim);
    image.ellipse(30, 46, 21, 17, glove);
    image.rect(16, 62, 30, 10, rim);
    image.rect(19, 64, 24, 6, Rgba{0.2, 0.55, 0.95, 1});
    return image;
}

// One dash of the line the hand drags: white with a dark edge, and a gap.
Image dash() {
    Image image(24, 8);
    image.rect(0, 0, 16, 8, Rgba{0.1, 0.1, 0.12, 0.9});
    image.rect(1, 2, 14, 4, Rgba{1, 1, 1, 1});
    return image;
}

// The circle on the map: a thick ring that swells over four frames.
Image circle(Rgba colour, int frame) {
    Image image(120, 120);
    const double outer = 44 + 4 * frame;
    image.ring(60, 60, outer, outer - 8, Rgba{0, 0, 0, 0.35});
    image.ring(60, 60, outer - 1, outer - 7, colour);
    image.ring(60, 60, 20, 14, colour);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    frames.push_back({"tutorial_hand_0001.png", hand(false)});
    frames.push_back({"tutorial_hand_0002.png", hand(true)});
    frames.push_back({"unit_drag_discontinue_line.png", dash()});
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"tutorial_circle_run_000" + n + ".png", circle(Rgba{1.0, 0.55, 0.05, 1}, i)});
        frames.push_back({"tutorial_circle_green_run_000" + n + ".png", circle(Rgba{0.1, 0.9, 0.25, 1}, i)});
    }
    pixel_art::writeSheet(kTool, directory, "tutorial", frames);
    return 0;
}
