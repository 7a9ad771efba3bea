// Writes the sprite sheet of the stage's HUD and wave flags into the bundle:
//   GV4/Sprites/HD/ingame-hud.png, GV4/Sprites/HD/ingame-hud.plist: the counters' panels
//     (lives, gold and oil, the wave counter and its phase marker), the
//     pause and next-wave buttons with their hint bubbles, the build phase's
//     banner and screen corners, the wave flag (skull, flying skull, arrow,
//     countdown ring, glow, the box of its tooltip), the off-screen wave
//     alert and the path arrow, the marks of a refused or accepted
//     point on the map, a quarter of each range ring (a tower's reach, its
//     minimum reach, and the red ring a tower's ability shows around the
//     tower when it has nothing in reach or a moved tower cannot land), the arrow
//     that bobs over a tower whose ability is ready, the boosters'
//     badges and landing ring, and the boss's health bar (its box, track,
//     empty background and red fill).
// The GUI layer loads the sheet when it is built.
//   GV4/Sprites/HD/notifications.png, GV4/Sprites/HD/notifications.plist: the buttons of
//     new enemies and tips, the enemy card with its polaroid pictures, the
//     tip panel, the stat icons and armour pips, the info panel's body,
//     bar, button and enemy pictures, and the quest banner's icon.
//   animations/encyclopedia_polaroids_testland_animations.plist: one
//     picture per pose of "run", in polaroid order.
//   animations/ability_arrow_animations.plist: the ready arrow's "run"
//     loop, bobbing up and down.
//   animations/tip_relocate_tower*_animations.plist: the relocation tip's
//     loop (a hand, or a game pad, carries a tower to a new holder), with
//     the attach point "text" for its caption.
//   animations/booster_*_animations.plist, booster_anim_animations.plist,
//     ingame_hud_wave_animations.plist: the badges of the boosters shown at
//     a stage's start ("outStart", "in", "idle", "out"), and the ring and
//     counter panel that pulse where lives or gold land.
//
//   g++ -std=c++20 tools/gen-hud.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-hud && /tmp/gen-hud bundle

#include <cmath>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-hud";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// The colours the HUD is read by: a deep blue panel with a light rim, the
// flag's red cloth.
const Rgba kPanel{0.12, 0.16, 0.38, 1};
const Rgba kRim{0.85, 0.82, 0.7, 1};
const Rgba kFlagRed{0.84, 0.12, 0.12, 1};
const Rgba kBone{0.96, 0.94, 0.86, 1};
const Rgba kGold{0.98, 0.8, 0.2, 1};
const Rgba kDark{0.08, 0.06, 0.06, 1};
const Rgba kClear{0, 0, 0, 0};

// A skull of radius r centred at (cx, cy).
void skull(Image& image, double cx, double cy, double r, Rgba bone) {
    image.ellipse(cx, cy - r * 0.1, r, r * 0.85, bone);
    image.rect(cx - r * 0.5, cy + r * 0.5, r, r * 0.45, bone);
    image.ellipse(cx - r * 0.38, cy - r * 0.05, r * 0.25, r * 0.28, kDark);
    image.ellipse(cx + r * 0.38, cy - r * 0.05, r * 0.25, r * 0.28, kDark);
    image.triangle(cx, cy + r * 0.2, cx - r * 0.12, cy + r * 0.42, cx + r * 0.12, cy + r * 0.42,
                   kDark);
}

// The flag: a pole with a red cloth that carries a skull.
Image flag() {
    Image image(50, 50);
    image.rect(8, 4, 4, 44, Rgba{0.4, 0.28, 0.16, 1});
    image.ellipse(10, 47, 8, 3, Rgba{0.25, 0.2, 0.15, 1});
    image.rect(12, 6, 32, 26, kFlagRed);
    image.triangle(44, 6, 44, 32, 36, 19, kClear);
    image.rect(12, 6, 32, 2, shade(kFlagRed, 0.7));
    skull(image, 25, 18, 7, kBone);
    return image;
}

Image flyingSkull() {
    Image image(24, 20);
    image.triangle(0, 4, 8, 10, 2, 14, Rgba{0.3, 0.3, 0.35, 1});
    image.triangle(24, 4, 16, 10, 22, 14, Rgba{0.3, 0.3, 0.35, 1});
    skull(image, 12, 10, 6, kBone);
    return image;
}

