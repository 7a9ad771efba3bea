/*
 * Places one row of soldiers near the path exits on the first start and keeps the rows of several
 * towers in order. The stage holds the number of rows; a starting tower takes that number as its
 * index and then raises it. When a tower goes, it lowers the count and broadcasts its index, and
 * the other towers' listeners close the gap, so the indexes keep running from 0 to count - 1.
 */
#include "game/skills/tower/SkillTowerDoubleTrouble.h"

#include <cstdint>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/SkillUnitDoubleTrouble.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Vec2;

VELMORA_DEFINE_SKILL_CREATE(SkillTowerDoubleTrouble)

namespace {

// The names a row's soldiers carry when their tower goes.
constexpr const char* kRowUnitNames[] = {
    "aerial_strike_base_double_trouble_rally",
    "aerial_strike_base_double_trouble_rally_upgraded",
    "aerial_strike_base_double_trouble_rally_upgraded_2",
};

}  // namespace

void SkillTowerDoubleTrouble::start() {
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (started || tower == nullptr || scene == nullptr || layer == nullptr) return;
    // Set only once the tower, stage and layer are all there, so a start that fails the check
    // above can be tried again.
    started = true;
    listeners.listen(tower, "double_trouble_removed_unit",
                     [this](engine::EventCustom* event) { onUnitRemoved(event); });
    // Read before the count is raised at the end: the first tower gets 0, the second 1.
    index = scene->getDoubleTroubleCount();
    const std::string type = skill_record::get(data, "unit").asString();
    std::vector<Vec2> used;
    // Each path's exit is its last usable node on screen, not its last node.
    for (const gvDataPath& exit : layer->getVisiblePathNodes(true, false)) {
        const int path = exit.path;
        if (path == -1) continue;
        int node = exit.node;
        // Tries the farthest step first and takes the first free node. From exit node 60 it tries
        // 52, then 53, and so on to 59; if all are blocked it stays at 60.
        for (int k = kExitStepBack; k >= 1; --k) {
            if (!layer->isPathNodeBlocked(path, node - k, true)) {
                node -= k;
                break;
            }
        }
        // With node 52 found above, the first tower stays at 52, the second goes to 48 and the
        // third to 44. On a path too short for the row the node turns negative and the path is
        // skipped.
        node -= kNodesPerIndex * scene->getDoubleTroubleCount();
        if (node < 0) continue;
        const Vec2 point = layer->getPathNodePosition(packPathAndLane(path, 0), node);
        bool crowded = false;
        // Paths that run close together near their exits thus share one soldier. A distance of
        // exactly 100 is still allowed.
        for (const Vec2& other : used) crowded = crowded || other.distance(point) < kMinSpacing;
        if (crowded) continue;
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, tower, tower->getArmyType(), 0, 1,
                                                                level, point);
        if (unit == nullptr) continue;
        layer->addUnitToLayer(unit);
        unit->clearWalkFacing();
        tower->addUnit(unit);
        unit->setHolder(tower);
        if (auto* row = dynamic_cast<SkillUnitDoubleTrouble*>(unit->getSkillByKey("unit_double_trouble"))) {
            row->setPlace(path, 0, node, index);
        }
        // Noted only after the unit was made, so a failed creation doesn't keep a neighbouring
        // path empty.
        used.push_back(point);
    }
    scene->setDoubleTroubleCount(scene->getDoubleTroubleCount() + 1);
    dummy = true;
}

void SkillTowerDoubleTrouble::onUnitRemoved(engine::EventCustom* event) {
    // The event's pointer carries the index itself as a number and must not be dereferenced.
    const int removed = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
    // Strictly smaller: if row 1 of 0, 1 and 2 goes, row 2 becomes 1 and row 0 stays.
    if (removed < index) --index;
}

void SkillTowerDoubleTrouble::onOwnerRemoved() {
    // A tower that never started took no index, so it must neither lower the count nor move other
    // rows.
    if (!started) return;
    if (GVStage* scene = GVStage::current()) {
        scene->setDoubleTroubleCount(scene->getDoubleTroubleCount() - 1);
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "double_trouble_removed_unit", reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;
    for (const char* name : kRowUnitNames) tower->removeUnits(name);
}
