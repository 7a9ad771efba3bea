#pragma once

#include <cstdint>
#include <vector>

namespace at {

using SystemSoundID = uint32_t;

constexpr SystemSoundID kSystemSoundID_Vibrate = 0xFFF;

// AudioToolbox's system sounds. The only ones this system plays are the
// vibration identifiers. Every call is kept (in order, for anyone who asks);
// the vibrate identifier also rumbles the connected game controllers, and a
// desktop without one has nothing else to vibrate.
void AudioServicesPlaySystemSound(SystemSoundID sound);
void AudioServicesPlayAlertSound(SystemSoundID sound);
// Releases what playing the sound held; recorded like the plays.
void AudioServicesDisposeSystemSoundID(SystemSoundID sound);

struct PlayedSound {
    SystemSoundID sound = 0;
    bool alert = false;
    bool disposed = false;
    bool rumbled = false;  // a game controller took the vibration
};
// What was played so far, oldest first.
std::vector<PlayedSound> playedSystemSounds();
void clearPlayedSystemSounds();

}  // namespace at
