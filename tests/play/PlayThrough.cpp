#include "PlayThrough.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

// Xlib's headers define macros (None, Bool, Status) that other headers use
// as names: they come after everything else.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace play {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDesignWidth = 1068.0;

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// What the program logs when the player would see a gap: a picture,
// animation frame or skeleton it asked for and did not find, a text key
// shown in place of its text, or a letter its font draws as an empty box.
constexpr const char* kMissingArt[] = {
    "no image \"",       "no sprite frame",     "\" is missing",     "sprite-frame cache",
    "which no part has", "no text for the key", "no frame ",          "no skeleton",
    "no animation",      "image is missing",    "missing glyph",
};

// Whether a line of the log at `log` holds `mark`.
bool logNames(const std::string& log, const char* mark) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(mark) != std::string::npos) return true;
    }
    return false;
}

// The first few lines of a program's log that name missing art or text.
std::vector<std::string> missingArtLines(const std::string& log) {
    std::vector<std::string> found;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line) && found.size() < 5) {
        for (const char* mark : kMissingArt) {
            if (line.find(mark) == std::string::npos) continue;
            found.push_back(line);
            break;
        }
    }
    return found;
}

bool alive(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && alive(pid); ++i) pause(50);
    if (alive(pid)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Xlib's default handler ends the process on any error; a failed request
// here (a window gone with the program) shows as a failed check instead.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

double Shot::share(double x0, double y0, double x1, double y1,
                   const std::function<bool(const unsigned char*)>& test) const {
    int hits = 0, all = 0;
    for (int y = int(y0 * height); y < int(y1 * height); y += 2) {
        for (int x = int(x0 * width); x < int(x1 * width); x += 2) {
            ++all;
            hits += test(at(x, y));
        }
    }
    return all ? double(hits) / all : 0.0;
}

double Shot::changed(const Shot& other, double x0, double y0, double x1, double y1) const {
    if (other.width != width || other.height != height || other.left != left || other.top != top ||
        other.columns != columns || other.rows != rows) {
        return 1.0;
    }
    return share(x0, y0, x1, y1, [&](const unsigned char* p) {
        const unsigned char* q = &other.rgb[p - rgb.data()];
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
    });
}

void Shot::save(const std::string& path) const {
    if (columns <= 0 || rows <= 0) return;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, columns, rows, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = top; y < top + rows; ++y) png_write_row(png, const_cast<unsigned char*>(at(left, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

bool waitFor(double seconds, const std::function<bool()>& condition) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (condition()) return true;
        pause(100);
    }
    return condition();
}

struct PlayThroughTest::Connection {
    Display* display = nullptr;
    std::string name;
    Window window = 0;
};

void PlayThroughTest::SetUp() {
    XSetErrorHandler(ignoreXError);
    x_ = new Connection;
    // Xvfb picks a display number no other server holds and writes it to
    // the descriptor it is given: scenarios may run side by side.
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    server_ = test::spawnProcess({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten",
                     "tcp"},
                    {}, "/dev/null", pipeFds[1]);
    close(pipeFds[1]);
    ASSERT_GT(server_, 0) << "Xvfb could not be started";
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    x_->name = ":" + number;
    waitFor(10, [&] {
        x_->display = XOpenDisplay(x_->name.c_str());
        return x_->display != nullptr || !alive(server_);
    });
    ASSERT_NE(x_->display, nullptr) << "no free display for Xvfb";
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x_->display, &event, &error, &major, &minor));
}

struct PlayThroughTest::OwnFolder {
    std::string variable;
    std::optional<std::string> previous;
    test::TempDir folder;
};

PlayThroughTest::PlayThroughTest() = default;
PlayThroughTest::~PlayThroughTest() = default;

std::string PlayThroughTest::ownFolder(const char* variable) {
    auto own = std::make_unique<OwnFolder>();
    own->variable = variable;
    if (const char* before = std::getenv(variable)) own->previous = before;
    setenv(variable, own->folder.path().c_str(), 1);
    const std::string path = own->folder.str();
    ownFolders_.push_back(std::move(own));
    return path;
}

