// The animation sequence of GVUtils lives here, beside the game object whose
// animations it chains: the UI kit sits below the game object in the link
// order.
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/gameplay/GVGameObject.h"
#include "game/uikit/GVUtils.h"

engine::Action* GVUtils::createAnimationSequence(const std::vector<std::string>& names,
                                                 const std::function<void()>& callback,
                                                 GVGameObject* object) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (object != nullptr) {
        for (const std::string& name : names) {
            // An animation the body lacks is skipped rather than ending the
            // chain.
            if (auto* step =
                    static_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name))) {
                steps.push_back(step);
            }
        }
    }
    steps.push_back(engine::CallFunc::create(callback));
    return engine::Sequence::create(steps);
}
