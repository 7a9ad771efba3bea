#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace engine {
class Node;
}

// Functions an animation action calls when it shows a frame, by frame index;
// each receives the action's target and the frame index.
using GVFrameCallback = std::function<void(engine::Node* target, int32_t frameIndex)>;
using GVFrameCallbackMap = std::map<int32_t, GVFrameCallback>;
