/*
 * Lowers a sound's volume in a straight line through functions installed once for all fades. The
 * volume is read when the action starts, so the fade begins at the level then in force.
 */
#include "game/uikit/GVActionSoundFadeOut.h"

#include <new>
#include <utility>

#include "engine/base/InitAndAutorelease.h"

namespace {

GVActionSoundFadeOut::SoundControl& soundControl() {
    // Built at the first call, so installing the functions does not depend on the order in which
    // static objects are set up.
    static GVActionSoundFadeOut::SoundControl control;
    return control;
}

}  // namespace

void GVActionSoundFadeOut::setSoundControl(SoundControl control) {
    soundControl() = std::move(control);
}

GVActionSoundFadeOut* GVActionSoundFadeOut::create(int soundId, float duration) {
    return engine::initAndAutorelease(
        new (std::nothrow) GVActionSoundFadeOut(soundId),
        [duration](GVActionSoundFadeOut* made) { return made->initWithDuration(duration); });
}

void GVActionSoundFadeOut::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    endVolume_ = 0.0f;
    startVolume_ = soundControl().getVolume ? soundControl().getVolume(soundId_) : 0.0f;
}

void GVActionSoundFadeOut::update(float t) {
    // From 0.8, t = 0.75 gives 0.2 and t = 1 gives 0, which takes the stop branch. A starting
    // volume of 0 takes it at the first update.
    const float volume = startVolume_ + (endVolume_ - startVolume_) * t;
    if (volume > 0.0f) {
        if (soundControl().setVolume) soundControl().setVolume(soundId_, volume);
    } else if (soundControl().stop) {
        soundControl().stop(soundId_);
    }
}
