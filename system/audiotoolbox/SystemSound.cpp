#include "system/audiotoolbox/SystemSound.h"

#include <mutex>

namespace at {

namespace {

std::mutex mutex;
std::vector<PlayedSound> played;

void record(SystemSoundID sound, bool alert, bool disposed = false) {
    std::lock_guard lock(mutex);
    played.push_back(PlayedSound{sound, alert, disposed});
}

}  // namespace

void AudioServicesPlaySystemSound(SystemSoundID sound) {
    record(sound, false);
}

void AudioServicesPlayAlertSound(SystemSoundID sound) {
    record(sound, true);
}

void AudioServicesDisposeSystemSoundID(SystemSoundID sound) {
    record(sound, false, true);
}

std::vector<PlayedSound> playedSystemSounds() {
    std::lock_guard lock(mutex);
    return played;
}

void clearPlayedSystemSounds() {
    std::lock_guard lock(mutex);
    played.clear();
}

}  // namespace at
