// Writes the art of the missions menu into the bundle, drawn flat so that
// each part is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/missions.png, GV4/Sprites/HD/missions.plist: the mission card in its
//     three looks (open: blue, won: violet, locked: grey), its play, retry
//     and lock buttons and their focus glow, one icon per mode with its
//     "_2" (won) twin and their focus glow, the four medals, the padlock,
//     the world headers, the trophy road (its frame, fill, points and
//     the head's marker), and the reward chests of each reward type with
//     their icons, overlays, badges, glows and the claimed tick;
//   animations/Missionprogressbarmax_animations.plist: the full road's
//     glow ("run");
//   animations/mission_lvl_xp_animations.plist: a claimed chest's level-up
//     ("run") and experience ("runb") bursts.
// The asset list that loads them is written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-missions.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-missions && /tmp/gen-missions bundle

#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::board;
using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::plate;
using pixel_art::rgb;
using skeleton_plist::Animation;
using skeleton_plist::burst;
using skeleton_plist::pulse;
using skeleton_plist::skeletonPlist;

constexpr const char* kTool = "gen-missions";

// ---- The colours a screenshot test looks for ----
// A mission not yet won: deep blue boards; a won one: violet; a locked
// one: grey. The trophy road's fill is orange on a dark frame.
const Rgba kCardOpen = rgb(40, 70, 150);
const Rgba kCardWon = rgb(110, 50, 140);
const Rgba kCardLocked = rgb(120, 120, 120);
const Rgba kCardRim = rgb(230, 220, 200);
const Rgba kRoadFill = rgb(255, 140, 20);
const Rgba kRoadFrame = rgb(40, 30, 30);

// The card's parts stand at fixed points of a 500 x 140 card: the mode
// icon top left, the play button bottom right, the medal on the right.
constexpr int kCardWidth = 500;
constexpr int kCardHeight = 140;

// A card: boards, a darker band under the title and the plutonium pocket.
Image card(Rgba fill) {
    Image image = board(kCardWidth, kCardHeight, fill, kCardRim, 4);
    image.rect(4, 4, kCardWidth - 8, 26, pixel_art::shade(fill, 0.7));
    image.rect(120, 100, 70, 28, rgb(30, 40, 30));
    return image;
}

Image modeIcon(Rgba fill, int marks, bool won) {
    Image image(56, 56);
    image.ellipse(28, 28, 27, 27, won ? rgb(250, 210, 60) : rgb(30, 26, 22));
    image.ellipse(28, 28, 22, 22, fill);
    for (int i = 0; i < marks; ++i) image.rect(14 + i * 8, 20, 5, 16, rgb(250, 245, 230));
    return image;
}

Image medal(Rgba metal) {
    Image image(52, 60);
    image.triangle(10, 0, 26, 0, 26, 26, rgb(200, 40, 40));
    image.triangle(26, 0, 42, 0, 26, 26, rgb(40, 60, 200));
    image.ellipse(26, 38, 21, 21, pixel_art::shade(metal, 0.6));
    image.ellipse(26, 38, 16, 16, metal);
    return image;
}

Image padlock() {
    Image image(26, 32);
    image.ring(13, 11, 10, 6, rgb(60, 60, 60));
    image.rect(2, 12, 22, 18, rgb(60, 60, 60));
    image.rect(11, 17, 4, 8, rgb(220, 220, 220));
    return image;
}

// The header hangs from the top of an 80-point gap above the first row of
// cards; the level cap is written 35 points under it, and the road's chests
// (96 high, with their amounts on their lower edge) hang 21 points under
// its middle. At 52 points high neither reaches the cards, whose tops lie
// 167 points under the header's top.
Image header(Rgba fill) {
    Image image = board(980, 52, fill, rgb(30, 24, 20), 5);
    image.rect(5, 5, 970, 10, pixel_art::shade(fill, 0.75));
    return image;
}

Image chestBase(Rgba fill) { return plate(90, 96, fill, rgb(90, 60, 20), 4); }

Image chestIcon(Rgba fill, int marks) {
    Image image(54, 54);
    image.rect(4, 14, 46, 36, pixel_art::shade(fill, 0.7));
    image.rect(2, 6, 50, 14, fill);
    for (int i = 0; i < marks; ++i) image.rect(10 + i * 12, 26, 6, 16, rgb(250, 245, 230));
    return image;
}

