#include "engine/base/Geometry.h"

#include <cfloat>
#include <cmath>

namespace engine {

bool Rect::equals(const Rect& rect) const {
    return origin.equals(rect.origin) && std::fabs(size.width - rect.size.width) < FLT_EPSILON &&
           std::fabs(size.height - rect.size.height) < FLT_EPSILON;
}

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

}  // namespace engine
