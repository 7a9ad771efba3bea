// Writes the art of the deck screen and its card pop-up into the bundle,
// drawn flat so that each element is easy to tell apart in a screenshot:
//   GV4/Sprites/HD/deck-builder.png, GV4/Sprites/HD/deck-builder.plist: the deck slots'
//     small card faces (a field of the card's rarity around its emblem) and
//     the two empty slots, the harpooners', the keg's and the lesson
//     cards' small faces,
//     the section containers and title bars, the bottom shade, the "new"
//     and lock badges, the equip preview's frame; the pop-up's panel, the
//     role badges, the copies bar with its fill, glow and level badges, the
//     equipped look of the equip button, the lock, the flying-enemies
//     warning and the booster text's shade; the focus outlines of a deck
//     slot and of a collection card;
//   the pop-up's statistics (stat buttons, empty slot, hover, one icon per
//     stat kind) and skills area (the skills panel, the skill frames and
//     their selection, highlight and maximum-level looks, the level bar, the
//     skill point coin, the refund button and the sample skills' icons);
//   animations/skill_fx, card_info_skill_Alert, card_info_skill_MaxLvL and
//     card_info_skill_MaxLvL_small _animations.plist: the skill purchase's
//     sparks, the alert over an affordable skill and the maximum-level glint;
//   animations/daily_gift_relojfire, glowwthite, heartstatbooster1, arrow
//     and card_info_stats _animations.plist: the flame behind a card's
//     booster clock, the white shine that sweeps the "new" badge, the heart
//     over a boosted health stat, the arrow of a stat the next level raises
//     and the glow of its button.
// The collection's portraits of every card are the card hand's
// (GV4/Sprites/HD/ingame-cards); the map's deck group loads both sheets
// (tools/gen-settings.py). A frame the map's common sheets already draw (the
// top shade, the level bar and badge, the equip button, the booster clock,
// the skill highlight, the pop-up's header) is not drawn again here: the
// first sheet loaded keeps a name, so a second picture would never show.
//
//   g++ -std=c++20 tools/gen-deck-builder.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-deck-builder && /tmp/gen-deck-builder bundle

#include <cmath>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-deck-builder";

using pixel_art::board;
using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::plate;
using pixel_art::rgb;
using pixel_art::Rgba;
using pixel_art::shade;
using skeleton_plist::Animation;
using skeleton_plist::burst;
using skeleton_plist::pulse;
using skeleton_plist::skeletonPlist;
using skeleton_plist::tween;

const Rgba kGold = rgb(240, 196, 60);
const Rgba kDark = rgb(28, 22, 20);
const Rgba kSteel = rgb(184, 188, 198);
const Rgba kWood = rgb(128, 84, 46);
const Rgba kRed = rgb(210, 50, 40);
const Rgba kSkin = rgb(236, 190, 150);
const Rgba kCommon = rgb(120, 150, 170);
const Rgba kRare = rgb(60, 110, 210);
const Rgba kEpic = rgb(150, 70, 200);
const Rgba kPanel = rgb(46, 58, 84);
const Rgba kContainer = rgb(34, 44, 66, 0.92);

// A vertical shade from `top` to clear.
Image gradient(int width, int height, Rgba top, bool downward) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const double t = downward ? 1.0 - double(y) / height : double(y) / height;
        for (int x = 0; x < width; ++x) image.at(x, y) = Rgba{top.r, top.g, top.b, top.a * t};
    }
    return image;
}

// A card's face: a light rim around its rarity's field, a darker window and
// in it the picture the card shows in the hand.
Image face(int width, int height, Rgba rarity, const char* card) {
    Image image = plate(width, height, rarity, rgb(238, 234, 220), 3);
    const int x0 = int(width * 0.12), y0 = int(height * 0.1), w = int(width * 0.76), h = int(height * 0.62);
    image.rect(x0, y0, w, h, shade(rarity, 0.5));
    figures::place(image, figures::cardWindow(card, w, h), x0, y0);
    return image;
}

