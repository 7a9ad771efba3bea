// Writes the sprite sheet of the menus around a tower into the bundle:
//   GV4/Sprites/HD/tower-menu.png, GV4/Sprites/HD/tower-menu.plist: the tower menu's circle,
//     the recycling (sell) and move buttons with their focus ring, the
//     power-up frames by levels with the lock, the confirm icon, the oil
//     price shell and oil drop, the sell pop-up's box, coin and padlock, the
//     relocation charge bar, the ring quick menu with its item frames, price
//     tags, level pips and tooltip icons, the two tooltip boxes and the
//     sample archer tower's power-up icons.
//   animations/tower_relocation_shine_animations.plist: the light that
//     sweeps the relocation charge bar once it is full ("shine").
// The in-stage GUI layer loads the sheet when it is built; every stage's
// asset group (tools/gen-settings.py) loads it before the shine.
//
//   g++ -std=c++20 tools/gen-tower-menu.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-tower-menu && /tmp/gen-tower-menu bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-tower-menu";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

const Rgba kWhite{1, 1, 1, 1};
const Rgba kDark{0.1, 0.1, 0.14, 1};
const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kRecycle{0.25, 0.65, 0.3, 1};
const Rgba kConfirm{0.95, 0.6, 0.1, 1};
const Rgba kMove{0.2, 0.45, 0.85, 1};
const Rgba kSkill{0.45, 0.3, 0.6, 1};
const Rgba kStone{0.55, 0.55, 0.58, 1};
const Rgba kOil{0.12, 0.1, 0.08, 1};

// A round button: a dark rim around the face.
Image roundButton(int size, Rgba face) {
    Image image(size, size);
    const double c = size / 2.0;
    image.ellipse(c, c, c - 1, c - 1, shade(face, 0.5));
    image.ellipse(c, c - 1, c - 4, c - 4, face);
    return image;
}

// Two bent arrows chasing each other, the sign of recycling and moving.
void arrows(Image& image, Rgba colour) {
    const double c = image.width / 2.0, r = image.width * 0.28;
    image.ring(c, c, r, r - 4, colour);
    image.rect(c - r - 2, c - 3, 2 * r + 4, 6, Rgba{0, 0, 0, 0});
    image.triangle(c + r - 7, c - 1, c + r + 5, c - 1, c + r - 1, c + 7, colour);
    image.triangle(c - r + 7, c + 1, c - r - 5, c + 1, c - r + 1, c - 7, colour);
}

Image recyclingButton(Rgba face, bool check) {
    Image image = roundButton(48, face);
    if (check) {
        image.triangle(14, 24, 20, 31, 22, 26, kWhite);
        image.triangle(20, 31, 35, 15, 31, 13, kWhite);
        image.triangle(20, 31, 22, 26, 31, 13, kWhite);
    } else {
        arrows(image, kWhite);
    }
    return image;
}

Image focusRing(int size) {
    Image image(size, size);
    image.ring(size / 2.0, size / 2.0, size / 2.0, size / 2.0 - 4, Rgba{1, 1, 1, 0.9});
    return image;
}

// A power-up frame: a stone ring with `levels` marks on top, `bought` of
// them lit.
Image skillFrame(int levels, int bought) {
    Image image(60, 60);
    image.ring(30, 30, 29, 22, kStone);
    image.ring(30, 30, 22, 20, shade(kStone, 0.6));
    for (int i = 0; i < levels; ++i) {
        const double x = 30 + (i - (levels - 1) / 2.0) * 11;
        image.ellipse(x, 5, 4.5, 4.5, kDark);
        image.ellipse(x, 5, 3, 3, i < bought ? kGold : shade(kStone, 0.7));
    }
    return image;
}

Image lockedSlot() {
    Image image(60, 60);
    image.ring(30, 30, 29, 22, shade(kStone, 0.7));
    image.ellipse(30, 30, 21, 21, Rgba{0.2, 0.2, 0.22, 0.9});
    return image;
}

Image padlock(int width, int height) {
    Image image(width, height);
    const double cx = width / 2.0;
    image.ring(cx, height * 0.38, width * 0.32, width * 0.18, kStone);
    image.rect(width * 0.1, height * 0.42, width * 0.8, height * 0.55, kGold);
    image.ellipse(cx, height * 0.68, 2, 2, kDark);
    return image;
}

