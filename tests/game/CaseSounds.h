#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/Value.h"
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

// The game's sound engine on the loopback device, with nothing playing;
// false when no device came up.
inline bool useLoopbackSound() {
    engine::AudioEngineImpl::useLoopbackDevice(22050, 1);
    // A test before this one in the process may have found no sound device;
    // the engine tries again once the application is active again.
    uik::Notification active;
    active.name = uik::UIApplicationDidBecomeActiveNotification;
    uik::NotificationCenter::defaultCenter().postNotification(active);
    if (!engine::AudioEngine::lazyInit()) return false;
    // The game's sound engine reads the bundle's sound list once, when it is
    // first asked for.
    if (GVGameSoundEngine::getInstanceIfCreated() == nullptr) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::vector<std::string> paths = files->getSearchPaths();
        files->addSearchPath(fnd::sourceTreePath() + "/bundle/");
        GVGameSoundEngine::getInstance();
        files->setSearchPaths(paths);
    }
    GVGameSoundEngine::getInstance()->stopAllSounds();
    return true;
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
        if (!useLoopbackSound()) return false;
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

// What the game's sound engine plays on the loopback device from the moment
// this starts listening, found by the audio ids, which are handed out in
// turn. Nothing ends by itself there, so every look (`poll`) ends the
// one-shot sounds it finds, as a real device would once they are heard;
// loops play on until the game stops them. The sample's sounds share
// files, so a sound is told by its file.
class HeardSounds {
public:
    // False when there is no sound device.
    bool start() {
        if (!useLoopbackSound()) return false;
        GVGameSoundEngine* sounds = GVGameSoundEngine::getInstance();
        const int marker = sounds->playSound("vl_sfx_confirmaction");
        if (marker == engine::AudioEngine::INVALID_AUDIO_ID) return false;
        sounds->stopSound(marker);
        first_ = marker + 1;
        heard_.clear();
        return true;
    }
    void poll() {
        int last = first_;
        if (!heard_.empty()) last = std::max(last, heard_.rbegin()->first + 1);
        for (int id = first_; id < last + 64; ++id) {
            if (heard_.count(id) != 0) continue;
            const engine::AudioInstanceInfo* info = engine::AudioEngine::getInstanceInfo(id);
            if (info == nullptr) continue;
            heard_[id] = info->filePath;
            if (!info->loop) engine::AudioEngine::stop(id);
        }
    }
    // How many times the named sound of "sounds.plist" started.
    int count(const std::string& name) {
        poll();
        const std::string file = fileOf(name);
        int times = 0;
        for (const auto& entry : heard_) times += !file.empty() && entry.second.find(file + ".") != std::string::npos;
        return times;
    }
    // The ids of the named sound's starts, in order.
    std::vector<int> ids(const std::string& name) {
        poll();
        const std::string file = fileOf(name);
        std::vector<int> found;
        for (const auto& entry : heard_) {
            if (!file.empty() && entry.second.find(file + ".") != std::string::npos) found.push_back(entry.first);
        }
        return found;
    }
    static bool isPlaying(int id) { return engine::AudioEngine::getInstanceInfo(id) != nullptr; }
    // The file a sound of "sounds.plist" plays, as "sounds/star".
    static std::string fileOf(const std::string& name) {
        const engine::ValueMap list = engine::FileUtils::getInstance()->getValueMapFromFile("sounds.plist");
        const auto sounds = list.find("sounds");
        if (sounds == list.end() || sounds->second.getType() != engine::Value::Type::MAP) return "";
        for (const auto& [group, entries] : sounds->second.asValueMap()) {
            if (entries.getType() != engine::Value::Type::MAP) continue;
            const auto found = entries.asValueMap().find(name);
            if (found == entries.asValueMap().end() || found->second.getType() != engine::Value::Type::MAP) continue;
            const auto file = found->second.asValueMap().find("file");
            if (file != found->second.asValueMap().end()) return file->second.asString();
        }
        return "";
    }

private:
    int first_ = 0;
    std::map<int, std::string> heard_;
};

}  // namespace test
