/*
 * Plays small generated films through GVVideoPlayer and checks their effect on the shared REZVideo
 * behind it. Tests give commands to the widget, then read the decoder's state from
 * REZVideo::shared(), where film time moves on by explicit tick calls. Because that object
 * outlives each test, the fixture stops it after every one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "game/uikit/GVVideoPlayer.h"
#include "game/uikit/REZVideo.h"
#include "system/avfoundation/Player.h"
#include "tests/support/TempDir.h"

namespace {

// A YUV4MPEG2 film of flat grey pictures, one per brightness, at 10 per
// second: a format FFmpeg reads without any encoder.
std::string greyFilm(const std::vector<uint8_t>& brightness) {
    // These must agree with W16 H8 in the header, as the reader takes a fixed byte count per
    // picture: 128 for brightness and 64 for chroma.
    const int w = 16;
    const int h = 8;
    std::string film = "YUV4MPEG2 W16 H8 F10:1 Ip A1:1 C420jpeg\n";
    for (uint8_t y : brightness) {
        film += "FRAME\n";
        film += std::string(size_t(w * h), char(y));
        // A chroma value of 128 is neutral, which is what keeps the picture grey.
        film += std::string(size_t(w * h / 2), char(128));  // both chroma planes
    }
    return film;
}

class VideoPlayerTest : public testing::Test {
protected:
    // Runs even after a failed ASSERT, so a film left playing cannot leak into the next test.
    void TearDown() override { REZVideo::shared()->stop(); }
    GVVideoPlayer* make(const std::string& path) {
        GVVideoPlayer* player = GVVideoPlayer::create();
        player->setFileName(path);
        return player;
    }
    test::TempDir dir;
};

TEST_F(VideoPlayerTest, DecodesEveryPictureAndFinishesAtTheEnd) {
    GVVideoPlayer* player = make(dir.write("film.y4m", greyFilm({40, 120, 200})));
    player->play();
    REZVideo* video = REZVideo::shared();
    ASSERT_NE(video->getPlayer(), nullptr);
    EXPECT_EQ(video->getPlayerView(), nullptr) << "headless: decoded, not shown";

    std::vector<int> seen;
    uint64_t serial = 0;
    // The cap of 40 ticks covers 0.8 seconds, ample for a 0.3 second film, and ends the loop if
    // the finish never comes.
    for (int i = 0; i < 40 && !player->isFinished(); ++i) {
        video->tick(0.02f);
        const av::VideoFrame* frame = video->getPlayer()->currentFrame();
        ASSERT_NE(frame, nullptr);
        // A picture lasts about five ticks, so the serial is compared to record each one once.
        if (video->getPlayer()->frameSerial() != serial) {
            serial = video->getPlayer()->frameSerial();
            EXPECT_EQ(frame->width, 16);
            EXPECT_EQ(frame->height, 8);
            seen.push_back(frame->rgba[0]);
        }
    }
    ASSERT_EQ(seen.size(), 3u);
    // Only the order is checked, since converting to RGB may shift the exact levels.
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    EXPECT_TRUE(player->isFinished());
    EXPECT_NEAR(video->getPlayer()->currentTime(), 0.3, 0.03) << "the last picture had its time";
    EXPECT_FALSE(video->getPlayer()->isPlaying()) << "paused on the last picture";

    player->stop();
    EXPECT_FALSE(player->isFinished());
    EXPECT_EQ(video->getPlayer(), nullptr);
}

TEST_F(VideoPlayerTest, MissingOrBrokenFilmsReportFinished) {
    const std::string cases[] = {dir.str() + "missing.mp4", dir.write("broken.mp4", "not a film")};
    for (const std::string& path : cases) {
        GVVideoPlayer* player = make(path);
        player->play();
        // Finished is reported straight after play, without a tick, so code waiting for the end is
        // not left hanging.
        EXPECT_TRUE(player->isFinished()) << path;
        EXPECT_EQ(REZVideo::shared()->getPlayer(), nullptr);
        player->stop();
    }
}

TEST_F(VideoPlayerTest, FadeFinishesAfterItsDuration) {
    // Thirty pictures last 3 seconds, so the 0.6 seconds ticked below cannot reach the end and
    // only the fade can finish it.
    GVVideoPlayer* player = make(dir.write("film.y4m", greyFilm(std::vector<uint8_t>(30, 90))));
    player->setMuted(true);  // nothing playing: ignored
    player->play();
    EXPECT_FALSE(REZVideo::shared()->getPlayer()->isMuted()) << "not remembered";
    player->setMuted(true);
    EXPECT_TRUE(REZVideo::shared()->getPlayer()->isMuted());

    player->fadeOut(0.5f);
    REZVideo::shared()->tick(0.3f);
    EXPECT_FALSE(player->isFinished());
    REZVideo::shared()->tick(0.3f);
    EXPECT_TRUE(player->isFinished());
    EXPECT_NE(REZVideo::shared()->getPlayer(), nullptr) << "the film runs on until stop";

    // Hiding has no effect on this widget: it still reports itself visible.
    player->setVisible(false);
    EXPECT_TRUE(player->isVisible());
}

TEST_F(VideoPlayerTest, NoFileNameIgnoresPlay) {
    REZVideo::shared()->setVideoName(std::nullopt);
    REZVideo::shared()->play();
    // Unlike a missing file, having no name does not count as finished.
    EXPECT_FALSE(REZVideo::shared()->isFinished());
    EXPECT_EQ(REZVideo::shared()->getPlayer(), nullptr);
}

TEST_F(VideoPlayerTest, DestroyingTheWidgetStopsTheFilm) {
    GVVideoPlayer* player = make(dir.write("film.y4m", greyFilm({10, 20})));
    player->play();
    ASSERT_NE(REZVideo::shared()->getPlayer(), nullptr);
    // The pool's release destroys the widget, so the player pointer must not be used after this.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();  // the widget's last owner
    EXPECT_EQ(REZVideo::shared()->getPlayer(), nullptr);
}

}  // namespace
