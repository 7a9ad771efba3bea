#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class AudioCache;

// One playing instance on one OpenAL source. A whole-file sound plays the
// cache's shared buffer (OpenAL loops it when asked); a streamed one queues
// three buffers of its own and refills them on its own thread, which decodes
// the rest of the file and loops by seeking back to the start.
//
// The start runs on a loader thread while the main thread may change the
// volume or stop the player: what both sides touch is either atomic or read
// and written under `_startLock`.
class AudioPlayer {
public:
    static constexpr int kQueueBufferCount = 3;

    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setCache(AudioCache* cache) { _cache = cache; }
    // Starts the source; on failure the player asks to be retired.
    bool play2d();
    // Ends playback for good; main thread. Repeated calls do nothing.
    void destroy();
    // OpenAL finished a queued buffer: refill without waiting out the timeout.
    void wakeRefill();
    // Main thread: records the volume and, once the source has started, sets
    // its gain; a start in progress takes the recorded volume. Answers
    // OpenAL's error, AL_NO_ERROR (0) when there is none.
    int setVolume(float volume);

    // A thread that found the player in the back end's table and starts it
    // outside the table's lock pins it for that time; the destructor waits
    // until no start holds it.
    void pin() { _pins.fetch_add(1); }
    void unpin() { _pins.fetch_sub(1); }

    // Set before the player is shared with other threads, read-only after.
    AudioCache* _cache = nullptr;
    bool _loop = false;
    uint32_t _alSource = 0;
    // Main thread only.
    std::function<void(int, const std::string&)> _onFinish;

    // Under `_startLock` once the player is shared.
    float _volume = 1.0f;

    std::atomic<bool> _destroyedFlag{false};
    std::atomic<bool> _retireRequested{false};
    std::atomic<bool> _started{false};
    std::atomic<bool> _streamed{false};
    // Made by the start; read by the refill thread it starts, and by
    // `destroy` after it has passed through `_startLock`.
    uint32_t _queueBufferIds[kQueueBufferCount] = {0, 0, 0};

private:
    void refillLoop(uint32_t startFrame);

    std::unique_ptr<std::thread> _refillThread;
    std::condition_variable _refillSignal;
    std::mutex _refillLock;
    std::atomic<bool> _refillThreadDone{false};
    std::atomic<bool> _refillWakePending{false};
    std::mutex _startLock;
    std::atomic<int> _pins{0};
};

}  // namespace engine
