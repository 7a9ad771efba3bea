// Writes the art of the front end into the bundle, drawn flat so that each
// piece is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/loading-doors.png, GV4/Sprites/HD/loading-doors.plist: the gate doors
//     and their loading bar;
//   GV4/Sprites/HD/frontend.png, GV4/Sprites/HD/frontend.plist: the main menu's scenery,
//     the game logo (a crimson plate with the game's name),
//     the maker's logo and its glow, the Start, settings and close buttons,
//     and the input-device panel with its icons (the save-slot menu's art
//     is tools/gen-save-slots.cpp's);
//   GV4/Sprites/HD/invisible_button.png: the clear image of invisible buttons;
//   animations/<key>_animations.plist: the skeletons "loadingScreen" ("in",
//     "hold", "out", attach point "text15"), "main_menu_back" and
//     "main_menu_front" ("intro", "loop_01"), "menulogo" ("start", "loop"),
//     "SplashQMLogo" ("anim_logo_intro") and "SplashQMGlow"
//     ("anim_glow_intro");
//   GV4/Sprites/HD/map-wasteland.png, GV4/Sprites/HD/map-wasteland.plist: the map of the
//     first world ("map.png": ground, a road and six flag spots, 1068 x 600
//     points at two pixels a point, alone on its texture);
//   GV4/Sprites/HD/map-wasteland-props.png, .plist: the first world's boss prop;
//   GV4/Sprites/HD/map-hud.png, GV4/Sprites/HD/map-hud.plist: the map's flags, stars,
//     badges, HUD icons, gradients, currencies bar and menu panel;
//   animations/<key>_animations.plist: the map's skeletons "stage_flag",
//     "bonus_stage_flag", their swamp's "stage_flag_swamp" and
//     "bonus_stage_flag_swamp", "boss_flag" ("newStage", "stageCompleted",
//     "stageCompletedIdle", "shine"), "flag_star" ("starIn", "starIdle"),
//     "map_flag_bottom" ("idle", "run"), "map_alert_icon" ("in", "idle"),
//     "map_alert_newcard" ("run", attach point "newcard") and the boss prop
//     "map_boss_wasteland" ("run", "idle").
// The asset lists that load them are written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-frontend.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-frontend && /tmp/gen-frontend bundle

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::blockWord;
using pixel_art::rgb;
using pixel_art::plate;
using skeleton_plist::Animation;
using skeleton_plist::AttachPoint;
using skeleton_plist::Placed;
using skeleton_plist::Pose;
using skeleton_plist::skeletonPlist;
using skeleton_plist::still;

constexpr const char* kTool = "gen-frontend";

// ---- The colours a screenshot test looks for ----
// The game logo: a crimson plate with a gold rim.
const Rgba kLogoFill = rgb(190, 25, 45);
const Rgba kLogoRim = rgb(250, 196, 40);
// The Start button: a teal plate with a pale rim.
const Rgba kStartFill = rgb(30, 140, 150);
const Rgba kStartRim = rgb(200, 240, 230);

// ---- Pictures ----

Image doorPicture() {
    // One door leaf: planks with dark seams, an iron band and rivets.
    Image image(64, 150);
    image.rect(0, 0, 64, 150, rgb(96, 62, 36));
    for (int x = 0; x < 64; x += 16) image.rect(x, 0, 2, 150, rgb(60, 38, 22));
    for (double y : {20.0, 120.0}) {
        image.rect(0, y, 64, 10, rgb(70, 72, 78));
        for (double x = 6; x < 64; x += 14) image.ellipse(x, y + 5, 2, 2, rgb(170, 170, 175));
    }
    image.rect(60, 0, 4, 150, rgb(40, 26, 16));
    return image;
}

Image gradient(int width, int height, Rgba top, Rgba bottom) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                     top.b + (bottom.b - top.b) * t, 1.0};
        image.rect(0, y, width, 1, c);
    }
    return image;
}

