#pragma once

#include <map>
#include <new>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/towers/GVTower.h"

// Creation function of a tower class: configuration, terrain, position and
// rally point in; the tower autoreleased, or null.
using GVTowerCreator = GVTower* (*)(engine::ValueMap& config, gvTerrainType terrain,
                                    const engine::Vec2& position, const engine::Vec2& rallyPoint);

// The creation function of a tower class T: allocates it, runs its init and
// autoreleases it; null (the object destroyed) when allocation or init fails.
template <typename T>
GVTower* createBasicInstance(engine::ValueMap& config, gvTerrainType terrain,
                             const engine::Vec2& position, const engine::Vec2& rallyPoint) {
    T* tower = new (std::nothrow) T();
    if (tower == nullptr) return nullptr;
    if (!tower->init(config, terrain, position, rallyPoint)) {
        delete tower;
        return nullptr;
    }
    tower->autorelease();
    return tower;
}

// Builds every tower and every empty build spot (a holder) from its type
// name and definition: the definition laid over the tower settings'
// "default_config", the type and army stamped on it, and a holder given the
// frame that suits the terrain. Types with a class of their own are built by
// their registered creator, every other type as a plain `GVTower`. One
// instance, made on first use and never destroyed.
class GVTowerFactory {
public:
    static GVTowerFactory* getInstance();

    // The new tower, autoreleased (the caller adds it to the scene), or null.
    GVTower* createTower(const std::string& type, const engine::ValueMap& definition,
                         gvTerrainType terrain, int armyType, const engine::Vec2& position,
                         const engine::Vec2& rallyPoint);
    // Sets "single_frame" of a build spot's configuration from the tower
    // settings' "holder_types": "swamp" on terrain 1, else "wasteland", with
    // "_blocked" for a blocked spot; empty when the kind is missing.
    static void getHolderFrameName(engine::ValueMap& config, gvTerrainType terrain);
    // `base` with every key of `over` written over it, except that a map
    // under a key both hold is merged one level down (inner values replace
    // whole).
    static engine::ValueMap layOver(const engine::ValueMap& base, const engine::ValueMap& over);

    bool hasCreator(const std::string& type) const { return towerCreators.count(type) != 0; }
    // Adds or replaces the creation function of a type.
    void registerCreator(const std::string& type, GVTowerCreator creator) {
        towerCreators[type] = creator;
    }

private:
    GVTowerFactory() { initTable(); }
    void initTable();

    std::map<std::string, GVTowerCreator> towerCreators;
};
