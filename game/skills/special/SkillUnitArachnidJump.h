#pragma once

#include "engine/base/Value.h"
#include "game/level/GVPath.h"
#include "game/skills/movement/GVSkillUnitMoveToUnit.h"

// The arachnid's jump between paths ("arachnid_jump"): on one stage of one
// world, once the unit has walked past node "nodes_from_jump"[k] it leaps
// to node "nodes_to_jump"[k] of the other path and walks on there. Jumps
// alternate between "start_path" and "alternative_path" and stop when the
// shorter list runs out.
class SkillUnitArachnidJump : public GVSkillUnitMoveToUnit {
public:
    static SkillUnitArachnidJump* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void finish() override;
    void updateChase() override;

    void prepareNextJump();
    bool isOnStage() const;

    const gvDataPath& getJumpFrom() const { return jumpFrom; }
    const gvDataPath& getJumpTo() const { return jumpTo; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitArachnidJump() = default;

    int startPath = 0;
    int alternativePath = 0;
    engine::ValueVector nodesFromJump;
    engine::ValueVector nodesToJump;
    gvDataPath jumpFrom;
    gvDataPath jumpTo;
};
