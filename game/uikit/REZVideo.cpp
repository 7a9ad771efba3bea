/*
 * Plays one film at a time through a single long-lived presenter. play() clears the previous film,
 * opens the file and registers a timer; each tick then advances the player, uploads a new picture
 * if there is one and runs any fade. stop() undoes all of this and also clears the finished flag,
 * so callers have to read isFinished() before stopping.
 */
#include "game/uikit/REZVideo.h"

#include <algorithm>
#include <climits>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "system/avfoundation/Player.h"

namespace {

const char* const kTickKey = "REZVideo.tick";

}  // namespace

REZVideo* REZVideo::shared() {
    // Built on first use and never deleted, so the callbacks that capture this stay valid.
    static REZVideo* instance = [] {
        auto* video = new REZVideo();
        video->init();
        return video;
    }();
    return instance;
}

void REZVideo::init() {
    finished_ = false;
    videoName_.reset();
}

void REZVideo::play() {
    // Has to come first: it drops the old timer, picture and player, and clears the finished and
    // fading flags that would otherwise carry over into the new film.
    stop();
    if (!videoName_) {
        engine::log("videoName is nil... ignoring play");
        return;
    }
    const std::string location =
        videoNameAbsolute_ ? *videoName_
                           : engine::FileUtils::getInstance()->fullPathForFilename(*videoName_);
    engine::log("playing video from %s -> %s", videoName_->c_str(), location.c_str());
    std::shared_ptr<av::PlayerItem> item = av::PlayerItem::create(location);
    if (item == nullptr) {
        // Nothing will ever play: say so at once, so that a caller waiting
        // for the end goes on.
        engine::log("GVVideoPlayer: cannot play %s, reporting it finished", location.c_str());
        finished_ = true;
        return;
    }
    player_ = std::make_unique<av::Player>(std::move(item));
    player_->setActionAtItemEnd(av::ActionAtItemEnd::PAUSE);
    player_->setEndHandler([this] { playerItemDidReachEnd(); });
    engine::Director* director = engine::Director::getInstance();
    // The target and key together identify the timer, and stop() must pass the same pair to remove
    // it.
    director->getScheduler()->schedule([this](float dt) { tick(dt); }, this, 0, false, kTickKey);
    ticking_ = true;
    player_->play();
    player_->advance(0);  // the first picture at once
    const engine::Size win = director->getWinSize();
    engine::log("GVVideoPlayer frame is %f,%f %f,%f", 0.0, 0.0, double(win.width),
                double(win.height));
}

void REZVideo::stop() {
    engine::log("GVVideoPlayer: stopping video player");
    if (ticking_) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTickKey, this);
        ticking_ = false;
    }
    removeView();
    player_.reset();
    fading_ = false;
    finished_ = false;
}

void REZVideo::fadeOut(float seconds) {
    // Records only the start of the fade; tick() carries it out. A duration of zero or less runs a
    // step at once instead of waiting for the next frame.
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
    if (seconds <= 0) tick(0);
}

void REZVideo::setMuted(bool muted) {
    if (player_ != nullptr) player_->setMuted(muted);
}

void REZVideo::playerItemDidReachEnd() { finished_ = true; }

void REZVideo::tick(float dt) {
    if (player_ == nullptr) return;
    player_->advance(dt);
    if (const av::VideoFrame* frame = player_->currentFrame()) {
        // The serial changes with the picture, so a frame already on screen is not uploaded again
        // when the game ticks faster than the film.
        if (player_->frameSerial() != shownSerial_) {
            shownSerial_ = player_->frameSerial();
            showFrame(*frame);
        }
    }
    if (fading_) {
        fadeElapsed_ += dt;
        // Share of the fade still to go: 0.5 s into a 2 s fade leaves 0.75, an opacity of 191. The
        // last step usually overshoots below zero, hence the clamp before the conversion to a
        // byte.
        const float left = fadeDuration_ > 0 ? 1.0f - fadeElapsed_ / fadeDuration_ : 0.0f;
        if (view_ != nullptr) view_->setOpacity(uint8_t(255 * std::clamp(left, 0.0f, 1.0f)));
        if (left <= 0) {
            // Only the picture goes; the film runs on until stop.
            fading_ = false;
            if (view_ != nullptr) view_->setVisible(false);
            finished_ = true;
        }
    }
}

void REZVideo::showFrame(const av::VideoFrame& frame) {
    engine::Director* director = engine::Director::getInstance();
    // Headless: decoded, not shown.
    if (director->getOpenGLView() == nullptr || director->getRunningScene() == nullptr) return;
    const auto format = engine::backend::PixelFormat::RGBA8888;
    // A texture is reused while the picture size stays the same; a first picture or a new size
    // rebuilds both texture and sprite.
    if (texture_ == nullptr || texture_->getPixelsWide() != frame.width ||
        texture_->getPixelsHigh() != frame.height) {
        removeView();
        texture_ = new engine::Texture2D();
        texture_->initWithData(frame.rgba.data(), int32_t(frame.rgba.size()), format, format,
                               frame.width, frame.height,
                               engine::Size(float(frame.width), float(frame.height)));
        view_ = engine::Sprite::createWithTexture(texture_);
        if (view_ == nullptr) return;
        // Keeps the sprite alive independently of the scene that holds it; removeView() gives this
        // reference back.
        view_->retain();
        // Fill the window, cropping the film's longer side.
        const engine::Size win = director->getWinSize();
        // The larger ratio covers both sides. A 500x500 film in a 1000x500 window scales by max(2,
        // 1) = 2 to 1000x1000, losing 250 at the top and bottom.
        const float scale = std::max(win.width / float(frame.width),
                                     win.height / float(frame.height));
        view_->setScale(scale);
        view_->setPosition(win.width * 0.5f, win.height * 0.5f);
        director->getRunningScene()->addChild(view_, INT_MAX);
    } else {
        texture_->updateWithData(frame.rgba.data(), 0, 0, frame.width, frame.height);
    }
}

// Can be called with nothing on show. Resetting the serial lets the next film's first picture
// count as new.
void REZVideo::removeView() {
    if (view_ != nullptr) {
        view_->removeFromParent();
        view_->release();
        view_ = nullptr;
    }
    if (texture_ != nullptr) {
        texture_->release();
        texture_ = nullptr;
    }
    shownSerial_ = 0;
}
