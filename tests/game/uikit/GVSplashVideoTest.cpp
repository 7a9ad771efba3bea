/*
 * Checks the splash scene, which plays a film and then hands over to the next scene, and the
 * content of the sample films. No real time passes: the tests tick the shared video, update the
 * scene and advance the action manager by hand. SplashTest counts the calls of the hand-over
 * function, which is how a test sees that a splash has ended. It changes the launch count and the
 * music settings in the shared save, so it stores the old values first and restores them
 * afterwards. The film tests decode the bundled files directly, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVSplashVideo.h"
#include "game/uikit/GVVideoPlayer.h"
#include "game/uikit/REZVideo.h"
#include "system/avfoundation/Player.h"
#include "tests/game/uikit/UiKitTestSupport.h"
#include "system/foundation/SourceTree.h"

namespace {

const std::string kBundle = fnd::sourceTreePath() + "/bundle/";

// The sample films show the game's logo at 10 pictures per second: a
// crimson plate with the name in gold, on black.
bool crimson(const uint8_t* p) { return p[0] > 140 && p[1] < 70 && p[2] < 90; }
bool gold(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 110; }
int brightest(const uint8_t* p) { return std::max({p[0], p[1], p[2]}); }

class SplashTest : public test::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        GameSave* save = GameSave::getInstance();
        savedLaunchCount = save->getOption("launch_count");
        savedMuted = save->isMusicMuted();
        savedVolume = save->getMusicVolume();
    }
    void TearDown() override {
        REZVideo::shared()->stop();
        // A splash left running would go on taking every key press from the
        // tests that run after this one.
        director->replaceScene(engine::Scene::create());
        // The new scene takes over on the next frame, so one frame has to run before the fixture
        // goes away. The hand-over function of the splash points back at this fixture.
        director->mainLoop(1.0f / 60);
        GameSave* save = GameSave::getInstance();
        save->setOption("launch_count", savedLaunchCount);
        save->setMusicMuted(savedMuted);
        save->setMusicVolume(savedVolume);
        UiKitTest::TearDown();
    }
    // A splash in the given launch whose hand-over counts its calls.
    GVSplashVideo* splash(int launchCount, float delay = 0) {
        // Stored before the scene is created, so the splash finds the right launch. With 1 it
        // cannot be skipped, with 2 it can.
        GameSave::getInstance()->setOption("launch_count", engine::Value(launchCount));
        return GVSplashVideo::create(delay, [this] {
            ++handOvers;
            return engine::Scene::create();
        });
    }
    // Frames of the film and the splash's update, until the hand-over or
    // the limit.
    void play(GVSplashVideo* scene, float seconds) {
        // Stops at the first hand-over and does nothing if one has already happened. A test
        // looking for a second hand-over has to call update() itself.
        for (float t = 0; t < seconds && handOvers == 0; t += 0.05f) {
            // The film moves first, so the scene's update sees the film as it stands at the same
            // moment.
            REZVideo::shared()->tick(0.05f);
            scene->update(0.05f);
        }
    }

    engine::Value savedLaunchCount;
    bool savedMuted = false;
    float savedVolume = 1;
    int handOvers = 0;
};

TEST(GVSplashVideoChoiceTest, FilmFollowsTheScreenShape) {
    struct Case {
        float width, height;
        const char* file;
    };
    // The shape picks the film first: 2388 x 1668 is about 1.43, near 4.3:3, and 2436 x 1125 is
    // about 2.17, near 19.5:9. Among 16:9 screens the width decides, and the last two rows pin the
    // border: 2240 takes the larger film, 2239 the smaller.
    const Case cases[] = {
        {2048, 1536, "4x3_Landscape.mp4"},        {2388, 1668, "4.3x3_Landscape.mp4"},
        {1334, 750, "16x9_Landscape_1920.mp4"},   {1920, 1080, "16x9_Landscape_1920.mp4"},
        {2560, 1440, "16x9_Landscape_2560.mp4"},  {2436, 1125, "19.5x9_Landscape.mp4"},
        {2240, 1260, "16x9_Landscape_2560.mp4"},  {2239, 1260, "16x9_Landscape_1920.mp4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GVSplashVideo::chooseVideo(c.width, c.height), c.file)
            << c.width << " x " << c.height;
    }
}

TEST_F(SplashTest, QuietOrMutedMusicPlaysTheFilmWithoutSound) {
    struct Case {
        bool muted;
        float volume;
        bool silent;
    };
    // The limit for quiet music lies above 0.05 and no higher than 0.1, which still plays with
    // sound. Muted music silences the film even at full volume.
    for (const Case& c : {Case{false, 0.05f, true}, Case{false, 0.1f, false},
                          Case{true, 1.0f, true}, Case{false, 1.0f, false}}) {
        GameSave::getInstance()->setMusicMuted(c.muted);
        GameSave::getInstance()->setMusicVolume(c.volume);
        EXPECT_EQ(GVSplashVideo::shouldMute(), c.silent) << c.muted << " " << c.volume;
        GVSplashVideo* scene = splash(2);
        ASSERT_NE(scene, nullptr);
        // With no delay the player exists as soon as create() returns, before the scene is ever
        // run.
        ASSERT_NE(REZVideo::shared()->getPlayer(), nullptr) << "the sample film plays";
        EXPECT_EQ(REZVideo::shared()->getPlayer()->isMuted(), c.silent);
    }
}

TEST_F(SplashTest, FirstLaunchWatchesTheWholeFilmThenHandsOver) {
    GVSplashVideo* scene = splash(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->canSkip());
    director->replaceScene(scene);
    director->mainLoop(1.0f / 60);
    ASSERT_EQ(director->getRunningScene(), scene);

    // On a first launch both ways of skipping must be refused, the touch and the direct request.
    touch(534, 300);
    scene->requestSkip();
    EXPECT_FALSE(scene->isSkipping());
    play(scene, 1.0f);
    EXPECT_EQ(handOvers, 0) << "the 1.5 s film is still running";
    play(scene, 1.0f);
    EXPECT_EQ(handOvers, 1) << "handed over at the film's end";
    play(scene, 0.5f);
    // play() returns at once after a hand-over, so only this direct update can show whether a
    // second one would follow.
    scene->update(0.05f);
    EXPECT_EQ(handOvers, 1) << "only once";
}

TEST_F(SplashTest, LaterLaunchesSkipWithAFadeOnce) {
    GVSplashVideo* scene = splash(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->canSkip());
    director->replaceScene(scene);
    director->mainLoop(1.0f / 60);

    touch(534, 300);
    EXPECT_TRUE(scene->isSkipping());
    play(scene, 0.3f);
    scene->requestSkip();  // ignored: the fade keeps its course
    // The two stretches add up to 0.55 s, just over the fade's half second. If the second request
    // restarted the fade at 0.3 s, it would still be running here. The 1.5 s film is not over
    // either, so the hand-over can only come from the fade.
    play(scene, 0.25f);
    EXPECT_EQ(handOvers, 1) << "handed over once the half-second fade has run";
}

TEST_F(SplashTest, AFilmThatCannotPlayStillHandsOver) {
    // Neither a missing film nor an unreadable one may keep the first launch
    // on the splash. The bundle holds every film, so the test swaps the
    // file before the delayed start.
    for (const std::string& file : {std::string("missing.mp4"), sheet.write("broken.mp4", "not a film")}) {
        handOvers = 0;
        GVSplashVideo* scene = splash(1, 0.1f);
        ASSERT_NE(scene, nullptr);
        scene->getVideoPlayer()->setFileName(file);
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60);
        // The film has not been started yet, and the scene must not take that for a film that has
        // ended or failed.
        scene->update(0.05f);
        EXPECT_EQ(handOvers, 0) << "not before the film was asked to start";
        // Three steps of 0.1 s outlast the 0.1 s delay even if an action counts its first step as
        // zero. The update after them has to notice that nothing plays.
        for (int i = 0; i < 3; ++i) director->getActionManager()->update(0.1f);
        scene->update(0.05f);
        EXPECT_EQ(handOvers, 1) << file;
    }
}

TEST_F(SplashTest, DelayedStartWaitsForItsDelay) {
    GVSplashVideo* scene = splash(1, 1.0f);
    ASSERT_NE(scene, nullptr);
    director->replaceScene(scene);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(REZVideo::shared()->getPlayer(), nullptr);
    // Twelve steps come to 1.2 s, or 1.1 s if the first one counts as zero, so the delay of 1 s is
    // over either way.
    for (int i = 0; i < 12; ++i) director->getActionManager()->update(0.1f);
    EXPECT_NE(REZVideo::shared()->getPlayer(), nullptr);
}

// Each film fades the logo in from black, holds it with the name readable
// across the plate, and fades it out to black.
TEST(SampleFilmTest, EachFilmShowsTheNamedLogoBetweenFadesAndEnds) {
    for (const char* file : {"4x3_Landscape.mp4", "4.3x3_Landscape.mp4",
                             "16x9_Landscape_1920.mp4", "16x9_Landscape_2560.mp4",
                             "19.5x9_Landscape.mp4"}) {
        SCOPED_TRACE(file);
        std::shared_ptr<av::PlayerItem> item = av::PlayerItem::create(kBundle + file);
        ASSERT_NE(item, nullptr);
        std::vector<av::VideoFrame> frames;
        av::VideoFrame frame;
        while (item->decodeNext(frame)) frames.push_back(frame);
        // Fifteen pictures at ten per second make the 1.5 s that the splash tests rely on.
        ASSERT_EQ(frames.size(), 15u);
        std::vector<double> means;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_NEAR(frames[i].time, double(i) / 10, 1e-6) << "picture " << i;
            double sum = 0;
            // Takes the strongest colour channel of each pixel and skips alpha, which would
            // otherwise brighten a black picture. Dividing by the number of pixels gives a mean
            // from 0 to 255.
            for (size_t p = 0; p + 3 < frames[i].rgba.size(); p += 4) sum += brightest(&frames[i].rgba[p]);
            means.push_back(sum / double(frames[i].rgba.size() / 4));
        }
        // Picture 7 is the middle of the fifteen, where the logo is fully shown. The first must be
        // less than half as bright, and the last nearly black.
        EXPECT_LT(means[0], means[7] * 0.5) << "no fade in";
        EXPECT_LT(means[14], 3.0) << "the film does not end on black";

        const av::VideoFrame& f = frames[7];
        // Pixels are four bytes each in rows without padding, so x 2, y 1 in a picture 100 wide
        // starts at byte 408. The pointer leads into the frame's own data and is valid while that
        // frame stays unchanged.
        const auto at = [&f](int x, int y) { return &f.rgba[(size_t(y) * size_t(f.width) + size_t(x)) * 4]; };
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{f.width - 1, 0}, std::pair{0, f.height - 1},
                                   std::pair{f.width - 1, f.height - 1}}) {
            EXPECT_LT(brightest(at(x, y)), 24) << "a corner is not black";
        }
        // Across the plate's middle the gold of the letters breaks the
        // crimson again and again: V, E, L, M, O, R, A give eleven strokes.
        int strokes = 0, plate = 0;
        bool inStroke = false;
        for (int x = 0; x < f.width; ++x) {
            const uint8_t* p = at(x, f.height / 2);
            plate += crimson(p) ? 1 : 0;
            // Counts only the step from another colour into gold, so a run of gold pixels is one
            // stroke however wide it is.
            if (gold(p) && !inStroke) ++strokes;
            inStroke = gold(p);
        }
        EXPECT_GT(plate, f.width / 8) << "no crimson plate";
        // Two fewer than the eleven drawn, which leaves room for strokes that blur together in a
        // small picture.
        EXPECT_GE(strokes, 9) << "no name across the plate";
    }
}

TEST(SampleFilmTest, TheFilmEndsOnce) {
    av::Player player(av::PlayerItem::create(kBundle + "16x9_Landscape_1920.mp4"));
    int ends = 0;
    player.setEndHandler([&ends] { ++ends; });
    player.play();
    // Fourteen steps reach 1.4 s, one short of the film's 1.5 s.
    for (int i = 0; i < 14; ++i) player.advance(0.1f);
    EXPECT_FALSE(player.reachedEnd());
    player.advance(0.1f);
    // Goes past the end once more: a handler called on each step after the end would raise the
    // count to 2.
    player.advance(0.1f);
    EXPECT_TRUE(player.reachedEnd());
    EXPECT_EQ(ends, 1);
}

}  // namespace