Image confirmIcon() {
    Image image(40, 40);
    image.ellipse(20, 20, 19, 19, kConfirm);
    image.triangle(10, 20, 16, 27, 18, 22, kWhite);
    image.triangle(16, 27, 30, 12, 27, 10, kWhite);
    image.triangle(16, 27, 18, 22, 27, 10, kWhite);
    return image;
}

Image panelImage(int width, int height, Rgba fill, Rgba rim, double rimWidth) {
    Image image(width, height);
    image.panel(fill, rim, rimWidth);
    return image;
}

Image oilDrop() {
    Image image(14, 18);
    image.ellipse(7, 11.5, 6, 6, kOil);
    image.triangle(7, 0, 2, 10, 12, 10, kOil);
    image.ellipse(5, 10, 1.5, 2, Rgba{0.5, 0.5, 0.5, 1});
    return image;
}

Image circle() {
    Image image(140, 100);
    image.fill(Rgba{1, 1, 1, 0.35}, [](double x, double y) {
        const double dx = (x - 70) / 69, dy = (y - 50) / 49;
        const double d = dx * dx + dy * dy;
        return d <= 1.0 && d >= 0.8;
    });
    return image;
}

Image chargeBase() {
    Image image(100, 20);
    image.panel(Rgba{0.1, 0.1, 0.12, 0.9}, Rgba{0.9, 0.85, 0.7, 1}, 2);
    return image;
}

Image chargeFill() {
    Image image(72, 8);
    image.rect(0, 0, 72, 8, Rgba{0.45, 0.85, 0.3, 1});
    return image;
}

// The light that sweeps the full charge bar once before it fades.
Image chargeShine() {
    Image image(16, 20);
    image.rect(0, 0, 16, 20, Rgba{1, 1, 0.9, 0.35});
    image.rect(5, 0, 6, 20, Rgba{1, 1, 0.95, 0.8});
    return image;
}

std::string chargeShineSkeleton() {
    skeleton_plist::Animation shine{"shine", {}};
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        shine.frames.push_back({0.04, {{"relocation_charge_shine", 1, 1, -40 + 80 * t, 0, std::sin(3.14159 * t)}}});
    }
    return skeleton_plist::skeletonPlist({"relocation_charge_shine"}, {shine});
}

Image ring() {
    Image image(176, 176);
    image.ring(88, 88, 80, 72, Rgba{0.85, 0.8, 0.65, 0.9});
    return image;
}

Image itemIcon(Rgba face) { return roundButton(48, face); }

Image itemOver() {
    Image image(52, 52);
    image.ring(26, 26, 26, 23, kGold);
    return image;
}

Image glow() {
    Image image(60, 60);
    image.ring(30, 30, 30, 24, Rgba{1, 0.95, 0.5, 0.6});
    return image;
}

Image priceTag(Rgba fill) { return panelImage(38, 26, fill, shade(fill, 0.5), 2); }

Image pip(bool full) {
    Image image(10, 10);
    image.ellipse(5, 5, 4.5, 4.5, kDark);
    image.ellipse(5, 5, 3, 3, full ? kGold : kStone);
    return image;
}

Image tooltipIcon(Rgba colour) {
    Image image(16, 16);
    image.ellipse(8, 8, 7, 7, colour);
    return image;
}

