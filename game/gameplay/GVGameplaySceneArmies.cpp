// The scene's army calls: each goes unchanged to the entities layer.

#include "game/gameplay/GVGameplayScene.h"

#include <algorithm>
#include <vector>
#include "game/level/GVLayerEntities.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

// With no entities layer the result is null, so a caller has to check it before using the unit.
GVUnit* GVGameplayScene::spawnUnit(const std::string& type, int64_t pathAndLane, int node,
                                   int army, int walkDirection, bool runSpawnSkill, int gems,
                                   float x, float y, bool withoutGold,
                                   const std::string& spawnSkillId) {
    if (layerEntities == nullptr) return nullptr;
    return layerEntities->spawnUnit(type, pathAndLane, node, army, walkDirection, runSpawnSkill,
                                    gems, x, y, withoutGold, spawnSkillId);
}

GVUnit* GVGameplayScene::spawnUnitAt(const std::string& type, int64_t pathAndLane, int node,
                                     int army, int walkDirection, float x, float y) {
    if (layerEntities == nullptr) return nullptr;
    return layerEntities->spawnUnitAt(type, pathAndLane, node, army, walkDirection, x, y);
}

// The cast filters the input: null, or a game object that is not a GVUnit, is dropped silently and
// no army list changes.
void GVGameplayScene::addUnitToArmy(GVGameObject* object) {
    auto* unit = dynamic_cast<GVUnit*>(object);
    if (unit != nullptr && layerEntities != nullptr) layerEntities->addToArmyList(unit);
}

void GVGameplayScene::addUnitToLayer(GVUnit* unit, engine::Node* parent) {
    if (layerEntities != nullptr) layerEntities->addUnitToLayer(unit, parent);
}

void GVGameplayScene::removeUnit(GVUnit* unit) {
    if (layerEntities != nullptr) layerEntities->removeUnit(unit);
}

void GVGameplayScene::killArmy(int army, bool withSwapped) {
    if (layerEntities != nullptr) layerEntities->killUnitsOfArmy(army, withSwapped);
}

// The path segment controller is reached through the entities layer, so the layer has to exist
// first. The unit is checked here as well, so a null one never reaches registerUnit().
void GVGameplayScene::registerUnitOnPathSegments(GVUnit* unit) {
    if (layerEntities != nullptr && unit != nullptr) {
        layerEntities->getPathSegmentController().registerUnit(unit);
    }
}

void GVGameplayScene::moveUnitToOtherSide(GVUnit* unit) {
    if (layerEntities != nullptr) layerEntities->moveUnitToOtherSide(unit);
}

// Without an entities layer this gives an empty vector, so a caller can loop over the result
// without a separate check.
engine::Vector<GVTarget*> GVGameplayScene::getUnitsInRange(
    int army, int count, int searchType, const std::function<bool(GVUnit*)>& filter,
    bool byPriority, bool includeUntargetable) const {
    if (layerEntities == nullptr) return {};
    return layerEntities->getUnitsInRange(army, count, searchType, filter, byPriority,
                                          includeUntargetable);
}

// This is a static call on the class, which is why it needs no null check and works even while
// layerEntities is null.
int GVGameplayScene::getOpposingArmy(int army) const {
    return GVLayerEntities::getOpposingArmy(army);
}

// Until stageStarted is set this reports no tower, even if the entities layer already exists.
GVTower* GVGameplayScene::getTowerAt(float x, float y) const {
    if (!stageStarted || layerEntities == nullptr) return nullptr;
    return layerEntities->findTowerAt(x, y);
}

// Works on the caller's vector in place and does not touch the entities layer. The sort is stable,
// so units on the same node keep their relative order: nodes 5, 2, 5 ascending become 2, 5, 5 with
// the first 5 still ahead of the second. The comparison reads both pointers, so the vector must
// hold no nulls.
void GVGameplayScene::sortUnitsByNode(std::vector<GVUnit*>& units, bool ascending) {
    std::stable_sort(units.begin(), units.end(), [ascending](const GVUnit* a, const GVUnit* b) {
        return ascending ? a->getNodeIndex() < b->getNodeIndex() : a->getNodeIndex() > b->getNodeIndex();
    });
}
