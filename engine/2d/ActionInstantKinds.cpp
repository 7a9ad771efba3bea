/*
 * Implements actions that finish in a single step. The `create` functions return autoreleased
 * objects, and `update` marks the action done before applying its effect to the target or calling
 * its function, so `ActionManager` can drop it right after that step. `ExtraAction` has no effect
 * to apply and only needs creating and copying.
 */
#include "engine/2d/ActionInstantKinds.h"

#include "engine/2d/Node.h"

namespace engine {

namespace {

// The caller gets no reference of its own, so an action kept for later must be retained;
// `ActionManager::addAction` does so for the actions it runs.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

// The done flag is set before acting: the action may remove its own node, and
// with it every action of that node, this one included.

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    done_ = true;
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    done_ = true;
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
// A removal has no opposite here, so the reverse removes the node again with the same cleanup
// choice.
RemoveSelf* RemoveSelf::reverse() const {
    return create(cleanup_);
}
void RemoveSelf::update(float) {
    done_ = true;
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}
// Copies the `std::function`: values captured by copy are duplicated, while captured pointers and
// references still lead to the same objects.
CallFunc* CallFunc::clone() const {
    return create(function_);
}
CallFunc* CallFunc::reverse() const {
    return clone();
}
void CallFunc::update(float) {
    done_ = true;
    execute();
}
void CallFunc::execute() {
    if (function_) function_();
}

ExtraAction* ExtraAction::create() {
    return autoreleased(new ExtraAction());
}
ExtraAction* ExtraAction::clone() const {
    return create();
}
ExtraAction* ExtraAction::reverse() const {
    return create();
}

}  // namespace engine
