// Writes the sprite sheet of the end-of-stage screens and the stage's
// pop-ups into the bundle:
//   GV4/Sprites/HD/end-stage.png, GV4/Sprites/HD/end-stage.plist: the continue, retry and
//     XP bonus buttons with their focus frames, the defeat image, the
//     challenge helmet, the stars (won and empty) with their glow, the
//     reward panel and its icons, the restart/exit confirmation (panel,
//     yes, no, focus), the boosters panel (frame, side strips, item slot,
//     timer badge, close button, play button) and the boosters' icons; the
//     reveal's confetti and sparks, the card row's level bars, badge, glows
//     and skill-point bolt, the in-stage plutonium counter and the tooltip
//     boxes of the boosters and the first win.
// The end-of-stage menu, the confirmation and the boosters panel load it
// when they are built.
//   animations/<key>_animations.plist: the reveal's skeletons, each one or
//     two parts of that sheet: the star glow, the defeat skull, the
//     challenge helmet, the won and empty stars, the won stars that bring
//     cards or plutonium (with their badge), their sparks, the
//     confetti, the XP bonus button's shine and sparks, and the card row's
//     max-level glow, level-up glow, bolt burst and level-up sparks.
//
//   g++ -std=c++20 tools/gen-end-stage.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-end-stage && /tmp/gen-end-stage bundle

#include <cmath>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-end-stage";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;
using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::Pose;
using skeleton_plist::skeletonPlist;
using skeleton_plist::burst;
using skeleton_plist::pulse;
using skeleton_plist::still;
using skeleton_plist::tween;

const Rgba kBone{0.96, 0.94, 0.86, 1};
const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kDark{0.1, 0.08, 0.08, 1};
const Rgba kPanel{0.14, 0.16, 0.3, 1};
const Rgba kRim{0.85, 0.82, 0.7, 1};
const Rgba kGreen{0.2, 0.62, 0.25, 1};
const Rgba kOrange{0.95, 0.55, 0.1, 1};
const Rgba kRed{0.78, 0.14, 0.12, 1};
const Rgba kBlue{0.25, 0.55, 0.95, 1};
const Rgba kPlutonium{0.55, 0.96, 0.33, 1};

// A five-pointed star of outer radius R and inner radius r.
void star(Image& image, double cx, double cy, double R, double r, Rgba c) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? R : r;
        points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    image.fill(c, [&](double x, double y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    });
}

// A wide rounded button; `mark` draws its sign in the middle.
template <typename Mark>
Image button(int w, int h, Rgba c, Mark mark) {
    Image image(w, h);
    image.panel(c, shade(c, 0.55), 4);
    image.rect(8, 6, w - 16, 4, shade(c, 1.25));
    mark(image, w / 2.0, h / 2.0);
    return image;
}

Image focusFrame(int w, int h, Rgba rim = Rgba{1, 1, 1, 0.9}, double rimWidth = 4) {
    Image image(w, h);
    image.panel(Rgba{0, 0, 0, 0}, rim, rimWidth);
    return image;
}

void arrowMark(Image& image, double cx, double cy) {
    image.rect(cx - 22, cy - 5, 24, 10, kBone);
    image.triangle(cx + 2, cy - 14, cx + 2, cy + 14, cx + 22, cy, kBone);
}

void retryMark(Image& image, double cx, double cy) {
    image.ring(cx, cy, 15, 9, kBone);
    image.rect(cx, cy - 16, 17, 10, Rgba{0, 0, 0, 0});
    image.triangle(cx + 2, cy - 20, cx + 2, cy - 4, cx + 14, cy - 12, kBone);
}

void noMark(Image&, double, double) {}

Image skullImage() {
    Image image(140, 120);
    image.ellipse(70, 54, 46, 42, kBone);
    image.rect(46, 84, 48, 26, kBone);
    image.ellipse(52, 56, 12, 13, kRed);
    image.ellipse(88, 56, 12, 13, kRed);
    image.triangle(70, 70, 63, 82, 77, 82, kDark);
    for (int i = 0; i < 4; ++i) image.rect(52 + i * 10, 96, 3, 14, kDark);
    return image;
}

