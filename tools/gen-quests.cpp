// Writes the art of the quests menu and of the map's rate and update
// prompts into the bundle, drawn flat so that each part is easy to tell
// apart on screen and in a screenshot:
//   GV4/Sprites/HD/quests.png, GV4/Sprites/HD/quests.plist: the quest card's box in its
//     three looks (open, ready to claim, done) and its glowing frame, the
//     progress bar (background and fill), the reward icons (plutonium and
//     coins), the quest icons and their focus ring, the arrows, and the rate
//     prompt's grid and star;
//   animations/questbox_animations.plist: the card ("idle", "claim",
//     "claimanim", "complete");
//   animations/questboxglow_animations.plist: its frame ("idleclaimanim",
//     "claimanim").
// The asset lists that load them are written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-quests.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-quests && /tmp/gen-quests bundle

#include <string>
#include <vector>

#include "Figures.h"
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
using skeleton_plist::Placed;
using skeleton_plist::skeletonPlist;
using skeleton_plist::still;

constexpr const char* kTool = "gen-quests";

// ---- The colours a screenshot test looks for ----
// An open quest's card: teal boards with an ivory rim.
const Rgba kCardOpen = rgb(40, 110, 120);
const Rgba kCardRim = rgb(235, 225, 190);
// A quest ready to claim: green boards; a claimed one: slate.
const Rgba kCardClaim = rgb(60, 140, 60);
const Rgba kCardDone = rgb(80, 86, 96);
const Rgba kPlutonium = rgb(140, 245, 85);
const Rgba kCoin = rgb(250, 200, 50);
const Rgba kArrow = rgb(255, 170, 30);
const Rgba kStar = rgb(255, 215, 40);

// The card's box stands around the card's origin as the card's parts are
// laid out: 390 x 152, its centre 85 right and 56 up. Its top, 132 up,
// leaves the title (up to 126 up, accents included) clear of the 5-point
// rim; rows of cards stand 154 apart.
constexpr int kBoxWidth = 390;
constexpr int kBoxHeight = 152;
constexpr double kBoxX = 85;
constexpr double kBoxY = 56;

Image frameOnly(int width, int height, Rgba rim, int rimWidth) {
    Image image(width, height);
    image.rect(0, 0, width, rimWidth, rim);
    image.rect(0, height - rimWidth, width, rimWidth, rim);
    image.rect(0, 0, rimWidth, height, rim);
    image.rect(width - rimWidth, 0, rimWidth, height, rim);
    return image;
}

Image coinIcon(Rgba fill, Rgba core) {
    Image image(30, 30);
    image.ellipse(15, 15, 14, 14, rgb(30, 30, 20));
    image.ellipse(15, 15, 11, 11, fill);
    image.ellipse(15, 15, 5, 5, core);
    return image;
}

// The menu's arrows write how many claimable quests lie out of sight in dark
// letters centred 27 (right arrow) or 42 (left arrow) points from their
// left and 19 from their bottom: there the arrow's light tail carries the
// count, its head pointing away beside it. (A dark disc stood there, the
// count half off it.)
Image arrow(bool right) {
    Image image(70, 70);
    const double tail = right ? 27 : 42, middle = 70 - 19;
    const Rgba rim = rgb(120, 60, 10);
    const double tip = right ? 68 : 2, base = right ? tail + 10 : tail - 10;
    image.triangle(base, middle - 20, base, middle + 19, tip, middle, rim);
    image.ellipse(tail, middle, 22, 19, rim);
    image.triangle(base, middle - 16, base, middle + 15, tip + (right ? -5 : 5), middle, kArrow);
    image.ellipse(tail, middle, 19, 16, kArrow);
    return image;
}

// A quest's medallion; its emblem says what the quest counts.
Image questMedallion(Rgba fill) {
    Image image(64, 64);
    image.ellipse(32, 32, 30, 30, rgb(30, 26, 22));
    image.ellipse(32, 32, 26, 26, fill);
    return image;
}

// Enemies to defeat: an upright sword.
Image swordIcon(Rgba fill, Rgba steel) {
    Image image = questMedallion(fill);
    image.triangle(32, 10, 27, 18, 37, 18, steel);
    image.rect(28, 17, 8, 21, steel);
    image.rect(20, 38, 24, 5, rgb(230, 190, 70));
    image.rect(29, 43, 6, 9, rgb(110, 70, 40));
    image.ellipse(32, 54, 4, 3, rgb(230, 190, 70));
    return image;
}

