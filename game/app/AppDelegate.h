#pragma once

#include <functional>

#include "engine/platform/Application.h"

namespace engine {
class Scene;
}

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

    // Makes the first scene in place of the sample scene (the program's
    // stage option); null from it falls back to the sample scene.
    void setFirstScene(std::function<engine::Scene*()> make) { firstScene_ = std::move(make); }

private:
    std::function<engine::Scene*()> firstScene_;
};
