// Writes the art of the map's daily-gift screen into the bundle, drawn flat
// so that each part is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/daily-gift.png, GV4/Sprites/HD/daily-gift.plist: the gift card (navy
//     board with a gold rim) and its focus frame, the heading plates, the
//     claim button (green) with its plutonium icon, the padlock, the empty
//     card picture and the booster pictures (one colour and sign per type),
//     the booster's time icon, the completed level bar, and the parts of
//     the skeletons below (the copies' icon and the glows behind the amount
//     come from tools/gen-missions.cpp);
//   animations/daily_gift_reloj_animations.plist: the countdown's clock
//     ("run", its hand going round);
//   animations/daily_gift_shinecard_animations.plist: the idle shine that
//     sweeps over a card ("run");
//   animations/RewardDailyAnim_animations.plist: the burst of a claim
//     ("claim");
//   animations/card_boost_anim_animations.plist: the ring around the
//     picture of a card-linked booster ("big"), and around the picture of
//     a boosted card of the stage's hand ("cardingame").
// The level-up effects of claimed copies ("cardlvlup_effect", "bolt_currency",
// "lvlupfx") and the booster sparks come from tools/gen-end-stage.cpp and
// tools/gen-map-popups.cpp. The asset lists that load them are written by
// tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-daily-gift.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-daily-gift && /tmp/gen-daily-gift bundle

#include <cmath>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::plate;
using pixel_art::rgb;
using pixel_art::Rgba;
using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::pulse;
using skeleton_plist::skeletonPlist;
using skeleton_plist::still;

constexpr const char* kTool = "gen-daily-gift";
constexpr double kPi = 3.14159265358979323846;

// ---- The colours a screenshot test looks for ----
// A gift card: navy board with a gold rim.
const Rgba kCardBoard = rgb(28, 52, 110);
const Rgba kCardRim = rgb(230, 180, 60);
// The claim button: bright green.
const Rgba kButton = rgb(50, 170, 70);
const Rgba kButtonRim = rgb(20, 70, 30);
const Rgba kHeading = rgb(245, 170, 60);
const Rgba kHeadingLight = rgb(255, 225, 120);
const Rgba kDark = rgb(30, 24, 18);
const Rgba kWhite = rgb(250, 250, 245);

// The card is 375 x 420; its hit area is the 285 x 340 rectangle 45 from
// the left and 40 from the bottom.
constexpr int kCardWidth = 375;
constexpr int kCardHeight = 420;
// A card picture (the empty picture and the booster pictures).
constexpr int kPictureWidth = 130;
constexpr int kPictureHeight = 170;

Image cardBoard() {
    Image image(kCardWidth, kCardHeight);
    image.rect(40, 30, kCardWidth - 80, kCardHeight - 40, kCardRim);
    image.rect(48, 38, kCardWidth - 96, kCardHeight - 56, kCardBoard);
    return image;
}

Image focusFrame() {
    Image image(kCardWidth, kCardHeight);
    const Rgba c = rgb(120, 230, 255);
    image.rect(32, 22, kCardWidth - 64, 8, c);
    image.rect(32, kCardHeight - 18, kCardWidth - 64, 8, c);
    image.rect(32, 22, 8, kCardHeight - 32, c);
    image.rect(kCardWidth - 40, 22, 8, kCardHeight - 32, c);
    return image;
}

Image padlock() {
    Image image(60, 72);
    image.ring(30, 26, 20, 13, rgb(170, 170, 175));
    image.rect(6, 28, 48, 42, rgb(120, 120, 128));
    image.rect(10, 32, 40, 34, rgb(160, 160, 168));
    image.ellipse(30, 45, 6, 6, kDark);
    image.rect(27, 46, 6, 12, kDark);
    return image;
}

// Plutonium as every screen shows it: the green gem.
Image plutoniumIcon() { return figures::plutoniumGem(34); }

