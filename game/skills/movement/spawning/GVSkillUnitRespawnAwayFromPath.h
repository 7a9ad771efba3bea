#pragma once

#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

// Brings a path walker that was put down beside its path back onto it. The
// unit walks out of play to the point of its current node, back in play once
// it is within 40 units of its path, and in play whenever the walk ends:
// on arrival, or when a soldier blocks it on the way.
class GVSkillUnitRespawnAwayFromPath : public GVSkill {
public:
    // Closer than this to its path the unit is back in play.
    static constexpr float kProximity = 40.0f;

    static GVSkillUnitRespawnAwayFromPath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override { return true; }
    void start() override;
    void finish() override;
    bool onBlocked() override;

    virtual void chooseReturnPoint();
    virtual void checkProximity();

    const engine::Vec2& getReturnPoint() const { return returnPoint; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitRespawnAwayFromPath() = default;

    GVUnit* ownerAsUnit() const;

    engine::Vec2 returnPoint;
};
