// Writes the sprite sheet of the stage's effects into the bundle:
//   sprites/testland-effects.png, sprites/testland-effects.plist: the blood
//     splats a dying unit leaves (red and dark, by the unit's blood type),
//     a blood splash, the four frames of an explosion, a puff of smoke, a
//     soft glow, the four frames of a burning floor, a falling rock and the
//     shadow it casts, a cluster bomb, a falling ball of fire, a powder
//     keg, an explosive drone and the puff of its trail, a road mine and the scorch it leaves, a spike trap, the
//     four frames of a camp fire, a portal's opening, loop and closing,
//     the four frames of a hero's smoke cloud, and a hero's chain (two
//     frames flying out, two with its hook closing).
// The explosion's animation file (explosion_animations.plist) and the
// effects' records in commons_settings.plist come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-effects.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-effects
//   && /tmp/gen-effects bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-effects";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;

// A splat on the ground: a flat blot with droplets thrown around it.
Image bloodSplat(Rgba colour, int salt) {
    Image image(36, 20);
    image.ellipse(18, 10, 11, 6, colour);
    image.ellipse(13, 9, 6, 4, shade(colour, 0.8));
    for (int i = 0; i < 7; ++i) {
        const double angle = i * 0.9 + pixel_art::speckle(i, salt, 3) * 0.6;
        const double reach = 12.0 + pixel_art::speckle(i, salt, 5) * 4.0;
        const double radius = 1.2 + pixel_art::speckle(i, salt, 7) * 1.6;
        image.ellipse(18 + std::cos(angle) * reach, 10 + std::sin(angle) * reach * 0.5, radius,
                      radius * 0.7, colour);
    }
    return image;
}

// A splash in the air: drops flying out of a dark centre.
Image bloodSplash() {
    Image image(28, 28);
    const Rgba red{0.7, 0.05, 0.05, 1};
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 0.785;
        image.ellipse(14 + std::cos(angle) * 9, 14 + std::sin(angle) * 9, 2.4, 2.4, red);
    }
    image.ellipse(14, 14, 6, 6, shade(red, 0.75));
    return image;
}

// One frame of an explosion: a fireball that swells and darkens into smoke
// over `step` from 0 to 1.
Image explosion(double step) {
    Image image(48, 48);
    const double outer = 8.0 + 14.0 * step;
    const Rgba fire{1.0, 0.55 - 0.3 * step, 0.1, 1};
    const Rgba smoke{0.35, 0.3, 0.28, 1};
    image.ellipse(24, 24, outer, outer, step > 0.6 ? smoke : fire);
    image.ellipse(24, 24, outer * 0.7, outer * 0.7, step > 0.6 ? shade(smoke, 1.3) : fire);
    if (step < 0.9) {
        image.ellipse(24, 24, outer * 0.4, outer * 0.4, Rgba{1.0, 0.95, 0.6, 1});
    }
    return image;
}

// A grey puff, lighter at its top, with a speckled rim.
Image smokePuff() {
    Image image(32, 32);
    const Rgba grey{0.62, 0.6, 0.58, 1};
    image.fill(grey, [](double x, double y) {
        const double dx = (x - 16) / 14, dy = (y - 16) / 13;
        return dx * dx + dy * dy <= 1.0 - 0.25 * pixel_art::speckle(int(x), int(y), 11);
    });
    image.ellipse(13, 12, 7, 5, shade(grey, 1.25));
    return image;
}

// A round glow in rings of fading warmth.
Image glow() {
    Image image(32, 32);
    for (int ring = 0; ring < 4; ++ring) {
        const double radius = 15.0 - ring * 3.5;
        image.ellipse(16, 16, radius, radius, Rgba{1.0, 0.9, 0.5, 0.3 + 0.2 * ring});
    }
    return image;
}

