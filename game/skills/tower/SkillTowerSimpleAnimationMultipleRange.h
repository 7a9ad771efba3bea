#pragma once

#include "engine/base/Value.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

// A burst of shots ("multiple_range"): the first bullet at the action time,
// one more after each delay of "extra_proyectiles", bullet n made from entry
// n of "proyectiles" and aimed at the next entry of the target list.
//
// The burst keeps its place between the delayed calls; a skill of the tower
// starting meanwhile stops the pending call, and the next cast goes on from
// where the burst stopped.
class SkillTowerSimpleAnimationMultipleRange : public GVSkillTowerSimpleAnimationRange {
public:
    static SkillTowerSimpleAnimationMultipleRange* create(GVGameObject* owner,
                                                          engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // One bullet of the burst; it schedules the next.
    void execAction() override;

    int getShotCount() const { return shotCount; }
    int getTargetIndex() const { return targetIndex; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerSimpleAnimationMultipleRange() = default;

    // The description of bullet `shotCount`, adjusted by the level stats.
    engine::ValueMap burstConfiguration();

    // Fields in declaration order.
    int targetIndex = 0;
    int shotCount = 0;
    engine::ValueVector burstDelays;
};
