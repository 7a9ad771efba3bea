// Writes the sprite sheet of the in-stage card hand into the bundle:
//   GV4/Sprites/HD/ingame-cards.png, GV4/Sprites/HD/ingame-cards.plist: the card frames by
//     rarity and kind (with spare copies) and the shared frame of a card with
//     no spare copy, the cost bands, the gold and oil icons, the two
//     highlight silhouettes, the hero card's frames, and the picture of what
//     each sample card brings (towers, a soldier, a squad, a reinforcement, a
//     rain of fire, the harpooners, the keg, the fire truck, the hero's
//     portrait, and one
//     picture of its own for every other card), and each sample
//     card's portrait, that face drawn large, for the screens of the map.
// The card hand loads the sheet when it deals.
//   GV4/Sprites/HD/asst_booster_glow_cards.png: the gold light the cards booster
//     flashes behind each tower card (a file of its own: the booster's show
//     makes it from the file, not from a sheet).
//
//   g++ -std=c++20 tools/gen-cards.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-cards && /tmp/gen-cards bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-cards";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// Every face is this size; pictures and bands cover it and stand on its
// corner, so the layers line up without offsets.
constexpr int kWidth = 80;
constexpr int kHeight = 104;

const Rgba kRim{0.93, 0.92, 0.86, 1};
const Rgba kDark{0.1, 0.09, 0.08, 1};
const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kSteel{0.72, 0.74, 0.78, 1};
const Rgba kWood{0.5, 0.33, 0.18, 1};
const Rgba kSkin{0.93, 0.75, 0.6, 1};
const Rgba kRed{0.84, 0.14, 0.12, 1};
const Rgba kOrange{0.98, 0.55, 0.1, 1};

// A rectangle with rounded corners of radius r.
void roundedRect(Image& image, double x0, double y0, double w, double h, double r, Rgba c) {
    image.fill(c, [&](double x, double y) {
        if (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h) return false;
        const double cx = std::clamp(x, x0 + r, x0 + w - r), cy = std::clamp(y, y0 + r, y0 + h - r);
        return std::hypot(x - cx, y - cy) <= r;
    });
}

// The card's frame: a light rim around a field of the rarity's colour, a
// darker window where the picture sits.
Image background(Rgba field) {
    Image image(kWidth, kHeight);
    roundedRect(image, 0, 0, kWidth, kHeight, 8, kRim);
    roundedRect(image, 4, 4, kWidth - 8, kHeight - 8, 6, field);
    roundedRect(image, 10, 12, kWidth - 20, 56, 4, shade(field, 0.55));
    return image;
}

// The cost band across the card's lower part, tinted by rarity at its ends.
Image costBand(Rgba tint) {
    Image image(kWidth, kHeight);
    roundedRect(image, 6, kHeight - 42, kWidth - 12, 26, 5, kDark);
    image.rect(6, kHeight - 42, 6, 26, tint);
    image.rect(kWidth - 12, kHeight - 42, 6, 26, tint);
    return image;
}

Image coin() {
    Image image(14, 14);
    image.ellipse(7, 7, 6.5, 6.5, shade(kGold, 0.7));
    image.ellipse(7, 7, 5, 5, kGold);
    return image;
}

Image oilDrop() {
    Image image(14, 14);
    image.ellipse(7, 9, 4.5, 4.5, Rgba{0.15, 0.15, 0.2, 1});
    image.triangle(7, 1, 2.8, 8, 11.2, 8, Rgba{0.15, 0.15, 0.2, 1});
    image.ellipse(5.5, 9, 1.2, 1.5, Rgba{0.6, 0.6, 0.7, 1});
    return image;
}

// A silhouette a little larger than the face; the card paints it in one
// colour behind itself.
Image highlight(double r) {
    Image image(kWidth + 8, kHeight + 8);
    roundedRect(image, 0, 0, kWidth + 8, kHeight + 8, r, Rgba{1, 1, 1, 1});
    return image;
}

// Pictures sit in the frame's window (x 10..70, y 12..68).
Image picture() { return Image(kWidth, kHeight); }

Image archerTower() {
    Image image = picture();
    image.rect(28, 30, 24, 36, Rgba{0.6, 0.58, 0.52, 1});
    image.rect(24, 24, 32, 8, Rgba{0.45, 0.43, 0.4, 1});
    image.triangle(40, 14, 22, 26, 58, 26, kRed);
    image.rect(37, 42, 6, 10, kDark);
    return image;
}

Image barracks() {
    Image image = picture();
    image.rect(18, 38, 44, 28, kWood);
    image.triangle(40, 18, 14, 40, 66, 40, shade(kRed, 0.8));
    image.rect(35, 48, 10, 18, kDark);
    image.rect(56, 16, 2, 18, kDark);
    image.rect(58, 16, 10, 7, kGold);
    return image;
}

