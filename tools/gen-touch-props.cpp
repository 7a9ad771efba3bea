// Writes the art of the stage props the player taps into the bundle:
//   GV4/Sprites/HD/touch-props.png, GV4/Sprites/HD/touch-props.plist: a gold chest that
//     bounces as it lands, a crate that wobbles when tapped and bursts at
//     the end, a mole that pops out of its hole (hit and missed), a barrel
//     that warms up and blows steam, a lamp of three stages, the memory
//     game's pad with its light and fail overlays, the assembly line's
//     frames, its lights and the tutorial hand's pictures, and the guest
//     character's spot.
//   animations/factorylights_animations.plist,
//   animations/tutorial_hand_animations.plist,
//   animations/warm_barrel_animations.plist: the skeletons of the assembly
//     line's lights, of the pointing hand and of the warm-up barrel.
// The frame animation files and the props' records in commons_settings.plist
// come from tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-touch-props.cpp $(pkg-config --cflags --libs libpng)
//   -o /tmp/gen-touch-props && /tmp/gen-touch-props bundle

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-touch-props";
constexpr double kPi = 3.14159265358979;

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::shade;
using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::skeletonPlist;

const Rgba kWood{0.55, 0.34, 0.16, 1};
const Rgba kGold{1.0, 0.8, 0.18, 1};
const Rgba kIron{0.45, 0.47, 0.52, 1};

std::string numbered(const std::string& prefix, int i) {
    return prefix + "_000" + std::to_string(i) + ".png";
}

// A wooden chest with iron bands; `lid` opens it (0 shut, 1 open) and
// `squash` flattens it as it lands.
Image goldChest(double lid, double squash) {
    Image image(48, 44);
    const double h = 20 * (1 - squash), top = 42 - h;
    image.rect(4, top, 40, h, kWood);
    image.rect(4, top + h * 0.4, 40, 3, kIron);
    image.rect(22, top + 2, 4, 6, kGold);
    const double lidH = 10 - 6 * lid;
    image.rect(4, top - lidH, 40, lidH, shade(kWood, 1.15));
    image.rect(4, top - lidH, 40, 2, kIron);
    if (lid > 0) {
        for (int i = 0; i < 5; ++i) image.ellipse(10 + i * 7, top - 1, 4, 3, kGold);
    }
    return image;
}

// A crate that tilts (`tilt` in points at its top) and, at the end, breaks
// into planks that fly apart (`burst` from 0 to 1).
Image crate(double tilt, double burst) {
    Image image(52, 52);
    if (burst > 0) {
        for (int i = 0; i < 4; ++i) {
            const double a = i * kPi / 2 + 0.6;
            const double d = 6 + 16 * burst;
            image.rect(26 + d * std::cos(a) - 8, 30 - d * std::sin(a) - 3, 16, 6, kWood);
        }
        return image;
    }
    for (int row = 0; row < 36; ++row) {
        const double shift = tilt * (36 - row) / 36.0;
        image.rect(8 + shift, 14 + row, 36, 1, row % 12 < 2 ? shade(kWood, 0.7) : kWood);
    }
    image.rect(8 + tilt, 14, 36, 3, shade(kWood, 0.6));
    return image;
}

// A mole whose head is `rise` (0 to 1) out of its hole; `dazed` shows it
// hit, with crossed eyes.
Image mole(double rise, bool dazed) {
    Image image(48, 48);
    image.ellipse(24, 40, 20, 6, Rgba{0.22, 0.14, 0.08, 1});
    const double cy = 44 - 22 * rise;
    if (rise > 0) {
        image.ellipse(24, cy, 13, 14, Rgba{0.46, 0.32, 0.22, 1});
        image.ellipse(24, cy + 5, 6, 4, Rgba{0.9, 0.6, 0.6, 1});
        const Rgba eye = dazed ? Rgba{0.9, 0.2, 0.2, 1} : Rgba{0.05, 0.05, 0.05, 1};
        image.ellipse(19, cy - 3, 2, 2, eye);
        image.ellipse(29, cy - 3, 2, 2, eye);
    }
    image.ellipse(24, 42, 20, 4, Rgba{0.32, 0.22, 0.12, 1});
    return image;
}

// A barrel that glows redder as it warms (`heat` 0 to 1) and blows a puff
// of steam of size `steam`.
Image barrel(double heat, double steam) {
    Image image(44, 60);
    const Rgba body{0.45 + 0.5 * heat, 0.3, 0.2, 1};
    image.ellipse(22, 40, 16, 18, body);
    image.rect(6, 30, 32, 3, kIron);
    image.rect(6, 46, 32, 3, kIron);
    if (steam > 0) {
        image.ellipse(22, 16 - 6 * steam, 6 + 10 * steam, 5 + 7 * steam,
                      Rgba{0.92, 0.92, 0.95, 0.5 + 0.4 * steam});
    }
    return image;
}

