// Writes the art, the tile map and the road of the sample stage "testland",
// stage 1, into the bundle:
//   maps/testland_campaign_stage_1.tmx, maps/testland-tiles.png: a 27 x 15
//     orthogonal map of 80-unit tiles (grass, grass with flowers, stones,
//     the dirt road under the path, and the pieces of the stone build pads
//     painted under the level's holders, since a started stage shows no
//     holder sprite) with an object group "holders";
//   levels/testland_level1_paths.plist: one path of three lanes, nodes 8
//     units apart, entering on the left and leaving on the right;
//   GV4/Sprites/HD/testland-units.png, GV4/Sprites/HD/testland-units.plist: the frames of
//     the grunt, the brute, the soldier, the two bomb grunts and the
//     warlord and the rats (walk, idle, death), the summoner, the splitter
//     and its splitlings, the burrower digging in and out, the
//     charger's charge, the glider's take-off, glide, landing and fall,
//     the soldier's jet-pack jump with its exhaust puff and the ground
//     shadow of units in the air, a burrow's hole, the rager's rage, the
//     shaman and its haste aura, the brute tiring
//     ("toTired", "tired", "toIdle") and its shield's glow, the drop
//     shadow of units that drop in, a speech bubble and its arrow, the tower
//     holder (free and blocked), the archer tower with its archer (idle and
//     shooting, facing down and up), its arrow, the machine gunner's tower,
//     the fire truck and the sniper's tower with their gunner, hose man and
//     sniper (idle and shooting, facing down and up), the outpost (built,
//     being built, its gate opening and closing), the flying hero Aster
//     (hovering, biting, dying), the chain hero and its throw, the captain, the
//     barracks (built, being built, its door opening and closing) with its construction bar, the
//     garrison and the rat tower, and the quake
//     tower with its hammerer, its crater and its flash, the pack leader
//     and its pups, the barracks soldier's drones and the crack decal, the
//     necromancer (plain and upgraded) with its skeletons and the mist and
//     bubbles of its miasma, the pike post with its pikemen, the soldier
//     fading out and in as it teleports, the stalker and its strike, the
//     marker and the mark it leaves, the bat (flying, hovering, dying),
//     the rubble thing (falling to stone, waiting as stone, standing up)
//     and the recycler consuming, and the enemies' house.
// The campaign's first world's stages "wasteland" 2 to 6 have roads and
// holders of their own (`ownRoads`; maps/wasteland_campaign_stage_N.tmx,
// stages/wasteland/wasteland_levelN_paths.plist). "wasteland" 1, the
// stage that teaches the game, has a short road of its own on the first
// screen: it enters on the left, passes below two holders and leaves on
// the right, where the hero waits.
// It is written once more as "testland" 2, a stage past the first one,
// where a lost stage offers its boosters before a retry
// (maps/testland_campaign_stage_2.tmx, levels/testland_level2_paths.plist).
// "testland" 3 is the final boss's stage: the same road and a second one
// that enters lower on the first screen and joins it
// (maps/testland_campaign_stage_3.tmx, levels/testland_level3_paths.plist).
// The level plists that name these come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-stage.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-stage && /tmp/gen-stage bundle

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-stage";
constexpr int kWastelandStages = 6;
constexpr int kTile = 80;
constexpr int kColumns = 27;
constexpr int kRows = 15;
constexpr double kMapHeight = kTile * kRows;
constexpr double kNodeSpacing = 8.0;
constexpr double kLaneOffset = 16.0;
constexpr double kRoadHalfWidth = 56.0;
// The hero stands 8 nodes before the last node of lane 0 on the first
// screen (0..1068 x 0..600 of the map); the data leaves "hero_position" out
// so that it is derived there: node 127.
constexpr int kLastOnScreenNode = 135;

[[noreturn]] void fail(const std::string& what) { png_writer::fail(kTool, what.c_str()); }

struct Point {
    double x, y;
};

// Lane 0 of the road, map units, y up. The first segment is straight and
// level, so moving its start shifts every node index by whole steps.
std::vector<Point> roadCorners(double startX) {
    return {{startX, 420}, {200, 420},  {360, 240},  {600, 240},  {740, 640},
            {1000, 820},   {1500, 820}, {1800, 600}, {2240, 600}};
}

std::vector<Point> resample(const std::vector<Point>& corners) {
    std::vector<Point> nodes{corners[0]};
    double carried = 0.0;
    for (size_t i = 1; i < corners.size(); ++i) {
        const Point a = corners[i - 1], b = corners[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double along = kNodeSpacing - carried;
        while (along <= length) {
            nodes.push_back({a.x + (b.x - a.x) * along / length, a.y + (b.y - a.y) * along / length});
            along += kNodeSpacing;
        }
        carried = length - (along - kNodeSpacing);
    }
    return nodes;
}

// Lane 0 of the teaching stage's road: in at the left, along the bottom of
// the first screen below the holders at (460, 250) and (380, 360), then up
// to the exit at the right edge of that screen.
std::vector<Point> lessonRoad() {
    return resample({{-120, 240}, {200, 240}, {300, 175}, {520, 175}, {560, 250},
                     {640, 330}, {760, 420}, {1090, 420}});
}

// The stages of the campaign's first world after the first, each with a
// road and holders of its own, whole on the first screen (their stages keep
// the camera there), so that a new player sees where the enemies come in
// and where they leave. They leave by the top or the bottom edge, never by
// the right one, where the new enemies' buttons stand in a column. The
// second crosses the screen in an S and climbs out at the top right; the
// third keeps the sample road's first straight, where its pike post and
// necromancer stand, then turns down, winds right and climbs out; the
// fourth runs low and straight across the screen and climbs out; the fifth
// runs in low, turns back at a hairpin on the right and leaves by the top;
// the sixth zigzags across and leaves by the bottom, right of the hand.
struct OwnRoad {
    int stage;
    std::vector<Point> corners;
    std::vector<Point> holders;
};

const std::vector<OwnRoad>& ownRoads() {
    static const std::vector<OwnRoad> roads = {
        {2,
         {{-120, 440}, {300, 440}, {420, 260}, {760, 260}, {880, 420}, {880, 720}},
         {{200, 350}, {560, 360}, {900, 300}, {780, 520}, {660, 170}}},
        {3,
         {{-120, 420}, {200, 420}, {420, 300}, {700, 300}, {820, 480}, {940, 480}, {940, 720}},
         {{560, 392}, {960, 388}, {420, 210}, {650, 210}, {60, 500}, {160, 320}}},
        {4,
         {{-120, 230}, {620, 230}, {752, 680}},
         {{100, 330}, {480, 320}, {790, 410}, {820, 520}}},
        {5,
         {{-120, 200}, {700, 200}, {840, 330}, {700, 450}, {480, 450}, {480, 720}},
         {{300, 300}, {600, 300}, {380, 540}, {740, 540}, {140, 300}}},
        {6,
         {{-120, 220}, {240, 220}, {360, 430}, {680, 430}, {800, 220}, {900, 220}, {900, -120}},
         {{160, 312}, {520, 338}, {800, 130}, {600, 520}}},
    };
    return roads;
}

const OwnRoad& ownRoadOf(int stage) {
    for (const OwnRoad& road : ownRoads()) {
        if (road.stage == stage) return road;
    }
    fail("no road for wasteland stage " + std::to_string(stage));
}

int lastOnScreen(const std::vector<Point>& nodes) {
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        if (nodes[i].x >= 0 && nodes[i].x <= 1068 && nodes[i].y >= 0 && nodes[i].y <= 600) return i;
    }
    return -1;
}

std::vector<Point> laneZero() {
    double startX = -80;
    std::vector<Point> nodes = resample(roadCorners(startX));
    startX -= (kLastOnScreenNode - lastOnScreen(nodes)) * kNodeSpacing;
    nodes = resample(roadCorners(startX));
    if (lastOnScreen(nodes) != kLastOnScreenNode || nodes[0].x >= 0) {
        fail("the road misses its hero node or starts on the screen");
    }
    return nodes;
}

// Lanes 1 and 2 run beside lane 0, one on each side.
std::vector<Point> sideLane(const std::vector<Point>& centre, double side) {
    std::vector<Point> lane;
    for (size_t i = 0; i < centre.size(); ++i) {
        const Point a = centre[i == 0 ? 0 : i - 1];
        const Point b = centre[std::min(i + 1, centre.size() - 1)];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        lane.push_back({centre[i].x - dy / length * side, centre[i].y + dx / length * side});
    }
    return lane;
}