void PlayThroughTest::useSeasonedSlot(int stagesWon, const std::string& moreKeys) {
    std::string levels;
    for (int stage = 1; stage <= stagesWon; ++stage) {
        levels += "      <dict><key>level_world</key><string>wasteland</string><key>level_index</key><integer>" +
                  std::to_string(stage) + "</integer><key>stars</key><integer>3</integer></dict>\n";
    }
    // The lessons and tooltips seen; `moreKeys` may give one of them another value.
    static const std::pair<const char*, bool> kFlags[] = {
        {"tutorial_new_player", false},
        {"tutorial_first_map", false},
        {"tutorial_deck_viewed", true},
        {"tutorial_deck_upgrade_viewed", true},
        {"tutorial_next_stage_viewed", true},
        {"tutorial_hero_room_viewed", true},
        {"tutorial_deck_skill_viewed", true},
        {"user_rated_app", true},
        {"tutorial_map_tooltip_daily", true},
        {"tutorial_map_tooltip_quest", true},
        {"tutorial_map_tooltip_mission", true},
        {"tutorial_map_tooltip_map", true},
        {"tutorial_map_tooltip_encyclopedia", true},
        {"tutorial_map_tooltip_hero_room", true},
        {"tutorial_map_tooltip_boosters", true},
    };
    std::string flags;
    for (const auto& [name, on] : kFlags) {
        const std::string key = std::string("<key>") + name + "</key>";
        if (moreKeys.find(key) == std::string::npos) flags += "  " + key + (on ? "<true/>" : "<false/>") + "\n";
    }
    std::ofstream(ownFolder("VELMORA_WRITABLE_DIR") + "slot_1.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>campaign</key>
  <dict>
    <key>levels</key>
    <array>
)" + levels + R"(    </array>
  </dict>
  <key>save_version</key><integer>1</integer>
  <key>rev_id</key><integer>1</integer>
  <key>install_id</key><string>play-through</string>
  <key>last_save_epoch</key><integer>1</integer>
)" + flags + moreKeys + R"(</dict>
</plist>
)";
}

void PlayThroughTest::startFromSlotOne() {
    ASSERT_TRUE(waitFor(120, [&] { return shareNow(434, 480, 634, 536, startColour) > 0.25; }))
        << "no main screen";
    clickDesign(534, designHeight() / 2 + 208);
    ASSERT_TRUE(waitFor(30, [&] { return shareNow(241, 423, 361, 447, cardFace) > 0.5; }))
        << "Start opens no save slots";
    // A card takes taps once its entrance has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    clickDesign(534 - 233, designHeight() / 2 + 15);
}

void PlayThroughTest::TearDown() {
    endProgram();
    for (int launch = 1; launch <= launches_; ++launch) {
        const std::string log =
            artefact(launch == 1 ? "program.log" : "program-" + std::to_string(launch) + ".log");
        for (const std::string& line : missingArtLines(log)) {
            ADD_FAILURE() << log << " names art or text the player would miss: " << line;
        }
        if (logNames(log, "ERROR: LeakSanitizer")) {
            ADD_FAILURE() << log << " reports memory the program leaked";
        }
    }
    if (x_->display) XCloseDisplay(x_->display);
    stop(server_);
    delete x_;
    x_ = nullptr;
    // Newest first, so a variable given twice gets its first value back.
    for (auto own = ownFolders_.rbegin(); own != ownFolders_.rend(); ++own) {
        if ((*own)->previous) {
            setenv((*own)->variable.c_str(), (*own)->previous->c_str(), 1);
        } else {
            unsetenv((*own)->variable.c_str());
        }
    }
    ownFolders_.clear();
}

void PlayThroughTest::launch(const std::vector<std::string>& args) {
    std::vector<std::string> command{VELMORA_PROGRAM, "--bundle", VELMORA_BUNDLE};
    command.insert(command.end(), args.begin(), args.end());
    // The program is ended by closing its window, so that it ends on its own
    // and its leak check runs at its exit (endProgram). The allocator is
    // tuned as for the tests themselves (tools/test-suite says why).
    ++launches_;
    program_ = test::spawnProcess(command,
                     {"DISPLAY=" + x_->name, "SDL_VIDEODRIVER=x11",
                      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:max_malloc_fill_size=0:quarantine_size_mb=16"},
                     artefact(launches_ == 1 ? "program.log" : "program-" + std::to_string(launches_) + ".log"));
    ASSERT_GT(program_, 0);
    ASSERT_TRUE(waitFor(90, [&] { return findWindow() || !alive(program_); }) && x_->window != 0)
        << "the program shows no window";
    designHeight_ = std::ceil(windowHeight() * kDesignWidth / windowWidth());
}

// Closes the program's window as a person does (the close request a window
// manager sends) and waits for the program to end by itself: a stop signal
// would end it after a short grace, before its leak check. A sanitized
// program takes a few seconds to free its objects and check for leaks,
// longer on a loaded machine. What has not ended then is stopped.
void PlayThroughTest::endProgram() {
    if (alive(program_) && x_->display != nullptr && x_->window != 0) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = x_->window;
        close.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_->display, x_->window, False, NoEventMask, &close);
        XFlush(x_->display);
        EXPECT_TRUE(waitFor(120, [&] { return !alive(program_); }))
            << "the program goes on after its window was closed";
    }
    stop(program_);
}

