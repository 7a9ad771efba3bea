/*
 * Names a focus view by its node's description, or by a fixed string when the object is no node.
 */
#include "game/uikit/focus/GVFocusView.h"

#include "engine/2d/Node.h"

std::string GVFocusView::getFocusName() const {
    const auto* node = dynamic_cast<const engine::Node*>(this);
    return node ? node->getDescription() : "GVFocusView";
}
