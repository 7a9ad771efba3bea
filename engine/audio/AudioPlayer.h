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

    AudioCache* _cache = nullptr;
    float _volume = 1.0f;
    bool _loop = false;
    std::function<void(int, const std::string&)> _onFinish;
    std::atomic<bool> _destroyedFlag{false};
    std::atomic<bool> _retireRequested{false};
    std::atomic<bool> _started{false};
    uint32_t _alSource = 0;
    bool _streamed = false;
    uint32_t _queueBufferIds[kQueueBufferCount] = {0, 0, 0};

private:
    void refillLoop(uint32_t startFrame);

    std::unique_ptr<std::thread> _refillThread;
    std::condition_variable _refillSignal;
    std::mutex _refillLock;
    std::atomic<bool> _refillThreadDone{false};
    std::atomic<bool> _refillWakePending{false};
    std::mutex _startLock;
};

}  // namespace engine
