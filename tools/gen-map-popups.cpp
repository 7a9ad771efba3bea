// Writes the art of the map's pop-ups into the bundle, drawn flat so that
// each piece is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/map-popups.png, GV4/Sprites/HD/map-popups.plist: the alert's panel,
//     header band, OK and Cancel buttons; the stage briefing's panel, header,
//     title box, stage badge and wheel, skulls (lit, unlit, brutal), reward
//     icons, polaroid frame, band and corners, flags (won with 1-3 stars,
//     unlock, boss, plain, and the flag's base), stars (0-3), weather and
//     extra-waves icons, play and back buttons, the top gradient, the
//     indicators' hover ring, the tooltip box and the boosters panel;
//     the booster buttons' active mark, plus sign, hover ring and sparks, the
//     attention badges, the currencies bar's stars container and icon and
//     its options button, the refill alert's panel and plutonium icon, and
//     the go-to-missions panel (container, picture, buttons). The booster
//     icons, their armed overlay, the infinity badge, the plutonium counter
//     and the tooltip boxes are the end-stage sheet's, which the map loads
//     too;
//   animations/MapAlertAnimRed_animations.plist, MapAlertAnimGreen_...:
//     the attention badges ("in", "run", "idle");
//   animations/booster_sparks_animations.plist: a booster's "sparks";
//   the flare that sweeps along a badge's banner, nine frames
//   (map_gui_top_level_container_flare_loop_0001-0009, played by
//   animations/level_container_flare_animation.plist, which
//   tools/gen-settings.py writes).
// The asset lists that load the sheet are written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-map-popups.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-map-popups && /tmp/gen-map-popups bundle

#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::board;
using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using pixel_art::plate;
using skeleton_plist::Animation;
using skeleton_plist::skeletonPlist;
using skeleton_plist::still;

constexpr const char* kTool = "gen-map-popups";

// ---- The colours a screenshot test looks for ----
// The briefing's panel: slate blue boards with a gold rim.
const Rgba kBriefingPanel = rgb(58, 84, 110);
const Rgba kBriefingRim = rgb(210, 170, 80);
// The skulls: bone when lit, red on a brutal stage, dark when unlit.
const Rgba kSkullLit = rgb(240, 232, 205);
const Rgba kSkullBrutal = rgb(215, 45, 45);
const Rgba kSkullUnlit = rgb(70, 70, 76);
// The play button: the map's green.
const Rgba kPlayGreen = rgb(60, 170, 70);
// The alert: a navy panel with a gold rim.
const Rgba kAlertPanel = rgb(40, 60, 90);
const Rgba kGold = rgb(230, 190, 90);

// A rounded button plate.
Image skull(Rgba bone) {
    Image image(22, 24);
    image.ellipse(11, 10, 10, 9, bone);
    image.rect(6, 14, 10, 9, bone);
    image.ellipse(7, 10, 3, 3, rgb(20, 16, 16));
    image.ellipse(15, 10, 3, 3, rgb(20, 16, 16));
    image.rect(9, 19, 1, 4, rgb(20, 16, 16));
    image.rect(12, 19, 1, 4, rgb(20, 16, 16));
    return image;
}

Image flag(Rgba cloth) {
    // A pole with a pennant; the foot is the image's bottom middle.
    Image image(40, 64);
    image.rect(18, 4, 4, 60, rgb(70, 50, 30));
    image.triangle(22, 6, 22, 30, 38, 18, cloth);
    return image;
}

Image stars(int lit) {
    Image image(90, 30);
    for (int i = 0; i < 3; ++i) {
        const Rgba colour = i < lit ? rgb(255, 215, 40) : rgb(110, 100, 90);
        const double x = 15 + 30 * i;
        image.triangle(x, 2, x - 9, 27, x + 9, 27, colour);
        image.triangle(x - 14, 11, x + 14, 11, x, 20, colour);
    }
    return image;
}

// The polaroid: a white frame around a clear window where the map shows.
// The box is the frame's place in the briefing, whose right edge is where
// the description starts: the card stands inside it with a clear margin
// left and right, so the text keeps its distance from the picture.
Image polaroid() {
    constexpr int kMargin = 10;
    Image image(240, 260);
    image.rect(kMargin, 0, 240 - 2 * kMargin, 260, rgb(245, 242, 232));
    // The window is centred on (120, 124) from the bottom left: rows run
    // downwards, so its top is at 260 - 124 - 105.
    const int top = 260 - 124 - 105;
    for (int y = top; y < top + 210; ++y) {
        for (int x = 22; x < 22 + 197; ++x) image.at(x, y) = Rgba{0, 0, 0, 0};
    }
    return image;
}