// Arrows point right; the path arrow points left, as its turn adds half a
// turn.
Image arrow(int w, int h, Rgba c, bool left) {
    Image image(w, h);
    if (left) {
        image.triangle(0, h / 2.0, w, 0, w, h, c);
    } else {
        image.triangle(w, h / 2.0, 0, 0, 0, h, c);
    }
    return image;
}

Image countdownRing() {
    Image image(50, 50);
    image.ring(25, 25, 25, 21, kGold);
    return image;
}

// The top-left quarter of a 276 x 276 ring (its centre at the frame's
// bottom-right corner): a strong rim over a light wash, so that four
// flipped copies make the whole ring and scaling makes it a range ellipse.
Image rangeRingQuarter(int side, Rgba wash, Rgba rim) {
    Image image(side, side);
    image.ring(side, side, side - 7, 0, wash);
    image.ring(side, side, side - 1, side - 7, rim);
    return image;
}

// The ready marker over a tower: a gold arrow pointing down at it, with a
// dark rim so it reads over any ground.
Image abilityArrow() {
    Image image(30, 36);
    const Rgba rim{0.25, 0.12, 0.02, 1};
    image.rect(9, 0, 12, 18, rim);
    image.triangle(0, 15, 30, 15, 15, 36, rim);
    image.rect(11, 2, 8, 15, kGold);
    image.triangle(4, 17, 26, 17, 15, 32, kGold);
    return image;
}

// The boosters shown at a stage's start: a round badge each, with its mark
// (a bolt for power, a drop for energy, a heart for lives, a coin for
// resources), and the ring that flashes where one lands.
Image boosterBadge(Rgba core, int mark) {
    Image image(48, 48);
    image.ellipse(24, 24, 23, 23, kDark);
    image.ellipse(24, 24, 20, 20, core);
    image.ellipse(24, 20, 12, 8, shade(core, 1.25));
    switch (mark) {
        case 0:  // bolt
            image.triangle(27, 8, 14, 27, 24, 27, kBone);
            image.triangle(24, 21, 34, 21, 21, 40, kBone);
            break;
        case 1:  // drop
            image.triangle(24, 8, 15, 28, 33, 28, kBone);
            image.ellipse(24, 30, 9, 9, kBone);
            break;
        case 2:  // heart
            image.ellipse(18, 20, 7, 7, kBone);
            image.ellipse(30, 20, 7, 7, kBone);
            image.triangle(11, 23, 37, 23, 24, 38, kBone);
            break;
        default:  // coin
            image.ellipse(24, 24, 11, 11, kGold);
            image.ellipse(24, 24, 7, 7, shade(kGold, 0.8));
            break;
    }
    return image;
}

Image boosterRing() {
    Image image(64, 64);
    image.ring(32, 32, 31, 26, kGold);
    image.ring(32, 32, 25, 23, shade(kGold, 1.2));
    return image;
}

// Where a card or an order lands: a red cross on a refused point, a green
// ring on an accepted one.
Image errorMark() {
    Image image(36, 36);
    const Rgba red{0.9, 0.12, 0.1, 1};
    image.fill(red, [](double x, double y) {
        const double a = std::abs((x - 18) - (y - 18)), b = std::abs((x - 18) + (y - 18));
        return std::hypot(x - 18, y - 18) < 17 && (a < 5 || b < 5);
    });
    return image;
}

Image confirmMark() {
    Image image(40, 24);
    image.fill(Rgba{0.3, 0.9, 0.3, 1}, [](double x, double y) {
        const double d = std::hypot((x - 20) / 19.0, (y - 12) / 11.0);
        return d < 1.0 && d > 0.7;
    });
    return image;
}

Image glow() {
    Image image(70, 70);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) {
            const double d = std::hypot(x + 0.5 - 35, y + 0.5 - 35) / 35.0;
            if (d < 1.0) image.at(x, y) = Rgba{1.0, 0.9, 0.4, 0.7 * (1.0 - d)};
        }
    }
    return image;
}

Image waveAlert() {
    Image image(48, 48);
    image.ellipse(24, 24, 23, 23, kRim);
    image.ellipse(24, 24, 20, 20, kFlagRed);
    skull(image, 24, 24, 10, kBone);
    return image;
}

Image waveAlertArrow() {
    // Points right from the alert's centre, its tip outside the disc.
    Image image(72, 16);
    image.triangle(72, 8, 58, 0, 58, 16, kRim);
    return image;
}