Image hills() {
    // Dark hills with a ragged top edge against the sky.
    Image image(64, 16);
    image.fill(rgb(34, 28, 40), [](double x, double y) {
        const double top = 6 + 3 * std::sin(x * 0.35) + 2 * std::sin(x * 0.11 + 1.3);
        return y >= top;
    });
    return image;
}

Image logoPicture() {
    // A wide plate with the game's name in gold: bold enough to find.
    Image image(480, 192);
    image.panel(kLogoFill, kLogoRim, 12);
    blockWord(image, "VELMORA", 243, 99, 9, rgb(90, 10, 20));
    blockWord(image, "VELMORA", 240, 96, 9, kLogoRim);
    return image;
}

Image startButton() {
    const Image face = plate(220, 70, kStartFill, kStartRim, 5);
    Image image(236, 86);
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) image.at(x + 8, y + 8) = face.pixels[size_t(y) * face.width + x];
    }
    return image;
}

Image makerLogo() {
    Image image(96, 96);
    image.ellipse(48, 48, 46, 46, rgb(235, 235, 240));
    image.ring(48, 48, 34, 22, rgb(40, 70, 160));
    image.rect(52, 60, 26, 10, rgb(40, 70, 160));
    return image;
}

Image glow() {
    Image image(128, 128);
    for (int r = 62; r > 0; r -= 6) {
        image.ellipse(64, 64, r, r, rgb(255, 220, 120, 0.15 + 0.8 * (1.0 - r / 62.0)));
    }
    return image;
}

Image joystick() {
    Image image(64, 40);
    image.panel(rgb(220, 220, 225), rgb(120, 120, 130), 3);
    image.rect(12, 17, 14, 6, rgb(60, 60, 70));
    image.rect(16, 13, 6, 14, rgb(60, 60, 70));
    image.ellipse(44, 16, 4, 4, rgb(200, 60, 60));
    image.ellipse(52, 24, 4, 4, rgb(60, 160, 80));
    return image;
}

Image touch() {
    Image image(40, 56);
    image.ellipse(20, 40, 16, 14, rgb(220, 220, 225));
    image.rect(14, 4, 12, 36, rgb(220, 220, 225));
    image.ellipse(20, 6, 6, 5, rgb(220, 220, 225));
    return image;
}

void writeText(const std::string& path, const std::string& text) {
    png_writer::writeFile(kTool, path, text.data(), text.size());
}

// The doors: two leaves 534 wide and 600 high meeting in the middle; open,
// each stands beyond its side of the screen.
Animation doorMotion(const char* name, bool closing) {
    constexpr int kSteps = 6;
    constexpr double kLeafWidth = 534, kLeafHeight = 600;
    const double sx = kLeafWidth / 64, sy = kLeafHeight / 150;
    Animation animation{name, {}};
    for (int i = 0; i <= kSteps; ++i) {
        double t = double(i) / kSteps;  // 0 open, 1 closed
        if (!closing) t = 1 - t;
        const double shift = (1 - t) * kLeafWidth;
        animation.frames.push_back(
            {0.07,
             {{"gate_door", sx, sy, -kLeafWidth / 2 - shift, 0}, {"gate_door", -sx, sy, kLeafWidth / 2 + shift, 0}},
             {{"text15", -124 - shift, -200}}});
    }
    return animation;
}

// ---- The campaign map ----

// The first world's map: 1068 x 600 points drawn at two pixels a point
// (2136 x 1200 pixels), alone on its texture, so that the briefing cuts its
// polaroid out of it by texture pixels. The flag spots are in map points
// with y up; the world's records in tools/gen-settings.py place the flags
// on them.
constexpr double kMapWidth = 1068, kMapHeight = 600, kPixelsPerPoint = png_writer::kPixelsPerPoint;
const double kFlagSpots[6][2] = {{173, 200}, {347, 280}, {507, 220}, {653, 313}, {813, 253}, {947, 373}};
// The flags' colours a screenshot looks for.
const Rgba kFlagCloth = rgb(225, 40, 40);
const Rgba kBonusCloth = rgb(60, 120, 230);
const Rgba kBossCloth = rgb(150, 30, 170);