// The sections' container. Its top 14 pixels stay clear: a section's title
// hangs 11 points under its bar, over the container's top edge, and the
// rim drawn below that band leaves the title whole. The top cap (58
// pixels) keeps the band from stretching.
Image sectionContainer() {
    const Image inner = board(120, 96, kContainer, kGold, 4);
    Image image(120, 110);
    for (int y = 0; y < inner.height; ++y) {
        for (int x = 0; x < inner.width; ++x) image.at(x, y + 14) = inner.pixels[size_t(y) * inner.width + x];
    }
    return image;
}

Image emptySlot(int width, int height, Rgba tint) {
    Image image = board(width, height, rgb(20, 24, 34, 0.8), shade(tint, 0.8), 3);
    image.rect(width / 2.0 - 3, height / 2.0 - 14, 6, 28, tint);
    image.rect(width / 2.0 - 14, height / 2.0 - 3, 28, 6, tint);
    return image;
}

Image button(int width, int height, Rgba fill) {
    return plate(width, height, fill, shade(fill, 0.5), 4);
}

Image lock() {
    Image image(20, 24);
    image.ring(10, 9, 7, 4, kSteel);
    image.rect(2, 10, 16, 13, kGold);
    image.rect(9, 14, 2, 5, kDark);
    return image;
}

// A red triangle with a white bar: the card cannot reach flying enemies.
Image warningSign() {
    Image image(22, 20);
    image.triangle(11, 0, 0, 20, 22, 20, kRed);
    image.rect(10, 6, 2, 8, rgb(255, 255, 255));
    image.rect(10, 16, 2, 2, rgb(255, 255, 255));
    return image;
}

// The emblem of a card's role on its badge.
enum class Role { None, Star, Support, Artillery, Defender, Striker };

Image roleBadge(Rgba colour, Role role) {
    const Rgba ink = rgb(250, 246, 230);
    Image image(40, 40);
    image.ellipse(20, 20, 19, 19, rgb(250, 240, 200));
    image.ellipse(20, 20, 15, 15, colour);
    switch (role) {
        case Role::None:
            break;
        case Role::Star:  // a five-pointed star
            for (int i = 0; i < 5; ++i) {
                const double a = -1.5707963 + i * 2 * 3.14159265 / 5;
                image.triangle(20 + std::cos(a) * 11, 20 + std::sin(a) * 11, 20 + std::cos(a + 1.2566) * 4.5,
                               20 + std::sin(a + 1.2566) * 4.5, 20 + std::cos(a - 1.2566) * 4.5,
                               20 + std::sin(a - 1.2566) * 4.5, ink);
            }
            image.ellipse(20, 20, 5, 5, ink);
            break;
        case Role::Support:  // a cross of care
            image.rect(17, 10, 6, 20, ink);
            image.rect(10, 17, 20, 6, ink);
            break;
        case Role::Artillery:  // a bomb with its fuse
            image.ellipse(19, 22, 8, 8, ink);
            image.rect(24, 11, 3, 6, ink);
            break;
        case Role::Defender:  // a shield
            image.rect(12, 11, 16, 10, ink);
            image.triangle(12, 21, 28, 21, 20, 31, ink);
            break;
        case Role::Striker:  // a sword
            image.triangle(20, 8, 17.5, 13, 22.5, 13, ink);
            image.rect(17.5, 13, 5, 12, ink);
            image.rect(13, 25, 14, 3, ink);
            image.rect(18.5, 28, 3, 5, ink);
            break;
    }
    return image;
}

// A stat icon: a coloured disc with a letter-like mark, one colour per kind.
Image statIcon(Rgba colour, int mark) {
    Image image(24, 24);
    image.ellipse(12, 12, 11, 11, rgb(250, 246, 230));
    image.ellipse(12, 12, 8, 8, colour);
    if (mark % 2 == 0) image.rect(10, 6, 4, 12, kDark);
    if (mark % 3 == 0) image.rect(6, 10, 12, 4, kDark);
    if (mark % 2 != 0 && mark % 3 != 0) image.ellipse(12, 12, 3, 3, kDark);
    return image;
}

// A skill's frame: a square plate in the given colours.
Image skillFrame(int size, Rgba fill, Rgba rim) { return plate(size, size, fill, rim, 5); }

// A frame's outline only, for selection and highlight looks.
Image skillOutline(int size, Rgba rim) {
    Image image(size, size);
    image.rect(0, 0, size, 6, rim);
    image.rect(0, size - 6, size, 6, rim);
    image.rect(0, 0, 6, size, rim);
    image.rect(size - 6, 0, 6, size, rim);
    return image;
}