Image buildCorner() {
    // The lower-left corner of the screen's frame; the layer mirrors it.
    Image image(120, 120);
    const Rgba band{0.95, 0.8, 0.3, 0.85};
    image.rect(0, 0, 8, 120, band);
    image.rect(0, 112, 120, 8, band);
    image.triangle(0, 120, 0, 84, 36, 120, band);
    return image;
}

Image bannerHalf() {
    // The left half of the phase banner; its right end meets the centre.
    Image image(240, 90);
    image.rect(20, 10, 220, 70, Rgba{0.45, 0.08, 0.08, 0.92});
    image.rect(20, 10, 220, 4, kGold);
    image.rect(20, 76, 220, 4, kGold);
    image.triangle(0, 45, 20, 10, 20, 80, Rgba{0.45, 0.08, 0.08, 0.92});
    return image;
}

// A counter panel with an icon on its left.
Image counter(int w, int h, bool heart, bool coin, bool oil) {
    Image image(w, h);
    image.panel(kPanel, kRim, 2);
    const double cy = h / 2.0;
    // The icons are drawn for a 30-high pill and scaled to this one.
    const double k = h / 30.0;
    if (heart) {
        image.ellipse(17 - 4 * k, cy - 3 * k, 5 * k, 5 * k, kFlagRed);
        image.ellipse(17 + 4 * k, cy - 3 * k, 5 * k, 5 * k, kFlagRed);
        image.triangle(17 - 9 * k, cy - k, 17 + 9 * k, cy - k, 17, cy + 10 * k, kFlagRed);
    }
    if (coin) {
        image.ellipse(16, cy, 9 * k, 9 * k, shade(kGold, 0.75));
        image.ellipse(16, cy, 7 * k, 7 * k, kGold);
    }
    if (oil) {
        image.ellipse(80, cy + 3 * k, 6 * k, 6 * k, kDark);
        image.triangle(80, cy - 10 * k, 80 - 6 * k, cy + 2 * k, 80 + 6 * k, cy + 2 * k, kDark);
    }
    return image;
}

// The counter's text starts 37 points in, after the skull: the widest,
// Japanese with a two-digit count, needs 80 points more.
Image waveCounter() {
    Image image(126, 22);
    image.panel(shade(kPanel, 0.8), kRim, 2);
    skull(image, 12, 11, 6, kBone);
    return image;
}

Image phaseMarker() {
    Image image(8, 14);
    image.rect(0, 0, 8, 14, kGold);
    return image;
}

// The round next-wave button: a disc carrying a skull over a forward
// arrow, in the colour of its state.
Image nextWaveButton(Rgba face, bool pressed) {
    Image image(64, 64);
    image.ellipse(32, 33, 31, 30, shade(face, 0.55));
    image.ellipse(32, pressed ? 33 : 31, 28, 27, face);
    skull(image, 28, pressed ? 29 : 27, 11, kBone);
    image.triangle(54, 44, 42, 36, 42, 52, kBone);
    return image;
}

Image focusRing() {
    Image image(72, 72);
    image.ring(36, 36, 36, 31, Rgba{1, 1, 1, 0.9});
    return image;
}

Image bubble(Rgba fill) {
    Image image(150, 26);
    image.panel(fill, shade(fill, 0.6), 2);
    return image;
}

// The wave tooltip's box: parchment with a dark rim, stretched by its nine
// slices around the rows.
Image tooltipBox() {
    Image image(48, 48);
    image.panel(Rgba{0.95, 0.91, 0.78, 0.97}, Rgba{0.35, 0.25, 0.15, 1}, 3);
    return image;
}

Image confirmIcon(Rgba c) {
    Image image(32, 32);
    image.ellipse(16, 16, 15, 15, c);
    image.rect(14, 6, 4, 13, kBone);
    image.rect(14, 22, 4, 4, kBone);
    return image;
}

}  // namespace

// ---- Announcements, pop-ups and the info panel ----

const Rgba kCard{0.93, 0.88, 0.74, 1};

// An enemy's head and shoulders as the road shows it, in a box of radius r
// around (cx, cy).
void face(Image& image, double cx, double cy, double r, const figures::Character& who) {
    figures::bust(image, cx - r * 1.3, cy - r * 1.3, r * 2.6, r * 2.3, who);
}

