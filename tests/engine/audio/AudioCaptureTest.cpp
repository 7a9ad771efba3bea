#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::AudioInstanceState;

// What the loopback device hears: every test renders the mix itself.
class AudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::startHeadlessAudio();
        engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
    }
    void TearDown() override {
        for (const auto& name : files) AudioEngine::uncache(name);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    std::string write(const std::string& name, const std::vector<int16_t>& samples) {
        test::writeWav(dir.str() + name, test::kMixRate, 1, samples);
        files.push_back(name);
        return name;
    }
    static void waitPlaying(int id) {
        ASSERT_TRUE(test::waitUntil([id] {
            const auto* info = AudioEngine::getInstanceInfo(id);
            return info != nullptr && info->state == AudioInstanceState::PLAYING;
        }));
    }

    test::TempDir dir;
    std::vector<std::string> files;
};

TEST_F(AudioCaptureTest, APlayedToneKeepsItsFrequencyAndLength) {
    const int frames = 11025;  // 0.25 s
    const auto name = write("tone.wav", test::sineSamples(test::kMixRate, 441.0, frames));
    const int id = AudioEngine::play2d(name);
    ASSERT_NE(id, -1);
    waitPlaying(id);

    const auto heard = test::renderFrames(frames * 2);
    int last = -1;
    int rising = 0;
    for (int i = 0; i < static_cast<int>(heard.size()); ++i) {
        if (heard[static_cast<size_t>(i)] != 0) last = i;
        if (i > 0 && heard[static_cast<size_t>(i) - 1] < 0 && heard[static_cast<size_t>(i)] >= 0) {
            ++rising;
        }
    }
    EXPECT_NEAR(last + 1, frames, 2);
    // 441 Hz over 0.25 s: 110 periods, each with one rising zero crossing.
    EXPECT_NEAR(rising, 110, 1);
    EXPECT_TRUE(test::waitUntil([&] {
        test::runFrame();
        return AudioEngine::getInstanceInfo(id) == nullptr;
    }));
}

TEST_F(AudioCaptureTest, AStreamedFileIsHeardBitExactAcrossItsSlices) {
    // 16-bit mono at 44,100 Hz: more than 1 MiB of PCM, so it streams in
    // slices of 2,205 frames.
    const int frames = 600000;
    const auto samples = test::markedSamples(frames, 7);
    const auto name = write("long.wav", samples);
    const int id = AudioEngine::play2d(name);
    ASSERT_NE(id, -1);
    waitPlaying(id);

    // Refills follow OpenAL Soft's buffer-completed events where it has them.
    const bool events = alIsExtensionPresent("AL_SOFT_events") || alIsExtensionPresent("AL_SOFTX_events");
    EXPECT_EQ(engine::AudioEngineImpl::hasBufferNotifications(), events);

    const int slice = 2205;
    std::vector<int16_t> heard;
    // Each slice heard is refilled until the last slice of the file is
    // queued; after that the thread has nothing left to queue.
    const int slices = (frames + slice - 1) / slice;
    for (int heardSlices = 1; heardSlices <= slices + 1; ++heardSlices) {
        const auto part = test::renderFrames(slice);
        heard.insert(heard.end(), part.begin(), part.end());
        if (heardSlices <= slices - 3) {
            ASSERT_TRUE(test::waitForRefills());
        }
    }
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(heard[static_cast<size_t>(i)], samples[static_cast<size_t>(i)]) << "frame " << i;
    }
    EXPECT_EQ(heard[static_cast<size_t>(frames)], 0);
    EXPECT_TRUE(test::waitUntil([&] {
        test::runFrame();
        return AudioEngine::getInstanceInfo(id) == nullptr;
    }));
}

TEST_F(AudioCaptureTest, ALoopingStreamGoesBackToItsStart) {
    const int frames = 530000;
    const auto samples = test::markedSamples(frames, 11);
    const auto name = write("loop.wav", samples);
    const int id = AudioEngine::play2d(name, true);
    waitPlaying(id);

    const int slice = 2205;
    std::vector<int16_t> heard;
    while (static_cast<int>(heard.size()) < frames + 3 * slice) {
        const auto part = test::renderFrames(slice);
        heard.insert(heard.end(), part.begin(), part.end());
        ASSERT_TRUE(test::waitForRefills());
    }
    // The last slice is a short one, and the start follows it at once.
    const size_t wrap = frames;
    EXPECT_EQ(heard[wrap - 1], samples[frames - 1]);
    EXPECT_EQ(heard[wrap], samples[0]);
    EXPECT_EQ(heard[wrap + 1], samples[1]);
    EXPECT_NE(AudioEngine::getInstanceInfo(id), nullptr);
}

}  // namespace
