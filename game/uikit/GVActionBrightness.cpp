/*
 * Drives a shader's "amount" uniform over the action's time. startWithTarget() installs the
 * program state and its starting values; update() then writes the blended amount by one of two
 * routes, chosen by whether a body was found for the target.
 */
#include "game/uikit/GVActionBrightness.h"

#include <new>

#include "engine/2d/Node.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVGameObjectHooks.h"
#include "game/uikit/GVUtils.h"

GVActionBrightness* GVActionBrightness::create(float fromAmount, float toAmount, float duration) {
    return engine::initAndAutorelease(
        new (std::nothrow) GVActionBrightness(fromAmount, toAmount),
        [duration](GVActionBrightness* made) { return made->initWithDuration(duration); });
}

void GVActionBrightness::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    gameObject_ = GVGameObjectHooks::findBody(target, nullptr) ? target : nullptr;
    if (target == nullptr) return;
    engine::backend::ProgramState* state = GVUtils::createProgramStateFromFile(kShaderFile);
    if (state == nullptr) return;
    // A game object passes the state on to every sprite it draws with.
    target->setProgramState(state);
    // Written at the start, so the target does not wait for the first update to get its amount.
    state->setUniform(state->getUniformLocation("amount"), &from_, sizeof(from_));
    const float white[3] = {1.0f, 1.0f, 1.0f};
    state->setUniform(state->getUniformLocation("color"), white, sizeof(white));
    // Gives up this function's own reference once the last uniform is written; the local pointer
    // is not used after it.
    state->release();
}

void GVActionBrightness::update(float t) {
    // Going from 0.8 to 0, t = 0.25 gives 0.6.
    const float amount = from_ + (to_ - from_) * t;
    if (gameObject_ != nullptr) {
        GVGameObjectHooks::setShaderFloat(gameObject_, "amount", amount);
        return;
    }
    if (target_ == nullptr || target_->getProgramState() == nullptr) return;
    engine::backend::ProgramState* state = target_->getProgramState();
    state->setUniform(state->getUniformLocation("amount"), &amount, sizeof(amount));
}
