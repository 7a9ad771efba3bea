#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVLayerGUI.h"
#include "game/uikit/GVButton.h"

namespace test {

// How a test plays its stage: frames until a condition holds (for at most
// so many seconds), a tap at a world point, and frames for so many seconds.
struct StagePlay {
    std::function<bool(float, const std::function<bool()>&)> until;
    std::function<void(const engine::Vec2&)> tap;
    std::function<void(float)> wait;
};

// Calls the next wave as a player does: the next-wave button, once slid in,
// takes one tap to arm it and one to call. True when the wave was called.
inline bool callNextWave(GVGameplayScene* stage, const StagePlay& play) {
    ButtonNextWave* button = stage->getLayerGUI()->getNextWaveButton();
    GVButton* widget = button ? button->getButton() : nullptr;
    if (widget == nullptr ||
        !play.until(5, [&] { return widget->isEnabled() && !button->isShowing(); })) {
        return false;
    }
    for (int i = 0; i < 3 && stage->isPreWave(); ++i) {
        play.tap(widget->getParent()->convertToWorldSpace(widget->getPosition()));
        play.wait(0.3f);
    }
    return !stage->isPreWave();
}

}  // namespace test