Image coin() {
    Image image(22, 22);
    image.ellipse(11, 11, 10, 10, shade(kGold, 0.7));
    image.ellipse(11, 11, 7, 7, kGold);
    image.rect(10, 6, 2, 10, rgb(255, 250, 220));
    return image;
}

Image refreshArrow(Rgba colour) {
    Image image(34, 34);
    image.ring(17, 17, 13, 4, colour);
    image.triangle(24, 2, 34, 10, 22, 14, colour);
    return image;
}

Image skillIcon(Rgba colour, bool arrows) {
    Image image(60, 60);
    image.ellipse(30, 30, 26, 26, shade(colour, 0.6));
    image.ellipse(30, 30, 21, 21, colour);
    for (int i = 0; i < (arrows ? 3 : 1); ++i) {
        image.rect(14 + i * 11, 14, 4, 32, kDark);
        image.triangle(16 + i * 11, 8, 10 + i * 11, 16, 22 + i * 11, 16, kDark);
    }
    return image;
}

Image star(int size, Rgba colour) {
    Image image(size, size);
    const double c = size / 2.0;
    image.triangle(c, 0, c - size * 0.18, c, c + size * 0.18, c, colour);
    image.triangle(c, size, c - size * 0.18, c, c + size * 0.18, c, colour);
    image.triangle(0, c, c, c - size * 0.18, c, c + size * 0.18, colour);
    image.triangle(size, c, c, c - size * 0.18, c, c + size * 0.18, colour);
    return image;
}

// A five-pointed star of outer radius `outer` centred on (cx, cy), drawn
// into `image`.
void fivePointStar(Image& image, double cx, double cy, double outer, Rgba colour) {
    const double inner = outer * 0.45;
    const double pi = 3.14159265358979;
    for (int i = 0; i < 5; ++i) {
        const double tip = -pi / 2 + i * 2 * pi / 5;
        const double left = tip - pi / 5;
        const double right = tip + pi / 5;
        const double lx = cx + inner * std::cos(left), ly = cy + inner * std::sin(left);
        const double rx = cx + inner * std::cos(right), ry = cy + inner * std::sin(right);
        image.triangle(cx + outer * std::cos(tip), cy + outer * std::sin(tip), lx, ly, rx, ry, colour);
        image.triangle(cx, cy, lx, ly, rx, ry, colour);
    }
}

// The lock badge of a card that waits for campaign stars: the number of
// stars stands right of centre, so the star it counts sits in the badge's
// left cap (50 points, never stretched).
Image starsLockBadge() {
    Image image = board(126, 37, rgb(60, 60, 110), kGold, 3);
    fivePointStar(image, 30, 18.5, 13, shade(kGold, 0.6));
    fivePointStar(image, 30, 18.5, 11, rgb(255, 222, 80));
    return image;
}

