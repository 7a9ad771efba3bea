// Writes the art of the world selector, the difficulty screens and the
// second world's map into the bundle, drawn flat so that each piece is easy
// to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/map-selector.png, .plist: the world card's frame and focus ring,
//     the worlds' pictures (lit and greyed), the coming-soon picture, the
//     title ribbon, the info panel, the padlock, the star and missions icons,
//     the unlock glow, the sparkle, the ceremony's sealed card, parchment
//     and fire.
//   GV4/Sprites/HD/difficulty.png, .plist: the four difficulty bars, the locked
//     IMPOSSIBLE bar, the chosen-level frame, the focus ring, the check box
//     and its mark, the info button, the arrow, the yes and no
//     buttons and the increase effect's spark.
//   GV4/Sprites/HD/map-swamp.png, .plist: the swamp's map ("map.png", two flag
//     spots, 1068 x 600 points at two pixels a point, alone on its texture).
//   animations/newUnlockMapLock, newUnlockMapPapiro, newUnlockMapFuego,
//     newUnlockMapFx, map_selection_item_fx and difficulty_effect
//     (_animations.plist): the ceremony's skeletons, each with its "run".
// The asset lists that load the sheets are written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-map-selector.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-map-selector && /tmp/gen-map-selector bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::board;
using pixel_art::Frame;
using pixel_art::glow;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::Pose;
using skeleton_plist::skeletonPlist;

constexpr const char* kTool = "gen-map-selector";

// ---- The colours a screenshot test looks for ----
// The world card: a parchment board with a walnut rim.
const Rgba kCardFill = rgb(236, 214, 160);
const Rgba kCardRim = rgb(96, 60, 30);
// The worlds' pictures: the wasteland's sand, the swamp's green.
const Rgba kSand = rgb(214, 168, 90);
const Rgba kSwamp = rgb(70, 130, 80);
const Rgba kComingSoon = rgb(120, 110, 150);
// The difficulty bars, EASY to IMPOSSIBLE, and the locked one.
const Rgba kBars[5] = {rgb(80, 170, 80), rgb(70, 120, 200), rgb(230, 140, 40), rgb(200, 40, 40),
                       rgb(60, 56, 52)};
const Rgba kGold = rgb(250, 210, 60);

// Three cards fit the window with their focus rings at every aspect the
// game runs at. The cards show at their own size while the strip's spacers
// and cells shrink with the wide-screen scale; just past 2:1 the strip's gaps
// grow to 100 points and the scale is 0.889, so the third ring ends at
// 0.889 x (50 + 2.5 x 262) + 3 x 100 + 131 + 6 = 1064 of 1068 points (at
// 16:9 and narrower, 50 + 3 x 60 + 3 x 262 + 6 = 1022). Narrower cards crowd
// the stars' count against the missions' medal.
constexpr int kCardWidth = 262, kCardHeight = 400;
constexpr int kPictureWidth = 262, kPictureHeight = 260;
constexpr int kBarWidth = 200, kBarHeight = 320;
// The swamp's map: 1068 x 600 points at two pixels a point, as the first
// world's (tools/gen-frontend.cpp).
constexpr double kMapWidth = 1068, kMapHeight = 600, kPixelsPerPoint = png_writer::kPixelsPerPoint;
// The swamp's flag spots in map points, as tools/gen-settings.py places its
// flags.
constexpr double kSwampSpots[2][2] = {{200, 213}, {427, 280}};

Image frameRing(int width, int height, Rgba colour, int thickness) {
    Image image(width, height);
    image.rect(0, 0, width, thickness, colour);
    image.rect(0, height - thickness, width, thickness, colour);
    image.rect(0, 0, thickness, height, colour);
    image.rect(width - thickness, 0, thickness, height, colour);
    return image;
}

Rgba grey(Rgba c) {
    const double v = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return {v, v, v, c.a};
}

// A world's picture: its ground with hills and, for the swamp, pools.
Image worldPicture(Rgba ground, bool pools, bool greyed) {
    const auto paint = [greyed](Rgba c) { return greyed ? grey(c) : c; };
    Image image(kPictureWidth, kPictureHeight);
    image.rect(0, 0, kPictureWidth, kPictureHeight, paint(ground));
    image.rect(0, 0, kPictureWidth, 90, paint(rgb(150, 200, 230)));
    for (int i = 0; i < 4; ++i) {
        image.ellipse(40 + i * 80, 100, 60, 30, paint(pixel_art::shade(ground, 0.8)));
    }
    if (pools) {
        image.ellipse(90, 210, 50, 20, paint(rgb(40, 80, 90)));
        image.ellipse(210, 240, 60, 22, paint(rgb(40, 80, 90)));
    }
    return image;
}

