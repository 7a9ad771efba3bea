#pragma once

#include <string>

#include "game/screens/GVScene.h"

// The title screen, as far as start-up and the content-restore client need
// it: it is the first screen after the splash, it asks the restore client to
// go on each time it shows, and it shows the client's alerts and its
// processing cover.
class MainMenu : public GVScene {
public:
    static MainMenu* create(int mode, int option);

    // Shows the alert of a content restore (one at a time; a new one
    // replaces the old).
    void addRestoreAlert(const std::string& textKey);
    // Covers the screen with the localized "PROCESSING" text, once.
    void showProcessingCover();
    // Asks the player to confirm that a restore may start a new game.
    void showRestoreConfirmation(const std::string& textKey);

    const std::string& getRestoreAlert() const { return restoreAlert_; }
    const std::string& getRestoreConfirmation() const { return restoreConfirmation_; }
    bool hasProcessingCover() const { return processingCover_ != nullptr; }

    void onEnter() override;

private:
    MainMenu() = default;
    engine::Node* addNotice(const std::string& textKey, int zOrder);

    std::string restoreAlert_;
    std::string restoreConfirmation_;
    engine::Node* processingCover_ = nullptr;  // a child of the screen
    engine::Node* alert_ = nullptr;            // a child of the screen
};