void addSkillArt(std::vector<Frame>& frames) {
    const Rgba statPanel = rgb(40, 52, 78);
    // The pop-up sets its stat buttons 95 points apart at 0.96 of their
    // width, their values centred 64 points in: 98 points wide, a value up
    // to 64 wide keeps clear of the right rim.
    frames.push_back({"card_info_stats_button0001.png", plate(98, 36, statPanel, kGold, 2)});
    frames.push_back({"card_info_stats_button0002.png", board(98, 36, rgb(30, 36, 50, 0.6),
                                                             rgb(90, 100, 120), 2)});
    frames.push_back({"card_info_stats_button_0003.png", skillOutline(94, rgb(255, 255, 255))});
    const struct {
        const char* number;
        Rgba colour;
    } icons[] = {{"0001", rgb(90, 180, 250)}, {"0003", rgb(80, 200, 120)},
                 {"0004", kRed},              {"0007", rgb(230, 80, 120)},
                 {"0008", rgb(160, 120, 230)}, {"0009", rgb(240, 150, 40)},
                 {"0015", rgb(200, 200, 60)},  {"0017", kSteel},
                 {"0029", rgb(60, 220, 220)},  {"0030", kGold}};
    int mark = 1;
    for (const auto& icon : icons) {
        frames.push_back({std::string("card_info_stats_icons_") + icon.number + ".png",
                          statIcon(icon.colour, mark++)});
    }
    frames.push_back({"card_info_skill_container_0001.png",
                      board(470, 128, rgb(28, 36, 56, 0.95), shade(kGold, 0.8), 3)});
    frames.push_back({"card_info_skill_container_0002.png",
                      board(470, 128, rgb(36, 30, 56, 0.95), shade(kGold, 0.8), 3)});
    frames.push_back({"card_info_skill_select0001.png", skillFrame(96, rgb(70, 84, 112), kSteel)});
    frames.push_back({"card_info_skill_select0002.png", skillOutline(104, rgb(255, 255, 255))});
    frames.push_back({"card_info_skill_select0003.png", skillFrame(96, rgb(120, 90, 30), kGold)});
    frames.push_back(
        {"card_info_SpecialSkill_select_0001.png", skillFrame(96, rgb(90, 60, 110), kGold)});
    frames.push_back(
        {"card_info_SpecialSkill_select_0002.png", skillOutline(104, rgb(255, 200, 80))});
    frames.push_back({"card_info_skill_bar0002.png", plate(14, 8, rgb(120, 230, 90), kDark, 1)});
    frames.push_back({"card_info_skill_icon_currencie.png", coin()});
    frames.push_back({"card_info_skill_button_reload.png", refreshArrow(rgb(250, 250, 250))});
    frames.push_back({"card_info_skill_button_reload_hover.png", refreshArrow(kGold)});
    frames.push_back({"deck_builder_powerup_fire_arrows.png", skillIcon(rgb(250, 120, 40), false)});
    frames.push_back({"deck_builder_powerup_long_arrows.png", skillIcon(rgb(90, 170, 250), true)});
    frames.push_back({"skill_fx_sparks.png", star(40, rgb(255, 240, 150))});
    frames.push_back({"card_info_skill_alert.png", skillOutline(100, rgb(255, 230, 90))});
    frames.push_back({"card_info_skill_maxlvl.png", star(28, rgb(255, 255, 255))});
}

// An orange flame with a yellow heart, pointing up.
Image flame() {
    Image image(30, 40);
    image.ellipse(15, 27, 12, 12, rgb(240, 110, 30));
    image.triangle(3, 27, 27, 27, 15, 1, rgb(240, 110, 30));
    image.ellipse(15, 29, 6, 8, rgb(255, 220, 80));
    return image;
}

// A slanted white streak, brightest along its middle.
Image streak() {
    Image image(24, 40);
    for (int i = 0; i < 3; ++i) {
        const double half = 10.0 - i * 3.5;
        image.fill(rgb(255, 255, 255, 0.35 + 0.3 * i), [half](double x, double y) {
            const double middle = 12 + (20 - y) * 0.3;
            return std::abs(x - middle) <= half / 2 + 1;
        });
    }
    return image;
}

// A red heart.
Image heart() {
    Image image(26, 24);
    const Rgba red = rgb(230, 50, 70);
    image.ellipse(8, 8, 7, 7, red);
    image.ellipse(18, 8, 7, 7, red);
    image.triangle(1.5, 10, 24.5, 10, 13, 23, red);
    return image;
}

// A green arrow pointing up.
Image upArrow() {
    Image image(16, 20);
    const Rgba green = rgb(120, 240, 90);
    image.triangle(0, 9, 16, 9, 8, 0, green);
    image.rect(5, 9, 6, 11, green);
    return image;
}

void addSkeletonArt(std::vector<Frame>& frames) {
    frames.push_back({"deck_clock_flame.png", flame()});
    frames.push_back({"deck_new_shine.png", streak()});
    frames.push_back({"deck_stat_heart.png", heart()});
    frames.push_back({"deck_stat_arrow.png", upArrow()});
    frames.push_back({"deck_stat_glow.png", pixel_art::glow(96, 40, rgb(255, 230, 110))});
    // The deck lesson's pulse around the small card it asks the player to
    // equip.
    frames.push_back({"carta_small_shine.png", pixel_art::glow(104, 128, rgb(255, 240, 150))});
}

