#pragma once

#include "game/modifiers/GVModifier.h"

namespace engine {
class Action;
class RenderTexture;
}  // namespace engine

// Takes a unit out of action: its skills are cancelled and held, it stops
// walking, and it plays its idle animation or is frozen in place, usually
// wobbling. Several stuns share the unit's stun, rotate and pause counts, so
// the unit is released only when the last of them ends.
class GVModifierStun : public GVModifier {
public:
    // Tag of the wobble running on a stunned unit; whichever stun ends last
    // stops it.
    static constexpr int kWobbleTag = 0x57b1;

    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

    virtual void startStun();
    virtual void endStun();
    // The endless swing that follows the first tilt.
    void startWobble();

protected:
    bool rotate = true;
    bool pause = false;
    bool firstFrameWalk = false;
    engine::Action* rotationAction = nullptr;  // runs on the unit, which owns it
    // startStun has raised the unit's counts and endStun not yet lowered them.
    bool stunApplied = false;
};

// A stun that also draws the unit through the frost shader, fading in over
// about 0.43 s.
class GVModifierFreeze : public GVModifierStun {
public:
    static constexpr float kMaxMix = 0.65f;

    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;
    void customRemove() override;
    void removeFx() override;

    float getMixAmount() const { return mixAmount; }
    engine::RenderTexture* getFreezeTexture() const { return freezeTexture; }

private:
    void dropFreezeTexture();

    float mixAmount = 0.0f;
    engine::RenderTexture* freezeTexture = nullptr;  // owned by the target's shader controller
};
