// The wasteland's second stage seen through its window: it opens on its
// intro comic, whose two pages a player finishes and turns with clicks; then
// the scout and the captain talk in the opening dialogue, a line a click (a
// quick one, let go at once, counts too) or a stroke of Return; after its
// last line the dialogue goes and the stage is there to play.

#include <X11/keysym.h>

#include <functional>

#include "PlayThrough.h"

namespace play {
namespace {

// The first panel's orange sky, the fourth panel's lavender one, the speech
// box's violet face and the scout's orange coat.
bool firstSky(const unsigned char* p) { return near(p, 250, 180, 90, 23); }
bool fourthSky(const unsigned char* p) { return near(p, 90, 90, 150, 23); }
bool boxFace(const unsigned char* p) { return near(p, 58, 30, 92, 15); }
bool scoutCoat(const unsigned char* p) { return near(p, 230, 120, 30, 23); }

class DialoguePlayTest : public PlayThroughTest {
protected:
    // A share of a rectangle of design points (from the top left).
    double share(double x, double y, double width, double height,
                 bool (*test)(const unsigned char*)) {
        return shot().share(x / 1068, y / designHeight(), (x + width) / 1068,
                            (y + height) / designHeight(), test);
    }
    // The pages stand in the middle: the first panel at the left of page
    // one, the fourth at the left of page two, their skies above the ground.
    bool firstPageShows() { return share(80, 200, 140, 60, firstSky) > 0.5; }
    bool secondPageShows() { return share(120, 200, 240, 60, fourthSky) > 0.5; }
    bool boxShows() { return share(0, 0, 1068, designHeight(), boxFace) > 0.04; }
    bool scoutShows() { return share(868, 400, 200, designHeight() - 400, scoutCoat) > 0.05; }
    void tapMiddle(int holdMs = 80) {
        before_ = shot();
        clickDesign(534, 300, holdMs);
    }
    void pressReturn() {
        before_ = shot();
        key(XK_Return);
    }
    // The box's lower half (its text) differs from the shot before the click.
    bool boxChanged() { return shot().changed(before_, 0.2, 0.75, 0.85, 0.95) > 0.002; }
    // The box shows and nothing in it moved for 0.8 s.
    bool boxSettled() {
        if (!boxShows()) return false;
        const Shot a = shot();
        pause(0.8);
        return shot().changed(a, 0.2, 0.6, 0.85, 0.95) == 0.0;
    }
    Shot before_;
    void pause(double seconds) { waitFor(seconds, [] { return false; }); }
};

TEST_F(DialoguePlayTest, TheIntroComicAndTheOpeningDialogueGoByClicks) {
    ASSERT_NO_FATAL_FAILURE(launch({"--stage", "wasteland", "2", "--seed", "7"}));
    ASSERT_TRUE(waitFor(60, [&] { return firstPageShows(); })) << "no comic page";
    keep(shot(), "page1");

    // The first click shows the page finished, the second turns it.
    tapMiddle();
    pause(0.5);
    tapMiddle();
    ASSERT_TRUE(waitFor(15, [&] { return secondPageShows(); })) << "the page does not turn";
    EXPECT_FALSE(firstPageShows());
    keep(shot(), "page2");

    tapMiddle();
    pause(0.5);
    tapMiddle();
    ASSERT_TRUE(waitFor(30, [&] { return boxShows() && scoutShows(); }))
        << "no opening dialogue after the comic";
    keep(shot(), "dialogue");

    // Three lines: a quick click, then Return, then Return again. A press
    // while the portraits or the box still move is not counted, so each
    // waits for the box to settle; on a loaded machine a frame can stall
    // past that wait, and then, as a player would, it presses again.
    const auto pressUntil = [&](const std::function<void()>& press, const std::function<bool()>& answered) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!waitFor(20, [&] { return boxSettled(); })) return false;
            press();
            if (waitFor(8, answered)) return true;
        }
        return false;
    };
    ASSERT_TRUE(pressUntil([&] { tapMiddle(0); }, [&] { return boxChanged(); }))
        << "a quick click does not turn the first line";
    ASSERT_TRUE(pressUntil([&] { pressReturn(); }, [&] { return boxChanged(); }))
        << "Return does not turn the second line";
    ASSERT_TRUE(pressUntil([&] { pressReturn(); }, [&] { return !boxShows(); }))
        << "Return does not end the dialogue";
    const bool stageUp = waitFor(30, [&] { return stageShows(); });
    keep(shot(), "stage");
    EXPECT_TRUE(stageUp) << "the stage does not come up";
}

}  // namespace
}  // namespace play
