/*
 * Finds paths with A* on a grid of nodes, where a caller's mask is matched against each node's
 * terrain bits. init builds the grid from a cell list and setGrid sizes the search tables to it.
 * findPath picks the end nodes, rejects unconnected ones by their region labels, then runs search,
 * which leaves its result in path_. Costs and parent links live in the grid's nodes, so each
 * search overwrites those of the one before and two cannot overlap on one grid.
 */
#include "game/level/GVAStar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/level/GVAStarGrid.h"
#include "game/level/GVAStarNode.h"

namespace {

using engine::Value;
using engine::ValueMap;

// One common bit is enough: terrain 2 passes mask 3 but not mask 1.
bool sharesBit(const GVAStarNode* node, int mask) { return (node->terrain & mask) != 0; }

// A key that is present with an empty value counts as missing.
const Value* findValue(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->second.getType() == Value::Type::NONE) return nullptr;
    return &it->second;
}

}  // namespace

GVAStar* GVAStar::create(const engine::ValueVector& cells) {
    return engine::initAndAutorelease(new GVAStar(),
                                      [&](GVAStar* finder) { return finder->init(cells); });
}

GVAStar::~GVAStar() {
    // Must come before the release, since clearSearch still uses the grid to index nodes and reset
    // its ends.
    clearSearch();
    engine::safeRelease(grid_);
}

bool GVAStar::init(const engine::ValueVector& cells) {
    // A diagonal step costs about the square root of 2 times a straight one.
    straightCost_ = 1.0;
    diagonalCost_ = 1.414;

    // Starts with one empty column, matching previousColumn = 0, so the first cell of column 0 has
    // somewhere to go.
    GVAStarGrid::Columns columns(1);
    int previousColumn = 0;
    for (const Value& cellValue : cells) {
        // A value that is not a map is read as an empty one and so fails the test for missing keys
        // below.
        const ValueMap& cell = cellValue.getType() == Value::Type::MAP ? cellValue.asValueMap()
                                                                       : engine::emptyValueMap;
        const Value* column = findValue(cell, "column");
        const Value* row = findValue(cell, "row");
        const Value* walkableValue = findValue(cell, "walkable");
        if (column == nullptr || row == nullptr || walkableValue == nullptr) {
            engine::log("Path-finding grid: a cell lacks \"column\", \"row\" or \"walkable\"");
            return false;
        }
        bool walkable = walkableValue->asBool();
        int terrain = walkable ? 1 : 2;
        // A given terrainType overrides "walkable": only type 1 then counts as walkable. Without
        // it, terrain is 1 or 2 according to the flag.
        if (const Value* terrainType = findValue(cell, "terrainType")) {
            terrain = terrainType->asInt();
            walkable = terrain == 1;
        }
        // A new column starts where "column" changes.
        if (column->asInt() != previousColumn) {
            columns.emplace_back();
            previousColumn = column->asInt();
        }
        // The search tables are indexed by the cell's own row and column, so
        // a cell must sit where its numbers say.
        const size_t expectedColumn = columns.size() - 1;
        // Cells (0,0), (0,1), (1,0) pass. After (0,0), a cell (0,2) fails because row 1 is
        // expected, and (2,0) fails because column 1 is.
        const size_t expectedRow = columns.back().size();
        if (column->asInt() < 0 || row->asInt() < 0 || static_cast<size_t>(column->asInt()) != expectedColumn ||
            static_cast<size_t>(row->asInt()) != expectedRow) {
            engine::log("Path-finding grid: the cell at column %d, row %d stands where column %zu, row %zu belongs",
                        column->asInt(), row->asInt(), expectedColumn, expectedRow);
            return false;
        }
        columns.back().push_back(GVAStarNode::create(
            walkable, terrain, static_cast<float>(column->asInt()), static_cast<float>(row->asInt())));
    }

    GVAStarGrid* grid = GVAStarGrid::create(columns);
    if (grid == nullptr) return false;
    setGrid(grid);
    return true;
}

void GVAStar::setGrid(GVAStarGrid* grid) {
    // Retaining first keeps the grid alive when the same one is set again.
    engine::safeRetain(grid);
    engine::safeRelease(grid_);
    grid_ = grid;
    // Labels and search sets belong to the grid they were made for.
    componentCache_.clear();
    // One flag for each cell, in the order given by indexOf.
    const size_t cells = grid_ ? grid_->getColumns() * grid_->getRows() : 0;
    closed_.assign(cells, false);
    open_.assign(cells, false);
}

size_t GVAStar::indexOf(const GVAStarNode* node) const {
    // Row by row: in a grid 10 columns wide, row 2, column 3 gives 23. labelComponents uses the
    // same layout, so isReachable can look labels up with this index.
    return static_cast<size_t>(node->row) * grid_->getColumns() + static_cast<size_t>(node->column);
}