double distanceToRoad(const std::vector<Point>& road, double x, double y) {
    double best = 1e9;
    for (const Point& p : road) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// --- Pixels ---

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;
using pixel_art::speckle;

enum Gid { kGrass = 1, kFlowers = 2, kStones = 3, kRoad = 4 };

// A stage's own ground: where its stones and flowers lie (`salt` for the
// speckle that scatters them, `flowers` and `stones` the share of tiles
// that carry each), the flowers' colour and where a stone sits in its tile.
// The grass itself is the same everywhere.
struct Ground {
    int salt;
    double stones, flowers;
    Rgba bloom;
    double stoneX, stoneY;
};
// The testland's, then one for each of the wasteland's stages.
const Ground kGrounds[] = {
    {5, 0.12, 0.18, Rgba{0.95, 0.85, 0.25, 1}, 40, 46},  {11, 0.06, 0.3, Rgba{0.97, 0.97, 0.92, 1}, 24, 30},
    {17, 0.18, 0.1, Rgba{0.9, 0.3, 0.25, 1}, 56, 58},    {23, 0.1, 0.25, Rgba{0.55, 0.5, 0.95, 1}, 30, 62},
    {29, 0.22, 0.06, Rgba{0.98, 0.6, 0.2, 1}, 48, 28},   {31, 0.08, 0.36, Rgba{0.95, 0.55, 0.8, 1}, 62, 40},
    {37, 0.16, 0.16, Rgba{0.95, 0.85, 0.25, 1}, 20, 52},
};

Rgba tilePixel(int gid, int x, int y, const Ground& ground = kGrounds[0]) {
    const double s = speckle(x, y, gid);
    const Rgba grass = shade(Rgba{0.32, 0.62, 0.24, 1}, 0.85 + 0.25 * s);
    switch (gid) {
        case kFlowers: {
            const int fx = (x + ground.salt - 5) % 26, fy = (y + 2 * (ground.salt - 5)) % 22;
            if ((fx - 8) * (fx - 8) + (fy - 9) * (fy - 9) < 6) return ground.bloom;
            return grass;
        }
        case kStones: {
            const double dx = x - ground.stoneX, dy = y - ground.stoneY;
            if (dx * dx / 400 + dy * dy / 180 < 1) return shade(Rgba{0.55, 0.55, 0.58, 1}, 0.8 + 0.3 * s);
            return grass;
        }
        case kRoad: {
            const bool pebble = speckle(x / 4, y / 4, 9) > 0.93;
            return pebble ? Rgba{0.5, 0.42, 0.32, 1}
                          : shade(Rgba{0.72, 0.56, 0.36, 1}, 0.88 + 0.18 * s);
        }
        default:
            return grass;
    }
}

// A creature of the given colours: body, head, eyes and two legs whose
// stride follows `step`; `fall` from 0 (standing) to 1 (lying) flattens it
// for the death frames.
Image creature(int w, int h, Rgba body, Rgba dark, double step, double fall) {
    Image image(w, h);
    const double squash = 1.0 - 0.65 * fall;
    const double ground = h - 4;
    const Rgba leg = shade(dark, 0.8);
    const double stride = 6.0 * step * (1.0 - fall);
    const int legH = int(h * 0.22 * squash);
    image.rect(int(w * 0.36 + stride), int(ground - legH), int(w * 0.12), legH, leg);
    image.rect(int(w * 0.54 - stride), int(ground - legH), int(w * 0.12), legH, leg);
    const double bodyCy = ground - legH - h * 0.22 * squash;
    image.ellipse(w * 0.5, bodyCy, w * 0.34, h * 0.24 * squash, body);
    image.ellipse(w * 0.5, bodyCy + h * 0.08 * squash, w * 0.22, h * 0.1 * squash, shade(body, 0.8));
    const double headCy = bodyCy - h * 0.27 * squash;
    image.ellipse(w * 0.5 + w * 0.3 * fall, headCy + h * 0.2 * fall, w * 0.22, h * 0.15 * squash, dark);
    if (fall < 0.5) {
        image.ellipse(w * 0.43, headCy - 1, 2.5, 2.5, Rgba{1, 1, 1, 1});
        image.ellipse(w * 0.57, headCy - 1, 2.5, 2.5, Rgba{1, 1, 1, 1});
    }
    // Fades out as it falls.
    for (Rgba& p : image.pixels) p.a *= 1.0 - 0.6 * fall;
    return image;
}

Image holder() {
    Image image(80, 40);
    image.ellipse(40, 20, 38, 18, Rgba{0.35, 0.33, 0.3, 1});
    image.ellipse(40, 20, 32, 14, Rgba{0.62, 0.6, 0.55, 1});
    image.ellipse(40, 21, 24, 9, Rgba{0.45, 0.36, 0.26, 1});
    return image;
}

Image blockedHolder() {
    Image image = holder();
    image.ellipse(40, 21, 24, 9, Rgba{0.3, 0.28, 0.26, 1});
    for (int i = -14; i <= 14; ++i) {
        image.rect(40 + i - 1, 21 + i / 3 - 1, 3, 3, Rgba{0.6, 0.15, 0.1, 1});
        image.rect(40 + i - 1, 21 - i / 3 - 1, 3, 3, Rgba{0.6, 0.15, 0.1, 1});
    }
    return image;
}

// A tower of stone blocks on a round foot; `roof` colours its top.
Image towerBody(int w, int h, Rgba wall, Rgba roof) {
    Image image(w, h);
    image.ellipse(w * 0.5, h - 10, w * 0.48, 9, shade(wall, 0.6));
    image.rect(int(w * 0.18), int(h * 0.3), int(w * 0.64), int(h * 0.62), wall);
    for (int row = 0; row < 6; ++row) {
        const int y = int(h * 0.3) + row * int(h * 0.1);
        image.rect(int(w * 0.18), y, int(w * 0.64), 1, shade(wall, 0.7));
    }
    image.rect(int(w * 0.12), int(h * 0.22), int(w * 0.76), int(h * 0.1), roof);
    image.rect(int(w * 0.42), int(h * 0.62), int(w * 0.16), int(h * 0.3), shade(wall, 0.35));
    return image;
}

// The barracks with its door shut (`open` 0) or opening: the planks slide
// aside and show the dark inside.
Image barracksDoor(double open) {
    const int w = 88, h = 80;
    const Rgba wall{0.55, 0.45, 0.35, 1}, plank{0.45, 0.3, 0.15, 1};
    Image image = towerBody(w, h, wall, Rgba{0.65, 0.2, 0.15, 1});
    const int doorX = int(w * 0.42), doorY = int(h * 0.62);
    const int doorW = int(w * 0.16), doorH = int(h * 0.3);
    const int shut = int(doorW * (1.0 - open));
    if (shut > 0) {
        image.rect(doorX, doorY, shut, doorH, plank);
        image.rect(doorX + shut - 1, doorY, 1, doorH, shade(plank, 0.6));
    }
    return image;
}

// The barracks being built (`step` 1 to 4): the wall rises inside a
// scaffold of poles; the roof comes last.
Image barracksBuild(int step) {
    const int w = 88, h = 80;
    const Rgba wall{0.55, 0.45, 0.35, 1}, pole{0.5, 0.35, 0.2, 1};
    Image image(w, h);
    image.ellipse(w * 0.5, h - 10, w * 0.48, 9, shade(wall, 0.6));
    const int top = int(h * 0.3), bottom = int(h * 0.92);
    const int wallTop = bottom - (bottom - top) * step / 4;
    image.rect(int(w * 0.18), wallTop, int(w * 0.64), bottom - wallTop, wall);
    for (int y = wallTop; y < bottom; y += int(h * 0.1)) {
        image.rect(int(w * 0.18), y, int(w * 0.64), 1, shade(wall, 0.7));
    }
    for (const double x : {0.12, 0.86}) image.rect(int(w * x), int(h * 0.18), 3, bottom - int(h * 0.18), pole);
    for (int y = int(h * 0.24); y < bottom; y += int(h * 0.22)) {
        image.rect(int(w * 0.12), y, int(w * 0.76), 2, pole);
    }
    return image;
}

// The construction bar: a dark frame (`background`) and the yellow bar that
// fills it from the left, 2 units in from its corner.
Image buildBar(bool background) {
    if (background) {
        Image image(44, 8);
        image.rect(0, 0, 44, 8, Rgba{0.1, 0.08, 0.06, 1});
        return image;
    }
    Image image(40, 4);
    image.rect(0, 0, 40, 4, Rgba{0.95, 0.8, 0.2, 1});
    return image;
}

// The archer standing on the tower: its bow raised while it shoots
// (`draw` 1), its face shown when it faces down.
Image archer(bool down, double draw) {
    const Rgba cloak{0.2, 0.45, 0.25, 1}, skin{0.9, 0.75, 0.6, 1}, bow{0.45, 0.3, 0.15, 1};
    Image image(24, 30);
    image.ellipse(12, 20, 7, 9, cloak);
    image.ellipse(12, 8, 5, 5, down ? skin : shade(cloak, 0.8));
    const int bowY = int(14 - 6 * draw);
    image.rect(18, bowY, 2, 12, bow);
    return image;
}

// A figure on a tower, 30 units tall: its coat, its face when it faces down
// (the back of its head otherwise) and a cap of `cap` over it; the caller
// adds what it holds.
Image crewFigure(int width, Rgba coat, Rgba cap, bool down, double x = 12) {
    const Rgba skin{0.9, 0.75, 0.6, 1};
    Image image(width, 30);
    image.ellipse(x, 20, 7, 9, coat);
    image.ellipse(x, 9, 5, 4, down ? skin : shade(coat, 0.8));
    image.ellipse(x, 6, 6, 4, cap);
    return image;
}

// The machine gunner's tower, as its card shows it: the grey stone keep
// with a dark parapet, sandbags along its top and an ammunition box at its
// foot.
Image machineGunnerTower() {
    const int w = 76, h = 92;
    const Rgba wall{0.6, 0.58, 0.52, 1}, parapet{0.45, 0.43, 0.4, 1}, sand{0.74, 0.66, 0.46, 1};
    const Rgba olive{0.3, 0.34, 0.26, 1}, stripe{0.98, 0.8, 0.2, 1};
    Image image = towerBody(w, h, wall, parapet);
    for (int bag = 0; bag < 6; ++bag) {
        image.ellipse(w * 0.17 + bag * w * 0.132, h * 0.22, w * 0.075, 3.5, bag % 2 ? sand : shade(sand, 0.85));
    }
    image.rect(w * 0.62, h * 0.8, 15, 9, olive);
    image.rect(w * 0.62, h * 0.8 + 3, 15, 2, stripe);
    return image;
}

// The machine gunner behind its gun: an olive helmet over its face (shown
// when it faces down), the dark barrel levelled ahead and, while it fires
// (`fire` above 0), a pale yellow flash at the muzzle, unlike the orange of
// the lessons' circles.
Image machineGunner(bool down, double fire) {
    const Rgba gun{0.1, 0.09, 0.08, 1}, flash{1.0, 0.82, 0.4, 1};
    Image image = crewFigure(30, Rgba{0.36, 0.4, 0.3, 1}, Rgba{0.3, 0.34, 0.26, 1}, down);
    const int gunY = down ? 18 : 14;
    image.rect(12, gunY, 14, 3, gun);
    image.rect(15, gunY + 3, 3, 4, gun);
    if (fire > 0) image.ellipse(27, gunY + 1.5, 1.5 + 1.5 * fire, 1.5 + 1.5 * fire, flash);
    return image;
}

// The fire truck, as its card shows it: a red wagon on two wheels, its cab
// ahead with a steel window, a ladder along its bed, where its hose man
// stands.
Image fireTruckTower() {
    const int w = 96, h = 70;
    const Rgba red{0.84, 0.14, 0.12, 1}, steel{0.72, 0.74, 0.78, 1}, dark{0.1, 0.09, 0.08, 1};
    Image image(w, h);
    image.ellipse(w * 0.5, h - 8, w * 0.47, 7, Rgba{0.3, 0.27, 0.22, 1});
    image.rect(8, 30, 60, 22, red);
    image.rect(8, 44, 60, 2, shade(red, 0.7));
    image.rect(64, 18, 24, 34, shade(red, 0.85));
    image.rect(68, 22, 15, 10, steel);
    image.rect(12, 24, 46, 2, steel);
    image.rect(12, 29, 46, 2, steel);
    for (int x = 14; x < 58; x += 7) image.rect(x, 24, 2, 7, steel);
    for (const double x : {24.0, 74.0}) {
        image.ellipse(x, 54, 9, 9, dark);
        image.ellipse(x, 54, 4, 4, steel);
    }
    return image;
}

// The fire truck's hose man: a brass helmet with a wide brim, a dark coat,
// its face shown when it faces down, the brass nozzle held ahead and, while
// it sprays (`spray` above 0), a jet of water leaving the nozzle.
Image hoseMan(bool down, double spray) {
    const Rgba helmet{0.98, 0.8, 0.2, 1}, brass{0.85, 0.62, 0.18, 1}, water{0.6, 0.85, 1.0, 1};
    Image image = crewFigure(30, Rgba{0.18, 0.2, 0.28, 1}, helmet, down, 11);
    image.ellipse(11, 7, 7, 2, helmet);
    image.rect(8, 2, 6, 4, helmet);
    const int nozzleY = down ? 17 : 13;
    image.rect(14, nozzleY, 8, 3, brass);
    if (spray > 0) {
        for (int drop = 0; drop < 3; ++drop) {
            image.ellipse(23 + drop * 2.5, nozzleY + 1.5, 1 + spray * (1 + drop * 0.5), 1 + spray * (0.6 + drop * 0.4),
                          water);
        }
    }
    return image;
}

// The outpost, as its card shows it: a palisade of pointed stakes round a
// wooden watch platform flying a gold pennant. `open` 0 shows its gate shut,
// above 0 sliding aside over the dark inside; `built` below 1 shows the
// stakes still rising, the platform and pennant last.
Image outpost(double open, double built = 1.0) {
    const int w = 88, h = 80;
    const Rgba wood{0.5, 0.33, 0.18, 1}, deck{0.35, 0.23, 0.13, 1}, dark{0.1, 0.09, 0.08, 1};
    const Rgba gold{0.98, 0.8, 0.2, 1};
    Image image(w, h);
    image.ellipse(w * 0.5, h - 10, w * 0.48, 9, Rgba{0.33, 0.28, 0.22, 1});
    if (built >= 1.0) {
        image.rect(30, 14, 28, 18, deck);
        image.rect(30, 14, 28, 2, shade(deck, 0.7));
        image.rect(43, 2, 2, 13, dark);
        image.rect(45, 2, 10, 6, gold);
    }
    const int bottom = 72, full = 38;
    const int top = bottom - int(full * std::clamp(built, 0.0, 1.0));
    for (int x = 10; x < 78; x += 9) {
        image.rect(x, top, 7, bottom - top, wood);
        image.rect(x + 6, top, 1, bottom - top, shade(wood, 0.7));
        if (built >= 1.0) image.triangle(x, top, x + 7, top, x + 3.5, top - 7, wood);
    }
    if (built >= 1.0) {
        const int gateX = 37, gateW = 14, gateY = 48, gateH = bottom - 48;
        image.rect(gateX, gateY, gateW, gateH, dark);
        const int shut = int(gateW * (1.0 - open));
        if (shut > 0) image.rect(gateX, gateY, shut, gateH, shade(wood, 0.8));
    }
    return image;
}

// The frames of a tower that sends soldiers out of its gate: `build(step)`
// for the four steps of its construction, then `gate(open)` shut, opening
// and closing again, from 0 (shut) to 1 (open).
template <typename Build, typename Gate>
void pushGateTowerFrames(std::vector<Frame>& frames, const std::string& tower, Build build, Gate gate) {
    for (int step = 1; step <= 4; ++step) {
        frames.push_back({tower + "_build_000" + std::to_string(step) + ".png", build(step)});
    }
    frames.push_back({tower + "_idle_0001.png", gate(0.0)});
    frames.push_back({tower + "_open_0001.png", gate(0.5)});
    frames.push_back({tower + "_open_0002.png", gate(1.0)});
    frames.push_back({tower + "_close_0001.png", gate(0.5)});
    frames.push_back({tower + "_close_0002.png", gate(0.0)});
}

// The sniper's tower, as its card shows it: a tall, narrow stone tower with
// a dark slate top and a camouflage net hung over its parapet.
Image sniperTower() {
    const int w = 64, h = 104;
    Image image = towerBody(w, h, Rgba{0.58, 0.57, 0.55, 1}, Rgba{0.28, 0.28, 0.32, 1});
    const Rgba net{0.3, 0.42, 0.24, 1};
    const double left = w * 0.12, step = w * 0.152;
    for (int fold = 0; fold < 5; ++fold) {
        image.triangle(left + fold * step, h * 0.31, left + (fold + 1) * step, h * 0.31, left + (fold + 0.5) * step,
                       h * 0.4, fold % 2 ? net : shade(net, 0.8));
    }
    return image;
}

// The sniper: an olive hood over its face (shown when it faces down), a
// long dark rifle with a steel scope and, as it fires (`fire` above 0), a
// small flash at the muzzle.
Image sniper(bool down, double fire) {
    const Rgba rifle{0.1, 0.09, 0.08, 1}, scope{0.72, 0.74, 0.78, 1}, flash{1.0, 0.82, 0.4, 1};
    Image image = crewFigure(36, Rgba{0.34, 0.38, 0.28, 1}, Rgba{0.3, 0.34, 0.26, 1}, down);
    const int rifleY = down ? 18 : 14;
    image.rect(10, rifleY, 24, 2, rifle);
    image.rect(16, rifleY - 3, 8, 3, scope);
    if (fire > 0) image.ellipse(35, rifleY + 1, 1 + fire, 1 + fire, flash);
    return image;
}

// The archer's arrow, pointing left as bullets that face their flight are
// drawn (a flight to the right turns them by 180 degrees): a pale shaft, a
// dark head and red fletching, easy to pick out over grass and road.
Image arrow() {
    const Rgba shaft{0.98, 0.9, 0.55, 1}, head{0.25, 0.25, 0.3, 1}, feather{0.85, 0.15, 0.1, 1};
    Image image(22, 6);
    image.rect(4, 2, 15, 2, shaft);
    image.rect(0, 1, 4, 4, head);
    image.rect(17, 0, 5, 2, feather);
    image.rect(17, 4, 5, 2, feather);
    return image;
}

// The quake tower's hammerer: a stocky figure whose stone hammer is raised
// (`swing` 0) or brought down (`swing` 1); its face shown when it faces down.
Image quaker(bool down, double swing) {
    const Rgba tunic{0.55, 0.3, 0.15, 1}, skin{0.85, 0.7, 0.55, 1}, stone{0.45, 0.45, 0.5, 1};
    Image image(28, 32);
    image.ellipse(14, 20, 8, 9, tunic);
    image.ellipse(14, 8, 5, 5, down ? skin : shade(tunic, 0.8));
    const int headY = int(4 + 18 * swing);
    image.rect(21, std::min(headY, 22) , 2, std::abs(22 - headY) + 2, shade(tunic, 0.5));
    image.rect(18, headY, 9, 6, stone);
    return image;
}

// The beam tower's ray: a violet strip with a white-hot core, stretched
// from the tower to its target.
Image beamRay() {
    Image image(32, 10);
    image.rect(0, 1, 32, 8, Rgba{0.55, 0.2, 0.85, 0.7});
    image.rect(0, 3, 32, 4, Rgba{0.85, 0.6, 1.0, 1});
    image.rect(0, 4, 32, 2, Rgba{1, 0.97, 1, 1});
    return image;
}

// The glow beside the beam tower while it holds rays: a violet star.
Image beamSparkles(double size) {
    Image image(28, 28);
    const Rgba glow{0.75, 0.45, 1.0, 1};
    image.rect(13, 14 - 12 * size, 2, 24 * size, glow);
    image.rect(14 - 12 * size, 13, 24 * size, 2, glow);
    image.ellipse(14, 14, 6 * size, 6 * size, glow);
    image.ellipse(14, 14, 3 * size, 3 * size, Rgba{1, 0.95, 1, 1});
    return image;
}

// A lightning bolt striking down: a jagged pale-yellow line with a glow at
// its foot.
Image stormBolt() {
    Image image(24, 96);
    const Rgba bolt{1.0, 0.95, 0.55, 1}, glow{0.6, 0.75, 1.0, 0.8};
    const int xs[] = {12, 8, 15, 9, 14, 10, 13, 11};
    for (int i = 0; i < 7; ++i) {
        const int left = std::min(xs[i], xs[i + 1]);
        image.rect(left - 1, 12 * i, std::abs(xs[i + 1] - xs[i]) + 3, 13, glow);
        image.rect(left, 12 * i, std::abs(xs[i + 1] - xs[i]) + 1, 13, bolt);
    }
    image.ellipse(12, 90, 10, 5, glow);
    return image;
}

// The burn a bolt leaves on the ground: a scorched star.
Image stormScorch() {
    Image image(32, 18);
    const Rgba burnt{0.12, 0.1, 0.1, 1};
    image.ellipse(16, 9, 15, 8, Rgba{0.3, 0.26, 0.22, 0.8});
    image.ellipse(16, 9, 9, 5, burnt);
    image.rect(2, 8, 28, 2, burnt);
    image.rect(15, 1, 2, 16, burnt);
    return image;
}

// A crack in the ground where a blow landed: a dark ring with a lighter rim.
Image crater() {
    Image image(40, 22);
    image.ellipse(20, 11, 19, 10, Rgba{0.5, 0.42, 0.3, 1});
    image.ellipse(20, 11, 14, 7, Rgba{0.22, 0.17, 0.12, 1});
    image.ellipse(20, 11, 7, 3, Rgba{0.1, 0.08, 0.06, 1});
    return image;
}

// The crack a quaking grunt's stomp runs along the road: a jagged dark
// line with short branches.
Image crackDecal() {
    Image image(36, 16);
    const Rgba dark{0.16, 0.12, 0.09, 1}, rim{0.42, 0.34, 0.24, 0.8};
    const int ys[] = {8, 7, 9, 6, 8, 10, 9, 7, 8};
    for (int i = 0; i < 8; ++i) {
        const int x = 2 + 4 * i;
        const int top = std::min(ys[i], ys[i + 1]);
        image.rect(x, top - 1, 5, std::abs(ys[i + 1] - ys[i]) + 3, rim);
        image.rect(x, top, 5, std::abs(ys[i + 1] - ys[i]) + 1, dark);
    }
    image.rect(12, 3, 2, 5, dark);
    image.rect(24, 10, 2, 4, dark);
    return image;
}

// A creature slumped by `slump` (0 upright, 1 bent low) but still solid:
// the tired brute and its way in and out of it.
Image slumped(int w, int h, Rgba body, Rgba dark, double slump) {
    const double fall = 0.45 * slump;
    Image image = creature(w, h, body, dark, 0.0, fall);
    for (Rgba& p : image.pixels) p.a /= 1.0 - 0.6 * fall;
    return image;
}

// The glow around a shielded unit: a pale blue ring.
Image shieldGlow() {
    Image image(64, 72);
    const Rgba edge{0.45, 0.7, 1.0, 0.8}, inside{0.6, 0.8, 1.0, 0.25};
    image.ellipse(32, 36, 31, 35, edge);
    image.ellipse(32, 36, 27, 31, inside);
    return image;
}

// The shadow under a unit that drops in from above.
Image dropShadow() {
    Image image(40, 16);
    image.ellipse(20, 8, 19, 7, Rgba{0, 0, 0, 0.45});
    image.ellipse(20, 8, 13, 4, Rgba{0, 0, 0, 0.6});
    return image;
}

// A speech bubble's box (stretched around its text) and its arrow.
Image speechBubble() {
    Image image(48, 32);
    image.panel(Rgba{0.98, 0.96, 0.9, 1}, Rgba{0.26, 0.24, 0.22, 1}, 2);
    return image;
}

Image speechArrow() {
    Image image(16, 12);
    image.triangle(0, 0, 16, 0, 8, 12, Rgba{0.26, 0.24, 0.22, 1});
    image.triangle(3, 0, 13, 0, 8, 8, Rgba{0.98, 0.96, 0.9, 1});
    return image;
}

// A short bright flash: a white core in a yellow star.
Image flash() {
    Image image(24, 24);
    const Rgba glow{1.0, 0.85, 0.3, 1};
    image.rect(10, 0, 4, 24, glow);
    image.rect(0, 10, 24, 4, glow);
    image.ellipse(12, 12, 7, 7, glow);
    image.ellipse(12, 12, 4, 4, Rgba{1, 1, 0.95, 1});
    return image;
}

// The ring a summoning leaves on the ground: a green glow with a darker
// rim and four marks at its quarters.
Image summoningRing() {
    Image image(100, 70);
    const Rgba rim{0.2, 0.75, 0.35, 0.9}, glow{0.45, 0.95, 0.5, 0.35};
    image.ellipse(50, 35, 49, 34, rim);
    image.ellipse(50, 35, 44, 30, glow);
    const Point marks[] = {{50, 3}, {97, 35}, {50, 67}, {3, 35}};
    for (const Point& mark : marks) image.ellipse(mark.x, mark.y, 3, 3, Rgba{0.85, 1.0, 0.85, 1});
    return image;
}

// A necromancer's tower: the stone body under a crooked violet spire,
// a green glow in its window; the upgrade carries a skull over the door.
Image necromancerTower(bool upgraded) {
    const int w = upgraded ? 84 : 76, h = upgraded ? 100 : 92;
    Image image = towerBody(w, h, Rgba{0.38, 0.36, 0.4, 1}, Rgba{0.35, 0.2, 0.45, 1});
    image.triangle(int(w * 0.2), int(h * 0.23), int(w * 0.8), int(h * 0.23), int(w * 0.55), 0,
                   Rgba{0.35, 0.2, 0.45, 1});
    image.ellipse(w * 0.5, h * 0.42, w * 0.07, h * 0.05, Rgba{0.45, 0.95, 0.45, 1});
    if (upgraded) {
        image.ellipse(w * 0.5, h * 0.56, w * 0.08, h * 0.045, Rgba{0.92, 0.9, 0.82, 1});
        image.rect(int(w * 0.46), int(h * 0.55), 2, 2, Rgba{0.1, 0.1, 0.1, 1});
        image.rect(int(w * 0.52), int(h * 0.55), 2, 2, Rgba{0.1, 0.1, 0.1, 1});
    }
    return image;
}

// A wooden post with a rack of pikes leaning on its roof.
Image pikeTower() {
    const int w = 76, h = 88;
    Image image = towerBody(w, h, Rgba{0.55, 0.42, 0.28, 1}, Rgba{0.3, 0.45, 0.25, 1});
    for (int i = 0; i < 3; ++i) {
        const int x = int(w * 0.3) + i * int(w * 0.2);
        image.rect(x, 2, 2, int(h * 0.24), Rgba{0.4, 0.28, 0.15, 1});
        image.triangle(x - 3, 6, x + 4, 6, x + 1, 0, Rgba{0.8, 0.82, 0.85, 1});
    }
    return image;
}

// One patch of the miasma: a pale green mist, or three bubbles rising.
Image miasmaMist() {
    Image image(64, 36);
    image.ellipse(32, 18, 31, 17, Rgba{0.55, 0.75, 0.5, 0.35});
    image.ellipse(26, 16, 16, 9, Rgba{0.7, 0.85, 0.62, 0.45});
    image.ellipse(40, 21, 14, 8, Rgba{0.62, 0.8, 0.55, 0.4});
    return image;
}

Image miasmaBubbles() {
    Image image(28, 28);
    const Point bubbles[] = {{8, 20}, {18, 12}, {12, 5}};
    for (const Point& b : bubbles) {
        image.ellipse(b.x, b.y, 4, 4, Rgba{0.35, 0.8, 0.3, 0.9});
        image.ellipse(b.x - 1, b.y - 1, 1.5, 1.5, Rgba{0.85, 1.0, 0.8, 1});
    }
    return image;
}

// The mark a marker leaves under a soldier: a red target ring with a
// cross through it.
Image soldierMark() {
    Image image(48, 34);
    const Rgba rim{0.85, 0.15, 0.1, 0.9}, fill{0.95, 0.3, 0.2, 0.25};
    image.ellipse(24, 17, 23, 16, rim);
    image.ellipse(24, 17, 19, 13, fill);
    for (int d = -10; d <= 10; ++d) {
        image.ellipse(24 + d, 17, 1.2, 1.2, rim);
        image.ellipse(24, 17 + 0.7 * d, 1.2, 1.2, rim);
    }
    return image;
}

// The haste aura a shaman keeps around itself: a faint orange ring with
// three chevrons pointing the way the road runs.
Image hasteAura() {
    Image image(120, 84);
    const Rgba rim{0.95, 0.55, 0.15, 0.7}, glow{1.0, 0.75, 0.3, 0.18};
    image.ellipse(60, 42, 59, 41, rim);
    image.ellipse(60, 42, 55, 38, glow);
    for (int c = 0; c < 3; ++c) {
        const int x0 = 34 + 20 * c;
        for (int d = 0; d < 8; ++d) {
            image.ellipse(x0 + d, 42 - d, 1.5, 1.5, Rgba{1.0, 0.85, 0.4, 0.9});
            image.ellipse(x0 + d, 42 + d, 1.5, 1.5, Rgba{1.0, 0.85, 0.4, 0.9});
        }
    }
    return image;
}

// A creature sunk into the ground by `depth` (0 standing, 1 gone), a ring
// of dug earth around it.
Image burrowing(int w, int h, Rgba body, Rgba dark, double depth) {
    Image image = creature(w, h, body, dark, 0.0, 0.0);
    const int cut = int(h * (1.0 - 0.8 * depth));
    for (int y = cut; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.pixels[size_t(y * w + x)] = Rgba{0, 0, 0, 0};
    }
    image.ellipse(w * 0.5, cut, w * 0.45, 5, Rgba{0.42, 0.32, 0.2, 1});
    return image;
}

// A creature with wings spread by `spread` (0 folded, 1 open).
Image winged(int w, int h, Rgba body, Rgba dark, double spread, double fall) {
    Image image = creature(w, h, body, dark, 0.0, fall);
    const Rgba wing{0.9, 0.88, 0.8, 1.0 - 0.6 * fall};
    const double wingY = h * (0.38 - 0.12 * spread);
    image.triangle(int(w * 0.5), int(h * 0.45), 0, int(wingY), int(w * 0.3), int(h * 0.55), wing);
    image.triangle(int(w * 0.5), int(h * 0.45), w - 1, int(wingY), int(w * 0.7), int(h * 0.55), wing);
    return image;
}

// A bat: a small furred body with pointed ears and red eyes between two
// dark membrane wings whose tips rise with `spread` (0 low, 1 high); `fall`
// from 0 to 1 folds the wings and drops it for the death frame.
Image bat(int w, int h, double spread, double fall) {
    Image image(w, h);
    const Rgba fur = figures::kBat.body, membrane = figures::kBatMembrane;
    const double cy = h * (0.45 + 0.3 * fall);
    const double reach = 1.0 - 0.6 * fall;
    const double tipY = h * (0.7 - 0.55 * spread) * (1.0 - fall) + cy * fall;
    const double tipL = w * 0.5 * (1.0 - reach), tipR = w - 1 - w * 0.5 * (1.0 - reach);
    image.triangle(w * 0.5, cy - h * 0.08, tipL, tipY, w * 0.3, cy + h * 0.18, membrane);
    image.triangle(w * 0.5, cy - h * 0.08, tipR, tipY, w * 0.7, cy + h * 0.18, membrane);
    image.ellipse(w * 0.5, cy, w * 0.13, h * 0.2, fur);
    const double headCy = cy - h * 0.2;
    image.ellipse(w * 0.5, headCy, w * 0.11, h * 0.11, fur);
    image.triangle(w * 0.41, headCy - h * 0.05, w * 0.44, headCy - h * 0.2, w * 0.48, headCy - h * 0.07, fur);
    image.triangle(w * 0.59, headCy - h * 0.05, w * 0.56, headCy - h * 0.2, w * 0.52, headCy - h * 0.07, fur);
    if (fall < 0.5) {
        image.ellipse(w * 0.46, headCy, 1.5, 1.5, Rgba{0.95, 0.2, 0.15, 1});
        image.ellipse(w * 0.54, headCy, 1.5, 1.5, Rgba{0.95, 0.2, 0.15, 1});
    }
    for (Rgba& p : image.pixels) p.a *= 1.0 - 0.6 * fall;
    return image;
}

// A creature leaning into a run, streaks of dust behind it.
Image charging(int w, int h, Rgba body, Rgba dark, double step) {
    Image image = creature(w, h, body, dark, step, 0.0);
    const Rgba dust{0.75, 0.68, 0.55, 0.8};
    for (int i = 0; i < 3; ++i) image.rect(0, int(h * (0.45 + 0.12 * i)), int(w * 0.2), 2, dust);
    return image;
}

// A soldier with a jet pack, its flame `flame` long (0 off).
Image jetpacker(int w, int h, Rgba body, Rgba dark, double flame) {
    Image image = creature(w, h, body, dark, 0.0, 0.0);
    image.rect(int(w * 0.2), int(h * 0.3), int(w * 0.14), int(h * 0.3), Rgba{0.4, 0.4, 0.42, 1});
    if (flame > 0.0) {
        image.ellipse(w * 0.27, h * (0.62 + 0.1 * flame), w * 0.07, h * 0.1 * flame, Rgba{1.0, 0.6, 0.1, 1});
    }
    return image;
}

// The ground shadow of a unit in the air.
Image unitShadow() {
    Image image(36, 14);
    image.ellipse(18, 7, 17, 6, Rgba{0, 0, 0, 0.4});
    return image;
}

// One puff of grey exhaust.
Image exhaustPuff() {
    Image image(14, 14);
    image.ellipse(7, 7, 6, 6, Rgba{0.6, 0.6, 0.62, 0.8});
    image.ellipse(6, 6, 3, 3, Rgba{0.85, 0.85, 0.87, 0.9});
    return image;
}

// The hole a burrower leaves.
Image burrowHole() {
    Image image(36, 18);
    image.ellipse(18, 9, 17, 8, Rgba{0.42, 0.32, 0.2, 1});
    image.ellipse(18, 9, 11, 5, Rgba{0.12, 0.09, 0.06, 1});
    return image;
}

std::string pointXml(const Point& p) {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "<dict><key>x</key><real>%.2f</real><key>y</key><real>%.2f</real></dict>", p.x,
                  p.y);
    return text;
}