// A street lamp whose light grows with the stage (0 dark, 1 dim, 2 bright);
// `flicker` shakes the light a little.
Image lamp(int stage, int flicker) {
    Image image(32, 64);
    image.rect(14, 18, 4, 44, Rgba{0.25, 0.25, 0.28, 1});
    image.rect(8, 58, 16, 4, Rgba{0.25, 0.25, 0.28, 1});
    const double glow = stage == 0 ? 0 : (stage == 1 ? 7 : 12) + flicker;
    if (glow > 0) image.ellipse(16, 12, glow + 3, glow, Rgba{1.0, 0.9, 0.4, 0.45});
    image.ellipse(16, 12, 6, 6, stage == 0 ? Rgba{0.4, 0.4, 0.35, 1} : Rgba{1, 0.95, 0.6, 1});
    return image;
}

// A round stone pad; the light and fail overlays cover it from its
// bottom-left corner.
Image pad(Rgba colour) {
    Image image(60, 60);
    image.ellipse(30, 30, 28, 28, shade(colour, 0.6));
    image.ellipse(30, 28, 24, 24, colour);
    return image;
}

// The assembly line: a belt under a hopper; its lamp shows `lamp`, the
// belt's rollers turn with `step`, and a crate rides on it while spawning.
Image assemblyLine(Rgba lampColour, int step, bool carrying) {
    Image image(96, 64);
    image.rect(8, 10, 40, 26, kIron);
    image.rect(12, 14, 32, 18, shade(kIron, 0.7));
    image.ellipse(28, 6, 6, 5, lampColour);
    image.rect(4, 44, 88, 10, Rgba{0.2, 0.2, 0.22, 1});
    for (int i = 0; i < 6; ++i) {
        const double x = 10 + i * 15 + (step % 3) * 2;
        image.ellipse(x, 49, 4, 4, Rgba{0.55, 0.55, 0.6, 1});
    }
    if (carrying) image.rect(56 + step * 6, 30, 14, 14, kWood);
    return image;
}

Image light(Rgba colour) {
    Image image(24, 24);
    image.ellipse(12, 12, 11, 11, Rgba{colour.r, colour.g, colour.b, 0.35});
    image.ellipse(12, 12, 6, 6, colour);
    return image;
}

// A pointing hand: a fist with the index finger out to the right. Whoever
// shows it stands it left of what it points at, or mirrors it on the right.
Image hand() {
    Image image(40, 32);
    const Rgba skin{0.98, 0.84, 0.7, 1};
    image.ellipse(14, 18, 11, 10, shade(skin, 0.8));
    image.ellipse(14, 17, 10, 9, skin);
    image.rect(16, 12, 20, 6, skin);
    image.ellipse(36, 15, 3, 3, skin);
    return image;
}

// The guest character's spot: a faint ring on the ground.
Image spot() {
    Image image(40, 24);
    image.ring(20, 12, 18, 14, Rgba{1, 1, 1, 0.35});
    return image;
}

