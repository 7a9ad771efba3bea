#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

// Makes a freely walking unit follow the nearest path node by node,
// forwards or ("backwards") towards its start, and takes it off the stage
// when it walks off an end.
class GVSkillUnitWalkOverPath : public GVSkill {
public:
    // How far ahead of the nearest node the walk picks up the path.
    static constexpr int kPickUpNodes = 5;

    static GVSkillUnitWalkOverPath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    bool onWalkArrived() override;
    void onBlockStarted() override;
    bool onWalkFree() override;

    void attachToPath();

    int getNodeIndex() const { return nodeIndex; }
    int getPathIndex() const { return pathIndex; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitWalkOverPath() = default;

    bool isReversed() const;

    GVLanePtr lane;
    int pathIndex = -1;
    int nodeIndex = 0;
    int laneIndex = 0;
    bool needsPath = false;
};

// Makes a unit pace between where it stands and a point at a fixed offset,
// one side then the other, waiting its cooldown between moves.
class GVSkillUnitWalkSideToSide : public GVSkill {
public:
    static GVSkillUnitWalkSideToSide* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;

    const engine::Vec2& getMoveVector() const { return moveVector; }
    bool isTowardsMinus() const { return towardsMinus; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitWalkSideToSide() = default;

    bool towardsMinus = false;
    engine::Vec2 moveVector;
};
