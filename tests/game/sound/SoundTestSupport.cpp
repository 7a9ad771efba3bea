/*
 * Sets up headless audio and the file search paths for sound tests, and reads playing sounds back
 * from the audio engine by id. The readers look the id up afresh on each call, so a sound that has
 * ended gives a fallback value.
 */
#include "tests/game/sound/SoundTestSupport.h"

#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "system/foundation/SourceTree.h"

namespace test {

SoundTest::SoundTest() {
    startHeadlessAudio();
    engine::FileUtils::getInstance()->setSearchPaths(
        {fnd::sourceTreePath() + "/bundle/", dir.str()});
}

SoundTest::~SoundTest() {
    // The search paths belong to a shared singleton, so they would otherwise outlive the temporary
    // directory.
    engine::FileUtils::getInstance()->setSearchPaths({});
}

engine::ValueMap SoundTest::samplePlist() {
    return engine::FileUtils::getInstance()->getValueMapFromFile("sounds.plist");
}

std::string SoundTest::playedFile(int audioId) {
    const auto* info = engine::AudioEngine::getInstanceInfo(audioId);
    return info != nullptr ? info->filePath : "";
}

float SoundTest::playedVolume(int audioId) {
    const auto* info = engine::AudioEngine::getInstanceInfo(audioId);
    // -1 tells a missing sound from one playing at volume 0.
    return info != nullptr ? info->volume : -1.0f;
}

bool SoundTest::waitPlaying(int audioId) {
    return waitUntil([audioId] {
        const auto* info = engine::AudioEngine::getInstanceInfo(audioId);
        return info != nullptr && info->state == engine::AudioInstanceState::PLAYING;
    });
}

void SoundTest::playOut(int frames) {
    renderFrames(frames);
    for (int i = 0; i < 3; ++i) runFrame(0.05f);
}

}  // namespace test
