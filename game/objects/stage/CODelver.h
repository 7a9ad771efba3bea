#pragma once

#include "game/core/GVWeak.h"
#include "game/objects/GVCOTouch.h"

class GVUnit;

// A guest character at a spot of the stage: the object makes the character
// ("unit") as an allied unit and stays behind it, hidden, as the touch
// target. The first touch of the spot starts the unit's "on_touch_skill",
// which sets it walking on the nearest path; the spot then takes no more
// touches.
class CODelver : public GVCOTouch {
public:
    static CODelver* create(engine::ValueMap record, const engine::Vec2& position,
                            GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void onTouch() override;

    // Null once the unit left the game.
    GVUnit* getDelverUnit() const;

protected:
    CODelver() = default;
    friend class GVCommonObject;

private:
    GVWeak<GVUnit> delverUnit;  // a child of a stage layer
};
