#pragma once

// The play-through fixture: the real program in a window on a virtual X
// server of its own, driven by X input events (the XTest extension) and
// judged from screenshots of its window. Checks look at regions and colours,
// never at exact frames, and wait on conditions rather than on fixed times,
// so a slow machine only makes a scenario take longer.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace play {

// A screenshot of the window, or of a rectangle of it, RGB, rows from the
// top. Coordinates are the window's pixels either way (`width` and `height`
// are the window's); a shot of a rectangle holds the pixels of
// [left, left + columns) x [top, top + rows) only.
struct Shot {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const {
        return &rgb[(size_t(y - top) * columns + (x - left)) * 3];
    }

    // The share of pixels in the rectangle (fractions of the size) whose
    // colour passes `test`, sampled every other pixel.
    double share(double x0, double y0, double x1, double y1,
                 const std::function<bool(const unsigned char*)>& test) const;
    // The share of pixels in the rectangle that differ clearly from `other`,
    // a shot of the same rectangle of a window of the same size (all of
    // them differ otherwise).
    double changed(const Shot& other, double x0, double y0, double x1, double y1) const;
    // Written as a PNG next to the test's output, to look at when it fails.
    void save(const std::string& path) const;
};

// Polls `condition` every tenth of a second until it holds or `seconds` pass.
bool waitFor(double seconds, const std::function<bool()>& condition);

// Whether a pixel's colour lies within `tolerance` of (r, g, b) in each
// channel.
inline bool near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}
// Colours of the front end that several scenarios look for: the title
// screen's Start button, a save-slot card's deep blue face, the first
// world's sandy ground on the map.
inline bool startColour(const unsigned char* p) { return near(p, 30, 140, 150, 30); }
inline bool cardFace(const unsigned char* p) { return near(p, 36, 52, 110, 20); }
inline bool sand(const unsigned char* p) { return near(p, 186, 155, 100, 25); }
// The orange of the end screens' retry and the pause menu's restart.
inline bool orange(const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[1] < 170 && p[2] < 70; }
// How far below the middle of a map flag's red pennant, in design points,
// a tap lands on its pole just above the foot: inside both the touch area
// around the foot, where a tap begins, and the flag's body, where it ends.
// The band they share is about 20 points tall, so the pennant is measured
// afresh before each tap: one caught while its flag still rises is off.
constexpr double kPoleBelowPennant = 24;
// A map flag's red pennant.
inline bool pennant(const unsigned char* p) { return near(p, 225, 40, 40, 35); }
// The middle, in design points, of the pennant pixels in the columns
// [left, right] of the shot below the HUD band (whose alert badges are red
// too); none when fewer than `fewest` show.
inline std::optional<std::pair<double, double>> pennantCentre(const Shot& s, int left, int right,
                                                               int fewest) {
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = s.height / 5; y < s.height; y += 2) {
        for (int x = std::max(0, left); x <= std::min(right, s.width - 1); x += 2) {
            if (!pennant(s.at(x, y))) continue;
            sx += x;
            sy += y;
            ++count;
        }
    }
    if (count < fewest) return std::nullopt;
    const double scale = 1068.0 / s.width;
    return std::make_pair(sx / count * scale, sy / count * scale);
}
// A tower card's blue face in a stage's hand.
inline bool towerBlue(const unsigned char* p) { return p[2] > 150 && p[2] > p[1] + 60 && p[0] < 110; }

class PlayThroughTest : public testing::Test {
protected:
    PlayThroughTest();
    ~PlayThroughTest() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the program with the sample bundle and `args`, and waits for
    // its window.
    void launch(const std::vector<std::string>& args);
    // Ends the program, so that `launch` may start it again (its output then
    // goes to play-<test name>-program-<n>.log).
    void quit();
    bool programRunning() const;

    Shot shot();
    // A shot of the rectangle, in fractions of the window's size, that
    // share() and changed() over those fractions look at: a look at a small
    // part of the screen, polled ten times a second, costs that part only.
    Shot shot(double x0, double y0, double x1, double y1);
    // Polls shots of the window until `whole` holds on one of them or
    // `seconds` pass, and answers that shot (the last one taken when time
    // ran out). A state judged on it is the state awaited, all of it on one
    // frame: one part of a screen shown is no sign that another part, still
    // fading or sliding in, is drawn yet.
    Shot awaitShot(double seconds, const std::function<bool(const Shot&)>& whole);
    // Saves a shot as play-<test name>-<what>.png in the working folder,
    // next to the program's output (play-<test name>-program.log).
    void keep(const Shot& shot, const std::string& what) const;
    std::string artefact(const std::string& what) const;

