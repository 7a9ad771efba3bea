#pragma once

#include <cmath>
#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVAssets.h"
#include "game/units/GVUnit.h"

// What the sample stage's skill tests share: the stage's art, towers built
// on its holders, and a holder beside the road.
namespace sample_stage {

// The stage's sprite frames and the units' animation files, as the program
// loads them, so that frames show the art.
inline void loadStageArt() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/testland-units.plist");
    GVAssets::loadAnimationFilesOf(GameSettings::getInstance()->unitsSettings);
}

// Replaces the holder `spot` with a tower of `type`, as building on it does.
inline GVTower* buildOn(GVLayerEntities* layer, GVTower* spot, const std::string& type) {
    const engine::ValueMap& towers = GameSettings::getInstance()->towersSettings;
    const auto definition = towers.find(type);
    if (definition == towers.end()) return nullptr;
    const engine::Vec2 at = spot->getRangeCenter();
    const engine::Vec2 rally = spot->getRallyPoint();
    layer->removeTower(spot);
    GVTower* tower = GVTowerFactory::getInstance()->createTower(
        type, definition->second.asValueMap(), layer->getTerrainType(), 1, at, rally);
    if (tower == nullptr) return nullptr;
    layer->addTower(tower);
    // A tower built at level 1: its skills take their level-1 stats.
    tower->setSkillsLevel(1);
    return tower;
}

// A holder beside the road: the stage is run until one of its enemies walks
// within `reach` (a half width of a range ellipse) of one; null after a
// minute without.
inline GVTower* holderBesideTheRoad(engine::Director* director, GVLayerEntities* layer,
                                    float reach) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (unit->isDead() || !unit->isActive() || unit->isInPathMargin()) continue;
                for (GVTower* holder : layer->getTowers()) {
                    const engine::Vec2 d = unit->getPosition() - holder->getRangeCenter();
                    // The range is an ellipse 0.7 times as high as wide.
                    if (std::hypot(d.x, d.y / 0.7f) < reach) return holder;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace sample_stage
