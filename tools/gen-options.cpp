// Writes the art of the options screens into the bundle, drawn flat so that
// each image is easy to tell apart on screen and in a screenshot:
//   GV4/Sprites/HD/options.png, GV4/Sprites/HD/options.plist: the panel's nine-slice
//     frame (a dark plum board in a wood rim, under the pages' pale texts), its header bar and the bar's
//     striped fill, the title box, the language buttons (blue when not
//     chosen, gold when chosen, and the white focus outline), the 32 name
//     images "settings_lenguages_button_text_0001.png" to "..._0032.png"
//     (each language's name written out: numbers 1 to 16 in dark letters for
//     the gold button, 17 to 32 in light letters for the blue one), and the
//     credits logo; the options menu's tabs (pale plates with a letter, and
//     the gold plate of the chosen tab), the general page's square buttons
//     (music "M", effects "FX", language "L", cloud on and off, privacy
//     "P", credits "C"; a muted sound button is grey with a red bar), the
//     in-game sound buttons, the sliders' boxes, tracks and balls, the key
//     caps and the controller and remote pictures.
// The names are set in DejaVu Sans Bold from the bundle's fonts, each in its
// own script: the Korean, Japanese and Chinese letters, which that font
// lacks, come from WenQuanYi Micro Hei (Debian package fonts-wqy-microhei),
// and Arabic is written in its presentation forms, right to left. A letter
// neither font has stops the tool.
//
//   g++ -std=c++20 tools/gen-options.cpp $(pkg-config --cflags --libs freetype2 libpng) -o
//   /tmp/gen-options && /tmp/gen-options bundle

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

using pixel_art::Frame;
using pixel_art::Image;
using pixel_art::Rgba;
using pixel_art::rgb;
using pixel_art::roundedBox;

constexpr const char* kTool = "gen-options";
// The letters of Korean, Japanese and Chinese.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// ---- The colours a screenshot test looks for ----
// A language button not chosen: a steel blue face; chosen: gold.
const Rgba kButtonFace = rgb(46, 96, 160);
const Rgba kChosenFace = rgb(232, 184, 56);
const Rgba kButtonRim = rgb(24, 40, 70);
// The panel: a dark board in wood, so the pages' pale texts read on it.
const Rgba kPanel = rgb(48, 36, 50);
const Rgba kWood = rgb(92, 58, 34);
// The credits logo: the crimson plate of the game's logo.
const Rgba kLogoPlate = rgb(190, 25, 45);

// One language's name, as written on its button.
struct Language {
    const char* name;
    bool rightToLeft;
};

const Language kLanguages[16] = {
    {"English", false},        {"English (UK)", false},  {"Español", false},
    {"Deutsch", false},        {"Français", false},      {"Français (CA)", false},
    {"Italiano", false},       {"Türkçe", false},        {"Português (BR)", false},
    {"Русский", false},        {"한국어", false},        {"日本語", false},
    {"中文 (繁體)", false},    {"中文 (简体)", false},
    // "العربية" in its presentation forms, in reading order.
    {"\xEF\xBA\x8D\xEF\xBB\x9F\xEF\xBB\x8C\xEF\xBA\xAE\xEF\xBA\x91\xEF\xBB\xB4\xEF\xBA\x94", true},
    {"Nederlands", false},
};