Image overlay(Rgba mark) {
    Image image(90, 96);
    image.rect(0, 80, 90, 16, mark);
    return image;
}

Image tick() {
    Image image(90, 96);
    image.ellipse(70, 20, 16, 16, rgb(40, 160, 60));
    image.triangle(60, 20, 68, 30, 82, 12, rgb(250, 250, 250));
    return image;
}

// A stack of cards, the daily gift's copies and the missions' experience.
// Both lay it about 12 points over their amount's left, so its right 12
// pixels stay clear.
Image copiesIcon() {
    const Rgba dark = rgb(30, 24, 18);
    Image image(46, 34);
    image.rect(2, 8, 20, 24, dark);
    image.rect(4, 10, 16, 20, rgb(120, 200, 250));
    image.rect(11, 2, 20, 24, dark);
    image.rect(13, 4, 16, 20, rgb(170, 230, 255));
    return image;
}

Image roundIcon(Rgba fill, int size) {
    Image image(size, size);
    image.ellipse(size / 2.0, size / 2.0, size / 2.0 - 1, size / 2.0 - 1, rgb(30, 30, 30));
    image.ellipse(size / 2.0, size / 2.0, size / 2.0 - 4, size / 2.0 - 4, fill);
    return image;
}

Image glow(Rgba fill, int width, int height) {
    Image image(width, height);
    image.ellipse(width / 2.0, height / 2.0, width / 2.0 - 1, height / 2.0 - 1,
                  Rgba{fill.r, fill.g, fill.b, 0.35});
    return image;
}

void addModeIcons(std::vector<Frame>& frames) {
    const struct {
        const char* base;
        Rgba fill;
    } modes[] = {{"asst_missions_icon_hardcore", rgb(200, 40, 40)},
                 {"asst_missions_icon_invertedpaths", rgb(40, 160, 200)},
                 {"asst_missions_icon_fixeddeck", rgb(150, 100, 50)},
                 {"asst_missions_icon_onlytowers", rgb(60, 150, 60)},
                 {"asst_missions_icon_onlytactics", rgb(200, 120, 30)},
                 {"asst_missions_icon_oneofboth", rgb(150, 60, 170)},
                 {"asst_missions_icon_onetactic", rgb(220, 180, 40)},
                 {"asst_missions_icon_onetower", rgb(40, 100, 60)}};
    int marks = 1;
    for (const auto& mode : modes) {
        frames.push_back({std::string(mode.base) + ".png", modeIcon(mode.fill, marks % 4 + 1, false)});
        frames.push_back({std::string(mode.base) + "_2.png", modeIcon(mode.fill, marks % 4 + 1, true)});
        ++marks;
    }
    Image backGlow(72, 72);
    backGlow.ring(36, 36, 35, 28, rgb(255, 255, 255));
    frames.push_back({"asst_missions_icon_backglow.png", backGlow});
}

void addCardParts(std::vector<Frame>& frames) {
    frames.push_back({"asst_missions_bg.png", card(kCardOpen)});
    frames.push_back({"asst_missions_bg2.png", card(kCardWon)});
    frames.push_back({"asst_missions_bggray.png", card(kCardLocked)});
    frames.push_back({"asst_missions_button_basic.png", plate(200, 44, rgb(90, 200, 80), rgb(30, 60, 30), 3)});
    frames.push_back({"asst_missions_button_2.png", plate(200, 44, rgb(250, 190, 40), rgb(80, 50, 10), 3)});
    frames.push_back({"asst_missions_button_3.png", plate(200, 44, rgb(150, 150, 150), rgb(60, 60, 60), 3)});
    frames.push_back({"asst_missions_button_hover.png", plate(212, 56, rgb(255, 255, 255), rgb(255, 255, 255), 3)});
    frames.push_back({"asst_missions_lock.png", padlock()});
    frames.push_back({"asst_missions_medals_bronze.png", medal(rgb(190, 120, 60))});
    frames.push_back({"asst_missions_medals_silver.png", medal(rgb(200, 205, 215))});
    frames.push_back({"asst_missions_medals_gold.png", medal(rgb(250, 205, 40))});
    frames.push_back({"asst_missions_medals_elite.png", medal(rgb(60, 230, 230))});
}

