#pragma once

#include <cstdint>

// The one integer by which units and path queries name a path and a lane of
// it: the path index in the low 32 bits, the lane in the high ones.
inline int64_t packPathAndLane(int path, int lane) {
    return static_cast<int64_t>(static_cast<uint32_t>(path)) | (static_cast<int64_t>(lane) << 32);
}