void shield(Image& image, double cx, double cy, double s) {
    image.rect(cx - 7 * s, cy - 8 * s, 14 * s, 10 * s, kSteel);
    image.triangle(cx - 7 * s, cy + 2 * s, cx + 7 * s, cy + 2 * s, cx, cy + 10 * s, kSteel);
    image.rect(cx - 1 * s, cy - 7 * s, 2 * s, 14 * s, kRed);
}

Image soldier() {
    Image image = picture();
    image.ellipse(40, 24, 7, 7, kSkin);
    image.rect(32, 16, 16, 5, kSteel);
    image.rect(33, 31, 14, 22, Rgba{0.2, 0.35, 0.75, 1});
    shield(image, 30, 44, 1.0);
    image.rect(50, 22, 3, 36, kWood);
    return image;
}

Image squad() {
    Image image = picture();
    shield(image, 26, 36, 0.9);
    shield(image, 54, 36, 0.9);
    shield(image, 40, 46, 1.1);
    return image;
}

Image reinforcement() {
    Image image = picture();
    image.triangle(20, 60, 24, 60, 58, 18, kSteel);
    image.triangle(60, 60, 56, 60, 22, 18, kSteel);
    image.rect(24, 50, 10, 3, kWood);
    image.rect(46, 50, 10, 3, kWood);
    return image;
}

// Two harpoons crossed over three heads: the squad a stage lends.
Image harpooners() {
    Image image = picture();
    for (double x : {26.0, 40.0, 54.0}) {
        image.ellipse(x, 46, 6, 6, kSkin);
        image.rect(x - 6, 52, 12, 14, Rgba{0.12, 0.43, 0.47, 1});
    }
    for (int side : {-1, 1}) {
        image.triangle(40 - side * 24, 62, 40 - side * 21, 64, 40 + side * 20, 18, kWood);
        image.triangle(40 + side * 24, 14, 40 + side * 14, 20, 40 + side * 22, 25, kSteel);
    }
    return image;
}

Image rainOfFire() {
    Image image = picture();
    for (double x : {24.0, 40.0, 56.0}) {
        const double y = x == 40.0 ? 30 : 40;
        image.ellipse(x, y + 10, 6, 7, kOrange);
        image.triangle(x, y - 8, x - 6, y + 8, x + 6, y + 8, kOrange);
        image.ellipse(x, y + 11, 3, 4, kGold);
    }
    return image;
}

// A squat stone tower under a raised hammer: the quake tower.
Image quakeTower() {
    Image image = picture();
    image.rect(22, 40, 36, 26, Rgba{0.52, 0.48, 0.44, 1});
    image.rect(20, 36, 40, 6, Rgba{0.4, 0.37, 0.34, 1});
    image.rect(38, 16, 4, 22, kWood);
    image.rect(28, 12, 24, 10, kSteel);
    image.rect(36, 50, 8, 16, kDark);
    return image;
}

// An archer tower's stone with a gun in place of its roof: the lessons'
// machine gunner (short barrel) and sniper (long rifle and scope).
Image gunTower(bool sniper) {
    Image image = picture();
    image.rect(28, 34, 24, 32, Rgba{0.6, 0.58, 0.52, 1});
    image.rect(24, 28, 32, 8, Rgba{0.45, 0.43, 0.4, 1});
    image.ellipse(40, 22, 8, 7, Rgba{0.3, 0.34, 0.26, 1});
    if (sniper) {
        image.rect(40, 20, 30, 3, kDark);
        image.rect(46, 15, 10, 4, kSteel);
    } else {
        image.rect(40, 19, 18, 6, kDark);
        image.rect(56, 17, 4, 10, kOrange);
    }
    return image;
}

// A red fire wagon on two wheels, a ladder along its back and a brass
// nozzle raised over its cab: the fire truck.
Image fireTruck() {
    Image image = picture();
    image.rect(12, 44, 56, 16, kRed);
    image.rect(48, 32, 18, 14, shade(kRed, 0.8));
    image.rect(51, 35, 11, 6, kSteel);
    image.rect(16, 36, 28, 2, kSteel);
    image.rect(16, 41, 28, 2, kSteel);
    for (double x = 18; x < 44; x += 6) image.rect(x, 36, 2, 7, kSteel);
    image.rect(56, 20, 3, 13, kGold);
    image.rect(50, 18, 10, 4, kGold);
    for (double x : {24.0, 56.0}) {
        image.ellipse(x, 62, 7, 7, kDark);
        image.ellipse(x, 62, 3, 3, kSteel);
    }
    return image;
}