// The info panel's picture of an enemy: its face in a small frame, 50 x 35,
// the room the panel keeps beside its description.
Image bottomPicture(const figures::Character& who) {
    Image image(50, 35);
    image.panel(Rgba{0.3, 0.36, 0.5, 1}, kDark, 2);
    face(image, 25, 18, 14, who);
    return image;
}

// A button of the column: a framed picture, 74 x 64.
Image notificationButton(const figures::Character& who, bool tip) {
    Image image(74, 64);
    image.panel(kCard, kDark, 3);
    image.rect(9, 8, 56, 48, Rgba{0.3, 0.36, 0.5, 1});
    if (tip) {
        image.rect(22, 28, 18, 22, Rgba{0.55, 0.45, 0.35, 1});
        image.triangle(20, 28, 42, 28, 31, 16, kFlagRed);
        image.triangle(46, 22, 58, 30, 46, 38, kGold);
        image.rect(40, 27, 7, 6, kGold);
    } else {
        face(image, 37, 32, 19, who);
    }
    return image;
}

// The enemy card: a light sheet with a dark rim, the picture's place on the
// left and the name strip on top. 700 x 260.
Image enemyCard() {
    Image image(700, 260);
    image.rect(0, 0, 700, 260, kDark);
    image.rect(4, 4, 692, 252, kCard);
    image.rect(10, 10, 680, 44, Rgba{0.8, 0.72, 0.52, 1});
    image.rect(200, 66, 484, 180, Rgba{0.2, 0.22, 0.3, 1});
    image.rect(40, 60, 150, 170, Rgba{0.75, 0.7, 0.6, 1});
    return image;
}

// A polaroid picture of an enemy, 130 x 150.
Image polaroid(const figures::Character& who) {
    Image image(130, 150);
    image.rect(0, 0, 130, 150, Rgba{0.98, 0.97, 0.94, 1});
    image.rect(8, 8, 114, 110, Rgba{0.45, 0.55, 0.7, 1});
    image.rect(8, 90, 114, 28, Rgba{0.5, 0.42, 0.3, 1});
    face(image, 65, 60, 34, who);
    return image;
}

Image square(int size, Rgba fillColour, Rgba rimColour) {
    Image image(size, size);
    image.rect(0, 0, size, size, rimColour);
    image.rect(2, 2, size - 4, size - 4, fillColour);
    return image;
}

// Stat icons, 24 x 24.
Image statIcon(const std::string& stat) {
    Image image(24, 24);
    if (stat == "health") {
        image.ellipse(8, 9, 5, 5, kFlagRed);
        image.ellipse(16, 9, 5, 5, kFlagRed);
        image.triangle(3, 11, 21, 11, 12, 21, kFlagRed);
    } else if (stat == "skulls") {
        skull(image, 12, 12, 8, kBone);
    } else if (stat == "range") {
        image.ring(12, 12, 10, 7, kGold);
        image.ellipse(12, 12, 3, 3, kGold);
    } else {
        image.ring(12, 12, 10, 8, kBone);
        image.rect(11, 5, 2, 8, kBone);
        image.rect(11, 11, 6, 2, kBone);
    }
    return image;
}

Image infinityMark() {
    Image image(20, 10);
    image.ring(5, 5, 4.5, 2.5, kGold);
    image.ring(15, 5, 4.5, 2.5, kGold);
    return image;
}

// The info panel's body: a deep blue bar with a light rim.
Image infoBackground(int width) {
    Image image(width, 41);
    image.rect(0, 0, width, 41, kRim);
    image.rect(2, 2, width - 4, 37, kPanel);
    return image;
}

Image lifeBar() {
    Image image(120, 8);
    image.rect(0, 0, 120, 8, Rgba{0.2, 0.75, 0.2, 1});
    image.rect(0, 0, 120, 2, Rgba{0.5, 0.95, 0.5, 1});
    return image;
}

Image infoButton() {
    Image image(30, 30);
    image.ellipse(15, 15, 14, 14, kRim);
    image.ellipse(15, 15, 12, 12, Rgba{0.15, 0.45, 0.8, 1});
    image.rect(13, 13, 4, 10, kBone);
    image.ellipse(15, 9, 2.2, 2.2, kBone);
    return image;
}

Image questIcon() {
    Image image(40, 40);
    image.ellipse(20, 20, 18, 18, kGold);
    image.ellipse(20, 20, 14, 14, shade(kGold, 0.8));
    image.triangle(12, 20, 18, 27, 29, 12, kBone);
    return image;
}

