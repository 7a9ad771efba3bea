#pragma once

#include "game/sound/GVGameSoundEngine.h"

namespace test {

// Stops every effect a case left playing, as the end of a process does. On
// the loopback device (which a case turns on for the whole process) nothing
// draws the samples, so even a short click never ends there: left running,
// a case's sounds fill their profile's instances and a later case's sound
// of that profile is refused.
inline void stopCaseSounds() {
    if (GVGameSoundEngine* sounds = GVGameSoundEngine::getInstanceIfCreated()) sounds->stopAllSounds();
}

}  // namespace test
