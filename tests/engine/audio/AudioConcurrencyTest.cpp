#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::AudioInstanceState;

const std::vector<std::string> kBeeps = {"beep-a.wav", "beep-b.wav", "beep-c.wav"};
const std::vector<std::string> kStreams = {"stream-a.wav", "stream-b.wav"};

// Sounds started on the loader threads while the main thread changes their
// volumes, pauses and stops them, and OpenAL's notification thread wakes the
// streams' refill threads: the three meet on the players and the back end's
// player table. `make tsan` runs this under ThreadSanitizer.
class AudioConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::startHeadlessAudio();
        engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
        for (const auto& name : kBeeps) {
            test::writeWav(dir.str() + name, test::kMixRate, 1,
                           test::sineSamples(test::kMixRate, 440.0, 4410));
        }
        // More than 1 MiB of PCM each: streamed, with a refill thread.
        uint32_t seed = 3;
        for (const auto& name : kStreams) {
            test::writeWav(dir.str() + name, test::kMixRate, 1, test::markedSamples(600000, ++seed));
        }
    }
    void TearDown() override {
        // A paused stream stops without waiting for the device to play out
        // its queue, which the loopback device does only when a test mixes.
        for (int id : ids) AudioEngine::pause(id);
        for (const auto& name : kBeeps) AudioEngine::uncache(name);
        for (const auto& name : kStreams) AudioEngine::uncache(name);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    int play(const std::string& name) {
        const int id = AudioEngine::play2d(name, true, 0.5f);
        EXPECT_NE(id, -1) << name;
        ids.push_back(id);
        return id;
    }
    std::vector<int> liveIds() const {
        std::vector<int> live;
        for (int id : ids) {
            if (AudioEngine::getInstanceInfo(id) != nullptr) live.push_back(id);
        }
        return live;
    }
    // The volumes recorded for the live ids, and the gains of the sources
    // OpenAL plays: one per live instance once every start has settled.
    std::vector<float> recordedVolumes() const {
        std::vector<float> volumes;
        for (int id : liveIds()) volumes.push_back(AudioEngine::getVolume(id));
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    }
    static std::vector<float> playingGains() {
        std::vector<float> gains;
        for (ALuint source = 1; source < 256; ++source) {
            if (!alIsSource(source)) continue;
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) continue;
            ALfloat gain = 0.0f;
            alGetSourcef(source, AL_GAIN, &gain);
            gains.push_back(gain);
        }
        std::sort(gains.begin(), gains.end());
        return gains;
    }

    test::TempDir dir;
    std::vector<int> ids;
};

TEST_F(AudioConcurrencyTest, StartsOnLoaderThreadsMeetVolumeChangesAndStopsFromTheMainThread) {
    constexpr int kRounds = 16;
    constexpr int kSteps = 8;
    for (int round = 0; round < kRounds; ++round) {
        // Dropping a cache makes the next play load it again, so every start
        // of the round runs on a loader thread. The other stream, started
        // the round before, keeps playing and being refilled meanwhile.
        const std::string& stream = kStreams[static_cast<size_t>(round) % kStreams.size()];
        for (int id : liveIds()) {
            if (AudioEngine::getInstanceInfo(id)->filePath == stream) AudioEngine::pause(id);
        }
        AudioEngine::uncache(stream);
        for (const auto& name : kBeeps) AudioEngine::uncache(name);

        std::vector<int> started;
        for (const auto& name : kBeeps) {
            started.push_back(play(name));
            started.push_back(play(name));
        }
        started.push_back(play(stream));

        for (int step = 0; step < kSteps; ++step) {
            for (size_t i = 0; i < started.size(); ++i) {
                // Exact binary fractions, distinct within a step.
                const float volume = static_cast<float>(1 + i + 16 * step) / 256.0f;
                AudioEngine::setVolume(started[i], volume);
            }
            // A beep: stopping a playing stream waits for the device to play
            // out its queue, which the loopback device does only when mixed.
            if (step == kSteps / 2) AudioEngine::stop(started[static_cast<size_t>(round) % (2 * kBeeps.size())]);
            test::renderFrames(256);
            test::runFrame(0.0f);
        }

        ASSERT_TRUE(test::waitUntil([&] {
            for (int id : started) {
                const auto* info = AudioEngine::getInstanceInfo(id);
                if (info != nullptr && info->state != AudioInstanceState::PLAYING) return false;
            }
            return true;
        })) << "round " << round;
        ASSERT_TRUE(test::waitForRefills()) << "round " << round;
        // A volume set while its start ran on a loader thread is not lost.
        EXPECT_EQ(playingGains(), recordedVolumes()) << "round " << round;
    }
}

}  // namespace
