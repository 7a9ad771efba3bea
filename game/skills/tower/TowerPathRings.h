#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "game/towers/GVTower.h"

// The two rings of effect places around a tower where its path passes: nine
// places 150 out and seventeen 255 out (less up to 50), each in a direction
// where a path point lies within 4 points of some range ellipse up to
// `searchRadius`.
namespace tower_path_rings {

struct Rings {
    std::vector<engine::Vec2> inner;
    std::vector<engine::Vec2> outer;
};

inline Rings place(const GVTower& tower, int searchRadius) {
    constexpr float kNearPathSquared = 16.0f;
    return Rings{tower.placePointsTowardPath(9, 150, searchRadius, kNearPathSquared, 0.0f),
                 tower.placePointsTowardPath(17, 255, searchRadius, kNearPathSquared, 50.0f)};
}

}  // namespace tower_path_rings
