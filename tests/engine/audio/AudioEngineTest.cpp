#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "system/uikit/Application.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::AudioInstanceState;
using engine::AudioProfile;

double fakeNow = 1000.0;
double fakeClock() {
    return fakeNow;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::startHeadlessAudio();
        engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
        // 0.1 s beeps: long enough to stay alive while a test looks at them.
        test::writeWav(dir.str() + "beep.wav", test::kMixRate, 1,
                       test::sineSamples(test::kMixRate, 440.0, 4410));
        dir.write("broken.wav", "RIFF but not a sound");
        AudioEngine::setClock(fakeClock);
    }
    void TearDown() override {
        for (const char* name : {"beep.wav", "broken.wav", "queued.wav"}) AudioEngine::uncache(name);
        AudioEngine::setClock(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    int play(const AudioProfile* profile = nullptr, bool loop = true) {
        return AudioEngine::play2d("beep.wav", loop, 1.0f, profile);
    }
    static bool isPlaying(int id) {
        const auto* info = AudioEngine::getInstanceInfo(id);
        return info != nullptr && info->state == AudioInstanceState::PLAYING;
    }

    test::TempDir dir;
};

TEST_F(AudioEngineTest, TheGlobalCapRefusesTheTwentyFifthInstanceUntilOneStops) {
    std::vector<int> ids;
    for (int i = 0; i < 24; ++i) ids.push_back(play());
    for (int id : ids) ASSERT_NE(id, -1);
    EXPECT_EQ(play(), -1);
    AudioEngine::stop(ids.front());
    EXPECT_NE(play(), -1);
}

TEST_F(AudioEngineTest, AProfileCapsItsOwnLiveInstances) {
    const AudioProfile capped{"capped", 2, 0.0};
    const AudioProfile free{"free", 0, 0.0};
    const int first = play(&capped);
    ASSERT_NE(first, -1);
    ASSERT_NE(play(&capped), -1);
    EXPECT_EQ(play(&capped), -1);
    for (int i = 0; i < 5; ++i) EXPECT_NE(play(&free), -1);
    AudioEngine::stop(first);
    EXPECT_NE(play(&capped), -1);
}

TEST_F(AudioEngineTest, AProfileMinimumDelayRefusesStartsUpToAndIncludingIt) {
    // Profile usage lives as long as the audio engine, which the suite keeps
    // between tests: a name of its own per run keeps a repeated run apart.
    static int runs = 0;
    const AudioProfile spaced{"spaced " + std::to_string(++runs), 0, 0.5};
    struct Step {
        double at;
        bool starts;
    };
    const Step steps[] = {
        {2000.0, true},    // the first start is never delayed
        {2000.25, false},  // too early
        {2000.5, false},   // exactly the delay after the last start is still too early
        // The refused starts left the last play time alone: the delay still
        // counts from the first start.
        {2000.625, true},
        {2000.875, false},
    };
    for (const Step& step : steps) {
        fakeNow = step.at;
        EXPECT_EQ(play(&spaced) != -1, step.starts) << "at " << step.at;
    }
}

TEST_F(AudioEngineTest, VolumesAreClampedAndRecorded) {
    struct Case {
        float given;
        float recorded;
    };
    for (const Case& c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}}) {
        const int id = AudioEngine::play2d("beep.wav", true, c.given);
        ASSERT_NE(id, -1);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.recorded) << c.given;
        AudioEngine::setVolume(id, c.given + 2.0f);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    }
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(12345), 0.0f);
}

TEST_F(AudioEngineTest, PauseWaitsForTheStartToReachTheMainThread) {
    const int id = play();
    ASSERT_NE(id, -1);
    // Still starting: the state changes only when the scheduler runs the
    // function the loader thread posted, so this pause does nothing.
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, AudioInstanceState::STARTING);
    ASSERT_TRUE(test::waitUntil([&] { return isPlaying(id); }));
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, AudioInstanceState::PAUSED);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, AudioInstanceState::PAUSED);
}

TEST_F(AudioEngineTest, AResumedSoundIsHeardAgainAndOnlyAPausedOneResumes) {
    const auto loudest = [](const std::vector<int16_t>& samples) {
        int peak = 0;
        for (int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
        return peak;
    };
    const int id = play();
    ASSERT_TRUE(test::waitUntil([&] { return isPlaying(id); }));
    AudioEngine::resume(id);  // playing already: nothing to do
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, AudioInstanceState::PLAYING);
    AudioEngine::pause(id);
    EXPECT_LT(loudest(test::renderFrames(2205)), 200) << "the paused loop is heard";
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, AudioInstanceState::PLAYING);
    EXPECT_GT(loudest(test::renderFrames(2205)), 8000) << "the resumed loop stays silent";
    AudioEngine::resume(12345);  // no such sound
    AudioEngine::stop(id);
}

TEST_F(AudioEngineTest, StoppingForgetsTheIdWithoutRunningItsFinishCallback) {
    const int id = play(nullptr, false);
    int finished = 0;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    AudioEngine::stop(id);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getInstanceInfo(id), nullptr);
    test::runFrame();
    EXPECT_EQ(finished, 0);
}

TEST_F(AudioEngineTest, AFinishedSoundRunsItsCallbackOnceOnTheMainThread) {
    const int id = play(nullptr, false);
    ASSERT_TRUE(test::waitUntil([&] { return isPlaying(id); }));
    std::vector<std::pair<int, std::string>> calls;
    std::thread::id callbackThread;
    AudioEngine::setFinishCallback(id, [&](int audioId, const std::string& path) {
        calls.emplace_back(audioId, path);
        callbackThread = std::this_thread::get_id();
    });
    test::renderFrames(4410 + 100);
    for (int i = 0; i < 3; ++i) test::runFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(id, std::string("beep.wav")));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(AudioEngine::getInstanceInfo(id), nullptr);
}

