#pragma once

#include "game/objects/GVCOWithForeverAnimation.h"

// A cloud of the sand-storm stages: it animates for ever, starts invisible
// and hands itself to the stage's sand-storm controller, which fades it in
// at every storm's start and out at its end. The controller must be on the
// top layer before the cloud is made; a cloud that finds none stays hidden.
class COSandstormCloud : public GVCOWithForeverAnimation {
public:
    static COSandstormCloud* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    COSandstormCloud() = default;
    friend class GVCommonObject;
};
