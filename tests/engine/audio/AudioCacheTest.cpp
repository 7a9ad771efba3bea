/*
 * Runs an AudioCache's load on the test's own thread and checks what it leaves behind: the decoded
 * format, whether the sound is kept whole or in slices, and when waiting callbacks are answered.
 * The fixture writes a WAV file to a temporary directory and calls the load task directly, so the
 * result can be read as soon as the call returns. Play callbacks run during the load itself, while
 * load callbacks wait for a frame unless they are added once the load has already failed.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include "engine/audio/AudioCache.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioCache;

class AudioCacheTest : public ::testing::Test {
protected:
    void SetUp() override { test::startHeadlessAudio(); }

    std::string wav(const std::string& name, int rate, int channels, int frames) {
        // Samples are interleaved, one per channel for each frame: 1000 frames of three channels
        // take 3000.
        const auto samples = test::markedSamples(frames * channels, 3);
        test::writeWav(dir.str() + name, rate, channels, samples);
        return dir.str() + name;
    }
    // The path must be set before the task runs, because the call passes only the cache's id.
    static void load(AudioCache& cache, const std::string& path) {
        cache._absolutePath = path;
        cache.readDataTask(cache._id);
    }

    test::TempDir dir;
};

TEST_F(AudioCacheTest, ShortFilesLoadWholeAndLongOnesKeepThreeSlices) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        int frames;
        int32_t format;
        uint32_t sliceFrames;  // 0: decoded whole
    };
    // The two stereo files lie on either side of 1 MiB (1,048,576 bytes) of PCM. Slices last a
    // twentieth of a second, rounded down: 44100 / 20 = 2205 frames, and 22050 / 20 = 1102.5 gives
    // 1102.
    const Case cases[] = {
        {"stereo-5.9s.wav", 44100, 2, 260190, AL_FORMAT_STEREO16, 0},  // 1,040,760 bytes
        {"stereo-6s.wav", 44100, 2, 264600, AL_FORMAT_STEREO16, 2205},  // 1,058,400 bytes
        {"mono-22k.wav", 22050, 1, 600000, AL_FORMAT_MONO16, 1102},
        {"mono-short.wav", 22050, 1, 100, AL_FORMAT_MONO16, 0},
    };
    for (const Case& c : cases) {
        AudioCache cache;
        load(cache, wav(c.name, c.rate, c.channels, c.frames));
        EXPECT_EQ(cache._state, AudioCache::State::READY) << c.name;
        EXPECT_EQ(cache._format, c.format) << c.name;
        EXPECT_EQ(cache._sampleRate, c.rate) << c.name;
        EXPECT_EQ(cache._totalFrames, static_cast<uint32_t>(c.frames)) << c.name;
        EXPECT_EQ(cache._queBufferFrames, c.sliceFrames) << c.name;
        if (c.sliceFrames == 0) {
            EXPECT_EQ(cache._framesDecoded, static_cast<uint32_t>(c.frames)) << c.name;
            ALint size = 0;
            alGetBufferi(cache._wholeBuffer, AL_SIZE, &size);
            EXPECT_EQ(size, c.frames * c.channels * 2) << c.name;
        } else {
            for (int i = 0; i < AudioCache::kSliceCount; ++i) {
                // Two bytes per sample: 2205 stereo frames make 8820 bytes, 1102 mono frames 2204.
                EXPECT_EQ(cache._sliceBytes[i], static_cast<int32_t>(c.sliceFrames) * 2 * c.channels);
            }
        }
    }
}

TEST_F(AudioCacheTest, AFileThatCannotBeDecodedFailsAndAnswersLateCallersAtOnce) {
    const std::vector<std::string> paths = {
        dir.str() + "missing.wav",
        wav("three-channels.wav", 22050, 3, 1000),
        dir.write("text.wav", "not a sound at all"),
    };
    for (const auto& path : paths) {
        AudioCache cache;
        int started = 0;
        cache.addPlayCallback([&] { ++started; });  // waits for the load
        load(cache, path);
        EXPECT_EQ(cache._state, AudioCache::State::FAILED) << path;
        // A failed load also runs its play callbacks, and no frame has run yet, so the call came
        // from within the load.
        EXPECT_EQ(started, 1) << path;
        cache.addPlayCallback([&] { ++started; });
        EXPECT_EQ(started, 2) << path;
        std::vector<bool> loaded;
        cache.addLoadCallback([&](bool ok) { loaded.push_back(ok); });
        EXPECT_EQ(loaded, std::vector<bool>{false}) << path;
    }
}

TEST_F(AudioCacheTest, LoadCallbacksWaitForTheMainThread) {
    AudioCache cache;
    std::vector<bool> loaded;
    cache.addLoadCallback([&](bool ok) { loaded.push_back(ok); });
    load(cache, wav("short.wav", 22050, 1, 500));
    EXPECT_TRUE(loaded.empty());
    test::runFrame(0.0f);
    EXPECT_EQ(loaded, std::vector<bool>{true});
}

TEST_F(AudioCacheTest, ALoadThatWasNeverQueuedFailsAndDestroysWithoutWaiting) {
    std::vector<bool> loaded;
    int started = 0;
    {
        AudioCache cache;
        cache.addLoadCallback([&](bool ok) { loaded.push_back(ok); });
        cache.addPlayCallback([&] { ++started; });
        // Ends the load without a task: the play callback runs inside this call, the load callback
        // only in the frame below.
        cache.markLoadNotQueued();
        EXPECT_EQ(cache._state, AudioCache::State::FAILED);
        EXPECT_EQ(started, 1);
        test::runFrame(0.0f);
        EXPECT_EQ(loaded, std::vector<bool>{false});
    }  // the destructor returns: no load is awaited
}

}  // namespace
