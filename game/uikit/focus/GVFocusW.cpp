/*
 * Connects widgets to the focus system: the focus base is cross-cast to the node or widget it is
 * mixed with, and the controller decides who is a candidate and which neighbour comes next.
 */
#include "game/uikit/focus/GVFocusW.h"

#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "game/uikit/focus/GVFocusController.h"

engine::Vec2 focusPositionOfNode(const engine::Node* node, const engine::Vec2& offset) {
    if (node == nullptr) return engine::Vec2(0.0f, 0.0f);
    const engine::Vec2& anchor = node->getAnchorPoint();
    const engine::Size& size = node->getContentSize();
    // The point is built in the node's own space before conversion, so the offset follows the
    // node's transform. Anchor (0.5, 0.5), size 80 by 40 and offset (0, 10) give the local point
    // (40, 30).
    return node->convertToWorldSpace(
        engine::Vec2(anchor.x * size.width + offset.x, anchor.y * size.height + offset.y));
}

std::string GVFocusW::getFocusName() const {
    const auto* node = dynamic_cast<const engine::Node*>(this);
    return node ? node->getDescription() : "GVFocusW";
}

engine::Vec2 GVFocusW::getFocusPosition() const {
    return focusPositionOfNode(dynamic_cast<const engine::Node*>(this), markerOffset);
}

void GVFocusW::setFocused(bool value) {
    focused = value;
    if (value) s_focused = this;
}

bool GVFocusW::canTakeFocus() {
    if (!focusEnabled) return false;
    if (!GVFocusController::getInstance()->isCandidate(this)) return false;
    // Only the widget's own flags: an extra item is a candidate even where
    // it sits inside a hidden or disabled parent.
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(this)) {
        return widget->isEnabled() && widget->isVisible();
    }
    // A node that is no widget has no such flags, so being a candidate is enough.
    return true;
}

void GVFocusW::focus() {
    if (s_focused == this) return;
    changeFocus(s_focused, this);
    s_lastFocusChangeTime = now();
}

GVFocus* GVFocusW::findInDirection(GVFocus* /*origin*/, int direction) {
    return GVFocusController::getInstance()->findInDirection(this, direction);
}
