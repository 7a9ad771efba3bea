#pragma once

#include <map>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"

namespace engine {
class Touch;
}

// The campaign map's camera: a node that holds the map and moves and scales
// it under the screen. A point p of this node shows at position + scale × p
// on the screen, and the camera keeps the pan bounds over the whole screen
// (centred on them where they are smaller). One finger drags it and two
// pinch-zoom it about their midpoint, unless it is locked; moves that the
// map scene starts run while it is locked.
class MapPanZoomLayer : public engine::Node {
public:
    static MapPanZoomLayer* create();

    void setPanBounds(const engine::Rect& bounds);
    const engine::Rect& getPanBounds() const { return panBounds_; }
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    // Kept within [minimum, maximum]; the screen stays inside the bounds.
    using engine::Node::setScale;
    void setScale(float scale) override;
    // Scale actions set one axis at a time: each is kept the same way.
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;

    // The nearest position to `position` that keeps the bounds over the
    // screen.
    engine::Vec2 clampPosition(const engine::Vec2& position) const;
    void setClampedPosition(const engine::Vec2& position);
    // At once for a zero duration, else eased over `duration`.
    void moveToPosition(float x, float y, float duration);

    // Locking lets go of the fingers on it.
    void lock();
    void unlock() { locked_ = false; }
    bool isLocked() const { return locked_; }

protected:
    MapPanZoomLayer() = default;
    bool init() override;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    // Scales about `before`'s midpoint so that the map point under it ends
    // under `after`'s, by the change of the fingers' distance.
    void pinch(const engine::Vec2 (&before)[2], const engine::Vec2 (&after)[2]);

    // The fingers on the camera by touch id, where each was last seen.
    std::map<int, engine::Vec2> fingers_;
    engine::Rect panBounds_;
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;
    bool locked_ = false;
};
