#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "tests/support/TempDir.h"

namespace test {

// Sound tests read the sample bundle and a temporary directory for files of
// their own, and run the groups' delays on a clock they move by hand.
class SoundTest {
protected:
    SoundTest();
    ~SoundTest();

    static engine::ValueMap samplePlist();
    static std::string playedFile(int audioId);
    static float playedVolume(int audioId);
    static bool isLive(int audioId) { return engine::AudioEngine::getInstanceInfo(audioId) != nullptr; }
    static bool waitPlaying(int audioId);
    // Mixes enough audio for short sounds to end, then lets the update pass
    // retire them.
    static void playOut(int frames);

    TempDir dir;
    int64_t clock = 1'000'000;
};

}  // namespace test
