#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

class GVGameplayScene;
namespace engine {
class Scene;
}

// The game's application: its launch brings every game-wide singleton up in
// a fixed order, preloads the first asset groups and runs the first scene;
// it stops and restarts the frames around the background.
class AppDelegate : public engine::Application {
public:
    // The design size and policy for a view's frame size: show-all (2) on
    // nearly square frames (aspect below 1.1), else fixed-width (4).
    struct DesignResolution {
        float width = 0;
        float height = 0;
        int policy = 0;
    };
    static DesignResolution designResolutionFor(float frameWidth, float frameHeight);
    // Whether the launch hands over to the splash video: never without a
    // display, nor when the environment has "SKIP_SPLASH" (any value).
    static bool wantsSplash(bool headless);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Remembers the platform view's size in pixels, last told after the
    // screen turned or the window was resized.
    void applicationScreenSizeChanged(int newWidth, int newHeight) override;
    int getScreenWidth() const { return screenWidth_; }
    int getScreenHeight() const { return screenHeight_; }

    // Makes the scene shown in place of the title screen until the
    // front-end screens exist (the program's sample scene or stage); null
    // from it falls back to the title screen.
    void setFirstScene(std::function<engine::Scene*()> make) { firstScene_ = std::move(make); }
    // Called with every stage the loading screen starts (from the map, a
    // retry), so a launch can end each of them at once.
    void setStageStarted(std::function<void(GVGameplayScene*)> started) {
        stageStarted_ = std::move(started);
    }
    // The seed of the game's random draws; without one the launch seeds
    // from the clock.
    void setRandomSeed(std::optional<unsigned> seed) { seed_ = seed; }

    // The launch's steps in the order they ran, one name each.
    const std::vector<std::string>& getLaunchTrace() const { return launchTrace_; }
    // Whether the last launch handed over to the splash video.
    bool didShowSplash() const { return showedSplash_; }

private:
    void trace(const char* step) { launchTrace_.emplace_back(step); }
    // How the loading screen makes the screens it moves between.
    void registerLoadingDestinations();
    void runFirstScene();
    // The hand-over to the splash video, which then goes on to the title
    // screen.
    engine::Scene* makeSplash();
    engine::Scene* makeTitleScreen();

    std::function<engine::Scene*()> firstScene_;
    std::function<void(GVGameplayScene*)> stageStarted_;
    std::optional<unsigned> seed_;
    std::vector<std::string> launchTrace_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool showedSplash_ = false;
};
