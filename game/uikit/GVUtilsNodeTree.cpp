/*
 * Pauses or resumes a node and everything below it, parent before children, and ties a custom
 * event listener to a node; a null node is accepted throughout.
 */
#include "engine/2d/Node.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/uikit/GVUtils.h"

void GVUtils::pauseRecursive(engine::Node* node) {
    if (node == nullptr) return;
    node->pause();
    for (engine::Node* child : node->getChildren()) pauseRecursive(child);
}

void GVUtils::resumeRecursive(engine::Node* node) {
    if (node == nullptr) return;
    node->resume();
    for (engine::Node* child : node->getChildren()) resumeRecursive(child);
}

engine::EventListenerCustom* GVUtils::addNodeEventListener(
    engine::Node* node, const std::string& eventName,
    std::function<void(engine::EventCustom*)> handler) {
    if (node == nullptr) return nullptr;
    engine::EventListenerCustom* listener =
        engine::EventListenerCustom::create(eventName, std::move(handler));
    if (listener == nullptr) return nullptr;
    // The node itself sets the listener's place in the dispatch order, so no fixed priority number
    // has to be chosen.
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}
