#pragma once

#include <functional>
#include <string>

#include "engine/2d/Scene.h"

namespace engine {
class LayerColor;
}
class GVVideoPlayer;

// The first scene of a normal start: plays the intro film whose aspect
// ratio best matches the screen, lets the player skip it from the second
// launch on, and hands over to the next scene once the film has finished
// (also when the film cannot be played at all).
class GVSplashVideo : public engine::Scene {
public:
    // Makes the scene that replaces the splash (the title scene).
    using NextSceneFactory = std::function<engine::Scene*()>;

    // Playback starts after `delay` seconds (at once for 0). When the film
    // has finished, the running scene is replaced, once, by
    // `makeNextScene()`; without a factory, or when it gives null, the splash
    // stays (logged). Null when init fails.
    static GVSplashVideo* create(float delay, NextSceneFactory makeNextScene);
    ~GVSplashVideo() override;

    virtual bool init(float delay);

    // The file of the video table that fits a frame of that many pixels.
    static std::string chooseVideo(float frameWidth, float frameHeight);
    // Whether the options ask for a silent film: music muted, or its volume
    // below 0.1.
    static bool shouldMute();

    // Fades the film out when skipping is allowed and not yet under way.
    void requestSkip();
    void update(float dt) override;

    bool canSkip() const { return canSkip_; }
    bool isSkipping() const { return skipping_; }
    bool hasHandedOver() const { return handedOver_; }
    GVVideoPlayer* getVideoPlayer() const { return videoPlayer_; }

protected:
    GVSplashVideo() = default;

private:
    void startPlayback();
    void listenForInput();

    engine::LayerColor* background_ = nullptr;  // a child
    bool skipping_ = false;
    bool canSkip_ = false;
    bool started_ = false;
    bool handedOver_ = false;
    GVVideoPlayer* videoPlayer_ = nullptr;  // a child
    NextSceneFactory makeNextScene_;
};
