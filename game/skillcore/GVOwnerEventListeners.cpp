/*
 * Ties event handlers to the life of the object that registered them: `listen` adds each listener
 * to the owner's dispatcher and remembers it, and the destructor removes them all.
 */
#include "game/skillcore/GVOwnerEventListeners.h"

#include "engine/2d/Node.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

GVOwnerEventListeners::~GVOwnerEventListeners() {
    // The owner node may outlive the skill: its listeners must not call
    // into a destroyed skill.
    if (dispatcher_ == nullptr) return;
    for (engine::EventListenerCustom* listener : listeners_) {
        dispatcher_->removeEventListener(listener);
    }
}

void GVOwnerEventListeners::listen(engine::Node* owner, const std::string& eventName,
                                   std::function<void(engine::EventCustom*)> handler) {
    if (owner == nullptr) return;
    engine::EventListenerCustom* listener =
        engine::EventListenerCustom::create(eventName, std::move(handler));
    if (listener == nullptr) return;
    // Remembered here because removal needs the listener itself.
    listeners_.push_back(listener);
    // One dispatcher is kept for all listeners, so every owner passed in must share it.
    dispatcher_ = owner->getEventDispatcher();
    dispatcher_->addEventListenerWithSceneGraphPriority(listener, owner);
}
