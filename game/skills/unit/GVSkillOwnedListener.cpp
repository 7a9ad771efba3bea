#include "game/skills/unit/GVSkillOwnedListener.h"

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

void GVSkillOwnedListener::attach(engine::Node* node, const std::string& eventName,
                                  std::function<void(engine::EventCustom*)> callback) {
    detach();
    if (node == nullptr) return;
    listener_ = engine::EventListenerCustom::create(eventName, std::move(callback));
    listener_->retain();
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, node);
}

void GVSkillOwnedListener::detach() {
    if (listener_ == nullptr) return;
    // The node may have gone first and taken the listener off already;
    // removing it again does nothing.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
    listener_ = nullptr;
}
