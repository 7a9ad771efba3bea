#pragma once

#include <functional>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace engine

// A custom-event listener that a skill holds for as long as it lives: bound
// to the owner node (it follows the node's draw order and pauses with it),
// and taken off the dispatcher when the skill goes, so no event reaches a
// skill that has been dropped.
class GVSkillOwnedListener {
public:
    GVSkillOwnedListener() = default;
    GVSkillOwnedListener(const GVSkillOwnedListener&) = delete;
    GVSkillOwnedListener& operator=(const GVSkillOwnedListener&) = delete;
    ~GVSkillOwnedListener() { detach(); }

    // Replaces any listener held before.
    void attach(engine::Node* node, const std::string& eventName,
                std::function<void(engine::EventCustom*)> callback);
    void detach();
    bool isAttached() const { return listener_ != nullptr; }

private:
    engine::EventListenerCustom* listener_ = nullptr;  // retained
};
