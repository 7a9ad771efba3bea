// The figures the game shows in more than one place, each drawn here once:
// the heroes, the enemies and the soldiers, standing on the road or as a
// head and shoulders in a portrait, and the picture of every card, which
// the hand, the deck row and the collection all show. A generator that
// shows one of them draws it from here, so the Captain of the dialogues is
// the Captain of the hero room, of his card and of the road. Header only,
// like PixelArt.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "PixelArt.h"

namespace figures {

using pixel_art::Image;
using pixel_art::rgb;
using pixel_art::Rgba;
using pixel_art::shade;

// ---- The colours the pictures share ----
inline const Rgba kDark{0.1, 0.09, 0.08, 1};
inline const Rgba kGold{0.98, 0.8, 0.2, 1};
inline const Rgba kSteel{0.72, 0.74, 0.78, 1};
inline const Rgba kWood{0.5, 0.33, 0.18, 1};
inline const Rgba kSkin{0.93, 0.75, 0.6, 1};
inline const Rgba kRed{0.84, 0.14, 0.12, 1};
inline const Rgba kOrange{0.98, 0.55, 0.1, 1};
inline const Rgba kWing{0.9, 0.88, 0.8, 1};
// The soldiers' tunic: the footman, the spearman and the squads.
inline const Rgba kTunic{0.25, 0.4, 0.75, 1};
// The archer tower's stone and its red roof, on its card and on its holder.
inline const Rgba kArcherStone{0.62, 0.58, 0.5, 1};
inline const Rgba kArcherRoof = kRed;

// What a figure wears on its head.
enum class Headgear { None, Helmet, Hood };

// A figure: its body and head colours and what it carries. The road draws
// it whole, a portrait as a head and shoulders; both show the same things.
struct Character {
    Rgba body, head;
    Headgear headgear = Headgear::None;
    Rgba gear{0, 0, 0, 0};
    bool plume = false;   // a red plume over the helmet
    bool wings = false;   // white wings behind the shoulders
    bool armour = false;  // steel plates on the shoulders and the chest
    bool bow = false;     // a hunter's bow at the side
    bool chain = false;   // a chain over the shoulder
    Rgba wing = kWing;    // the colour of its wings
};

// The Captain, the first stage's hero: a teal coat, his face under a steel
// helmet with a red plume.
inline const Character kCaptain{rgb(20, 150, 140), kSkin, Headgear::Helmet, kSteel, true};
// Aster, a winged hunter: a violet tunic, a golden head, white wings and a
// bow.
inline const Character kAster{rgb(100, 50, 150), rgb(242, 217, 76), Headgear::None, {}, false, true, false, true};
// The chain hero: steel grey under a dark hood, a chain over the shoulder.
inline const Character kChainer{rgb(128, 133, 148), rgb(51, 51, 61), Headgear::Hood, rgb(40, 40, 48), false, false,
                                false, false, true};
// The grunt: purple with a darker head.
inline const Character kGrunt{rgb(140, 77, 191), rgb(89, 46, 128)};
// The brute: "armoured", red-brown under steel plates.
inline const Character kBrute{rgb(179, 64, 38), rgb(115, 31, 20), Headgear::None, {}, false, false, true};
// The other enemies as the road shows them: a body and a head.
// The bombs are grunts in the colours of their fuse: orange for the one
// that waits to be held, yellow for the one that goes off on sight.
inline const Character kBomber{Rgba{0.9, 0.5, 0.1, 1}, kGrunt.head};
inline const Character kSapper{Rgba{0.85, 0.8, 0.15, 1}, kGrunt.head};
// The warlord is a large brute in gold and black.
inline const Character kWarlord{Rgba{0.75, 0.6, 0.15, 1}, Rgba{0.15, 0.12, 0.1, 1}};
// The rats a tower keeps on the road: small, grey-brown, pink-faced.
inline const Character kRat{Rgba{0.45, 0.4, 0.38, 1}, Rgba{0.85, 0.6, 0.6, 1}};
// The summoner is a grunt in green; the splitter a bloated grunt in sickly
// yellow green, and its splitlings are of the same hue.
inline const Character kSummoner{Rgba{0.2, 0.6, 0.3, 1}, Rgba{0.1, 0.3, 0.15, 1}};
inline const Character kSplitter{Rgba{0.65, 0.75, 0.2, 1}, Rgba{0.35, 0.4, 0.1, 1}};
inline const Character kSplitling{shade(kSplitter.body, 1.1), kSplitter.head};
// The burrower is earth brown, the charger dark red, the glider pale.
inline const Character kBurrower{Rgba{0.5, 0.38, 0.22, 1}, kGrunt.head};
inline const Character kCharger{Rgba{0.6, 0.1, 0.12, 1}, kBrute.head};
inline const Character kGlider{Rgba{0.55, 0.7, 0.8, 1}, kGrunt.head};
// The pack leader is a shaggy grey-brown grunt; its pups are lighter.
inline const Character kPackLeader{Rgba{0.48, 0.42, 0.36, 1}, Rgba{0.28, 0.24, 0.2, 1}};
inline const Character kPup{shade(kPackLeader.body, 1.15), kPackLeader.head};
// The shaman is a grunt in ochre robes with a pale mask.
inline const Character kShaman{Rgba{0.8, 0.5, 0.2, 1}, Rgba{0.9, 0.85, 0.7, 1}};
// The stalker is a grunt in black with a grey hood; the marker a grunt in
// dull purple with a brass spyglass head.
inline const Character kStalker{Rgba{0.12, 0.12, 0.14, 1}, Rgba{0.45, 0.45, 0.5, 1}};
inline const Character kMarker{Rgba{0.45, 0.25, 0.5, 1}, Rgba{0.8, 0.65, 0.25, 1}};
// The rubble thing is a lump of grey stone with a darker head; the
// recycler a rust-brown grunt with a green visor.
inline const Character kRubble{Rgba{0.55, 0.55, 0.52, 1}, Rgba{0.35, 0.35, 0.33, 1}};
inline const Character kRecycler{Rgba{0.55, 0.35, 0.2, 1}, Rgba{0.3, 0.7, 0.35, 1}};
// The bat: dark fur, its wings a reddish membrane.
inline const Rgba kBatMembrane{0.42, 0.28, 0.34, 1};
inline const Character kBat{Rgba{0.28, 0.2, 0.24, 1}, Rgba{0.28, 0.2, 0.24, 1}, Headgear::None, {}, false, true,
                            false, false, false, kBatMembrane};

// Every enemy by the name its pictures carry, with its figure.
struct NamedFigure {
    const char* name;
    const Character* figure;
};
inline const NamedFigure kEnemies[] = {
    {"grunt", &kGrunt},         {"brute", &kBrute},       {"bat", &kBat},
    {"bomber", &kBomber},       {"burrower", &kBurrower}, {"charger", &kCharger},
    {"glider", &kGlider},       {"marker", &kMarker},     {"packleader", &kPackLeader},
    {"pup", &kPup},             {"rat", &kRat},           {"recycler", &kRecycler},
    {"rubble", &kRubble},       {"sapper", &kSapper},     {"shaman", &kShaman},
    {"splitling", &kSplitling}, {"splitter", &kSplitter}, {"stalker", &kStalker},
    {"summoner", &kSummoner},   {"warlord", &kWarlord},
};

// The footman the barracks and the squad cards send: a blue tunic under a
// steel helmet.
inline const Character kFootman{kTunic, rgb(191, 179, 153), Headgear::Helmet, kSteel};

inline Rgba faded(Rgba c, double a) { return Rgba{c.r, c.g, c.b, c.a * a}; }

// What a figure wears over its head of radius (rx, ry) centred on (cx, cy).
inline void headgear(Image& image, const Character& who, double cx, double cy, double rx, double ry, double alpha) {
    if (who.headgear == Headgear::Helmet) {
        image.fill(faded(who.gear, alpha), [&](double x, double y) {
            const double dx = (x - cx) / (rx * 1.08), dy = (y - cy) / (ry * 1.08);
            return dx * dx + dy * dy <= 1.0 && y < cy - ry * 0.25;
        });
        if (who.plume) image.triangle(cx, cy - ry * 1.9, cx - rx * 0.35, cy - ry * 0.9, cx + rx * 0.35, cy - ry * 0.9,
                                      faded(kRed, alpha));
    } else if (who.headgear == Headgear::Hood) {
        image.fill(faded(who.gear, alpha), [&](double x, double y) {
            const double dx = (x - cx) / (rx * 1.2), dy = (y - cy + ry * 0.1) / (ry * 1.2);
            const double ix = (x - cx) / (rx * 0.75), iy = (y - cy - ry * 0.15) / (ry * 0.75);
            return dx * dx + dy * dy <= 1.0 && ix * ix + iy * iy > 1.0;
        });
    }
}

// The eyes of a head: dark pupils on white.
inline void eyes(Image& image, double cx, double cy, double r, double gap, double alpha) {
    for (double side : {-1.0, 1.0}) {
        image.ellipse(cx + side * gap, cy, r, r, faded(Rgba{1, 1, 1, 1}, alpha));
        image.ellipse(cx + side * gap, cy, r * 0.5, r * 0.5, faded(kDark, alpha));
    }
}

// `who` standing in a w x h picture: legs whose stride follows `step`, a
// body, a head and what it carries; `spread` opens the wings (0 folded, 1
// open); `fall` from 0 (standing) to 1 (lying) flattens it and fades it for
// the death frames.
inline Image body(int w, int h, const Character& who, double step, double fall, double spread = 1.0) {
    Image image(w, h);
    const double squash = 1.0 - 0.65 * fall;
    const double alpha = 1.0 - 0.6 * fall;
    const double ground = h - 4;
    if (who.wings) {
        const Rgba wing = faded(who.wing, alpha);
        const double wingY = h * (0.38 - 0.12 * spread);
        image.triangle(w * 0.5, h * 0.45, 0, wingY, w * 0.3, h * 0.55, wing);
        image.triangle(w * 0.5, h * 0.45, w - 1, wingY, w * 0.7, h * 0.55, wing);
    }
    const Rgba leg = faded(shade(who.head, 0.8), alpha);
    const double stride = 6.0 * step * (1.0 - fall);
    const int legH = int(h * 0.22 * squash);
    image.rect(int(w * 0.36 + stride), int(ground - legH), int(w * 0.12), legH, leg);
    image.rect(int(w * 0.54 - stride), int(ground - legH), int(w * 0.12), legH, leg);
    const double bodyCy = ground - legH - h * 0.22 * squash;
    image.ellipse(w * 0.5, bodyCy, w * 0.34, h * 0.24 * squash, faded(who.body, alpha));
    image.ellipse(w * 0.5, bodyCy + h * 0.08 * squash, w * 0.22, h * 0.1 * squash, faded(shade(who.body, 0.8), alpha));
    if (who.armour) {
        const Rgba plate = faded(kSteel, alpha);
        image.ellipse(w * 0.24, bodyCy - h * 0.12 * squash, w * 0.13, h * 0.08 * squash, plate);
        image.ellipse(w * 0.76, bodyCy - h * 0.12 * squash, w * 0.13, h * 0.08 * squash, plate);
        image.rect(w * 0.3, bodyCy - h * 0.03 * squash, w * 0.4, h * 0.07 * squash, plate);
    }
    if (who.chain) {
        for (int i = 0; i < 5; ++i) {
            image.ring(w * (0.3 + 0.1 * i), bodyCy - h * 0.1 * squash + h * 0.05 * i * squash, 2.2, 1.0,
                       faded(kSteel, alpha));
        }
    }
    if (who.bow) {
        image.fill(faded(kWood, alpha), [&](double x, double y) {
            const double d = std::hypot((x - w * 0.7) / (w * 0.2), (y - bodyCy) / (h * 0.26 * squash));
            return d <= 1.0 && d >= 0.78 && x > w * 0.78;
        });
    }
    const double headCx = w * 0.5 + w * 0.3 * fall, headCy = bodyCy - h * 0.27 * squash + h * 0.2 * fall;
    const double headRx = w * 0.22, headRy = h * 0.15 * squash;
    image.ellipse(headCx, headCy, headRx, headRy, faded(who.head, alpha));
    if (fall < 0.5) eyes(image, w * 0.5, headCy - 1, 2.5, w * 0.07, alpha);
    headgear(image, who, headCx, headCy, headRx, headRy, alpha);
    return image;
}

// `who`'s head and shoulders in the box at (x0, y0), w x h, of `image`:
// the shoulders stand on the box's lower edge.
inline void bust(Image& image, double x0, double y0, double w, double h, const Character& who) {
    const double cx = x0 + w / 2.0;
    const double r = std::min(w * 0.26, h * 0.22);
    const double headCy = y0 + h * 0.44;
    if (who.wings) {
        for (double side : {-1.0, 1.0}) {
            const double edge = side < 0 ? x0 : x0 + w;
            image.triangle(cx + side * r * 0.3, y0 + h * 0.75, edge, y0 + h * 0.12, edge, y0 + h * 0.6, who.wing);
            image.triangle(cx + side * r * 0.3, y0 + h * 0.8, edge, y0 + h * 0.45, cx + side * w * 0.38, y0 + h * 0.95,
                           shade(who.wing, 0.9));
        }
    }
    image.fill(who.body, [&](double x, double y) {
        const double dx = (x - cx) / (w * 0.4), dy = (y - (y0 + h)) / (h * 0.3);
        return dx * dx + dy * dy <= 1.0 && y < y0 + h;
    });
    if (who.armour) {
        for (double side : {-1.0, 1.0}) image.ellipse(cx + side * w * 0.26, y0 + h * 0.8, w * 0.14, h * 0.07, kSteel);
        image.rect(cx - w * 0.22, y0 + h * 0.88, w * 0.44, h * 0.05, kSteel);
    }
    if (who.chain) {
        for (int i = 0; i < 6; ++i) {
            image.ring(cx - w * 0.25 + w * 0.1 * i, y0 + h * (0.76 + 0.035 * i), r * 0.16, r * 0.07, kSteel);
        }
    }
    if (who.bow) {
        image.fill(kWood, [&](double x, double y) {
            const double d = std::hypot((x - (x0 + w * 0.7)) / (w * 0.22), (y - (y0 + h * 0.78)) / (h * 0.22));
            return d <= 1.0 && d >= 0.82 && x > x0 + w * 0.8;
        });
    }
    image.ellipse(cx, headCy, r, r * 1.05, who.head);
    eyes(image, cx, headCy - r * 0.05, r * 0.17, r * 0.38, 1.0);
    headgear(image, who, cx, headCy, r, r * 1.05, 1.0);
}

// ---- Currencies ----

// Plutonium, the game's second currency: a green gem, lit above and shaded
// below, `size` square. The currencies bar, the victory, the quests' rewards,
// the daily gift and the shop all show it.
inline const Rgba kPlutonium = rgb(140, 245, 85);
inline Image plutoniumGem(int size) {
    Image image(size, size);
    const double m = size / 2.0;
    image.triangle(m, 2, 4, m, size - 4, m, kPlutonium);
    image.triangle(4, m, size - 4, m, m, size - 2, shade(kPlutonium, 0.7));
    return image;
}

// ---- Pictures ----

// `source` sampled to w x h, nearest pixel.
inline Image scaled(const Image& source, int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.at(x, y) = source.pixels[size_t(y * source.height / h) * source.width + size_t(x * source.width / w)];
        }
    }
    return image;
}

