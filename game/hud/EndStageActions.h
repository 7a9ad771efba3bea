#pragma once

#include <string>
#include <vector>

class GVGameObject;

namespace engine {
class FiniteTimeAction;
}

// Action lists of the end-of-stage screens, built step by step.
namespace end_stage_actions {

// The non-null actions one after another, or side by side; a single action
// is itself and an empty list a wait of 0 s.
engine::FiniteTimeAction* sequence(const std::vector<engine::FiniteTimeAction*>& actions);
engine::FiniteTimeAction* spawn(const std::vector<engine::FiniteTimeAction*>& actions);

// The object's animation played once; null when its body lacks it, which
// the lists above skip.
engine::FiniteTimeAction* animation(GVGameObject* object, const std::string& name);
// Runs the animation forever on the object; `first` plays once before it.
void playForever(GVGameObject* object, const std::string& name, const std::string& first = {});

}  // namespace end_stage_actions
