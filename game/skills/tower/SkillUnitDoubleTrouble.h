#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}

// A soldier of a double-trouble row: it keeps its place on the path, and
// moves 4 nodes towards the exit (one rank up) whenever the tower of a
// lower rank goes ("double_trouble_removed_unit" carries that rank).
class SkillUnitDoubleTrouble : public GVSkill {
public:
    static constexpr int kNodesPerRank = 4;

    static SkillUnitDoubleTrouble* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;

    // Set by the tower skill that placed the unit.
    void setPlace(int pathIndex, int laneIndex, int node, int rankValue) {
        path = pathIndex;
        lane = laneIndex;
        nodeIndex = node;
        rank = rankValue;
    }
    int getNodeIndex() const { return nodeIndex; }
    int getRank() const { return rank; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitDoubleTrouble() = default;

    void onTowerRemoved(engine::EventCustom* event);

    int path = -1;
    int lane = -1;
    int nodeIndex = -1;
    int rank = 0;
    GVOwnerEventListeners listeners;
};
