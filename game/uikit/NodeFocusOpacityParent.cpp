/*
 * Computes a sprite's displayed opacity with or without its parent's share, then passes the result
 * on to the children.
 */
#include "game/uikit/NodeFocusOpacityParent.h"

#include <new>

#include "engine/base/InitAndAutorelease.h"

NodeFocusOpacityParent* NodeFocusOpacityParent::create() {
    return engine::initAndAutorelease(new (std::nothrow) NodeFocusOpacityParent(),
                                      [](NodeFocusOpacityParent* node) {
                                          if (!node->init()) return false;
                                          node->followParentOpacity = true;
                                          return true;
                                      });
}

void NodeFocusOpacityParent::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Ignoring the parent means treating it as fully opaque. With own opacity 128 and parent 128,
    // following shows 128 * 128 / 255 = 64, and not following shows 128. Changing the flag
    // recalculates nothing by itself; the new setting shows at the next opacity update.
    const double parent = followParentOpacity ? double(parentOpacity) : 255.0;
    displayedOpacity_ = uint8_t(parent * double(realOpacity_) / 255.0);
    updateColor();
    if (isCascadeOpacityEnabled()) {
        for (engine::Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void NodeFocusOpacityParent::updateCascadeOpacity() {
    engine::Node* parent = getParent();
    if (parent != nullptr && parent->isCascadeOpacityEnabled() && followParentOpacity) {
        updateDisplayedOpacity(parent->getDisplayedOpacity());
    } else {
        updateDisplayedOpacity(255);
    }
}
