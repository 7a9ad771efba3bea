#pragma once

#include <string>

#include "engine/ui/Widget.h"

// The handle scenes hold for a full-screen film. It draws nothing itself:
// every operation goes to the one shared presenter (REZVideo), so at most one
// film plays at a time. Destroying the widget takes its film off the screen.
class GVVideoPlayer : public engine::ui::Widget {
public:
    // Autoreleased; null when init fails.
    static GVVideoPlayer* create();
    ~GVVideoPlayer() override;

    // Resolved through the search paths.
    virtual void setFileName(const std::string& name);
    virtual void play();
    virtual void stop();
    virtual void fadeOut(float seconds);
    // True at the end of the film, after a fade-out, and at once for a film
    // that is missing or cannot be played.
    virtual bool isFinished();
    virtual void setMuted(bool muted);

    // The widget's visibility never changes: the film is not in the scene.
    void setVisible(bool visible) override;

protected:
    GVVideoPlayer();
};
