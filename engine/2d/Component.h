#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// A named behaviour attached to a node. The node's component container keeps
// it by name and passes on the node's entry, exit and per-frame update; the
// base class does nothing with them.
class Component : public Ref {
public:
    static Component* create();

    ~Component() override = default;

    virtual bool init() { return true; }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    // The node the component is attached to; not retained.
    Node* getOwner() const { return owner_; }
    virtual void setOwner(Node* owner) { owner_ = owner; }

    virtual void update(float delta);
    virtual bool serialize(void* data);
    virtual void onEnter();
    virtual void onExit();
    virtual void onAdd();
    virtual void onRemove();

protected:
    Component() = default;

    Node* owner_ = nullptr;
    std::string name_;
    bool enabled_ = true;
};

}  // namespace engine
