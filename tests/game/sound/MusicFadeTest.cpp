/*
 * Runs a fade on the music that is really playing and reads the volume back from the sound engine
 * and the audio engine. Each test starts with music at volume 1, the level the fade leaves from,
 * and a bare node as the action's target. One test takes the fade to its end, the other stops it
 * early.
 */
#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/sound/MusicFade.h"
#include "tests/game/sound/SoundTestSupport.h"

namespace {

class MusicFadeTest : public ::testing::Test, public test::SoundTest {
protected:
    void SetUp() override {
        sounds = GVGameSoundEngine::getInstance();
        sounds->playSound("music_main");
        sounds->setMusicVolume(1.0f);
        node = engine::Node::create();
        node->retain();
    }
    void TearDown() override {
        sounds->stopMusic();
        node->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    GVGameSoundEngine* sounds = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(MusicFadeTest, FadesTheMusicAndEndsAtTheTarget) {
    auto* fade = MusicFade::create(1.0f, 0.05f);
    ASSERT_NE(fade, nullptr);
    fade->startWithTarget(node);
    fade->update(0.5f);
    // Halfway from 1 to 0.05 is 1 - 0.95 * 0.5 = 0.525.
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.525f);
    EXPECT_FLOAT_EQ(playedVolume(sounds->getMusicId()), 0.525f);
    // Driven by its steps, the last one reaches t = 1.
    fade->step(0.0f);
    fade->step(0.6f);
    // The two steps add up to 1.2, past the duration of 1, yet the volume must not overshoot 0.05.
    fade->step(0.6f);
    EXPECT_TRUE(fade->isDone());
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.05f);
    EXPECT_EQ(fade->clone(), nullptr);
    EXPECT_EQ(fade->reverse(), nullptr);
}

TEST_F(MusicFadeTest, AFadeCutShortLeavesTheMusicAtTheTarget) {
    auto* fade = MusicFade::create(1.0f, 0.05f);
    fade->startWithTarget(node);
    fade->update(0.2f);
    fade->stop();
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.05f);
}

}  // namespace