Image mapPicture() {
    constexpr double k = kPixelsPerPoint;
    Image image{int(kMapWidth * k), int(kMapHeight * k)};
    const double h = kMapHeight;
    image.fill(rgb(196, 164, 106), [](double, double) { return true; });
    // Sand ripples scattered over the map (a grid of 1600 x 900 steps taken
    // to the map's points).
    constexpr double step = kMapHeight / 900;
    for (int i = 0; i < 140; ++i) {
        const double x = std::fmod(i * 173.0, 1600) * step, y = std::fmod(i * 97.0, 900) * step;
        image.ellipse(k * x, k * y, k * step * (10 + i % 17), k * step * (6 + i % 9), rgb(176, 146, 92));
    }
    // The road from spot to spot; the image's rows run downwards.
    for (int i = 0; i + 1 < 6; ++i) {
        const double x0 = kFlagSpots[i][0], y0 = h - kFlagSpots[i][1];
        const double x1 = kFlagSpots[i + 1][0], y1 = h - kFlagSpots[i + 1][1];
        for (int step = 0; step <= 60; ++step) {
            const double t = step / 60.0;
            image.ellipse(k * (x0 + (x1 - x0) * t), k * (y0 + (y1 - y0) * t), k * 9, k * 9, rgb(120, 84, 52));
        }
    }
    // Beside each flag spot a landmark of its own, so that the briefing's
    // picture of the map around a stage's flag tells that stage from the
    // others: an oasis, cacti, a rock mesa, bleached bones, a ruin and a tar
    // pit, from the first stage to the boss's.
    for (int i = 0; i < 6; ++i) {
        const double x = k * kFlagSpots[i][0], y = k * (h - kFlagSpots[i][1] + 52);
        switch (i) {
            case 0:
                image.ellipse(x, y, k * 30, k * 15, rgb(90, 150, 70));
                image.ellipse(x, y, k * 24, k * 10, rgb(60, 160, 170));
                break;
            case 1:
                for (int c = -1; c <= 1; ++c) {
                    image.rect(x + k * (c * 18 - 4), y - k * (24 + 8 * (c == 0)), k * 8, k * (32 + 8 * (c == 0)),
                               rgb(60, 130, 60));
                    image.rect(x + k * (c * 18 - 10), y - k * 14, k * 20, k * 5, rgb(60, 130, 60));
                }
                break;
            case 2:
                image.rect(x - k * 28, y - k * 14, k * 56, k * 22, rgb(130, 125, 120));
                image.rect(x - k * 22, y - k * 20, k * 44, k * 8, rgb(160, 155, 148));
                break;
            case 3:
                for (int b = 0; b < 4; ++b) {
                    image.rect(x - k * 30 + k * 16 * b, y - k * (4 + 6 * (b % 2)), k * 13, k * 5, rgb(238, 230, 205));
                }
                image.ellipse(x, y - k * 20, k * 12, k * 10, rgb(238, 230, 205));
                image.ellipse(x - k * 4, y - k * 21, k * 2.5, k * 2.5, rgb(60, 50, 40));
                image.ellipse(x + k * 4, y - k * 21, k * 2.5, k * 2.5, rgb(60, 50, 40));
                break;
            case 4:
                for (int w = 0; w < 3; ++w) image.rect(x - k * 26 + k * 19 * w, y - k * (20 - 6 * w), k * 12, k * (20 - 6 * w) + k * 6, rgb(160, 70, 50));
                break;
            default:
                image.ellipse(x, y, k * 30, k * 14, rgb(50, 40, 45));
                image.ellipse(x - k * 8, y - k * 3, k * 6, k * 3, rgb(90, 80, 90));
                break;
        }
    }
    for (const auto& spot : kFlagSpots) {
        image.ellipse(k * spot[0], k * (h - spot[1]), k * 20, k * 11, rgb(90, 62, 40));
        image.ellipse(k * spot[0], k * (h - spot[1]), k * 16, k * 7, rgb(150, 120, 80));
    }
    return image;
}

