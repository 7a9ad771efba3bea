#pragma once

#include <array>

#include "engine/2d/Sprite.h"

namespace engine {
class LayerColor;
}

// The opening of the player's very first visit to the campaign map: black
// that fades away within half a second, over six clouds that drift apart
// and fade out. It removes itself 1.5 s after it was added.
class TransitionClouds : public engine::Sprite {
public:
    static constexpr float kLifetime = 1.5f;

    static TransitionClouds* create();
    bool init() override;

    engine::Sprite* getCloud(int index) const { return clouds_[static_cast<size_t>(index)]; }
    engine::LayerColor* getBackdrop() const { return backdrop_; }

protected:
    TransitionClouds() = default;

private:
    std::array<engine::Sprite*, 6> clouds_{};
    engine::LayerColor* backdrop_ = nullptr;
};