// The road's first straight on the first screen (nodes 60 to 85): lit
// while enemies walk it, by the light and the sign the level data places
// beside it ("road_glow", "road_sign"). It leaves the nodes usable and the
// tower grid as it is; its modifier changes nothing, but without one a
// stretch does not count the units on it.
std::string litStretch() {
    return "<dict><key>start</key><integer>60</integer><key>end</key><integer>85</integer>"
           "<key>is_ilegal</key><false/><key>not_block_tower_grid</key><false/>"
           "<key>modifier</key><dict><key>key</key><string>unit_extra_data</string>"
           "<key>id</key><string>lit_road</string><key>speed_factor</key><real>1</real>"
           "<key>duration</key><real>0.5</real></dict>"
           "<key>decos</key><array><string>road_glow</string><string>road_sign</string></array>"
           "</dict>\n";
}

// One path of three lanes; `segments` is its metadata's segment list.
std::string pathXml(const std::vector<Point>& centre, const std::string& segments) {
    std::string xml = "<dict>\n"
                      "<key>metadata</key>\n<dict><key>segments</key><array>\n" + segments +
                      "</array></dict>\n"
                      "<key>subpaths</key>\n<array>\n";
    for (const std::vector<Point>& lane :
         {centre, sideLane(centre, kLaneOffset), sideLane(centre, -kLaneOffset)}) {
        xml += "<array>\n";
        for (const Point& p : lane) xml += pointXml(p) + "\n";
        xml += "</array>\n";
    }
    return xml + "</array>\n</dict>\n";
}