Image bossProp() {
    // A horned skull rock.
    Image image(120, 110);
    image.ellipse(60, 60, 48, 42, rgb(90, 86, 80));
    image.triangle(18, 40, 36, 30, 4, 4, rgb(230, 220, 200));
    image.triangle(102, 40, 84, 30, 116, 4, rgb(230, 220, 200));
    image.ellipse(42, 56, 10, 12, rgb(20, 10, 10));
    image.ellipse(78, 56, 10, 12, rgb(20, 10, 10));
    image.rect(44, 82, 32, 8, rgb(230, 220, 200));
    return image;
}

// A shade over the map's edge under the HUD: `fromAlpha` at the top row,
// `toAlpha` at the bottom one.
Image shadeBand(int height, double fromAlpha, double toAlpha) {
    Image image(16, height);
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        image.rect(0, y, 16, 1, rgb(0, 0, 0, fromAlpha + (toAlpha - fromAlpha) * t));
    }
    return image;
}

Image flagPicture(Rgba cloth) {
    // A pole with a pennant; the foot is the image's bottom middle.
    Image image(40, 64);
    image.rect(18, 4, 4, 60, rgb(70, 50, 30));
    image.triangle(22, 6, 22, 30, 38, 18, cloth);
    image.triangle(22, 8, 22, 28, 34, 18, shade(cloth, 1.2));
    return image;
}

Image star() {
    Image image(20, 20);
    image.triangle(10, 0, 4, 19, 16, 19, rgb(255, 215, 40));
    image.triangle(0, 7, 20, 7, 10, 14, rgb(255, 215, 40));
    return image;
}

// What a HUD button's disc shows.
enum class Symbol { Cards, Gift, Map, Medal, Scroll, Book, Helmet };

// A HUD button: a coloured disc in a dark rim with its symbol in `mark`,
// outlined in the rim's colour.
Image icon(Rgba fill, Rgba mark, Symbol symbol) {
    const Rgba dark = rgb(40, 30, 26);
    Image image(96, 96);
    image.ellipse(48, 48, 44, 44, dark);
    image.ellipse(48, 48, 40, 40, fill);
    const auto card = [&](double x, double y, double w, double h) {
        image.rect(x - 2, y - 2, w + 4, h + 4, dark);
        image.rect(x, y, w, h, mark);
    };
    switch (symbol) {
        case Symbol::Cards:  // three cards fanned out
            card(24, 30, 24, 34);
            card(36, 26, 24, 34);
            card(48, 30, 24, 34);
            image.ellipse(60, 47, 6, 6, fill);
            break;
        case Symbol::Gift:  // a box under a bow, a ribbon across
            card(26, 40, 44, 30);
            card(23, 32, 50, 10);
            image.rect(44, 32, 8, 38, fill);
            image.ellipse(40, 26, 8, 6, fill);
            image.ellipse(56, 26, 8, 6, fill);
            break;
        case Symbol::Map:  // a map folded in three, a road across it
            card(24, 28, 48, 40);
            image.rect(39, 28, 2, 40, dark);
            image.rect(55, 28, 2, 40, dark);
            image.fill(fill, [](double x, double y) {
                return x > 26 && x < 70 && std::abs(y - (60 - (x - 26) * 0.5)) < 2.5;
            });
            break;
        case Symbol::Medal:  // a ribbon and a disc with a star
            image.triangle(36, 20, 46, 20, 44, 48, dark);
            image.triangle(50, 20, 60, 20, 52, 48, dark);
            image.ellipse(48, 56, 17, 17, dark);
            image.ellipse(48, 56, 14, 14, mark);
            image.ellipse(48, 56, 6, 6, fill);
            break;
        case Symbol::Scroll:  // a scroll with an exclamation mark
            card(30, 26, 36, 44);
            image.ellipse(30, 30, 5, 6, dark);
            image.ellipse(66, 66, 5, 6, dark);
            image.rect(45, 32, 6, 22, fill);
            image.rect(45, 58, 6, 6, fill);
            break;
        case Symbol::Book:  // an open book
            card(22, 32, 24, 34);
            card(50, 32, 24, 34);
            for (double y : {40.0, 48.0, 56.0}) {
                image.rect(27, y, 15, 2, fill);
                image.rect(54, y, 15, 2, fill);
            }
            break;
        case Symbol::Helmet:  // a round helmet with its visor slit
            image.ellipse(48, 50, 24, 22, dark);
            image.ellipse(48, 50, 21, 19, mark);
            image.rect(24, 58, 48, 14, fill);
            image.rect(30, 46, 36, 5, dark);
            break;
    }
    // The button's title is centred at x 56: the disc stands at the centre of
    // a picture 112 wide, so that the title lines up under it and a button 60
    // from the screen's edge keeps its whole title on screen.
    Image wide(112, 96);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) wide.at(x + 8, y) = image.at(x, y);
    }
    return wide;
}

