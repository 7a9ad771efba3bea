#include "engine/base/EventAcceleration.h"

namespace engine {

EventAcceleration::EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION) {
    // Ref is not copyable (each object keeps its own count and id), so the
    // sample's values are copied one by one.
    acc_.x = acc.x;
    acc_.y = acc.y;
    acc_.z = acc.z;
    acc_.timestamp = acc.timestamp;
}

}  // namespace engine