std::string pathsFileXml(const std::vector<std::string>& paths) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>paths</key>\n<array>\n";
    for (const std::string& path : paths) xml += path;
    return xml + "</array>\n</dict>\n</plist>\n";
}

std::string wastelandPathsName(int stage) {
    return "stages/wasteland/wasteland_level" + std::to_string(stage) + "_paths.plist";
}

void writePaths(const std::string& directory, const std::vector<Point>& centre) {
    const std::string xml = pathsFileXml({pathXml(centre, litStretch())});
    for (const char* name : {"levels/testland_level1_paths.plist", "levels/testland_level2_paths.plist"}) {
        png_writer::writeFile(kTool, directory + name, xml.data(), xml.size());
    }
    const std::string lesson = pathsFileXml({pathXml(lessonRoad(), "")});
    png_writer::writeFile(kTool, directory + wastelandPathsName(1), lesson.data(), lesson.size());
    // The campaign's first world's later stages, "wasteland" 2 to 6, where
    // the game looks for them (a stage folder of the search paths).
    for (int stage = 2; stage <= kWastelandStages; ++stage) {
        const std::string stageXml = pathsFileXml({pathXml(resample(ownRoadOf(stage).corners), "")});
        png_writer::writeFile(kTool, directory + wastelandPathsName(stage), stageXml.data(),
                              stageXml.size());
    }
}

