#pragma once

#include <string>

#include "engine/2d/Layer.h"

// The stage's HUD layer: screen-fixed, above the world. It keeps the stage's
// counters of lives, gold and oil, and the wave counter text.
class GVLayerGUI : public engine::Layer {
public:
    static GVLayerGUI* create();

    int getGold() const { return gold_; }
    int getOil() const { return oil_; }
    int getLives() const { return lives_; }
    // Adds to the gold and posts "update_gold".
    void addGold(int amount);
    void addLives(int delta) { lives_ += delta; }
    // Adds to the oil and posts "update_oil".
    void addOil(int amount);

    // The HUD's counters, buttons and cards slide in or out; the counters
    // keep counting while it is hidden.
    void showHud();
    void hideHud();
    bool isHudShown() const { return hudShown_; }
    // The build-phase banner "UI_WAVE_BUILD" with its sound.
    void showBuildBanner();
    int getBuildBannersShown() const { return buildBanners_; }
    void setWaveCounterText(const std::string& text) { waveCounterText_ = text; }
    const std::string& getWaveCounterText() const { return waveCounterText_; }

protected:
    GVLayerGUI() = default;

private:
    int gold_ = 0;
    int oil_ = 0;
    int lives_ = 0;
    bool hudShown_ = false;
    int buildBanners_ = 0;
    std::string waveCounterText_;
};
