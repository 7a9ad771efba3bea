// Writes the art of the rewards screens and the unlock announcement into the
// bundle:
//   GV4/Sprites/HD/rewards.png, GV4/Sprites/HD/rewards.plist: the coins and plutonium
//     cards, the amount lights by rarity, the announcement's big shine, the
//     recap's button and its line, the new-card tab, and the parts of the
//     skeletons below.
//   animations/<key>_animations.plist: a chest per family of the chest
//     table ("<family>_crate": "in", "shake", "open", "openIdle", "out",
//     "idle", "card_hit", "card_end"), the chest's sparks, the card-opening
//     holder ("CardOpenChestAnim", attach point "chest"), the recap's new
//     sign ("signbig", attach point "new_card") and glows, the gold claim
//     ("QuestRewardAnim"), and the announcement's front, back and new-card
//     effect layers ("newcard", "newcard2", "newcardfx": "run", "loop",
//     "idle").
//
//   g++ -std=c++20 tools/gen-rewards.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-rewards && /tmp/gen-rewards bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-rewards";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;
using skeleton_plist::Animation;
using skeleton_plist::burst;
using skeleton_plist::Placed;
using skeleton_plist::pulse;
using skeleton_plist::skeletonPlist;
using skeleton_plist::still;
using skeleton_plist::tween;

const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kBone{0.96, 0.94, 0.86, 1};
const Rgba kDark{0.12, 0.1, 0.1, 1};
const Rgba kPlutonium{0.55, 0.96, 0.33, 1};
const Rgba kGreen{0.45, 0.72, 0.3, 1};

// The chest families of the chest table and their wood or metal.
const struct {
    const char* family;
    Rgba colour;
} kChests[] = {{"wood", {0.55, 0.35, 0.18, 1}},   {"military", {0.33, 0.42, 0.25, 1}},
               {"sport", {0.2, 0.45, 0.75, 1}},   {"ammo", {0.42, 0.45, 0.2, 1}},
               {"supply", {0.7, 0.55, 0.3, 1}},   {"metal", {0.55, 0.58, 0.62, 1}},
               {"diesel", {0.65, 0.3, 0.15, 1}},  {"tech", {0.25, 0.6, 0.65, 1}}};

// A reward card: a rounded plate with a coin or a crystal in its middle.
Image currencyCard(Rgba plateColour, bool crystal) {
    Image image(116, 150);
    image.panel(shade(plateColour, 0.45), shade(plateColour, 0.25), 5);
    if (crystal) {
        image.triangle(58, 30, 34, 75, 82, 75, kPlutonium);
        image.triangle(34, 75, 82, 75, 58, 115, shade(kPlutonium, 0.7));
    } else {
        image.ellipse(58, 70, 30, 30, shade(kGold, 0.7));
        image.ellipse(58, 70, 24, 24, kGold);
        image.rect(54, 56, 8, 28, shade(kGold, 0.75));
    }
    return image;
}

// The soft plate behind a card's amount, in the colour of its rarity.
Image amountLight(Rgba c) {
    Image image(90, 30);
    for (int ring = 0; ring < 5; ++ring) {
        Rgba tone = c;
        tone.a = 0.2 + 0.15 * ring;
        image.ellipse(45, 15, 44 - ring * 6, 14 - ring * 2, tone);
    }
    return image;
}

// Rays turning around a bright middle.
Image bigShine() {
    Image image(360, 360);
    Rgba ray = kGold;
    ray.a = 0.35;
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6, b = a + M_PI / 18;
        image.triangle(180, 180, 180 + 178 * std::cos(a), 180 + 178 * std::sin(a), 180 + 178 * std::cos(b),
                       180 + 178 * std::sin(b), ray);
    }
    Rgba core = kBone;
    core.a = 0.5;
    image.ellipse(180, 180, 60, 60, core);
    return image;
}

