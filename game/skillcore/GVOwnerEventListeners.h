#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventCustom;
class EventDispatcher;
class EventListenerCustom;
class Node;
}  // namespace engine

// Custom-event listeners a skill registers on its owner's dispatcher with
// the owner's scene-graph priority; all of them are removed when this goes.
class GVOwnerEventListeners {
public:
    GVOwnerEventListeners() = default;
    GVOwnerEventListeners(const GVOwnerEventListeners&) = delete;
    GVOwnerEventListeners& operator=(const GVOwnerEventListeners&) = delete;
    ~GVOwnerEventListeners();

    void listen(engine::Node* owner, const std::string& eventName,
                std::function<void(engine::EventCustom*)> handler);

private:
    GVRetainedList<engine::EventListenerCustom> listeners_;
    engine::EventDispatcher* dispatcher_ = nullptr;        // the director's, lives on
};
