#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Size;
}

class GVAStarGrid;
class GVAStarNode;

// The level's path finder: an A* search with 8-way moves over a grid of
// 10 by 10 cells, restricted to the cells whose terrain shares a bit with the
// mover's terrain mask. A goal outside the start's connected region is
// refused from cached component labels, without a search.
class GVAStar : public engine::Ref {
public:
    // From a list of grid cells ("column", "row", "walkable", optional
    // "terrainType"), column by column; null when the list is invalid.
    static GVAStar* create(const engine::ValueVector& cells);
    ~GVAStar() override;

    virtual bool init(const engine::ValueVector& cells);
    virtual GVAStarGrid* getGrid() const { return grid_; }
    virtual void setGrid(GVAStarGrid* grid);
    virtual bool isDebugDraw() const { return debugDraw_; }
    virtual void setDebugDraw(bool debugDraw) { debugDraw_ = debugDraw; }

    // The way from the start point to the goal point: the goal first, then
    // back towards the start, whose own cell is left out. Empty when there is
    // no way. The answer holds a reference on each node while it lives.
    GVRetainedList<GVAStarNode> findPath(int mask, float startX, float startY, float goalX,
                                       float goalY);
    // Opens (terrain 1) or blocks (terrain 2) the block of size cells centred
    // on (centreColumn, centreRow). Call clearConnectivityCache afterwards
    // when the change may join or split regions.
    void setAreaWalkable(const engine::Size& size, bool walkable, float centreColumn,
                         float centreRow);
    void clearConnectivityCache() { componentCache_.clear(); }

protected:
    GVAStar() = default;

private:
    bool isReachable(int mask, const GVAStarNode* start, const GVAStarNode* goal);
    std::vector<int32_t> labelComponents(int mask) const;
    void floodFill(std::vector<int32_t>& labels, int32_t label, int mask, int column,
                   int row) const;
    bool search(int mask);
    void buildPath();
    double heuristic(const GVAStarNode* node) const;
    size_t indexOf(const GVAStarNode* node) const;
    void addDebugMarker(const GVAStarNode* node) const;
    void clearSearch();

    GVAStarGrid* grid_ = nullptr;
    double straightCost_ = 1.0;
    double diagonalCost_ = 1.414;
    GVRetainedList<GVAStarNode> openList_;
    GVRetainedList<GVAStarNode> path_;
    std::vector<bool> closed_;
    // Whether a cell is in the open list, so membership needs no scan.
    std::vector<bool> open_;
    std::map<int32_t, std::vector<int32_t>> componentCache_;
    bool debugDraw_ = false;
};
