#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

// One finger on the screen, as the view tracks it from down to up. Points are
// in view coordinates; the get*Location forms convert them to world space.
class Touch : public Ref {
public:
    Touch();

    // Records a new point. The first call also makes it the start point and
    // the previous point.
    void setTouchInfo(int id, float x, float y, float force = 0.0f, float maxForce = 0.0f);

    int getID() const { return id_; }
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return prevPoint_; }
    Vec2 getStartLocationInView() const { return startPoint_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    float getCurrentForce() const { return curForce_; }
    float getMaxForce() const { return maxForce_; }

private:
    int id_ = 0;
    bool startPointCaptured_ = false;
    Vec2 startPoint_;
    Vec2 point_;
    Vec2 prevPoint_;
    float curForce_ = 0.0f;
    float maxForce_ = 0.0f;
};

}  // namespace engine
