// Writes the art of the encyclopedia of enemies into the bundle, drawn flat
// so that each image is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/encyclopedia.png, GV4/Sprites/HD/encyclopedia.plist: the enemy card
//     ("enemy_info_container.png", 680 x 250) with its focus outline, the
//     polaroid pictures of the listed enemies and of an unknown one, the
//     polaroid outline, the unknown enemy's strip image ("unknown.png"), the
//     section headers of the worlds, the tab panel ("left_frame.png") with
//     its tab buttons and bullets (normal, selected, locked) and the stat
//     icons (the armour icon carries three
//     pip holders; the pips themselves are laid on by the card).
//   animations/encyclopedia_polaroids_<world>_animations.plist: one picture
//     per pose of "run", in the order of the units' "polaroid_frame", and
//     encyclopedia_polaroids_unknown_animations.plist with the unknown one.
//
//   g++ -std=c++20 tools/gen-encyclopedia.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-encyclopedia && /tmp/gen-encyclopedia bundle

#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using skeleton_plist::Animation;

constexpr const char* kTool = "gen-encyclopedia";

// ---- The colours a screenshot test looks for ----
// Each polaroid's backdrop has a colour of its own; the unknown one is slate.
struct Enemy {
    const char* key;
    Rgba backdrop;
    // The figure the road shows.
    const figures::Character* figure = nullptr;
};
// Each enemy is drawn as the road shows it.
const Enemy kWasteland[] = {
    {"grunt", rgb(60, 170, 90), &figures::kGrunt},
    {"brute", rgb(200, 90, 40), &figures::kBrute},
    {"bat", rgb(70, 60, 150), &figures::kBat},
    {"shaman", rgb(170, 60, 150), &figures::kShaman},
    {"stalker", rgb(40, 40, 40), &figures::kStalker},
};
const Enemy kSwamp[] = {
    {"glider", rgb(90, 180, 200), &figures::kGlider},
    {"burrower", rgb(130, 100, 50), &figures::kBurrower},
};
const Rgba kUnknownBackdrop = rgb(90, 96, 110);
const Rgba kCardFace = rgb(64, 52, 40);
const Rgba kCardRim = rgb(214, 180, 110);
const Rgba kPaper = rgb(250, 247, 240);
const Rgba kPanel = rgb(40, 34, 30);
const Rgba kPanelRim = rgb(120, 96, 60);
const Rgba kGold = rgb(254, 216, 37);
const Rgba kDim = rgb(80, 80, 80);
const Rgba kWhite = rgb(255, 255, 255);

// A question mark of strokes, centred on (cx, cy), `size` high.
void questionMark(Image& image, double cx, double cy, double size, Rgba c) {
    const double r = size * 0.25, stroke = size * 0.09;
    image.fill(c, [&](double x, double y) {
        const double dx = x - cx, dy = y - (cy - size * 0.2);
        const double d = std::hypot(dx, dy);
        // The hook: the upper three quarters of a ring.
        return d <= r + stroke && d >= r - stroke && !(dx < 0 && dy > 0);
    });
    image.rect(cx - stroke, cy - size * 0.2 + r - stroke, stroke * 2, size * 0.22, c);
    image.ellipse(cx, cy + size * 0.38, stroke * 1.2, stroke * 1.2, c);
}

// A polaroid picture, 130 x 150: white paper, the backdrop and a face.
Image polaroid(Rgba backdrop, bool unknown, const figures::Character* figure = nullptr) {
    Image image(130, 150);
    image.rect(0, 0, 130, 150, kPaper);
    image.rect(8, 8, 114, 110, backdrop);
    if (unknown || figure == nullptr) {
        questionMark(image, 65, 62, 70, kWhite);
        return image;
    }
    figures::bust(image, 25, 30, 80, 88, *figure);
    return image;
}

// The enemy card: a dark face in a light rim, a slot for the polaroid on
// the left, a band for the name and a row for the stats.
Image card() {
    Image image(680, 250);
    image.rect(0, 0, 680, 250, kCardRim);
    image.rect(5, 5, 670, 240, kCardFace);
    image.rect(50, 18, 150, 170, shade(kCardFace, 0.7));
    image.rect(56, 22, 190, 22, kCardRim);  // the name band, under y 218 from the bottom
    image.rect(205, 190, 460, 2, kCardRim);
    return image;
}

Image outline(int width, int height, int thickness, Rgba c) {
    Image image(width, height);
    image.rect(0, 0, width, height, c);
    image.rect(thickness, thickness, width - 2 * thickness, height - 2 * thickness, Rgba{0, 0, 0, 0});
    return image;
}

// A world's section header, 640 x 56, in the world's colour.
Image header(Rgba colour) {
    Image image(640, 56);
    image.panel(colour, shade(colour, 0.5), 4);
    return image;
}

Image bullet(Rgba fill, bool locked) {
    Image image(20, 20);
    image.ellipse(10, 10, 9, 9, rgb(20, 20, 20));
    image.ellipse(10, 10, 6.5, 6.5, fill);
    if (locked) image.rect(6, 9, 8, 2, rgb(20, 20, 20));
    return image;
}

Image selector(Rgba fill) {
    Image image(170, 52);
    image.panel(fill, rgb(20, 16, 12), 3);
    return image;
}