// A palisade of stakes round a watch platform: the outpost.
Image outpost() {
    Image image = picture();
    for (double x = 16; x < 64; x += 8) {
        image.rect(x, 40, 6, 26, kWood);
        image.triangle(x, 40, x + 6, 40, x + 3, 34, kWood);
    }
    image.rect(30, 18, 20, 14, shade(kWood, 0.7));
    image.rect(39, 12, 2, 8, kDark);
    image.rect(41, 12, 8, 5, kGold);
    return image;
}

// A soldier with a steel-tipped spear held high: the spearman.
Image spearman() {
    Image image = picture();
    image.ellipse(36, 26, 7, 7, kSkin);
    image.rect(28, 18, 16, 5, kSteel);
    image.rect(29, 33, 14, 24, Rgba{0.2, 0.35, 0.75, 1});
    image.rect(50, 18, 3, 46, kWood);
    image.triangle(51.5, 8, 46, 20, 57, 20, kSteel);
    return image;
}

// Three gold shields in a row: the veterans.
Image veterans() {
    Image image = picture();
    for (double x : {24.0, 40.0, 56.0}) {
        image.rect(x - 7, 32, 14, 12, kGold);
        image.triangle(x - 7, 44, x + 7, 44, x, 56, kGold);
        image.rect(x - 1, 33, 2, 20, kRed);
    }
    return image;
}

// Three mismatched heads and hats: the misfits.
Image misfits() {
    Image image = picture();
    const Rgba coats[] = {kRed, Rgba{0.35, 0.62, 0.25, 1}, kWood};
    const double xs[] = {24, 40, 56};
    for (int i = 0; i < 3; ++i) {
        image.ellipse(xs[i], 34 + (i % 2) * 6, 6, 6, kSkin);
        image.rect(xs[i] - 6, 41 + (i % 2) * 6, 12, 18, coats[i]);
    }
    image.triangle(18, 30, 30, 30, 24, 20, kGold);
    image.rect(34, 28, 12, 4, kDark);
    return image;
}

// Bombs falling in a cluster from one shell: the cluster strike.
Image clusterStrike() {
    Image image = picture();
    image.ellipse(40, 20, 9, 7, kDark);
    image.rect(37, 10, 6, 5, kSteel);
    for (double x : {24.0, 40.0, 56.0}) {
        image.ellipse(x, x == 40.0 ? 44 : 52, 6, 6, kDark);
        image.ellipse(x + 2, (x == 40.0 ? 44 : 52) - 2, 2, 2, kOrange);
    }
    return image;
}

// A banded powder keg with its fuse alight: the lessons' blast.
Image keg() {
    Image image = picture();
    image.ellipse(40, 44, 18, 20, kWood);
    for (double y : {30.0, 44.0, 58.0}) image.rect(23, y - 2, 34, 4, kSteel);
    image.rect(38, 16, 3, 10, kDark);
    image.ellipse(40, 14, 4, 4, kOrange);
    image.ellipse(40, 14, 2, 2, kGold);
    return image;
}

Image captainPortrait() {
    Image image = picture();
    // The teal coat he wears on the stage.
    image.rect(22, 52, 36, 16, Rgba{0.1, 0.55, 0.55, 1});
    image.ellipse(40, 38, 14, 15, kSkin);
    image.rect(26, 20, 28, 10, kSteel);
    image.triangle(40, 12, 30, 22, 50, 22, kRed);
    image.rect(33, 36, 4, 4, kDark);
    image.rect(43, 36, 4, 4, kDark);
    image.rect(34, 46, 12, 3, shade(kSkin, 0.6));
    return image;
}

// A card's portrait for the map's deck screen, its card pop-up and the
// screens that show a card won: the face (its frame and picture) drawn at
// two and a half times its size.
constexpr int kPortraitWidth = kWidth * 5 / 2;
constexpr int kPortraitHeight = kHeight * 5 / 2;

