#include "engine/2d/ComponentContainer.h"

#include <vector>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"

namespace engine {

ComponentContainer::~ComponentContainer() {
    // The owner empties the container before deleting it; this only guards
    // against a container dropped with components still in it.
    for (auto& entry : components_) {
        entry.second->setOwner(nullptr);
        entry.second->release();
    }
}

Component* ComponentContainer::get(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
}

bool ComponentContainer::add(Component* component) {
    if (!component) return false;
    if (components_.count(component->getName()) != 0) return false;
    components_.emplace(component->getName(), component);
    component->retain();
    component->setOwner(owner_);
    component->onAdd();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    auto it = components_.find(name);
    if (it == components_.end()) return false;
    Component* component = it->second;
    components_.erase(it);
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
    return true;
}

bool ComponentContainer::remove(Component* component) {
    return component ? remove(component->getName()) : false;
}

void ComponentContainer::removeAll() {
    if (components_.empty()) return;
    // Taken out first, so that the notifications see an empty container.
    std::unordered_map<std::string, Component*> removed;
    removed.swap(components_);
    for (auto& entry : removed) {
        entry.second->onRemove();
        entry.second->setOwner(nullptr);
        entry.second->release();
    }
    owner_->unscheduleUpdate();
}

void ComponentContainer::visit(float delta) {
    if (components_.empty()) return;
    owner_->retain();
    // A component may remove components while it updates; those removed
    // are not updated any more.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& entry : components_) {
        entry.second->retain();
        components.push_back(entry.second);
    }
    for (Component* component : components) {
        if (component->getOwner() == owner_) component->update(delta);
        component->release();
    }
    owner_->release();
}

void ComponentContainer::onEnter() {
    for (auto& entry : components_) entry.second->onEnter();
}

void ComponentContainer::onExit() {
    for (auto& entry : components_) entry.second->onExit();
}

}  // namespace engine
