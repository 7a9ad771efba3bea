/*
 * Holds the one gameplay action that waits for a target point, with its owner and parameters.
 * startAction replaces a pending action, performActionAt hands the point to the owner, and
 * cancelAction ends it. Listeners learn of changes through a custom event, which clear does not
 * send.
 */
#include "game/core/GVGameplayActions.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"

GVGameplayActions* GVGameplayActions::getInstance() {
    static GVGameplayActions* instance = new GVGameplayActions();
    return instance;
}

void GVGameplayActions::startAction(int type, GVGameObject* owner,
                                    const engine::ValueMap& params) {
    // Replacing an action posts twice: once for the cancel and once for the new one.
    if (type_ != None) cancelAction(true);
    if (type != Rally) {
        if (GVStage* scene = GVStage::current()) scene->hideTowerMenu();
    }
    type_ = type;
    owner_ = owner;
    params_ = params;
    post();
}

void GVGameplayActions::cancelAction(bool notify) {
    // Cleared before the owner hears of it, so an owner that starts another
    // action from its cancel does not cancel itself again.
    GVGameObject* owner = owner_.get();
    type_ = None;
    owner_.reset();
    if (owner) owner->cancelAction();
    if (GVStage* scene = GVStage::current()) {
        scene->hideRangeCircles();
        scene->clearShowAffectedModifiers();
    }
    if (notify) post();
}

bool GVGameplayActions::performActionAt(float x, float y) {
    // The range check relies on the numeric order of the action types.
    if (type_ < Rally || type_ > TowerMove) return false;
    GVGameObject* owner = owner_.get();
    if (owner == nullptr) return false;
    const engine::ValueMap params = params_;
    // A refusal leaves the action pending, so another point can be tried. After success the
    // owner's cancelAction is called as well.
    if (!owner->performActionAt(type_, params, engine::Vec2(x, y))) return false;
    cancelAction(true);
    return true;
}

bool GVGameplayActions::isOwner(const GVGameObject* object) const {
    return type_ != None && owner_.is(object);
}

void GVGameplayActions::cancelIfOwner(GVGameObject* object) {
    // An owner that already left play reads null: its action has nobody to
    // finish it either.
    if (object != nullptr && (isOwner(object) || (type_ != None && !owner_))) cancelAction(true);
}

// Neither the owner nor the stage is told.
void GVGameplayActions::clear() {
    type_ = None;
    owner_.reset();
    keepMenus_ = false;
}

void GVGameplayActions::post() {
    if (engine::Director* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent("gv_gameplay_action_changed");
    }
}
