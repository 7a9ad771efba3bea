// Writes the art of the save-slot menu, its cards, the copy-choice dialog
// and the slot alerts into the bundle, drawn flat so that each image is easy
// to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/save-slots.png, GV4/Sprites/HD/save-slots.plist: the panel
//     ("SLOT_box_0001.png") and its title box, the slot card (back, frame
//     line and the focus line that is also its hit area), the delete button,
//     the red issue badge, the five world portraits, the info container and
//     its line, the stars and missions icons, the warning sign and dots, the
//     cloud notice box, and the alert pop-up's boxes (the large one with
//     its heading band), buttons and close buttons.
//
//   g++ -std=c++20 tools/gen-save-slots.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-save-slots && /tmp/gen-save-slots bundle

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;

constexpr const char* kTool = "gen-save-slots";

// ---- The colours a screenshot test looks for ----
// A slot card: a deep blue face inside a gold rim.
const Rgba kCardFace = rgb(36, 52, 110);
const Rgba kCardRim = rgb(236, 196, 84);
// The panel: warm brown with a dark rim.
const Rgba kPanelFill = rgb(120, 86, 60);
const Rgba kPanelRim = rgb(60, 40, 28);

// A square-cornered box: a rim of `rimWidth` pixels around the fill, the
// whole inset by `marginX` clear pixels left and right and `marginY` above
// and below.
Image box(int width, int height, Rgba fill, Rgba rim, double rimWidth, double marginX = 0,
          double marginY = 0) {
    Image image(width, height);
    image.rect(marginX, marginY, width - 2 * marginX, height - 2 * marginY, rim);
    image.rect(marginX + rimWidth, marginY + rimWidth, width - 2 * (marginX + rimWidth),
               height - 2 * (marginY + rimWidth), fill);
    return image;
}

// Only the rim of a box, the inside clear.
Image outline(int width, int height, Rgba rim, double rimWidth, double marginX = 0,
              double marginY = 0) {
    Image image = box(width, height, rim, rim, 0, marginX, marginY);
    image.rect(marginX + rimWidth, marginY + rimWidth, width - 2 * (marginX + rimWidth),
               height - 2 * (marginY + rimWidth), Rgba{0, 0, 0, 0});
    return image;
}

// The delete button: a disc with a cross, inside a clear band where its
// focus ring (drawn behind it at its size) shows.
Image cross(int size, Rgba disc, Rgba mark) {
    Image image(size, size);
    const double c = size / 2.0;
    image.ellipse(c, c, c - 6, c - 6, disc);
    const double w = size / 8.0;
    image.fill(mark, [&](double x, double y) {
        const double u = x - c, v = y - c;
        return std::abs(u) < c * 0.55 && std::abs(v) < c * 0.55 &&
               (std::abs(u - v) < w || std::abs(u + v) < w);
    });
    return image;
}

Image focusRing(int size) {
    Image image(size, size);
    const double c = size / 2.0;
    image.ring(c, c, c - 0.5, c - 5, rgb(255, 255, 255));
    return image;
}

Image badge(int size) {
    Image image(size, size);
    const double c = size / 2.0;
    // The disc leaves a clear margin, so that on a card's face it stays
    // clear of the rim.
    image.ellipse(c, c, c - 5, c - 5, rgb(210, 30, 30));
    image.rect(c - 2, size * 0.25, 4, size * 0.32, rgb(255, 255, 255));
    image.rect(c - 2, size * 0.64, 4, 4, rgb(255, 255, 255));
    return image;
}

Image star(int size, Rgba colour) {
    Image image(size, size);
    const double c = size / 2.0;
    for (int i = 0; i < 5; ++i) {
        const double a = -1.5707963 + i * 2 * 3.14159265358979 / 5;
        image.triangle(c, c, c + std::cos(a - 0.6) * c * 0.45, c + std::sin(a - 0.6) * c * 0.45,
                       c + std::cos(a) * (c - 1), c + std::sin(a) * (c - 1), colour);
        image.triangle(c, c, c + std::cos(a + 0.6) * c * 0.45, c + std::sin(a + 0.6) * c * 0.45,
                       c + std::cos(a) * (c - 1), c + std::sin(a) * (c - 1), colour);
    }
    image.ellipse(c, c, c * 0.45, c * 0.45, colour);
    return image;
}