// The boss stage's second road: it enters on the left near the bottom of
// the first screen and joins the first road where that one climbs.
std::vector<Point> bossSecondRoad() {
    return resample({{-240, 100}, {300, 100}, {600, 240}, {740, 640}, {1000, 820},
                     {1500, 820}, {1800, 600}, {2240, 600}});
}

void writeBossPaths(const std::string& directory, const std::vector<Point>& centre) {
    const std::string xml =
        pathsFileXml({pathXml(centre, ""), pathXml(bossSecondRoad(), "")});
    png_writer::writeFile(kTool, directory + "levels/testland_level3_paths.plist", xml.data(),
                          xml.size());
}

// The holders, map units: where the level data puts them.
// The fourth, beside the long straight past the first screen, carries the
// campaign's quake tower.
const std::vector<Point> kHolders = {{120, 540}, {480, 340}, {560, 120}, {1250, 720}};
// The teaching stage's: the first tower's and the sniper's.
const std::vector<Point> kLessonHolders = {{460, 250}, {380, 360}};
// "testland" 2 adds two beside the road's slant.
const std::vector<Point> kTestland2Holders = {{120, 540}, {480, 340}, {560, 120}, {1250, 720},
                                              {870, 650}, {1010, 890}};
// The holder node stands this far below its place ("position_offset").
constexpr int kHolderDrop = 6;