Image powerUpIcon(Rgba colour, bool flame) {
    Image image(36, 36);
    image.ellipse(18, 18, 17, 17, shade(colour, 0.6));
    if (flame) {
        image.triangle(18, 5, 9, 26, 27, 26, Rgba{1, 0.55, 0.1, 1});
        image.ellipse(18, 24, 8, 7, Rgba{1, 0.8, 0.2, 1});
    } else {
        image.rect(8, 16, 20, 4, kWhite);
        image.triangle(28, 12, 34, 18, 28, 24, kWhite);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-tower-menu BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    std::vector<Frame> frames;
    frames.push_back({"circle_0001.png", circle()});
    frames.push_back({"recycling_button_0001.png", focusRing(56)});
    frames.push_back({"recycling_button_0002.png", recyclingButton(kRecycle, false)});
    frames.push_back({"recycling_button_0003.png", recyclingButton(kConfirm, true)});
    frames.push_back({"recycling_button_0004.png", recyclingButton(kMove, false)});
    frames.push_back({"tower_skill_icons_0026.png", focusRing(70)});
    frames.push_back({"generic_skill_icons_0003.png", confirmIcon()});
    frames.push_back({"generic_skill_icons_0004.png", lockedSlot()});
    frames.push_back({"generic_skill_icons_0005.png", padlock(24, 28)});
    // By levels and levels bought: one level (6, 7), two (8 to 10), three
    // (11 to 14).
    const int levels[][2] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2},
                             {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    for (int i = 0; i < 9; ++i) {
        char name[40];
        std::snprintf(name, sizeof(name), "generic_skill_icons_%04d.png", i + 6);
        frames.push_back({name, skillFrame(levels[i][0], levels[i][1])});
    }
    frames.push_back({"skill_valeu_container_shell.png",
                      panelImage(56, 20, Rgba{0.15, 0.12, 0.1, 0.95}, kGold, 2)});
    frames.push_back({"Asst_FuelOil_SkillBar01.png", oilDrop()});
    frames.push_back({"tooltip_container.png", panelImage(40, 30, Rgba{0.1, 0.1, 0.14, 0.9},
                                                         shade(kGold, 0.8), 2)});
    frames.push_back({"locked_padlock.png", padlock(20, 24)});
    frames.push_back({"relocation_charge_base.png", chargeBase()});
    frames.push_back({"relocation_charge_bar_0001.png", chargeFill()});
    frames.push_back({"relocation_charge_shine.png", chargeShine()});
    frames.push_back({"gui_ring.png", ring()});
    frames.push_back({"main_icons_over.png", itemOver()});
    frames.push_back({"tutorial_mainicons_glow.png", glow()});
    frames.push_back({"main_icons_0001.png", itemIcon(kSkill)});
    frames.push_back({"main_icons_0003.png", itemIcon(kStone)});
    frames.push_back({"main_icons_turnOff.png", itemIcon(Rgba{0, 0, 0, 0.55})});
    frames.push_back({"price_tag.png", priceTag(Rgba{0.35, 0.2, 0.1, 1})});
    frames.push_back({"price_tag_disabled.png", priceTag(Rgba{0.3, 0.3, 0.3, 1})});
    frames.push_back({"power_rank_0001.png", pip(true)});
    frames.push_back({"power_rank_0002.png", pip(false)});
    const Rgba iconColours[] = {{0.9, 0.3, 0.2, 1}, {0.9, 0.6, 0.2, 1}, {0.3, 0.6, 0.9, 1},
                                {0.6, 0.6, 0.6, 1}, {0.3, 0.8, 0.3, 1}, {0.8, 0.8, 0.3, 1}};
    for (int i = 0; i < 6; ++i) {
        char name[48];
        std::snprintf(name, sizeof(name), "quickmenu_tooltip_icons_%04d.png", i + 1);
        frames.push_back({name, tooltipIcon(iconColours[i])});
    }
    frames.push_back({"tower_skills_tooltip.png", panelImage(48, 48, Rgba{0.95, 0.91, 0.78, 0.97},
                                                            Rgba{0.35, 0.25, 0.15, 1}, 3)});
    frames.push_back({"quickmenu_tooltip.png", panelImage(48, 48, Rgba{0.95, 0.91, 0.78, 0.97},
                                                         Rgba{0.35, 0.25, 0.15, 1}, 3)});
    frames.push_back({"powerup_fire_arrows.png", powerUpIcon(Rgba{0.8, 0.3, 0.1, 1}, true)});
    frames.push_back({"powerup_long_arrows.png", powerUpIcon(Rgba{0.2, 0.4, 0.8, 1}, false)});
    pixel_art::writeSheet(kTool, directory, "tower-menu", frames);
    const std::string shine = chargeShineSkeleton();
    png_writer::writeFile(kTool, directory + "animations/tower_relocation_shine_animations.plist", shine.data(),
                          shine.size());
    return 0;
}
