#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/unit/GVSkillOwnedListener.h"

class GVUnit;

// Passive: when the owner (whose record sets "run_event_on_fight") starts a
// melee fight, its partner gets the "modifiers" and the units around the
// owner the area entries of "modifiers_on_area".
class GVSkillUnitOnStartFight : public GVSkill {
public:
    static GVSkillUnitOnStartFight* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    // One area entry: its modifiers on the partner's army around the owner.
    void applyAreaModifiers(const engine::Value& entry);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitOnStartFight() = default;

    void onStartFight(GVUnit* fightPartner);
    // Writes the stats' "items" as "stats_data" into each description.
    void mergeItems(const char* key);

    GVWeak<GVUnit> partner;
    GVSkillOwnedListener fightListener;
};