// One frame of a burning floor: a dark scorched disc under flames whose
// tongues shift with `step` from 0 to 1.
Image burningFloor(double step) {
    Image image(64, 40);
    image.ellipse(32, 22, 30, 16, Rgba{0.25, 0.12, 0.06, 0.85});
    image.ellipse(32, 22, 24, 12, Rgba{0.55, 0.18, 0.04, 0.9});
    for (int i = 0; i < 6; ++i) {
        const double phase = step * 6.283 + i * 1.7;
        const double x = 12 + i * 8;
        const double height = 6 + 4 * (0.5 + 0.5 * std::sin(phase));
        image.triangle(x - 4, 24, x + 4, 24, x + std::sin(phase) * 2, 24 - height,
                       Rgba{1.0, 0.5 + 0.2 * std::cos(phase), 0.1, 1});
        image.ellipse(x, 22, 2.5, 1.8, Rgba{1.0, 0.9, 0.45, 1});
    }
    return image;
}

// A grey boulder with a lit top and a few cracks.
Image rock() {
    Image image(30, 26);
    const Rgba stone{0.45, 0.42, 0.4, 1};
    image.ellipse(15, 14, 13, 11, shade(stone, 0.7));
    image.ellipse(14, 12, 11, 9, stone);
    image.ellipse(11, 9, 5, 3, shade(stone, 1.35));
    image.rect(17, 12, 5, 1, shade(stone, 0.55));
    image.rect(9, 16, 4, 1, shade(stone, 0.55));
    return image;
}

// The soft dark oval a falling thing casts before it lands.
// A round black bomb with a brass band and a lit fuse.
Image clusterBomb() {
    Image image(22, 26);
    image.ellipse(11, 16, 9, 9, Rgba{0.12, 0.12, 0.14, 1});
    image.ellipse(8, 13, 3, 2.5, Rgba{0.4, 0.4, 0.45, 1});
    image.rect(2, 15, 18, 2, Rgba{0.75, 0.6, 0.25, 1});
    image.rect(10, 3, 2, 5, Rgba{0.5, 0.35, 0.2, 1});
    image.ellipse(11, 3, 2.5, 2.5, Rgba{1.0, 0.75, 0.2, 1});
    return image;
}

// A ball of fire falling from the sky, its flames streaming up behind it.
Image fireDrop() {
    Image image(26, 40);
    image.triangle(3, 26, 23, 26, 13, 1, Rgba{1.0, 0.45, 0.08, 0.85});
    image.triangle(7, 27, 19, 27, 13, 9, Rgba{1.0, 0.75, 0.2, 0.95});
    image.ellipse(13, 29, 9, 9, Rgba{0.95, 0.3, 0.05, 1});
    image.ellipse(13, 30, 5.5, 5.5, Rgba{1.0, 0.85, 0.35, 1});
    return image;
}

// A wooden powder keg with iron hoops and a burning fuse.
Image kegDrop() {
    Image image(26, 32);
    const Rgba wood{0.55, 0.33, 0.16, 1};
    image.ellipse(13, 19, 10, 12, wood);
    image.ellipse(10, 17, 3, 8, shade(wood, 1.3));
    for (double y : {11.0, 27.0}) image.rect(4, int(y), 18, 2, Rgba{0.3, 0.3, 0.32, 1});
    image.rect(12, 2, 2, 6, Rgba{0.5, 0.35, 0.2, 1});
    image.ellipse(13, 2.5, 2.5, 2.5, Rgba{1.0, 0.75, 0.2, 1});
    return image;
}

// A small quad-rotor drone with a red warhead under its body.
Image drone() {
    Image image(36, 24);
    const Rgba body{0.3, 0.33, 0.38, 1};
    image.rect(4, 6, 28, 2, shade(body, 0.8));
    for (double x : {5.0, 31.0}) image.ellipse(x, 5, 5, 1.5, Rgba{0.75, 0.8, 0.85, 0.8});
    image.ellipse(18, 11, 8, 5, body);
    image.ellipse(16, 9, 3, 2, shade(body, 1.5));
    image.ellipse(18, 17, 4, 3.5, Rgba{0.8, 0.12, 0.1, 1});
    return image;
}

