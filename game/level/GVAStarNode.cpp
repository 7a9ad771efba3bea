#include "game/level/GVAStarNode.h"

#include "engine/base/InitAndAutorelease.h"

GVAStarNode* GVAStarNode::create(bool walkable, int terrain, float column, float row) {
    return engine::initAndAutorelease(new GVAStarNode(), [&](GVAStarNode* node) {
        return node->init(walkable, terrain, column, row);
    });
}

bool GVAStarNode::init(bool isWalkable, int terrainMask, float cellColumn, float cellRow) {
    walkable = isWalkable;
    terrain = terrainMask;
    column = cellColumn;
    row = cellRow;
    cost = 1.0;
    return true;
}

engine::Vec2 GVAStarNode::getPosition() const {
    // From the grid's own height, not a fixed 600: on a taller map a fixed
    // height puts a cell's centre outside the cell its row was read from.
    return engine::Vec2(column * 10.0f + 5.0f, mapHeight - (row * 10.0f + 5.0f));
}
