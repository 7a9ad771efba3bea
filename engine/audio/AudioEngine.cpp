/*
 * Gives out audio ids and keeps the tables behind them: the live instances, the ids by path and
 * the use of each profile. All of it sits in one `State` that is made on first use and never
 * freed. A start passes the limits first, then the back end, and the instance is entered only when
 * the back end gave it an id. An instance leaves the tables through `remove`, which the back end
 * calls for finished sounds, or through `uncache`. The loader pool is the one part that works on
 * other threads.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/Log.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Four workers that decode files; tasks start in the order queued. The pool
// lives for the rest of the run once made.
class AudioEngine::AudioEngineThreadPool {
public:
    explicit AudioEngineThreadPool(int threads) {
        for (int i = 0; i < threads; ++i) {
            _threads.emplace_back([this] { threadFunc(); });
            // Detached workers are never joined and go on using the pool's members, so the pool
            // must never be destroyed.
            _threads.back().detach();
        }
    }

    void addTask(std::function<void()> task) {
        {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(task));
        }
        _condition.notify_one();
    }

private:
    void threadFunc() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                // The predicate covers both a wake-up without cause and a task queued before this
                // worker began to wait.
                _condition.wait(lock, [this] { return !_tasks.empty(); });
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            // Runs outside the lock; otherwise only one file could be decoded at a time.
            task();
        }
    }

    std::vector<std::thread> _threads;
    std::deque<std::function<void()>> _tasks;
    std::mutex _mutex;
    std::condition_variable _condition;
};

namespace {

constexpr double kTimePrecision = 0.0001;
constexpr int kLoaderThreads = 4;

struct State {
    State() {
        _liveInstances.max_load_factor(1.0f);
        _idsByPath.max_load_factor(1.0f);
        _usageByProfile.max_load_factor(1.0f);
    }
    std::unordered_map<int, AudioInstanceInfo> _liveInstances;
    std::unordered_map<std::string, std::list<int>> _idsByPath;
    // Live instances point into this table. Its entries are never erased, and a rehash of an
    // `unordered_map` doesn't move them, so the pointers hold.
    std::unordered_map<std::string, AudioProfileUsage> _usageByProfile;
    AudioEngineImpl* _backEnd = nullptr;
    // Workers never end, so the pool is never freed.
    AudioEngine::AudioEngineThreadPool* _loaderPool = nullptr;
    double (*clock)() = nullptr;
};

State& state() {
    static State* made = new State();  // lives for the whole run, like the pool
    return *made;
}

double now() {
    auto* clock = state().clock;
    return clock != nullptr ? clock() : utils::gettime();
}

}  // namespace

namespace {

// At exit the back end is taken down while OpenAL is still there: its
// destruction waits for running loads and joins the refill threads, which
// would otherwise go on calling OpenAL while the library cleans itself up.
void shutdownAtExit() {
    State& s = state();
    if (s._backEnd == nullptr) return;
    AudioEngineImpl* backEnd = s._backEnd;
    s._backEnd = nullptr;
    backEnd->release();
}

}  // namespace

bool AudioEngine::lazyInit() {
    State& s = state();
    if (s._backEnd == nullptr) {
        // After a start the sound system refused, the next try waits (see
        // `refuseStartsUntilActive`).
        if (AudioEngineImpl::isStartRefused()) return false;
        auto* backEnd = new (std::nothrow) AudioEngineImpl();
        if (backEnd == nullptr) return false;
        if (!backEnd->init()) {
            backEnd->release();
            AudioEngineImpl::refuseStartsUntilActive();
            return false;
        }
        s._backEnd = backEnd;
        // Registered once, however often a back end is made. Exit handlers run in reverse order,
        // so registering after `init` puts this one ahead of handlers set up while OpenAL was
        // starting.
        static const bool exitHandled = std::atexit(shutdownAtExit) == 0;
        (void)exitHandled;
    }
    if (s._loaderPool == nullptr) {
        // A pool that could not be made doesn't fail the start; `addTask` then answers false and
        // the cache is marked as failed.
        s._loaderPool = new (std::nothrow) AudioEngineThreadPool(kLoaderThreads);
    }
    return true;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume,
                        const AudioProfile* profile) {
    if (!lazyInit()) return INVALID_AUDIO_ID;
    if (!FileUtils::getInstance()->isFileExist(filePath)) return INVALID_AUDIO_ID;
    State& s = state();

    AudioProfileUsage* usage = nullptr;
    if (profile != nullptr) {
        // The entry is made on first use. The limits of the latest call replace earlier ones under
        // the same name, even if this start is then refused.
        usage = &s._usageByProfile[profile->name];
        usage->profile.name = profile->name;
        usage->profile.maxInstances = profile->maxInstances;
        usage->profile.minDelay = profile->minDelay;
    }
    // Starting and paused instances count too: with 24 in the table the next start fails.
    if (s._liveInstances.size() >= _instanceCap) {
        engine::log("Fail to play %s cause by limited max instance of AudioEngine", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    if (usage != nullptr) {
        if (usage->profile.maxInstances != 0 &&
            usage->audioIds.size() >= usage->profile.maxInstances) {
            engine::log("Fail to play %s cause by limited max instance of AudioProfile",
                        filePath.c_str());
            return INVALID_AUDIO_ID;
        }
        if (usage->profile.minDelay > kTimePrecision) {
            // A start exactly the minimum delay after the last one is still too early.
            const double elapsed = now() - usage->lastPlayTime;
            // A `lastPlayTime` of 0 means no start so far, so the first one passes this check.
            // With a delay of 0.5 and a last start at 10.0, one at 10.4 is refused and one at 10.6
            // goes through.
            if (usage->lastPlayTime > kTimePrecision && elapsed <= usage->profile.minDelay) {
                engine::log("Fail to play %s cause by limited minimum delay", filePath.c_str());
                return INVALID_AUDIO_ID;
            }
        }
    }

    volume = std::clamp(volume, 0.0f, 1.0f);
    const int audioId = s._backEnd->play2d(filePath, loop, volume);
    if (audioId == INVALID_AUDIO_ID) return INVALID_AUDIO_ID;

    s._idsByPath[filePath].push_back(audioId);
    AudioInstanceInfo& info = s._liveInstances[audioId];
    info.volume = volume;
    info.loop = loop;
    info.filePath = filePath;
    if (usage != nullptr) {
        // Only a start that worked sets the time, so refused tries don't prolong the delay.
        usage->lastPlayTime = now();
        usage->audioIds.push_back(audioId);
        info.profileUsage = usage;
    }
    return audioId;
}

void AudioEngine::setVolume(int audioId, float volume) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    if (it == s._liveInstances.end()) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: 1.5 on an instance already at 1.0 makes no call to the back end.
    if (it->second.volume != volume) {
        s._backEnd->setVolume(audioId, volume);
        it->second.volume = volume;
    }
}

float AudioEngine::getVolume(int audioId) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    if (it == s._liveInstances.end()) {
        engine::log("AudioEngine::getVolume-->The audio instance %d is non-existent", audioId);
        return 0.0f;
    }
    return it->second.volume;
}

namespace {

// Moves a live instance from one state to the other through the back end
// (which logs its own failure); an instance in any other state is left.
void switchState(int audioId, AudioInstanceState from, AudioInstanceState to,
                 bool (AudioEngineImpl::*operation)(int)) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    // An instance still in STARTING matches neither direction, so pausing a sound before its load
    // has ended does nothing.
    if (it == s._liveInstances.end() || it->second.state != from) return;
    (s._backEnd->*operation)(audioId);
    it->second.state = to;
}

}  // namespace

void AudioEngine::pause(int audioId) {
    switchState(audioId, AudioInstanceState::PLAYING, AudioInstanceState::PAUSED, &AudioEngineImpl::pause);
}

void AudioEngine::resume(int audioId) {
    switchState(audioId, AudioInstanceState::PAUSED, AudioInstanceState::PLAYING, &AudioEngineImpl::resume);
}

void AudioEngine::stop(int audioId) {
    State& s = state();
    if (s._liveInstances.find(audioId) == s._liveInstances.end()) return;
    s._backEnd->stop(audioId);
    // The back end's `stop` runs an update that may have removed the id already; `remove` then
    // finds nothing and returns.
    remove(audioId);
}

void AudioEngine::remove(int audioId) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    if (it == s._liveInstances.end()) return;
    // An id left in the profile's list would go on counting against `maxInstances`.
    if (it->second.profileUsage != nullptr) it->second.profileUsage->audioIds.remove(audioId);
    // Done before the erase, which destroys the path read here.
    s._idsByPath[it->second.filePath].remove(audioId);
    s._liveInstances.erase(it);
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback) {
    State& s = state();
    if (s._liveInstances.find(audioId) == s._liveInstances.end()) return;
    s._backEnd->setFinishCallback(audioId, callback);
}

void AudioEngine::preload(const std::string& filePath, std::function<void(bool)> callback) {
    lazyInit();
    State& s = state();
    if (s._backEnd == nullptr) return;
    if (!FileUtils::getInstance()->isFileExist(filePath)) {
        if (callback) callback(false);
        return;
    }
    s._backEnd->preload(filePath, std::move(callback));
}

void AudioEngine::uncache(const std::string& filePath) {
    State& s = state();
    if (s._backEnd == nullptr) return;
    auto pathIt = s._idsByPath.find(filePath);
    if (pathIt != s._idsByPath.end()) {
        // A copy, because `stop` can lead to `remove`, which takes ids out of the list being
        // walked.
        const std::list<int> ids = pathIt->second;
        for (int audioId : ids) {
            s._backEnd->stop(audioId);
            auto it = s._liveInstances.find(audioId);
            if (it != s._liveInstances.end()) {
                if (it->second.profileUsage != nullptr) {
                    it->second.profileUsage->audioIds.remove(audioId);
                }
                s._liveInstances.erase(it);
            }
        }
        // Erased by key: finish callbacks run inside `stop` may add paths, and a rehash would make
        // `pathIt` invalid.
        s._idsByPath.erase(filePath);
    }
    s._backEnd->uncache(filePath);
}

bool AudioEngine::addTask(std::function<void()> task) {
    lazyInit();
    State& s = state();
    if (s._backEnd == nullptr || s._loaderPool == nullptr) return false;
    s._loaderPool->addTask(std::move(task));
    return true;
}

const AudioInstanceInfo* AudioEngine::getInstanceInfo(int audioId) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    // The pointer holds until the id is removed; later starts don't move the entry.
    return it == s._liveInstances.end() ? nullptr : &it->second;
}

void AudioEngine::setClock(double (*clock)()) {
    state().clock = clock;
}

void AudioEngine::markPlaying(int audioId) {
    State& s = state();
    auto it = s._liveInstances.find(audioId);
    // The start is reported from the thread that ran it, so the instance may be gone by now.
    if (it != s._liveInstances.end()) it->second.state = AudioInstanceState::PLAYING;
}

}  // namespace engine
