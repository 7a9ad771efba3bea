#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}  // namespace engine
class GVTarget;
class GVUnit;

// "mind_control": fires a burst of five "proyectile" at one melee enemy in
// range; when the first lands, the enemy is taken over: it gets the
// "modifier", keeps only its melee attack, loses its shield and joins the
// tower's units, selectable for a rally point. At most "max_units" units
// are held at once; a held unit frees its place when it dies, is swallowed
// by a twister or leaves play any other way.
class SkillTowerMindControl : public GVSkill {
public:
    static SkillTowerMindControl* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    bool isValidTarget(GVUnit* unit) override;
    void receiveProyectil(GVTarget* record) override;
    // The stats of an empty override, then the custom "amount" as
    // "max_units" when the record has "stats_data".
    virtual void applyCustomStats();

    // The units held now.
    int getControlledCount();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerMindControl() = default;

private:
    void shootBullet(GVTarget* record, const engine::ValueMap& description);
    void disableSkillsExceptMelee(GVUnit* unit);
    void onUnitGone(engine::EventCustom* event);

    std::vector<GVWeak<GVUnit>> controlledUnits;
    GVOwnerEventListeners listeners;
};
