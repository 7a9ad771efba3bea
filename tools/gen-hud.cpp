// Writes the sprite sheet of the stage's HUD and wave flags into the bundle:
//   sprites/ingame-hud.png, sprites/ingame-hud.plist: the counters' panels
//     (lives, gold and oil, the wave counter and its phase marker), the
//     pause and next-wave buttons with their hint bubbles, the build phase's
//     banner and screen corners, the wave flag (skull, flying skull, arrow,
//     countdown ring, glow, the box of its tooltip), the off-screen wave
//     alert and the path arrow, the marks of a refused or accepted
//     point on the map, and a quarter of the red ring a tower's ability
//     shows around the tower when it has nothing in reach.
// The GUI layer loads the sheet when it is built.
//
//   g++ -std=c++20 tools/gen-hud.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-hud && /tmp/gen-hud bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-hud";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// The colours the HUD is read by: a deep blue panel with a light rim, the
// flag's red cloth.
const Rgba kPanel{0.12, 0.16, 0.38, 1};
const Rgba kRim{0.85, 0.82, 0.7, 1};
const Rgba kFlagRed{0.84, 0.12, 0.12, 1};
const Rgba kBone{0.96, 0.94, 0.86, 1};
const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kDark{0.08, 0.06, 0.06, 1};
const Rgba kClear{0, 0, 0, 0};

// A skull of radius r centred at (cx, cy).
void skull(Image& image, double cx, double cy, double r, Rgba bone) {
    image.ellipse(cx, cy - r * 0.1, r, r * 0.85, bone);
    image.rect(cx - r * 0.5, cy + r * 0.5, r, r * 0.45, bone);
    image.ellipse(cx - r * 0.38, cy - r * 0.05, r * 0.25, r * 0.28, kDark);
    image.ellipse(cx + r * 0.38, cy - r * 0.05, r * 0.25, r * 0.28, kDark);
    image.triangle(cx, cy + r * 0.2, cx - r * 0.12, cy + r * 0.42, cx + r * 0.12, cy + r * 0.42,
                   kDark);
}

// The flag: a pole with a red cloth that carries a skull.
Image flag() {
    Image image(50, 50);
    image.rect(8, 4, 4, 44, Rgba{0.4, 0.28, 0.16, 1});
    image.ellipse(10, 47, 8, 3, Rgba{0.25, 0.2, 0.15, 1});
    image.rect(12, 6, 32, 26, kFlagRed);
    image.triangle(44, 6, 44, 32, 36, 19, kClear);
    image.rect(12, 6, 32, 2, shade(kFlagRed, 0.7));
    skull(image, 25, 18, 7, kBone);
    return image;
}

Image flyingSkull() {
    Image image(24, 20);
    image.triangle(0, 4, 8, 10, 2, 14, Rgba{0.3, 0.3, 0.35, 1});
    image.triangle(24, 4, 16, 10, 22, 14, Rgba{0.3, 0.3, 0.35, 1});
    skull(image, 12, 10, 6, kBone);
    return image;
}

// Arrows point right; the path arrow points left, as its turn adds half a
// turn.
Image arrow(int w, int h, Rgba c, bool left) {
    Image image(w, h);
    if (left) {
        image.triangle(0, h / 2.0, w, 0, w, h, c);
    } else {
        image.triangle(w, h / 2.0, 0, 0, 0, h, c);
    }
    return image;
}

Image countdownRing() {
    Image image(50, 50);
    image.ring(25, 25, 25, 21, kGold);
    return image;
}

// The top-left quarter of a 276 x 276 ring (its centre at the frame's
// bottom-right corner): a strong rim over a light wash, so that four
// flipped copies make the whole ring and scaling makes it a range ellipse.
Image rangeRingQuarter() {
    Image image(138, 138);
    const Rgba wash{0.85, 0.1, 0.08, 0.22}, rim{0.9, 0.12, 0.08, 1};
    image.ring(138, 138, 131, 0, wash);
    image.ring(138, 138, 137, 131, rim);
    return image;
}