void writeSkeletons(const std::string& bundle) {
    const std::string folder = bundle + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    write("skill_fx", skeletonPlist({"skill_fx_sparks"},
                                    {burst("sparks", "skill_fx_sparks", 30, -10, 0.5, 2.2, 10, 0.04)}));
    write("card_info_skill_Alert",
          skeletonPlist({"card_info_skill_alert"},
                        {burst("alert_run", "card_info_skill_alert", 0, 0, 1.0, 1.25, 8, 0.05)}));
    write("card_info_skill_MaxLvL",
          skeletonPlist({"card_info_skill_maxlvl"},
                        {pulse("MaxLvL_run", "card_info_skill_maxlvl", 30, 30, 0.5, 1.0, 10, 0.05)}));
    write("card_info_skill_MaxLvL_small",
          skeletonPlist({"card_info_skill_maxlvl"},
                        {pulse("MaxLvL_small_run", "card_info_skill_maxlvl", 26, 26, 0.3, 1.0, 10,
                               0.05)}));
    // The flame flickers behind the clock's face.
    write("daily_gift_relojfire",
          skeletonPlist({"deck_clock_flame"},
                        {pulse("run", "deck_clock_flame", 0, 6, 0.15, 0.3, 8, 0.06)}));
    // The shine crosses the badge from left to right, then waits unseen.
    Animation sweep = tween("run", "deck_new_shine", {"deck_new_shine", 1, 1, -50, 0, 0.9},
                            {"deck_new_shine", 1, 1, 50, 0, 0.9}, 10, 0.04);
    sweep.frames.push_back({0.04, {{"deck_new_shine", 1, 1, 50, 0, 0.0}}});
    write("glowwthite", skeletonPlist({"deck_new_shine"}, {sweep}));
    write("heartstatbooster1",
          skeletonPlist({"deck_stat_heart"},
                        {pulse("run", "deck_stat_heart", 0, 0, 0.2, 0.2, 10, 0.06)}));
    // The arrow bobs over the stat it raises.
    Animation bob = tween("idle", "deck_stat_arrow", {"deck_stat_arrow", 1, 1, 0, 0},
                          {"deck_stat_arrow", 1, 1, 0, 6}, 6, 0.06);
    for (int i = 4; i >= 1; --i) bob.frames.push_back(bob.frames[size_t(i)]);
    write("arrow", skeletonPlist({"deck_stat_arrow"}, {bob}));
    write("card_info_stats",
          skeletonPlist({"deck_stat_glow"},
                        {pulse("loop", "deck_stat_glow", 0, 0, 0.05, 0.7, 12, 0.07)}));
}

}  // namespace

