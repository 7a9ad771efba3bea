#pragma once

#include "engine/2d/Scene.h"

class GVUIMapMenu;

// The base of the game's full-screen scenes. Life-cycle events and the
// cloud-save alerts reach whatever scene runs through these hooks, without
// knowing its class; two flags carry an alert request into a freshly built
// scene, and the scene knows the menu that is open on it (the back key
// closes that one first).
class GVScene : public engine::Scene {
public:
    ~GVScene() override;

    // The application came back to the foreground (the Director runs again).
    virtual void onAppForeground() {}
    virtual void addCloudAlert() {}
    virtual void addVersionAlert() {}
    // The application is about to end.
    virtual void onAppTerminate() {}
    // Whether a cloud-sync dialog may be put on this scene now.
    virtual bool canShowAlert() { return false; }
    // Whether a notice about a save (no choice to make) may be put on this
    // scene now; it may sit over a menu that a choice would not.
    virtual bool canShowNotice() { return canShowAlert(); }
    virtual void pauseForAlert() {}
    virtual void resumeAfterAlert() {}
    // The loading layer's code of the scene: 1 the main menu, 2 the
    // campaign map, 3 a stage, 0 any other.
    virtual int getSceneCode() const { return 0; }

    bool isCloudAlertPending() const { return cloudAlertPending; }
    void setCloudAlertPending(bool pending) { cloudAlertPending = pending; }
    bool isVersionAlertPending() const { return versionAlertPending; }
    void setVersionAlertPending(bool pending) { versionAlertPending = pending; }
    // Not owned: a registering menu sets it in its init and resets it in its
    // destructor when it still points at that menu.
    GVUIMapMenu* getCurrentMenu() const { return currentMenu; }
    void setCurrentMenu(GVUIMapMenu* menu) { currentMenu = menu; }

    // The running scene when it is one of the game's, else null.
    static GVScene* getRunning();

protected:
    GVScene() = default;

    bool cloudAlertPending = false;
    bool versionAlertPending = false;
    GVUIMapMenu* currentMenu = nullptr;
};