// `top` over `bottom`, straight alpha.
inline Rgba over(Rgba top, Rgba bottom) {
    const double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return Rgba{0, 0, 0, 0};
    auto mix = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// Lays `source` over `image` with its corner at (x, y).
inline void place(Image& image, const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
            image.at(tx, ty) = over(source.pixels[size_t(sy) * source.width + sx], image.at(tx, ty));
        }
    }
}

// A card's picture: 80 x 104, the size of a card's face, with what it
// shows in the face's window (x 10..70, y 12..68).
constexpr int kCardWidth = 80;
constexpr int kCardHeight = 104;
constexpr int kWindowX = 10, kWindowY = 12, kWindowWidth = 60, kWindowHeight = 56;

inline Image cardCanvas() { return Image(kCardWidth, kCardHeight); }

// The archer tower as its holder shows it: grey stone under a red roof.
inline Image archerTower() {
    Image image = cardCanvas();
    image.rect(28, 30, 24, 36, kArcherStone);
    image.rect(24, 24, 32, 8, shade(kArcherStone, 0.75));
    image.triangle(40, 14, 22, 26, 58, 26, kArcherRoof);
    image.rect(37, 42, 6, 10, kDark);
    return image;
}

inline Image barracks() {
    Image image = cardCanvas();
    image.rect(18, 38, 44, 28, kWood);
    image.triangle(40, 18, 14, 40, 66, 40, shade(kRed, 0.8));
    image.rect(35, 48, 10, 18, kDark);
    image.rect(56, 16, 2, 18, kDark);
    image.rect(58, 16, 10, 7, kGold);
    return image;
}

