// Writes the sprite sheet of the stage's effects into the bundle:
//   GV4/Sprites/HD/testland-effects.png, GV4/Sprites/HD/testland-effects.plist: the blood
//     splats a dying unit leaves (red and dark, by the unit's blood type),
//     a blood splash, the four frames of an explosion, a puff of smoke, a
//     soft glow, the four frames of a burning floor, a falling rock and the
//     shadow it casts, a cluster bomb, a falling ball of fire, a powder
//     keg, an explosive drone and the puff of its trail, a road mine and the scorch it leaves, a spike trap, the
//     four frames of a camp fire, a portal's opening, loop and closing,
//     the four frames of a hero's smoke cloud, and a hero's chain (two
//     frames flying out, two with its hook closing), the machine gunner's
//     burst (four frames of a ripple on the ground and the glow over the
//     tower), the spider nest's mother (arriving down her thread, laying
//     toward three sides, leaving), and the snow golem's plane, its bomb, the
//     four frames of the bomb's icy burst and the edge alert (badge and
//     arrow) that warns of the plane, and the olive plane of the command
//     centre's air strike.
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

// One frame of the ripple under a machine gunner's burst: two rings on the
// ground swelling outward and fading with `step` from 0 to 1.
Image gunnerRipple(double step) {
    Image image(96, 48);
    for (int wave = 0; wave < 2; ++wave) {
        const double grow = std::fmod(step + wave * 0.5, 1.0);
        const double rx = 12.0 + 34.0 * grow, ry = rx * 0.45;
        // A flat ring: inside the outer ellipse, outside one 3 points in.
        image.fill(Rgba{1.0, 0.75, 0.25, 0.85 * (1.0 - grow)}, [&](double x, double y) {
            const double ox = (x - 48) / rx, oy = (y - 24) / ry;
            const double ix = (x - 48) / (rx - 3.0), iy = (y - 24) / (ry - 3.0);
            return ox * ox + oy * oy <= 1.0 && ix * ix + iy * iy > 1.0;
        });
    }
    return image;
}

// The hot glow over a machine gunner while it fires its burst.
Image gunnerGlow() {
    Image image(48, 48);
    for (int ring = 0; ring < 5; ++ring) {
        const double radius = 23.0 - ring * 4.0;
        image.ellipse(24, 24, radius, radius, Rgba{1.0, 0.55 + 0.08 * ring, 0.15, 0.2 + 0.15 * ring});
    }
    return image;
}

// The nest's mother spider, her body `drop` points down from the top of the
// frame on her thread (0 = hanging in place), her abdomen swollen by
// `swell` and leaning toward `lean` (-1 left, 1 right) as she lays.
Image motherSpider(double drop, double swell, double lean) {
    Image image(64, 72);
    const Rgba body{0.22, 0.12, 0.26, 1};
    const double cy = 40.0 + drop;
    image.rect(31, 0, 2, cy - 10.0 > 0 ? cy - 10.0 : 0, Rgba{0.9, 0.9, 0.95, 0.7});
    for (int side = -1; side <= 1; side += 2) {
        for (int leg = 0; leg < 4; ++leg) {
            const double reach = 16.0 + 3.0 * (leg % 2);
            const double y = cy - 6.0 + leg * 4.0;
            image.triangle(32, y, 32 + side * reach, y - 6.0 + leg * 3.0, 32 + side * reach, y - 4.0 + leg * 3.0,
                           shade(body, 0.8));
        }
    }
    image.ellipse(32 + lean * 4.0, cy + 8.0, 11.0 + 3.0 * swell, 10.0 + 3.0 * swell, body);
    image.ellipse(32 + lean * 4.0, cy + 8.0, 4.0, 5.0, Rgba{0.75, 0.15, 0.2, 1});
    image.ellipse(32, cy - 6.0, 7, 6, shade(body, 1.3));
    image.ellipse(29, cy - 8.0, 1.5, 1.5, Rgba{1.0, 0.3, 0.3, 1});
    image.ellipse(35, cy - 8.0, 1.5, 1.5, Rgba{1.0, 0.3, 0.3, 1});
    return image;
}

// A plane seen from above, its nose to the right: a fuselage in `hull`,
// wings and tail a shade darker, the canopy in `canopy`.
Image plane(Rgba hull, Rgba canopy) {
    Image image(96, 40);
    image.rect(38, 2, 14, 36, shade(hull, 0.85));
    image.rect(78, 12, 8, 16, shade(hull, 0.85));
    image.ellipse(48, 20, 40, 7, hull);
    image.ellipse(84, 20, 6, 5, canopy);
    image.ellipse(18, 20, 4, 12, Rgba{0.6, 0.65, 0.7, 0.6});
    return image;
}

