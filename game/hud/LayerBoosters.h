#pragma once

#include <functional>

#include "engine/2d/Layer.h"
#include "engine/base/Vec2.h"

// The presentation of the boosters active at a stage's start: their effects
// fly to the lives counter and to the oil counter, then the layer ends, runs
// its end callback and takes itself away.
class LayerBoosters : public engine::Layer {
public:
    // How long the presentation stays on screen.
    static constexpr float kShowTime = 2.0f;

    static LayerBoosters* create(std::function<void()> onEnd, const engine::Vec2& livesPoint,
                                 const engine::Vec2& oilPoint);
    void onEnter() override;
    // Ends the presentation now; the end callback runs once.
    void finish();

    const engine::Vec2& getLivesPoint() const { return livesPoint_; }
    const engine::Vec2& getOilPoint() const { return oilPoint_; }

protected:
    LayerBoosters() = default;

private:
    std::function<void()> onEnd_;
    engine::Vec2 livesPoint_;
    engine::Vec2 oilPoint_;
    bool finished_ = false;
};