void PlayThroughTest::quit() {
    endProgram();
    program_ = -1;
    x_->window = 0;
}

bool PlayThroughTest::programRunning() const {
    return alive(program_);
}

bool PlayThroughTest::findWindow() {
    Window root = DefaultRootWindow(x_->display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x_->display, root, &root, &parent, &children, &count)) return false;
    int best = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(x_->display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width * a.height > best && a.width >= 300) {
            best = a.width * a.height;
            x_->window = children[i];
        }
    }
    if (children) XFree(children);
    return best > 0;
}

Shot PlayThroughTest::shot() {
    return shot(0, 0, 1, 1);
}

Shot PlayThroughTest::shot(double x0, double y0, double x1, double y1) {
    Shot s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_->display, x_->window, &a) || a.width <= 0 || a.height <= 0) return s;
    // Every pixel share() visits over these fractions: from the truncated
    // start up to (not including) the truncated end, one more kept for
    // rounding, within the window.
    const int left = std::clamp(int(x0 * a.width), 0, a.width - 1);
    const int top = std::clamp(int(y0 * a.height), 0, a.height - 1);
    const int right = std::clamp(int(x1 * a.width) + 1, left + 1, a.width);
    const int bottom = std::clamp(int(y1 * a.height) + 1, top + 1, a.height);
    XImage* image =
        XGetImage(x_->display, x_->window, left, top, right - left, bottom - top, AllPlanes, ZPixmap);
    if (image == nullptr) return s;
    s.width = a.width;
    s.height = a.height;
    s.left = left;
    s.top = top;
    s.columns = right - left;
    s.rows = bottom - top;
    s.rgb.resize(size_t(s.columns) * s.rows * 3);
    // The server's usual layout (32-bit pixels, 8 bits a channel) is read
    // straight from the rows, a byte at a time: a pixel at a time through
    // XGetPixel made a look at the screen cost a good part of a frame on a
    // loaded machine, long enough to miss a short-lived effect, and a
    // memcpy call per pixel, checked by the address sanitizer, still made
    // the looks a sixth of a scenario's CPU time. The bytes of a pixel in
    // memory follow the image's byte order: blue first when it is LSBFirst.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff;
    const bool blueFirst = image->byte_order == LSBFirst;
    const int red = blueFirst ? 2 : 1, green = blueFirst ? 1 : 2, blue = blueFirst ? 0 : 3;
    for (int y = 0; y < s.rows; ++y) {
        unsigned char* q = &s.rgb[size_t(y) * s.columns * 3];
        if (direct) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(image->data) +
                                     size_t(y) * image->bytes_per_line;
            for (const unsigned char* end = p + size_t(s.columns) * 4; p != end; p += 4, q += 3) {
                q[0] = p[red];
                q[1] = p[green];
                q[2] = p[blue];
            }
            continue;
        }
        for (int x = 0; x < s.columns; ++x, q += 3) {
            const unsigned long p = XGetPixel(image, x, y);
            q[0] = (p >> 16) & 0xff;
            q[1] = (p >> 8) & 0xff;
            q[2] = p & 0xff;
        }
    }
    XDestroyImage(image);
    return s;
}

Shot PlayThroughTest::awaitShot(double seconds, const std::function<bool(const Shot&)>& whole) {
    Shot last;
    waitFor(seconds, [&] {
        last = shot();
        return whole(last);
    });
    return last;
}

std::string PlayThroughTest::artefact(const std::string& what) const {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string("play-") + (info ? info->name() : "test") + "-" + what;
}

