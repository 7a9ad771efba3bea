// Writes the controller prompt of the first stage's lessons into the bundle:
//   GV4/Sprites/HD/controller-prompt.png, GV4/Sprites/HD/controller-prompt.plist: a game
//     controller seen from above, plain and with one control lit (the face
//     buttons A green, B red, X blue, Y yellow; the left shoulder; the
//     d-pad's left and up; the left stick pushed left or pressed; the right
//     stick pushed up and down);
//   animations/tutorial_game_controller_animations.plist: its skeleton, one
//     animation per press the lessons ask for;
//   animations/tutorial_siri_animations.plist: the same for a TV remote (its
//     touch surface pressed and swiped, the back and play/pause buttons);
//   cursors/cursor_default_2x.png, cursors/cursor_press_2x.png: the virtual
//     cursor a controller moves, at rest and pressed.
// Its sheet and skeleton are listed for the stages by tools/gen-settings.py.
//
//   g++ -std=c++20 tools/gen-controller-prompt.cpp $(pkg-config --cflags --libs libpng)
//   -o /tmp/gen-controller-prompt && /tmp/gen-controller-prompt bundle

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PixelArt.h"
#include "SkeletonPlist.h"

namespace {

constexpr const char* kTool = "gen-controller-prompt";

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using skeleton_plist::Animation;
using skeleton_plist::skeletonPlist;

const Rgba kBody{0.22, 0.24, 0.3, 1}, kRim{0.08, 0.08, 0.1, 1}, kStick{0.1, 0.1, 0.12, 1};
const Rgba kLit{1.0, 0.95, 0.4, 1}, kPad{0.35, 0.37, 0.42, 1};
const Rgba kA{0.2, 0.8, 0.3, 1}, kB{0.9, 0.25, 0.2, 1}, kX{0.2, 0.45, 0.95, 1}, kY{0.95, 0.8, 0.15, 1};

// What is lit or moved in one picture.
struct Look {
    const char* lit = "";           // "a", "b", "x", "y", "lb", "left", "up", "l3"
    double leftStickDx = 0;         // the left stick pushed sideways
    double rightStickDy = 0;        // the right stick pushed up (< 0) or down
};

Image controller(const Look& look) {
    const std::string lit = look.lit;
    Image image(168, 112);
    // Shoulders behind the body.
    image.rect(22, 8, 44, 14, lit == "lb" ? kLit : kRim);
    image.rect(102, 8, 44, 14, kRim);
    // Grips and body, dark rim first.
    for (double inset : {0.0, 3.0}) {
        const Rgba c = inset == 0 ? kRim : kBody;
        image.ellipse(40, 68, 34 - inset, 40 - inset, c);
        image.ellipse(128, 68, 34 - inset, 40 - inset, c);
        image.rect(40, 18 + inset, 88, 60 - 2 * inset, c);
    }
    // Left stick, upper left; a lit ring when it is pressed in.
    if (lit == "l3") image.ring(46 + look.leftStickDx, 44, 17, 13, kLit);
    image.ellipse(46 + look.leftStickDx, 44, 12, 12, kStick);
    image.ellipse(46 + look.leftStickDx, 44, 7, 7, look.leftStickDx != 0 ? kLit : kPad);
    // Right stick, lower right.
    image.ellipse(104, 74 + look.rightStickDy, 12, 12, kStick);
    image.ellipse(104, 74 + look.rightStickDy, 7, 7, look.rightStickDy != 0 ? kLit : kPad);
    // D-pad, lower left.
    image.rect(56, 60, 10, 30, kPad);
    image.rect(46, 70, 30, 10, kPad);
    if (lit == "left") image.rect(46, 70, 10, 10, kLit);
    if (lit == "up") image.rect(56, 60, 10, 10, kLit);
    // Face buttons, upper right; a pressed one has a light ring.
    const struct {
        const char* name;
        double x, y;
        Rgba colour;
    } buttons[] = {{"a", 124, 52, kA}, {"b", 136, 40, kB}, {"x", 112, 40, kX}, {"y", 124, 28, kY}};
    for (const auto& b : buttons) {
        if (lit == b.name) image.ellipse(b.x, b.y, 9, 9, kLit);
        image.ellipse(b.x, b.y, 6, 6, b.colour);
    }
    return image;
}

struct Picture {
    const char* name;  // a frame's name without ".png"
    Look look;
};

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> list = {
        {"prompt_pad", {}},
        {"prompt_pad_a", {"a"}},
        {"prompt_pad_b", {"b"}},
        {"prompt_pad_x", {"x"}},
        {"prompt_pad_lb", {"lb"}},
        {"prompt_pad_left", {"left"}},
        {"prompt_pad_up", {"up"}},
        {"prompt_pad_l3", {"l3"}},
        {"prompt_pad_stick_left_1", {"", -5}},
        {"prompt_pad_stick_left_2", {"", -10}},
        {"prompt_pad_zoom_up", {"", 0, -8}},
        {"prompt_pad_zoom_down", {"", 0, 8}},
    };
    return list;
}

// The virtual cursor a controller moves over the stage: an arrow with its
// tip at the top-left corner (the hot spot), white at rest and gold while
// pressed.
Image cursor(Rgba face) {
    Image image(40, 48);
    image.triangle(1, 1, 1, 42, 31, 30, kRim);
    image.triangle(5, 8, 5, 33, 23, 27, face);
    image.rect(14, 28, 8, 18, kRim);
    image.rect(16, 28, 4, 16, face);
    return image;
}

