#pragma once

#include "engine/2d/Sprite.h"
#include "game/uikit/GVButton.h"

namespace focus_test {

// Whether the button's focus highlight, once shown, would hide the button:
// the marker made from the button's own face is one solid colour, so it may
// only stand behind the face (a negative z order), never over it.
inline bool highlightHidesFace(const GVButton* button) {
    const engine::Sprite* highlight = button->getFocusSprite();
    return highlight != nullptr && highlight->getName() == "focus_mode_marker" &&
           highlight->getLocalZOrder() >= 0;
}

}  // namespace focus_test
