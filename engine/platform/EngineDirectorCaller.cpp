/*
 * Drives the game loop from a display link. startMainLoop makes a link that calls doCaller from
 * the main run loop; doCaller measures the time since lastDisplayTime_ and passes it, scaled by
 * the Director's clock rate, to mainLoop. Notices from the application switch isAppActive_, which
 * holds back the frames without stopping the link.
 */
#include "engine/platform/EngineDirectorCaller.h"

#include "engine/base/Director.h"
#include "system/uikit/Application.h"
#include "system/uikit/DisplayLink.h"
#include "system/uikit/MediaTime.h"
#include "system/uikit/NotificationCenter.h"

namespace engine {

namespace {

EngineDirectorCaller* sharedCaller = nullptr;

}  // namespace

EngineDirectorCaller* EngineDirectorCaller::sharedDirectorCaller() {
    if (sharedCaller == nullptr) sharedCaller = new EngineDirectorCaller();
    return sharedCaller;
}

void EngineDirectorCaller::destroy() {
    if (sharedCaller == nullptr) return;
    EngineDirectorCaller* caller = sharedCaller;
    sharedCaller = nullptr;
    caller->stopMainLoop();
    delete caller;
}

EngineDirectorCaller::EngineDirectorCaller() {
    // Read directly, since an application that is already active may have sent its notice before
    // this observer existed.
    isAppActive_ =
        uik::Application::sharedApplication().applicationState() == uik::ApplicationState::Active;
    uik::NotificationCenter& center = uik::NotificationCenter::defaultCenter();
    center.addObserver(this, uik::UIApplicationDidBecomeActiveNotification,
                       [this](const uik::Notification&) { appDidBecomeActive(); });
    center.addObserver(this, uik::UIApplicationWillResignActiveNotification,
                       [this](const uik::Notification&) { appDidBecomeInactive(); });
    interval_ = 1;
}

EngineDirectorCaller::~EngineDirectorCaller() {
    // The observers capture this, so they must be gone before the object is.
    uik::NotificationCenter::defaultCenter().removeObserver(this);
}

void EngineDirectorCaller::appDidBecomeActive() {
    // Restarts the clock so that the pause does not count: after 10 seconds inactive at interval
    // 1, the first delta is near 1/60 second, not 10 seconds.
    initLastDisplayTime();
    isAppActive_ = true;
}

void EngineDirectorCaller::appDidBecomeInactive() {
    isAppActive_ = false;
}

void EngineDirectorCaller::startMainLoop() {
    stopMainLoop();
    displayLink_ =
        uik::DisplayLink::displayLinkWithTarget([this](uik::DisplayLink& link) { doCaller(link); });
    // A value stored by setInterval reaches the link only here, at the next start.
    displayLink_->setFrameInterval(interval_);
    displayLink_->addToRunLoop(uik::RunLoop::mainRunLoop());
}

void EngineDirectorCaller::stopMainLoop() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
}

void EngineDirectorCaller::setAnimationInterval(double seconds) {
    stopMainLoop();
    // Truncated, not rounded: 0.04 seconds is 2.4 refreshes and gives 2; 0.01 seconds gives 0.
    interval_ = static_cast<int>(seconds * 60.0);
    startMainLoop();
}

void EngineDirectorCaller::initLastDisplayTime() {
    lastDisplayTime_ = uik::CACurrentMediaTime() - interval_ / 60.0;
}

void EngineDirectorCaller::doCaller(uik::DisplayLink& displayLink) {
    if (!isAppActive_) return;
    Director* director = Director::getInstance();
    if (director == nullptr) return;
    const double delta = displayLink.timestamp() - lastDisplayTime_;
    lastDisplayTime_ = displayLink.timestamp();
    // The frame may end the run, and this driver with it: nothing after.
    director->mainLoop(static_cast<float>(delta) * director->getClockRate());
}

}  // namespace engine
