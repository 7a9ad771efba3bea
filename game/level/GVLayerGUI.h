#pragma once

#include "engine/2d/Layer.h"

// The stage's HUD layer: screen-fixed, above the world. It keeps the stage's
// counters of lives, gold and oil.
class GVLayerGUI : public engine::Layer {
public:
    static GVLayerGUI* create();

    int getGold() const { return gold_; }
    int getOil() const { return oil_; }
    int getLives() const { return lives_; }
    // Adds to the gold and posts "update_gold".
    void addGold(int amount);
    void addLives(int delta) { lives_ += delta; }
    void addOil(int amount) { oil_ += amount; }

protected:
    GVLayerGUI() = default;

private:
    int gold_ = 0;
    int oil_ = 0;
    int lives_ = 0;
};
