#pragma once

#include <vector>

namespace engine {
class FiniteTimeAction;
}

// Action lists of the end-of-stage screens, built step by step.
namespace end_stage_actions {

// The non-null actions one after another, or side by side; a single action
// is itself and an empty list a wait of 0 s.
engine::FiniteTimeAction* sequence(const std::vector<engine::FiniteTimeAction*>& actions);
engine::FiniteTimeAction* spawn(const std::vector<engine::FiniteTimeAction*>& actions);

}  // namespace end_stage_actions
