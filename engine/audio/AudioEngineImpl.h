#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class AudioCache;
class AudioEngineSessionHandler;
class AudioPlayer;
class Scheduler;

// The OpenAL back end behind the static audio interface: the device and
// context, a fixed set of 24 sources, one cache per file path and one player
// per audio id, and an update pass every 0.05 s that retires finished
// players and runs their finish callbacks.
class AudioEngineImpl : public Ref {
public:
    static constexpr int kSourceCount = 24;

    AudioEngineImpl();
    ~AudioEngineImpl() override;

    bool init();
    int play2d(const std::string& filePath, bool loop, float volume);
    // Starts a player once its cache is ready; a play callback of the cache.
    void _play2d(AudioCache* cache, int audioId);
    void setVolume(int audioId, float volume);
    bool pause(int audioId);
    bool resume(int audioId);
    void stop(int audioId);
    void setFinishCallback(int audioId,
                           const std::function<void(int, const std::string&)>& callback);
    AudioCache* preload(const std::string& filePath, std::function<void(bool)> callback);
    void uncache(const std::string& filePath);
    void update(float dt);

    // Headless mixing: a back end started after this call opens OpenAL
    // Soft's loopback device with float samples at the given rate and
    // channel count (1 or 2) instead of the system's default device, and
    // mixes only when asked through `renderLoopback`.
    static void useLoopbackDevice(int sampleRate, int channels);
    // A machine without a sound device refuses every start, and each try
    // holds the main thread while the sound system searches for a device (up
    // to a second under load, with a dozen lines of the driver's log), once
    // for every sound the game asks for. After a refused start the next try
    // waits until the application becomes active again, when a device
    // plugged in meanwhile is found, or until another device is chosen; each
    // refused try says once that play is silent.
    static void refuseStartsUntilActive();
    static bool isStartRefused();
    static bool renderLoopback(float* out, int frames);
    // True when OpenAL tells the streaming players about finished buffers;
    // without it they refill on their timeout alone.
    static bool hasBufferNotifications();
    static void onSourceNotice(uint32_t source, uint32_t notificationId, void* userData);

private:
    void retireFinished();
    // Runs an OpenAL source operation on a player's source; false, logged
    // with the caller's signature, when there is no player or OpenAL fails.
    bool applyToSource(int audioId, void (*operation)(uint32_t), const char* logTag,
                       const char* signature);

    uint32_t _sources[kSourceCount] = {};
    std::list<uint32_t> _freeSources;
    std::unordered_map<std::string, AudioCache> _cacheByPath;
    std::unordered_map<int, std::unique_ptr<AudioPlayer>> _playerById;
    // Guards the table's changes (main thread) against the lookups of the
    // loader threads and OpenAL's notification thread. It is the innermost
    // lock: nothing calls OpenAL or takes another lock while holding it.
    std::mutex _playersLock;
    bool _updateIdle = true;
    int _nextAudioId = 0;
    Scheduler* _scheduler = nullptr;
    bool _sourcesMade = false;
};

}  // namespace engine