// The frames that mark the card under the keyboard's, controller's or
// mouse's focus: a bright outline a little larger than the card's picture.
void addFocusFrames(std::vector<Frame>& frames) {
    const Rgba kFocus = rgb(120, 230, 255);
    frames.push_back({"small_portraits_hover.png", plate(80, 104, rgb(0, 0, 0, 0), kFocus, 4)});
    frames.push_back({"big_portraits_hover.png", plate(212, 272, rgb(0, 0, 0, 0), kFocus, 7)});
}

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-deck-builder BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    // Small faces for the deck row, one of its own for every card.
    const struct {
        const char* name;
        Rgba rarity;
    } cards[] = {
        {"archer", kCommon},         {"barracks", kRare},     {"quake", kEpic},      {"soldier", kCommon},
        {"squad", kRare},            {"reinforcement", kCommon}, {"fire", kEpic},   {"cluster", kRare},
        {"outpost", kRare},          {"spearman", kRare},     {"veterans", kRare},   {"harpooners", kRare},
        {"keg", kEpic},              {"misfits", kRare},      {"machinegunner", kCommon}, {"sniper", kEpic},
        {"firetruck", kCommon}};
    for (const auto& card : cards) {
        frames.push_back({std::string("card_small_icon_") + card.name + ".png",
                          face(72, 96, card.rarity, card.name)});
    }
    frames.push_back({"deck_slot_tower.png", emptySlot(72, 96, kGold)});
    // The slot the deck lesson asks the player to fill shows as a tower slot
    // waiting for its card.
    frames.push_back({"small_portraits_towers0001.png", emptySlot(72, 96, rgb(255, 230, 120))});
    frames.push_back({"deck_slot_tactic.png", emptySlot(72, 96, rgb(120, 200, 255))});

    // The screen.
    frames.push_back({"deck_container.png", sectionContainer()});
    frames.push_back(
        {"shop_big_container_top_bar.png", board(880, 40, rgb(120, 40, 30), kGold, 3)});
    frames.push_back({"deck_border_gradients.png", gradient(64, 60, rgb(0, 0, 0, 0.8), true)});
    frames.push_back(
        {"new_and_cost0002.png", board(120, 34, rgb(40, 170, 90), rgb(20, 110, 60), 3)});
    frames.push_back(
        {"new_equiped_0001.png", board(120, 34, rgb(40, 170, 90), rgb(20, 110, 60), 3)});
    frames.push_back({"lock_stars_stages0001.png", board(126, 37, rgb(90, 60, 40), kGold, 3)});
    frames.push_back({"lock_stars_stages0002.png", starsLockBadge()});
    // The equip preview's frame around a card's portrait (200 x 260, in the
    // card hand's sheet).
    frames.push_back({"big_portraits_towers0017.png", board(200, 260, rgb(0, 0, 0, 0), kGold, 8)});

    // The pop-up.
    // Its left cap is 27 pixels and its right one the rest of the width, so
    // the picture stays narrower than the smallest panel drawn from it (the
    // hero room's 455): a wider one would halve both caps and stretch the
    // left rim into a broad stripe.
    frames.push_back({"card_info_container_big.png", board(120, 430, kPanel, kGold, 6)});
    // Its header and title box are the briefing's (sprites/map-popups, loaded
    // with the map).
    frames.push_back({"card_info_skill_booster0001.png", roleBadge(kGold, Role::Star)});
    frames.push_back({"card_info_skill_booster0003.png", roleBadge(rgb(80, 200, 120), Role::Support)});
    frames.push_back({"card_info_skill_booster0004.png", roleBadge(rgb(230, 120, 40), Role::Artillery)});
    frames.push_back({"card_info_skill_booster0005.png", roleBadge(rgb(70, 120, 220), Role::Defender)});
    frames.push_back({"card_info_skill_booster0006.png", roleBadge(kRed, Role::Striker)});
    frames.push_back({"card_info_skill_booster_hover.png", roleBadge(rgb(255, 255, 255, 0.4), Role::None)});
    // The copies bar's housing: the pop-up centres this frame 39 points above
    // the bar, so the housing is drawn in its lower third and the rest is
    // clear.
    {
        Image housing(150, 90);
        housing.rect(0, 58, 150, 32, rgb(90, 100, 120));
        housing.rect(3, 61, 144, 26, rgb(24, 30, 44));
        frames.push_back({"hero_room_stats_barlevel_container.png", housing});
    }
    frames.push_back(
        {"card_info_container_small_bar_0001.png", board(140, 24, kDark, rgb(200, 200, 200), 2)});
    frames.push_back({"card_info_container_small_bar_0003.png",
                      board(136, 16, rgb(80, 210, 90), rgb(60, 170, 70), 1)});
    frames.push_back({"card_info_charged_bar.png",
                      board(140, 24, rgb(255, 240, 120, 0.35), rgb(255, 250, 200, 0.6), 2)});
    frames.push_back(
        {"card_info_card_level_0001.png", plate(34, 34, rgb(250, 236, 170), kGold, 3)});
    frames.push_back(
        {"card_info_card_level_0002.png", plate(34, 34, rgb(140, 240, 140), kGold, 3)});
    frames.push_back({"card_info_equip_button_0002.png", button(200, 64, rgb(190, 160, 110))});
    frames.push_back({"locks0002.png", lock()});
    frames.push_back({"cant_shoot_flying_warning.png", warningSign()});
    frames.push_back({"asst_txt_fade_boost_description.png",
                      board(180, 22, rgb(0, 0, 0, 0.6), rgb(0, 0, 0, 0.3), 2)});
    addFocusFrames(frames);
    addSkillArt(frames);
    addSkeletonArt(frames);
    pixel_art::writeSheet(kTool, bundle, "deck-builder", frames);
    writeSkeletons(bundle);
    return 0;
}
