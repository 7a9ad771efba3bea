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

#include "Figures.h"
#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-cards";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;
using figures::cardPicture;
using figures::over;

// Every face is this size; pictures and bands cover it and stand on its
// corner, so the layers line up without offsets.
constexpr int kWidth = 80;
constexpr int kHeight = 104;

const Rgba kRim{0.93, 0.92, 0.86, 1};
using figures::kDark;
using figures::kGold;
using figures::kSteel;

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

// A card's portrait for the map's deck screen, its card pop-up and the
// screens that show a card won: the face (its frame and picture) drawn at
// two and a half times its size.
constexpr int kPortraitWidth = kWidth * 5 / 2;
constexpr int kPortraitHeight = kHeight * 5 / 2;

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
    // What each card brings, as the deck row and the collection show it too.
    for (const char* name : {"archer", "barracks", "soldier", "squad", "reinforcement", "fire", "harpooners", "keg",
                             "quake", "outpost", "spearman", "veterans", "cluster", "misfits", "machinegunner",
                             "sniper", "firetruck"}) {
        frames.push_back({std::string("card_icon_") + name + ".png", cardPicture(name)});
    }
    frames.push_back({"card_portrait_captain.png", cardPicture("captain")});
    // The portraits, on the face of each card's rarity and kind.
    const struct {
        const char* name;
        Rgba field;
    } portraits[] = {
        {"archer", towerCommon},     {"barracks", towerRare},       {"quake", towerEpic},
        {"outpost", towerRare},      {"soldier", tacticCommon},     {"spearman", tacticRare},
        {"squad", tacticRare},       {"veterans", tacticRare},      {"reinforcement", tacticCommon},
        {"fire", tacticEpic},        {"cluster", tacticRare},       {"harpooners", tacticRare},
        {"keg", tacticEpic},         {"misfits", tacticRare},       {"machinegunner", towerCommon},
        {"sniper", towerEpic},       {"firetruck", towerCommon},
    };
    for (const auto& card : portraits) {
        frames.push_back({std::string("big_portraits_cards_") + card.name + ".png",
                          portrait(background(card.field), cardPicture(card.name))});
    }
    pixel_art::writeSheet(kTool, directory, "ingame-cards", frames);

    const Image boosterGlow = pixel_art::glow(kWidth + 40, kHeight + 40, Rgba{1, 0.85, 0.3, 1});
    pixel_art::writePicture(kTool, directory + pixel_art::kSpriteRoot + "asst_booster_glow_cards.png",
                            boosterGlow);
    return 0;
}
