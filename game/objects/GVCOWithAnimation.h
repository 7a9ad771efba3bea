#pragma once

#include "game/objects/GVCommonObject.h"

// A one-shot effect: plays one animation (or shows one frame), waits, fades
// and scales, spawns its follow-up effects and removes itself, all as one
// action sequence on the object. Beside that it may spawn an effect after a
// delay (repeating when asked) and drop a "pop" with a chance.
class GVCOWithAnimation : public GVCommonObject {
public:
    static GVCOWithAnimation* create(engine::ValueMap record, const engine::Vec2& position,
                                     GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Takes a per-level "destroy_with_duration" from the "stats_data" entry
    // named like the object.
    void configure(const engine::ValueMap& record) override;

    void onDelayedEffect();
    void spawnEffectList();
    void spawnEffect(const engine::ValueMap& description);
    void spawnUnitEffect(const engine::ValueMap& description);
    void spawnObjectEffect(engine::ValueMap description);

protected:
    GVCOWithAnimation() = default;
    friend class GVCommonObject;

private:
    void scheduleDelayedEffect(float delay);
    void dropPop();
};
