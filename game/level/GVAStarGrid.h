#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "game/uikit/GVRetainedList.h"

class GVAStarNode;

// The finder's cells as columns of nodes, row 0 at the top, with the
// conversions between world points (10 units a cell, y up) and cells.
class GVAStarGrid : public engine::Ref {
public:
    using Columns = std::vector<std::vector<GVAStarNode*>>;

    // Null when the columns differ in height.
    static GVAStarGrid* create(const Columns& columns);
    ~GVAStarGrid() override;

    virtual bool init(const Columns& columns);

    // Throws std::out_of_range past the grid.
    GVAStarNode* getNode(unsigned column, unsigned row) const;
    int getColumnForX(float x) const;
    int getRowForY(float y) const;
    // The cell under a world point, clamped into the grid; null for an empty grid.
    GVAStarNode* getNodeAtPosition(float x, float y) const;
    // The cell under the point when its terrain lies within mask, else the
    // nearest such cell on the smallest ring around it that holds one.
    GVAStarNode* getNearestAllowedNode(int mask, float x, float y) const;

    uint64_t getColumns() const { return columns_; }
    uint64_t getRows() const { return rows_; }
    bool isEmpty() const { return columns_ == 0 || rows_ == 0; }

    GVAStarNode* getStartNode() const { return startNode_; }
    void setStartNode(GVAStarNode* node) { startNode_ = node; }
    GVAStarNode* getGoalNode() const { return goalNode_; }
    void setGoalNode(GVAStarNode* node) { goalNode_ = node; }

protected:
    GVAStarGrid() = default;

private:
    GVAStarNode* startNode_ = nullptr;  // not owned; set during a search
    GVAStarNode* goalNode_ = nullptr;   // not owned; set during a search
    std::vector<GVRetainedList<GVAStarNode>> nodes_;
    uint64_t columns_ = 0;
    uint64_t rows_ = 0;
};
