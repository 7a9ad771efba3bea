#include "game/skillcore/GVOwnerEventListeners.h"

#include "engine/2d/Node.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

GVOwnerEventListeners::~GVOwnerEventListeners() {
    // The owner node may outlive the skill: its listeners must not call
    // into a destroyed skill.
    for (engine::EventListenerCustom* listener : listeners_) {
        if (dispatcher_) dispatcher_->removeEventListener(listener);
        listener->release();
    }
}

void GVOwnerEventListeners::listen(engine::Node* owner, const std::string& eventName,
                                   std::function<void(engine::EventCustom*)> handler) {
    if (owner == nullptr) return;
    engine::EventListenerCustom* listener =
        engine::EventListenerCustom::create(eventName, std::move(handler));
    if (listener == nullptr) return;
    listener->retain();
    listeners_.push_back(listener);
    dispatcher_ = owner->getEventDispatcher();
    dispatcher_->addEventListenerWithSceneGraphPriority(listener, owner);
}