// The banner of a quest completed in a stage, and the ring that bursts
// behind its icon. The banner holds the quest's icon on its left, its black
// title on a light band along the top and its white description below.
constexpr int kBannerWidth = 316;
constexpr int kBannerHeight = 88;
constexpr int kBannerTitleBand = 30;
// The banner's centre from the texts' origin: they run to its right.
constexpr double kBannerShiftX = 70;

Image achievementBanner() {
    Image image(kBannerWidth, kBannerHeight);
    image.rect(0, 0, kBannerWidth, kBannerHeight, kGold);
    image.rect(3, 3, kBannerWidth - 6, kBannerHeight - 6, kPanel);
    image.rect(3, 3, kBannerWidth - 6, kBannerTitleBand - 3, kBone);
    image.rect(3, kBannerTitleBand, kBannerWidth - 6, 2, kGold);
    return image;
}

Image achievementBurst() {
    Image image(96, 96);
    image.ring(48, 48, 46, 38, Rgba{1, 0.9, 0.45, 0.9});
    return image;
}

// The banner drops in from the top, holds while its texts show and goes
// back up, within the 4.3 s its texts take; its last pose is out of sight,
// where it rests between toasts.
std::string achievementBannerSkeleton() {
    skeleton_plist::Animation run{"run", {}};
    for (int i = 0; i < 20; ++i) {
        // The held frames creep by a hundredth of a point: frames that are
        // the same merge on loading, and the banner rests on frame 19.
        double y = 0.01 * i, alpha = 1, duration = 0.31;
        if (i < 5) {
            y = 60 * (1 - i / 4.0);
            duration = 0.1;
        } else if (i >= 15) {
            y = 60 * ((i - 15) / 4.0);
            alpha = i == 19 ? 0 : 1;
            duration = 0.12;
        }
        run.frames.push_back({duration, {{"top_achievement_banner", 1, 1, kBannerShiftX, y, alpha}}});
    }
    return skeleton_plist::skeletonPlist({"top_achievement_banner"}, {run});
}

std::string achievementBurstSkeleton() {
    skeleton_plist::Animation run{"run", {}};
    for (int i = 0; i < 24; ++i) {
        const double t = std::min(1.0, i / 8.0);
        // Spent frames stay apart by a hundredth of a point, so that the
        // burst keeps the 24 frames it rests on the last of.
        run.frames.push_back({i < 8 ? 0.05 : 0.15,
                              {{"top_achievement_burst", 0.4 + t, 0.4 + t, -54 + 0.01 * i, 1, i < 8 ? 1 - t : 0}}});
    }
    return skeleton_plist::skeletonPlist({"top_achievement_burst"}, {run});
}

// The relocation tip's parts: a tower, its holder, a hand and a game pad.
Image tipTower() {
    Image image(40, 56);
    image.rect(8, 16, 24, 38, Rgba{0.55, 0.45, 0.35, 1});
    image.triangle(4, 18, 36, 18, 20, 0, kFlagRed);
    image.rect(16, 30, 8, 10, kDark);
    return image;
}

Image tipHolder() {
    Image image(60, 24);
    image.ellipse(30, 12, 29, 11, Rgba{0.45, 0.4, 0.32, 1});
    image.ellipse(30, 12, 22, 7, Rgba{0.35, 0.3, 0.24, 1});
    return image;
}

Image tipHand() {
    Image image(36, 44);
    const Rgba skin{0.96, 0.8, 0.65, 1};
    image.rect(10, 14, 18, 26, skin);
    image.rect(12, 0, 6, 18, skin);
    image.ellipse(15, 1, 3, 3, skin);
    return image;
}

Image tipPad() {
    Image image(56, 34);
    image.panel(Rgba{0.25, 0.25, 0.3, 1}, kDark, 2);
    image.rect(10, 15, 12, 4, kBone);
    image.rect(14, 11, 4, 12, kBone);
    image.ellipse(40, 12, 3, 3, kFlagRed);
    image.ellipse(46, 19, 3, 3, kGold);
    return image;
}

using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::skeletonPlist;