// The title ribbon across the card's top; the rest of the card's height is
// clear, so the name (50 points below the image's top) sits on the ribbon.
Image header() {
    Image image(kCardWidth, kCardHeight);
    image.rect(0, 10, kCardWidth, 80, rgb(110, 20, 20));
    image.rect(4, 14, kCardWidth - 8, 72, rgb(170, 40, 40));
    return image;
}

Image comingSoonPicture() {
    Image image(kPictureWidth, kPictureHeight);
    image.rect(0, 0, kPictureWidth, kPictureHeight, kComingSoon);
    const int middle = kPictureWidth / 2;
    image.ring(middle, 120, 50, 32, rgb(230, 230, 240));
    image.rect(middle - 10, 170, 20, 40, rgb(230, 230, 240));
    image.ellipse(middle, 240, 12, 12, rgb(230, 230, 240));
    return image;
}

Image padlock() {
    Image image(70, 84);
    image.ring(35, 30, 26, 17, rgb(150, 150, 160));
    image.rect(0, 34, 70, 50, rgb(200, 160, 40));
    image.ellipse(35, 56, 7, 8, rgb(40, 30, 20));
    image.rect(32, 58, 6, 16, rgb(40, 30, 20));
    return image;
}

// The ceremony's parchment, which wraps the new world's card until the
// player taps it and then burns.
const Rgba kPapiro = rgb(200, 170, 110);
const Rgba kPapiroRim = rgb(140, 100, 60);

// The new world's card still sealed, as the unlock ceremony shows it until
// it is tapped (the card's own picture, title and counters stay hidden till
// then): the card wrapped in the parchment, two chains crossing where the
// padlock hangs, and the card's lower panel left clear inside the rim, since
// the white hint to tap it stands there (145 points below the middle) under
// the skeleton, which is added after it.
Image sealedCard() {
    Image image = board(kCardWidth, kCardHeight, kPapiro, kPapiroRim, 10);
    constexpr int kPanelTop = kCardHeight - 120;
    image.rect(10, kPanelTop, kCardWidth - 20, 110, rgb(0, 0, 0, 0));
    const Rgba link = rgb(150, 150, 160);
    const double middleX = kCardWidth / 2.0, middleY = kCardHeight / 2.0;
    for (int side : {-1, 1}) {
        // From the top corners to the panel's top edge.
        for (double t = -1; middleY + t * 150 + 9 <= kPanelTop; t += 0.08) {
            const double x = middleX + side * t * (middleX - 6), y = middleY + t * 150;
            image.ring(x, y, 9, 5, link);
        }
    }
    return image;
}

Image star(Rgba colour, int size) {
    Image image(size, size);
    const double c = size / 2.0, outer = size / 2.0, inner = size / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        const double l = a - M_PI / 5, r = a + M_PI / 5;
        image.triangle(c + outer * std::cos(a), c + outer * std::sin(a), c + inner * std::cos(l),
                       c + inner * std::sin(l), c + inner * std::cos(r), c + inner * std::sin(r), colour);
    }
    image.ellipse(c, c, inner * 1.1, inner * 1.1, colour);
    return image;
}

Image medal() {
    Image image(30, 30);
    image.triangle(8, 0, 14, 0, 15, 14, rgb(200, 40, 40));
    image.triangle(22, 0, 16, 0, 15, 14, rgb(40, 80, 200));
    image.ellipse(15, 20, 9, 9, kGold);
    return image;
}

Image fire() {
    Image image(300, 200);
    for (int i = 0; i < 6; ++i) {
        const double x = 25 + i * 50;
        image.triangle(x - 25, 200, x + 25, 200, x, 40 + (i % 3) * 30, rgb(240, 120, 30));
        image.triangle(x - 14, 200, x + 14, 200, x, 100 + (i % 2) * 30, rgb(250, 220, 60));
    }
    return image;
}

