#pragma once

#include <functional>

namespace engine {

// Follows the audio session and the application's activation: an
// interruption (a phone call) switches the OpenAL context off once the
// application resigns active and back on when it is active again, and the
// Director is paused while the session stays interrupted.
class AudioEngineSessionHandler {
public:
    // `switchContext(true)` makes the engine's OpenAL context current,
    // `switchContext(false)` makes none current.
    explicit AudioEngineSessionHandler(std::function<void(bool)> switchContext);
    ~AudioEngineSessionHandler();
    AudioEngineSessionHandler(const AudioEngineSessionHandler&) = delete;
    AudioEngineSessionHandler& operator=(const AudioEngineSessionHandler&) = delete;

    static bool isSessionInterrupted();

private:
    void handleInterruption(int notice, unsigned interruptionType);

    std::function<void(bool)> switchContext_;
    int observerToken_ = 0;
};

}  // namespace engine