// The tower rises from its old holder, travels and lands on the new one,
// carried by the hand (or moved with the pad, which stays put).
Animation relocateLoop(bool pad) {
    Animation loop{"loop", {}};
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = -70 + 140 * t;
        const double lift = 18 * std::sin(t * 3.14159265);
        std::vector<Placed> parts = {{"tip_holder", 1, 1, -70, -30},
                                     {"tip_holder", 1, 1, 70, -30},
                                     {"tip_tower", 1, 1, x, -4 + lift}};
        if (pad) {
            parts.push_back({"tip_pad", 1, 1, 0, -80});
        } else {
            parts.push_back({"tip_hand", 1, 1, x + 6, 40 + lift});
        }
        loop.frames.push_back({i == steps ? 0.5 : 0.08, parts, {{"text", 0, 70}}});
    }
    return loop;
}

// The ready arrow sinks toward the tower and rises again.
void writeAbilityArrowSkeleton(const std::string& directory) {
    Animation bob{"run", {}};
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        const double lift = 6 * std::cos(i * 2 * 3.14159265 / steps);
        bob.frames.push_back({0.06, {{"ability_arrow", 1, 1, 0, 18 + lift}}});
    }
    const std::string text = skeletonPlist({"ability_arrow"}, {bob});
    png_writer::writeFile(kTool, directory + "animations/ability_arrow_animations.plist",
                          text.data(), text.size());
}

// Each booster's badge: hidden before its show, swelling in, breathing
// while it waits, shrinking as it flies to its counter. The landing ring
// and the counter's panel pulse once as lives or gold arrive.
void writeBoosterSkeletons(const std::string& directory) {
    const auto write = [&directory](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, directory + "animations/" + key + "_animations.plist",
                              text.data(), text.size());
    };
    for (const char* key : {"booster_power", "booster_energy", "booster_life", "booster_resouce"}) {
        const Animation hidden{"outStart", {{0.05, {{key, 0.5, 0.5, 0, 0, 0.0}}}}};
        const Animation in{"in",
                           {{0.06, {{key, 0.6, 0.6, 0, 0, 0.5}}},
                            {0.06, {{key, 1.15, 1.15, 0, 0}}},
                            {0.06, {{key, 1.0, 1.0, 0, 0}}}}};
        const Animation idle{"idle",
                             {{0.2, {{key, 1.0, 1.0, 0, 0}}}, {0.2, {{key, 1.06, 1.06, 0, 0}}}}};
        const Animation out{"out",
                            {{0.06, {{key, 0.9, 0.9, 0, 0}}},
                             {0.06, {{key, 0.7, 0.7, 0, 0, 0.8}}},
                             {0.06, {{key, 0.5, 0.5, 0, 0, 0.5}}}}};
        write(key, skeletonPlist({key}, {hidden, in, idle, out}));
    }
    std::vector<Animation> ringPulses, panelPulses;
    for (const char* name : {"booster_life", "booster_resouce"}) {
        ringPulses.push_back({name,
                              {{0.06, {{"booster_ring", 0.4, 0.4, 0, 0, 1.0}}},
                               {0.08, {{"booster_ring", 0.9, 0.9, 0, 0, 0.7}}},
                               {0.1, {{"booster_ring", 1.3, 1.3, 0, 0, 0.0}}}}});
        panelPulses.push_back({name,
                               {{0.08, {{"asst_hud_ingame_container_lives", 1.0, 1.0, 0, 0}}},
                                {0.08, {{"asst_hud_ingame_container_lives", 1.12, 1.12, 0, 0}}},
                                {0.1, {{"asst_hud_ingame_container_lives", 1.0, 1.0, 0, 0}}}}});
    }
    write("booster_anim", skeletonPlist({"booster_ring"}, ringPulses));
    write("ingame_hud_wave", skeletonPlist({"asst_hud_ingame_container_lives"}, panelPulses));
}

void writeNotificationSkeletons(const std::string& directory) {
    const std::string folder = directory + "animations/";
    const auto write = [&folder](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, folder + key + "_animations.plist", text.data(), text.size());
    };
    Animation pictures{"run", {}};
    for (const char* part : {"encyclopedia_polaroid_grunt", "encyclopedia_polaroid_brute"}) {
        pictures.frames.push_back({0.1, {{part, 1, 1, 0, 0}}});
    }
    write("encyclopedia_polaroids_testland",
          skeletonPlist({"encyclopedia_polaroid_grunt", "encyclopedia_polaroid_brute"}, {pictures}));
    write("tip_relocate_tower",
          skeletonPlist({"tip_holder", "tip_tower", "tip_hand"}, {relocateLoop(false)}));
    write("tip_relocate_tower_controller",
          skeletonPlist({"tip_holder", "tip_tower", "tip_pad"}, {relocateLoop(true)}));
    write("topachievementBG", achievementBannerSkeleton());
    write("topachievement", achievementBurstSkeleton());
}

