#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Renderer;

// Hands out the renderer's render-queue ids to group commands. Free ids are
// reused last in, first out; a new queue is made only when none is free.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer) : renderer_(renderer) {}

    // A free id, or the id of a new render queue; marked in use.
    int getGroupID();
    void releaseGroupID(int groupID);

private:
    Renderer* renderer_;
    std::unordered_map<int, bool> groupMapping_;
    std::vector<int> unusedIDs_;
};

}  // namespace engine