// Where a card or an order lands: a red cross on a refused point, a green
// ring on an accepted one.
Image errorMark() {
    Image image(36, 36);
    const Rgba red{0.9, 0.12, 0.1, 1};
    image.fill(red, [](double x, double y) {
        const double a = std::abs((x - 18) - (y - 18)), b = std::abs((x - 18) + (y - 18));
        return std::hypot(x - 18, y - 18) < 17 && (a < 5 || b < 5);
    });
    return image;
}

Image confirmMark() {
    Image image(40, 24);
    image.fill(Rgba{0.3, 0.9, 0.3, 1}, [](double x, double y) {
        const double d = std::hypot((x - 20) / 19.0, (y - 12) / 11.0);
        return d < 1.0 && d > 0.7;
    });
    return image;
}

Image glow() {
    Image image(70, 70);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) {
            const double d = std::hypot(x + 0.5 - 35, y + 0.5 - 35) / 35.0;
            if (d < 1.0) image.at(x, y) = Rgba{1.0, 0.9, 0.4, 0.7 * (1.0 - d)};
        }
    }
    return image;
}

Image waveAlert() {
    Image image(48, 48);
    image.ellipse(24, 24, 23, 23, kRim);
    image.ellipse(24, 24, 20, 20, kFlagRed);
    skull(image, 24, 24, 10, kBone);
    return image;
}

Image waveAlertArrow() {
    // Points right from the alert's centre, its tip outside the disc.
    Image image(72, 16);
    image.triangle(72, 8, 58, 0, 58, 16, kRim);
    return image;
}

Image buildCorner() {
    // The lower-left corner of the screen's frame; the layer mirrors it.
    Image image(120, 120);
    const Rgba band{0.95, 0.8, 0.3, 0.85};
    image.rect(0, 0, 8, 120, band);
    image.rect(0, 112, 120, 8, band);
    image.triangle(0, 120, 0, 84, 36, 120, band);
    return image;
}

Image bannerHalf() {
    // The left half of the phase banner; its right end meets the centre.
    Image image(240, 90);
    image.rect(20, 10, 220, 70, Rgba{0.45, 0.08, 0.08, 0.92});
    image.rect(20, 10, 220, 4, kGold);
    image.rect(20, 76, 220, 4, kGold);
    image.triangle(0, 45, 20, 10, 20, 80, Rgba{0.45, 0.08, 0.08, 0.92});
    return image;
}

// A counter panel with an icon on its left.
Image counter(int w, int h, bool heart, bool coin, bool oil) {
    Image image(w, h);
    image.panel(kPanel, kRim, 2);
    const double cy = h / 2.0;
    if (heart) {
        image.ellipse(13, cy - 3, 5, 5, kFlagRed);
        image.ellipse(21, cy - 3, 5, 5, kFlagRed);
        image.triangle(8, cy - 1, 26, cy - 1, 17, cy + 10, kFlagRed);
    }
    if (coin) {
        image.ellipse(16, cy, 9, 9, shade(kGold, 0.75));
        image.ellipse(16, cy, 7, 7, kGold);
    }
    if (oil) {
        image.ellipse(80, cy + 3, 6, 6, kDark);
        image.triangle(80, cy - 10, 74, cy + 2, 86, cy + 2, kDark);
    }
    return image;
}

Image waveCounter() {
    Image image(110, 22);
    image.panel(shade(kPanel, 0.8), kRim, 2);
    skull(image, 12, 11, 6, kBone);
    return image;
}

Image phaseMarker() {
    Image image(8, 14);
    image.rect(0, 0, 8, 14, kGold);
    return image;
}

// The round next-wave button: a disc carrying a skull over a forward
// arrow, in the colour of its state.
Image nextWaveButton(Rgba face, bool pressed) {
    Image image(64, 64);
    image.ellipse(32, 33, 31, 30, shade(face, 0.55));
    image.ellipse(32, pressed ? 33 : 31, 28, 27, face);
    skull(image, 28, pressed ? 29 : 27, 11, kBone);
    image.triangle(54, 44, 42, 36, 42, 52, kBone);
    return image;
}

Image focusRing() {
    Image image(72, 72);
    image.ring(36, 36, 36, 31, Rgba{1, 1, 1, 0.9});
    return image;
}

