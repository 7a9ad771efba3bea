/*
 * Forwards widget calls to the shared film presenter and keeps no playback state of its own, so
 * all instances act on the same film.
 */
#include "game/uikit/GVVideoPlayer.h"

#include <new>

#include "engine/platform/FileUtils.h"
#include "game/uikit/REZVideo.h"

GVVideoPlayer* GVVideoPlayer::create() {
    auto* player = new (std::nothrow) GVVideoPlayer();
    if (player == nullptr) return nullptr;
    if (!player->init()) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

GVVideoPlayer::GVVideoPlayer() { REZVideo::shared(); }

// Stops whatever film the presenter is showing, even one started through another widget.
GVVideoPlayer::~GVVideoPlayer() { REZVideo::shared()->stop(); }

void GVVideoPlayer::setFileName(const std::string& name) {
    REZVideo* video = REZVideo::shared();
    // The path is resolved here, and the absolute flag keeps play() from looking it up again.
    video->setVideoName(engine::FileUtils::getInstance()->fullPathForFilename(name));
    video->setVideoNameAbsolute(true);
}

void GVVideoPlayer::play() { REZVideo::shared()->play(); }

void GVVideoPlayer::stop() { REZVideo::shared()->stop(); }

void GVVideoPlayer::fadeOut(float seconds) { REZVideo::shared()->fadeOut(seconds); }

bool GVVideoPlayer::isFinished() { return REZVideo::shared()->isFinished(); }

void GVVideoPlayer::setMuted(bool muted) { REZVideo::shared()->setMuted(muted); }

void GVVideoPlayer::setVisible(bool /*visible*/) {}
