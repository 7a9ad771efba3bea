#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/gameplay/core/GVWeak.h"
#include "game/objects/GVCommonObject.h"

class GVLayerEntities;

// One small arrow gliding along its own copy of a path's reference lane,
// from the entrance to a point past the exit and round again. It hides
// itself over nodes where units may not stand.
class GVCOPathArrow : public GVCommonObject {
public:
    static GVCOPathArrow* create(engine::ValueMap record, const engine::Vec2& position,
                                 GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    void setPoints(std::vector<engine::Vec2> points) { points_ = std::move(points); }
    const std::vector<engine::Vec2>& getPoints() const { return points_; }
    void setPathIndex(int path) { path_ = path; }
    int getPathIndex() const { return path_; }
    void setStartNode(int node);
    int getStartNode() const { return startNode_; }
    int getCurrentNode() const { return currentNode_; }
    bool isMoving() const { return moving_; }
    // Decides whether a node of the arrow's path is illegal.
    void setIllegalTest(std::function<bool(int path, int node)> test) {
        illegalTest_ = std::move(test);
    }

    void show();
    void hide();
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

// Shows where the coming enemies will walk: one row of arrows per path,
// created on demand, only the shown path's arrows ticking.
class GVVisiblePathController {
public:
    explicit GVVisiblePathController(GVLayerEntities* layer);
    virtual ~GVVisiblePathController() = default;

    void createArrows(int path);
    void show(int path);
    void hide();
    virtual void update(float dt);

    int getShownPath() const { return shownPath_; }
    // The arrows of a path still in play, in creation order.
    std::vector<GVCOPathArrow*> getArrows(int path) const;

private:
    GVLayerEntities* layer_;  // owns this controller
    std::map<int, std::vector<GVWeak<GVCOPathArrow>>> arrows_;
    int32_t shownPath_ = -1;
};