double GVAStar::heuristic(const GVAStarNode* node) const {
    const GVAStarNode* goal = grid_->getGoalNode();
    // The column distance plus the row distance: from (1,1) to (4,3) it is 3 + 2 = 5. A diagonal
    // step counts as 2 here but 1.414 in search, so the path found need not be the cheapest.
    return straightCost_ * std::fabs(node->column - goal->column) +
           straightCost_ * std::fabs(node->row - goal->row);
}

GVRetainedList<GVAStarNode> GVAStar::findPath(int mask, float startX, float startY, float goalX,
                                            float goalY) {
    if (grid_ == nullptr || grid_->isEmpty()) return {};
    // The start is moved to the nearest node the mask allows, but the goal is taken as it is, so a
    // goal on forbidden terrain gives an empty path.
    GVAStarNode* start = grid_->getNearestAllowedNode(mask, startX, startY);
    GVAStarNode* goal = grid_->getNodeAtPosition(goalX, goalY);
    grid_->setStartNode(start);
    grid_->setGoalNode(goal);
    // The null tests must come first, as the later ones read the nodes. Checking reachability here
    // saves a search that would expand the whole region before failing.
    if (start == nullptr || goal == nullptr || !sharesBit(start, mask) ||
        !sharesBit(goal, mask) || !isReachable(mask, start, goal)) {
        grid_->setStartNode(nullptr);
        grid_->setGoalNode(nullptr);
        return {};
    }

    // Only the closed flags need a full reset; clearSearch has already cleared the open ones after
    // the previous search.
    closed_.assign(closed_.size(), false);
    start->g = 0.0;
    start->h = heuristic(start);
    start->f = start->h;

    GVRetainedList<GVAStarNode> found;
    // The path is moved out before clearSearch empties path_.
    if (search(mask)) found = std::move(path_);
    clearSearch();
    return found;
}

void GVAStar::clearSearch() {
    path_.clear();
    if (grid_) {
        // Just the nodes still listed can have their open flag set, so the table need not be
        // wiped. This has to happen before the list is emptied.
        for (GVAStarNode* node : openList_) open_[indexOf(node)] = false;
    }
    openList_.clear();
    if (grid_) {
        grid_->setStartNode(nullptr);
        grid_->setGoalNode(nullptr);
    }
}

bool GVAStar::search(int mask) {
    GVAStarNode* const start = grid_->getStartNode();
    GVAStarNode* const goal = grid_->getGoalNode();
    const int columns = static_cast<int>(grid_->getColumns());
    const int rows = static_cast<int>(grid_->getRows());

    // The start is expanded directly and never enters the open list. Its g must already be set,
    // which findPath does.
    GVAStarNode* current = start;
    while (current != goal) {
        const int cc = static_cast<int>(current->column);
        const int cr = static_cast<int>(current->row);
        // The window is cut at the grid's edges: the corner (0,0) looks at columns 0 to 1 and rows
        // 0 to 1, so at three neighbours.
        for (int c = std::max(cc - 1, 0); c <= std::min(columns - 1, cc + 1); ++c) {
            for (int r = std::max(cr - 1, 0); r <= std::min(rows - 1, cr + 1); ++r) {
                GVAStarNode* n = grid_->getNode(c, r);
                if (n == current || !sharesBit(n, mask)) continue;
                // Diagonal steps are allowed between two blocked cells.
                const double step = (c == cc || r == cr) ? straightCost_ : diagonalCost_;
                // The cost of the node being entered scales the step: a diagonal step onto a node
                // of cost 2 adds 2.828.
                const double g = current->g + step * n->cost;
                const double h = heuristic(n);
                const double f = g + h;
                const size_t index = indexOf(n);
                if (open_[index] || closed_[index]) {
                    // A closed node that gets a better way keeps it but is
                    // not expanded again.
                    if (f < n->f) {
                        // h depends only on the node and the goal, so within one search a lower f
                        // means a lower g.
                        n->f = f;
                        n->g = g;
                        n->h = h;
                        n->parent = current;
                    }
                } else {
                    n->f = f;
                    n->g = g;
                    n->h = h;
                    n->parent = current;
                    openList_.push_back(n);
                    open_[index] = true;
                }
            }
        }
        closed_[indexOf(current)] = true;
        // Nothing left to expand means that the goal cannot be reached.
        if (openList_.empty()) return false;

        // Expand the open node of lowest f; of equal ones, the earliest listed.
        size_t best = 0;
        for (size_t i = 1; i < openList_.size(); ++i) {
            if (openList_[i]->f < openList_[best]->f) best = i;
        }
        current = openList_[best];
        openList_.eraseAt(best);  // the grid still holds it
        // Cleared together with the removal, so that the open flags keep matching the list.
        open_[indexOf(current)] = false;
    }
    buildPath();
    return true;
}