// A faint blue-grey wisp the drone leaves behind.
Image trailPuff() {
    Image image(14, 14);
    image.ellipse(7, 7, 6, 6, Rgba{0.7, 0.75, 0.8, 0.45});
    image.ellipse(6, 6, 3, 3, Rgba{0.85, 0.88, 0.92, 0.6});
    return image;
}

// A flat iron mine half dug into the road, with a red trigger knob.
Image roadMine() {
    Image image(30, 18);
    const Rgba iron{0.32, 0.3, 0.28, 1};
    image.ellipse(15, 11, 13, 6, shade(iron, 0.6));
    image.ellipse(15, 9, 11, 5, iron);
    image.ellipse(12, 8, 4, 2, shade(iron, 1.4));
    image.ellipse(15, 6, 2.5, 2, Rgba{0.85, 0.15, 0.1, 1});
    return image;
}

// The burnt ring a mine leaves on the ground.
Image mineScorch() {
    Image image(44, 24);
    image.ellipse(22, 12, 20, 10, Rgba{0.1, 0.08, 0.06, 0.55});
    image.ellipse(22, 12, 12, 6, Rgba{0.05, 0.04, 0.03, 0.75});
    return image;
}

// Steel jaws open on the ground.
Image spikeTrap() {
    Image image(30, 20);
    const Rgba steel{0.62, 0.64, 0.68, 1};
    image.ellipse(15, 12, 13, 6, shade(steel, 0.5));
    for (int i = 0; i < 6; ++i) {
        const double x = 5 + i * 4;
        image.triangle(x - 2, 12, x + 2, 12, x, 3, steel);
    }
    image.rect(3, 12, 24, 2, shade(steel, 0.7));
    return image;
}

// One frame of a camp fire: logs under flames that flicker over `step`.
Image campFire(double step) {
    Image image(36, 40);
    const Rgba wood{0.4, 0.24, 0.12, 1};
    image.rect(6, 32, 24, 4, wood);
    image.rect(10, 29, 16, 4, shade(wood, 0.8));
    for (int i = 0; i < 3; ++i) {
        const double phase = step * 6.283 + i * 2.1;
        const double x = 12 + i * 6;
        const double height = 14 + 6 * (0.5 + 0.5 * std::sin(phase));
        image.triangle(x - 6, 31, x + 6, 31, x + std::sin(phase) * 2, 31 - height,
                       Rgba{1.0, 0.45 + 0.15 * std::cos(phase), 0.08, 1});
        image.triangle(x - 3, 31, x + 3, 31, x, 31 - height * 0.6, Rgba{1.0, 0.85, 0.35, 1});
    }
    return image;
}

// A violet ring of the portal, opened by `size` from 0 to 1, its swirl
// turned by `turn`.
Image portal(double size, double turn) {
    Image image(64, 40);
    const double rx = 4 + 26 * size;
    const double ry = 2 + 14 * size;
    image.ellipse(32, 20, rx, ry, Rgba{0.35, 0.1, 0.55, 0.9});
    image.ellipse(32, 20, rx * 0.75, ry * 0.75, Rgba{0.12, 0.02, 0.2, 1});
    for (int i = 0; i < 4; ++i) {
        const double angle = turn * 6.283 + i * 1.571;
        image.ellipse(32 + std::cos(angle) * rx * 0.5, 20 + std::sin(angle) * ry * 0.5,
                      2 + 2 * size, 1.5 + size, Rgba{0.8, 0.55, 1.0, 0.85});
    }
    return image;
}

