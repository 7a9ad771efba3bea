#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine

// The strip of counters in the top-left corner of a stage: lives, gold and,
// when the deck spends it, oil, with the wave counter below them and a
// marker that swings between the build and the fight phase. The HUD keeps
// the three counters itself; the GUI layer forwards every change to it.
class GVGameHud : public GVGameObject {
public:
    static GVGameHud* create();
    ~GVGameHud() override;
    bool init() override;

    // Change the counter and its label; nothing is clamped.
    void addGold(int delta);
    void addOil(int delta);
    void addLives(int delta);
    // The localized "GUI_WAVE", a blank and the text.
    void setWaveText(const std::string& text);
    void show();
    void hide();
    void setLivesContainerVisible(bool visible);
    void setResourcesContainerVisible(bool visible);
    // The passive income: every `goldInterval` seconds the stage's gold
    // amount, every `oilInterval` seconds its oil amount, paid once a wave
    // has started and while play is neither held nor behind the options
    // menu. An interval of 0 or less leaves that income off.
    void startIncome(float goldInterval, float oilInterval);

    virtual int getGold() const { return gold_; }
    virtual void setGold(int gold) { gold_ = gold; }
    virtual int getOil() const { return oil_; }
    virtual void setOil(int oil) { oil_ = oil; }
    virtual int getLives() const { return lives_; }
    virtual void setLives(int lives) { lives_ = lives; }
    virtual bool isOilUsed() const { return oilUsed_; }
    // Stores the flag only: the frame and the oil label follow the deck as
    // the HUD is built.
    virtual void setOilUsed(bool used);
    // Oil used from now on, with the wide frame and the oil label: a hand
    // holding a card paid in oil shows the oil it is refused for want of.
    void showOilCounter();

    const engine::Vec2& getShownPosition() const { return shownPosition_; }
    bool isMoving() const { return moving_; }
    engine::Label* getGoldLabel() const { return goldLabel_; }
    engine::Label* getLivesLabel() const { return livesLabel_; }
    engine::Label* getOilLabel() const { return oilLabel_; }
    engine::Label* getWaveLabel() const { return waveLabel_; }
    engine::Sprite* getLivesContainer() const { return livesContainer_; }
    engine::Sprite* getResourcesContainer() const { return resourcesContainer_; }
    engine::Sprite* getWaveContainer() const { return waveContainer_; }
    engine::Sprite* getBuildMarker() const { return buildMarker_; }
    engine::Sprite* getFightMarker() const { return fightMarker_; }

protected:
    // The resources frame and the oil label as the oil-used flag says.
    void showOilLook();
    GVGameHud();

private:
    // The wave counter swings 14 points toward the phase that begins, after
    // a small overshoot the other way, and the marker of the phase that
    // ends blinks out.
    void swingToPhase(bool build);

    int32_t gold_ = 0;
    int32_t oil_ = 0;
    int32_t lives_ = 0;
    engine::Label* goldLabel_ = nullptr;   // in the resources container
    engine::Label* oilLabel_ = nullptr;    // in the resources container
    bool oilUsed_ = false;
    engine::Label* livesLabel_ = nullptr;  // in the lives container
    engine::Label* waveLabel_ = nullptr;   // in the wave container
    float scale_ = 1.0f;
    engine::Vec2 shownPosition_;
    bool moving_ = false;
    bool hidden_ = false;
    engine::Sprite* livesContainer_ = nullptr;
    engine::Sprite* resourcesContainer_ = nullptr;
    engine::Sprite* fightMarker_ = nullptr;
    engine::Sprite* buildMarker_ = nullptr;
    engine::Sprite* waveContainer_ = nullptr;
    engine::EventListenerCustom* buildListener_ = nullptr;  // retained
    engine::EventListenerCustom* fightListener_ = nullptr;  // retained
};