// The missions counter's medal, standing at the left end of its bar: a
// ribbon and a gold disc with a star.
Image missionIcon() {
    const Rgba dark = rgb(40, 30, 26);
    Image image(28, 28);
    image.triangle(7, 0, 13, 0, 12, 14, rgb(200, 80, 60));
    image.triangle(15, 0, 21, 0, 16, 14, rgb(200, 80, 60));
    image.ellipse(14, 17, 10, 10, dark);
    image.ellipse(14, 17, 8, 8, rgb(255, 200, 60));
    image.triangle(14, 11, 10, 21, 18, 21, rgb(255, 245, 200));
    image.triangle(9, 15, 19, 15, 14, 19, rgb(255, 245, 200));
    return image;
}

Image ringPicture(int size, Rgba colour) {
    Image image(size, size);
    image.ring(size / 2.0, size / 2.0, size / 2.0 - 1, size / 2.0 - 6, colour);
    return image;
}

Image badge() {
    Image image(28, 28);
    image.ellipse(14, 14, 13, 13, rgb(255, 255, 255));
    image.ellipse(14, 14, 11, 11, rgb(220, 30, 30));
    image.rect(12, 6, 4, 11, rgb(255, 255, 255));
    image.rect(12, 19, 4, 3, rgb(255, 255, 255));
    return image;
}

Animation grow(const char* name, const char* part, double dy) {
    Animation animation{name, {}};
    for (int i = 0; i <= 4; ++i) {
        const double s = 0.4 + 0.15 * i;
        animation.frames.push_back({0.06, {{part, s, s, 0, dy * s}}});
    }
    return animation;
}

std::string flagSkeleton(const char* part) {
    // The pole's foot stands on the skeleton's origin.
    Animation shine{"shine", {}};
    for (int i = 0; i < 4; ++i) shine.frames.push_back({0.08, {{part, 1 + 0.05 * (i % 2), 1, 0, 32}}});
    return skeletonPlist({part}, {grow("newStage", part, 32), grow("stageCompleted", part, 32),
                                  still("stageCompletedIdle", 0.1, {{part, 1, 1, 0, 32}}), shine});
}

