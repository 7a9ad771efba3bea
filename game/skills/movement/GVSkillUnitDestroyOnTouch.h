#pragma once

#include <string>

#include "game/skillcore/GVSkill.h"

// The unit dies after the player has touched it a number of times drawn
// once, at creation, between "touches_min" and "touches_max"; with
// "event_on_destroy" that death is announced under that event name.
class GVSkillUnitDestroyOnTouch : public GVSkill {
public:
    static GVSkillUnitDestroyOnTouch* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void onTouch(const engine::Vec2& point) override;

    int getTouchesNeeded() const { return touchesNeeded; }
    int getTouchCount() const { return touchCount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitDestroyOnTouch() = default;

    int touchesNeeded = 0;
    int touchCount = 0;
    std::string eventOnDestroy;
};
