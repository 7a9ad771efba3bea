#pragma once

#include "engine/base/Vec3.h"

namespace engine {

// A plane as a unit normal and a signed distance from the origin. Cameras
// keep six of them for their view frustum.
struct Plane {
    Vec3 normal{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
};

}  // namespace engine