    // Window pixels, the button held `holdMs` (0: let go at once, a quick
    // click the program sees within one frame).
    void click(int x, int y, int holdMs = 80);
    // A point of the game's design, in points from its top left. The design
    // is 1068 points wide and as tall as the window's shape at launch makes
    // it; a window resized later shows it whole, centred.
    void clickDesign(double x, double y, int holdMs = 80);
    // Presses at the first point, moves as a finger would to the second and
    // lets go there after holding still for `holdMs`: window pixels, or
    // design points. A map dragged and let go at once coasts on.
    void drag(int x0, int y0, int x1, int y1, int holdMs = 150);
    void dragDesign(double x0, double y0, double x1, double y1, int holdMs = 150);
    // The same, running `whileHeld` (a look at the screen, say) before
    // letting go.
    void drag(int x0, int y0, int x1, int y1, const std::function<void()>& whileHeld);
    void dragDesign(double x0, double y0, double x1, double y1,
                    const std::function<void()>& whileHeld);
    double designHeight() const { return designHeight_; }
    void key(unsigned long keysym);
    // Resizes the window and waits until the program has drawn at that size.
    void resize(int width, int height);
    int windowWidth();
    int windowHeight();

    // Whether the playfield changes between two shots half a second apart.
    bool moving();
    // The same, leaving out a box of design points from the top left: a
    // focused button whose highlight pulses while the keyboard drives the
    // focus, say, which changes from shot to shot on a still stage.
    bool movingAround(double x0, double y0, double x1, double y1);
    // Whether a stage is up: the hero's gold card shows at the bottom left.
    bool stageShows();
    // Whether the next-wave button has slid in at the bottom right of a
    // stage (its pale skull shows), in a window at its launch size.
    bool nextWaveButtonShows();
    // The same, on a shot of the window taken before.
    bool nextWaveButtonShows(const Shot& s) const;
    // Taps the next-wave button until it goes, as a player does who reads
    // its answers: with a tower card still placeable the first tap only
    // warns, the next arms it and the one after calls the wave.
    void callNextWave();
    // Whether both tower cards of a stage's hand (the archer's and the
    // barracks') show their red roofs: their cooldowns are over.
    bool towerCardsReady();
    // In a stage's build phase with both tower cards ready: an archer and a
    // barracks on the first two of the stage's free holders (read from its
    // level data), and, once the cards have cooled down, a second of each
    // on the next two.
    void buildTwoArchersAndTwoBarracks(const std::string& world, int stage);
    // From a stage: Escape pauses, the menu's orange restart asks, and yes
    // starts the stage again.
    void restartFromThePauseMenu();
    // Whether a stage's question before a restart or an exit shows: its
    // dark blue panel in the middle.
    bool stageQuestionShows();

    // Points the environment variable `variable` at a fresh, empty folder of
    // this test's own for the programs it launches (where the program keeps
    // its saves, say), until the test ends. Answers the folder, ending in '/'.
    std::string ownFolder(const char* variable);

    // Writes save slot 1, where the program keeps its saves, for a player
    // who won the wasteland's first `stagesWon` stages with three stars and
    // has seen the map's first visit, lessons and tooltips and rated the
    // game; `moreKeys` are further keys and values of the slot's dictionary,
    // as plist text (a flag of those lessons given there replaces its own).
    void useSeasonedSlot(int stagesWon, const std::string& moreKeys = "");
    // From the title screen: Start, then the first slot's card.
    void startFromSlotOne();
    // The middle of what moves most on a stage's map (the enemies walking
    // the road) between two shots a little apart, in design points: false
    // when little moves.
    bool busiestSpot(double& x, double& y);
    // The build spots of the bundle's stage `world` `stage` still free when
    // it starts (its level data's holders, less those its campaign builds
    // on), in tag order, as design points of the first view from the top
    // left: that view shows the map's lower left corner.
    std::vector<std::pair<double, double>> freeHolders(const std::string& world, int stage) const;
    // The share of a box of design points, from the top left, whose pixels
    // pass `test`.
    double shareIn(const Shot& s, double x0, double y0, double x1, double y1,
                   bool (*test)(const unsigned char*)) const {
        return s.share(x0 / 1068, y0 / designHeight(), x1 / 1068, y1 / designHeight(), test);
    }
    // The share of a rectangle, in fractions of the window's size, whose
    // pixels pass `test` on the screen now.
    double windowShare(double x0, double y0, double x1, double y1,
                       const std::function<bool(const unsigned char*)>& test) {
        return shot(x0, y0, x1, y1).share(x0, y0, x1, y1, test);
    }
    // The same as shareIn, of the screen now.
    double shareNow(double x0, double y0, double x1, double y1,
                    bool (*test)(const unsigned char*)) {
        return shareIn(shot(x0 / 1068, y0 / designHeight(), x1 / 1068, y1 / designHeight()), x0, y0,
                       x1, y1, test);
    }

private:
    struct WindowPoint {
        int x, y;
    };
    bool findWindow();
    // Drags the archer's card onto one point of the design and the
    // barracks' card onto another.
    void buildArcherAndBarracks(std::pair<double, double> archer, std::pair<double, double> barracks);
    void endProgram();
    WindowPoint designPoint(double x, double y);
    void pointerTo(int x, int y);
    void button(bool down);

    struct Connection;
    Connection* x_ = nullptr;
    pid_t server_ = -1;
    pid_t program_ = -1;
    int launches_ = 0;
    double designHeight_ = 600.0;
    struct OwnFolder;
    std::vector<std::unique_ptr<OwnFolder>> ownFolders_;
};

}  // namespace play
