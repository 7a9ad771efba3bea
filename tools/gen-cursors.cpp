// Writes the cursors that keyboard and controller play show on the map:
//   GV4/Sprites/HD/ingame-cursors.png, GV4/Sprites/HD/ingame-cursors.plist: the pointing
//     cursor (a ring around a dot, for picking, aiming a power and moving a
//     tower), the rally cursor (a small banner on a pole) and the zoom
//     cursor (a magnifying glass marked 2x).
//   animations/pointer_point_animations.plist: the pointing cursor's "run"
//     loop, breathing in and out.
//   animations/pointer_set_rally_animations.plist: the rally cursor's "run"
//     loop, bobbing.
//   In the same sheet, the alert that points at an enemy walking out of
//   sight: a red badge with an exclamation mark ("creepAlert.png") and its
//   arrow ("creepAlertArrow.png", pointing right from the badge's centre).
// The in-game GUI layer loads the sheet and the two files when it is built.
//
//   g++ -std=c++20 tools/gen-cursors.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-cursors && /tmp/gen-cursors bundle

#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-cursors";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;

const Rgba kLight{0.98, 0.96, 0.86, 1};
const Rgba kShadow{0.08, 0.06, 0.06, 0.8};
const Rgba kRally{0.2, 0.65, 0.95, 1};
const Rgba kAlert{0.85, 0.12, 0.1, 1};

// A ring with a dot at its heart, on a dark outline so it reads on any map.
Image pointCursor() {
    Image image(48, 48);
    image.ring(24, 24, 22, 14, kShadow);
    image.ring(24, 24, 20, 16, kLight);
    image.ellipse(24, 24, 6, 6, kShadow);
    image.ellipse(24, 24, 4, 4, kLight);
    return image;
}

// A pole planted at the bottom centre with a pennant flying right.
Image rallyCursor() {
    Image image(40, 56);
    image.rect(17, 6, 6, 50, kShadow);
    image.rect(19, 8, 2, 48, kLight);
    image.triangle(21, 8, 38, 16, 21, 24, kShadow);
    image.triangle(22, 10, 35, 16, 22, 22, kRally);
    image.ellipse(20, 52, 10, 3, kShadow);
    return image;
}

// A magnifying glass with a handle to the lower right, "2x" in its lens.
Image zoomCursor() {
    Image image(52, 52);
    image.ring(20, 20, 18, 12, kShadow);
    image.ring(20, 20, 16, 14, kLight);
    image.fill(kShadow, [](double x, double y) {
        const double along = (x - 30 + y - 30) / std::sqrt(2.0);
        const double across = (x - 30 - (y - 30)) / std::sqrt(2.0);
        return along >= 0 && along <= 24 && std::fabs(across) <= 4;
    });
    // "2"
    image.rect(13, 13, 7, 2, kLight);
    image.rect(18, 13, 2, 6, kLight);
    image.rect(13, 18, 7, 2, kLight);
    image.rect(13, 18, 2, 6, kLight);
    image.rect(13, 23, 7, 2, kLight);
    // "x"
    image.fill(kLight, [](double x, double y) {
        if (x < 21 || x > 28 || y < 18 || y > 25) return false;
        return std::fabs((x - 21) - (y - 18)) < 1.2 || std::fabs((x - 21) - (25 - y)) < 1.2;
    });
    return image;
}

// A red badge on a dark rim with a light exclamation mark.
Image creepAlert() {
    Image image(56, 56);
    image.ellipse(28, 28, 27, 27, kShadow);
    image.ellipse(28, 28, 24, 24, kAlert);
    image.ring(28, 28, 21, 19, kLight);
    image.rect(25, 13, 6, 20, kLight);
    image.ellipse(28, 40, 3.5, 3.5, kLight);
    return image;
}

// A head pointing right at the far end of a clear bar: drawn centred on the
// badge, it sticks out beyond the rim and turns about the badge's centre.
Image creepAlertArrow() {
    Image image(84, 26);
    image.triangle(62, 1, 83, 13, 62, 25, kShadow);
    image.triangle(64, 5, 79, 13, 64, 21, kAlert);
    return image;
}

void writeSkeleton(const std::string& directory, const char* part, const std::string& file,
                   const skeleton_plist::Animation& run) {
    const std::string text = skeleton_plist::skeletonPlist({part}, {run});
    png_writer::writeFile(kTool, directory + "animations/" + file, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-cursors BUNDLE_DIRECTORY");
    const std::string directory = std::string(argv[1]) + "/";
    std::vector<Frame> frames;
    frames.push_back({"pointer_point.png", pointCursor()});
    frames.push_back({"pointer_set_rally.png", rallyCursor()});
    frames.push_back({"cursor_zoom_2x.png", zoomCursor()});
    frames.push_back({"creepAlert.png", creepAlert()});
    frames.push_back({"creepAlertArrow.png", creepAlertArrow()});
    pixel_art::writeSheet(kTool, directory, "ingame-cursors", frames);

    writeSkeleton(directory, "pointer_point", "pointer_point_animations.plist",
                  skeleton_plist::pulse("run", "pointer_point", 0, 0, 0.15, 0.2, 12, 0.06));
    skeleton_plist::Animation bob{"run", {}};
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        const double lift = 4 * std::cos(i * 2 * 3.14159265 / steps);
        bob.frames.push_back({0.06, {{"pointer_set_rally", 1, 1, 0, 28 + lift}}});
    }
    writeSkeleton(directory, "pointer_set_rally", "pointer_set_rally_animations.plist", bob);
    return 0;
}