// The tileset every stage map shares: the four ground tiles, then each
// ground tile a build pad covers in part, with its piece of the pad painted
// on, so that the map itself shows where towers go.
class Tileset {
public:
    static constexpr int kColumnsPerRow = 16;

    Tileset() {
        for (int gid = 1; gid <= 4; ++gid) {
            Image tile(kTile, kTile);
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) tile.at(x, y) = tilePixel(gid, x, y);
            }
            tiles_.push_back(tile);
        }
    }

    // The gid of ground tile `base` with pads centred at `centres` (tile
    // pixels, y down; they may lie beyond the tile) painted over it.
    int withPads(int base, const std::vector<std::pair<int, int>>& centres) {
        std::string key = std::to_string(base);
        for (const auto& [x, y] : centres) key += ":" + std::to_string(x) + "," + std::to_string(y);
        const int found = find(key);
        if (found > 0) return found;
        Image tile = tiles_[size_t(base - 1)];
        const Image pad = holder();
        for (const auto& [cx, cy] : centres) {
            for (int y = 0; y < pad.height; ++y) {
                for (int x = 0; x < pad.width; ++x) {
                    const int tx = cx - pad.width / 2 + x, ty = cy - pad.height / 2 + y;
                    const Rgba p = pad.pixels[size_t(y) * pad.width + x];
                    if (tx < 0 || ty < 0 || tx >= kTile || ty >= kTile || p.a <= 0.0) continue;
                    tile.at(tx, ty) = p;
                }
            }
        }
        keys_.push_back(key);
        tiles_.push_back(tile);
        return int(tiles_.size());
    }

    // The gid of ground tile `gid` in stage ground `ground`: the testland's
    // are the first four tiles, and so are every ground's grass and road;
    // another's stones and flowers are painted when first asked for.
    int groundTile(int gid, int ground) {
        if (ground == 0 || gid == kGrass || gid == kRoad) return gid;
        const std::string key = "ground" + std::to_string(ground) + ":" + std::to_string(gid);
        const int found = find(key);
        if (found > 0) return found;
        Image tile(kTile, kTile);
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) tile.at(x, y) = tilePixel(gid, x, y, kGrounds[ground]);
        }
        keys_.push_back(key);
        tiles_.push_back(tile);
        return int(tiles_.size());
    }

    int imageWidth() const { return kTile * std::min<int>(kColumnsPerRow, int(tiles_.size())); }
    int imageHeight() const { return kTile * ((int(tiles_.size()) + kColumnsPerRow - 1) / kColumnsPerRow); }

    void write(const std::string& path) const {
        Image image(imageWidth(), imageHeight());
        for (size_t i = 0; i < tiles_.size(); ++i) {
            const int left = int(i % kColumnsPerRow) * kTile, top = int(i / kColumnsPerRow) * kTile;
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    image.at(left + x, top + y) = tiles_[i].pixels[size_t(y) * kTile + x];
                }
            }
        }
        pixel_art::writePicture(kTool, path, image);
    }

private:
    int find(const std::string& key) const {
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == key) return int(i) + 5;
        }
        return 0;
    }

    std::vector<Image> tiles_;
    std::vector<std::string> keys_;
};

// Stands in the map text for the tileset image's size, known once every
// map has painted its pads.
constexpr const char* kTilesetSize = "@TILESET_SIZE@";

// The tile map over the given roads, with the build spots the stage's level
// data (tools/gen-settings.py) sets out: a started stage shows no holder
// sprite, so a pad is painted under each, and the "holders" group marks
// each place, which stays buildable where a prop reaches over it.
std::string mapXml(Tileset& tileset, const std::vector<std::vector<Point>>& roads,
                   const std::vector<Point>& holders, int ground = 0) {
    const Ground& own = kGrounds[ground];
    // The file's figures are the tileset image's pixels, at the game's scale.
    constexpr int k = png_writer::kPixelsPerPoint;
    const std::string tile = std::to_string(kTile * k);
    std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" "
                      "width=\"27\" height=\"15\" tilewidth=\"" + tile + "\" tileheight=\"" + tile +
                      "\">\n"
                      " <tileset firstgid=\"1\" name=\"testland-tiles\" tilewidth=\"" + tile +
                      "\" tileheight=\"" + tile + "\">\n"
                      "  <image source=\"testland-tiles.png\" " +
                      std::string(kTilesetSize) +
                      "/>\n"
                      " </tileset>\n"
                      " <layer name=\"ground\" width=\"27\" height=\"15\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const double x = column * kTile + kTile / 2.0;
            const double y = kMapHeight - (row * kTile + kTile / 2.0);
            int gid = kGrass;
            bool onRoad = false;
            for (const std::vector<Point>& road : roads) {
                onRoad = onRoad || distanceToRoad(road, x, y) < kRoadHalfWidth;
            }
            if (onRoad) {
                gid = kRoad;
            } else {
                const double s = speckle(column, row, own.salt);
                gid = s < own.stones ? kStones : s < own.stones + own.flowers ? kFlowers : kGrass;
            }
            gid = tileset.groundTile(gid, ground);
            // The pads reaching into this tile, centred in its pixels.
            std::vector<std::pair<int, int>> centres;
            for (const Point& pad : holders) {
                const int cx = int(pad.x) - column * kTile;
                const int cy = int(kMapHeight - pad.y) + kHolderDrop - row * kTile;
                if (cx + kTile / 2 > 0 && cx - kTile / 2 < kTile && cy + kTile / 4 > 0 && cy - kTile / 4 < kTile) {
                    centres.push_back({cx, cy});
                }
            }
            if (!centres.empty()) gid = tileset.withPads(gid, centres);
            tmx += std::to_string(gid);
            if (row + 1 < kRows || column + 1 < kColumns) tmx += ",";
        }
        tmx += "\n";
    }
    tmx += "</data>\n </layer>\n <objectgroup name=\"holders\">\n";
    int id = 1;
    for (const Point& h : holders) {
        // The reader turns the top-down y of the object into the map's y of
        // its lower edge, less its height; the loader's centre adds 1.5
        // heights back.
        const int width = 70, height = 30;
        const int x = int(h.x) - width / 2;
        const int y = int(kMapHeight - h.y) + height / 2;
        tmx += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(x * k) +
               "\" y=\"" + std::to_string(y * k) + "\" width=\"" + std::to_string(width * k) +
               "\" height=\"" + std::to_string(height * k) + "\"/>\n";
    }
    tmx += " </objectgroup>\n</map>\n";
    return tmx;
}