// A smoke cloud that swells and thins: three puffs side by side, growing
// with `step` while their grey fades.
Image smokeCloud(double step) {
    Image image(72, 48);
    const double alpha = 0.9 - 0.5 * step;
    const Rgba grey{0.55, 0.55, 0.57, alpha};
    const double grow = 0.6 + 0.4 * step;
    for (int i = 0; i < 3; ++i) {
        const double cx = 18.0 + 18.0 * i, cy = 28.0 - 6.0 * (i % 2);
        image.fill(grey, [&](double x, double y) {
            const double dx = (x - cx) / (14.0 * grow), dy = (y - cy) / (12.0 * grow);
            return dx * dx + dy * dy <= 1.0 - 0.2 * pixel_art::speckle(int(x), int(y), 13 + i);
        });
    }
    image.ellipse(30, 20, 9 * grow, 6 * grow, shade(grey, 1.2));
    return image;
}

// A chain of links along the frame, the links shifted by `phase`; with
// `hook`, a hook at the far end, closing as `hook` grows.
Image chain(int phase, double hook) {
    Image image(115, 12);
    const Rgba steel{0.55, 0.57, 0.62, 1};
    for (int x = 2 + 3 * phase; x + 6 < 115 - (hook > 0 ? 12 : 0); x += 8) {
        image.ring(x + 3.0, 6.0, 3.5, 1.8, (x / 8) % 2 ? steel : shade(steel, 0.8));
    }
    if (hook > 0) {
        image.ring(107.0, 6.0, 6.0, 3.5, shade(steel, 1.1));
        image.rect(107.0 - 6.0 * (1.0 - hook), 0.0, 8.0 * (1.0 - hook), 6.0, Rgba{0, 0, 0, 0});
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    frames.push_back({"decal_blood_red.png", bloodSplat(Rgba{0.55, 0.04, 0.04, 1}, 1)});
    frames.push_back({"decal_blood_dark.png", bloodSplat(Rgba{0.3, 0.05, 0.08, 1}, 2)});
    frames.push_back({"fx_blood_splash.png", bloodSplash()});
    for (int i = 0; i < 4; ++i) {
        frames.push_back(
            {"explosion_run_000" + std::to_string(i + 1) + ".png", explosion(i / 3.0)});
    }
    frames.push_back({"smoke_puff.png", smokePuff()});
    frames.push_back({"effect_glow.png", glow()});
    for (int i = 0; i < 4; ++i) {
        frames.push_back(
            {"burning_floor_run_000" + std::to_string(i + 1) + ".png", burningFloor(i / 4.0)});
    }
    frames.push_back({"rock_drop.png", rock()});
    frames.push_back({"cluster_bomb.png", clusterBomb()});
    frames.push_back({"fire_drop.png", fireDrop()});
    frames.push_back({"keg_drop.png", kegDrop()});
    frames.push_back({"explosive_drone.png", drone()});
    frames.push_back({"drone_trail.png", trailPuff()});
    frames.push_back({"road_mine.png", roadMine()});
    frames.push_back({"road_mine_scorch.png", mineScorch()});
    frames.push_back({"spike_trap.png", spikeTrap()});
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"camp_fire_run_000" + n + ".png", campFire(i / 4.0)});
        frames.push_back({"teleport_portal_run_000" + n + ".png", portal(1.0, i / 4.0)});
    }
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"teleport_portal_start_000" + n + ".png", portal((i + 1) / 4.0, 0.0)});
        frames.push_back({"teleport_portal_end_000" + n + ".png", portal((3 - i) / 4.0, 0.0)});
    }
    for (int i = 0; i < 4; ++i) {
        frames.push_back({"dallas_smoke_run_000" + std::to_string(i + 1) + ".png", smokeCloud(i / 3.0)});
    }
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"chainer_chain_run_000" + n + ".png", chain(i, 0.0)});
        frames.push_back({"chainer_chain_hook_000" + n + ".png", chain(i, 0.5 + 0.5 * i)});
    }
    pixel_art::writeSheet(kTool, directory, "testland-effects", frames);
    return 0;
}
