// The entities layer's tower-holder caches: the path nodes around each holder.

#include <cmath>

#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"

namespace {

// Nodes count as near a holder inside this ellipse around it.
constexpr int kHolderEllipseWidth = 350;

}  // namespace

void GVLayerEntities::computeHolderCaches() {
    for (GVHolderCache* cache : holderCaches_) fillHolderCache(cache);
}

void GVLayerEntities::fillHolderCache(GVHolderCache* cache) {
    if (cache == nullptr) return;
    // A re-run appends: the node ranges stay, the points are listed again.
    const engine::Vec2& holder = cache->getPosition();
    for (int path = 0; path < getPathCount(); ++path) {
        const GVPath& p = *paths_[path];
        if (p.isSecondary()) continue;
        const GVLanePtr lane0 = p.getLane(0);
        const GVLanePtr lane1 = p.getLane(1);
        const GVLanePtr lane2 = p.getLane(2);
        if (!lane0 || !lane1 || !lane2) continue;
        for (int n = 0; n < p.getNodeCount(); ++n) {
            if (isPathNodeBlocked(path, n, true)) continue;
            const engine::Vec2& point = (*lane0)[n];
            if (!GVUtils::isInsideEllipse(kHolderEllipseWidth, point, holder)) {
                continue;
            }
            cache->addPoint(point);
            cache->addPoint((*lane1)[n]);
            cache->addPoint((*lane2)[n]);
            cache->addNode(path, n);
        }
    }
}

GVHolderCache* GVLayerEntities::findHolderCacheAt(float x, float y) const {
    for (GVHolderCache* cache : holderCaches_) {
        if (cache->getPosition().x == x && cache->getPosition().y == y) return cache;
    }
    return nullptr;
}
