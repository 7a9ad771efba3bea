/*
 * Keeps at most one pending player action and announces its changes. The state is changed before
 * the event is posted, so a listener reads the new one. A start replaces a pending action without
 * telling its earlier owner.
 */
#include "game/bullets/GVGameplayActions.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/gameplay/GVGameObject.h"

GVGameplayActions* GVGameplayActions::getInstance() {
    static GVGameplayActions instance;
    return &instance;
}

void GVGameplayActions::start(int type, GVGameObject* owner, const engine::ValueMap& params) {
    type_ = type;
    owner_ = owner;
    params_ = params;
    post();
}

bool GVGameplayActions::performAt(const engine::Vec2& point) {
    GVGameObject* owner = owner_.get();
    if (type_ == None || owner == nullptr) return false;
    // A refused tap leaves the action pending and posts nothing.
    if (!owner->performActionAt(type_, params_, point)) return false;
    clear();
    post();
    return true;
}

void GVGameplayActions::cancel() {
    if (type_ == None) return;
    GVGameObject* owner = owner_.get();
    // Cleared before the owner is told: a cancel it makes in turn then finds None and returns,
    // instead of calling back without end.
    clear();
    if (owner) owner->cancelAction();
    post();
}

void GVGameplayActions::cancelIfOwner(GVGameObject* object) {
    // An owner that already left the game reads null: its action has
    // nobody to finish it either.
    if (type_ != None && object != nullptr && (owner_.is(object) || !owner_)) cancel();
}

void GVGameplayActions::clear() {
    type_ = None;
    owner_.reset();
    params_.clear();
}

void GVGameplayActions::post() {
    if (engine::Director* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent("gv_gameplay_action_changed");
    }
}
