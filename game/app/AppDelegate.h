#pragma once

#include "engine/platform/Application.h"

// The game's application: what the engine runs at launch and tells about
// the background and the foreground. For now its start-up only brings up
// the view, the frame rate, the design resolution and the sample scene.
class AppDelegate : public engine::Application {
public:
    // The design size every screen lays itself out in.
    static constexpr float kDesignWidth = 1068.0f;
    static constexpr float kDesignHeight = 600.0f;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
