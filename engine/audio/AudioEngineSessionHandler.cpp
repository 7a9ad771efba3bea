#include "engine/audio/AudioEngineSessionHandler.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "system/audiotoolbox/AudioSession.h"

namespace engine {

namespace {

bool s_sessionInterrupted = false;
bool resumeOnBecomingActive = false;
bool pauseOnResignActive = false;

using Notice = at::AudioSession::Notice;

}  // namespace

AudioEngineSessionHandler::AudioEngineSessionHandler(std::function<void(bool)> switchContext)
    : switchContext_(std::move(switchContext)) {
    auto& session = at::AudioSession::shared();
    observerToken_ = session.addObserver([this](Notice notice, unsigned type) {
        handleInterruption(static_cast<int>(notice), type);
    });
    if (!session.setCategoryAmbient()) engine::log("E/AudioEngineImpl (118): Fail to set audio session.");
}

AudioEngineSessionHandler::~AudioEngineSessionHandler() {
    at::AudioSession::shared().removeObserver(observerToken_);
}

bool AudioEngineSessionHandler::isSessionInterrupted() {
    return s_sessionInterrupted;
}

void AudioEngineSessionHandler::handleInterruption(int noticeValue, unsigned interruptionType) {
    auto& session = at::AudioSession::shared();
    const auto notice = static_cast<Notice>(noticeValue);
    const bool applicationActive = session.isApplicationActive();
    switch (notice) {
        case Notice::Interruption:
            if (interruptionType == at::AudioSession::kInterruptionBegan) {
                s_sessionInterrupted = true;
                if (applicationActive) {
                    engine::log("D/AudioEngineImpl (143): AVAudioSessionInterruptionTypeBegan, application == UIApplicationStateActive, pauseOnResignActive = true");
                    pauseOnResignActive = true;
                } else {
                    engine::log("D/AudioEngineImpl (138): AVAudioSessionInterruptionTypeBegan, application != UIApplicationStateActive, alcMakeContextCurrent(nullptr)");
                    switchContext_(false);
                }
            } else if (interruptionType == at::AudioSession::kInterruptionEnded) {
                s_sessionInterrupted = false;
                if (!applicationActive) {
                    engine::log("D/AudioEngineImpl (171): AVAudioSessionInterruptionTypeEnded, application != UIApplicationStateActive, resumeOnBecomingActive = true");
                    resumeOnBecomingActive = true;
                } else {
                    engine::log("D/AudioEngineImpl (154): AVAudioSessionInterruptionTypeEnded, application == UIApplicationStateActive, alcMakeContextCurrent(s_ALContext)");
                    int error = 0;
                    if (!session.setActive(true, &error)) {
                        engine::log("E/AudioEngineImpl (158): AVAudioSessionInterruptionTypeEnded, AVAudioSession setActive fail, %d", error);
                        break;
                    }
                    switchContext_(true);
                    auto* director = Director::getInstance();
                    if (director->isPaused()) {
                        engine::log("D/AudioEngineImpl (165): AVAudioSessionInterruptionTypeEnded, director was paused, try to resume it.");
                        director->resume();
                    }
                }
            }
            break;
        case Notice::ApplicationWillResignActive:
            engine::log("D/AudioEngineImpl (178): UIApplicationWillResignActiveNotification");
            if (pauseOnResignActive) {
                pauseOnResignActive = false;
                engine::log("D/AudioEngineImpl (182): UIApplicationWillResignActiveNotification, alcMakeContextCurrent(nullptr)");
                switchContext_(false);
            }
            break;
        case Notice::ApplicationDidBecomeActive:
            engine::log("D/AudioEngineImpl (188): UIApplicationDidBecomeActiveNotification");
            if (resumeOnBecomingActive) {
                resumeOnBecomingActive = false;
                engine::log("D/AudioEngineImpl (192): UIApplicationDidBecomeActiveNotification, alcMakeContextCurrent(s_ALContext)");
                if (!session.setCategoryAmbient()) {
                    engine::log("E/AudioEngineImpl (196): Fail to set audio session.");
                    break;
                }
                int error = 0;
                if (!session.setActive(true, &error)) {
                    engine::log("E/AudioEngineImpl (201): UIApplicationDidBecomeActiveNotification, AVAudioSession setActive fail, %d", error);
                    break;
                }
                switchContext_(true);
            } else if (s_sessionInterrupted) {
                engine::log("D/AudioEngineImpl (208): Audio session is still interrupted, pause director!");
                Director::getInstance()->pause();
            }
            break;
    }
}

}  // namespace engine
