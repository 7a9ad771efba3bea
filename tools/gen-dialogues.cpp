// Writes the art of the dialogue overlay and of the sample comic into the
// bundle, drawn flat so that each picture is easy to tell apart on screen and
// in a screenshot:
//   GV4/Sprites/HD/dialogue.png, GV4/Sprites/HD/dialogue.plist: the two portraits (the
//     captain, who is the hero card's dialogue image, and the scout), the
//     speech box and its name plate, the skip panel and its button, the five
//     comic panels and the comic's continue marker.
//   animations/comic_wasteland2_animations.plist: the comic's page skeleton:
//     "frame1" to "frame5" add the panels one by one over two pages,
//     "page1" and "page2" show each page finished; the attach points "text1"
//     to "text5" carry the speech of each panel while it shows.
//
//   g++ -std=c++20 tools/gen-dialogues.cpp $(pkg-config --cflags --libs libpng) -o
//   /tmp/gen-dialogues && /tmp/gen-dialogues bundle

#include <cmath>
#include <string>
#include <vector>

#include "Figures.h"
#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using skeleton_plist::Animation;
using skeleton_plist::AttachPoint;
using skeleton_plist::Placed;

constexpr const char* kTool = "gen-dialogues";

// ---- The colours a screenshot test looks for ----
// The speech box: a deep violet face inside a gold rim.
const Rgba kBoxFace = rgb(58, 30, 92);
const Rgba kBoxRim = rgb(236, 196, 84);
// The captain: a teal coat; the scout: an orange one.
const Rgba kCaptainCoat = figures::kCaptain.body;
const Rgba kScoutCoat = rgb(230, 120, 30);

Image box(int width, int height, Rgba fill, Rgba rim, double rimWidth) {
    Image image(width, height);
    image.rect(0, 0, width, height, rim);
    image.rect(rimWidth, rimWidth, width - 2 * rimWidth, height - 2 * rimWidth, fill);
    return image;
}

// A bust: shoulders in the coat colour, a head, hair and eyes, standing on
// the bottom edge at the picture's outer side (the left; the right portrait
// is drawn flipped). The clear inner half is where the speech box overlaps.
Image portrait(Rgba coat, Rgba hair) {
    const int w = 400, h = 240;
    Image image(w, h);
    image.ellipse(100, 215, 95, 70, coat);
    image.rect(70, 120, 60, 50, rgb(222, 180, 140));
    image.ellipse(100, 95, 52, 60, rgb(232, 190, 150));
    image.ellipse(100, 55, 56, 30, hair);
    image.ellipse(80, 95, 6, 8, rgb(30, 20, 20));
    image.ellipse(120, 95, 6, 8, rgb(30, 20, 20));
    image.rect(86, 130, 28, 5, rgb(140, 60, 50));
    return image;
}

// A comic panel, half size: a sky, the ground and a figure, in the panel's
// own colours, inside a black frame.
Image panel(int width, int height, Rgba sky, Rgba ground, Rgba figure, double figureX) {
    Image image(width, height);
    image.rect(0, 0, width, height, rgb(10, 10, 10));
    image.rect(4, 4, width - 8, height - 8, sky);
    image.fill(ground, [&](double x, double y) {
        return x > 4 && x < width - 4 && y < height - 4 && y > height * 0.65 + 8 * std::sin(x * 0.05);
    });
    image.ellipse(figureX, height * 0.55, 16, 34, figure);
    image.ellipse(figureX, height * 0.33, 12, 12, rgb(232, 190, 150));
    // The speech balloon the text sits in, centred on the text's point 60
    // points below the panel's top (30 here, at half size). It holds the
    // text's box: 170 x 60 points on a narrow panel, 270 x 60 on a wide one
    // (tools/gen-settings.py).
    image.ellipse(width / 2.0, 30, width * 0.47, 26, rgb(250, 250, 240));
    return image;
}

Image skipButton() {
    Image image(56, 56);
    image.ellipse(28, 28, 27, 27, rgb(236, 196, 84));
    image.triangle(16, 16, 16, 40, 30, 28, rgb(60, 30, 20));
    image.triangle(28, 16, 28, 40, 42, 28, rgb(60, 30, 20));
    return image;
}