Image chestImage(Rgba c) {
    Image image(170, 130);
    image.rect(10, 40, 150, 85, shade(c, 0.6));
    image.rect(16, 46, 138, 73, c);
    image.rect(6, 20, 158, 30, shade(c, 1.2));
    image.rect(10, 24, 150, 22, shade(c, 0.9));
    image.rect(75, 40, 20, 26, kGold);
    image.rect(30, 46, 8, 73, shade(c, 0.5));
    image.rect(132, 46, 8, 73, shade(c, 0.5));
    return image;
}

Image sparksImage(Rgba c) {
    Image image(80, 80);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        image.ellipse(40 + 28 * std::cos(a), 40 + 28 * std::sin(a), 5, 5, c);
    }
    image.ellipse(40, 40, 8, 8, kBone);
    return image;
}

Image glowImage(double w, double h, bool pointed, Rgba c) {
    Image image{int(w), int(h)};
    Rgba tone = c;
    tone.a = 0.45;
    if (pointed) {
        image.triangle(w / 2, 0, 0, h / 2, w, h / 2, tone);
        image.triangle(0, h / 2, w, h / 2, w / 2, h, tone);
    } else {
        image.panel(tone, tone, 0);
    }
    return image;
}

Image ringImage(int size, Rgba c, double width) {
    Image image(size, size);
    image.ring(size / 2.0, size / 2.0, size / 2.0 - 1, size / 2.0 - width, c);
    return image;
}

Image tabImage() {
    Image image(120, 40);
    image.panel(kGold, shade(kGold, 0.6), 3);
    return image;
}

Image signImage() {
    Image image(140, 48);
    image.panel(kGold, kDark, 3);
    return image;
}