// A picture frame of one colour with a sign in the middle: `sign` paints it.
template <typename Sign>
Image picture(Rgba fill, Sign sign) {
    Image image(kPictureWidth, kPictureHeight);
    image.rect(0, 0, kPictureWidth, kPictureHeight, kDark);
    image.rect(5, 5, kPictureWidth - 10, kPictureHeight - 10, fill);
    sign(image, kPictureWidth / 2.0, kPictureHeight / 2.0);
    return image;
}

void heart(Image& image, double x, double y) {
    image.ellipse(x - 18, y - 12, 20, 20, kWhite);
    image.ellipse(x + 18, y - 12, 20, 20, kWhite);
    image.triangle(x - 37, y - 4, x + 37, y - 4, x, y + 38, kWhite);
}

void sword(Image& image, double x, double y) {
    image.rect(x - 6, y - 50, 12, 70, kWhite);
    image.rect(x - 24, y + 18, 48, 8, kWhite);
    image.rect(x - 5, y + 26, 10, 22, kWhite);
}

void star(Image& image, double x, double y) {
    image.triangle(x, y - 42, x - 30, y + 34, x + 30, y + 34, kWhite);
    image.triangle(x - 42, y - 10, x + 42, y - 10, x, y + 18, kWhite);
}

void cog(Image& image, double x, double y) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        image.ellipse(x + 34 * std::cos(a), y + 34 * std::sin(a), 10, 10, kWhite);
    }
    image.ring(x, y, 34, 14, kWhite);
}

void cross(Image& image, double x, double y) {
    image.rect(x - 12, y - 40, 24, 80, kWhite);
    image.rect(x - 40, y - 12, 80, 24, kWhite);
}

void none(Image&, double, double) {}

// A small icon of the amount row: a clock for a booster's time. The row lays
// the icon 12 points over the amount's left, so the icon's right 12 pixels
// stay clear.
constexpr int kIconPad = 12;

Image clockIcon() {
    Image image(34 + kIconPad, 34);
    image.ellipse(17, 17, 16, 16, kDark);
    image.ellipse(17, 17, 12, 12, rgb(250, 200, 90));
    image.rect(16, 8, 3, 10, kDark);
    image.rect(16, 16, 9, 3, kDark);
    return image;
}

// ---- Skeleton parts ----

Image clockFace() {
    Image image(36, 36);
    image.ellipse(18, 18, 17, 17, kDark);
    image.ellipse(18, 18, 14, 14, rgb(249, 209, 71));
    image.ellipse(18, 18, 3, 3, kDark);
    return image;
}

Image dot(int size, Rgba c) {
    Image image(size, size);
    image.ellipse(size / 2.0, size / 2.0, size / 2.0, size / 2.0, c);
    return image;
}

Image shineBand() {
    Image image(60, 180);
    image.rect(0, 0, 60, 180, rgb(255, 255, 255, 0.25));
    image.rect(20, 0, 20, 180, rgb(255, 255, 255, 0.45));
    return image;
}

Image ring(int radius, int width, Rgba c) {
    Image image(2 * radius, 2 * radius);
    image.ring(radius, radius, radius, radius - width, c);
    return image;
}

// The clock's hand: a dot going round the face once a second.
std::string clockSkeleton() {
    Animation run{"run", {}};
    for (int i = 0; i < 12; ++i) {
        const double a = kPi / 2 - i * kPi / 6;
        run.frames.push_back({1.0 / 12,
                              {{"daily_gift_reloj_face", 1, 1, 0, 0},
                               {"daily_gift_reloj_hand", 1, 1, 9 * std::cos(a), 9 * std::sin(a)}}});
    }
    return skeletonPlist({"daily_gift_reloj_face", "daily_gift_reloj_hand"}, {run});
}

// A light band sweeping left to right over the card picture; nothing shows
// between sweeps.
std::string shineSkeleton() {
    Animation run{"run", {}};
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        run.frames.push_back(
            {0.05, {{"daily_gift_shinecard", 1, 1, -90 + 180 * t, 0, std::sin(kPi * t)}}});
    }
    run.frames.push_back({0.01, {{"daily_gift_shinecard", 1, 1, 90, 0, 0}}});
    return skeletonPlist({"daily_gift_shinecard"}, {run});
}