// The code points of a UTF-8 text.
std::vector<unsigned long> codePoints(const std::string& text) {
    std::vector<unsigned long> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        unsigned long code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

// Sets text in the first of its fonts that has each letter.
class Typesetter {
public:
    explicit Typesetter(const std::vector<std::string>& fontFiles) {
        if (FT_Init_FreeType(&library_) != 0) png_writer::fail(kTool, "cannot start FreeType");
        for (const std::string& file : fontFiles) {
            FT_Face face = nullptr;
            if (FT_New_Face(library_, file.c_str(), 0, &face) != 0) {
                png_writer::fail(kTool, ("cannot load the font " + file).c_str());
            }
            faces_.push_back(face);
        }
    }
    ~Typesetter() {
        for (FT_Face face : faces_) FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    // Writes the text centred in the image at a pixel size that fits its
    // width, the glyphs' coverage as the colour's alpha.
    void write(Image& image, const std::string& text, bool rightToLeft, Rgba colour, int maxSize) {
        std::vector<unsigned long> codes = codePoints(text);
        if (rightToLeft) std::reverse(codes.begin(), codes.end());
        int size = maxSize;
        while (size > 8 && advance(codes, size) > image.width - 8) --size;
        const int width = advance(codes, size);
        int penX = (image.width - width) / 2;
        const int baseline = image.height / 2 + size * 36 / 100;
        for (unsigned long code : codes) {
            const FT_Face face = faceFor(code, text);
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int left = penX + face->glyph->bitmap_left;
            const int top = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int x = left + int(column), y = top + int(row);
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                    const double coverage = bitmap.buffer[row * bitmap.pitch + column] / 255.0;
                    Rgba& p = image.at(x, y);
                    // Over clear pixels the coverage is the alpha; over
                    // painted ones the letters are mixed in.
                    const auto mix = [coverage](double under, double over) {
                        return under + (over - under) * coverage;
                    };
                    p = {mix(p.a > 0 ? p.r : colour.r, colour.r), mix(p.a > 0 ? p.g : colour.g, colour.g),
                         mix(p.a > 0 ? p.b : colour.b, colour.b), std::max(p.a, coverage)};
                }
            }
            penX += int(face->glyph->advance.x >> 6);
        }
    }

private:
    // The first font with a glyph for the letter; a letter no font has
    // would be drawn as a box or not at all, so it stops the tool.
    FT_Face faceFor(unsigned long code, const std::string& text) {
        for (FT_Face face : faces_) {
            if (FT_Get_Char_Index(face, code) != 0) return face;
        }
        png_writer::fail(kTool, ("no font has every letter of \"" + text + "\"").c_str());
    }

    int advance(const std::vector<unsigned long>& codes, int size) {
        for (FT_Face face : faces_) FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        int width = 0;
        for (unsigned long code : codes) {
            const FT_Face face = faceFor(code, std::to_string(code));
            if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) width += int(face->glyph->advance.x >> 6);
        }
        return width;
    }

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

// The panel's frame: 202 x 202, so that its cap insets (57, 57, 88, 88)
// leave corners of 57 on every side.
Image panelFrame() {
    Image image = roundedBox(202, 202, kPanel, kWood, 14, 30);
    // A faint grain on the board.
    for (int y = 16; y < 186; ++y) {
        for (int x = 16; x < 186; ++x) {
            if (pixel_art::speckle(x, y, 3) < 0.08) image.at(x, y) = pixel_art::shade(kPanel, 0.94);
        }
    }
    return image;
}

Image headerBar() { return roundedBox(101, 43, rgb(60, 36, 20), rgb(30, 18, 10), 3, 10); }

// The bar's fill: warm diagonal stripes, wider than any panel.
Image barFill() {
    Image image(900, 37);
    image.fill(rgb(170, 90, 40), [](double, double) { return true; });
    image.fill(rgb(200, 120, 50), [](double x, double y) { return std::fmod(x + y, 24.0) < 12; });
    return image;
}

Image titleBox() { return roundedBox(113, 51, rgb(250, 228, 150), rgb(120, 70, 30), 4, 8); }

Image button(Rgba face) { return roundedBox(170, 76, face, kButtonRim, 5, 14); }

Image focusOutline() {
    Image image = roundedBox(180, 86, rgb(255, 255, 255), rgb(255, 255, 255), 0, 18);
    for (int y = 6; y < 80; ++y) {
        for (int x = 6; x < 174; ++x) image.at(x, y) = Rgba{0, 0, 0, 0};
    }
    return image;
}

Image nameImage(Typesetter& type, const Language& language, bool chosen) {
    Image image(150, 36);
    type.write(image, language.name, language.rightToLeft,
               chosen ? rgb(60, 30, 10) : rgb(250, 244, 225), 22);
    return image;
}

