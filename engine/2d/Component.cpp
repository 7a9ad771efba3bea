#include "engine/2d/Component.h"

#include <new>

namespace engine {

Component* Component::create() {
    Component* component = new (std::nothrow) Component();
    if (component && component->init()) {
        component->autorelease();
        return component;
    }
    delete component;
    return nullptr;
}

// The notifications below are for script engines, of which there are none.
void Component::update(float) {}

bool Component::serialize(void*) {
    return true;
}

void Component::onEnter() {}

void Component::onExit() {}

void Component::onAdd() {}

void Component::onRemove() {}

}  // namespace engine