Image helmet() {
    Image image(120, 100);
    image.ellipse(60, 56, 50, 42, kGold);
    image.rect(10, 56, 100, 40, kGold);
    image.rect(26, 52, 68, 16, kDark);
    image.rect(56, 14, 8, 38, shade(kGold, 0.7));
    return image;
}

Image starImage(Rgba c) {
    Image image(70, 70);
    star(image, 35, 37, 33, 14, shade(c, 0.6));
    star(image, 35, 37, 28, 11, c);
    return image;
}

Image glowImage() {
    Image image(110, 110);
    for (int i = 0; i < 5; ++i) {
        image.ellipse(55, 55, 54 - i * 9, 54 - i * 9, Rgba{1, 0.9, 0.4, 0.15 + i * 0.12});
    }
    return image;
}

// The wide glow behind the three stars.
Image starGlowImage() {
    Image image(300, 180);
    for (int i = 0; i < 6; ++i) {
        image.ellipse(150, 90, 148 - i * 22, 88 - i * 13, Rgba{1, 0.9, 0.4, 0.08 + i * 0.06});
    }
    return image;
}

// The max-level glow over a level bar: its picture starts 51 points in, the
// place the glow is put left of the bar.
Image maxLevelGlow() {
    Image image(131, 14);
    image.rect(51, 0, 80, 14, Rgba{0.55, 1, 0.45, 0.9});
    image.rect(51, 0, 80, 4, Rgba{0.85, 1, 0.8, 0.9});
    return image;
}

Image panelImage(int w, int h) {
    Image image(w, h);
    image.panel(kPanel, kRim, 4);
    return image;
}

Image boxPanel(int w, int h, Rgba fill) {
    Image image(w, h);
    image.rect(0, 0, w, h, kRim);
    image.rect(5, 5, w - 10, h - 10, fill);
    return image;
}

Image disc(int size, Rgba c, Rgba inner) {
    Image image(size, size);
    image.ellipse(size / 2.0, size / 2.0, size / 2.0, size / 2.0, shade(c, 0.6));
    image.ellipse(size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3, c);
    image.ellipse(size / 2.0, size / 2.0, size / 5.0, size / 5.0, inner);
    return image;
}

Image gem(int size) { return figures::plutoniumGem(size); }

Image infinity() {
    Image image(32, 18);
    image.ring(9, 9, 8, 4, kGold);
    image.ring(23, 9, 8, 4, kGold);
    return image;
}

// The armed booster's overlay lies over its icon: a ring of light round the
// 56-pixel disc, open in the middle so the icon and its mark still show.
Image armedOverlay() {
    Image image(80, 80);
    image.ring(40, 40, 38, 31, Rgba{1, 0.95, 0.6, 0.9});
    return image;
}

Image strip() {
    Image image(24, 200);
    image.rect(6, 0, 12, 200, shade(kRim, 0.8));
    image.rect(9, 0, 6, 200, kRim);
    return image;
}

// A booster's icon: its colour, brighter and ringed when switched on.
// What a booster gives, drawn on its disc: more experience (an arrow up),
// lives (a heart), power (a bolt), resources (a drop of oil) or plutonium
// (a gem).
enum class BoosterMark { Xp, Lives, Power, Resources, Plutonium };

Image boosterIcon(Rgba c, bool on, BoosterMark mark) {
    Image image(56, 56);
    if (on) image.ellipse(28, 28, 27, 27, kGold);
    image.ellipse(28, 28, 23, 23, on ? shade(c, 1.2) : c);
    switch (mark) {
    case BoosterMark::Xp:
        image.triangle(28, 13, 16, 27, 40, 27, kBone);
        image.rect(23, 27, 10, 15, kBone);
        break;
    case BoosterMark::Lives:
        image.ellipse(22, 24, 7, 7, kBone);
        image.ellipse(34, 24, 7, 7, kBone);
        image.triangle(15.5, 26, 40.5, 26, 28, 41, kBone);
        break;
    case BoosterMark::Power:
        image.triangle(31, 11, 18, 31, 29, 31, kBone);
        image.triangle(27, 25, 38, 25, 24, 45, kBone);
        break;
    case BoosterMark::Resources:
        image.ellipse(28, 33, 9, 9, kBone);
        image.triangle(19.5, 31, 36.5, 31, 28, 13, kBone);
        break;
    case BoosterMark::Plutonium:
        image.triangle(28, 13, 17, 28, 39, 28, kBone);
        image.triangle(17, 28, 39, 28, 28, 43, kBone);
        break;
    }
    return image;
}

