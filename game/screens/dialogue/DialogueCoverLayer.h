#pragma once

#include "game/screens/QMCoverLayer.h"

// The cover behind the dialogue overlay: it blocks the stage like any
// pop-up cover and counts each touch that begins on it as a tap for the
// dialogue system.
class DialogueCoverLayer : public QMCoverLayer {
public:
    // `menu` is the overlay that owns the cover; without one no tap is counted.
    static DialogueCoverLayer* create(GVUIMapMenu* menu);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    DialogueCoverLayer() = default;
};
