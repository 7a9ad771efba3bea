#pragma once

#include "engine/2d/Scene.h"

// The base of the game's screens: the menu now open, and the alerts that
// wait until the screen can show them (the loading scene hands them on to
// the next screen).
class GVScene : public engine::Scene {
public:
    ~GVScene() override;

    // Called when the application comes back to the foreground.
    virtual void onForeground() {}
    // The application came back from the background.
    virtual void onAppForeground() {}
    // The application is about to end.
    virtual void onAppTerminate() {}
    virtual void addCloudAlert() {}
    virtual void addVersionAlert() {}
    // Reports the end of the stage being left to analytics.
    virtual void reportStageEnd() {}
    virtual bool canShowAlert() { return false; }
    virtual void pauseForAlert() {}
    virtual void resumeAfterAlert() {}

    engine::Node* getCurrentMenu() const { return currentMenu_; }
    void setCurrentMenu(engine::Node* menu) { currentMenu_ = menu; }
    bool isCloudAlertPending() const { return cloudAlertPending_; }
    void setCloudAlertPending(bool pending) { cloudAlertPending_ = pending; }
    bool isVersionAlertPending() const { return versionAlertPending_; }
    void setVersionAlertPending(bool pending) { versionAlertPending_ = pending; }

protected:
    GVScene() = default;

    engine::Node* currentMenu_ = nullptr;  // a child of the screen
    bool cloudAlertPending_ = false;
    bool versionAlertPending_ = false;
};