TEST_F(AudioEngineTest, UncachingStopsEveryInstanceOfTheFileAndALaterPlayLoadsItAgain) {
    const int a = play();
    const int b = play();
    int finished = 0;
    for (int id : {a, b}) {
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    }
    AudioEngine::uncache("beep.wav");
    EXPECT_EQ(AudioEngine::getInstanceInfo(a), nullptr);
    EXPECT_EQ(AudioEngine::getInstanceInfo(b), nullptr);
    test::runFrame();
    EXPECT_EQ(finished, 0);
    const int again = play();
    EXPECT_TRUE(test::waitUntil([&] { return isPlaying(again); }));
}

TEST_F(AudioEngineTest, ASoundWhoseLoadIsStillQueuedStopsAtOnceAndItsCacheWaitsForTheSkip) {
    using namespace std::chrono_literals;
    test::writeWav(dir.str() + "queued.wav", test::kMixRate, 1,
                   test::sineSamples(test::kMixRate, 330.0, 4410));
    // Four tasks hold the four loader threads, so the next load waits in
    // the queue until they are let go (after a few seconds at the latest,
    // whatever the code under test does). They read this case's stack, so
    // the case waits for them to end before it returns.
    std::atomic<int> holding{0};
    std::atomic<bool> letGoSoon{false};
    std::atomic<bool> letGo{false};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(AudioEngine::addTask([&] {
            ++holding;
            while (!letGo) std::this_thread::sleep_for(1ms);
            --holding;
        }));
    }
    std::thread releaser([&] {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!letGoSoon && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        if (letGoSoon) std::this_thread::sleep_for(50ms);
        letGo = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return holding == 4; }));

    const int id = AudioEngine::play2d("queued.wav");
    ASSERT_NE(id, -1);
    AudioEngine::stop(id);
    EXPECT_FALSE(letGo) << "stopping waited for a load that had not started";
    EXPECT_EQ(AudioEngine::getInstanceInfo(id), nullptr);

    // Dropping the cache waits until a loader thread takes its task and
    // skips it: the task must not run on a cache that is gone.
    letGoSoon = true;
    AudioEngine::uncache("queued.wav");
    EXPECT_TRUE(letGo) << "the cache went while its load was still queued";
    releaser.join();
    ASSERT_TRUE(test::waitUntil([&] { return holding == 0; }));

    const int again = AudioEngine::play2d("queued.wav", true);
    EXPECT_TRUE(test::waitUntil([&] { return isPlaying(again); }));
}

TEST_F(AudioEngineTest, AnUndecodableFileGetsAnIdThatTheNextUpdatePassForgets) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int id = AudioEngine::play2d("broken.wav");
        ASSERT_NE(id, -1);
        int finished = 0;
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
        EXPECT_TRUE(test::waitUntil([&] {
            test::runFrame(0.05f);
            return AudioEngine::getInstanceInfo(id) == nullptr;
        }));
        EXPECT_EQ(finished, 0);
    }
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), -1);
}

TEST_F(AudioEngineTest, PreloadReportsTheOutcomeOnTheMainThread) {
    std::map<std::string, std::vector<bool>> results;
    auto record = [&](const std::string& name) {
        return [&results, name](bool ok) { results[name].push_back(ok); };
    };
    AudioEngine::preload("missing.wav", record("missing.wav"));
    EXPECT_EQ(results["missing.wav"], std::vector<bool>{false});  // at once
    AudioEngine::preload("beep.wav", record("beep.wav"));
    AudioEngine::preload("broken.wav", record("broken.wav"));
    ASSERT_TRUE(test::waitUntil([&] {
        return results["beep.wav"].size() == 1 && results["broken.wav"].size() == 1;
    }));
    EXPECT_TRUE(results["beep.wav"][0]);
    EXPECT_FALSE(results["broken.wav"][0]);
    // A finished cache answers at once.
    AudioEngine::preload("beep.wav", record("beep.wav"));
    EXPECT_EQ(results["beep.wav"], (std::vector<bool>{true, true}));
}

// Without a device to play on, the first sound asks for one and is refused;
// the sounds after it play nothing without asking again (each ask holds the
// main thread while the sound system searches), until the application is
// active again or another device is chosen. The back end is started once per
// process, so this runs in a process of its own.
int refusalLines = 0;

void countRefusals(const char* line) {
    if (std::strstr(line, "no sound device could be opened") != nullptr) ++refusalLines;
}

bool startsThenRefused() {
    auto& application = uik::Application::sharedApplication();
    application.becomeActive();
    engine::setLogForwarder(countRefusals);
    // A loopback device at no sample rate: the sound system refuses it.
    engine::AudioEngineImpl::useLoopbackDevice(0, 1);
    if (AudioEngine::lazyInit() || AudioEngine::play2d("beep.wav") != -1 || AudioEngine::lazyInit() ||
        refusalLines != 1) {
        std::fprintf(stderr, "the device was asked for more than once (%d refusals)\n", refusalLines);
        return false;
    }
    application.resignActive();
    application.becomeActive();
    if (AudioEngine::lazyInit() || refusalLines != 2) {
        std::fprintf(stderr, "the device was not asked for again once the application was active\n");
        return false;
    }
    engine::AudioEngineImpl::useLoopbackDevice(test::kMixRate, 1);
    if (!AudioEngine::lazyInit()) {
        std::fprintf(stderr, "another device chosen was not started\n");
        return false;
    }
    return true;
}

TEST(AudioEngineWithoutADeviceTest, ARefusedStartIsTriedAgainOnlyWhenTheApplicationIsActiveOrAnotherDeviceIsChosen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(startsThenRefused() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
