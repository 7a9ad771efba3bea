#pragma once

#include <cstdint>
#include <functional>

#include "engine/2d/ActionInterval.h"

// Fades a playing sound to silence and stops it; the last step always
// stops it. Runs on any node (the node is not touched). Not copyable or
// reversible.
class GVActionSoundFadeOut : public engine::ActionInterval {
public:
    // The sound engine's calls the fade needs, by sound id. The game's
    // sound engine installs them at start-up; without them the fade does
    // nothing.
    struct SoundControl {
        std::function<float(int id)> getVolume;  // 0 for an id not tracked
        std::function<void(int id, float volume)> setVolume;
        std::function<void(int id)> stop;
    };
    static void setSoundControl(SoundControl control);

    static GVActionSoundFadeOut* create(int soundId, float duration);
    ~GVActionSoundFadeOut() override = default;

    GVActionSoundFadeOut* clone() const override { return nullptr; }
    GVActionSoundFadeOut* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    explicit GVActionSoundFadeOut(int soundId) : soundId_(soundId) {}

    float startVolume_ = 1.0f;
    float endVolume_ = 0.0f;
    int32_t soundId_;
};
