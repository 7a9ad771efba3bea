#include <algorithm>

#include "engine/base/SaturatingCast.h"
#include "game/level/GVHolderCache.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"

using engine::Vec2;

namespace {

// Whether some path point the holder keeps lies within `maxSquared` of
// `point`.
bool nearPath(const GVHolderCache* cache, const Vec2& point, float maxSquared) {
    if (cache == nullptr) return false;
    const auto& points = cache->getPoints();
    return std::any_of(points.begin(), points.end(), [&](const Vec2& pathPoint) {
        const float dx = point.x - pathPoint.x;
        const float dy = point.y - pathPoint.y;
        return dx * dx + dy * dy <= maxSquared;
    });
}

}  // namespace

std::vector<Vec2> GVTower::placePointsTowardPath(int count, int radius, int searchRadius,
                                                 float maxSquared, float jitter) const {
    std::vector<Vec2> points;
    if (count <= 0 || searchRadius <= 0) return points;
    const int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        const int angle = i * step;
        for (int r = searchRadius; r > 0; r -= 5) {
            if (!nearPath(holderCache, GVUtils::pointOnRangeEllipse(angle, r, rangeCenter),
                          maxSquared)) {
                continue;
            }
            const int width = engine::truncateSaturating<int>(radius - GVUtils::randomFloat(0.0f, jitter));
            points.push_back(GVUtils::pointOnRangeEllipse(angle, width, rangeCenter));
            break;
        }
    }
    return points;
}

std::vector<Vec2> GVTower::placePointsNearPath(int count, int widthA, int widthB,
                                               float maxSquared) const {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const int width = GVUtils::randomInt(0, 1) == 0 ? widthA : widthB;
        const Vec2 point = GVUtils::pointOnRangeEllipse(i * 360 / count, width, rangeCenter);
        if (nearPath(holderCache, point, maxSquared)) points.push_back(point);
    }
    return points;
}
