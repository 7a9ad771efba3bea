/*
 * Lets a stage object take part in focus by cross-casting from the focus base to the node it is
 * mixed with and looking up its game-object body. A body marked removed keeps the object from
 * taking the focus or becoming the shared focused item.
 */
#include "game/uikit/focus/GVFocusGO.h"

#include "engine/2d/Node.h"
#include "game/uikit/GVGameObjectHooks.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/uikit/focus/GVFocusW.h"

namespace {

// The focus adaptor's node, cast away from const for the game-object
// look-ups, which only read it.
engine::Node* hostNode(const GVFocusGO* item) {
    return const_cast<engine::Node*>(dynamic_cast<const engine::Node*>(item));
}

}  // namespace

bool GVFocusGO::isFocusBlocked() const {
    GVGameObjectBody body;
    return GVGameObjectHooks::findBody(hostNode(this), &body) && body.removed;
}

std::string GVFocusGO::getFocusName() const {
    engine::Node* node = hostNode(this);
    GVGameObjectBody body;
    if (!GVGameObjectHooks::findBodyAndName(node, &body)) return "GVFocusGO";
    if (!body.hasInfoData) return "GVFocusGO " + node->getName();
    return body.displayName;
}

engine::Vec2 GVFocusGO::getFocusPosition() const {
    return focusPositionOfNode(dynamic_cast<const engine::Node*>(this), markerOffset);
}

void GVFocusGO::setFocused(bool value) {
    focused = value;
    // The flag above is stored even for a removed object; only the shared pointer skips it.
    if (value && !isFocusBlocked()) s_focused = this;
}

bool GVFocusGO::canTakeFocus() {
    if (isFocusBlocked()) return false;
    if (!GVFocusController::getInstance()->isCandidate(this)) return false;
    return focusEnabled;
}

void GVFocusGO::focus() {
    // Refocusing the current item returns here, so the time of the last focus change stays as it
    // was.
    if (!canTakeFocus() || s_focused == this) return;
    changeFocus(s_focused, this);
    s_lastFocusChangeTime = now();
}

GVFocus* GVFocusGO::findInDirection(GVFocus* /*origin*/, int /*direction*/) {
    return nullptr;
}
