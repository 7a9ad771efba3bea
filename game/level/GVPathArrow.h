#pragma once

#include <functional>
#include <vector>

#include "engine/base/Vec2.h"

// One arrow of the path preview, as the preview drives it. The stage object
// the common-object factory makes for the key "path_arrow" implements it
// beside its node base, so the level need not know its class.
class GVPathArrow {
public:
    // Its own copy of the path's reference lane, which it glides along.
    virtual void setPoints(std::vector<engine::Vec2> points) = 0;
    virtual void setStartNode(int node) = 0;
    virtual void setPathIndex(int path) = 0;
    // Decides whether a node of the arrow's path is illegal.
    virtual void setIllegalTest(std::function<bool(int path, int node)> test) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

protected:
    ~GVPathArrow() = default;
};