Image checkMark() {
    Image image(30, 30);
    image.triangle(2, 16, 8, 10, 13, 28, rgb(60, 200, 60));
    image.triangle(13, 28, 8, 20, 28, 2, rgb(60, 200, 60));
    return image;
}

Image infoButton() {
    Image image(30, 30);
    image.ellipse(15, 15, 15, 15, rgb(50, 120, 210));
    image.ellipse(15, 8, 3, 3, rgb(255, 255, 255));
    image.rect(13, 12, 4, 12, rgb(255, 255, 255));
    return image;
}

Image arrow() {
    Image image(64, 44);
    image.rect(0, 14, 36, 16, kGold);
    image.triangle(34, 0, 34, 44, 64, 22, kGold);
    return image;
}

Image plate(int width, int height, Rgba fill, Rgba rim) {
    Image image(width, height);
    image.panel(fill, rim, 4);
    return image;
}

Image bar(int index) {
    Image image = board(kBarWidth, kBarHeight, kBars[index], rgb(50, 34, 20), 6);
    // A dark band under the yellow description.
    image.rect(10, kBarHeight - 64, kBarWidth - 20, 52, rgb(60, 40, 25));
    // Skulls, one for each step up in difficulty.
    for (int i = 0; i <= std::min(index, 3); ++i) {
        image.ellipse(kBarWidth / 2.0 + (i - std::min(index, 3) / 2.0) * 34, 150, 13, 14, rgb(240, 232, 205));
    }
    return image;
}

Image swampMap() {
    constexpr double k = kPixelsPerPoint;
    Image image{int(kMapWidth * k), int(kMapHeight * k)};
    image.rect(0, 0, image.width, image.height, kSwamp);
    // Pools scattered over the map (a grid of 1600 x 900 steps taken to the
    // map's points).
    constexpr double step = kMapHeight / 900;
    for (int i = 0; i < 60; ++i) {
        const double x = std::fmod(i * 211.0, 1600) * step, y = std::fmod(i * 127.0, 900) * step;
        image.ellipse(k * x, k * y, k * step * (30 + i % 23), k * step * (12 + i % 9), rgb(40, 80, 90));
    }
    const double h = kMapHeight;
    for (int step = 0; step <= 60; ++step) {
        const double t = step / 60.0;
        image.ellipse(k * (kSwampSpots[0][0] + (kSwampSpots[1][0] - kSwampSpots[0][0]) * t),
                      k * (h - (kSwampSpots[0][1] + (kSwampSpots[1][1] - kSwampSpots[0][1]) * t)), k * 9,
                      k * 9, rgb(110, 90, 50));
    }
    for (const auto& spot : kSwampSpots) {
        image.ellipse(k * spot[0], k * (h - spot[1]), k * 20, k * 11, rgb(60, 46, 30));
        image.ellipse(k * spot[0], k * (h - spot[1]), k * 16, k * 7, rgb(120, 110, 70));
    }
    return image;
}

// One part growing and fading over `steps` poses of `step` seconds.
Animation fade(const char* name, const char* part, double fromScale, double toScale, double fromAlpha,
               double toAlpha, int steps, double step) {
    Animation animation{name, {}};
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double k = fromScale + (toScale - fromScale) * t;
        animation.frames.push_back(Pose{step, {Placed{part, k, k, 0, 0, fromAlpha + (toAlpha - fromAlpha) * t}}});
    }
    return animation;
}

// A padlock shaking left and right on the still card it seals.
Animation rattle(const char* card, const char* lock) {
    Animation animation{"run", {}};
    for (double x : {0.0, -4.0, 4.0, -3.0, 3.0, 0.0, 0.0, 0.0}) {
        animation.frames.push_back(Pose{0.06, {Placed{card, 1, 1, 0, 0}, Placed{lock, 1, 1, x, 0}}});
    }
    return animation;
}

