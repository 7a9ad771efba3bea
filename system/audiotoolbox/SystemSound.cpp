/*
 * Logs play, alert and dispose calls in one mutex-guarded list through a shared helper, which also
 * rumbles the game controllers when the vibrate identifier is played rather than disposed.
 */
#include "system/audiotoolbox/SystemSound.h"

#include <mutex>

#include "system/gamecontroller/SdlBackend.h"

namespace at {

namespace {

std::mutex mutex;
std::vector<PlayedSound> played;

// A short, strong pulse: about what a phone's vibration feels like.
constexpr uint16_t kRumbleStrength = 0xC000;
constexpr uint32_t kRumbleMilliseconds = 300;

void record(SystemSoundID sound, bool alert, bool disposed = false) {
    bool rumbled = false;
    if (sound == kSystemSoundID_Vibrate && !disposed) {
        rumbled = gc::SdlBackend::instance().rumble(kRumbleStrength, kRumbleStrength,
                                                    kRumbleMilliseconds);
    }
    // Taken only after the rumble call has returned, so readers of the list never wait for a
    // controller; simultaneous calls are listed in the order they get this lock.
    std::lock_guard lock(mutex);
    played.push_back(PlayedSound{sound, alert, disposed, rumbled});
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
