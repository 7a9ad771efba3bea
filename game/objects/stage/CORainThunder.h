#pragma once

#include <cstdint>

#include "game/objects/GVCommonObject.h"

namespace engine {
class LayerColor;
}

// Lightning over the stage: at random intervals a white full-screen layer
// flickers, and an optional colour-grading layer tints the stage from the
// first strike on. Strikes in the build phase show nothing but keep the
// chain going. When the object leaves the stage its flash layer goes at
// once and its grading layer fades out over half a second.
class CORainThunder : public GVCommonObject {
public:
    // One step of the flicker.
    static constexpr float kFlickerStep = 0.0666f;
    static constexpr float kGradingFadeOut = 0.5f;
    // The shortest wait between two strikes: one frame.
    static constexpr float kMinDelay = 1.0f / 60.0f;

    static CORainThunder* create(engine::ValueMap record, const engine::Vec2& position,
                                 GVTarget* target, GVGameObject* source);
    ~CORainThunder() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void cleanup() override;

    // One strike; it schedules the next.
    void strike();

    engine::LayerColor* getFlashLayer() const { return flashLayer; }
    engine::LayerColor* getGradingLayer() const { return gradingLayer; }

protected:
    CORainThunder() = default;
    friend class GVCommonObject;

private:
    void scheduleStrike();
    void takeLayersDown();

    // Both retained as well as held by their layers, so that a stage
    // without those layers does not lose them.
    engine::LayerColor* flashLayer = nullptr;
    engine::LayerColor* gradingLayer = nullptr;
    int gradingOpacity = 0;
};
