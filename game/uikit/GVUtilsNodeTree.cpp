#include "engine/2d/Node.h"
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