void writeNotificationSheet(const std::string& directory) {
    std::vector<Frame> frames;
    // Each enemy's button shows its own figure.
    for (const figures::NamedFigure& enemy : figures::kEnemies) {
        frames.push_back({std::string("notification_") + enemy.name + ".png", notificationButton(*enemy.figure, false)});
    }
    frames.push_back({"notification_tip_relocate_tower.png", notificationButton(figures::kGrunt, true)});
    frames.push_back({"encyclopedia_enemy_info_container.png", enemyCard()});
    frames.push_back({"encyclopedia_polaroid_grunt.png", polaroid(figures::kGrunt)});
    frames.push_back({"encyclopedia_polaroid_brute.png", polaroid(figures::kBrute)});
    frames.push_back({"notification_tip_panel.png", square(48, kCard, kDark)});
    frames.push_back({"notification_tip_text_frame.png", square(24, Rgba{0.2, 0.22, 0.3, 1}, kRim)});
    // The armour pips and the damage and armour icons come from the
    // encyclopedia's sheet, which the stage loads beside this one.
    for (const char* stat : {"health", "skulls", "range", "cooldown"}) {
        frames.push_back({std::string("gui_bottom_info_icon_") + stat + ".png", statIcon(stat)});
    }
    frames.push_back({"gui_bottom_info_icon_infinite.png", infinityMark()});
    for (const figures::NamedFigure& enemy : figures::kEnemies) {
        frames.push_back({std::string("gui_bottom_info_picture_") + enemy.name + ".png", bottomPicture(*enemy.figure)});
    }
    frames.push_back({"top_info_units_background.png", infoBackground(290)});
    frames.push_back({"top_info_towers_background.png", infoBackground(396)});
    frames.push_back({"top_info_units_life_bar.png", lifeBar()});
    frames.push_back({"top_info_units_background_button.png", infoButton()});
    frames.push_back({"quest_icon_0001.png", questIcon()});
    frames.push_back({"top_achievement_banner.png", achievementBanner()});
    frames.push_back({"top_achievement_burst.png", achievementBurst()});
    frames.push_back({"tip_tower.png", tipTower()});
    frames.push_back({"tip_holder.png", tipHolder()});
    frames.push_back({"tip_hand.png", tipHand()});
    frames.push_back({"tip_pad.png", tipPad()});
    pixel_art::writeSheet(kTool, directory, "notifications", frames);
}

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-hud BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    const Rgba green{0.2, 0.6, 0.25, 1}, orange{0.95, 0.55, 0.1, 1}, red{0.8, 0.15, 0.12, 1};
    std::vector<Frame> frames;
    frames.push_back({"wave_flag_skull_0001.png", flag()});
    frames.push_back({"wave_flag_skull_0002.png", flyingSkull()});
    frames.push_back({"wave_flag_arrow.png", arrow(12, 16, kGold, false)});
    frames.push_back({"waveFlag_0003.png", countdownRing()});
    frames.push_back({"waveFlag_glow.png", glow()});
    frames.push_back({"vl_wavealert_0001.png", waveAlert()});
    frames.push_back({"vl_wavealert_0002.png", waveAlertArrow()});
    frames.push_back({"waveflag_path_arrow.png", arrow(14, 10, Rgba{1, 1, 1, 1}, true)});
    frames.push_back({"next_wave_tooltip.png", tooltipBox()});
    frames.push_back({"phases_build_corner.png", buildCorner()});
    frames.push_back({"phases_build_container.png", bannerHalf()});
    // The counters' numbers (12 points) stand 3 points above their pills'
    // bottom edges, so the pills are 20 high to carry them in their middle;
    // the lives pill (centred 50 in) ends where the wide resources pill
    // (centred 150 in) begins, and both end above the wave counter.
    frames.push_back({"asst_hud_ingame_container_lives.png", counter(60, 20, true, false, false)});
    frames.push_back(
        {"asst_hud_ingame_container_junk_points.png", counter(140, 20, false, true, true)});
    frames.push_back(
        {"asst_hud_ingame_container_junk_points03.png", counter(90, 20, false, true, false)});
    frames.push_back({"asst_hud_ingame_container_wave_counter.png", waveCounter()});
    frames.push_back({"asst_hud_ingame_yellow_bit.png", phaseMarker()});
    frames.push_back({"next_wave_button_0001.png", nextWaveButton(green, false)});
    frames.push_back({"next_wave_button_0002.png", nextWaveButton(shade(green, 0.8), true)});
    frames.push_back({"next_wave_button_0003.png", nextWaveButton(orange, false)});
    frames.push_back({"next_wave_button_0004.png", nextWaveButton(shade(orange, 0.8), true)});
    frames.push_back({"next_wave_button_0005.png", focusRing()});
    frames.push_back({"next_wave_button_0006.png", nextWaveButton(red, false)});
    frames.push_back({"next_wave_button_0007.png", nextWaveButton(shade(red, 0.8), true)});
    frames.push_back({"next_wave_label_0001.png", bubble(Rgba{0.95, 0.93, 0.85, 1})});
    frames.push_back({"next_wave_label_0002.png", bubble(Rgba{0.3, 0.1, 0.1, 1})});
    frames.push_back({"asst_settings_menu_button0001.png", pixel_art::settingsButton()});
    frames.push_back({"Built_icons_confirm_0001.png", confirmIcon(orange)});
    frames.push_back({"Built_icons_confirm_0002.png", confirmIcon(red)});
    frames.push_back({"feedback_error.png", errorMark()});
    frames.push_back({"feedback_confirm.png", confirmMark()});
    // A tower's reach (a quarter of 138 points) and the ring inside which it
    // cannot shoot (160 points), red where a moved tower cannot land.
    const Rgba redWash{0.85, 0.1, 0.08, 0.22}, redRim{0.9, 0.12, 0.08, 1};
    frames.push_back({"range_circle_red.png", rangeRingQuarter(138, redWash, redRim)});
    frames.push_back({"range_circle.png", rangeRingQuarter(138, Rgba{1, 1, 0.9, 0.2}, Rgba{1, 1, 0.92, 1})});
    frames.push_back(
        {"range_min_circle.png", rangeRingQuarter(160, Rgba{0.95, 0.55, 0.1, 0.16}, Rgba{0.98, 0.6, 0.12, 1})});
    frames.push_back({"range_min_red_circle.png", rangeRingQuarter(160, redWash, redRim)});
    // A rally point's reach: the soldiers' own blue, apart from a tower's range.
    frames.push_back({"rally_circle.png", rangeRingQuarter(138, Rgba{0.55, 0.8, 1, 0.18}, Rgba{0.65, 0.88, 1, 1})});
    frames.push_back({"ability_arrow.png", abilityArrow()});
    frames.push_back({"booster_power.png", boosterBadge(Rgba{0.85, 0.3, 0.1, 1}, 0)});
    frames.push_back({"booster_energy.png", boosterBadge(Rgba{0.15, 0.45, 0.85, 1}, 1)});
    frames.push_back({"booster_life.png", boosterBadge(kFlagRed, 2)});
    frames.push_back({"booster_resouce.png", boosterBadge(Rgba{0.2, 0.55, 0.25, 1}, 3)});
    frames.push_back({"booster_ring.png", boosterRing()});
    // The boss bar: a box with room for the icon at the left and the name
    // above a long track, whose background shows where the fill has gone.
    Image bossBox(290, 42);
    bossBox.panel(kPanel, kRim, 2);
    frames.push_back({"boss_health_bar_box.png", bossBox});
    Image bossTrack(234, 14);
    bossTrack.rect(0, 0, 234, 14, kDark);
    frames.push_back({"boss_health_bar_0003.png", bossTrack});
    Image bossEmpty(230, 10);
    bossEmpty.rect(0, 0, 230, 10, shade(kFlagRed, 0.3));
    frames.push_back({"boss_health_bar_0002.png", bossEmpty});
    Image bossFill(230, 8);
    bossFill.rect(0, 0, 230, 8, kFlagRed);
    bossFill.rect(0, 0, 230, 2, shade(kFlagRed, 1.3));
    frames.push_back({"boss_health_bar_0001.png", bossFill});
    pixel_art::writeSheet(kTool, directory, "ingame-hud", frames);
    writeAbilityArrowSkeleton(directory);
    writeBoosterSkeletons(directory);
    writeNotificationSheet(directory);
    writeNotificationSkeletons(directory);
    return 0;
}
