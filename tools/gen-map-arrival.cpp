// Writes the art of the campaign map's arrival and of its lessons into the
// bundle, drawn flat so that each part is easy to find in a screenshot:
//   GV4/Sprites/HD/map-arrival.png, .plist: the first visit's cloud, the new
//     world's portrait that flies to the maps button, the glows of the deck
//     lesson (the card to pick, the equip button, the skill to select) and
//     the exit alert's red sign.
//   animations/swamp_clouds_map_animations.plist: the swamp's opening, "out"
//     (clouds parting from the middle of the screen).
// The pointing hand ("tutorial_hand") and the lesson's bubble are drawn by
// tools/gen-touch-props.cpp and tools/gen-end-stage.cpp; the asset lists that
// load the sheets are written by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-map-arrival.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-map-arrival && /tmp/gen-map-arrival bundle

#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::Frame;
using pixel_art::glow;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using skeleton_plist::Animation;
using skeleton_plist::Placed;
using skeleton_plist::skeletonPlist;

constexpr const char* kTool = "gen-map-arrival";

// ---- The colours a screenshot test looks for ----
const Rgba kCloud = rgb(236, 240, 248);
const Rgba kCloudShade = rgb(196, 206, 224);
const Rgba kSwamp = rgb(70, 130, 80);
const Rgba kCardGlow = rgb(120, 230, 255);
const Rgba kButtonGlow = rgb(255, 220, 90);
const Rgba kSkillGlow = rgb(190, 120, 255);
const Rgba kAlertRed = rgb(210, 40, 40);

// A puffy cloud: five overlapping discs over a flat shaded base.
Image cloud() {
    Image image(320, 180);
    image.rect(40, 110, 240, 50, kCloudShade);
    const double discs[5][3] = {{80, 110, 60}, {150, 80, 75}, {230, 100, 65}, {120, 130, 45}, {200, 130, 48}};
    for (const auto& d : discs) image.ellipse(d[0], d[1] + 10, d[2], d[2] * 0.8, kCloudShade);
    for (const auto& d : discs) image.ellipse(d[0], d[1], d[2], d[2] * 0.8, kCloud);
    return image;
}

// The swamp's portrait: a framed green board with reeds.
Image portrait() {
    Image image(300, 260);
    image.panel(kSwamp, rgb(40, 70, 45), 10);
    for (int i = 0; i < 7; ++i) image.rect(50 + i * 30, 90 + (i % 3) * 20, 8, 120 - (i % 3) * 20, rgb(150, 190, 80));
    image.ellipse(150, 210, 110, 22, rgb(50, 90, 110));
    return image;
}

// A ring around a skill's icon.
// A skill frame's selection look, laid over the 96-point frame: an outline
// along its rim, so that the price in the frame's lower right corner stays
// in sight.
Image skillRing() {
    Image image(96, 96);
    image.rect(0, 0, 96, 5, kSkillGlow);
    image.rect(0, 91, 96, 5, kSkillGlow);
    image.rect(0, 0, 5, 96, kSkillGlow);
    image.rect(91, 0, 5, 96, kSkillGlow);
    return image;
}

// A red triangle with a white bar and dot: the quit question's sign.
Image redAlert() {
    Image image(110, 100);
    image.triangle(55, 4, 106, 96, 4, 96, kAlertRed);
    image.rect(49, 34, 12, 36, rgb(255, 255, 255));
    image.rect(49, 78, 12, 10, rgb(255, 255, 255));
    return image;
}

// Clouds over the whole screen that part: the left half goes left, the
// right half right, both fading out over 1.2 s.
Animation parting() {
    Animation animation{"out", {}};
    const int steps = 20;
    const double step = 0.06;
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / (steps - 1);
        const double spread = 600 * t, alpha = 1 - t;
        animation.frames.push_back({step,
                                    {{"anim_map_opening_cloud", 2.2, 2.2, -260 - spread, 120, alpha},
                                     {"anim_map_opening_cloud", 2.4, 2.4, -200 - spread, -150, alpha},
                                     {"anim_map_opening_cloud", 2.2, 2.2, 260 + spread, 140, alpha},
                                     {"anim_map_opening_cloud", 2.4, 2.4, 220 + spread, -130, alpha}}});
    }
    return animation;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-map-arrival BUNDLE_DIR");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    frames.push_back({"anim_map_opening_cloud.png", cloud()});
    frames.push_back({"big_portraits_Map_0005.png", portrait()});
    frames.push_back({"carta_shine.png", glow(170, 230, kCardGlow)});
    frames.push_back({"boton_shine.png", glow(190, 80, kButtonGlow)});
    frames.push_back({"card_info_skill_select0004.png", skillRing()});
    frames.push_back({"red_alert.png", redAlert()});
    pixel_art::writeSheet(kTool, bundle, "map-arrival", frames);

    const std::string clouds = skeletonPlist({"anim_map_opening_cloud"}, {parting()});
    png_writer::writeFile(kTool, bundle + "animations/swamp_clouds_map_animations.plist", clouds.data(), clouds.size());
    return 0;
}