// The marker stands at (360, -235) on the page, its "Tap to continue" label
// from 25 to 205 points along it, tilted by 2.5 degrees: 212 points wide, its
// pale face holds the whole label, and it ends 466 points right of the
// page's middle.
Image continueMarker() {
    Image image(212, 52);
    image.rect(0, 0, 212, 52, rgb(250, 220, 60));
    image.rect(3, 3, 206, 46, rgb(255, 240, 150));
    // The arrow at the left end, clear of the label across the middle.
    image.triangle(8, 14, 8, 38, 26, 26, rgb(30, 30, 30));
    return image;
}

// Where the panels stand on their page (centres, y up), drawn at half size.
// A page is drawn 1.14 times as large on screens narrower than 16:9 (the
// comic's "fix_scale"), so it spans at most 1068 / 1.14 points: about 860
// here, the continue marker's right edge included.
struct PanelPlace {
    const char* part;
    double x, y;
};
const PanelPlace kPanels[] = {
    {"comic_panel1", -300, 0}, {"comic_panel2", 0, 0}, {"comic_panel3", 300, 0},
    {"comic_panel4", -220, 0}, {"comic_panel5", 220, 0},
};

Animation pose(const std::string& name, int first, int last) {
    std::vector<Placed> parts;
    std::vector<AttachPoint> points;
    for (int i = first; i <= last; ++i) {
        const PanelPlace& p = kPanels[i - 1];
        parts.push_back({p.part, 2, 2, p.x, p.y});
    }
    // A shown panel's text has its point above the panel's middle; the
    // texts of panels still to come have none, and stay hidden.
    static const char* const names[] = {"text1", "text2", "text3", "text4", "text5"};
    for (int i = first; i <= last; ++i) points.push_back({names[i - 1], kPanels[i - 1].x, 150});
    return skeleton_plist::still(name.c_str(), 0.1, parts, points);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-dialogues BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";

    std::vector<Frame> frames;
    // The Captain as his card, the hero room and the road show him.
    Image captain(400, 240);
    figures::bust(captain, 0, 0, 200, 240, figures::kCaptain);
    frames.push_back({"dialogue_portrait_captain.png", captain});
    frames.push_back({"dialogue_portrait_scout.png", portrait(kScoutCoat, rgb(200, 170, 60))});
    // Nine-slice pieces: the box's cap insets are (25, 55, 4, 4), the
    // plate's (80, 50, 4, 4), the panel's (40, 40, 40, 40).
    frames.push_back({"dialogue_power_tooltip.png", box(64, 96, kBoxFace, kBoxRim, 6)});
    frames.push_back({"Dialogue_power_Title.png", box(170, 60, rgb(250, 236, 200), rgb(120, 70, 30), 4)});
    frames.push_back({"Dialogue_Skip_back01.png", box(120, 120, rgb(20, 16, 24, 0.8), rgb(236, 196, 84), 3)});
    frames.push_back({"Dialogue_Skip_buttom.png", skipButton()});
    // Each panel shows who speaks its line: the Captain calls the scout
    // (panel 2) and ends the page (panel 5); the scout reports (panels 3
    // and 4).
    frames.push_back({"comic_panel1", panel(130, 210, rgb(250, 180, 90), rgb(170, 120, 60), kCaptainCoat, 90)});
    frames.push_back({"comic_panel2", panel(130, 210, rgb(240, 150, 80), rgb(150, 100, 50), kCaptainCoat, 87)});
    frames.push_back({"comic_panel3", panel(130, 210, rgb(200, 90, 60), rgb(120, 70, 40), kScoutCoat, 65)});
    frames.push_back({"comic_panel4", panel(200, 210, rgb(90, 90, 150), rgb(60, 50, 70), kScoutCoat, 150)});
    frames.push_back({"comic_panel5", panel(200, 210, rgb(40, 40, 90), rgb(30, 24, 40), kCaptainCoat, 148)});
    frames.push_back({"comicContinue.png", continueMarker()});
    for (Frame& frame : frames) {
        if (frame.name.find(".png") == std::string::npos) frame.name += ".png";
    }
    pixel_art::writeSheet(kTool, bundle, "dialogue", frames);

    const std::string skeleton = skeleton_plist::skeletonPlist(
        {"comic_panel1", "comic_panel2", "comic_panel3", "comic_panel4", "comic_panel5"},
        {pose("frame1", 1, 1), pose("frame2", 1, 2), pose("frame3", 1, 3), pose("page1", 1, 3),
         pose("frame4", 4, 4), pose("frame5", 4, 5), pose("page2", 4, 5)});
    png_writer::writeFile(kTool, bundle + "animations/comic_wasteland2_animations.plist", skeleton.data(),
                          skeleton.size());
    return 0;
}
