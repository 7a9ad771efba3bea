// Writes the sample bundle's skeleton: a small walking figure cut into
// parts. GV4/Sprites/HD/sample-skeleton.png and .plist are its sprite sheet
// (head, torso, arm and leg images, drawn a pixel a point and written at the
// game's two pixels a point); skeletons/walker_animations.plist places the
// parts in every frame of its "walk" animation (legs and arms swinging, the
// head bobbing) and carries a "hat" attach point above the head.
//
//   g++ -std=c++20 tools/gen-sample-skeleton.cpp $(pkg-config --cflags --libs libpng) -o /tmp/gen-sample-skeleton && /tmp/gen-sample-skeleton bundle

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

constexpr const char* kTool = "gen-sample-skeleton";
constexpr int kSheetWidth = 64;
constexpr int kSheetHeight = 32;
constexpr double kPi = 3.14159265358979323846;

struct Part {
    const char* name;
    int x, y, w, h;            // place in the sheet
    unsigned char r, g, b;     // fill; the border is darker
    bool round;                // an ellipse instead of a rounded bar
};

constexpr Part kParts[] = {
    {"walker-head", 0, 0, 16, 16, 240, 200, 160, true},
    {"walker-torso", 18, 0, 14, 22, 60, 110, 200, false},
    {"walker-arm", 34, 0, 6, 16, 230, 180, 140, false},
    {"walker-leg", 42, 0, 6, 18, 70, 60, 50, false},
};

void paint(std::vector<unsigned char>& sheet, const Part& p) {
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const double dx = (x + 0.5) / p.w * 2 - 1, dy = (y + 0.5) / p.h * 2 - 1;
            const double d = p.round ? dx * dx + dy * dy : std::max(std::abs(dx), std::abs(dy));
            if (d > 1) continue;
            const double shade = d > 0.8 ? 0.6 : 1.0;
            unsigned char* out = &sheet[(size_t(p.y + y) * kSheetWidth + size_t(p.x + x)) * 4];
            out[0] = static_cast<unsigned char>(p.r * shade);
            out[1] = static_cast<unsigned char>(p.g * shade);
            out[2] = static_cast<unsigned char>(p.b * shade);
            out[3] = 255;
        }
    }
}

// The figures are the written image's pixels.
std::string sheetPlist() {
    constexpr int k = png_writer::kPixelsPerPoint;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>frames</key>\n\t<dict>\n";
    for (const Part& p : kParts) {
        xml += pixel_art::frameEntry(std::string(p.name) + ".png", p.x * k, p.y * k, p.w * k,
                                     p.h * k);
    }
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer),
                  "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
                  "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
                  "\t\t<key>textureFileName</key>\n\t\t<string>sample-skeleton.png</string>\n"
                  "\t\t<key>size</key>\n\t\t<string>{%d,%d}</string>\n"
                  "\t</dict>\n</dict>\n</plist>\n",
                  kSheetWidth * k, kSheetHeight * k);
    return xml + buffer;
}

// A part turned by `degrees` about the pivot (px, py) (y down, as the file
// stores it), then moved so the pivot lands on (x, y).
std::string placed(const char* name, double degrees, double px, double py, double x, double y) {
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    // x' = c x - s y + tx, y' = s x + c y + ty, with the pivot kept.
    const double tx = x - (c * px - s * py), ty = y - (s * px + c * py);
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer),
                  "\t\t\t\t\t\t<dict>\n\t\t\t\t\t\t\t<key>name</key><string>%s</string>\n"
                  "\t\t\t\t\t\t\t<key>matrix</key><array><real>%.5f</real><real>%.5f</real>"
                  "<real>%.5f</real><real>%.5f</real><real>%.3f</real><real>%.3f</real></array>\n"
                  "\t\t\t\t\t\t</dict>\n",
                  name, c, s, -s, c, tx, ty);
    return buffer;
}

std::string skeletonPlist() {
    // Part offsets (image centres, y down) with a scale compensation of 1:
    // the figure stands on (0, 0) and is about 60 points tall.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>partScaleCompensation</key>\n\t<integer>1</integer>\n"
        "\t<key>parts</key>\n\t<array>\n";
    for (const Part& p : kParts) {
        xml += std::string("\t\t<dict><key>name</key><string>") + p.name +
               "</string><key>offsetX</key><integer>0</integer>"
               "<key>offsetY</key><integer>0</integer></dict>\n";
    }
    xml += "\t</array>\n\t<key>animations</key>\n\t<array>\n\t\t<dict>\n"
           "\t\t\t<key>name</key><string>walk</string>\n\t\t\t<key>frames</key>\n\t\t\t<array>\n";
    constexpr int kFrames = 8;
    char buffer[512];
    for (int f = 0; f < kFrames; ++f) {
        const double swing = 30 * std::sin(2 * kPi * f / kFrames);
        const double bob = -1.5 * std::abs(std::cos(2 * kPi * f / kFrames));
        xml += "\t\t\t\t<dict>\n\t\t\t\t\t<key>duration</key><real>0.1</real>\n"
               "\t\t\t\t\t<key>events</key><array/>\n\t\t\t\t\t<key>parts</key>\n"
               "\t\t\t\t\t<array>\n";
        // Back limbs first, then the torso and head, then front limbs.
        xml += placed("walker-arm", -swing, 0, -6, -2, -38 + bob);
        xml += placed("walker-leg", swing, 0, -7, -2, -20);
        xml += placed("walker-torso", 0, 0, 0, 0, -30 + bob);
        xml += placed("walker-head", 0, 0, 0, 0, -48 + bob);
        xml += placed("walker-leg", -swing, 0, -7, 2, -20);
        xml += placed("walker-arm", swing, 0, -6, 2, -38 + bob);
        std::snprintf(buffer, sizeof(buffer),
                      "\t\t\t\t\t</array>\n\t\t\t\t\t<key>attachPoints</key>\n\t\t\t\t\t<array>\n"
                      "\t\t\t\t\t\t<dict><key>name</key><string>hat</string><key>index</key>"
                      "<integer>0</integer><key>matrix</key><array><real>1</real><real>0</real>"
                      "<real>0</real><real>1</real><real>0</real><real>%.3f</real></array>"
                      "</dict>\n\t\t\t\t\t</array>\n\t\t\t\t</dict>\n",
                      -58 + bob);
        xml += buffer;
    }
    xml += "\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
    return xml;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-sample-skeleton BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";
    std::vector<unsigned char> sheet(size_t(kSheetWidth) * kSheetHeight * 4, 0);
    for (const Part& p : kParts) paint(sheet, p);
    const png_writer::Bytes png = png_writer::encodeArt(sheet, kSheetWidth, kSheetHeight);
    const std::string root = bundle + pixel_art::kSpriteRoot;
    std::filesystem::create_directories(root);
    png_writer::writeFile(kTool, root + "sample-skeleton.png", png.data(), png.size());
    const std::string sheetText = sheetPlist();
    png_writer::writeFile(kTool, root + "sample-skeleton.plist", sheetText.data(),
                          sheetText.size());
    const std::string skeleton = skeletonPlist();
    png_writer::writeFile(kTool, bundle + "skeletons/walker_animations.plist", skeleton.data(),
                          skeleton.size());
    return 0;
}
