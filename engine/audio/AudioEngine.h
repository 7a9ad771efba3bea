#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

namespace engine {

// Per-call play limits: `name` keys the bookkeeping shared by every play
// with the same profile.
struct AudioProfile {
    std::string name;
    uint32_t maxInstances = 0;  // 0: no limit
    double minDelay = 0.0;      // seconds between two starts; 0: none
};

struct AudioProfileUsage {
    AudioProfile profile;
    std::list<int> audioIds;
    double lastPlayTime = 0.0;
};

enum class AudioInstanceState { STARTING = 0, PLAYING = 1, PAUSED = 2 };

struct AudioInstanceInfo {
    std::string filePath;
    AudioProfileUsage* profileUsage = nullptr;
    float volume = 1.0f;
    bool loop = false;
    AudioInstanceState state = AudioInstanceState::STARTING;
};

// The engine's static audio interface: hands out audio ids for playing
// instances, keeps the live instances and the per-profile limits, and owns
// the OpenAL back end and the loader threads that decode files. Main thread
// only.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr uint32_t _instanceCap = 24;

    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    AudioEngine() = delete;

    static bool lazyInit();
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);
    // Only a playing instance pauses; once asked, it counts as paused even
    // when OpenAL reports an error, so it is never paused twice.
    static void pause(int audioId);
    // Only a paused instance resumes, from where it was paused.
    static void resume(int audioId);
    static void stop(int audioId);
    static void setFinishCallback(int audioId, const FinishCallback& callback);
    static void preload(const std::string& filePath, std::function<void(bool)> callback);
    static void uncache(const std::string& filePath);
    // Queues a task on the loader threads; false when it cannot be queued
    // (no back end).
    static bool addTask(std::function<void()> task);
    // Forgets an id in every table without touching the back end.
    static void remove(int audioId);

    // The live instance of an id, or null.
    static const AudioInstanceInfo* getInstanceInfo(int audioId);
    // The clock of the profiles' minimum delays, in seconds (the wall clock
    // unless replaced; null restores it).
    static void setClock(double (*clock)());

    class AudioEngineThreadPool;

private:
    friend class AudioEngineImpl;
    static void markPlaying(int audioId);
};

}  // namespace engine