inline void shield(Image& image, double cx, double cy, double s, Rgba face = kSteel) {
    image.rect(cx - 7 * s, cy - 8 * s, 14 * s, 10 * s, face);
    image.triangle(cx - 7 * s, cy + 2 * s, cx + 7 * s, cy + 2 * s, cx, cy + 10 * s, face);
    image.rect(cx - 1 * s, cy - 7 * s, 2 * s, 14 * s, kRed);
}

// Footmen as the road shows them, `count` abreast in the window.
inline void footmen(Image& image, int count, const Character& who = kFootman) {
    const int w = count == 1 ? 40 : 26, h = count == 1 ? 52 : 36;
    for (int i = 0; i < count; ++i) {
        const int x = count == 1 ? 20 : 10 + i * 20 - (i == 1 ? 0 : 3);
        const int y = count == 1 ? 14 : (i == 1 ? 22 : 30);
        place(image, body(w, h, who, 0.0, 0.0), x, y);
    }
}

inline Image soldier() {
    Image image = cardCanvas();
    footmen(image, 1);
    shield(image, 28, 48, 0.9);
    image.rect(55, 18, 3, 44, kWood);
    return image;
}

inline Image squad() {
    Image image = cardCanvas();
    footmen(image, 3);
    shield(image, 40, 58, 0.8);
    return image;
}

