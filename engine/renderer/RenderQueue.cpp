/*
 * Sorts, empties and counts the pointer lists that push fills; a command pushed after sort stays
 * at the end of its group.
 */
#include "engine/renderer/RenderQueue.h"

#include <algorithm>

#include "engine/renderer/RenderCommand.h"

namespace engine {

void RenderQueue::sort() {
    const auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    auto& transparent = commands_[static_cast<size_t>(Group::TRANSPARENT_3D)];
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const RenderCommand* a, const RenderCommand* b) {
                         // Greater depth goes first, so far transparent commands are drawn before
                         // near ones: depths 2, 9, 5 become 9, 5, 2.
                         return a->getDepth() > b->getDepth();
                     });
    auto& negative = commands_[static_cast<size_t>(Group::NEGATIVE_Z)];
    std::stable_sort(negative.begin(), negative.end(), byGlobalOrder);
    auto& positive = commands_[static_cast<size_t>(Group::POSITIVE_Z)];
    std::stable_sort(positive.begin(), positive.end(), byGlobalOrder);
}

// The vectors keep their capacity, so refilling them next frame allocates nothing until a group
// outgrows it.
void RenderQueue::clear() {
    for (auto& commands : commands_) commands.clear();
}

size_t RenderQueue::size() const {
    size_t total = 0;
    for (const auto& commands : commands_) total += commands.size();
    return total;
}

}  // namespace engine