// The XP bonus icon: a blue disc with its factor written on it ("x2",
// "x3") in block figures, five by seven cells each, rows from the top.
Image xpBonusIcon(int factor) {
    static const char* const kTimes[7] = {"00000", "00000", "10001", "01010", "00100", "01010", "10001"};
    static const char* const kTwo[7] = {"01110", "10001", "00001", "00010", "00100", "01000", "11111"};
    static const char* const kThree[7] = {"11110", "00001", "00001", "01110", "00001", "00001", "11110"};
    Image image(40, 40);
    image.ellipse(20, 20, 19, 19, kBlue);
    const double cell = 3;
    const double left = 20 - (2 * 6 - 1) * cell / 2, top = 20 - 3.5 * cell;
    const char* const* glyphs[2] = {kTimes, factor == 3 ? kThree : kTwo};
    for (int g = 0; g < 2; ++g) {
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (glyphs[g][row][column] == '1') {
                    image.rect(left + (g * 6 + column) * cell, top + row * cell, cell, cell, kBone);
                }
            }
        }
    }
    return image;
}

// A tooltip box (drawn nine-sliced) and its arrow, pointing down.
Image tooltipBox(Rgba fill) {
    Image image(96, 76);
    image.panel(fill, shade(fill, 0.5), 4);
    return image;
}

Image tooltipArrow(Rgba fill) {
    Image image(24, 14);
    image.triangle(0, 0, 24, 0, 12, 14, fill);
    return image;
}

// A burst of coloured flakes around the middle.
Image confettiImage() {
    Image image(120, 90);
    const Rgba colours[] = {kGold, kRed, kBlue, kGreen, kOrange};
    for (int i = 0; i < 30; ++i) {
        const double angle = i * 2.4;
        const double radius = 12 + (i * 7) % 40;
        const double x = 60 + radius * std::cos(angle), y = 45 + radius * 0.7 * std::sin(angle);
        image.rect(x - 3, y - 2, 6, 4, colours[i % 5]);
    }
    return image;
}

Image sparksImage(Rgba c) {
    Image image(60, 60);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        image.ellipse(30 + 20 * std::cos(angle), 30 + 20 * std::sin(angle), 3, 3, c);
    }
    image.ellipse(30, 30, 6, 6, Rgba{1, 1, 1, 0.8});
    return image;
}

Image barImage(int w, int h, Rgba c) {
    Image image(w, h);
    image.rect(0, 0, w, h, c);
    image.rect(0, 0, w, h / 3.0, shade(c, 1.3));
    return image;
}

Image bolt(int size) {
    Image image(size, size);
    image.triangle(size * 0.6, 0, size * 0.15, size * 0.6, size * 0.55, size * 0.55, kGold);
    image.triangle(size * 0.45, size * 0.45, size * 0.85, size * 0.4, size * 0.4, size, kGold);
    return image;
}

}  // namespace

// ---- The reveal's skeletons ----

