#pragma once

#include <memory>

#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}
class GVOwnerEventListeners;

// Drives a stage creature that sleeps (looping "inactive") until the wave
// "enable_on_wave" is launched, then wakes ("anim_wake_up") and lets its
// eating skill ("house_toad_eat") work. A tap runs its one-time skill the
// first time that skill can start, and "skill_on_touch" otherwise.
class GVSkillUnitHouseToadController : public GVSkill {
public:
    static GVSkillUnitHouseToadController* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitHouseToadController() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void onTouch(const engine::Vec2& point) override;
    void onWaveStarted(engine::EventCustom* event);

    GVSkill* getOneTimeSkill() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitHouseToadController();

    // Null once it has run. A skill of the owner: the owner keeps it alive.
    GVSkill* oneTimeSkill = nullptr;

private:
    std::unique_ptr<GVOwnerEventListeners> listeners_;
};
