#pragma once

#include <cstddef>
#include <vector>

#include "engine/renderer/RenderCommand.h"

namespace engine {

// The commands queued for one render queue, split by where they draw: below
// global order 0, the 3D commands at 0 (opaque, then transparent), the 2D
// commands at 0, and above 0. Holds pointers only; the nodes own the commands.
class RenderQueue {
public:
    enum class Group {
        NEGATIVE_Z = 0,
        OPAQUE_3D = 1,
        TRANSPARENT_3D = 2,
        ZERO_Z = 3,
        POSITIVE_Z = 4,
        QUEUE_COUNT = 5,
    };

    // Files the command by its global order (a global order that is not a
    // number counts as 0), its 3D flag and its transparency. Inline: every
    // drawn sprite queues a command every frame.
    __attribute__((always_inline)) void push(RenderCommand* command) {
        const float z = command->getGlobalOrder();
        Group group = Group::ZERO_Z;
        if (z < 0.0f) {
            group = Group::NEGATIVE_Z;
        } else if (z > 0.0f) {
            group = Group::POSITIVE_Z;
        } else if (command->is3D()) {
            group = command->isTransparent() ? Group::TRANSPARENT_3D : Group::OPAQUE_3D;
        }
        commands_[static_cast<size_t>(group)].push_back(command);
    }
    // Orders the negative and positive groups by global order and the
    // transparent 3D group farthest first; equal keys keep their order of
    // arrival, and the other groups keep it anyway.
    void sort();
    // Empties every group.
    void clear();
    size_t size() const;

    const std::vector<RenderCommand*>& getSubQueue(Group group) const {
        return commands_[static_cast<size_t>(group)];
    }
    size_t getSubQueueSize(Group group) const { return getSubQueue(group).size(); }

private:
    std::vector<RenderCommand*> commands_[static_cast<size_t>(Group::QUEUE_COUNT)];
};

}  // namespace engine
