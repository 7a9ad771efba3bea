#include "game/uikit/focus/GVFocusGO.h"

#include "engine/2d/Node.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/uikit/focus/GVFocusW.h"

std::string GVFocusGO::getFocusName() const {
    return "GVFocusGO";
}

engine::Vec2 GVFocusGO::getFocusPosition() const {
    return focusPositionOfNode(dynamic_cast<const engine::Node*>(this), markerOffset);
}

void GVFocusGO::setFocused(bool value) {
    focused = value;
    if (value && !isFocusBlocked()) s_focused = this;
}

bool GVFocusGO::canTakeFocus() {
    if (isFocusBlocked()) return false;
    if (!GVFocusController::getInstance()->isCandidate(this)) return false;
    return focusEnabled;
}

void GVFocusGO::focus() {
    if (!canTakeFocus() || s_focused == this) return;
    changeFocus(s_focused, this);
    s_lastFocusChangeTime = now();
}

GVFocus* GVFocusGO::findInDirection(GVFocus* /*origin*/, int /*direction*/) {
    return nullptr;
}
