/*
 * Sends map sounds by name to the installed observer or, where its matching function is empty, to
 * the sound engine. The two functions fall back separately: an observer with only play set still
 * leaves stop to the engine.
 */
#include "game/screens/MapSounds.h"

#include <utility>

#include "game/sound/GVGameSoundEngine.h"

namespace map_sounds {

namespace {
Observer& observer() {
    static Observer installed;
    return installed;
}
}  // namespace

void setObserver(Observer replacement) { observer() = std::move(replacement); }

int play(const std::string& name) {
    if (observer().play) return observer().play(name);
    // Asking only for an existing engine means a sound request never creates one; without it the
    // answer is -1.
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    return sound != nullptr ? sound->playSound(name) : -1;
}

void stop(int id) {
    if (observer().stop) {
        observer().stop(id);
        return;
    }
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->stopSound(id);
}

}  // namespace map_sounds
