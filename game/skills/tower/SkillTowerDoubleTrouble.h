#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}

// A one-shot tower skill: on its first start it places one soldier of
// "unit" near the exit end of every path. Each tower carrying it takes the
// next index of the stage's count and stands its row 4 nodes further back;
// when a tower goes, the rows behind it move up.
class SkillTowerDoubleTrouble : public GVSkill {
public:
    // The first row stands up to this many nodes before a path's exit.
    static constexpr int kExitStepBack = 8;
    static constexpr int kNodesPerIndex = 4;
    // Two soldiers of one start never stand closer than this.
    static constexpr float kMinSpacing = 100.0f;

    static SkillTowerDoubleTrouble* create(GVGameObject* owner, engine::ValueMap record);
    void start() override;
    void onOwnerRemoved() override;
    void onUnitRemoved(engine::EventCustom* event);

    int getIndex() const { return index; }
    bool isStarted() const { return started; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerDoubleTrouble() = default;

    bool started = false;
    int index = 0;
    GVOwnerEventListeners listeners;
};