// The briefing's round icons: a dark rim around the colour of their kind.
Image indicatorDisc(Rgba fill) {
    Image image(40, 40);
    image.ellipse(20, 20, 19, 19, rgb(30, 26, 24));
    image.ellipse(20, 20, 16, 16, fill);
    return image;
}

// The briefing's rewards: experience as a blue medal with a rising arrow,
// plutonium as a green crystal.
Image experienceIcon() {
    Image image = indicatorDisc(rgb(95, 197, 255));
    image.ellipse(20, 20, 12, 12, rgb(60, 140, 210));
    const Rgba arrow = rgb(255, 255, 255);
    image.triangle(20, 8, 10, 20, 30, 20, arrow);
    image.rect(16, 19, 8, 12, arrow);
    return image;
}

Image crystalIcon() {
    Image image(40, 40);
    // The outline, then the body, then its lit left face.
    const auto hexagon = [&image](double inset, Rgba c) {
        image.triangle(20, 2 + inset, 8 + inset, 13, 32 - inset, 13, c);
        image.rect(8 + inset, 13, 24 - 2 * inset, 14, c);
        image.triangle(8 + inset, 27, 32 - inset, 27, 20, 38 - inset, c);
    };
    hexagon(0, rgb(20, 60, 20));
    hexagon(3, rgb(110, 215, 65));
    image.triangle(20, 6, 11, 14, 20, 14, rgb(200, 255, 170));
    image.rect(11, 14, 9, 12, rgb(160, 245, 110));
    return image;
}

// The briefing's indicators: a world's weather and the extra waves.
Image rainIcon() {
    Image image = indicatorDisc(rgb(120, 200, 60));
    const Rgba cloud = rgb(235, 240, 245);
    image.ellipse(15, 17, 7, 5, cloud);
    image.ellipse(23, 14, 8, 6, cloud);
    image.rect(10, 16, 20, 6, cloud);
    for (int i = 0; i < 3; ++i) image.rect(12 + 6 * i, 25 + (i % 2) * 2, 2, 5, rgb(40, 90, 200));
    return image;
}

// A sand storm: gusts of wind streaked across the disc.
Image stormIcon() {
    Image image = indicatorDisc(rgb(220, 170, 90));
    const Rgba gust = rgb(255, 240, 200);
    const struct {
        double x, y, length;
    } gusts[] = {{9, 12, 18}, {13, 19, 18}, {8, 26, 16}};
    for (const auto& g : gusts) {
        image.rect(g.x, g.y, g.length, 3, gust);
        image.ellipse(g.x + g.length, g.y - 1, 3, 3, gust);
    }
    return image;
}

Image extraWavesIcon() {
    Image image = indicatorDisc(rgb(200, 60, 60));
    const Rgba mark = rgb(255, 230, 200);
    for (int i = 0; i < 3; ++i) {
        const double top = 9 + 8 * i;
        image.triangle(11, top + 6, 29, top + 6, 20, top, mark);
        image.triangle(14, top + 7, 26, top + 7, 20, top + 3, rgb(200, 60, 60));
    }
    return image;
}

Image ring(int size, Rgba colour) {
    Image image(size, size);
    image.ring(size / 2.0, size / 2.0, size / 2.0 - 1, size / 2.0 - 5, colour);
    return image;
}

Image shade(int height) {
    Image image(16, height);
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        image.rect(0, y, 16, 1, rgb(0, 0, 0, 0.6 * (1 - t)));
    }
    return image;
}

Image backArrow(Rgba fill) {
    Image image(64, 56);
    image.panel(fill, rgb(40, 30, 26), 3);
    image.triangle(14, 28, 34, 12, 34, 44, rgb(245, 240, 225));
    image.rect(32, 22, 18, 12, rgb(245, 240, 225));
    return image;
}

// ---- Boosters and the currencies bar ----
// The stars counter's container: dark with a gold rim; plutonium green.
const Rgba kCounterPanel = rgb(30, 36, 30);
const Rgba kPlutonium = rgb(140, 245, 85);

Image plus() {
    Image image(22, 22);
    image.ellipse(11, 11, 10, 10, rgb(60, 170, 70));
    image.rect(9, 4, 4, 14, rgb(255, 255, 255));
    image.rect(4, 9, 14, 4, rgb(255, 255, 255));
    return image;
}

Image plutoniumIcon(Rgba glow) {
    Image image(30, 30);
    image.ellipse(15, 15, 14, 14, rgb(20, 50, 20));
    image.ellipse(15, 15, 10, 10, glow);
    return image;
}

Image badge(Rgba fill) {
    Image image(30, 30);
    image.ellipse(15, 15, 14, 14, rgb(255, 255, 255));
    image.ellipse(15, 15, 11, 11, fill);
    image.rect(13, 7, 4, 10, rgb(255, 255, 255));
    image.rect(13, 19, 4, 4, rgb(255, 255, 255));
    return image;
}

