#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Component;
class Node;

// The components of one node, by name. Holds one reference to each; the
// order of its walks is the map's own.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner) : owner_(owner) {}
    ~ComponentContainer();
    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    Component* get(const std::string& name) const;
    // False, changing nothing, when a component of that name is present.
    bool add(Component* component);
    bool remove(const std::string& name);
    bool remove(Component* component);
    // Also stops the owner's per-frame update, which only drove them.
    void removeAll();
    // One frame of every component.
    void visit(float delta);
    void onEnter();
    void onExit();

    bool isEmpty() const { return components_.empty(); }

private:
    std::unordered_map<std::string, Component*> components_;
    Node* owner_;
};

}  // namespace engine