void PlayThroughTest::keep(const Shot& s, const std::string& what) const {
    s.save(artefact(what + ".png"));
}

void PlayThroughTest::pointerTo(int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(x_->display, x_->window, DefaultRootWindow(x_->display), x, y, &rx, &ry,
                          &child);
    XTestFakeMotionEvent(x_->display, -1, rx, ry, CurrentTime);
    XSync(x_->display, False);
}

void PlayThroughTest::button(bool down) {
    XTestFakeButtonEvent(x_->display, 1, down ? True : False, CurrentTime);
    XSync(x_->display, False);
}

void PlayThroughTest::click(int x, int y, int holdMs) {
    pointerTo(x, y);
    pause(50);
    button(true);
    if (holdMs > 0) pause(holdMs);
    button(false);
}

void PlayThroughTest::drag(int x0, int y0, int x1, int y1, int holdMs) {
    drag(x0, y0, x1, y1, [&] { pause(holdMs); });
}

void PlayThroughTest::drag(int x0, int y0, int x1, int y1, const std::function<void()>& whileHeld) {
    pointerTo(x0, y0);
    pause(50);
    button(true);
    pause(120);
    // A finger's pace: twenty steps over about a second.
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
        pointerTo(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
        pause(50);
    }
    whileHeld();
    button(false);
}

PlayThroughTest::WindowPoint PlayThroughTest::designPoint(double x, double y) {
    const double width = windowWidth(), height = windowHeight();
    const double scale = std::min(width / kDesignWidth, height / designHeight_);
    const double left = (width - kDesignWidth * scale) / 2.0;
    const double top = (height - designHeight_ * scale) / 2.0;
    return {int(left + x * scale), int(top + y * scale)};
}

void PlayThroughTest::clickDesign(double x, double y, int holdMs) {
    const WindowPoint at = designPoint(x, y);
    click(at.x, at.y, holdMs);
}

void PlayThroughTest::dragDesign(double x0, double y0, double x1, double y1, int holdMs) {
    const WindowPoint from = designPoint(x0, y0);
    const WindowPoint to = designPoint(x1, y1);
    drag(from.x, from.y, to.x, to.y, holdMs);
}

void PlayThroughTest::dragDesign(double x0, double y0, double x1, double y1,
                                 const std::function<void()>& whileHeld) {
    const WindowPoint from = designPoint(x0, y0);
    const WindowPoint to = designPoint(x1, y1);
    drag(from.x, from.y, to.x, to.y, whileHeld);
}

