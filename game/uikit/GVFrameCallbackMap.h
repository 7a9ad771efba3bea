#pragma once

#include <functional>
#include <map>

namespace engine {
class Node;
}

// Callbacks of a frame animation by frame index: each runs when its frame
// is shown, with the action's target node and the frame index.
using GVFrameCallback = std::function<void(engine::Node* target, int frame)>;
using GVFrameCallbackMap = std::map<int, GVFrameCallback>;