void writeSkeletons(const std::string& directory) {
    const std::string folder = directory + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    // The glow lies behind the three stars, which stand 255 right of and 150
    // below the place the menu gives it; the confetti bursts over them.
    write("starglow", skeletonPlist({"victory_starglow"},
                                    {pulse("idle", "victory_starglow", 255, -150, 0.06, 0.25, 12, 0.1)}));
    write("confetti", skeletonPlist({"victory_confetti"},
                                    {tween("run", "victory_confetti", {"victory_confetti", 0.6, 0.6, 160, -40},
                                           {"victory_confetti", 1.3, 1.3, 160, -110, 0}, 12, 0.07)}));
    write("defeat", skeletonPlist({"defeat_image_2"},
                                  {pulse("loop", "defeat_image_2", 0, 0, 0.03, 0.0, 10, 0.12)}));
    Animation helmetIn = tween("run", "asst_missionwin_helmet", {"asst_missionwin_helmet", 1.6, 1.6, 0, 0, 0},
                               {"asst_missionwin_helmet", 1, 1, 0, 0}, 6, 0.05);
    write("missionwin", skeletonPlist({"asst_missionwin_helmet"},
                                      {helmetIn, pulse("loop", "asst_missionwin_helmet", 0, 0, 0.04, 0.0, 10, 0.12)}));
    // The sparks are placed 45 left of and 49 above their star.
    write("victory_sparks", skeletonPlist({"victory_star_sparks"},
                                          {burst("idle", "victory_star_sparks", 45, -49, 0.4, 1.6, 8, 0.06)}));
    // The stars stand off their empty places by the offsets the menu gives:
    // drawn back by those offsets, they cover their places exactly.
    const struct {
        const char* key;
        const char* emptyKey;
        double scale, dx, dy;
    } stars[] = {{"leftstar", "leftblackstar", 1.0, 11, -1},
                 {"midstar", "midblackstar", 1.0, 0, 0},
                 {"rightstar", "rightblackstar", 1.0, -14, -1}};
    for (const auto& s : stars) {
        Animation in = tween("starIn", "victory_star", {"victory_star", 1.6 * s.scale, 1.6 * s.scale, s.dx, s.dy, 0.2},
                             {"victory_star", 0.9 * s.scale, 0.9 * s.scale, s.dx, s.dy}, 5, 0.04);
        in.frames.push_back({0.08, {{"victory_star", s.scale, s.scale, s.dx, s.dy}}});
        // A star not won fades in unplayed: its first pose shows nothing.
        in.frames.insert(in.frames.begin(), {0.01, {{"victory_star", 1.6 * s.scale, 1.6 * s.scale, s.dx, s.dy, 0}}});
        write(s.key, skeletonPlist({"victory_star"}, {in}));
        Animation empty = tween("blackstarIn", "victory_star_empty",
                                {"victory_star_empty", s.scale, s.scale, 0, 0},
                                {"victory_star_empty", 1.1 * s.scale, 1.1 * s.scale, 0, 0}, 3, 0.05);
        empty.frames.push_back({0.1, {{"victory_star_empty", s.scale, s.scale, 0, 0}}});
        write(s.emptyKey, skeletonPlist({"victory_star_empty"},
                                        {still("idle", 0.1, {{"victory_star_empty", s.scale, s.scale, 0, 0}}), empty}));
    }
    // A star that brings a reward of the stage carries its badge on its
    // lower right: a card for the card rewards, the gem for plutonium. The
    // "only" stars bring that reward alone; they look the same.
    const struct {
        const char* key;
        double dx, dy;
        const char* badge;
    } rewardStars[] = {{"leftstarcards", 11, -1, "victory_star_card"},
                       {"leftstarcardsonly", 11, -1, "victory_star_card"},
                       {"midstarcards", 0, 0, "victory_star_card"},
                       {"midstarcardsonly", 0, 0, "victory_star_card"},
                       {"rightstarplutonium", -14, -1, "victory_rewards_icons_0003"},
                       {"rightstarplutoniumonly", -14, -1, "victory_rewards_icons_0003"}};
    for (const auto& r : rewardStars) {
        Animation in = tween("starIn", "victory_star", {"victory_star", 1.6, 1.6, r.dx, r.dy, 0.2},
                             {"victory_star", 0.9, 0.9, r.dx, r.dy}, 5, 0.04);
        in.frames.push_back({0.08, {{"victory_star", 1, 1, r.dx, r.dy}}});
        in.frames.insert(in.frames.begin(), {0.01, {{"victory_star", 1.6, 1.6, r.dx, r.dy, 0}}});
        for (Pose& pose : in.frames) {
            const Placed star = pose.parts.front();
            pose.parts.push_back({r.badge, 0.6 * star.sx, 0.6 * star.sy, star.x + 22 * star.sx,
                                  star.y - 20 * star.sy, star.alpha});
        }
        write(r.key, skeletonPlist({"victory_star", r.badge}, {in}));
    }
    write("button_xp_effect", skeletonPlist({"button_xp_effect"},
                                            {pulse("run", "button_xp_effect", 0, 0, 0.08, 0.6, 10, 0.08)}));
    write("XPsparks", skeletonPlist({"victory_xp_sparks"},
                                    {burst("sparks", "victory_xp_sparks", 0, 0, 0.8, 3.2, 10, 0.06)}));
    // The max-level glow's picture starts 51 points in: centred on the
    // skeleton's origin it reaches from the bar's left edge to its right.
    write("deck_card_level_bar_green",
          skeletonPlist({"deck_card_level_bar_green"},
                        {pulse("run", "deck_card_level_bar_green", 65.5, 0, 0.0, 0.5, 10, 0.1)}));
    write("cardlvlup_effect", skeletonPlist({"cardlvlup_effect"},
                                            {pulse("run", "cardlvlup_effect", 0, 0, 0.1, 0.5, 10, 0.08)}));
    Animation bolts{"run", {{0.01, {{"asst_bolt_currency_02", 1, 1, 0, 0, 0}}}}};
    for (int i = 0; i < 8; ++i) {
        const double t = i / 7.0, r = 20 + 60 * t, a = 1 - t;
        bolts.frames.push_back({0.05,
                                {{"asst_bolt_currency_02", 1, 1, -r, r * 0.4, a},
                                 {"asst_bolt_currency_02", 1, 1, r, r * 0.4, a},
                                 {"asst_bolt_currency_02", 1, 1, 0, r, a}}});
    }
    write("bolt_currency", skeletonPlist({"asst_bolt_currency_02"}, {bolts}));
    write("lvlupfx", skeletonPlist({"lvlupfx_sparks"}, {burst("sparks", "lvlupfx_sparks", 0, 0, 0.6, 2.4, 10, 0.06)}));
}

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-end-stage BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    std::vector<Frame> frames;
    frames.push_back({"settings_main_buttons_0001.png", button(150, 62, kGreen, arrowMark)});
    frames.push_back({"settings_main_buttons_0002.png", button(150, 62, kOrange, retryMark)});
    frames.push_back({"settings_main_buttons_0003.png", button(150, 62, kGold, arrowMark)});
    frames.push_back({"settings_main_buttons_0004.png", focusFrame(158, 70)});
    frames.push_back({"XP_multiplier_button0001.png", button(110, 62, shade(kGreen, 0.6), noMark)});
    frames.push_back({"XP_multiplier_button0002.png", focusFrame(118, 70)});
    frames.push_back({"defeat_image_2.png", skullImage()});
    frames.push_back({"asst_missionwin_helmet.png", helmet()});
    frames.push_back({"victory_starglow.png", starGlowImage()});
    frames.push_back({"victory_star.png", starImage(kGold)});
    frames.push_back({"victory_star_empty.png", starImage(Rgba{0.25, 0.25, 0.3, 1})});
    frames.push_back({"victory_star_card.png", boxPanel(24, 32, kBone)});
    frames.push_back({"victory_currencies_container.png", panelImage(300, 56)});
    frames.push_back({"victory_rewards_icons_0001.png", disc(40, kBlue, kBone)});
    frames.push_back({"victory_rewards_icons_0003.png", gem(40)});
    // Wide enough for its yes and no buttons, which stand 87 points either
    // side of its middle.
    frames.push_back({"restart_confirm_bg.png", boxPanel(360, 150, kPanel)});
    frames.push_back({"SETTINGS_bg.png", boxPanel(300, 140, kPanel)});
    // The yes and no buttons stand with their middles 25 points above the
    // panel's bottom edge: 40 high, they and their focus frame (48 high)
    // stay inside its 5-point rim.
    // Both always carry their caption ("Yes", "No") in the middle, so they
    // are plain: a tick or a cross under it stood out round the letters.
    frames.push_back({"restart_confirm_buttons_0001.png", button(130, 40, kGreen, noMark)});
    frames.push_back({"restart_confirm_buttons_0002.png", button(130, 40, kRed, noMark)});
    // The question's panel is pale: its focused answer wears a wide gold ring.
    frames.push_back({"restart_confirm_buttons_0003.png", focusFrame(146, 56, pixel_art::rgb(255, 200, 40), 7)});
    // The boosters panel's play button carries its caption ("Play") in the
    // middle, so it is plain like the question's answers.
    frames.push_back({"play_button.png", button(130, 50, kGreen, noMark)});
    frames.push_back({"card_info_equip_button_hover.png", focusFrame(138, 58)});
    frames.push_back({"briefing_boosters_container_02.png", boxPanel(274, 300, kPanel)});
    frames.push_back({"boosters_left_frame.png", strip()});
    frames.push_back({"briefing_booster_05.png", armedOverlay()});
    frames.push_back({"daily_rewards_infinito.png", infinity()});
    frames.push_back({"asst_close_btn.png", pixel_art::closeButton()});
    frames.push_back({"asst_close_btn_hover.png", pixel_art::closeButtonFocus()});
    const struct {
        const char* name;
        Rgba colour;
        BoosterMark mark;
    } boosters[] = {{"xp", kBlue, BoosterMark::Xp},
                    {"lives", kRed, BoosterMark::Lives},
                    {"power", kOrange, BoosterMark::Power},
                    {"resources", kGold, BoosterMark::Resources},
                    {"pp", kPlutonium, BoosterMark::Plutonium}};
    for (const auto& b : boosters) {
        frames.push_back({std::string("booster_icon_") + b.name + ".png", boosterIcon(b.colour, false, b.mark)});
        frames.push_back({std::string("booster_icon_") + b.name + "_on.png", boosterIcon(b.colour, true, b.mark)});
    }
    frames.push_back({"xp_bonus_x2.png", xpBonusIcon(2)});
    frames.push_back({"xp_bonus_x3.png", xpBonusIcon(3)});
    frames.push_back({"skill_info_tooltip_0001.png", tooltipBox(kBone)});
    frames.push_back({"skill_info_tooltip_0001_arrow.png", tooltipArrow(kBone)});
    frames.push_back({"tutorial_power_tooltip.png", tooltipBox(shade(kBone, 0.9))});
    frames.push_back({"tutorial_power_tooltip_arrow.png", tooltipArrow(shade(kBone, 0.9))});
    frames.push_back({"victory_confetti.png", confettiImage()});
    frames.push_back({"victory_star_sparks.png", sparksImage(kGold)});
    frames.push_back({"victory_xp_sparks.png", sparksImage(kBlue)});
    frames.push_back({"button_xp_effect.png", focusFrame(118, 70)});
    frames.push_back({"deck_card_level_bar_0001.png", barImage(80, 12, shade(kBone, 0.75))});
    frames.push_back({"deck_card_level_bar_0002.png", barImage(74, 8, kGreen)});
    frames.push_back({"deck_card_level_bar_0003.png", barImage(74, 8, shade(kGreen, 1.6))});
    frames.push_back({"deck_card_level_bar_green.png", maxLevelGlow()});
    frames.push_back({"deck_card_level_0001.png", disc(22, kGold, kGold)});
    frames.push_back({"cardlvlup_effect.png", glowImage()});
    frames.push_back({"lvlupfx_sparks.png", sparksImage(kBone)});
    frames.push_back({"asst_bolt_currency_02.png", bolt(28)});
    frames.push_back({"map_gui_top_currencies_containers.png", panelImage(130, 34)});
    frames.push_back({"map_gui_top_currencies_icons_0003.png", gem(28)});
    frames.push_back({"map_gui_top_currencies_icons_0006.png", sparksImage(kPlutonium)});
    pixel_art::writeSheet(kTool, directory, "end-stage", frames);
    writeSkeletons(directory);
    return 0;
}