Rgba over(Rgba top, Rgba bottom) {
    const double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return Rgba{0, 0, 0, 0};
    auto mix = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Image portrait(Image frame, Image picture) {
    Image image(kPortraitWidth, kPortraitHeight);
    for (int y = 0; y < kPortraitHeight; ++y) {
        for (int x = 0; x < kPortraitWidth; ++x) {
            const int sx = x * kWidth / kPortraitWidth, sy = y * kHeight / kPortraitHeight;
            image.at(x, y) = over(picture.at(sx, sy), frame.at(sx, sy));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-cards BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    // Tower cards are blue (common), violet (rare) or copper (epic); other
    // cards green, teal or orange; a card without spare copies is grey.
    const Rgba towerCommon{0.24, 0.43, 0.78, 1}, towerRare{0.58, 0.27, 0.75, 1},
        towerEpic{0.72, 0.42, 0.2, 1};
    const Rgba tacticCommon{0.24, 0.66, 0.3, 1}, tacticRare{0.12, 0.58, 0.6, 1},
        tacticEpic{0.9, 0.47, 0.1, 1};
    const Rgba noSpare{0.45, 0.45, 0.45, 1};
    std::vector<Frame> frames;
    frames.push_back({"cards_background_0004.png", background(towerCommon)});
    frames.push_back({"cards_background_0005.png", background(towerRare)});
    frames.push_back({"cards_background_0006.png", background(towerEpic)});
    frames.push_back({"cards_background_0007.png", background(noSpare)});
    frames.push_back({"cards_background_0010.png", background(tacticCommon)});
    frames.push_back({"cards_background_0011.png", background(tacticRare)});
    frames.push_back({"cards_background_0012.png", background(tacticEpic)});
    frames.push_back({"cards_top_0001.png", costBand(kSteel)});
    frames.push_back({"cards_top_0002.png", costBand(towerRare)});
    frames.push_back({"cards_top_0003.png", costBand(kGold)});
    frames.push_back({"cards_icons_0001.png", coin()});
    frames.push_back({"cards_icons_0002.png", oilDrop()});
    frames.push_back({"cards_background_hover0001.png", highlight(10)});
    frames.push_back({"cards_background_hover0002.png", highlight(10)});
    frames.push_back({"heroPortrait_ingame_0001.png", background(shade(kGold, 0.8))});
    frames.push_back({"heroPortrait_ingame_0002.png", highlight(12)});
    frames.push_back({"heroPortrait_ingame_0012.png", background(kGold)});
    frames.push_back({"card_icon_archer.png", archerTower()});
    frames.push_back({"card_icon_barracks.png", barracks()});
    frames.push_back({"card_icon_soldier.png", soldier()});
    frames.push_back({"card_icon_squad.png", squad()});
    frames.push_back({"card_icon_reinforcement.png", reinforcement()});
    frames.push_back({"card_icon_fire.png", rainOfFire()});
    frames.push_back({"card_icon_harpooners.png", harpooners()});
    frames.push_back({"card_icon_keg.png", keg()});
    frames.push_back({"card_icon_quake.png", quakeTower()});
    frames.push_back({"card_icon_outpost.png", outpost()});
    frames.push_back({"card_icon_spearman.png", spearman()});
    frames.push_back({"card_icon_veterans.png", veterans()});
    frames.push_back({"card_icon_cluster.png", clusterStrike()});
    frames.push_back({"card_icon_misfits.png", misfits()});
    frames.push_back({"card_icon_machinegunner.png", [] { return gunTower(false); }()});
    frames.push_back({"card_icon_sniper.png", [] { return gunTower(true); }()});
    frames.push_back({"card_icon_firetruck.png", fireTruck()});
    frames.push_back({"card_portrait_captain.png", captainPortrait()});
    // The portraits, on the face of each card's rarity and kind.
    const struct {
        const char* name;
        Rgba field;
        Image (*picture)();
    } portraits[] = {
        {"archer", towerCommon, archerTower},      {"barracks", towerRare, barracks},
        {"quake", towerEpic, quakeTower},          {"outpost", towerRare, outpost},
        {"soldier", tacticCommon, soldier},        {"spearman", tacticRare, spearman},
        {"squad", tacticRare, squad},              {"veterans", tacticRare, veterans},
        {"reinforcement", tacticCommon, reinforcement}, {"fire", tacticEpic, rainOfFire},
        {"cluster", tacticRare, clusterStrike},    {"harpooners", tacticRare, harpooners},
        {"keg", tacticEpic, keg},                  {"misfits", tacticRare, misfits},
        {"machinegunner", towerCommon, [] { return gunTower(false); }},
        {"sniper", towerEpic, [] { return gunTower(true); }},
        {"firetruck", towerCommon, fireTruck},
    };
    for (const auto& card : portraits) {
        frames.push_back({std::string("big_portraits_cards_") + card.name + ".png",
                          portrait(background(card.field), card.picture())});
    }
    pixel_art::writeSheet(kTool, directory, "ingame-cards", frames);

    const Image boosterGlow = pixel_art::glow(kWidth + 40, kHeight + 40, Rgba{1, 0.85, 0.3, 1});
    pixel_art::writePicture(kTool, directory + pixel_art::kSpriteRoot + "asst_booster_glow_cards.png",
                            boosterGlow);
    return 0;
}
