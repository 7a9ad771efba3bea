#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/level/GVPathArrow.h"
#include "game/objects/GVCommonObject.h"

// One small arrow gliding along its own copy of a path's reference lane,
// from the entrance to a point past the exit and round again. It hides
// itself over nodes where units may not stand.
class GVCOPathArrow : public GVCommonObject, public GVPathArrow {
public:
    static GVCOPathArrow* create(engine::ValueMap record, const engine::Vec2& position,
                                 GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    void setPoints(std::vector<engine::Vec2> points) override { points_ = std::move(points); }
    const std::vector<engine::Vec2>& getPoints() const { return points_; }
    void setPathIndex(int path) override { path_ = path; }
    int getPathIndex() const { return path_; }
    void setStartNode(int node) override;
    int getStartNode() const { return startNode_; }
    int getCurrentNode() const { return currentNode_; }
    bool isMoving() const { return moving_; }
    void setIllegalTest(std::function<bool(int path, int node)> test) override {
        illegalTest_ = std::move(test);
    }

    void show() override;
    void hide() override;
    void resetToStart();

protected:
    GVCOPathArrow() = default;
    friend class GVCommonObject;

private:
    int32_t path_ = 0;
    std::vector<engine::Vec2> points_;
    int32_t currentNode_ = 0;
    int32_t startNode_ = 0;
    bool moving_ = false;
    std::function<bool(int, int)> illegalTest_;
};
