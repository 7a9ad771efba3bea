#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

// A scenery prop whose attach-point children (bubbles, vents) each restart
// their "run" animation at their own random moments, "cooldown_min" to
// "cooldown_max" seconds apart.
class COBubbleMap : public GVCommonObject {
public:
    static COBubbleMap* create(engine::ValueMap record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Restarts the child's "run" loop and waits for the next restart.
    void bubble(const std::string& name);

protected:
    COBubbleMap() = default;
    friend class GVCommonObject;

private:
    void scheduleBubble(const std::string& name);
};