// Every stage's map, then the tileset their pads filled.
void writeMaps(const std::string& directory, const std::vector<Point>& centre) {
    Tileset tileset;
    std::vector<std::pair<std::string, std::string>> maps;
    maps.push_back({"testland_campaign_stage_1", mapXml(tileset, {centre}, kHolders)});
    maps.push_back({"testland_campaign_stage_2", mapXml(tileset, {centre}, kTestland2Holders)});
    maps.push_back({"testland_campaign_stage_3", mapXml(tileset, {centre, bossSecondRoad()}, kHolders)});
    maps.push_back({"wasteland_campaign_stage_1",
                    mapXml(tileset, {lessonRoad()}, kLessonHolders, 1)});
    for (int stage = 2; stage <= kWastelandStages; ++stage) {
        const OwnRoad& own = ownRoadOf(stage);
        maps.push_back({"wasteland_campaign_stage_" + std::to_string(stage),
                        mapXml(tileset, {resample(own.corners)}, own.holders, stage)});
    }
    tileset.write(directory + "maps/testland-tiles.png");
    const std::string size =
        "width=\"" + std::to_string(tileset.imageWidth() * png_writer::kPixelsPerPoint) +
        "\" height=\"" + std::to_string(tileset.imageHeight() * png_writer::kPixelsPerPoint) + "\"";
    for (auto& [name, tmx] : maps) {
        tmx.replace(tmx.find(kTilesetSize), std::string(kTilesetSize).size(), size);
        png_writer::writeFile(kTool, directory + "maps/" + name + ".tmx", tmx.data(), tmx.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: gen-stage BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    const std::vector<Point> centre = laneZero();
    writeMaps(directory, centre);
    writePaths(directory, centre);
    writeBossPaths(directory, centre);

    std::vector<Frame> frames;
    // The grunt, the brute, the soldier and the heroes are the figures every
    // picture of them shows (Figures.h).
    const Rgba gruntHead = figures::kGrunt.head;
    const Rgba bruteBody = figures::kBrute.body, bruteHead = figures::kBrute.head;
    struct Kind {
        const char* name;
        int w, h;
        Rgba body, head;
        const figures::Character* figure = nullptr;
    };
    const Rgba soldierBody = figures::kFootman.body, soldierHead = figures::kFootman.head;
    // The enemies' colours are those of their portraits (Figures.h).
    const Rgba bomberBody = figures::kBomber.body, sapperBody = figures::kSapper.body;
    const Rgba warlordBody = figures::kWarlord.body, warlordHead = figures::kWarlord.head;
    const Rgba ratBody = figures::kRat.body, ratHead = figures::kRat.head;
    const Rgba summonerBody = figures::kSummoner.body, summonerHead = figures::kSummoner.head;
    const Rgba splitterBody = figures::kSplitter.body, splitterHead = figures::kSplitter.head;
    const Rgba burrowerBody = figures::kBurrower.body, chargerBody = figures::kCharger.body;
    const Rgba gliderBody = figures::kGlider.body;
    const Rgba packBody = figures::kPackLeader.body, packHead = figures::kPackLeader.head;
    // The barracks' drones are small steel-blue hoverers.
    const Rgba droneBody{0.55, 0.62, 0.72, 1}, droneHead{0.2, 0.75, 0.9, 1};
    const Rgba shamanBody = figures::kShaman.body, shamanHead = figures::kShaman.head;
    // The necromancer's skeletons are bone white with a grey skull; the
    // pikemen wear green over leather.
    const Rgba skeletonBody{0.88, 0.86, 0.78, 1}, skeletonHead{0.6, 0.6, 0.58, 1};
    const Rgba pikemanBody{0.3, 0.5, 0.25, 1}, pikemanHead{0.78, 0.66, 0.52, 1};
    const Rgba stalkerBody = figures::kStalker.body, stalkerHead = figures::kStalker.head;
    const Rgba markerBody = figures::kMarker.body, markerHead = figures::kMarker.head;
    const Rgba rubbleBody = figures::kRubble.body, rubbleHead = figures::kRubble.head;
    const Rgba recyclerBody = figures::kRecycler.body, recyclerHead = figures::kRecycler.head;
    for (const Kind& kind : {Kind{"grunt", 40, 48, {}, {}, &figures::kGrunt},
                             Kind{"brute", 56, 64, {}, {}, &figures::kBrute},
                             Kind{"soldier", 36, 44, {}, {}, &figures::kFootman},
                             Kind{"bomber", 40, 48, bomberBody, gruntHead},
                             Kind{"sapper", 40, 48, sapperBody, gruntHead},
                             Kind{"warlord", 72, 84, warlordBody, warlordHead},
                             Kind{"rat", 28, 30, ratBody, ratHead},
                             Kind{"summoner", 40, 52, summonerBody, summonerHead},
                             Kind{"splitter", 52, 50, splitterBody, splitterHead},
                             Kind{"splitling", 24, 28, figures::kSplitling.body, figures::kSplitling.head},
                             Kind{"burrower", 40, 48, burrowerBody, gruntHead},
                             Kind{"charger", 44, 50, chargerBody, bruteHead},
                             Kind{"glider", 40, 48, gliderBody, gruntHead},
                             Kind{"packleader", 50, 56, packBody, packHead},
                             Kind{"pup", 24, 22, figures::kPup.body, figures::kPup.head},
                             Kind{"drone", 20, 16, droneBody, droneHead},
                             Kind{"shaman", 40, 52, shamanBody, shamanHead},
                             Kind{"skeleton", 36, 44, skeletonBody, skeletonHead},
                             Kind{"pikeman", 36, 46, pikemanBody, pikemanHead},
                             Kind{"stalker", 40, 48, stalkerBody, stalkerHead},
                             Kind{"marker", 40, 50, markerBody, markerHead},
                             Kind{"chainer", 40, 50, {}, {}, &figures::kChainer},
                             Kind{"captain", 40, 52, {}, {}, &figures::kCaptain},
                             Kind{"rubble", 44, 46, rubbleBody, rubbleHead},
                             Kind{"recycler", 42, 50, recyclerBody, recyclerHead}}) {
        const std::string prefix = kind.name;
        // A figure's idle frames breathe by darkening its body a little.
        auto draw = [&](double bodyShade, double step, double fall) {
            if (kind.figure == nullptr) return creature(kind.w, kind.h, shade(kind.body, bodyShade), kind.head, step, fall);
            figures::Character who = *kind.figure;
            who.body = shade(who.body, bodyShade);
            return figures::body(kind.w, kind.h, who, step, fall);
        };
        const double strides[] = {1.0, 0.0, -1.0, 0.0};
        for (int i = 0; i < 4; ++i) {
            frames.push_back({prefix + "_walk_" + std::string("000") + std::to_string(i + 1) + ".png",
                              draw(1.0, strides[i], 0.0)});
        }
        for (int i = 0; i < 2; ++i) {
            frames.push_back({prefix + "_idle_000" + std::to_string(i + 1) + ".png", draw(1.0 - 0.08 * i, 0.0, 0.0)});
        }
        for (int i = 0; i < 4; ++i) {
            frames.push_back({prefix + "_death_000" + std::to_string(i + 1) + ".png", draw(1.0, 0.0, (i + 1) / 4.0)});
        }
    }
    // The summoner raises its arms to summon: its body stretches up.
    for (int i = 0; i < 2; ++i) {
        frames.push_back({"summoner_summon_000" + std::to_string(i + 1) + ".png",
                          creature(40, 56 + 4 * i, shade(summonerBody, 1.15), summonerHead, 0.0, 0.0)});
    }
    frames.push_back({"summoning_ring.png", summoningRing()});
    // The rubble thing slumps into a stone heap, waits as one, and stands
    // up again; the recycler leans in to draw its prey.
    for (int i = 0; i < 2; ++i) {
        const std::string n = "_000" + std::to_string(i + 1) + ".png";
        frames.push_back({"rubble_petrify" + n, creature(44, 46, shade(rubbleBody, 0.9), rubbleHead, 0.0, 0.4 + 0.3 * i)});
        frames.push_back({"rubble_petrified" + n, creature(44, 46, shade(rubbleBody, 0.75 + 0.05 * i), rubbleHead, 0.0, 0.8)});
        frames.push_back({"rubble_standup" + n, creature(44, 46, rubbleBody, rubbleHead, 0.0, 0.6 - 0.3 * i)});
        frames.push_back({"recycler_consume" + n,
                          creature(46 + 2 * i, 48, shade(recyclerBody, 1.1 + 0.1 * i), recyclerHead, i ? 1.0 : -1.0, 0.0)});
    }
    frames.push_back({"shaman_aura.png", hasteAura()});
    frames.push_back({"soldier_mark.png", soldierMark()});
    // The stalker's strike: it lunges low. A soldier that teleports fades
    // to a ghost of itself and back.
    for (int i = 0; i < 2; ++i) {
        const std::string n = "_000" + std::to_string(i + 1) + ".png";
        frames.push_back({"stalker_strike" + n, creature(44 + 4 * i, 44 - 4 * i, shade(stalkerBody, 1.4), stalkerHead,
                                                         i ? -1.0 : 1.0, 0.0)});
        const double out = 0.6 - 0.3 * i, in = 0.3 + 0.3 * i;
        frames.push_back({"soldier_teleportOut" + n,
                          creature(36, 44, Rgba{soldierBody.r, soldierBody.g, soldierBody.b, out},
                                   Rgba{soldierHead.r, soldierHead.g, soldierHead.b, out}, 0.0, 0.0)});
        frames.push_back({"soldier_teleportIn" + n,
                          creature(36, 44, Rgba{soldierBody.r, soldierBody.g, soldierBody.b, in},
                                   Rgba{soldierHead.r, soldierHead.g, soldierHead.b, in}, 0.0, 0.0)});
    }
    // The rager's transformed look: a brute swelling and turning bright red.
    for (int i = 0; i < 4; ++i) {
        const Rgba rage{0.85 + 0.03 * i, 0.12, 0.08, 1};
        frames.push_back({"rager_rage_000" + std::to_string(i + 1) + ".png",
                          creature(56 + 2 * i, 64 + 2 * i, rage, bruteHead, 0.0, 0.0)});
    }
    // The brute tires when its shield breaks: it bends low, pants, stands up.
    const double slumps[][2] = {{0.4, 0.8}, {1.0, 0.9}, {0.7, 0.3}};
    const char* phases[] = {"toTired", "tired", "toIdle"};
    for (int phase = 0; phase < 3; ++phase) {
        for (int i = 0; i < 2; ++i) {
            frames.push_back({std::string("brute_") + phases[phase] + "_000" + std::to_string(i + 1) + ".png",
                              slumped(56, 64, bruteBody, bruteHead, slumps[phase][i])});
        }
    }
    // Digging in and out, charging, taking off, gliding and landing, and a
    // soldier's jet-pack jump.
    for (int i = 0; i < 2; ++i) {
        const std::string n = "_000" + std::to_string(i + 1) + ".png";
        frames.push_back({"burrower_buriedIn" + n, burrowing(40, 48, burrowerBody, gruntHead, 0.5 + 0.5 * i)});
        frames.push_back({"burrower_buriedOut" + n, burrowing(40, 48, burrowerBody, gruntHead, 1.0 - 0.5 * i)});
        frames.push_back({"charger_chargeStart" + n, charging(44, 50, chargerBody, bruteHead, 0.0)});
        frames.push_back({"charger_chargeWalk" + n, charging(44, 50, chargerBody, bruteHead, i ? -1.0 : 1.0)});
        frames.push_back({"glider_flyInit" + n, winged(40, 48, gliderBody, gruntHead, 0.5 * (i + 1), 0.0)});
        frames.push_back({"glider_flyWalk" + n, winged(40, 48, gliderBody, gruntHead, i ? 0.6 : 1.0, 0.0)});
        frames.push_back({"glider_flyEnd" + n, winged(40, 48, gliderBody, gruntHead, 1.0 - 0.5 * i, 0.0)});
        frames.push_back({"glider_flyDeath" + n, winged(40, 48, gliderBody, gruntHead, 1.0, 0.5 * (i + 1))});
        frames.push_back({"soldier_jump" + n, jetpacker(36, 44, soldierBody, soldierHead, i ? 0.6 : 1.0)});
    }
    // The bat beats its wings as it flies, holds them half raised while it
    // hovers and drops folded when it dies.
    frames.push_back({"bat_walk_0001.png", bat(44, 36, 1.0, 0.0)});
    frames.push_back({"bat_walk_0002.png", bat(44, 36, 0.2, 0.0)});
    frames.push_back({"bat_idle_0001.png", bat(44, 36, 0.6, 0.0)});
    frames.push_back({"bat_death_0001.png", bat(44, 36, 0.6, 1.0)});
    // Aster, a winged hunter in violet: it flaps while it hovers, beats hard
    // through the eight frames of its bite and settles in six.
    auto aster = [](double bodyShade, double spread, double fall) {
        figures::Character who = figures::kAster;
        who.body = shade(who.body, bodyShade);
        return figures::body(40, 48, who, 0.0, fall, spread);
    };
    for (int i = 0; i < 2; ++i) {
        const std::string n = "_000" + std::to_string(i + 1) + ".png";
        frames.push_back({"aster_idle" + n, aster(1.0, i ? 0.6 : 1.0, 0.0)});
        frames.push_back({"aster_death" + n, aster(1.0, 1.0, 0.5 * (i + 1))});
        frames.push_back({"aster_biteStart" + n, aster(1.0, 0.3 + 0.3 * i, 0.0)});
    }
    for (int i = 0; i < 8; ++i) {
        frames.push_back({"aster_bite_000" + std::to_string(i + 1) + ".png",
                          aster(1.0 + 0.05 * (i % 2), (i % 2) ? 0.2 : 1.0, 0.0)});
    }
    for (int i = 0; i < 6; ++i) {
        frames.push_back({"aster_biteEnd_000" + std::to_string(i + 1) + ".png", aster(1.0, 0.4 + 0.1 * i, 0.0)});
    }
    // The chain hero's throw: it winds up, swings and holds while the
    // chain flies and pulls (24 frames, 0.8 s).
    for (int i = 0; i < 24; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "chainer_throw_%04d.png", i + 1);
        const double swing = i < 8 ? i / 8.0 : (i < 12 ? 1.0 - (i - 8) / 4.0 : 0.0);
        figures::Character chainer = figures::kChainer;
        chainer.body = shade(chainer.body, 1.0 + 0.15 * swing);
        frames.push_back({name, figures::body(40, 50, chainer, swing, 0.0)});
    }
    frames.push_back({"soldier_jumpStart_0001.png", jetpacker(36, 44, soldierBody, soldierHead, 0.3)});
    frames.push_back({"soldier_jumpEnd_0001.png", jetpacker(36, 44, soldierBody, soldierHead, 0.0)});
    frames.push_back({"unit_shadow.png", unitShadow()});
    frames.push_back({"jetpack_puff.png", exhaustPuff()});
    frames.push_back({"burrow_hole.png", burrowHole()});
    frames.push_back({"brute_shield.png", shieldGlow()});
    frames.push_back({"drop_shadow.png", dropShadow()});
    frames.push_back({"taunt_bubble.png", speechBubble()});
    frames.push_back({"taunt_bubble_arrow.png", speechArrow()});
    frames.push_back({"tower_holder.png", holder()});
    frames.push_back({"tower_holder_blocked.png", blockedHolder()});
    // The archer tower under the red roof its card shows.
    frames.push_back({"archer_tower.png", towerBody(72, 90, figures::kArcherStone, figures::kArcherRoof)});
    frames.push_back({"archer_tower_2.png", towerBody(80, 100, Rgba{0.66, 0.62, 0.54, 1},
                                                      Rgba{0.25, 0.45, 0.7, 1})});
    frames.push_back({"barracks_tower.png", towerBody(88, 80, Rgba{0.55, 0.45, 0.35, 1},
                                                      Rgba{0.65, 0.2, 0.15, 1})});
    frames.push_back({"garrison_tower.png", towerBody(88, 84, Rgba{0.5, 0.5, 0.42, 1},
                                                      Rgba{0.2, 0.3, 0.6, 1})});
    frames.push_back({"rat_tower.png", towerBody(76, 84, Rgba{0.45, 0.4, 0.38, 1},
                                                 Rgba{0.85, 0.6, 0.6, 1})});
    frames.push_back({"house_tower.png", towerBody(80, 76, Rgba{0.4, 0.33, 0.28, 1},
                                                   Rgba{0.3, 0.2, 0.35, 1})});
    pushGateTowerFrames(frames, "barracks", barracksBuild, barracksDoor);
    frames.push_back({"buildbar_bg.png", buildBar(true)});
    frames.push_back({"buildbar.png", buildBar(false)});
    for (const bool down : {true, false}) {
        const std::string facing = down ? "down" : "up";
        frames.push_back({"archer_idle_" + facing + "_0001.png", archer(down, 0.0)});
        frames.push_back({"archer_shoot_" + facing + "_0001.png", archer(down, 0.5)});
        frames.push_back({"archer_shoot_" + facing + "_0002.png", archer(down, 1.0)});
    }
    frames.push_back({"arrow_0001.png", arrow()});
    frames.push_back({"outpost_tower.png", outpost(0.0)});
    pushGateTowerFrames(
        frames, "outpost", [](int step) { return outpost(0.0, step / 4.0 - 0.01); },
        [](double open) { return outpost(open); });
    frames.push_back({"sniper_tower.png", sniperTower()});
    frames.push_back({"machinegunner_tower.png", machineGunnerTower()});
    frames.push_back({"firetruck_tower.png", fireTruckTower()});
    for (const bool down : {true, false}) {
        const std::string facing = down ? "down" : "up";
        frames.push_back({"machinegunner_idle_" + facing + "_0001.png", machineGunner(down, 0.0)});
        frames.push_back({"machinegunner_shoot_" + facing + "_0001.png", machineGunner(down, 0.5)});
        frames.push_back({"machinegunner_shoot_" + facing + "_0002.png", machineGunner(down, 1.0)});
        frames.push_back({"firetrucker_idle_" + facing + "_0001.png", hoseMan(down, 0.0)});
        frames.push_back({"firetrucker_shoot_" + facing + "_0001.png", hoseMan(down, 0.5)});
        frames.push_back({"firetrucker_shoot_" + facing + "_0002.png", hoseMan(down, 1.0)});
        frames.push_back({"sniper_idle_" + facing + "_0001.png", sniper(down, 0.0)});
        frames.push_back({"sniper_shoot_" + facing + "_0001.png", sniper(down, 0.5)});
        frames.push_back({"sniper_shoot_" + facing + "_0002.png", sniper(down, 1.0)});
    }
    frames.push_back({"quake_tower.png", towerBody(84, 78, Rgba{0.5, 0.47, 0.44, 1},
                                                   Rgba{0.42, 0.3, 0.2, 1})});
    for (const bool down : {true, false}) {
        const std::string facing = down ? "down" : "up";
        frames.push_back({"quaker_idle_" + facing + "_0001.png", quaker(down, 0.0)});
        frames.push_back({"quaker_shoot_" + facing + "_0001.png", quaker(down, 0.5)});
        frames.push_back({"quaker_shoot_" + facing + "_0002.png", quaker(down, 1.0)});
    }
    frames.push_back({"quake_crater.png", crater()});
    frames.push_back({"crack_decal.png", crackDecal()});
    frames.push_back({"quake_flash.png", flash()});
    frames.push_back({"necromancer_tower.png", necromancerTower(false)});
    frames.push_back({"necromancer_tower_2.png", necromancerTower(true)});
    frames.push_back({"pike_tower.png", pikeTower()});
    frames.push_back({"miasma_mist.png", miasmaMist()});
    frames.push_back({"miasma_bubbles.png", miasmaBubbles()});
    frames.push_back({"ray_tower.png", towerBody(70, 96, Rgba{0.3, 0.26, 0.36, 1},
                                                 Rgba{0.55, 0.2, 0.85, 1})});
    frames.push_back({"beam_ray.png", beamRay()});
    frames.push_back({"beam_sparkles_0001.png", beamSparkles(0.6)});
    frames.push_back({"beam_sparkles_0002.png", beamSparkles(1.0)});
    frames.push_back({"storm_tower.png", towerBody(80, 92, Rgba{0.4, 0.44, 0.5, 1},
                                                   Rgba{0.25, 0.35, 0.6, 1})});
    frames.push_back({"storm_bolt.png", stormBolt()});
    frames.push_back({"storm_scorch.png", stormScorch()});
    pixel_art::writeSheet(kTool, directory, "testland-units", frames);
    return 0;
}
