#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

// One 10 by 10 cell of the path-finding grid: its place, its terrain mask and
// the bookkeeping of the search that last reached it. The search reads and
// writes the fields directly.
class GVAStarNode : public engine::Ref {
public:
    static GVAStarNode* create(bool walkable, int terrain, float column, float row);

    virtual bool init(bool walkable, int terrain, float column, float row);

    // The cell's centre in world units (y up); rows count from the top of a
    // map mapHeight units high.
    engine::Vec2 getPosition() const;

    float column = 0.0f;
    float row = 0.0f;
    bool walkable = false;
    int32_t terrain = 0;
    double f = 0.0;
    double g = 0.0;
    double h = 0.0;
    double cost = 1.0;
    GVAStarNode* parent = nullptr;  // not owned; valid during a search
    // Set by the grid that takes the node; the design height of a stage until then.
    float mapHeight = 600.0f;

protected:
    GVAStarNode() = default;
};