Image creditsLogo(Typesetter& type) {
    // Low enough to stand clear of the opening line 50 points above its centre.
    Image image = roundedBox(320, 64, kLogoPlate, rgb(250, 210, 90), 6, 18);
    type.write(image, "VELMORA", false, rgb(255, 240, 200), 44);
    return image;
}


// What a picture button shows.
enum class Pictogram {
    None, Note, Speaker, Globe, Cloud, Scroll, Padlock, Gear, Screen, Question, Remote, Keyboard, Controller
};

// Draws `what` in `ink` centred on the image, `size` pixels across.
void drawPictogram(Image& image, Pictogram what, Rgba ink, Rgba back, double size) {
    const double cx = image.width / 2.0, cy = image.height / 2.0, u = size / 40.0;
    const auto box = [&](double x, double y, double w, double h, Rgba c) {
        image.rect(cx + x * u, cy + y * u, w * u, h * u, c);
    };
    const auto disc = [&](double x, double y, double r, Rgba c) {
        image.ellipse(cx + x * u, cy + y * u, r * u, r * u, c);
    };
    switch (what) {
        case Pictogram::None:
            break;
        case Pictogram::Note:  // two joined quavers
            disc(-9, 11, 6, ink);
            disc(9, 7, 6, ink);
            box(-5, -15, 3, 26, ink);
            box(13, -19, 3, 26, ink);
            image.triangle(cx - 5 * u, cy - 15 * u, cx + 16 * u, cy - 19 * u, cx + 16 * u, cy - 12 * u, ink);
            image.triangle(cx - 5 * u, cy - 15 * u, cx - 5 * u, cy - 8 * u, cx + 16 * u, cy - 12 * u, ink);
            break;
        case Pictogram::Speaker:  // a speaker and, right of it, its waves
            image.ring(cx + 2 * u, cy, 11 * u, 8 * u, ink);
            image.ring(cx + 2 * u, cy, 18 * u, 15 * u, ink);
            box(-20, -20, 22, 40, back);
            box(-16, -6, 8, 12, ink);
            image.triangle(cx - 10 * u, cy - 6 * u, cx + 2 * u, cy - 16 * u, cx + 2 * u, cy + 16 * u, ink);
            image.triangle(cx - 10 * u, cy - 6 * u, cx - 10 * u, cy + 6 * u, cx + 2 * u, cy + 16 * u, ink);
            break;
        case Pictogram::Globe:  // a globe with its meridian and parallels
            image.ring(cx, cy, 17 * u, 14 * u, ink);
            image.fill(ink, [&](double x, double y) {
                const double dx = (x - cx) / (7 * u), dy = (y - cy) / (16 * u);
                const double d = dx * dx + dy * dy;
                return d <= 1.0 && d >= 0.6;
            });
            box(-16, -1.5, 32, 3, ink);
            box(-13, -9, 26, 2.5, ink);
            box(-13, 6.5, 26, 2.5, ink);
            break;
        case Pictogram::Cloud:  // a cloud of three puffs on a flat base
            disc(-9, 4, 9, ink);
            disc(3, -3, 12, ink);
            disc(12, 5, 8, ink);
            box(-9, 4, 21, 9, ink);
            break;
        case Pictogram::Scroll:  // a rolled page with lines
            box(-13, -16, 26, 32, ink);
            disc(-13, -14, 4, ink);
            disc(13, 14, 4, ink);
            for (double y : {-9.0, -3.0, 3.0, 9.0}) box(-8, y, 16, 2.5, back);
            break;
        case Pictogram::Padlock:  // a padlock
            image.ring(cx, cy - 5 * u, 10 * u, 6 * u, ink);
            box(-14, -3, 28, 21, ink);
            disc(0, 5, 3.5, back);
            box(-1.5, 6, 3, 7, back);
            break;
        case Pictogram::Gear:
            pixel_art::drawGear(image, cx, cy, u, ink, back);
            break;
        case Pictogram::Screen:  // a screen on its foot
            box(-18, -15, 36, 24, ink);
            box(-15, -12, 30, 18, back);
            box(-3, 9, 6, 6, ink);
            box(-10, 14, 20, 3, ink);
            break;
        case Pictogram::Question:  // a question mark drawn as a hook and a dot
            image.ring(cx, cy - 7 * u, 10 * u, 5.5 * u, ink);
            box(-10, -7, 10, 10, back);
            box(-2.5, 1, 5, 8, ink);
            disc(0, 14, 3, ink);
            break;
        case Pictogram::Remote:  // a remote with its touch pad and buttons
            box(-8, -19, 16, 38, ink);
            box(-5, -16, 10, 12, back);
            disc(0, 3, 2.5, back);
            disc(0, 10, 2.5, back);
            break;
        case Pictogram::Keyboard:  // a keyboard of three rows of keys
            box(-19, -11, 38, 22, ink);
            for (int row = 0; row < 3; ++row) {
                for (int key = 0; key < 6; ++key) box(-16 + key * 5.5, -8 + row * 5.5, 3.5, 3.5, back);
            }
            box(-10, 8, 20, 2, back);
            break;
        case Pictogram::Controller:  // a game pad
            disc(-10, 3, 9, ink);
            disc(10, 3, 9, ink);
            box(-10, -6, 20, 14, ink);
            box(-14, 0, 7, 2.5, back);
            box(-11.75, -2.25, 2.5, 7, back);
            disc(11, -1, 2, back);
            disc(14, 3, 2, back);
            break;
    }
}