void writeSkeletons(const std::string& directory) {
    const std::string folder = directory + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    write("newUnlockMapLock", skeletonPlist({"map_selector_sealed_card", "map_selector_maps_lock"},
                                            {rattle("map_selector_sealed_card", "map_selector_maps_lock")}));
    write("newUnlockMapPapiro",
          skeletonPlist({"map_selector_papiro"}, {fade("run", "map_selector_papiro", 1.0, 1.05, 1, 0, 20, 0.06)}));
    write("newUnlockMapFuego",
          skeletonPlist({"map_selector_fuego"}, {fade("run", "map_selector_fuego", 0.6, 1.4, 1, 0, 24, 0.06)}));
    write("newUnlockMapFx", skeletonPlist({"map_selector_anim_unlock_0001"},
                                          {fade("run", "map_selector_anim_unlock_0001", 1, 4, 1, 0, 16, 0.06)}));
    write("map_selection_item_fx", skeletonPlist({"map_selector_anim_unlock_0001"},
                                                 {fade("run", "map_selector_anim_unlock_0001", 0.8, 1.3, 1, 0.3, 12, 0.06)}));
    write("difficulty_effect", skeletonPlist({"asst_difficulty_effect"},
                                             {fade("run", "asst_difficulty_effect", 0.9, 1.1, 0.9, 0.4, 12, 0.06)}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-map-selector BUNDLE_DIR");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> selector;
    selector.push_back({"map_selector_maps_container.png", board(kCardWidth, kCardHeight, kCardFill, kCardRim, 8)});
    selector.push_back({"map_selector_maps_container_hover.png", frameRing(kCardWidth + 12, kCardHeight + 12, kGold, 6)});
    selector.push_back({"map_selector_maps_0001.png", worldPicture(kSand, false, false)});
    selector.push_back({"map_selector_maps_0001_off.png", worldPicture(kSand, false, true)});
    selector.push_back({"map_selector_maps_0002.png", worldPicture(kSwamp, true, false)});
    selector.push_back({"map_selector_maps_0002_off.png", worldPicture(kSwamp, true, true)});
    selector.push_back({"map_selector_maps_0004.png", comingSoonPicture()});
    selector.push_back({"map_selector_header.png", header()});
    selector.push_back({"map_selector_info_container_0002.png", board(kCardWidth, 110, rgb(70, 46, 28), kCardRim, 4)});
    selector.push_back({"map_selector_maps_lock.png", padlock()});
    selector.push_back({"map_selector_info_star.png", star(kGold, 30)});
    selector.push_back({"map_selector_missions_icon.png", medal()});
    selector.push_back({"map_selector_glow_unlock.png", glow(kCardWidth + 80, kCardHeight + 80, rgb(255, 230, 120))});
    selector.push_back({"map_selector_anim_unlock_0001.png", star(rgb(255, 250, 200), 40)});
    selector.push_back({"map_selector_papiro.png", board(kCardWidth, kCardHeight, kPapiro, kPapiroRim, 10)});
    selector.push_back({"map_selector_sealed_card.png", sealedCard()});
    selector.push_back({"map_selector_fuego.png", fire()});
    pixel_art::writeSheet(kTool, bundle, "map-selector", selector);

    std::vector<Frame> difficulty;
    for (int i = 0; i < 5; ++i) difficulty.push_back({"asst_difficulty_bar_000" + std::to_string(i + 1) + ".png", bar(i)});
    difficulty.push_back({"asst_difficulty_barSelect_0001.png", frameRing(kBarWidth + 16, kBarHeight + 16, kGold, 8)});
    difficulty.push_back({"asst_difficulty_bar_hover.png", frameRing(kBarWidth + 12, kBarHeight + 12, rgb(255, 255, 255), 4)});
    difficulty.push_back({"asst_difficulty_check0001.png", checkMark()});
    difficulty.push_back({"asst_difficulty_check0003.png", board(34, 34, rgb(240, 230, 200), rgb(90, 60, 30), 3)});
    // The confirm button is the options' common button (sprites/options, loaded
    // with the map before this sheet).
    difficulty.push_back({"missions_info_button.png", infoButton()});
    difficulty.push_back({"asst_difficulty_flecha0002.png", arrow()});
    difficulty.push_back({"asst_difficulty_botones0001.png", plate(180, 60, rgb(220, 80, 60), rgb(110, 30, 20))});
    difficulty.push_back({"asst_difficulty_botones0002.png", plate(180, 60, rgb(90, 190, 80), rgb(30, 90, 30))});
    difficulty.push_back({"asst_difficulty_effect.png", glow(kBarWidth, kBarHeight, rgb(255, 240, 150))});
    pixel_art::writeSheet(kTool, bundle, "difficulty", difficulty);

    pixel_art::writePictureSheet(kTool, bundle, "map-swamp", "map.png", swampMap());

    writeSkeletons(bundle);
    return 0;
}