// The missions' medal: a red and blue ribbon under a gold disc with a
// white tick.
Image medal(int width, int height) {
    Image image(width, height);
    const double c = width / 2.0;
    image.triangle(c - 9, 0, c - 1, 0, c - 4, height * 0.55, rgb(200, 40, 40));
    image.triangle(c + 1, 0, c + 9, 0, c + 4, height * 0.55, rgb(50, 90, 200));
    const double r = width * 0.42, cy = height - r - 1;
    image.ellipse(c, cy, r, r, rgb(150, 100, 20));
    image.ellipse(c, cy, r - 2.5, r - 2.5, rgb(250, 200, 50));
    // The tick: two strokes, down to its foot and up to the right.
    const auto nearSegment = [](double x, double y, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) < 1.6;
    };
    const double footX = c - r * 0.15, footY = cy + r * 0.4;
    image.fill(rgb(255, 255, 255), [&](double x, double y) {
        return nearSegment(x, y, c - r * 0.5, cy, footX, footY) ||
               nearSegment(x, y, footX, footY, c + r * 0.5, cy - r * 0.45);
    });
    return image;
}

// The info container: the slot's name on cream above the line, its save
// time in cream on dark brown below it.
// The slot's name (26 points, centred 120 under the card's top) sits on the
// light upper band and the save time (16 points, 142 under the top) on the
// dark lower band; the divider line runs 2 points above the plate's middle.
// The plate is tall enough that the name's letters stay on it, clear of its
// top edge and of the time's band.
Image infoContainer(int width, int height) {
    Image image = box(width, height, rgb(250, 236, 200), rgb(150, 110, 70), 3);
    const int split = height / 2 - 2;
    image.rect(3, split, width - 6, height - 3 - split, rgb(80, 52, 30));
    return image;
}

// A world's portrait: sky over the world's ground with a hill.
Image portrait(Rgba sky, Rgba ground) {
    Image image(200, 120);
    image.rect(0, 0, 200, 120, sky);
    image.fill(ground, [](double x, double y) { return y > 70 + 14 * std::sin(x * 0.04); });
    return image;
}

Image warningSign() {
    Image image(64, 58);
    image.triangle(32, 1, 63, 57, 1, 57, rgb(250, 200, 40));
    image.rect(29, 18, 6, 22, rgb(40, 20, 10));
    image.rect(29, 45, 6, 6, rgb(40, 20, 10));
    return image;
}

// The slot alerts' box: a dark heading band across its top, gold-ruled,
// with a warning sign at its left end, so that the space above the message
// is not left bare. The band is the same all along (the nine-slice
// stretches its middle), and the sign sits in the corner it never
// stretches, clear of the close button at the right.
Image alertBox() {
    Image image = box(460, 300, rgb(60, 40, 32), rgb(236, 196, 84), 6);
    image.rect(6, 6, 448, 58, rgb(40, 26, 20));
    image.rect(6, 64, 448, 3, rgb(236, 196, 84));
    image.triangle(52, 14, 76, 56, 28, 56, rgb(250, 200, 40));
    image.rect(50, 26, 4, 18, rgb(40, 20, 10));
    image.rect(50, 48, 4, 4, rgb(40, 20, 10));
    return image;
}