void writeMap(const std::string& bundle) {
    pixel_art::writePictureSheet(kTool, bundle, "map-wasteland", "map.png", mapPicture());
    std::vector<Frame> props{{"map_boss_wasteland.png", bossProp()}};
    pixel_art::writeSheet(kTool, bundle, "map-wasteland-props", props);

    std::vector<Frame> hud;
    hud.push_back({"map_flag_stage.png", flagPicture(kFlagCloth)});
    hud.push_back({"map_flag_bonus.png", flagPicture(kBonusCloth)});
    hud.push_back({"map_flag_boss.png", flagPicture(kBossCloth)});
    hud.push_back({"map_flag_star.png", star()});
    hud.push_back({"map_flag_bottom.png", plate(40, 12, rgb(80, 60, 40), rgb(50, 36, 24), 2)});
    // The base's own frame, which gives the base object its size; its
    // skeleton draws the plate.
    hud.push_back({"map_flag_bottom_0001.png", plate(40, 12, rgb(80, 60, 40), rgb(50, 36, 24), 2)});
    hud.push_back({"map_flag_hover.png", ringPicture(64, rgb(255, 240, 150))});
    hud.push_back({"map_flag_hover0002.png", ringPicture(72, rgb(255, 120, 120))});
    hud.push_back({"map_gui_badge.png", badge()});
    hud.push_back({"map_alert_newcard.png", plate(90, 28, rgb(255, 230, 90), rgb(150, 100, 20), 3)});
    hud.push_back({"asst_map_new_card_fx_up.png", glow()});
    // Deck, daily gifts, maps, missions, quests, encyclopedia and the heroes.
    const struct {
        const char* number;
        Rgba fill;
        Symbol symbol;
    } icons[] = {{"0001", rgb(60, 140, 200), Symbol::Cards},   {"0002", rgb(230, 170, 40), Symbol::Gift},
                 {"0003", rgb(70, 170, 90), Symbol::Map},      {"0004", rgb(200, 80, 60), Symbol::Medal},
                 {"0005", rgb(150, 100, 200), Symbol::Scroll}, {"0009", rgb(120, 120, 130), Symbol::Book},
                 {"0012", rgb(210, 120, 60), Symbol::Helmet},  {"0022", rgb(210, 120, 60), Symbol::Helmet}};
    for (const auto& entry : icons) {
        const std::string number = entry.number;
        hud.push_back({"map_gui_icons_" + number + ".png", icon(entry.fill, rgb(245, 240, 225), entry.symbol)});
        hud.push_back({"map_gui_icons_hover_" + number + ".png", ringPicture(104, rgb(255, 240, 150))});
        hud.push_back({"map_gui_icons_shadow_" + number + ".png", plate(80, 16, rgb(0, 0, 0, 0.35), rgb(0, 0, 0, 0.35), 1)});
    }
    hud.push_back({"map_gui_icons_glow.png", glow()});
    hud.push_back({"map_gui_icons_bar.png", plate(90, 22, rgb(40, 30, 26), rgb(120, 100, 70), 2)});
    hud.push_back({"map_gui_mission_icon.png", missionIcon()});
    hud.push_back({"map_gui_bottom_gradient.png", shadeBand(120, 0.0, 0.5)});
    hud.push_back({"map_gui_top_gradient.png", shadeBand(90, 0.5, 0.0)});
    hud.push_back({"map_gui_currencies_bar.png", plate(420, 48, rgb(40, 30, 26, 0.9), rgb(200, 160, 90), 3)});
    hud.push_back({"reloj_gif_map.png", plate(90, 36, rgb(40, 30, 26), rgb(230, 170, 40), 3)});
    hud.push_back({"map_menu_panel.png", plate(560, 340, rgb(120, 86, 60), rgb(60, 40, 28), 8)});
    hud.push_back({"map_briefing_play.png", plate(200, 64, rgb(60, 170, 70), rgb(230, 250, 210), 5)});
    pixel_art::writeSheet(kTool, bundle, "map-hud", hud);

    const std::string animations = bundle + "animations/";
    writeText(animations + "stage_flag_animations.plist", flagSkeleton("map_flag_stage"));
    writeText(animations + "bonus_stage_flag_animations.plist", flagSkeleton("map_flag_bonus"));
    // The swamp's flags wear the same cloths; the map asks for them by the
    // world's name.
    writeText(animations + "stage_flag_swamp_animations.plist", flagSkeleton("map_flag_stage"));
    writeText(animations + "bonus_stage_flag_swamp_animations.plist", flagSkeleton("map_flag_bonus"));
    // The wasteland's boss prop falls when its boss stage is won: it sinks
    // into the ground and fades.
    Animation fall{"run", {}};
    for (int i = 0; i <= 5; ++i) {
        fall.frames.push_back({0.08, {{"map_boss_wasteland", 1, 1 - 0.15 * i, 0, 0, 1 - 0.2 * i}}});
    }
    writeText(animations + "bossflag_wasteland_defeat_animations.plist",
              skeletonPlist({"map_boss_wasteland"}, {fall}));
    writeText(animations + "boss_flag_animations.plist", flagSkeleton("map_flag_boss"));
    // A star is clear until it pops in: the pose a new star shows is the
    // first frame of its first animation.
    Animation starIn = grow("starIn", "map_flag_star", 0);
    starIn.frames.front().parts.front().alpha = 0;
    writeText(animations + "flag_star_animations.plist",
              skeletonPlist({"map_flag_star"}, {starIn, still("starIdle", 0.1, {{"map_flag_star", 1, 1, 0, 0}})}));
    // The base object is the size of its frame "map_flag_bottom_0001.png"
    // (40 x 12) and anchored in its middle: the plate sits in that middle.
    writeText(animations + "map_flag_bottom_animations.plist",
              skeletonPlist({"map_flag_bottom"}, {still("idle", 0.1, {{"map_flag_bottom", 1, 1, 20, 6}}),
                                                  still("run", 0.5, {{"map_flag_bottom", 1, 1, 20, 6}})}));
    writeText(animations + "map_alert_icon_animations.plist",
              skeletonPlist({"map_gui_badge"}, {grow("in", "map_gui_badge", 0),
                                                still("idle", 0.5, {{"map_gui_badge", 1, 1, 0, 0}})}));
    Animation bob{"run", {}};
    for (int i = 0; i < 4; ++i) {
        bob.frames.push_back({0.15, {{"map_alert_newcard", 1, 1, 0, double(i % 2) * 3}}, {{"newcard", 0, double(i % 2) * 3}}});
    }
    writeText(animations + "map_alert_newcard_animations.plist", skeletonPlist({"map_alert_newcard"}, {bob}));
    writeText(animations + "map_boss_wasteland_animations.plist",
              skeletonPlist({"map_boss_wasteland"},
                            {still("run", 0.5, {{"map_boss_wasteland", 1, 1, 0, 55}}),
                             still("idle", 0.5, {{"map_boss_wasteland", 0.8, 0.5, 0, 30, 0.6}})}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-frontend BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    // The doors stay loaded from the launch on; the title screen's art goes
    // when the title screen is left.
    std::vector<Frame> doors;
    doors.push_back({"gate_door.png", doorPicture()});
    doors.push_back({"asst_loading.png", plate(200, 16, rgb(250, 210, 60), rgb(150, 100, 20), 2)});
    pixel_art::writeSheet(kTool, bundle, "loading-doors", doors);

    std::vector<Frame> frames;
    frames.push_back({"mm_sky.png", gradient(64, 36, rgb(70, 40, 90), rgb(235, 140, 80))});
    frames.push_back({"mm_hills.png", hills()});
    frames.push_back({"menulogo_plate.png", logoPicture()});
    frames.push_back({"qm_logo.png", makerLogo()});
    frames.push_back({"qm_glow.png", glow()});
    // A button's focus picture is drawn behind it at its size: the Start
    // button's plate leaves a clear band round it, where the focus outline
    // shows.
    frames.push_back({"Start_button0001.png", startButton()});
    frames.push_back({"Start_button0002.png", plate(236, 86, Rgba{0, 0, 0, 0}, rgb(255, 250, 200), 6)});
    frames.push_back({"asst_settings_menu_button0001.png", pixel_art::settingsButton()});
    // The settings button's focus: a bright outline in the band its plate
    // leaves clear.
    frames.push_back({"asst_settings_button_hover.png", plate(64, 64, Rgba{0, 0, 0, 0}, rgb(255, 250, 200), 6)});
    frames.push_back({"asst_close_btn.png", pixel_art::closeButton()});
    frames.push_back({"asst_close_btn_hover.png", pixel_art::closeButtonFocus()});
    frames.push_back({"supp_input_bg.png", plate(120, 120, rgb(30, 24, 28, 0.85), rgb(120, 100, 80), 4)});
    frames.push_back({"supp_input_joystick.png", joystick()});
    frames.push_back({"supp_input_touch.png", touch()});
    pixel_art::writeSheet(kTool, bundle, "frontend", frames);

    const Image clear(4, 4);
    pixel_art::writePicture(kTool, bundle + pixel_art::kSpriteRoot + "invisible_button.png", clear);

    const std::string animations = bundle + "animations/";
    writeText(animations + "loadingScreen_animations.plist",
              skeletonPlist({"gate_door"},
                            {doorMotion("in", true),
                             still("hold", 0.1,
                                   {{"gate_door", 534.0 / 64, 4, -267, 0},
                                    {"gate_door", -534.0 / 64, 4, 267, 0}},
                                   {{"text15", -124, -200}}),
                             doorMotion("out", false)}));

    // The scenery: a dusk sky behind, hills in front that rise at the intro.
    // Both reach past the window, so the title screen's zoom out behind the
    // save slots (to 0.9) leaves no margin, at 16:10 either.
    const double skyScale = 21;
    writeText(animations + "main_menu_back_animations.plist",
              skeletonPlist({"mm_sky"}, {still("intro", 0.3, {{"mm_sky", skyScale, skyScale, 0, 0}}),
                                         still("loop_01", 1.0, {{"mm_sky", skyScale, skyScale, 0, 0}})}));
    Animation hillsIntro{"intro", {}};
    for (int i = 0; i <= 4; ++i) {
        hillsIntro.frames.push_back({0.08, {{"mm_hills", skyScale, 10, 0, -300 + 4.0 * (4 - i) * -10}}});
    }
    Animation hillsLoop{"loop_01", {}};
    for (int i = 0; i < 4; ++i) {
        hillsLoop.frames.push_back({0.25, {{"mm_hills", skyScale, 10, 0, -300.0 + (i % 2)}}});
    }
    writeText(animations + "main_menu_front_animations.plist",
              skeletonPlist({"mm_hills"}, {hillsIntro, hillsLoop}));

    Animation logoStart{"start", {}};
    for (int i = 0; i <= 4; ++i) {
        const double s = 0.6 + 0.4 * i / 4;
        logoStart.frames.push_back({0.06, {{"menulogo_plate", s, s, 0, 0}}});
    }
    Animation logoLoop{"loop", {}};
    for (int i = 0; i < 2; ++i) logoLoop.frames.push_back({0.5, {{"menulogo_plate", 1, 1, 0, i * 2.0}}});
    writeText(animations + "menulogo_animations.plist",
              skeletonPlist({"menulogo_plate"}, {logoStart, logoLoop}));

    Animation makerIntro{"anim_logo_intro", {}};
    Animation glowIntro{"anim_glow_intro", {}};
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        makerIntro.frames.push_back({0.1, {{"qm_logo", 1, 1, 0, 0, std::min(1.0, t * 2)}}});
        glowIntro.frames.push_back({0.1, {{"qm_glow", 1 + t, 1 + t, 0, 0, 1 - t * 0.5}}});
    }
    writeText(animations + "SplashQMLogo_animations.plist", skeletonPlist({"qm_logo"}, {makerIntro}));
    writeText(animations + "SplashQMGlow_animations.plist", skeletonPlist({"qm_glow"}, {glowIntro}));

    writeMap(bundle);
    return 0;
}