Image bubble(Rgba fill) {
    Image image(150, 26);
    image.panel(fill, shade(fill, 0.6), 2);
    return image;
}

// The wave tooltip's box: parchment with a dark rim, stretched by its nine
// slices around the rows.
Image tooltipBox() {
    Image image(48, 48);
    image.panel(Rgba{0.95, 0.91, 0.78, 0.97}, Rgba{0.35, 0.25, 0.15, 1}, 3);
    return image;
}

Image pauseButton() {
    Image image(48, 48);
    image.ellipse(24, 24, 23, 23, kRim);
    image.ellipse(24, 24, 20, 20, kPanel);
    image.rect(15, 13, 6, 22, kBone);
    image.rect(27, 13, 6, 22, kBone);
    return image;
}

Image confirmIcon(Rgba c) {
    Image image(32, 32);
    image.ellipse(16, 16, 15, 15, c);
    image.rect(14, 6, 4, 13, kBone);
    image.rect(14, 22, 4, 4, kBone);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-hud BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    const Rgba green{0.2, 0.6, 0.25, 1}, orange{0.95, 0.55, 0.1, 1}, red{0.8, 0.15, 0.12, 1};
    std::vector<Frame> frames;
    frames.push_back({"wave_flag_skull_0001.png", flag()});
    frames.push_back({"wave_flag_skull_0002.png", flyingSkull()});
    frames.push_back({"wave_flag_arrow.png", arrow(12, 16, kGold, false)});
    frames.push_back({"waveFlag_0003.png", countdownRing()});
    frames.push_back({"waveFlag_glow.png", glow()});
    frames.push_back({"vl_wavealert_0001.png", waveAlert()});
    frames.push_back({"vl_wavealert_0002.png", waveAlertArrow()});
    frames.push_back({"waveflag_path_arrow.png", arrow(14, 10, Rgba{1, 1, 1, 1}, true)});
    frames.push_back({"next_wave_tooltip.png", tooltipBox()});
    frames.push_back({"phases_build_corner.png", buildCorner()});
    frames.push_back({"phases_build_container.png", bannerHalf()});
    frames.push_back({"asst_hud_ingame_container_lives.png", counter(80, 30, true, false, false)});
    frames.push_back(
        {"asst_hud_ingame_container_junk_points.png", counter(140, 30, false, true, true)});
    frames.push_back(
        {"asst_hud_ingame_container_junk_points03.png", counter(90, 30, false, true, false)});
    frames.push_back({"asst_hud_ingame_container_wave_counter.png", waveCounter()});
    frames.push_back({"asst_hud_ingame_yellow_bit.png", phaseMarker()});
    frames.push_back({"next_wave_button_0001.png", nextWaveButton(green, false)});
    frames.push_back({"next_wave_button_0002.png", nextWaveButton(shade(green, 0.8), true)});
    frames.push_back({"next_wave_button_0003.png", nextWaveButton(orange, false)});
    frames.push_back({"next_wave_button_0004.png", nextWaveButton(shade(orange, 0.8), true)});
    frames.push_back({"next_wave_button_0005.png", focusRing()});
    frames.push_back({"next_wave_button_0006.png", nextWaveButton(red, false)});
    frames.push_back({"next_wave_button_0007.png", nextWaveButton(shade(red, 0.8), true)});
    frames.push_back({"next_wave_label_0001.png", bubble(Rgba{0.95, 0.93, 0.85, 1})});
    frames.push_back({"next_wave_label_0002.png", bubble(Rgba{0.3, 0.1, 0.1, 1})});
    frames.push_back({"asst_settings_menu_button0001.png", pauseButton()});
    frames.push_back({"Built_icons_confirm_0001.png", confirmIcon(orange)});
    frames.push_back({"Built_icons_confirm_0002.png", confirmIcon(red)});
    frames.push_back({"feedback_error.png", errorMark()});
    frames.push_back({"feedback_confirm.png", confirmMark()});
    frames.push_back({"range_circle_red.png", rangeRingQuarter()});
    pixel_art::writeSheet(kTool, directory, "ingame-hud", frames);
    return 0;
}