// A square picture button: a rounded plate with a pictogram.
Image pictureButton(int w, int h, Rgba face, Pictogram what, bool crossed) {
    Image image = roundedBox(w, h, face, kButtonRim, 5, 16);
    drawPictogram(image, what, rgb(255, 250, 235), face, std::min(w, h) * 0.55);
    if (crossed) {
        image.fill(rgb(200, 30, 30), [&](double x, double y) {
            return std::abs((x - w / 2.0) - (y - h / 2.0)) < 5 && x > 10 && x < w - 10;
        });
    }
    return image;
}

// A square picture button: a rounded plate with a short label.
Image labelButton(Typesetter& type, int w, int h, Rgba face, const char* label, bool crossed) {
    Image image = roundedBox(w, h, face, kButtonRim, 5, 16);
    type.write(image, label, false, rgb(255, 250, 235), 28);
    if (crossed) {
        image.fill(rgb(200, 30, 30), [&](double x, double y) {
            return std::abs((x - w / 2.0) - (y - h / 2.0)) < 5 && x > 10 && x < w - 10;
        });
    }
    return image;
}

// A key cap with a dark arrow in its middle pointing along (dx, dy), rows
// from the top: a shaft and a triangular head.
Image arrowKey(int w, int h, Rgba face, double dx, double dy) {
    Image image = roundedBox(w, h, face, kButtonRim, 5, 16);
    const double size = std::min(w, h);
    const double cx = w / 2.0, cy = h / 2.0;
    image.fill(rgb(70, 46, 26), [&](double x, double y) {
        const double along = (x - cx) * dx + (y - cy) * dy;
        const double across = std::abs((x - cx) * -dy + (y - cy) * dx);
        const bool head = along >= 0.0 && along <= 0.28 * size && across <= 0.28 * size - along;
        const bool shaft = along >= -0.28 * size && along < 0.0 && across <= 0.07 * size;
        return head || shaft;
    });
    return image;
}

Image hoverRing(int w, int h) {
    Image image = roundedBox(w, h, rgb(255, 255, 255), rgb(255, 255, 255), 0, 18);
    for (int y = 6; y < h - 6; ++y) {
        for (int x = 6; x < w - 6; ++x) image.at(x, y) = Rgba{0, 0, 0, 0};
    }
    return image;
}

Image plainBox(int w, int h, Rgba face, Rgba rim, int radius) {
    return roundedBox(w, h, face, rim, 3, radius);
}

