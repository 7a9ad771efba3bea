#include "game/hud/EndStageActions.h"

#include "engine/2d/ActionComposite.h"

namespace end_stage_actions {

namespace {

template <typename Combine>
engine::FiniteTimeAction* fold(const std::vector<engine::FiniteTimeAction*>& actions,
                               Combine combine) {
    engine::FiniteTimeAction* result = nullptr;
    for (engine::FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        result = result == nullptr ? action : combine(result, action);
    }
    return result != nullptr ? result : engine::DelayTime::create(0.0f);
}

}  // namespace

engine::FiniteTimeAction* sequence(const std::vector<engine::FiniteTimeAction*>& actions) {
    return fold(actions, [](engine::FiniteTimeAction* a, engine::FiniteTimeAction* b) {
        return engine::Sequence::createWithTwoActions(a, b);
    });
}

engine::FiniteTimeAction* spawn(const std::vector<engine::FiniteTimeAction*>& actions) {
    return fold(actions, [](engine::FiniteTimeAction* a, engine::FiniteTimeAction* b) {
        return engine::Spawn::createWithTwoActions(a, b);
    });
}

}  // namespace end_stage_actions