void addHeaders(std::vector<Frame>& frames) {
    frames.push_back({"asst_missions_header_wasteland.png", header(rgb(150, 95, 45))});
    frames.push_back({"asst_missions_header_swamp.png", header(rgb(60, 110, 60))});
    frames.push_back({"asst_missions_header_overgrown.png", header(rgb(40, 130, 90))});
    frames.push_back({"asst_missions_header_mountain.png", header(rgb(110, 110, 140))});
    frames.push_back({"asst_missions_header_underground.png", header(rgb(60, 50, 70))});
}

void addRoad(std::vector<Frame>& frames) {
    frames.push_back({"Base_bar_progress.png", plate(560, 36, kRoadFrame, rgb(200, 180, 150), 3)});
    frames.push_back({"progress_bar.png", plate(548, 24, kRoadFill, pixel_art::shade(kRoadFill, 0.8), 2)});
    frames.push_back({"point_bar_progress.png", roundIcon(rgb(250, 245, 220), 30)});
    frames.push_back({"diana_progress_bar.png", roundIcon(rgb(220, 40, 40), 40)});
    frames.push_back({"missions_progress_max.png", plate(560, 36, rgb(255, 255, 180), rgb(255, 255, 255), 3)});
}

void addChests(std::vector<Frame>& frames) {
    frames.push_back({"base_amarilla_rewards_random0001.png", chestBase(rgb(240, 200, 60))});
    frames.push_back({"base_amarilla_rewards_random0002.png", chestBase(rgb(250, 230, 150))});
    frames.push_back({"rewards_random0001.png", chestIcon(rgb(60, 150, 60), 1)});   // tower experience
    frames.push_back({"rewards_random0002.png", chestIcon(rgb(150, 60, 170), 2)});  // hero experience
    frames.push_back({"rewards_random0003.png", chestIcon(rgb(200, 120, 30), 3)});  // tactic experience
    frames.push_back({"rewards_random0004.png", chestIcon(rgb(40, 120, 200), 2)});  // a card's level
    frames.push_back({"rewards_random0005.png", chestIcon(rgb(200, 40, 40), 1)});   // boosters
    frames.push_back({"rewards_random0006.png", overlay(rgb(40, 120, 200))});
    frames.push_back({"rewards_random0011.png", overlay(rgb(60, 150, 60))});
    frames.push_back({"rewards_random0012.png", overlay(rgb(250, 190, 40))});
    frames.push_back({"tick_progress_bar0001.png", tick()});
    frames.push_back({"daily_rewards_iconsrewards_0002.png", copiesIcon()});
    frames.push_back({"daily_rewards_iconsrewards_0003.png", roundIcon(rgb(247, 197, 91), 34)});
    frames.push_back({"daily_rewards_iconsrewards_0004.png", plate(60, 22, rgb(230, 40, 40), rgb(255, 255, 255), 2)});
    frames.push_back({"daily_rewards_iconsGlow_0001.png", glow(rgb(255, 230, 120), 70, 44)});
    frames.push_back({"daily_rewards_iconsGlow_0002.png", glow(rgb(150, 220, 255), 70, 44)});
    frames.push_back({"mission_lvl_up_burst.png", roundIcon(rgb(255, 230, 90), 80)});
    frames.push_back({"mission_xp_burst.png", roundIcon(rgb(91, 207, 250), 80)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-missions BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    addCardParts(frames);
    addModeIcons(frames);
    addHeaders(frames);
    addRoad(frames);
    addChests(frames);
    pixel_art::writeSheet(kTool, bundle, "missions", frames);

    const std::string maxGlow =
        skeletonPlist({"missions_progress_max"}, {pulse("run", "missions_progress_max", 0, 0, 0.02, 0.6, 12, 0.08)});
    const std::string levelUp =
        skeletonPlist({"mission_lvl_up_burst", "mission_xp_burst"},
                      {burst("run", "mission_lvl_up_burst", 0, 0, 0.3, 1.6, 10, 0.05),
                       burst("runb", "mission_xp_burst", 0, 0, 0.3, 1.6, 10, 0.05)});
    const struct {
        const char* file;
        const std::string& text;
    } skeletons[] = {{"Missionprogressbarmax", maxGlow}, {"mission_lvl_xp", levelUp}};
    for (const auto& skeleton : skeletons) {
        png_writer::writeFile(kTool, bundle + "animations/" + skeleton.file + "_animations.plist",
                              skeleton.text.data(), skeleton.text.size());
    }
    return 0;
}