Image dots() {
    Image image(48, 12);
    for (double x : {8.0, 24.0, 40.0}) image.ellipse(x, 6, 5, 5, rgb(250, 200, 40));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-save-slots BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    frames.push_back({"SLOT_box_0001.png", box(760, 440, kPanelFill, kPanelRim, 10)});
    frames.push_back({"SLOT_box_0002.png", box(250, 60, rgb(232, 200, 140), rgb(116, 79, 68), 4)});
    // The card is 340 by 320 with a face of 232 by 300 in its middle (the
    // size of its focus line), so that neighbours 233 apart do not touch,
    // the issue badge, centred 90 from the card's left, sits within it, and
    // the delete button, 80 in from the right edge, stands clear of the
    // slot's name, whose box reaches 72.5 right of the middle.
    frames.push_back(
        {"SLOT_selector_maps_BACK.png", box(340, 320, kCardFace, kCardFace, 0, 54, 10)});
    frames.push_back({"SLOT_selector_maps_LINE.png", outline(340, 320, kCardRim, 6, 54, 10)});
    frames.push_back({"SLOT_selector_maps_LINE0002.png", outline(232, 300, rgb(255, 255, 255), 6)});
    // The delete button stands 80 in from the card's right edge, level with
    // the slot's name: a small disc, 28 points across, keeps clear
    // of the name's letters.
    frames.push_back({"SLOT_BIG_backButton.png", cross(40, rgb(150, 30, 30), rgb(255, 230, 200))});
    frames.push_back({"SLOT_BIG_backButton_hover.png", focusRing(40)});
    frames.push_back({"slot_asst_alert_red.png", badge(36)});
    frames.push_back(
        {"save_slot_ALL_PORTRAIT0001.png", portrait(rgb(240, 170, 90), rgb(200, 150, 80))});
    frames.push_back(
        {"save_slot_ALL_PORTRAIT0002.png", portrait(rgb(120, 150, 110), rgb(60, 90, 60))});
    frames.push_back(
        {"save_slot_ALL_PORTRAIT0003.png", portrait(rgb(130, 200, 120), rgb(40, 120, 40))});
    frames.push_back(
        {"save_slot_ALL_PORTRAIT0004.png", portrait(rgb(170, 170, 200), rgb(110, 110, 130))});
    frames.push_back(
        {"save_slot_ALL_PORTRAIT0005.png", portrait(rgb(60, 50, 70), rgb(30, 24, 36))});
    frames.push_back({"SLOT_selector_info_container.png", infoContainer(200, 66)});
    frames.push_back({"SLOT_selector_info_container_line.png",
                      box(180, 4, rgb(150, 110, 70), rgb(150, 110, 70), 0)});
    frames.push_back({"SLOT_stars_icon.png", star(44, rgb(247, 230, 0))});
    frames.push_back({"SLOT_missions_icon.png", medal(30, 34)});
    frames.push_back({"SLOT_warning_sign.png", warningSign()});
    frames.push_back({"SLOT_warning_dots.png", dots()});
    frames.push_back(
        {"slot_tip_bg_9slice.png", box(72, 120, rgb(50, 30, 24, 0.92), rgb(190, 60, 40), 4)});
    frames.push_back(
        {"slot_alert_popup_9slice.png", alertBox()});
    // Its question sits above the two answer buttons, with nothing else in
    // between. The alert centres its answers 28 points above the panel's
    // bottom edge, so they are 40 high to stand clear of its rim.
    frames.push_back({"slot_alert_popup_without_slice.png",
                      box(480, 140, rgb(60, 40, 32), rgb(236, 196, 84), 6)});
    frames.push_back(
        {"slot_alert_button1.png", box(180, 40, rgb(230, 170, 60), rgb(120, 70, 20), 4)});
    frames.push_back(
        {"slot_alert_button1_hover.png", box(180, 40, rgb(250, 200, 90), rgb(255, 240, 200), 4)});
    frames.push_back(
        {"slot_alert_button2.png", box(180, 40, rgb(200, 80, 50), rgb(110, 30, 20), 4)});
    frames.push_back(
        {"slot_alert_button2_hover.png", box(180, 40, rgb(230, 110, 80), rgb(255, 230, 200), 4)});
    frames.push_back(
        {"slot_alert_exit_button.png", cross(44, rgb(190, 50, 40), rgb(255, 240, 220))});
    frames.push_back(
        {"slot_alert_exit_button_hover.png", cross(44, rgb(235, 90, 70), rgb(255, 255, 255))});
    pixel_art::writeSheet(kTool, bundle, "save-slots", frames);
    return 0;
}