void GVAStar::buildPath() {
    path_.clear();
    GVAStarNode* const start = grid_->getStartNode();
    GVAStarNode* n = grid_->getGoalNode();
    // With start and goal the same, the path stays empty.
    if (n == start) return;
    do {
        if (debugDraw_) addDebugMarker(n);
        // The path runs from the goal back and leaves the start out: for a way A, B, C it holds C,
        // then B.
        path_.push_back(n);
        n = n->parent;
    } while (n != start && n != nullptr);
}

void GVAStar::addDebugMarker(const GVAStarNode* node) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    engine::DrawNode* marker = engine::DrawNode::create(2.0f);
    if (marker == nullptr) return;
    marker->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(10, 10),
                          engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    marker->setPosition(node->getPosition());
    // The marker removes itself after three seconds, so nothing has to keep track of it.
    marker->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                               engine::RemoveSelf::create()));
    scene->addChild(marker);
}

bool GVAStar::isReachable(int mask, const GVAStarNode* start, const GVAStarNode* goal) {
    auto it = componentCache_.find(mask);
    // Labels for a mask are computed on the first request and then reused. Forbidden cells all
    // carry -1 and would compare as connected, which is why findPath tests both ends against the
    // mask first.
    if (it == componentCache_.end()) it = componentCache_.emplace(mask, labelComponents(mask)).first;
    return it->second[indexOf(start)] == it->second[indexOf(goal)];
}

std::vector<int32_t> GVAStar::labelComponents(int mask) const {
    const int columns = static_cast<int>(grid_->getColumns());
    const int rows = static_cast<int>(grid_->getRows());
    // 0 means not visited yet, -1 forbidden for this mask, and numbers from 1 up name the
    // connected regions.
    std::vector<int32_t> labels(static_cast<size_t>(columns) * rows, 0);
    int32_t next = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int32_t& label = labels[static_cast<size_t>(r) * columns + c];
            if (label != 0) continue;
            if (sharesBit(grid_->getNode(c, r), mask)) {
                // The fill labels the whole region at once, so the scan skips its other cells and
                // the next unlabelled allowed cell starts a new region.
                floodFill(labels, next++, mask, c, r);
            } else {
                label = -1;
            }
        }
    }
    return labels;
}

void GVAStar::floodFill(std::vector<int32_t>& labels, int32_t label, int mask, int column,
                        int row) const {
    const int columns = static_cast<int>(grid_->getColumns());
    const int rows = static_cast<int>(grid_->getRows());
    // An explicit stack: a region of a large open map is far deeper than the
    // call stack allows.
    std::vector<std::pair<int, int>> pending{{column, row}};
    while (!pending.empty()) {
        const auto [c, r] = pending.back();
        pending.pop_back();
        if (c < 0 || r < 0 || c >= columns || r >= rows) continue;
        int32_t& cell = labels[static_cast<size_t>(r) * columns + c];
        // A cell may be stacked by several neighbours before it is handled; the label test drops
        // the repeats and makes the loop end.
        if (cell != 0 || !sharesBit(grid_->getNode(c, r), mask)) continue;
        cell = label;
        // All eight neighbours count, as in search. Stepping in fewer directions here would reject
        // goals that a diagonal step can reach.
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (dc != 0 || dr != 0) pending.emplace_back(c + dc, r + dr);
            }
        }
    }
}

void GVAStar::setAreaWalkable(const engine::Size& size, bool walkable, float centreColumn,
                              float centreRow) {
    if (grid_ == nullptr || grid_->isEmpty()) return;
    const int columns = static_cast<int>(grid_->getColumns());
    const int rows = static_cast<int>(grid_->getRows());
    // Size and centre are in cells. A centre of 5 and a width of 4 give columns 3 to 6; a width of
    // 1 gives 4.5 at both ends, so just column 4. A width of 0 gives 5 to 4, and nothing changes.
    const int cLo = std::max(engine::truncateSaturating<int>(centreColumn - size.width / 2), 0);
    const int cHi =
        std::min(columns - 1, engine::truncateSaturating<int>(centreColumn + size.width / 2 - 1));
    const int rLo = std::max(engine::truncateSaturating<int>(centreRow - size.height / 2), 0);
    const int rHi =
        std::min(rows - 1, engine::truncateSaturating<int>(centreRow + size.height / 2 - 1));
    for (int c = cLo; c <= cHi; ++c) {
        for (int r = rLo; r <= rHi; ++r) {
            GVAStarNode* node = grid_->getNode(c, r);
            // Both fields are set, so they keep agreeing as init left them; the search itself
            // reads terrain. A special terrain type is overwritten, and opening the area again
            // gives type 1.
            node->terrain = walkable ? 1 : 2;
            node->walkable = walkable;
        }
    }
}