void PlayThroughTest::key(unsigned long keysym) {
    // Without a window manager nothing gives the window the keyboard.
    XSetInputFocus(x_->display, x_->window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(x_->display, keysym);
    XTestFakeKeyEvent(x_->display, code, True, CurrentTime);
    XSync(x_->display, False);
    pause(80);
    XTestFakeKeyEvent(x_->display, code, False, CurrentTime);
    XSync(x_->display, False);
}

void PlayThroughTest::resize(int width, int height) {
    // At the screen's corner, so the whole window stays on the screen (a
    // screenshot of a window reaching past it fails).
    XMoveResizeWindow(x_->display, x_->window, 0, 0, width, height);
    XSync(x_->display, False);
    ASSERT_TRUE(waitFor(20, [&] { return windowWidth() == width && windowHeight() == height; }))
        << "the window stays at " << windowWidth() << " x " << windowHeight();
    // A frame drawn at the new size: the picture changes after the resize.
    const Shot before = shot();
    waitFor(5, [&] { return shot().changed(before, 0, 0, 1, 1) > 0.001; });
}

int PlayThroughTest::windowWidth() {
    XWindowAttributes a;
    return XGetWindowAttributes(x_->display, x_->window, &a) ? a.width : 0;
}

int PlayThroughTest::windowHeight() {
    XWindowAttributes a;
    return XGetWindowAttributes(x_->display, x_->window, &a) ? a.height : 0;
}

bool PlayThroughTest::moving() {
    const Shot a = shot(0.1, 0.2, 0.9, 0.9);
    pause(500);
    return shot(0.1, 0.2, 0.9, 0.9).changed(a, 0.1, 0.2, 0.9, 0.9) > 0.001;
}

bool PlayThroughTest::movingAround(double x0, double y0, double x1, double y1) {
    const WindowPoint from = designPoint(x0, y0), to = designPoint(x1, y1);
    const double width = windowWidth(), height = windowHeight();
    const double left = std::max(0.1, from.x / width), right = std::min(0.9, to.x / width);
    const double top = std::max(0.2, from.y / height), bottom = std::min(0.9, to.y / height);
    // The playfield's rectangle less the box: the bands above and below
    // it, and those left and right of it between them.
    const double bands[][4] = {{0.1, 0.2, 0.9, top},
                               {0.1, bottom, 0.9, 0.9},
                               {0.1, top, left, bottom},
                               {right, top, 0.9, bottom}};
    // The shots hold the rectangle around every band looked at.
    double shotLeft = 1, shotTop = 1, shotRight = 0, shotBottom = 0;
    for (const auto& band : bands) {
        if (band[2] <= band[0] || band[3] <= band[1]) continue;
        shotLeft = std::min(shotLeft, band[0]);
        shotTop = std::min(shotTop, band[1]);
        shotRight = std::max(shotRight, band[2]);
        shotBottom = std::max(shotBottom, band[3]);
    }
    if (shotRight <= shotLeft || shotBottom <= shotTop) return false;
    const Shot a = shot(shotLeft, shotTop, shotRight, shotBottom);
    pause(500);
    const Shot b = shot(shotLeft, shotTop, shotRight, shotBottom);
    for (const auto& band : bands) {
        if (band[2] > band[0] && band[3] > band[1] &&
            b.changed(a, band[0], band[1], band[2], band[3]) > 0.001) {
            return true;
        }
    }
    return false;
}

namespace {

// The next-wave button's rectangle, in fractions of a window at its launch
// size.
struct Rect {
    double x0, y0, x1, y1;
};
Rect nextWaveButton(double designHeight) {
    return {1.0 - 80.0 / kDesignWidth, 1.0 - 80.0 / designHeight, 1.0 - 28.0 / kDesignWidth,
            1.0 - 20.0 / designHeight};
}

}  // namespace

bool PlayThroughTest::nextWaveButtonShows() {
    const Rect r = nextWaveButton(designHeight());
    return nextWaveButtonShows(shot(r.x0, r.y0, r.x1, r.y1));
}

bool PlayThroughTest::nextWaveButtonShows(const Shot& s) const {
    const Rect r = nextWaveButton(designHeight());
    return s.share(r.x0, r.y0, r.x1, r.y1, [](const unsigned char* p) {
        return p[0] > 220 && p[1] > 220 && p[2] > 180;
    }) > 0.02;
}

void PlayThroughTest::callNextWave() {
    for (int tap = 0; tap < 4 && nextWaveButtonShows(); ++tap) {
        clickDesign(kDesignWidth - 54, designHeight() - 50);
        pause(1000);
    }
}

bool PlayThroughTest::towerCardsReady() {
    // The roofs of the cards' pictures are dark under the cooldown's veil.
    const auto roof = [](const unsigned char* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; };
    const double h = designHeight();
    const Shot s = shot(470 / kDesignWidth, (h - 96) / h, 600 / kDesignWidth, (h - 70) / h);
    return s.share(470 / kDesignWidth, (h - 96) / h, 520 / kDesignWidth, (h - 70) / h, roof) > 0.05 &&
           s.share(556 / kDesignWidth, (h - 88) / h, 600 / kDesignWidth, (h - 72) / h, roof) > 0.2;
}

void PlayThroughTest::buildArcherAndBarracks(std::pair<double, double> archer, std::pair<double, double> barracks) {
    dragDesign(492, designHeight() - 60, archer.first, archer.second);
    pause(500);
    dragDesign(577, designHeight() - 60, barracks.first, barracks.second);
    pause(500);
}

void PlayThroughTest::buildTwoArchersAndTwoBarracks(const std::string& world, int stage) {
    const std::vector<std::pair<double, double>> holders = freeHolders(world, stage);
    ASSERT_GE(holders.size(), 4u) << "the stage has too few free holders";
    buildArcherAndBarracks(holders[0], holders[1]);
    // A busy machine may draw the cooldown's veil late.
    waitFor(5, [&] { return !towerCardsReady(); });
    ASSERT_TRUE(waitFor(60, [&] { return towerCardsReady(); })) << "the tower cards do not cool down";
    buildArcherAndBarracks(holders[2], holders[3]);
}

void PlayThroughTest::restartFromThePauseMenu() {
    key(XK_Escape);
    ASSERT_TRUE(waitFor(20, [&] { return shareNow(600, 392, 620, 408, orange) > 0.5; }))
        << "Escape does not pause";
    clickDesign(610, 400);
    ASSERT_TRUE(waitFor(20, [&] { return stageQuestionShows(); })) << "restart asks nothing";
    clickDesign(615, 342);
}

bool PlayThroughTest::stageQuestionShows() {
    return shareNow(410, 250, 440, 262,
                   [](const unsigned char* p) { return p[2] > p[0] + 25 && p[0] < 70; }) > 0.8;
}

bool PlayThroughTest::stageShows() {
    const double h = designHeight();
    return shot(34.0 / 1068, (h - 101) / h, 86.0 / 1068, (h - 97) / h)
               .share(34.0 / 1068, (h - 101) / h, 86.0 / 1068, (h - 97) / h,
                      [](const unsigned char* p) { return p[0] > 170 && p[1] > 130 && p[1] < 190 && p[2] < 80; }) >
           0.6;
}

bool PlayThroughTest::busiestSpot(double& x, double& y) {
    const Shot a = shot();
    pause(400);
    const Shot b = shot();
    if (a.width != b.width || a.height != b.height || a.width == 0) return false;
    const double toX = a.width / kDesignWidth, toY = a.height / designHeight();
    constexpr int kCell = 40;
    int best = 0;
    // Below the counters, above the hand and left of the next-wave button.
    for (double cy = 80; cy + kCell < designHeight() - 160; cy += kCell / 2) {
        for (double cx = 20; cx + kCell < 1000; cx += kCell / 2) {
            int moved = 0;
            for (int py = int(cy * toY); py < int((cy + kCell) * toY); py += 2) {
                for (int px = int(cx * toX); px < int((cx + kCell) * toX); px += 2) {
                    const unsigned char *p = a.at(px, py), *q = b.at(px, py);
                    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90) ++moved;
                }
            }
            if (moved > best) {
                best = moved;
                x = cx + kCell / 2.0;
                y = cy + kCell / 2.0;
            }
        }
    }
    return best > 20;
}