inline Image reinforcement() {
    Image image = cardCanvas();
    footmen(image, 3);
    image.triangle(20, 60, 24, 60, 58, 18, kSteel);
    image.triangle(60, 60, 56, 60, 22, 18, kSteel);
    return image;
}

// Three spearmen under two crossed harpoons: the squad a stage lends.
inline Image harpooners() {
    Image image = cardCanvas();
    footmen(image, 3);
    for (int side : {-1, 1}) {
        image.triangle(40 - side * 24, 62, 40 - side * 21, 64, 40 + side * 20, 18, kWood);
        image.triangle(40 + side * 24, 14, 40 + side * 14, 20, 40 + side * 22, 25, kSteel);
    }
    return image;
}

inline Image rainOfFire() {
    Image image = cardCanvas();
    for (double x : {24.0, 40.0, 56.0}) {
        const double y = x == 40.0 ? 30 : 40;
        image.ellipse(x, y + 10, 6, 7, kOrange);
        image.triangle(x, y - 8, x - 6, y + 8, x + 6, y + 8, kOrange);
        image.ellipse(x, y + 11, 3, 4, kGold);
    }
    return image;
}

// A squat stone tower under a raised hammer: the quake tower.
inline Image quakeTower() {
    Image image = cardCanvas();
    image.rect(22, 40, 36, 26, Rgba{0.52, 0.48, 0.44, 1});
    image.rect(20, 36, 40, 6, Rgba{0.4, 0.37, 0.34, 1});
    image.rect(38, 16, 4, 22, kWood);
    image.rect(28, 12, 24, 10, kSteel);
    image.rect(36, 50, 8, 16, kDark);
    return image;
}

