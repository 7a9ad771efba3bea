// Writes the art of the hero room into the bundle, drawn flat so that each
// element is easy to tell apart in a screenshot:
//   GV4/Sprites/HD/hero-room.png, GV4/Sprites/HD/hero-room.plist: the three sample heroes'
//     small portraits (a field of the hero's colour around its face) and big
//     pictures, the strip's spacer, the chosen and equipped frames, the two
//     locks, the level box, the picture's frame and its light, the stat
//     slots (line, empty slot, highlight) with one icon per stat kind, the
//     skills box, each hero's three skill pictures ("deck_builder_hero_"
//     hero "_" skill); the charged bar's glow and stripes;
//   animations/chargedbar and charged_bar_stripes_animations.plist: the full
//     copies bar's glow and its running stripes.
// The level badges, the copies bar, the skill frames, the skill point coin,
// the equip button, the clock and the health booster's heart are the deck
// screen's (tools/gen-deck-builder.cpp), loaded on the map as well.
//
//   g++ -std=c++20 tools/gen-hero-room.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-hero-room && /tmp/gen-hero-room bundle

#include <string>
#include <utility>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-hero-room";

using pixel_art::board;
using pixel_art::Frame;
using pixel_art::glow;
using pixel_art::Image;
using pixel_art::plate;
using pixel_art::rgb;
using pixel_art::Rgba;
using pixel_art::shade;
using skeleton_plist::pulse;
using skeleton_plist::skeletonPlist;
using skeleton_plist::tween;

const Rgba kGold = rgb(240, 196, 60);
const Rgba kDark = rgb(28, 22, 20);
const Rgba kSkin = rgb(236, 190, 150);
const Rgba kClear = rgb(0, 0, 0, 0);

// The sample heroes' colours: the captain, the flyer and the chain hero.
const Rgba kHeroColours[] = {rgb(200, 40, 40), rgb(150, 60, 210), rgb(40, 170, 80)};
const figures::Character* const kHeroFigures[] = {&figures::kCaptain, &figures::kAster, &figures::kChainer};

// A hero's head and shoulders, as the road and the dialogues show the hero,
// on a field of its colour.
Image figure(int width, int height, Rgba colour, const figures::Character& hero) {
    const double rim = width / 16.0;
    Image image = plate(width, height, colour, shade(colour, 0.6), rim);
    figures::bust(image, rim, rim, width - 2 * rim, height - 2 * rim, hero);
    return image;
}

Image outline(int width, int height, Rgba rim, double rimWidth) { return plate(width, height, kClear, rim, rimWidth); }

Image lock(Rgba metal) {
    Image image(36, 44);
    image.ring(18, 16, 13, 8, metal);
    image.rect(2, 18, 32, 24, metal);
    image.rect(15, 24, 6, 12, kDark);
    return image;
}

Image stripes() {
    Image image(40, 14);
    for (int x = 0; x < 40; x += 10) image.triangle(x, 14, x + 6, 0, x + 10, 0, rgb(255, 255, 255, 0.6));
    return image;
}

// A hero skill's picture: a disc of the hero's colour with the skill's
// mark, a crown for its presence, a sword for its strike, a shield for its
// guard.
enum class SkillMark { Presence, Strike, Guard };
Image heroSkillIcon(Rgba colour, SkillMark mark) {
    Image image(60, 60);
    image.ellipse(30, 30, 26, 26, shade(colour, 0.5));
    image.ellipse(30, 30, 21, 21, colour);
    const Rgba ink = rgb(250, 244, 220);
    switch (mark) {
    case SkillMark::Presence:
        image.rect(17, 33, 26, 8, ink);
        for (double x : {17.0, 26.0, 35.0}) image.triangle(x, 34, x + 8, 34, x + 4, 18, ink);
        break;
    case SkillMark::Strike:
        image.triangle(38, 12, 44, 16, 22, 40, ink);
        image.triangle(38, 12, 22, 40, 18, 36, ink);
        image.rect(14, 36, 14, 4, kDark);
        image.rect(15, 40, 5, 7, kDark);
        break;
    case SkillMark::Guard:
        image.rect(19, 15, 22, 16, ink);
        image.triangle(19, 31, 41, 31, 30, 46, ink);
        image.rect(28, 17, 4, 22, shade(colour, 0.5));
        break;
    }
    return image;
}

