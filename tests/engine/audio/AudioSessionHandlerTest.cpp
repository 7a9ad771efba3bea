#include <gtest/gtest.h>

#include <AL/alc.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "system/audiotoolbox/AudioSession.h"
#include "system/uikit/Application.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using at::AudioSession;
using engine::AudioEngine;

// The back end follows the audio session and the application: these tests
// post a phone call as the platform would, and move the application out and
// back in as its host does when the window loses and regains the focus.
class AudioSessionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        application().becomeActive();
        test::startHeadlessAudio();
        context = alcGetCurrentContext();
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // Back to an active app with its context, whatever a test left.
        application().becomeActive();
        alcMakeContextCurrent(context);
        if (engine::Director::getInstance()->isPaused()) engine::Director::getInstance()->resume();
    }
    static AudioSession& session() { return AudioSession::shared(); }
    static uik::Application& application() { return uik::Application::sharedApplication(); }

    ALCcontext* context = nullptr;
};

TEST_F(AudioSessionHandlerTest, ACallInFrontSwitchesTheContextOffOnResignAndBackOnReturn) {
    session().postInterruption(AudioSession::kInterruptionBegan);
    EXPECT_EQ(alcGetCurrentContext(), context);  // nothing until the app resigns
    application().enterBackground();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    session().postInterruption(AudioSession::kInterruptionEnded);  // ends in the background
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    application().becomeActive();
    EXPECT_EQ(alcGetCurrentContext(), context);
    EXPECT_TRUE(session().isActive());
}

TEST_F(AudioSessionHandlerTest, TheDirectorPausesWhileTheSessionStaysInterrupted) {
    auto* director = engine::Director::getInstance();
    session().postInterruption(AudioSession::kInterruptionBegan);
    application().resignActive();
    application().becomeActive();  // the call goes on
    EXPECT_TRUE(director->isPaused());
    session().postInterruption(AudioSession::kInterruptionEnded);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(alcGetCurrentContext(), context);
}

TEST_F(AudioSessionHandlerTest, APauseTheBackEndRefusesStillMarksTheInstancePaused) {
    test::TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
    test::writeWav(dir.str() + "hum.wav", test::kMixRate, 1,
                   test::sineSamples(test::kMixRate, 100.0, 4410));
    const int id = AudioEngine::play2d("hum.wav", true);
    ASSERT_TRUE(test::waitUntil([id] {
        return AudioEngine::getInstanceInfo(id)->state == engine::AudioInstanceState::PLAYING;
    }));
    // Without a current context OpenAL refuses every call.
    alcMakeContextCurrent(nullptr);
    AudioEngine::pause(id);
    alcMakeContextCurrent(context);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, engine::AudioInstanceState::PAUSED);
    AudioEngine::uncache("hum.wav");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
