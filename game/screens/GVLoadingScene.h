#pragma once

#include <functional>

#include "game/screens/GVScene.h"

// The screen shown while the next one loads. Going to the background marks
// it; a marked loading scene that finishes does not switch to its
// destination until the application is back in the foreground.
class GVLoadingScene : public GVScene {
public:
    using Destination = std::function<engine::Scene*()>;

    // Null when `destination` is empty.
    static GVLoadingScene* create(Destination destination);

    bool isInBackground() const { return inBackground_; }
    void setInBackground(bool inBackground) { inBackground_ = inBackground; }
    bool isLoadingFinished() const { return loadingFinished_; }

    // Loading is done: switch to the destination now, or on the return from
    // the background.
    void finishLoading();
    void onAppForeground() override;

private:
    GVLoadingScene() = default;
    void switchToDestination();

    Destination destination_;
    bool inBackground_ = false;
    bool loadingFinished_ = false;
    bool switched_ = false;
};
