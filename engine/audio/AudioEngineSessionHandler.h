#pragma once

#include <functional>
#include <string>

namespace engine {

// Follows the audio session's interruptions and the application's activation
// notices from UIKit's notification centre: an interruption (a phone call)
// switches the OpenAL context off once the application resigns active and
// back on when it is active again, and the Director is paused while the
// session stays interrupted.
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
    // One notice by its name; `interruptionType` is read only for the audio
    // session's interruption notice.
    void handleInterruption(const std::string& notice, unsigned interruptionType);

    std::function<void(bool)> switchContext_;
    int observerToken_ = 0;
};

}  // namespace engine
