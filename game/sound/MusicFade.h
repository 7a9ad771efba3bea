#pragma once

#include "engine/2d/ActionInterval.h"

// Moves the music's volume to a target over a time. It only changes the
// music: the node that runs it does not matter. A fade cut short still
// leaves the music at the target.
class MusicFade : public engine::ActionInterval {
public:
    static MusicFade* create(float duration, float targetVolume);

    // A fade can be neither copied nor reversed.
    MusicFade* clone() const override { return nullptr; }
    MusicFade* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    MusicFade() = default;
    bool init(float duration, float targetVolume);

    float targetVolume_ = 0.0f;
    float startVolume_ = 0.0f;
};