// Towers to build: a tower with its battlements.
Image towerIcon(Rgba fill, Rgba stone) {
    Image image = questMedallion(fill);
    for (int i = 0; i < 3; ++i) image.rect(21 + 9 * i, 14, 6, 7, stone);
    image.rect(21, 20, 22, 6, stone);
    image.rect(24, 26, 16, 24, stone);
    image.rect(29, 38, 6, 12, rgb(60, 40, 30));
    return image;
}

// The rate prompt's star: its five stand 10 points apart from 73 points
// in, which centres the row on the 400-wide panel for a 54-wide star.
Image star() {
    Image image(54, 54);
    image.triangle(27, 3, 9.5, 50, 44.5, 50, kStar);
    image.triangle(1.5, 20, 52.5, 20, 27, 38, kStar);
    return image;
}

Placed box(const char* part, double scale = 1.0, double alpha = 1.0) {
    return {part, scale, scale, kBoxX, kBoxY, alpha};
}

std::string cardSkeleton() {
    Animation claimAnim{"claimanim", {}};
    for (int i = 0; i <= 4; ++i) {
        const double scale = 1.0 + 0.03 * (i < 3 ? i : 4 - i);
        claimAnim.frames.push_back({0.06, {box("quests_box_done", scale)}});
    }
    return skeletonPlist({"quests_box_open", "quests_box_claim", "quests_box_done"},
                         {still("idle", 0.1, {box("quests_box_open")}), still("claim", 0.1, {box("quests_box_claim")}),
                          claimAnim, still("complete", 0.1, {box("quests_box_done")})});
}

std::string glowSkeleton() {
    Animation idle{"idleclaimanim", {}};
    for (int i = 0; i < 6; ++i) idle.frames.push_back({0.1, {box("quests_box_glow", 1.0, 0.4 + 0.12 * (i < 3 ? i : 5 - i))}});
    Animation claim{"claimanim", {}};
    for (int i = 0; i <= 4; ++i) claim.frames.push_back({0.06, {box("quests_box_glow", 1.0 + 0.02 * i, 1.0 - i / 4.0)}});
    return skeletonPlist({"quests_box_glow"}, {idle, claim});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-quests BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    frames.push_back({"quests_box_open.png", board(kBoxWidth, kBoxHeight, kCardOpen, kCardRim, 5)});
    frames.push_back({"quests_box_claim.png", board(kBoxWidth, kBoxHeight, kCardClaim, kCardRim, 5)});
    frames.push_back({"quests_box_done.png", board(kBoxWidth, kBoxHeight, kCardDone, kCardRim, 5)});
    frames.push_back({"quests_box_glow.png", frameOnly(kBoxWidth + 12, kBoxHeight + 12, rgb(255, 240, 120), 6)});
    frames.push_back({"asst_q_quests_quests_bar_grayBG.png", plate(200, 22, rgb(30, 30, 34), rgb(200, 200, 200), 2)});
    frames.push_back({"asst_q_quests_quests_bar_gray.png", plate(200, 22, rgb(120, 200, 90), rgb(200, 200, 200), 2)});
    frames.push_back({"quests_rewards_icons_0001.png", coinIcon(kCoin, rgb(255, 240, 160))});
    // Plutonium as every screen shows it: the green gem the reward pays.
    frames.push_back({"quests_rewards_icons_0002.png", figures::plutoniumGem(30)});
    frames.push_back({"asst_q_quests_lilarrow.png", arrow(true)});
    frames.push_back({"asst_q_quests_lilarrow_left.png", arrow(false)});
    frames.push_back({"quest_icon_001.png", swordIcon(rgb(200, 60, 50), rgb(235, 240, 245))});
    frames.push_back({"quest_icon_002.png", towerIcon(rgb(70, 110, 200), rgb(235, 225, 200))});
    Image ring(64, 64);
    ring.ring(32, 32, 31, 27, rgb(255, 255, 255));
    frames.push_back({"quest_icon_0010.png", ring});
    // The rate prompt's backdrop, centred on its 340-high panel, holds its
    // title (90 under the top), its text and its stars (95 over the bottom).
    frames.push_back({"popup_rate_app_grid.png", board(340, 236, rgb(30, 45, 70), rgb(90, 120, 160), 3)});
    frames.push_back({"popup_rate_star.png", star()});
    pixel_art::writeSheet(kTool, bundle, "quests", frames);

    const struct {
        const char* file;
        std::string text;
    } skeletons[] = {{"questbox", cardSkeleton()},
                     {"questboxglow", glowSkeleton()}};
    for (const auto& skeleton : skeletons) {
        png_writer::writeFile(kTool, bundle + "animations/" + skeleton.file + "_animations.plist",
                              skeleton.text.data(), skeleton.text.size());
    }
    return 0;
}
