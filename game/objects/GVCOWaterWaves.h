#pragma once

#include <vector>

#include "game/objects/GVCommonObject.h"

// Seven wave sprites along a fixed shore line that play their "run" one
// after another, 1.5 s apart, starting from "wave_start_index"; the pass
// repeats every 11 s for the object's whole life. Each wave shows only
// while it plays.
class GVCOWaterWaves : public GVCommonObject {
public:
    static constexpr int kWaveCount = 7;

    static GVCOWaterWaves* create(engine::ValueMap record, const engine::Vec2& position,
                                  GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void addWave(float x, float y, float rotation);
    void runWaves();
    void playWave(GVGameObject* wave, float delay);

    // The wave sprites, children of the object, in shore order.
    const std::vector<GVGameObject*>& getWaves() const { return waves_; }

protected:
    GVCOWaterWaves() = default;
    friend class GVCommonObject;

private:
    std::vector<GVGameObject*> waves_;
    int startIndex_ = 0;
};
