/*
 * Moves the shared sound engine's music volume in a straight line from its level at the start to a
 * target, jumping to the target when stopped.
 */
#include "game/sound/MusicFade.h"

#include "engine/base/InitAndAutorelease.h"
#include "game/sound/GVGameSoundEngine.h"

MusicFade* MusicFade::create(float duration, float targetVolume) {
    return engine::initAndAutorelease(new MusicFade(), [&](MusicFade* fade) {
        return fade->init(duration, targetVolume);
    });
}

bool MusicFade::init(float duration, float targetVolume) {
    targetVolume_ = targetVolume;
    return initWithDuration(duration);
}

void MusicFade::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    startVolume_ = GVGameSoundEngine::getInstance()->getMusicVolume();
}

void MusicFade::update(float time) {
    // With a start of 0.8 and a target of 0.2, time 0.5 gives 0.8 + 0.5 * -0.6 = 0.5.
    GVGameSoundEngine::getInstance()->setMusicVolume(startVolume_ + time * (targetVolume_ - startVolume_));
}

void MusicFade::stop() {
    GVGameSoundEngine::getInstance()->setMusicVolume(targetVolume_);
    engine::ActionInterval::stop();
}