void writeSkeletons(const std::string& directory) {
    const std::string folder = directory + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    for (const auto& chest : kChests) {
        const std::string part = std::string(chest.family) + "_crate_body";
        const char* name = part.c_str();
        const Placed rest{name, 1, 1, 0, 0};
        std::vector<Animation> animations = {
            tween("in", name, {name, 0.4, 0.4, 0, 200, 0}, rest, 6, 0.05),
            {"shake", {{0.06, {{name, 1, 1, -4, 0}}}, {0.06, {{name, 1, 1, 4, 0}}}, {0.2, {rest}}}},
            tween("open", name, rest, {name, 1.1, 0.9, 0, -6}, 4, 0.04),
            pulse("openIdle", name, 0, -6, 0.03, 0.0, 8, 0.08),
            tween("out", name, rest, {name, 0.5, 0.5, 0, -200, 0}, 6, 0.05),
            still("idle", 0.1, {rest}),
            still("card_hit", 0.1, {rest}),
            still("card_end", 0.1, {rest}),
        };
        write(std::string(chest.family) + "_crate", skeletonPlist({name}, animations));
    }
    write("crate_sparks", skeletonPlist({"reward_crate_sparks"},
                                        {burst("idle", "reward_crate_sparks", 0, 0, 0.5, 2.0, 8, 0.05)}));
    // The card rides the "chest" point: it rises from the chest and settles.
    Animation hit{"card_hit", {}};
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        hit.frames.push_back({0.04, {{"reward_card_glow", 1 + 0.3 * (1 - t), 1 + 0.3 * (1 - t), 0, 0, 1 - t}},
                              {{"chest", 0, -40 * (1 - t)}}});
    }
    // "card_end" sends the card up and away: its last pose has no "chest"
    // point, so the card hides and the chest's last card does not stay
    // behind the recap.
    Animation end{"card_end", {}};
    for (int i = 1; i <= 4; ++i) {
        end.frames.push_back({0.04, {{"reward_card_glow", 1, 1, 0, 0, 0}}, {{"chest", 0, 30.0 * i}}});
    }
    end.frames.push_back({0.1, {{"reward_card_glow", 1, 1, 0, 0, 0}}});
    write("CardOpenChestAnim",
          skeletonPlist({"reward_card_glow"},
                        {hit, end,
                         still("idle", 0.1, {{"reward_card_glow", 1, 1, 0, 0, 0}}, {{"chest", 0, 0}})}));
    write("signbig", skeletonPlist({"reward_new_sign"},
                                   {still("idleBig", 0.2, {{"reward_new_sign", 1, 1, 70, 24}}, {{"new_card", 70, 24}})}));
    write("summary_square_glow", skeletonPlist({"reward_glow_square"},
                                               {pulse("run", "reward_glow_square", 0, 0, 0.06, 0.4, 10, 0.08)}));
    write("summary_pointed_glow", skeletonPlist({"reward_glow_pointed"},
                                                {pulse("run", "reward_glow_pointed", 0, 0, 0.06, 0.4, 10, 0.08)}));
    write("QuestRewardAnim", skeletonPlist({"reward_claim_burst"},
                                           {burst("claim", "reward_claim_burst", 0, 0, 0.4, 1.8, 8, 0.05)}));
    // The announcement's layers: "run" opens them, "loop" keeps them alive.
    write("newcard", skeletonPlist({"newcard_front_ring"},
                                   {tween("run", "newcard_front_ring", {"newcard_front_ring", 0.2, 0.2, 0, 0, 0},
                                          {"newcard_front_ring", 1, 1, 0, 0}, 12, 0.1),
                                    pulse("loop", "newcard_front_ring", 0, 0, 0.04, 0.2, 10, 0.1)}));
    write("newcard2", skeletonPlist({"newcard_back_glow"},
                                    {tween("run", "newcard_back_glow", {"newcard_back_glow", 0.5, 0.5, 0, 0, 0},
                                           {"newcard_back_glow", 1.2, 1.2, 0, 0}, 12, 0.1),
                                     pulse("loop", "newcard_back_glow", 0, 0, 0.08, 0.3, 10, 0.1)}));
    write("newcardfx", skeletonPlist({"newcardfx_glow"}, {pulse("idle", "newcardfx_glow", 0, 0, 0.1, 0.5, 10, 0.08)}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-rewards BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    std::vector<Frame> frames;
    frames.push_back({"cards_background_0013.png", currencyCard(kGold, false)});
    frames.push_back({"cards_background_0014.png", currencyCard(kPlutonium, true)});
    frames.push_back({"shop_card_amount_light_0001.png", amountLight(kGreen)});
    frames.push_back({"shop_card_amount_light_0002.png", amountLight(Rgba{1.0, 0.62, 0.25, 1})});
    frames.push_back({"shop_card_amount_light_0003.png", amountLight(Rgba{1.0, 0.84, 0.98, 1})});
    frames.push_back({"asst_newcardeffects_bigshine.png", bigShine()});
    Image exit(300, 90);
    exit.panel(Rgba{0.77, 0.92, 0.5, 1}, shade(kGreen, 0.5), 5);
    frames.push_back({"rewards_popup_button_exit.png", exit});
    Image line(420, 16);
    line.panel(shade(kBone, 0.5), shade(kBone, 0.3), 2);
    frames.push_back({"reward_chest_btn_line_container.png", line});
    frames.push_back({"asst_new_card_fx_down.png", tabImage()});
    for (const auto& chest : kChests) {
        frames.push_back({std::string(chest.family) + "_crate_body.png", chestImage(chest.colour)});
    }
    frames.push_back({"reward_crate_sparks.png", sparksImage(kGold)});
    frames.push_back({"reward_card_glow.png", glowImage(150, 190, false, kBone)});
    frames.push_back({"reward_new_sign.png", signImage()});
    frames.push_back({"reward_glow_square.png", glowImage(150, 190, false, kGold)});
    frames.push_back({"reward_glow_pointed.png", glowImage(150, 220, true, kGold)});
    frames.push_back({"reward_claim_burst.png", sparksImage(kGold)});
    frames.push_back({"newcard_front_ring.png", ringImage(300, kGold, 14)});
    frames.push_back({"newcard_back_glow.png", glowImage(320, 320, true, kBone)});
    frames.push_back({"newcardfx_glow.png", glowImage(160, 200, false, kGold)});
    pixel_art::writeSheet(kTool, directory, "rewards", frames);
    writeSkeletons(directory);
    return 0;
}