Image spark() {
    Image image(60, 60);
    image.triangle(30, 0, 24, 30, 36, 30, rgb(255, 250, 200));
    image.triangle(30, 60, 24, 30, 36, 30, rgb(255, 250, 200));
    image.triangle(0, 30, 30, 24, 30, 36, rgb(255, 250, 200));
    image.triangle(60, 30, 30, 24, 30, 36, rgb(255, 250, 200));
    return image;
}

// The flare brightens and fades over its frames; the last, which it rests
// on, is a faint glint.
Image flare(int frame) {
    const double light[] = {0.2, 0.45, 0.7, 0.9, 1.0, 0.85, 0.6, 0.35, 0.12};
    const double k = light[frame - 1];
    Image image(60, 18);
    for (int i = 0; i < 5; ++i) {
        const double grow = 1.0 - i * 0.18;
        image.ellipse(30, 9, 29 * grow, 8 * grow, rgb(255, 240, 180, k * (0.2 + i * 0.15)));
    }
    return image;
}

// A badge pops in, shakes on "run" and rests on "idle".
std::string badgeSkeleton(const char* part) {
    Animation in{"in", {}};
    for (int i = 0; i <= 4; ++i) {
        const double scale = 0.4 + 0.15 * i;
        in.frames.push_back({0.04, {{part, scale, scale, 0, 0}}});
    }
    Animation run{"run", {}};
    for (int i = 0; i < 6; ++i) run.frames.push_back({0.05, {{part, 1, 1, i % 2 == 0 ? -2.0 : 2.0, 0}}});
    return skeletonPlist({part}, {in, run, still("idle", 0.1, {{part, 1, 1, 0, 0}})});
}

std::string sparksSkeleton() {
    Animation sparks{"sparks", {}};
    for (int i = 0; i <= 5; ++i) {
        const double scale = 0.5 + 0.2 * i;
        sparks.frames.push_back({0.04, {{"booster_sparks", scale, scale, 0, 0, 1.0 - i / 6.0}}});
    }
    return skeletonPlist({"booster_sparks"}, {sparks});
}