// An archer tower's stone with a gun in place of its roof: the lessons'
// machine gunner (short barrel) and sniper (long rifle and scope).
inline Image gunTower(bool sniper) {
    Image image = cardCanvas();
    image.rect(28, 34, 24, 32, kArcherStone);
    image.rect(24, 28, 32, 8, shade(kArcherStone, 0.75));
    image.ellipse(40, 22, 8, 7, Rgba{0.3, 0.34, 0.26, 1});
    if (sniper) {
        image.rect(40, 20, 30, 3, kDark);
        image.rect(46, 15, 10, 4, kSteel);
    } else {
        image.rect(40, 19, 18, 6, kDark);
        image.rect(56, 17, 4, 10, kOrange);
    }
    return image;
}

// A red fire wagon on two wheels, a ladder along its back and a brass
// nozzle raised over its cab: the fire truck.
inline Image fireTruck() {
    Image image = cardCanvas();
    image.rect(12, 44, 56, 16, kRed);
    image.rect(48, 32, 18, 14, shade(kRed, 0.8));
    image.rect(51, 35, 11, 6, kSteel);
    image.rect(16, 36, 28, 2, kSteel);
    image.rect(16, 41, 28, 2, kSteel);
    for (double x = 18; x < 44; x += 6) image.rect(x, 36, 2, 7, kSteel);
    image.rect(56, 20, 3, 13, kGold);
    image.rect(50, 18, 10, 4, kGold);
    for (double x : {24.0, 56.0}) {
        image.ellipse(x, 62, 7, 7, kDark);
        image.ellipse(x, 62, 3, 3, kSteel);
    }
    return image;
}