// A game controller seen from above: a dark body with two grips.
Image controllerPicture() {
    Image image(420, 260);
    const Rgba body = rgb(70, 70, 80);
    image.fill(body, [](double x, double y) {
        return (y > 60 && y < 200 && x > 80 && x < 340) || std::hypot(x - 100, y - 160) < 80 ||
               std::hypot(x - 320, y - 160) < 80;
    });
    image.fill(rgb(40, 160, 70), [](double x, double y) { return std::hypot(x - 300, y - 130) < 12; });
    image.fill(rgb(190, 40, 40), [](double x, double y) { return std::hypot(x - 325, y - 110) < 12; });
    image.fill(rgb(30, 30, 30), [](double x, double y) { return std::hypot(x - 120, y - 110) < 22; });
    return image;
}

Image remotePicture() {
    Image image(150, 340);
    image.fill(rgb(40, 40, 44), [](double x, double y) { return x > 20 && x < 130 && y > 10 && y < 330; });
    image.fill(rgb(90, 90, 96), [](double x, double y) { return x > 30 && x < 120 && y > 20 && y < 130; });
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) png_writer::fail(kTool, "usage: gen-options BUNDLE_DIRECTORY");
    const std::string bundle = std::string(argv[1]) + "/";
    Typesetter type({bundle + "fonts/DejaVuSans-Bold.ttf", kFallbackFont});

    std::vector<Frame> frames;
    frames.push_back({"asst_settings_9patch.png", panelFrame()});
    frames.push_back({"asst_settings_settings_barra01_appleArcade.png", headerBar()});
    frames.push_back({"asst_settings_settings_barra02_appleArcade.png", barFill()});
    frames.push_back({"asst_settings_title_box.png", titleBox()});
    frames.push_back({"asst_settings_common_button_0001.png", button(kButtonFace)});
    frames.push_back({"asst_settings_common_button_0002.png", button(kChosenFace)});
    frames.push_back({"asst_settings_common_button_0003.png", focusOutline()});
    for (int style = 0; style < 2; ++style) {
        for (int i = 0; i < 16; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), "settings_lenguages_button_text_00%02d.png",
                          style * 16 + i + 1);
            frames.push_back({name, nameImage(type, kLanguages[i], style == 0)});
        }
    }
    frames.push_back({"credits_logo.png", creditsLogo(type)});

    // The options menu's tabs: general, (unused), video, the controller's
    // help, the remote's options, the keyboard's keys, the remote's help,
    // the chosen tab's plate, the controller's options. The chosen tab
    // shows the plate alone, so each tab's pictogram is drawn once more on
    // a clear picture of its own ("asst_settings_menu_icon"), laid over it.
    const Pictogram kTabs[9] = {Pictogram::Gear,   Pictogram::None,     Pictogram::Screen,
                                Pictogram::Question, Pictogram::Remote, Pictogram::Keyboard,
                                Pictogram::Remote, Pictogram::None,     Pictogram::Controller};
    for (int n = 1; n <= 9; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "asst_settings_menu_button%04d.png", n);
        const Rgba face = n == 8 ? kChosenFace : pixel_art::kSettingsFace;
        // The general tab is the settings button of the title and the stage
        // too, drawn once for all of them.
        Image tab = n == 1 ? pixel_art::settingsButton()
                           : roundedBox(64, 64, face, pixel_art::kSettingsRim, 5, 16);
        drawPictogram(tab, n == 1 ? Pictogram::None : kTabs[n - 1], pixel_art::kSettingsInk, face, 34);
        frames.push_back({name, tab});
        std::snprintf(name, sizeof(name), "asst_settings_menu_icon%04d.png", n);
        Image icon(64, 64);
        drawPictogram(icon, kTabs[n - 1], pixel_art::kSettingsInk, Rgba{0, 0, 0, 0}, 34);
        frames.push_back({name, icon});
    }
    const Rgba kOn = rgb(60, 140, 80);
    const Rgba kOff = rgb(120, 120, 120);
    struct Square {
        int number;
        Rgba face;
        Pictogram what;
        bool crossed;
    };
    // Music, effects, language, cloud saves, credits, privacy, and the
    // switched-off music, effects and cloud.
    const Square squares[] = {
        {1, kOn, Pictogram::Note, false},          {2, kOn, Pictogram::Speaker, false},
        {3, kButtonFace, Pictogram::Globe, false}, {5, kOn, Pictogram::Cloud, false},
        {6, kButtonFace, Pictogram::Scroll, false}, {11, kButtonFace, Pictogram::Padlock, false},
        {12, kOff, Pictogram::Note, true},         {13, kOff, Pictogram::Speaker, true},
        {14, kOff, Pictogram::Cloud, true},
    };
    for (const Square& square : squares) {
        char name[64];
        std::snprintf(name, sizeof(name), "settings_buttons_%04d.png", square.number);
        frames.push_back({name, pictureButton(90, 90, square.face, square.what, square.crossed)});
    }
    frames.push_back({"asst_settings_buttons_hover.png", hoverRing(100, 100)});
    const Square sounds[] = {{1, kOff, Pictogram::Speaker, true}, {2, kOn, Pictogram::Speaker, false},
                             {3, kOff, Pictogram::Note, true}, {4, kOn, Pictogram::Note, false}};
    for (const Square& square : sounds) {
        char name[64];
        std::snprintf(name, sizeof(name), "settings_sound_buttons_%04d.png", square.number);
        frames.push_back({name, pictureButton(90, 90, square.face, square.what, square.crossed)});
    }
    frames.push_back({"settings_sound_buttons_0005.png", hoverRing(100, 100)});
    for (const char* kind : {"options_ingame", "controller_ingame_and_map"}) {
        const std::string k = kind;
        frames.push_back({"asst_settings_box_slider_" + k + "0001.png",
                          plainBox(400, 60, rgb(120, 80, 50), kWood, 12)});
        frames.push_back({"asst_settings_only_slider_" + k + "0001.png",
                          plainBox(40, 16, rgb(232, 184, 56), kButtonRim, 6)});
        frames.push_back({"asst_settings_only_slider_" + k + "0002.png",
                          plainBox(40, 16, rgb(60, 40, 30), kButtonRim, 6)});
        frames.push_back({"asst_settings_only_slider_" + k + "0003.png",
                          plainBox(40, 16, rgb(255, 220, 110), kButtonRim, 6)});
    }
    for (int n = 1; n <= 4; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "asst_settings_button_slider_options_ingame%04d.png", n);
        // The volume sliders' knobs: music (1, 2) and the effects (3, 4).
        const Rgba face = n % 2 ? kButtonFace : kChosenFace;
        Image knob = roundedBox(40, 40, face, kButtonRim, 5, 16);
        drawPictogram(knob, n <= 2 ? Pictogram::Note : Pictogram::Speaker, rgb(255, 250, 235), face, 26);
        frames.push_back({name, knob});
    }
    for (int n = 1; n <= 2; ++n) {
        char name[80];
        std::snprintf(name, sizeof(name), "asst_settings_button_slider_controller_ingame_and_map%04d.png", n);
        frames.push_back({name, labelButton(type, 40, 40, n == 1 ? kButtonFace : kChosenFace, "", false)});
    }
    // The arrow keys' caps, each with its arrow: left, up, right, down.
    const double kArrowDirections[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int n = 1; n <= 4; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "asst_settings_keyboard%04d.png", n);
        frames.push_back({name, arrowKey(92, 76, rgb(236, 228, 210), kArrowDirections[n - 1][0],
                                         kArrowDirections[n - 1][1])});
    }
    frames.push_back({"asst_settings_keyboard0005.png", plainBox(92, 76, rgb(236, 228, 210), kWood, 12)});
    frames.push_back({"asst_settings_joystick0001.png", controllerPicture()});
    frames.push_back({"asst_settings_siri_remote0001.png", remotePicture()});
    pixel_art::writeSheet(kTool, bundle, "options", frames);
}
