#pragma once

#include <functional>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Label;
class Node;
}  // namespace engine

// A currency counter that rolls up in pops: its label and icon, and the
// flash copies of both that light up at each pop and fade with it. The map's
// bar and the end-of-stage bar count the same way.
struct CounterRoll {
    engine::Label* label = nullptr;
    engine::Node* icon = nullptr;
    engine::Label* flashLabel = nullptr;
    engine::Node* flashIcon = nullptr;

    // Ends a roll in progress: every part at its size, the flash hidden.
    void settle() const;
    // The pops and pauses that take the label from `from` up to `to`: at
    // most ten pops, each a tenth of the rise (one unit per pop below 20),
    // the last landing on `to`. `onPop` runs at each pop.
    std::vector<engine::FiniteTimeAction*> steps(int from, int to,
                                                 const std::function<void()>& onPop = nullptr) const;
};
