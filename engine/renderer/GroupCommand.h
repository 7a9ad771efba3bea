#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

// Draws a render queue of its own at its place in the draw order: what the
// owner adds between Renderer::pushGroup(getRenderQueueID()) and popGroup
// lands in that queue. The command holds one queue id for its whole life.
class GroupCommand : public RenderCommand {
public:
    // Takes a queue id from the director's renderer.
    GroupCommand();
    ~GroupCommand() override;
    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Stores the global order, gives the id back and takes a fresh one
    // (possibly the same).
    void init(float globalOrder);

    int getRenderQueueID() const { return renderQueueID_; }

private:
    int renderQueueID_ = 0;
};

}  // namespace engine
