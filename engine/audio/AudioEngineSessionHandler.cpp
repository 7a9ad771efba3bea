/*
 * Turns audio session interruptions and application activation notices into calls of the
 * `switchContext` callback and pauses or resumes of the Director. The constructor registers for
 * both sources, and everything they send ends up in `handleInterruption`, which picks a branch by
 * the notice's name. Interruptions and activation changes can arrive in either order, so three
 * file-level flags carry what one notice learned over to a later one. The flags belong to the
 * file, not to a handler, and neither the constructor nor the destructor resets them.
 */
#include "engine/audio/AudioEngineSessionHandler.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "system/audiotoolbox/AudioSession.h"
#include "system/uikit/Application.h"
#include "system/uikit/NotificationCenter.h"

namespace engine {

namespace {

// True from an interruption's begin notice to its end notice, even if reactivating the session
// then fails.
bool s_sessionInterrupted = false;
// Set when an interruption ends while the application is not active; the next activation notice
// consumes it.
bool resumeOnBecomingActive = false;
// Set when an interruption begins while the application is active; the next resign notice consumes
// it.
bool pauseOnResignActive = false;

constexpr const char* kInterruptionNotice = "AVAudioSessionInterruptionNotification";

bool isApplicationActive() {
    return uik::Application::sharedApplication().applicationState() == uik::ApplicationState::Active;
}

}  // namespace

AudioEngineSessionHandler::AudioEngineSessionHandler(std::function<void(bool)> switchContext)
    : switchContext_(std::move(switchContext)) {
    auto& session = at::AudioSession::shared();
    // The session's callback carries only a type number, so the name is supplied here to reach the
    // right branch. Both registrations capture `this` and must be removed before the handler goes.
    observerToken_ = session.addObserver(
        [this](unsigned type) { handleInterruption(kInterruptionNotice, type); });
    auto& center = uik::NotificationCenter::defaultCenter();
    for (const char* name :
         {uik::UIApplicationDidBecomeActiveNotification, uik::UIApplicationWillResignActiveNotification}) {
        center.addObserver(this, name, [this](const uik::Notification& notice) {
            handleInterruption(notice.name, 0);
        });
    }
    if (!session.setCategoryAmbient()) engine::log("E/AudioEngineImpl (118): Fail to set audio session.");
}

AudioEngineSessionHandler::~AudioEngineSessionHandler() {
    at::AudioSession::shared().removeObserver(observerToken_);
    uik::NotificationCenter::defaultCenter().removeObserver(this);
}

bool AudioEngineSessionHandler::isSessionInterrupted() {
    return s_sessionInterrupted;
}

// Example: a call arrives during play, so begin sets `pauseOnResignActive`; the resign notice
// clears it and switches the context off; end, still inactive, sets `resumeOnBecomingActive`; the
// activation notice clears that, reactivates the session and switches the context on.
void AudioEngineSessionHandler::handleInterruption(const std::string& notice,
                                                   unsigned interruptionType) {
    auto& session = at::AudioSession::shared();
    const bool applicationActive = isApplicationActive();
    if (notice == kInterruptionNotice) {
        if (interruptionType == at::AudioSession::kInterruptionBegan) {
            s_sessionInterrupted = true;
            if (applicationActive) {
                engine::log("D/AudioEngineImpl (143): AVAudioSessionInterruptionTypeBegan, application == UIApplicationStateActive, pauseOnResignActive = true");
                pauseOnResignActive = true;
            } else {
                engine::log("D/AudioEngineImpl (138): AVAudioSessionInterruptionTypeBegan, application != UIApplicationStateActive, alcMakeContextCurrent(nullptr)");
                // The application is already inactive, so there is no resign notice to wait for.
                switchContext_(false);
            }
        } else if (interruptionType == at::AudioSession::kInterruptionEnded) {
            s_sessionInterrupted = false;
            if (!applicationActive) {
                engine::log("D/AudioEngineImpl (171): AVAudioSessionInterruptionTypeEnded, application != UIApplicationStateActive, resumeOnBecomingActive = true");
                resumeOnBecomingActive = true;
                return;
            }
            engine::log("D/AudioEngineImpl (154): AVAudioSessionInterruptionTypeEnded, application == UIApplicationStateActive, alcMakeContextCurrent(s_ALContext)");
            int error = 0;
            // The session has to be active before the context is made current; on failure the
            // context and the Director stay as they are.
            if (!session.setActive(true, &error)) {
                engine::log("E/AudioEngineImpl (158): AVAudioSessionInterruptionTypeEnded, AVAudioSession setActive fail, %d", error);
                return;
            }
            switchContext_(true);
            auto* director = Director::getInstance();
            // Undoes the pause made below when the application became active during the
            // interruption.
            if (director->isPaused()) {
                engine::log("D/AudioEngineImpl (165): AVAudioSessionInterruptionTypeEnded, director was paused, try to resume it.");
                director->resume();
            }
        }
    } else if (notice == uik::UIApplicationWillResignActiveNotification) {
        engine::log("D/AudioEngineImpl (178): UIApplicationWillResignActiveNotification");
        if (pauseOnResignActive) {
            pauseOnResignActive = false;
            engine::log("D/AudioEngineImpl (182): UIApplicationWillResignActiveNotification, alcMakeContextCurrent(nullptr)");
            switchContext_(false);
        }
    } else if (notice == uik::UIApplicationDidBecomeActiveNotification) {
        engine::log("D/AudioEngineImpl (188): UIApplicationDidBecomeActiveNotification");
        if (resumeOnBecomingActive) {
            resumeOnBecomingActive = false;
            engine::log("D/AudioEngineImpl (192): UIApplicationDidBecomeActiveNotification, alcMakeContextCurrent(s_ALContext)");
            if (!session.setCategoryAmbient()) {
                engine::log("E/AudioEngineImpl (196): Fail to set audio session.");
                return;
            }
            int error = 0;
            if (!session.setActive(true, &error)) {
                engine::log("E/AudioEngineImpl (201): UIApplicationDidBecomeActiveNotification, AVAudioSession setActive fail, %d", error);
                return;
            }
            switchContext_(true);
        } else if (s_sessionInterrupted) {
            // No end notice has come yet, so the context is left alone; the end notice, arriving
            // while active, switches it on and resumes the Director.
            engine::log("D/AudioEngineImpl (208): Audio session is still interrupted, pause director!");
            Director::getInstance()->pause();
        }
    }
}

}  // namespace engine