void addFrames(std::vector<Frame>& frames) {
    const char* heroes[] = {"captain", "aster", "chainer"};
    for (int i = 0; i < 3; ++i) {
        for (const auto& [kind, mark] : {std::pair{"presence", SkillMark::Presence},
                                         std::pair{"strike", SkillMark::Strike},
                                         std::pair{"guard", SkillMark::Guard}}) {
            frames.push_back({std::string("deck_builder_hero_") + heroes[i] + "_" + kind + ".png",
                              heroSkillIcon(kHeroColours[i], mark)});
        }
    }
    const char* numbers[] = {"0001", "0002", "0003"};
    for (int i = 0; i < 3; ++i) {
        frames.push_back({std::string("small_portraits_heros") + numbers[i] + ".png",
                          figure(80, 80, kHeroColours[i], *kHeroFigures[i])});
        frames.push_back({std::string("big_portraits_heros") + numbers[i] + ".png",
                          figure(200, 260, kHeroColours[i], *kHeroFigures[i])});
    }
    frames.push_back({"small_portraits_heros0010.png", plate(80, 80, rgb(60, 64, 72, 0.6), rgb(90, 94, 104), 3)});
    frames.push_back({"Hero_room_select0001.png", outline(88, 88, kGold, 5)});
    frames.push_back({"Hero_room_select0002.png", outline(92, 92, rgb(90, 230, 110), 4)});
    frames.push_back({"lock0001.png", lock(rgb(200, 200, 210))});
    frames.push_back({"lock0002.png", lock(kGold)});
    frames.push_back({"hero_room_level_box.png", board(230, 280, rgb(30, 40, 62, 0.95), kGold, 4)});
    frames.push_back({"hero_room_stats_container.png", board(200, 260, rgb(44, 50, 70), shade(kGold, 0.8), 4)});
    frames.push_back({"big_portraits_effects_light.png", glow(200, 260, rgb(255, 255, 255))});
    frames.push_back({"hero_room_stats_container_01.png", plate(190, 44, rgb(40, 110, 130), rgb(120, 200, 220), 3)});
    frames.push_back({"hero_room_stats_container_02.png", plate(190, 44, rgb(50, 54, 62, 0.7), rgb(80, 84, 94), 2)});
    frames.push_back({"hero_room_stats_container_03.png", outline(196, 50, rgb(120, 230, 255), 4)});
    const struct {
        const char* number;
        Rgba colour;
    } icons[] = {{"0001", rgb(90, 170, 250)},  {"0003", rgb(250, 200, 60)}, {"0004", rgb(230, 80, 50)},
                 {"0007", rgb(230, 40, 90)},   {"0008", rgb(140, 120, 250)}, {"0009", rgb(250, 150, 40)},
                 {"0015", rgb(60, 200, 140)},  {"0017", rgb(180, 180, 180)}};
    for (const auto& icon : icons) {
        Image image(34, 34);
        image.ellipse(17, 17, 16, 16, kDark);
        image.ellipse(17, 17, 13, 13, icon.colour);
        frames.push_back({std::string("hero_room_info_stats") + icon.number + ".png", image});
    }
    frames.push_back({"card_info_skill_container_0003.png", board(600, 130, rgb(28, 36, 56, 0.95), shade(kGold, 0.8), 3)});
    frames.push_back({"charged_bar_glow.png", glow(240, 30, rgb(255, 220, 80))});
    frames.push_back({"charged_bar_stripe.png", stripes()});
}

void writeSkeletons(const std::string& bundle) {
    const std::string folder = bundle + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    write("chargedbar", skeletonPlist({"charged_bar_glow"},
                                      {pulse("idle", "charged_bar_glow", 110, -12, 0.1, 0.5, 12, 0.06)}));
    write("charged_bar_stripes",
          skeletonPlist({"charged_bar_stripe"},
                        {tween("run", "charged_bar_stripe", {"charged_bar_stripe", 1, 1, -80, 0, 1},
                               {"charged_bar_stripe", 1, 1, 80, 0, 1}, 12, 0.06)}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-hero-room BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";
    std::vector<Frame> frames;
    addFrames(frames);
    pixel_art::writeSheet(kTool, bundle, "hero-room", frames);
    writeSkeletons(bundle);
    return 0;
}
