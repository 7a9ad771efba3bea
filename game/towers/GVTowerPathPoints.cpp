#include "game/towers/GVTower.h"

using engine::Vec2;

// The tower skills' names for the two rings of path points: the rings are
// the tower's own (getRingPointsJittered, getRingPoints).

std::vector<Vec2> GVTower::placePointsTowardPath(int count, int radius, int searchRadius,
                                                 float maxSquared, float jitter) const {
    return getRingPointsJittered(count, radius, searchRadius, maxSquared, jitter);
}

std::vector<Vec2> GVTower::placePointsNearPath(int count, int widthA, int widthB,
                                               float maxSquared) const {
    return getRingPoints(count, widthA, widthB, maxSquared);
}
