#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"
#include "game/screens/frontend/GVScene.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

class GVMenuObject;
class GVButton;
class QMCoverLayer;
class SaveSlotsCloudSync;
class SaveSlotsMenu;
class VLOptionsGeneral;

// The title scene. On a fresh start it plays the maker's logo intro
// (skippable from the second launch on); then the main screen: animated
// scenery, the game logo, the Start button that opens the save-slot menu,
// the settings button, and a panel of the supported input devices. It also
// hosts the content-restore flow: a "PROCESSING" cover while a request runs
// and the alert that reports its result.
class MainMenu : public GVScene {
public:
    // The content-restore client, which lives above this library: whether
    // a request is in progress, start (does nothing without a restore link),
    // and apply the answer received.
    struct RestoreClient {
        std::function<bool()> isBusy;
        std::function<void()> start;
        std::function<void()> apply;
    };
    static void setRestoreClient(RestoreClient client);

    static constexpr int kBackKey = 6;
    static constexpr int kLogoDropActionTag = 444;
    static constexpr float kInputPanelDelay = 2.0f;
    static constexpr float kInputPanelFadeIn = 1.0f;

    // Null after destroying the scene when init fails.
    static MainMenu* create(bool skipIntro, bool openDoors);
    ~MainMenu() override;

    virtual bool init(bool skipTheIntro, bool openDoors);

    void endMain();
    void addRestoreAlert(const std::string& textKey);
    void showProcessing();
    void resumeAfterProcessing();
    void showMainScreen();
    void hideMainScreen();
    void skipIntro();
    void onIntroFinished();
    void continueToMain();
    void onStartButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onSettingsButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void update(float dt) override;
    void updateAccessPoint(float dt);
    void onExit() override;
    void onAppForeground() override {}
    int getSceneCode() const override { return 1; }
    // A save notice shows once the intro is over, until a slot is chosen
    // (the scene it leads to shows it then).
    bool canShowNotice() override { return introLogo == nullptr && !slotSelected; }
    // The back key: the open map menu first, else the save-slot menu
    // unless a slot was chosen.
    void onBackKey();

    // The save-slot and options menus report back through these.
    SaveSlotsMenu* getSaveSlotsMenu() const { return saveSlotsMenu; }
    void setSaveSlotsMenu(SaveSlotsMenu* menu) { saveSlotsMenu = menu; }
    bool isSlotSelected() const { return slotSelected; }
    void setSlotSelected(bool selected) { slotSelected = selected; }
    VLOptionsGeneral* getOptionsMenu() const { return optionsMenu; }
    void setOptionsMenu(VLOptionsGeneral* menu) { optionsMenu = menu; }
    SaveSlotsCloudSync* getCloudSync() const { return cloudSync; }

    bool isMainScreenActive() const { return mainScreenActive; }
    bool isInputPanelDismissable() const { return inputPanelDismissable; }
    bool canIntroBeSkipped() const { return canSkipIntro; }
    bool isIntroSkipping() const { return introSkipping; }
    bool hasProcessingCover() const { return processingCover != nullptr; }
    const std::string& getRestoreAlert() const { return restoreAlert_; }
    GVMenuObject* getIntroLogo() const { return introLogo; }
    GVMenuObject* getIntroGlow() const { return introGlow; }
    engine::Node* getInputPanel() const { return inputPanel_; }
    GVMenuObject* getMenuLogo() const { return menuLogo; }
    GVButton* getStartButton() const { return startButton; }
    GVButton* getSettingsButton() const { return settingsButton; }
    GVButton* getAccessPointButton() const { return accessPointButton; }

protected:
    MainMenu() = default;

private:
    void buildInputPanel();
    void dismissInputPanel();

    SaveSlotsMenu* saveSlotsMenu = nullptr;
    bool slotSelected = false;
    VLOptionsGeneral* optionsMenu = nullptr;
    bool mainScreenActive = false;
    bool inputPanelDismissable = false;
    engine::Sprite* introRoot = nullptr;
    QMCoverLayer* processingCover = nullptr;
    bool restoreCheckPending = true;
    int platformGateAttempts_ = 0;
    float baseScale = 1.0f;
    float zoomedScale = 0.9f;
    GVMenuObject* menuFront = nullptr;
    GVMenuObject* menuBack = nullptr;
    engine::Vec2 logoPosition{0, 165};
    engine::Vec2 logoDropPosition{0, 350};
    GVMenuObject* menuLogo = nullptr;
    GVButton* startButton = nullptr;
    engine::LayerColor* background = nullptr;
    bool openDoorsOnEnter = false;
    GVMenuObject* introLogo = nullptr;
    GVMenuObject* introGlow = nullptr;
    bool introSkipping = false;
    bool canSkipIntro = false;
    GVButton* accessPointButton = nullptr;
    GVButton* settingsButton = nullptr;
    SaveSlotsCloudSync* cloudSync = nullptr;  // owned

    engine::ui::Scale9Sprite* inputPanel_ = nullptr;
    std::string restoreAlert_;
};