// The claim: a gold ring swelling and fading with stars thrown outwards.
std::string claimSkeleton() {
    Animation claim{"claim", {}};
    claim.frames.push_back({0.01, {{"daily_gift_claim_ring", 0.3, 0.3, 0, 0, 0}}});
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        std::vector<Placed> parts{
            {"daily_gift_claim_ring", 0.3 + 1.2 * t, 0.3 + 1.2 * t, 0, 0, 1 - t}};
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3;
            parts.push_back({"daily_gift_claim_star", 1, 1, 140 * t * std::cos(a),
                             140 * t * std::sin(a), 1 - t});
        }
        claim.frames.push_back({0.05, parts});
    }
    return skeletonPlist({"daily_gift_claim_ring", "daily_gift_claim_star"}, {claim});
}

std::string boostSkeleton() {
    return skeletonPlist({"card_boost_ring"},
                         {pulse("big", "card_boost_ring", 0, 0, 0.08, 0.5, 12, 0.08),
                          pulse("cardingame", "card_boost_ring", 0, 0, 0.06, 0.4, 16, 0.06)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-daily-gift BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    frames.push_back({"daily_rewards_reward_container.png", cardBoard()});
    frames.push_back({"daily_rewards_reward_container0002.png", focusFrame()});
    frames.push_back(
        {"daily_rewards_reward_heading_0001.png", plate(300, 56, kHeadingLight, kDark, 3)});
    frames.push_back({"daily_rewards_reward_heading_0002.png", plate(300, 56, kHeading, kDark, 3)});
    frames.push_back({"daily_rewards_reward_button.png", plate(230, 64, kButton, kButtonRim, 4)});
    frames.push_back({"daily_rewards_reward_buttons_icons_0002.png", plutoniumIcon()});
    frames.push_back({"daily_rewards_padlock.png", padlock()});
    frames.push_back({"cards_background_0001.png", picture(rgb(70, 80, 100), none)});
    // The booster pictures, one per type of the card's picture table.
    frames.push_back({"daily_rewards_cards_0001.png", picture(rgb(200, 50, 60), heart)});
    frames.push_back({"daily_rewards_cards_0002.png", picture(rgb(150, 60, 170), sword)});
    frames.push_back({"daily_rewards_cards_0003.png", picture(rgb(40, 140, 200), star)});
    frames.push_back({"daily_rewards_cards_0004.png", picture(rgb(200, 130, 40), cog)});
    frames.push_back({"daily_rewards_cards_0005.png", picture(rgb(60, 160, 90), cross)});
    frames.push_back({"daily_rewards_iconsrewards_0001.png", clockIcon()});
    // The copies' icon and the amount's glows come from the missions' sheet,
    // which the map loads with its common art.
    frames.push_back(
        {"deck_card_level_bar_completed.png", plate(60, 12, rgb(255, 205, 40), kDark, 2)});
    frames.push_back({"daily_gift_reloj_face.png", clockFace()});
    frames.push_back({"daily_gift_reloj_hand.png", dot(8, kDark)});
    frames.push_back({"daily_gift_shinecard.png", shineBand()});
    frames.push_back({"daily_gift_claim_ring.png", ring(90, 12, rgb(255, 215, 60))});
    frames.push_back({"daily_gift_claim_star.png", dot(18, rgb(255, 245, 170))});
    frames.push_back({"card_boost_ring.png", ring(70, 8, rgb(255, 150, 40))});
    pixel_art::writeSheet(kTool, bundle, "daily-gift", frames);

    const struct {
        const char* file;
        std::string text;
    } skeletons[] = {{"daily_gift_reloj", clockSkeleton()},
                     {"daily_gift_shinecard", shineSkeleton()},
                     {"RewardDailyAnim", claimSkeleton()},
                     {"card_boost_anim", boostSkeleton()}};
    for (const auto& skeleton : skeletons) {
        png_writer::writeFile(kTool, bundle + "animations/" + skeleton.file + "_animations.plist",
                              skeleton.text.data(), skeleton.text.size());
    }
    return 0;
}
