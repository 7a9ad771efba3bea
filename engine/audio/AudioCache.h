#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The decoded audio of one file for the OpenAL back end: either the whole
// file in one OpenAL buffer shared by every player of it, or, for a long
// file, its first three 50 ms slices from which a streaming player starts
// while it decodes the rest itself. Filled once by `readDataTask` on a loader
// thread.
class AudioCache {
public:
    enum class State { INITIAL = 0, LOADING = 1, READY = 2, FAILED = 3 };

    // Files whose PCM is larger than this are streamed.
    static constexpr uint32_t kWholeFileLimit = 0x100000;
    static constexpr float kSliceSeconds = 0.05f;
    static constexpr int kSliceCount = 3;

    AudioCache();
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

    void readDataTask(unsigned int selfId);

    // Runs `callback` once the load ends, on the thread that ends it; at once
    // when the load has already ended.
    void addPlayCallback(const std::function<void()>& callback);
    // Runs `callback` on the main thread with whether the load succeeded; at
    // once when it has already ended. Main thread only.
    void addLoadCallback(const std::function<void(bool)>& callback);

    void invokingPlayCallbacks();
    void invokingLoadCallbacks();

    // A load that could not even be queued: the cache fails at once, so that
    // callbacks added later run and destroying it does not wait for a load.
    void markLoadNotQueued();

    int32_t _format = -1;
    int32_t _sampleRate = 0;
    uint32_t _totalFrames = 0;
    uint32_t _framesDecoded = 0;
    uint32_t _wholeBuffer = UINT32_MAX;
    char* _decodeBuffer = nullptr;
    char* _slices[kSliceCount] = {nullptr, nullptr, nullptr};
    int32_t _sliceBytes[kSliceCount] = {0, 0, 0};
    uint32_t _queBufferFrames = 0;

    std::mutex _startCallbacksLock;
    std::vector<std::function<void()>> _startCallbacks;
    std::vector<std::function<void(bool)>> _readyCallbacks;
    std::mutex _loadLock;
    std::atomic<State> _state{State::INITIAL};
    std::shared_ptr<std::atomic<bool>> _destroyedFlag;
    std::string _absolutePath;
    uint32_t _id;
    std::atomic<bool> _loadDone{false};
    std::atomic<bool> _loadSkipped{false};
};

}  // namespace engine
