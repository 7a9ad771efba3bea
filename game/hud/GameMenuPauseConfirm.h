#pragma once

#include <functional>
#include <string>

#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine

class GVButton;
class GVStage;
class QMCoverLayer;

// The small pop-up that asks the player to confirm leaving ("exit") or
// restarting ("restart") a running stage. Yes restarts the stage in a new
// gameplay scene or leaves for the campaign map through the loading layer;
// no, a tap beside the panel or a close request hides it and runs the
// caller's close callback. A granted rewarded ad ("vl_ad_reward") restarts
// the stage too; the ad's error or close takes the "ad_alert" off the GUI
// layer. Those events may come from a platform thread: their work is queued
// for the main thread.
class GameMenuPauseConfirm : public GVUIMapMenu {
public:
    using Callback = std::function<void()>;

    static GameMenuPauseConfirm* create(const std::string& configuration, Callback onClose);
    ~GameMenuPauseConfirm() override;

    bool initWithConfiguration(const std::string& configuration, Callback onClose);

    void onCoverTouch(engine::Touch* touch) override;
    // Pops its focus view, runs the close callback and leaves the screen.
    void hide() override;

    // The running stage again in a new gameplay scene (music and sounds
    // stopped, the automatic player kept). False, and nothing replaced,
    // when the new scene cannot be made.
    static bool restartStage(GVStage* running);
    // Back to the campaign map: the loading layer gets {"world", "level"}
    // and, for a challenge, {"menu": "missions", "challenge_id"}.
    static void quitStage(GVStage* running);

    const std::string& getConfiguration() const { return configuration_; }
    GVButton* getYesButton() const { return yesButton_; }
    GVButton* getNoButton() const { return noButton_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Label* getTitle() const { return title_; }
    float getPanelScale() const { return panelScale_; }

    // Touch callbacks of the two buttons (0 began, 1 moved, 2 ended).
    void onYesTouch(engine::Ref* sender, int type);
    void onNoTouch(engine::Ref* sender, int type);

protected:
    GameMenuPauseConfirm() = default;

private:
    void confirm();

    GVButton* yesButton_ = nullptr;
    GVButton* noButton_ = nullptr;
    float panelScale_ = 1.0f;
    engine::Sprite* background_ = nullptr;
    engine::Label* title_ = nullptr;
    QMCoverLayer* cover_ = nullptr;
    std::string configuration_;
    engine::EventListenerCustom* adRewardListener_ = nullptr;
    engine::EventListenerCustom* adErrorListener_ = nullptr;
    engine::EventListenerCustom* adClosedListener_ = nullptr;
    Callback onClose_;
    bool hidden_ = false;
};
