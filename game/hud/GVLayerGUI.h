#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/hud/UIGameAchivements.h"

class ButtonNextWave;
class GVGameHud;
class GVGameInfo;
class GVGameObject;
class GVPowerController;
class GVGamePause;

namespace engine {
class Sprite;
}

// The stage's HUD layer: screen-fixed, above the world. It holds the HUD's
// pieces (the counters of lives, gold and oil with the wave counter, the
// pause button and the next-wave button) and forwards to them, shows the
// banner that announces the build phase and every wave, frames the screen
// during the build phase and slides the boss health bar in and out.
class GVLayerGUI : public engine::Layer {
public:
    static GVLayerGUI* create();
    ~GVLayerGUI() override;
    bool init() override;
    // The HUD's pieces animate themselves; the layer has nothing to step.
    void update(float) override {}

    int getGold() const;
    int getOil() const;
    int getLives() const;
    // Adds to the gold and posts "update_gold".
    void addGold(int amount);
    void addLives(int delta);
    // Adds to the oil and posts "update_oil".
    void addOil(int amount);

    // The HUD's counters, buttons and cards slide in or out; the counters
    // keep counting while it is hidden.
    void showHud();
    void hideHud();
    bool isHudShown() const { return hudShown_; }
    // The counter reads the localized "GUI_WAVE", a blank and the text.
    void setWaveCounterText(const std::string& text);
    const std::string& getWaveCounterText() const { return waveCounterText_; }

    GVGameHud* getGameHud() const { return gameHud_; }
    // The selected object's panel (null closes it). The panel and the quest
    // banner it makes room for are built on first use.
    void showInfo(GVGameObject* object);
    GVGameInfo* getInfoPanel();
    UIGameAchivements* getQuestBanner();
    void showQuestCompleted(const UIGameAchivements::Quest& quest);
    GVGamePause* getPauseButton() const { return pauseButton_; }
    ButtonNextWave* getNextWaveButton() const { return nextWaveButton_; }
    void resetNextWaveButton();
    // Whether the next-wave button may slide in; the scene decides. Enabling
    // it during a build phase slides it in at once.
    void setNextWaveButtonEnabled(bool enabled);

    // The banner text: the build phase for wave -1, the numbered wave text
    // below the wave count shown to the player, the final-wave text after.
    static std::string phaseBannerText(int wave, int waveCount);
    // A banner that fades in, waits, fades out and removes itself; the
    // sound plays a quarter second in.
    void showPhaseBanner(int wave, const std::string& sound);
    engine::Node* getPhaseBanner() const { return phaseBanner_; }
    // Lets the banners shown run on while the HUD is paused.
    void keepPhaseBannersPlaying();
    // The build banner and the screen frame, at the stage's start.
    void showBuildPhase();
    void showBuildBanner() { showBuildPhase(); }
    int getBuildBannersShown() const { return buildBanners_; }
    void showBuildPhaseForNextWave(bool quiet);
    // The banner of the wave just launched; the frame fades out.
    void showWavePhase(bool quiet);
    engine::Sprite* getCorner(int index) const { return corners_[index]; }

    // The bar stands 200 points above its shown place until it slides in.
    void setBossHealthBar(engine::Node* bar, bool show);
    void showHealthBarBoss();
    void hideHealthBarBoss();
    bool isBossBarMovingIn() const { return bossBarMovingIn_; }
    bool isBossBarMovingOut() const { return bossBarMovingOut_; }

    // The card hand of the stage, dealt from the scene's challenge data
    // once the level is loaded; null before.
    void createPowerController(const engine::ValueMap& stageData);
    virtual GVPowerController* getPowerController() const { return powerController_; }
    // Holds `controller` (a reference taken) in place of the one before.
    virtual void setPowerController(GVPowerController* controller);
    // The hand's node tree stops and resumes: cooldowns and animations.
    void pausePowers();
    void resumePowers();
    // The hand's look while a card is dragged: the other cards step aside
    // (`speed` scales the move), and come back.
    void beginCardDrag(bool animated, float speed);
    void endCardDrag(bool animated);
    // The next-wave button's nudge: a drag's feedback ends, a pending
    // action is cancelled and the cards paid in gold bounce.
    void bouncePowerCards();

protected:
    GVLayerGUI() = default;

private:
    void fadeCornersIn(float delay);

    GVGameHud* gameHud_ = nullptr;            // a child
    GVGamePause* pauseButton_ = nullptr;      // a child
    ButtonNextWave* nextWaveButton_ = nullptr;  // a child
    GVGameInfo* infoPanel_ = nullptr;           // a child once built
    UIGameAchivements* questBanner_ = nullptr;  // a child once built
    GVPowerController* powerController_ = nullptr;  // retained
    bool hudShown_ = false;
    bool buildPhase_ = false;
    int buildBanners_ = 0;
    std::string waveCounterText_;
    engine::Node* bossHealthBar_ = nullptr;  // a child
    engine::Vec2 bossBarShownPosition_;
    bool bossBarMovingIn_ = false;
    bool bossBarMovingOut_ = false;
    engine::Node* phaseBanner_ = nullptr;  // a child until it removes itself
    engine::Sprite* corners_[4] = {nullptr, nullptr, nullptr, nullptr};
};
