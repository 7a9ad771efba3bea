/*
 * Folds lists of actions into nested two-action nodes and starts looping animations on game
 * objects. A missing animation comes back from the lookup as null and the folding drops it, so a
 * caller can list its steps without testing each one.
 */
#include "game/hud/EndStageActions.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"

namespace end_stage_actions {

namespace {

// Combines from the left and skips nulls: {a, null, b, c} gives combine(combine(a, b), c), and
// {null, a} gives a itself.
template <typename Combine>
engine::FiniteTimeAction* fold(const std::vector<engine::FiniteTimeAction*>& actions,
                               Combine combine) {
    engine::FiniteTimeAction* result = nullptr;
    for (engine::FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        result = result == nullptr ? action : combine(result, action);
    }
    // The result is non-null even for an empty or all-null list, so it can be nested in another
    // list or run untested.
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

engine::FiniteTimeAction* animation(GVGameObject* object, const std::string& name) {
    if (object == nullptr) return nullptr;
    return static_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name));
}

void playForever(GVGameObject* object, const std::string& name, const std::string& first) {
    if (!first.empty()) {
        // When the body lacks the first animation, control falls through to the loop at once. The
        // callback passes no first animation, so the second call goes straight to the loop.
        if (engine::FiniteTimeAction* once = animation(object, first)) {
            // The action runs on the object, so the object outlives the call.
            object->runAction(engine::Sequence::create(
                once, engine::CallFunc::create([object, name] { playForever(object, name); })));
            return;
        }
    }
    if (engine::FiniteTimeAction* loop = animation(object, name)) {
        object->runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(loop)));
    }
}

}  // namespace end_stage_actions