// The snow golem's bomb: a frosted shell with blue fins.
Image snowGolemBomb() {
    Image image(20, 30);
    image.triangle(3, 4, 17, 4, 10, 12, Rgba{0.3, 0.5, 0.85, 1});
    image.ellipse(10, 19, 8, 10, Rgba{0.82, 0.9, 1.0, 1});
    image.ellipse(7, 16, 3, 4, Rgba{1, 1, 1, 1});
    return image;
}

// One frame of the snow golem bomb's burst: shards of ice and a white
// cloud that swell and thin over `step` from 0 to 1.
Image iceBurst(double step) {
    Image image(56, 56);
    const double outer = 8.0 + 18.0 * step;
    image.ellipse(28, 28, outer, outer * 0.8, Rgba{0.85, 0.93, 1.0, 0.9 - 0.5 * step});
    for (int i = 0; i < 6; ++i) {
        const double angle = i * 1.047 + 0.3;
        const double tipX = 28 + std::cos(angle) * (outer + 4), tipY = 28 + std::sin(angle) * (outer + 4);
        image.triangle(28 + std::cos(angle + 0.3) * outer * 0.5, 28 + std::sin(angle + 0.3) * outer * 0.5,
                       28 + std::cos(angle - 0.3) * outer * 0.5, 28 + std::sin(angle - 0.3) * outer * 0.5,
                       tipX, tipY, Rgba{0.45, 0.7, 1.0, 1.0 - 0.6 * step});
    }
    image.ellipse(28, 28, outer * 0.4, outer * 0.35, Rgba{1, 1, 1, 1.0 - step});
    return image;
}

// The edge alert of the snow golem's coming plane: a frosty badge with the
// golem's face, and the arrow (pointing right) that turns toward it.
Image golemAlert() {
    Image image(56, 56);
    image.ellipse(28, 28, 26, 26, Rgba{0.15, 0.3, 0.55, 1});
    image.ellipse(28, 28, 22, 22, Rgba{0.8, 0.9, 1.0, 1});
    image.ellipse(28, 31, 13, 14, Rgba{0.95, 0.97, 1.0, 1});
    image.ellipse(23, 27, 2.5, 2.5, Rgba{0.1, 0.2, 0.4, 1});
    image.ellipse(33, 27, 2.5, 2.5, Rgba{0.1, 0.2, 0.4, 1});
    image.rect(22, 36, 12, 2, Rgba{0.1, 0.2, 0.4, 1});
    return image;
}

Image golemAlertArrow() {
    Image image(24, 24);
    image.triangle(4, 3, 4, 21, 22, 12, Rgba{0.15, 0.3, 0.55, 1});
    image.triangle(7, 8, 7, 16, 16, 12, Rgba{0.8, 0.9, 1.0, 1});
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
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({"machinegunner_ripple_fx_run_000" + n + ".png", gunnerRipple(i / 4.0)});
        frames.push_back({"snow_golem_bomb_explotion_run_000" + n + ".png", iceBurst(i / 3.0)});
    }
    frames.push_back({"machinegunner_glow_fx.png", gunnerGlow()});
    frames.push_back({"snow_golem_plane.png", plane(Rgba{0.78, 0.86, 0.95, 1}, Rgba{0.35, 0.55, 0.8, 1})});
    // The command centre's planes that cross the stage on an air strike.
    frames.push_back({"asst_command_center_plane.png", plane(Rgba{0.42, 0.48, 0.36, 1}, Rgba{0.2, 0.25, 0.3, 1})});
    frames.push_back({"snow_golem_bomb.png", snowGolemBomb()});
    frames.push_back({"wavealert_golem.png", golemAlert()});
    frames.push_back({"golemalert_arrow.png", golemAlertArrow()});
    // The mother comes down her thread, swells and leans toward the egg she
    // lays, and climbs back up.
    const std::string mother = "special_spider_tower_motherspider_";
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        frames.push_back({mother + "spawn_000" + n + ".png", motherSpider(-30.0 + 15.0 * i, 0.0, 0.0)});
        frames.push_back({mother + "out_000" + n + ".png", motherSpider(-15.0 * (i + 1), 0.0, 0.0)});
        const double swell = i == 1 ? 1.0 : 0.4;
        frames.push_back({mother + "layFrontLeft_000" + n + ".png", motherSpider(0.0, swell, -1.0)});
        frames.push_back({mother + "layFrontRight_000" + n + ".png", motherSpider(0.0, swell, 1.0)});
        frames.push_back({mother + "layBackLeft_000" + n + ".png", motherSpider(-4.0, swell, -1.0)});
    }
    pixel_art::writeSheet(kTool, directory, "testland-effects", frames);
    return 0;
}
