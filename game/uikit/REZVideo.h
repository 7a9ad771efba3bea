#pragma once

#include <memory>
#include <optional>
#include <string>

namespace av {
class Player;
struct VideoFrame;
}  // namespace av
namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

// The one full-screen film presenter. It plays a film file above the
// running scene, scaled to fill the window (cropped, never letterboxed),
// without taking touches; the last picture stays when the film ends. With
// no window (headless) the film is decoded on the same clock but not shown.
// Main thread only: the film advances in a per-frame timer of the
// Director's scheduler.
class REZVideo {
public:
    static REZVideo* shared();

    // Clears `finished` and the file name.
    void init();
    void play();
    void stop();
    // Fades the picture out; `finished` is set when the fade has run.
    void fadeOut(float seconds);
    // Only while a film is on; not remembered for the next one.
    void setMuted(bool muted);
    void playerItemDidReachEnd();

    const std::optional<std::string>& getVideoName() const { return videoName_; }
    void setVideoName(std::optional<std::string> name) { videoName_ = std::move(name); }
    bool isVideoNameAbsolute() const { return videoNameAbsolute_; }
    void setVideoNameAbsolute(bool absolute) { videoNameAbsolute_ = absolute; }
    bool isFinished() const { return finished_; }

    // One step of the film and of a running fade.
    void tick(float dt);
    av::Player* getPlayer() const { return player_.get(); }
    // The picture over the scene; null while idle or headless.
    engine::Sprite* getPlayerView() const { return view_; }

private:
    REZVideo() = default;
    void showFrame(const av::VideoFrame& frame);
    void removeView();

    std::optional<std::string> videoName_;
    bool videoNameAbsolute_ = false;
    bool finished_ = false;
    std::unique_ptr<av::Player> player_;
    engine::Sprite* view_ = nullptr;       // retained
    engine::Texture2D* texture_ = nullptr;  // retained
    uint64_t shownSerial_ = 0;
    bool ticking_ = false;
    bool fading_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};