std::vector<std::pair<double, double>> PlayThroughTest::freeHolders(const std::string& world, int stage) const {
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // A campaign world's stages have a folder of their own; the sample
    // world's lie in the levels folder.
    const std::string name = world + "_level" + std::to_string(stage);
    std::string base = std::string(VELMORA_BUNDLE) + "/stages/" + world + "/" + name;
    if (!std::ifstream(base + "_data.plist")) base = std::string(VELMORA_BUNDLE) + "/levels/" + name;
    // The campaign's prebuilt towers name their holders by tag.
    std::set<int> built;
    const std::string campaign = read(base + "_campaign.plist");
    const std::regex tag(R"(<key>tag</key>\s*<integer>(\d+)</integer>)");
    for (auto it = std::sregex_iterator(campaign.begin(), campaign.end(), tag); it != std::sregex_iterator(); ++it) {
        built.insert(std::stoi((*it)[1]));
    }
    // Each entry of the data's "towers" is a holder here, written with its
    // keys in order: "position" (x, y) comes first.
    const std::string data = read(base + "_data.plist");
    const size_t towers = data.find("<key>towers</key>");
    EXPECT_NE(towers, std::string::npos) << "no towers in " << base << "_data.plist";
    std::vector<std::pair<double, double>> holders;
    if (towers == std::string::npos) return holders;
    const std::regex position(
        R"(<key>position</key>\s*<dict>\s*<key>x</key>\s*<(?:integer|real)>([-\d.]+)</(?:integer|real)>\s*)"
        R"(<key>y</key>\s*<(?:integer|real)>([-\d.]+)</(?:integer|real)>)");
    int index = 0;
    for (auto it = std::sregex_iterator(data.begin() + long(towers), data.end(), position);
         it != std::sregex_iterator(); ++it, ++index) {
        if (built.count(index) != 0) continue;
        holders.emplace_back(std::stod((*it)[1]), 600.0 - std::stod((*it)[2]));
    }
    return holders;
}

}  // namespace play