// A palisade of stakes round a watch platform: the outpost.
inline Image outpost() {
    Image image = cardCanvas();
    for (double x = 16; x < 64; x += 8) {
        image.rect(x, 40, 6, 26, kWood);
        image.triangle(x, 40, x + 6, 40, x + 3, 34, kWood);
    }
    image.rect(30, 18, 20, 14, shade(kWood, 0.7));
    image.rect(39, 12, 2, 8, kDark);
    image.rect(41, 12, 8, 5, kGold);
    return image;
}

// A footman with a steel-tipped spear held high: the spearman.
inline Image spearman() {
    Image image = cardCanvas();
    footmen(image, 1);
    image.rect(55, 18, 3, 46, kWood);
    image.triangle(56.5, 8, 51, 20, 62, 20, kSteel);
    return image;
}

// Three footmen behind gold shields: the veterans.
inline Image veterans() {
    Image image = cardCanvas();
    footmen(image, 3);
    for (double x : {24.0, 40.0, 56.0}) shield(image, x, 56, 0.7, kGold);
    return image;
}

// The misfits are the same footmen a squad sends, each with a weapon of its
// own: a club, a spear, a pitchfork.
inline Image misfits() {
    Image image = cardCanvas();
    footmen(image, 3);
    image.rect(12, 30, 3, 26, kWood);
    image.ellipse(13.5, 30, 3, 4, shade(kWood, 0.7));
    image.rect(40, 14, 2, 14, kWood);
    image.triangle(41, 8, 38, 15, 44, 15, kSteel);
    image.rect(64, 24, 2, 32, kWood);
    for (double x : {61.0, 64.0, 67.0}) image.rect(x, 20, 1.5, 6, kSteel);
    return image;
}

// Bombs falling in a cluster from one shell: the cluster strike.
inline Image clusterStrike() {
    Image image = cardCanvas();
    image.ellipse(40, 20, 9, 7, kDark);
    image.rect(37, 10, 6, 5, kSteel);
    for (double x : {24.0, 40.0, 56.0}) {
        image.ellipse(x, x == 40.0 ? 44 : 52, 6, 6, kDark);
        image.ellipse(x + 2, (x == 40.0 ? 44 : 52) - 2, 2, 2, kOrange);
    }
    return image;
}

// A banded powder keg with its fuse alight: the lessons' blast.
inline Image keg() {
    Image image = cardCanvas();
    image.ellipse(40, 44, 18, 20, kWood);
    for (double y : {30.0, 44.0, 58.0}) image.rect(23, y - 2, 34, 4, kSteel);
    image.rect(38, 16, 3, 10, kDark);
    image.ellipse(40, 14, 4, 4, kOrange);
    image.ellipse(40, 14, 2, 2, kGold);
    return image;
}

// The Captain's card: his head and shoulders in the window.
inline Image captainCard() {
    Image image = cardCanvas();
    bust(image, kWindowX + 4, kWindowY, kWindowWidth - 8, kWindowHeight, kCaptain);
    return image;
}

// The picture of the card named `name` (its pictures' part of the name:
// "archer", "soldier", ...), clear where there is none.
inline Image cardPicture(const std::string& name) {
    struct Entry {
        const char* name;
        Image (*draw)();
    };
    static const Entry entries[] = {
        {"archer", archerTower},     {"barracks", barracks},
        {"soldier", soldier},        {"squad", squad},
        {"reinforcement", reinforcement}, {"fire", rainOfFire},
        {"harpooners", harpooners},  {"keg", keg},
        {"quake", quakeTower},       {"outpost", outpost},
        {"spearman", spearman},      {"veterans", veterans},
        {"cluster", clusterStrike},  {"misfits", misfits},
        {"machinegunner", [] { return gunTower(false); }},
        {"sniper", [] { return gunTower(true); }},
        {"firetruck", fireTruck},    {"captain", captainCard},
    };
    for (const Entry& entry : entries) {
        if (name == entry.name) return entry.draw();
    }
    return cardCanvas();
}

// The window of card `name`'s picture, w x h.
inline Image cardWindow(const std::string& name, int w, int h) {
    const Image picture = cardPicture(name);
    Image window(kWindowWidth, kWindowHeight);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            window.at(x, y) = picture.pixels[size_t(y + kWindowY) * picture.width + size_t(x + kWindowX)];
        }
    }
    return scaled(window, w, h);
}

}  // namespace figures
