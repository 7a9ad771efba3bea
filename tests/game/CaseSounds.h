#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/platform/FileUtils.h"
#include "game/sound/GVGameSoundEngine.h"
#include "system/foundation/SourceTree.h"
#include "system/uikit/NotificationCenter.h"

namespace test {

// Stops every effect a case left playing, as the end of a process does. On
// the loopback device (which a case turns on for the whole process) nothing
// draws the samples, so even a short click never ends there: left running,
// a case's sounds fill their profile's instances and a later case's sound
// of that profile is refused.
inline void stopCaseSounds() {
    if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) sounds->stopAllSounds();
}

// The sounds the game starts, heard where they reach the audio engine's
// loopback device: the file each one plays, in order, or "" for one the
// game stopped again before it was looked at. Every sound started takes the
// next audio id, so a marker played and stopped at once brackets them.
class PlayedSounds {
public:
    // The loopback device with nothing playing; false when no sound engine
    // starts.
    bool start() {
        engine::AudioEngineImpl::useLoopbackDevice(22050, 1);
        // An earlier test may have found no sound device; the engine tries
        // again once the application is active again.
        uik::Notification active;
        active.name = uik::UIApplicationDidBecomeActiveNotification;
        uik::NotificationCenter::defaultCenter().postNotification(active);
        if (!engine::AudioEngine::lazyInit()) return false;
        // The game's sound engine reads the bundle's sound list once, when
        // it is first asked for.
        if (GVGameSoundEngine::getInstanceIfCreated() == nullptr) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            const std::vector<std::string> paths = files->getSearchPaths();
            files->addSearchPath(fnd::sourceTreePath() + "/bundle/");
            GVGameSoundEngine::getInstance();
            files->setSearchPaths(paths);
        }
        GVGameSoundEngine::getInstance()->stopAllSounds();
        files_.clear();
        last_ = marker();
        return last_ != engine::AudioEngine::INVALID_AUDIO_ID;
    }
    // Takes in the sounds started since the last look and stops them: on
    // the loopback device nothing ends by itself, and a sound left running
    // holds an instance a later one may need.
    void collect() {
        const int now = marker();
        if (now == engine::AudioEngine::INVALID_AUDIO_ID) return;
        for (int id = last_ + 1; id < now; ++id) {
            const engine::AudioInstanceInfo* info = engine::AudioEngine::getInstanceInfo(id);
            files_.push_back(info != nullptr ? info->filePath : "");
            if (info != nullptr) engine::AudioEngine::stop(id);
        }
        last_ = now;
    }
    const std::vector<std::string>& files() {
        collect();
        return files_;
    }
    // How many of the sounds so far play a file whose path holds `part`.
    int count(const std::string& part) {
        collect();
        return static_cast<int>(std::count_if(files_.begin(), files_.end(), [&](const std::string& file) {
            return file.find(part) != std::string::npos;
        }));
    }

private:
    // Silent and under no profile, so that nothing ever refuses it.
    static int marker() {
        static const std::string file = fnd::sourceTreePath() + "/bundle/sounds/click.caf";
        const int id = engine::AudioEngine::play2d(file, false, 0.0f, nullptr);
        if (id != engine::AudioEngine::INVALID_AUDIO_ID) engine::AudioEngine::stop(id);
        return id;
    }

    int last_ = engine::AudioEngine::INVALID_AUDIO_ID;
    std::vector<std::string> files_;
};

}  // namespace test