void writeSkeletons(const std::string& directory) {
    const auto write = [&directory](const std::string& key, const std::string& text) {
        png_writer::writeFile(kTool, directory + "animations/" + key + "_animations.plist",
                              text.data(), text.size());
    };
    // The lights: dark, blinking on, glowing, flashing while units leave,
    // fading back, and a red flash when the line is disarmed.
    const auto pose = [](const char* part, double alpha, double scale = 1.0) {
        return skeleton_plist::Pose{0.1, {{part, scale, scale, 0, 0, alpha}}};
    };
    std::vector<Animation> lights{
        {"disabled", {pose("factory_light_off", 1.0)}},
        {"enabledstart", {pose("factory_light_on", 0.3), pose("factory_light_on", 0.7)}},
        {"enabledloop", {pose("factory_light_on", 1.0), pose("factory_light_on", 0.8)}},
        {"spawnstart", {pose("factory_light_on", 1.0, 1.2)}},
        {"spawnloop", {pose("factory_light_on", 1.0, 1.1), pose("factory_light_on", 0.6)}},
        {"spawnstop", {pose("factory_light_on", 0.5), pose("factory_light_off", 1.0)}},
        {"cancel", {pose("factory_light_cancel", 1.0), pose("factory_light_cancel", 0.4)}},
    };
    write("factorylights",
          skeletonPlist({"factory_light_off", "factory_light_on", "factory_light_cancel"}, lights));
    // The hand pokes the way its finger points. Its callers place it about
    // a hundred points left of and thirty below what it points at (mirrored:
    // right of it), so the fingertip, 16 points right of the picture's
    // centre, reaches out to there from the skeleton's origin.
    Animation point{"point", {}};
    for (int i = 0; i < 8; ++i) {
        point.frames.push_back({0.06, {{"tutorial_hand", 1, 1, 82 + 6 * std::sin(i * kPi / 4), 28}}});
    }
    write("tutorial_hand", skeletonPlist({"tutorial_hand"}, {point}));
    // The warm-up barrel: its pictures played as poses of one part each.
    const auto frames = [](const char* prefix, int count, double duration) {
        Animation animation{prefix, {}};
        for (int i = 1; i <= count; ++i) {
            // A deque keeps each name where it is while it grows.
            static std::deque<std::string> names;
            names.push_back(std::string("warm_barrel_") + prefix + "_000" + std::to_string(i));
            animation.frames.push_back({duration, {{names.back().c_str(), 1, 1, 0, 30}}});
        }
        return animation;
    };
    write("warm_barrel",
          skeletonPlist({"warm_barrel_idle_0001", "warm_barrel_idle_0002", "warm_barrel_warm_0001",
                         "warm_barrel_warm_0002", "warm_barrel_run_0001", "warm_barrel_run_0002",
                         "warm_barrel_run_0003", "warm_barrel_run_0004"},
                        {frames("idle", 2, 0.3), frames("warm", 2, 0.15), frames("run", 4, 0.15)}));
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    const double chestLids[] = {0.0, 0.0, 0.5, 1.0};
    const double chestSquash[] = {0.0, 0.25, 0.1, 0.0};
    for (int i = 0; i < 4; ++i) {
        frames.push_back({numbered("gold_chest_run", i + 1), goldChest(chestLids[i], chestSquash[i])});
    }
    for (int i = 0; i < 2; ++i) {
        frames.push_back({numbered("tap_crate_idle", i + 1), crate(i == 0 ? 0 : 1, 0)});
        frames.push_back({numbered("tap_crate_tap", i + 1), crate(i == 0 ? 5 : -5, 0)});
    }
    for (int i = 0; i < 3; ++i) {
        frames.push_back({numbered("tap_crate_end", i + 1), crate(0, (i + 1) / 3.0)});
    }
    for (int i = 0; i < 4; ++i) {
        frames.push_back({numbered("popup_mole_pop", i + 1), mole(i < 2 ? (i + 1) / 2.0 : 1.0, false)});
    }
    for (int i = 0; i < 2; ++i) {
        frames.push_back({numbered("popup_mole_hit", i + 1), mole(1.0 - i / 2.0, true)});
        frames.push_back({numbered("popup_mole_miss", i + 1), mole(0.5 - i / 2.0, false)});
    }
    for (int i = 0; i < 2; ++i) {
        frames.push_back({numbered("warm_barrel_idle", i + 1), barrel(0, 0)});
        frames.push_back({numbered("warm_barrel_warm", i + 1), barrel(0.3 + 0.2 * i, 0)});
    }
    for (int i = 0; i < 4; ++i) {
        frames.push_back({numbered("warm_barrel_run", i + 1), barrel(1.0 - i / 4.0, (i + 1) / 4.0)});
    }
    for (int stage = 0; stage < 3; ++stage) {
        const std::string prefix = "stage_lamp_stage" + std::to_string(stage + 1);
        for (int i = 0; i < 2; ++i) frames.push_back({numbered(prefix, i + 1), lamp(stage, i)});
    }
    frames.push_back({"simon_pad.png", pad(Rgba{0.42, 0.45, 0.5, 1})});
    frames.push_back({"simon_pad_light.png", pad(Rgba{1.0, 0.95, 0.55, 0.85})});
    frames.push_back({"simon_pad_fail.png", pad(Rgba{0.95, 0.2, 0.15, 0.85})});
    const Rgba off{0.3, 0.3, 0.3, 1}, on{0.3, 1.0, 0.4, 1}, red{1.0, 0.25, 0.2, 1};
    const struct {
        const char* name;
        Rgba lampColour;
        bool carrying;
    } lineStates[] = {{"disabled", off, false},  {"enabledstart", on, false},
                      {"enabledloop", on, false}, {"spawnstart", on, true},
                      {"spawnloop", on, true},    {"spawnstop", off, false},
                      {"cancel", red, false}};
    for (const auto& state : lineStates) {
        for (int i = 0; i < 2; ++i) {
            frames.push_back({numbered(std::string("assembly_line_") + state.name, i + 1),
                              assemblyLine(state.lampColour, i, state.carrying)});
        }
    }
    frames.push_back({"factory_light_off.png", light(off)});
    frames.push_back({"factory_light_on.png", light(on)});
    frames.push_back({"factory_light_cancel.png", light(red)});
    frames.push_back({"tutorial_hand.png", hand()});
    frames.push_back({"delver_spot_idle_0001.png", spot()});
    pixel_art::writeSheet(kTool, directory, "touch-props", frames);
    writeSkeletons(directory);
    return 0;
}