Image statIcon(const std::string& stat) {
    Image image(24, 24);
    if (stat == "damage") {
        image.triangle(4, 20, 18, 4, 20, 6, rgb(220, 220, 230));
        image.rect(3, 17, 6, 4, rgb(130, 80, 40));
    } else if (stat == "armor") {
        // A shield; the three pip holders sit to its right.
        image.triangle(3, 4, 21, 4, 12, 22, rgb(150, 160, 180));
        image.triangle(6, 6, 18, 6, 12, 18, rgb(90, 100, 120));
    } else {
        image.ellipse(12, 12, 9, 9, rgb(200, 200, 200));
    }
    return image;
}

Image square(int size, Rgba fill, Rgba rim) {
    Image image(size, size);
    image.rect(0, 0, size, size, rim);
    image.rect(2, 2, size - 4, size - 4, fill);
    return image;
}

std::string partName(const std::string& enemy) { return "encyclopedia_card_polaroid_" + enemy; }

template <size_t N>
void writeWorld(const std::string& directory, const std::string& world, const Enemy (&enemies)[N],
                std::vector<Frame>& frames) {
    std::vector<std::string> names;
    Animation pictures{"run", {}};
    for (const Enemy& enemy : enemies) {
        names.push_back(partName(enemy.key));
        frames.push_back({names.back() + ".png", polaroid(enemy.backdrop, false, enemy.figure)});
    }
    std::vector<const char*> parts;
    for (const std::string& name : names) {
        parts.push_back(name.c_str());
        pictures.frames.push_back({0.1, {{name.c_str(), 1, 1, 0, 0}}});
    }
    const std::string text = skeleton_plist::skeletonPlist(parts, {pictures});
    png_writer::writeFile(kTool, directory + "animations/encyclopedia_polaroids_" + world + "_animations.plist",
                          text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string directory = std::string(argc > 1 ? argv[1] : "bundle") + "/";
    std::vector<Frame> frames;
    writeWorld(directory, "wasteland", kWasteland, frames);
    writeWorld(directory, "swamp", kSwamp, frames);

    const std::string unknown = partName("unknown");
    frames.push_back({unknown + ".png", polaroid(kUnknownBackdrop, true)});
    Animation unknownPicture{"run", {{0.1, {{unknown.c_str(), 1, 1, 0, 0}}}}};
    const std::string text = skeleton_plist::skeletonPlist({unknown.c_str()}, {unknownPicture});
    png_writer::writeFile(kTool, directory + "animations/encyclopedia_polaroids_unknown_animations.plist",
                          text.data(), text.size());

    frames.push_back({"enemy_info_container.png", card()});
    frames.push_back({"enemy_info_container_0002.png", outline(680, 250, 4, kWhite)});
    frames.push_back({"encyclopedia_polaroids_outline_.png", outline(140, 160, 4, kWhite)});
    Image strip(40, 40);
    strip.ellipse(20, 20, 18, 18, kUnknownBackdrop);
    questionMark(strip, 20, 20, 26, kWhite);
    frames.push_back({"unknown.png", strip});
    frames.push_back({"terrain_title_header_container_wasteland.png", header(rgb(150, 96, 48))});
    frames.push_back({"terrain_title_header_container_swamp.png", header(rgb(52, 110, 70))});
    // The screen sets each tab half the panel's width + 50 in from the
    // panel's left edge (35 while not chosen), its name 20 into the tab at
    // size 24 with no shrinking, and the list of cards from 282 points on
    // (the cards from 294). A panel that held a tab with its name would be
    // at least 140 + 2 x the name's width: 348 for "Wasteland" (104), 434
    // for the longest shipped name, "Landa desolata" (147), so it would hide
    // the left of every card, strip picture and all. So the panel stays
    // narrow and the tabs stand out from it into the free band before the
    // list: with the panel 120 wide and a tab 170, a chosen tab reaches
    // 60 + 50 + 170 = 280, and each shipped name fits its tab 20 in.
    frames.push_back({"left_frame.png", pixel_art::plate(120, 480, kPanel, kPanelRim, 6)});
    frames.push_back({"bullet_point_terrains_names_0001.png", bullet(kGold, false)});
    frames.push_back({"bullet_point_terrains_names_0002.png", bullet(rgb(200, 200, 200), false)});
    frames.push_back({"bullet_point_terrains_names_0003.png", bullet(kDim, true)});
    frames.push_back({"encyclopedia_menuselector_0001.png", selector(kGold)});
    frames.push_back({"encyclopedia_menuselector_0002.png", selector(rgb(150, 130, 100))});
    frames.push_back({"gui_bottom_info_icon_damage.png", statIcon("damage")});
    // The towers' and enemies' records name their damage line's icon so; the
    // stage's info panel, the enemy tooltip and this screen show it.
    frames.push_back({"icon_damage.png", statIcon("damage")});
    frames.push_back({"gui_bottom_info_icon_armor.png", statIcon("armor")});
    frames.push_back({"gui_bottom_info_armor_0003.png", square(8, rgb(77, 77, 77), rgb(26, 26, 26))});
    frames.push_back({"gui_bottom_info_armor_0001.png", square(8, kGold, kGold)});
    pixel_art::writeSheet(kTool, directory, "encyclopedia", frames);
    return 0;
}
