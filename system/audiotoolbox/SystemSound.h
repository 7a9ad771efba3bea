#pragma once

#include <cstdint>
#include <vector>

namespace at {

using SystemSoundID = uint32_t;

// AudioToolbox's system sounds. The only ones this system plays are the
// vibration identifiers, and a desktop has nothing to vibrate: the calls are
// kept (in order, for anyone who asks) and otherwise have no effect.
void AudioServicesPlaySystemSound(SystemSoundID sound);
void AudioServicesPlayAlertSound(SystemSoundID sound);
// Releases what playing the sound held; recorded like the plays.
void AudioServicesDisposeSystemSoundID(SystemSoundID sound);

struct PlayedSound {
    SystemSoundID sound = 0;
    bool alert = false;
    bool disposed = false;
};
// What was played so far, oldest first.
std::vector<PlayedSound> playedSystemSounds();
void clearPlayedSystemSounds();

}  // namespace at
