#pragma once

#include <cstdint>

#include "engine/2d/Sprite.h"

// A sprite that can opt out of its parent's fading: with
// `followParentOpacity` cleared it shows its own opacity whatever the
// parent's cascaded opacity. With the flag set (the default) it behaves as
// a plain sprite. Its own children still receive its displayed opacity
// when it cascades.
class NodeFocusOpacityParent : public engine::Sprite {
public:
    // An empty sprite; set a frame afterwards. Autoreleased, null on failure.
    static NodeFocusOpacityParent* create();
    ~NodeFocusOpacityParent() override = default;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateCascadeOpacity() override;

    bool followParentOpacity = true;

protected:
    NodeFocusOpacityParent() = default;
};
