#pragma once

#include <string>

#include "game/objects/GVCommonObject.h"

// Three small objects that live on timed action sequences run on
// themselves, so that their clean-up stops them.

// A decal: one sprite frame (chosen directly or by subtype), shown at once
// or after "delay_appear", held for "delay", faded out over "fadeout", then
// removed.
class GVCOWithAnimationAndFadeOut : public GVCommonObject {
public:
    static GVCOWithAnimationAndFadeOut* create(engine::ValueMap record,
                                               const engine::Vec2& position, GVTarget* target,
                                               GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Shows the frame and starts the hold and the fade.
    void showFrame();

protected:
    GVCOWithAnimationAndFadeOut() = default;
    friend class GVCommonObject;

private:
    float holdTime_ = 0.0f;
    float fadeTime_ = 0.0f;
    std::string frameName_;
};

// A scaling effect: appears after "delay_to_appear", plays its animation
// once or shows a frame, runs its scale steps and its opacity fade on their
// own timelines and removes itself after the animation plus the longer of
// the two.
class GVCOWithAnimationScaleFadeOut : public GVCommonObject {
public:
    static GVCOWithAnimationScaleFadeOut* create(engine::ValueMap record,
                                                 const engine::Vec2& position, GVTarget* target,
                                                 GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    GVCOWithAnimationScaleFadeOut() = default;
    friend class GVCommonObject;

private:
    // Each answers how long its timeline lasts after the appearance.
    float runScaleSteps(float appear);
    float runFade(float appear);
};

// One sprite frame whose opacity goes back and forth between two values for
// as long as the object exists.
class GVCOFadeLoop : public GVCommonObject {
public:
    static GVCOFadeLoop* create(engine::ValueMap record, const engine::Vec2& position,
                                GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Runs one cycle, reading its keys anew, and schedules the next.
    virtual void fadeCycle();

protected:
    GVCOFadeLoop() = default;
    friend class GVCommonObject;
};