void writeCursors(const std::string& directory) {
    std::filesystem::create_directories(directory + "cursors");
    const struct {
        const char* file;
        Rgba face;
    } cursors[] = {{"cursor_default_2x.png", Rgba{1, 1, 1, 1}}, {"cursor_press_2x.png", kLit}};
    for (const auto& c : cursors) {
        const Image image = cursor(c.face);
        const png_writer::Bytes png = png_writer::encode(image.bytes(), image.width, image.height, "");
        png_writer::writeFile(kTool, directory + "cursors/" + c.file, png.data(), png.size());
    }
}

// The TV remote seen from above: its touch surface on top (lit where it is
// pressed, with the finger's dot where it swipes), then the back and
// play/pause buttons.
struct RemoteLook {
    const char* lit = "";  // "pad", "back", "play"
    double fingerDx = -1;  // the finger's dot across the touch surface; < 0 without one
};

Image remote(const RemoteLook& look) {
    const std::string lit = look.lit;
    Image image(64, 150);
    image.panel(kBody, kRim, 3);
    image.rect(8, 8, 48, 56, lit == "pad" ? kLit : kPad);
    if (look.fingerDx >= 0) image.ellipse(16 + look.fingerDx, 36, 6, 6, kStick);
    image.ellipse(20, 84, 9, 9, lit == "back" ? kLit : kStick);
    image.ellipse(44, 84, 9, 9, kStick);
    image.ellipse(20, 108, 9, 9, lit == "play" ? kLit : kStick);
    image.ellipse(44, 108, 9, 9, kStick);
    return image;
}

const std::vector<std::pair<const char*, RemoteLook>>& remotePictures() {
    static const std::vector<std::pair<const char*, RemoteLook>> list = {
        {"prompt_remote", {}},
        {"prompt_remote_pad", {"pad"}},
        {"prompt_remote_back", {"back"}},
        {"prompt_remote_play", {"play"}},
        {"prompt_remote_swipe_1", {"", 4}},
        {"prompt_remote_swipe_2", {"", 28}},
    };
    return list;
}

skeleton_plist::Pose pose(const char* part, double duration) {
    return {duration, {{part, 1, 1, 0, 0}}};
}

// The controller at rest, then the press, then at rest again.
Animation press(const char* name, const char* pressed) {
    return {name, {pose("prompt_pad", 0.35), pose(pressed, 0.4), pose("prompt_pad", 0.25)}};
}

void writeSkeleton(const std::string& directory) {
    std::vector<const char*> parts;
    for (const Picture& p : pictures()) parts.push_back(p.name);
    const std::vector<Animation> animations = {
        press("touchA", "prompt_pad_a"),
        press("touchB", "prompt_pad_b"),
        press("touchX", "prompt_pad_x"),
        press("touchShoulder", "prompt_pad_lb"),
        press("TocuhLArrow", "prompt_pad_left"),
        press("touchArrowUp", "prompt_pad_up"),
        press("touchL3", "prompt_pad_l3"),
        {"SwipeL",
         {pose("prompt_pad", 0.3), pose("prompt_pad_stick_left_1", 0.15),
          pose("prompt_pad_stick_left_2", 0.4), pose("prompt_pad", 0.2)}},
        {"Touchzoom",
         {pose("prompt_pad", 0.25), pose("prompt_pad_zoom_up", 0.4), pose("prompt_pad", 0.15),
          pose("prompt_pad_zoom_down", 0.4)}},
    };
    const std::string text = skeletonPlist(parts, animations);
    png_writer::writeFile(kTool, directory + "animations/tutorial_game_controller_animations.plist",
                          text.data(), text.size());
}

// The remote at rest, then the press, then at rest again.
Animation tap(const char* name, const char* pressed) {
    return {name, {pose("prompt_remote", 0.35), pose(pressed, 0.4), pose("prompt_remote", 0.25)}};
}

void writeRemoteSkeleton(const std::string& directory) {
    std::vector<const char*> parts;
    for (const auto& [name, look] : remotePictures()) parts.push_back(name);
    const Animation swipe{"", {pose("prompt_remote", 0.3), pose("prompt_remote_swipe_1", 0.2),
                               pose("prompt_remote_swipe_2", 0.35), pose("prompt_remote", 0.2)}};
    Animation swipePad = swipe, swipeRight = swipe;
    swipePad.name = "SwipePad";
    swipeRight.name = "swipeR";
    const std::vector<Animation> animations = {
        tap("TouchPad", "prompt_remote_pad"),
        tap("TouchPlay", "prompt_remote_play"),
        tap("toucharrowL", "prompt_remote_back"),
        {"DobleTouchPlay",
         {pose("prompt_remote", 0.3), pose("prompt_remote_play", 0.15), pose("prompt_remote", 0.1),
          pose("prompt_remote_play", 0.15), pose("prompt_remote", 0.3)}},
        {"TouchZoom",
         {pose("prompt_remote", 0.25), pose("prompt_remote_pad", 0.3), pose("prompt_remote_swipe_2", 0.3),
          pose("prompt_remote", 0.15)}},
        swipePad,
        swipeRight,
    };
    const std::string text = skeletonPlist(parts, animations);
    png_writer::writeFile(kTool, directory + "animations/tutorial_siri_animations.plist", text.data(),
                          text.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::string directory = argc > 1 ? argv[1] : "bundle";
    if (directory.back() != '/') directory += '/';
    std::vector<Frame> frames;
    for (const Picture& p : pictures()) {
        frames.push_back({std::string(p.name) + ".png", controller(p.look)});
    }
    for (const auto& [name, look] : remotePictures()) frames.push_back({std::string(name) + ".png", remote(look)});
    pixel_art::writeSheet(kTool, directory, "controller-prompt", frames);
    writeSkeleton(directory);
    writeRemoteSkeleton(directory);
    writeCursors(directory);
    return 0;
}