void addBoosterArt(std::vector<Frame>& frames) {
    frames.push_back({"briefing_booster_06.png", ring(70, rgb(120, 255, 120))});
    frames.push_back({"briefing_booster_hover.png", ring(76, rgb(255, 255, 255))});
    frames.push_back({"briefing_plus_boost.png", plus()});
    frames.push_back({"booster_sparks.png", spark()});
    frames.push_back({"map_alert_red.png", badge(rgb(225, 40, 40))});
    for (int i = 1; i <= 9; ++i) {
        frames.push_back({"map_gui_top_level_container_flare_loop_000" + std::to_string(i) + ".png", flare(i)});
    }
    frames.push_back({"map_alert_green.png", badge(rgb(60, 190, 60))});

    // The currencies bar.
    frames.push_back({"map_gui_top_stars_container.png", board(120, 34, kCounterPanel, rgb(255, 217, 39), 3)});
    Image star(30, 30);
    star.triangle(15, 2, 5, 27, 25, 27, rgb(255, 215, 40));
    star.triangle(1, 11, 29, 11, 15, 20, rgb(255, 215, 40));
    frames.push_back({"map_gui_top_currencies_icons_0007.png", star});
    // The gear, 48 points, in a clear frame as large as the options' tab
    // buttons (64): the options lay their first tab over it from its
    // corner, so a smaller frame put the tab 8 points higher, past the top.
    const Image face = plate(48, 48, rgb(90, 90, 100), rgb(220, 220, 230), 3);
    Image gear(64, 64);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) gear.at(x + 8, y + 8) = face.pixels[size_t(y) * 48 + x];
    }
    gear.ring(32, 32, 12, 6, rgb(230, 230, 235));
    frames.push_back({"map_gui_top_settings_button.png", gear});

    // The refill alert and the go-to-missions panel.
    frames.push_back({"briefing_Buyboosters_01.png", board(300, 360, kAlertPanel, kGold, 6)});
    frames.push_back({"shop_crate_popup_icons0006.png", plutoniumIcon(kPlutonium)});
    frames.push_back({"shop_big_container.png", board(200, 240, kAlertPanel, kGold, 6)});
    frames.push_back({"shop_offers_container_grid.png", board(200, 140, rgb(30, 45, 70), rgb(90, 120, 160), 3)});
    frames.push_back({"shop_plutonium_image.png", plutoniumIcon(kPlutonium)});
    frames.push_back({"card_info_equip_button_0001.png", plate(220, 56, rgb(240, 200, 60), rgb(120, 80, 20), 4)});
    frames.push_back({"card_info_equip_button_0003.png", plate(220, 56, rgb(150, 150, 140), rgb(80, 80, 70), 4)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-map-popups BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    // The alert.
    frames.push_back({"missions_popup_container.png", board(500, 300, kAlertPanel, kGold, 6)});
    frames.push_back({"shop_plutonium_popup_header.png", board(160, 37, rgb(150, 40, 40), kGold, 3)});
    frames.push_back({"missions_popup_price_button.png", plate(180, 56, rgb(240, 200, 60), rgb(120, 80, 20), 4)});
    frames.push_back({"missions_popup_cancel_button.png", plate(180, 56, rgb(190, 60, 50), rgb(90, 20, 16), 4)});

    // The briefing.
    frames.push_back({"briefing_container_full_01.png", board(520, 330, kBriefingPanel, kBriefingRim, 8)});
    // The header and title box also crown the deck's card pop-up (a 490 x 430
    // panel, header centred at (250, 406)): 440 x 44 stays inside both panels.
    frames.push_back({"card_info_container_header_big.png", board(440, 44, rgb(110, 70, 40), kBriefingRim, 4)});
    frames.push_back({"card_info_title_box.png", board(120, 50, rgb(245, 225, 170), rgb(150, 110, 60), 3)});
    frames.push_back({"briefing_stage_number_01.png", board(110, 50, rgb(200, 150, 70), rgb(110, 70, 40), 3)});
    frames.push_back({"briefing_wheel.png", ring(30, rgb(150, 110, 60))});
    frames.push_back({"briefing_difficulty_skulls_0001.png", skull(kSkullLit)});
    frames.push_back({"briefing_difficulty_skulls_0002.png", skull(kSkullUnlit)});
    frames.push_back({"briefing_difficulty_skulls_0003.png", skull(kSkullBrutal)});
    frames.push_back({"briefing_container_rewards_icons_0002.png", experienceIcon()});
    frames.push_back({"briefing_container_rewards_icons_0004.png", crystalIcon()});
    frames.push_back({"briefing_polaroid_frame.png", polaroid()});
    frames.push_back({"briefing_polaroid_frame_02.png", board(120, 40, rgb(245, 242, 232), rgb(200, 190, 170), 2)});
    frames.push_back({"briefing_deco_corner_back.png", board(40, 40, rgb(110, 70, 40), rgb(60, 40, 28), 3)});
    frames.push_back({"briefing_deco_corner_top.png", board(24, 24, kBriefingRim, rgb(110, 70, 40), 3)});
    const struct {
        const char* name;
        Rgba cloth;
    } flags[] = {{"map_flag_0001.png", rgb(60, 120, 230)},  {"map_flag_0002.png", rgb(230, 150, 40)},
                 {"map_flag_0003.png", rgb(230, 200, 40)},  {"map_flag_0004.png", rgb(250, 230, 90)},
                 {"map_flag_0006.png", rgb(150, 30, 170)},  {"map_flag_0007.png", rgb(225, 40, 40)}};
    for (const auto& f : flags) frames.push_back({f.name, flag(f.cloth)});
    frames.push_back({"map_flag_0005.png", plate(40, 12, rgb(80, 60, 40), rgb(50, 36, 24), 2)});
    for (int lit = 0; lit <= 3; ++lit) {
        frames.push_back({"briefing_stars_000" + std::to_string(lit + 1) + ".png", stars(lit)});
    }
    frames.push_back({"briefing_weather_0001.png", rainIcon()});
    frames.push_back({"briefing_weather_0002.png", stormIcon()});
    frames.push_back({"briefing_weather_0004.png", extraWavesIcon()});
    // The weather buttons' focus ring is the options' one, which the map
    // loads with its common art; the button sizes it to its icon.
    frames.push_back({"briefing_play_button.png", plate(180, 56, kPlayGreen, rgb(230, 250, 210), 5)});
    frames.push_back({"menues_back_button.png", backArrow(rgb(200, 150, 70))});
    frames.push_back({"menues_back_button_hover.png", backArrow(rgb(255, 220, 120))});
    frames.push_back({"deck_border_gradient_top.png", shade(60)});
    // Only its right part shows beside the briefing: the buttons stand at
    // x 194 and 288.
    frames.push_back({"briefing_boosters_container_01.png", board(350, 300, rgb(80, 60, 100), kBriefingRim, 6)});
    addBoosterArt(frames);
    pixel_art::writeSheet(kTool, bundle, "map-popups", frames);

    const struct {
        const char* file;
        std::string text;
    } skeletons[] = {{"MapAlertAnimRed", badgeSkeleton("map_alert_red")},
                     {"MapAlertAnimGreen", badgeSkeleton("map_alert_green")},
                     {"booster_sparks", sparksSkeleton()}};
    for (const auto& skeleton : skeletons) {
        png_writer::writeFile(kTool, bundle + "animations/" + skeleton.file + "_animations.plist",
                              skeleton.text.data(), skeleton.text.size());
    }
    return 0;
}
