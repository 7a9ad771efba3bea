#include "engine/base/Touch.h"

#include "engine/base/Director.h"

namespace engine {

namespace {

// View coordinates (y down from the window's top) to world coordinates (y up),
// through the Director's view and projection. While the Director shuts down
// there is no view to convert through, and the point is answered as it is.
Vec2 convertToGL(const Vec2& point) {
    const Director* director = Director::getInstance();
    return director != nullptr ? director->convertToGL(point) : point;
}

}  // namespace

Touch::Touch() = default;

void Touch::setTouchInfo(int id, float x, float y, float force, float maxForce) {
    id_ = id;
    prevPoint_ = point_;
    point_ = Vec2(x, y);
    curForce_ = force;
    maxForce_ = maxForce;
    if (!startPointCaptured_) {
        startPoint_ = point_;
        startPointCaptured_ = true;
        prevPoint_ = point_;
    }
}

Vec2 Touch::getLocation() const {
    return convertToGL(point_);
}

Vec2 Touch::getPreviousLocation() const {
    return convertToGL(prevPoint_);
}

Vec2 Touch::getStartLocation() const {
    return convertToGL(startPoint_);
}

}  // namespace engine
