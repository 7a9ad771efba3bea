#pragma once

#include "engine/base/Value.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;

// For "duration" seconds, hands its "modifiers" to the units of one army
// again and again: at once and then every "tick_time" seconds, up to
// "max_targets" units a pass. At the end it may take those modifiers off
// the army's units again, then it removes itself.
class GVCOAddModifier : public GVCommonObject {
public:
    static GVCOAddModifier* create(engine::ValueMap record, const engine::Vec2& position,
                                   GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void configure(const engine::ValueMap& record) override;

    void tick();
    // 1 when the unit passed the per-unit rules and got the modifiers.
    int applyTo(GVUnit* unit);
    void onDurationEnd();

protected:
    GVCOAddModifier() = default;
    friend class GVCommonObject;

private:
    int targetedArmy() const;
    bool passesTypeLists(GVUnit* unit) const;

    int targetMode = 0;
    engine::Value includeList;
    engine::Value excludeList;
};
