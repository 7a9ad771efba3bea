/*
 * Plays sounds through OpenAL on a fixed set of sources. A start takes a source from the free
 * list, ties a player to the cache of its file and waits for the cache's play callback, which may
 * come on a loader thread. A scheduled `update` runs while players exist; it retires ended ones,
 * gives their sources back and runs the finish callbacks. The main thread alone changes the player
 * table, under `_playersLock`, because loader threads and OpenAL's notification thread read it.
 * The device and context are shared statics, so there can be only one back end at a time.
 */
#include "engine/audio/AudioEngineImpl.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <new>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineSessionHandler.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "system/uikit/NotificationCenter.h"

namespace engine {

namespace {

// Read by the notification callback on OpenAL's thread.
std::atomic<AudioEngineImpl*> s_backEnd{nullptr};
ALCdevice* s_device = nullptr;
ALCcontext* s_ALContext = nullptr;
AudioEngineSessionHandler* s_sessionObserver = nullptr;

// The platform's source notification, where OpenAL has it.
using SourceNotificationProc = void (*)(ALuint source, ALuint notificationId, ALvoid* userData);
using SourceAddNotificationProc = ALenum(AL_APIENTRY*)(ALuint source, ALuint notificationId,
                                                       SourceNotificationProc proc, ALvoid* userData);
SourceAddNotificationProc s_notifyHook = nullptr;

// OpenAL Soft's event extension stands in for it: a buffer-completed event
// names the source. The extension's experimental form (AL_SOFTX_events)
// numbers its event types apart from the final one.
using EventProc = void(AL_APIENTRY*)(ALenum eventType, ALuint object, ALuint param, ALsizei length,
                                     const ALchar* message, void* userParam);
using EventControlProc = void(AL_APIENTRY*)(ALsizei count, const ALenum* types, ALboolean enable);
using EventCallbackProc = void(AL_APIENTRY*)(EventProc callback, void* userParam);
constexpr ALenum kBufferCompletedEvent = 0x19A4;
constexpr ALenum kBufferCompletedEventExperimental = 0x1222;
EventCallbackProc s_eventCallback = nullptr;
ALenum s_bufferCompletedType = 0;

struct LoopbackFormat {
    bool enabled = false;
    int sampleRate = 44100;
    int channels = 2;
};
LoopbackFormat s_loopback;

void AL_APIENTRY onEvent(ALenum eventType, ALuint object, ALuint /*param*/, ALsizei /*length*/,
                         const ALchar* /*message*/, void* /*userParam*/) {
    // For this event type the object is the source, so it's passed on in the form of the
    // platform's own notification and both ways end in `onSourceNotice`.
    if (eventType == s_bufferCompletedType) {
        AudioEngineImpl::onSourceNotice(object, AL_BUFFERS_PROCESSED, nullptr);
    }
}

// Subscribes to buffer-completed events when the extension is there.
void enableBufferEvents() {
    ALenum type = 0;
    if (alIsExtensionPresent("AL_SOFT_events")) {
        type = kBufferCompletedEvent;
    } else if (alIsExtensionPresent("AL_SOFTX_events")) {
        type = kBufferCompletedEventExperimental;
    } else {
        return;
    }
    auto control = reinterpret_cast<EventControlProc>(alGetProcAddress("alEventControlSOFT"));
    auto callback = reinterpret_cast<EventCallbackProc>(alGetProcAddress("alEventCallbackSOFT"));
    if (control == nullptr || callback == nullptr) return;
    // Drops any older error, so that the check below speaks for `control` alone.
    alGetError();
    control(1, &type, AL_TRUE);
    if (alGetError() != AL_NO_ERROR) return;
    // Stored before the callback is installed, since `onEvent` compares against it as soon as
    // events arrive.
    s_bufferCompletedType = type;
    s_eventCallback = callback;
    callback(onEvent, nullptr);
}

ALCdevice* openDevice() {
    if (!s_loopback.enabled) return alcOpenDevice(nullptr);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open != nullptr ? open(nullptr) : nullptr;
}

ALCcontext* createContext(ALCdevice* device) {
    if (!s_loopback.enabled) return alcCreateContext(device, nullptr);
    // Pairs of name and value closed by a 0. The float type has to match the buffer that
    // `renderLoopback` fills.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, s_loopback.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, s_loopback.sampleRate,
        0};
    return alcCreateContext(device, attributes);
}

}  // namespace

AudioEngineImpl::AudioEngineImpl() {
    s_backEnd = this;
    _cacheByPath.max_load_factor(1.0f);
    _playerById.max_load_factor(1.0f);
}

// Also cleans up after an `init` that failed, so the scheduler, context, sources and device are
// each checked before they are taken down.
AudioEngineImpl::~AudioEngineImpl() {
    if (_scheduler != nullptr) _scheduler->unschedule(SEL_SCHEDULE(&AudioEngineImpl::update), this);
    if (s_ALContext != nullptr) {
        // Events are switched off first, so that no new ones arrive while the players are going.
        if (s_eventCallback != nullptr) s_eventCallback(nullptr, nullptr);
        s_eventCallback = nullptr;
        // A load still running may look a player up: take them out of the
        // table under its lock, and delete them outside it.
        std::unordered_map<int, std::unique_ptr<AudioPlayer>> players;
        {
            std::lock_guard lock(_playersLock);
            players.swap(_playerById);
        }
        players.clear();
        // OpenAL refuses to delete a buffer that is still attached to a source, so the sources go
        // before the caches.
        if (_sourcesMade) alDeleteSources(kSourceCount, _sources);
        // Still under the current context, which OpenAL calls made while freeing the caches need.
        _cacheByPath.clear();
        // The context is let go before it is destroyed, and the device is closed only after that,
        // as it can't be closed while it has a context.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s_ALContext);
        s_ALContext = nullptr;
    }
    if (s_device != nullptr) {
        alcCloseDevice(s_device);
        s_device = nullptr;
    }
    delete s_sessionObserver;
    s_sessionObserver = nullptr;
    s_backEnd = nullptr;
}

bool AudioEngineImpl::init() {
    // The context is read at the time of the call, so the handler may exist before the context
    // does.
    s_sessionObserver = new AudioEngineSessionHandler([](bool on) {
        alcMakeContextCurrent(on ? s_ALContext : nullptr);
    });
    s_device = openDevice();
    if (s_device == nullptr) return false;
    s_ALContext = createContext(s_device);
    if (s_ALContext == nullptr) return false;
    alcMakeContextCurrent(s_ALContext);

    alGetError();
    alGenSources(kSourceCount, _sources);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        engine::log("E/AudioEngineImpl (297): %s:generating sources failed! error = %x",
                    "bool engine::AudioEngineImpl::init()", error);
        return false;
    }
    _sourcesMade = true;
    for (ALuint source : _sources) {
        _freeSources.push_back(source);
        if (s_notifyHook == nullptr) {
            s_notifyHook = reinterpret_cast<SourceAddNotificationProc>(
                alcGetProcAddress(s_device, "alSourceAddNotification"));
        }
        if (s_notifyHook != nullptr) {
            s_notifyHook(source, AL_BUFFERS_PROCESSED, &AudioEngineImpl::onSourceNotice, nullptr);
        }
    }
    // Only one of the two ways is used; with both, a finished buffer would be reported twice.
    if (s_notifyHook == nullptr) enableBufferEvents();

    ALuint probe = 0;
    alGenBuffers(1, &probe);
    alDeleteBuffers(1, &probe);

    _scheduler = Director::getInstance()->getScheduler();
    engine::log("I/AudioEngineImpl (369): OpenAL was initialized successfully!");
    return true;
}

int AudioEngineImpl::play2d(const std::string& filePath, bool loop, float volume) {
    if (s_device == nullptr || _freeSources.empty()) return AudioEngine::INVALID_AUDIO_ID;
    const ALuint source = _freeSources.front();
    _freeSources.pop_front();
    if (source == UINT32_MAX) return AudioEngine::INVALID_AUDIO_ID;

    auto player = std::unique_ptr<AudioPlayer>(new (std::nothrow) AudioPlayer());
    if (!player) {
        _freeSources.push_front(source);
        return AudioEngine::INVALID_AUDIO_ID;
    }
    player->_alSource = source;
    player->_loop = loop;
    player->_volume = volume;
    AudioCache* cache = preload(filePath, nullptr);
    player->setCache(cache);

    const int audioId = _nextAudioId;
    {
        std::lock_guard lock(_playersLock);
        _playerById[audioId] = std::move(player);
    }
    // Added after the player is in the table: if the file is already loaded, the callback runs at
    // once and looks the id up. It carries the id instead of the player, since the player may be
    // retired before the load ends.
    cache->addPlayCallback([this, cache, audioId] { _play2d(cache, audioId); });

    // `update` is scheduled for the first player only and then runs every 0.05 seconds, about 20
    // times a second, until the table is empty.
    if (_updateIdle) {
        _updateIdle = false;
        _scheduler->schedule(SEL_SCHEDULE(&AudioEngineImpl::update), this, 0.05f, false);
    }
    ++_nextAudioId;
    return audioId;
}

// The player is looked up under `_playersLock` and started outside it: OpenAL
// takes its own locks in every call, and its notification thread holds them
// when it comes to `_playersLock` (onSourceNotice), so calling OpenAL under
// `_playersLock` would close a cycle. The pin keeps the player alive if the
// main thread retires it meanwhile; the start then finds it destroyed.
void AudioEngineImpl::_play2d(AudioCache* cache, int audioId) {
    // The callback also comes for a failed load, so the state has to be checked.
    const bool ready = !*cache->_destroyedFlag && cache->_state == AudioCache::State::READY;
    if (!ready) {
        engine::log("D/AudioEngineImpl (468): AudioEngineImpl::_play2d, cache was destroyed or not ready!");
    }
    AudioPlayer* player = nullptr;
    {
        std::lock_guard lock(_playersLock);
        auto it = _playerById.find(audioId);
        if (it == _playerById.end()) return;
        player = it->second.get();
        if (!ready) {
            // The next `update` retires the player. With the flag set it does so without a finish
            // callback.
            player->_retireRequested = true;
            return;
        }
        // Pinned while the lock is held; after it, the main thread could take the player out
        // between the lookup and the pin.
        player->pin();
    }
    const bool started = player->play2d();
    player->unpin();
    if (started) {
        // The instance table belongs to the main thread, so the change to PLAYING is handed over
        // to it.
        _scheduler->performFunctionInMainThread([audioId] { AudioEngine::markPlaying(audioId); });
    }
}

// The main thread is the table's only writer, so it looks players up without
// the lock; the player's own lock orders the volume against a start running
// on a loader thread.
void AudioEngineImpl::setVolume(int audioId, float volume) {
    auto it = _playerById.find(audioId);
    if (it == _playerById.end()) return;
    const int error = it->second->setVolume(volume);
    if (error != AL_NO_ERROR) {
        engine::log("E/AudioEngineImpl (499): %s: audio id = %d, error = %x",
                    "void engine::AudioEngineImpl::setVolume(int, float)", audioId, error);
    }
}

bool AudioEngineImpl::pause(int audioId) {
    return applyToSource(audioId, [](uint32_t source) { alSourcePause(source); }, " (537)",
                         "bool engine::AudioEngineImpl::pause(int)");
}

bool AudioEngineImpl::resume(int audioId) {
    // Playing a paused source goes on from where it stopped.
    return applyToSource(audioId, [](uint32_t source) { alSourcePlay(source); }, "",
                         "bool engine::AudioEngineImpl::resume(int)");
}

bool AudioEngineImpl::applyToSource(int audioId, void (*operation)(uint32_t), const char* logTag,
                                    const char* signature) {
    auto it = _playerById.find(audioId);
    if (it == _playerById.end()) return false;
    alGetError();
    operation(it->second->_alSource);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        engine::log("E/AudioEngineImpl%s: %s: audio id = %d, error = %x", logTag, signature, audioId,
                    error);
        return false;
    }
    return true;
}

void AudioEngineImpl::stop(int audioId) {
    auto it = _playerById.find(audioId);
    if (it == _playerById.end()) {
        engine::log("E/AudioEngineImpl (560): %s: audioID=%d not found, skipping stop",
                    "void engine::AudioEngineImpl::stop(int)", audioId);
        return;
    }
    it->second->destroy();
    // Doesn't wait for the next scheduled run, so the source can be free again on return. The
    // whole table is walked, so finish callbacks of other ended sounds may run inside this call.
    update(0.0f);
}

void AudioEngineImpl::setFinishCallback(int audioId,
                                        const std::function<void(int, const std::string&)>& callback) {
    auto it = _playerById.find(audioId);
    if (it != _playerById.end()) it->second->_onFinish = callback;
}

AudioCache* AudioEngineImpl::preload(const std::string& filePath, std::function<void(bool)> callback) {
    auto it = _cacheByPath.find(filePath);
    if (it == _cacheByPath.end()) {
        // Built in place, as a cache can't be copied. The table never moves its entries, so the
        // pointer given to the task and to players holds until the entry is erased.
        it = _cacheByPath.try_emplace(filePath).first;
        AudioCache* cache = &it->second;
        cache->_absolutePath = FileUtils::getInstance()->fullPathForFilename(filePath);
        const uint32_t cacheId = cache->_id;
        std::shared_ptr<std::atomic<bool>> destroyed = cache->_destroyedFlag;
        const bool queued = AudioEngine::addTask([cache, cacheId, destroyed] {
            // A load whose cache is being destroyed is skipped, but the skip is recorded in the
            // cache itself, so its memory must last until this task has run.
            if (*destroyed) {
                cache->_loadSkipped = true;
                return;
            }
            cache->readDataTask(cacheId);
        });
        // Nobody would ever load it: fail now rather than leave every later
        // start, and the cache's destruction, waiting for a load.
        if (!queued) cache->markLoadNotQueued();
    }
    AudioCache* cache = &it->second;
    // Added for a new and for an existing entry alike, so several preloads of one path share a
    // load and each gets its answer.
    if (callback) cache->addLoadCallback(callback);
    return cache;
}

void AudioEngineImpl::uncache(const std::string& filePath) {
    _cacheByPath.erase(filePath);
}

void AudioEngineImpl::update(float /*dt*/) {
    retireFinished();
    // A finish callback may have called `stop` and so run a nested `update` that already
    // unscheduled; the flag prevents a second time.
    if (_playerById.empty() && !_updateIdle) {
        _updateIdle = true;
        _scheduler->unschedule(SEL_SCHEDULE(&AudioEngineImpl::update), this);
    }
}

void AudioEngineImpl::retireFinished() {
    // Holds copies, because the player and its instance entry are gone when the callback runs.
    struct Finished {
        std::function<void(int, const std::string&)> callback;
        int audioId;
        std::string filePath;
    };
    std::vector<Finished> finished;
    std::vector<std::unique_ptr<AudioPlayer>> retired;

    for (auto it = _playerById.begin(); it != _playerById.end();) {
        AudioPlayer& player = *it->second;
        const int audioId = it->first;
        ALint state = 0;
        alGetSourcei(player._alSource, AL_SOURCE_STATE, &state);
        // `_started` is needed because a reused source can still show AL_STOPPED from its last
        // sound while the new one is loading. A paused source is in AL_PAUSED and stays.
        const bool ended = player._started && state == AL_STOPPED;
        if (!player._retireRequested && !ended) {
            ++it;
            continue;
        }
        if (!player._retireRequested && player._onFinish) {
            // Read before `remove`, which erases the entry that holds the path.
            const AudioInstanceInfo* info = AudioEngine::getInstanceInfo(audioId);
            finished.push_back({player._onFinish, audioId, info != nullptr ? info->filePath : ""});
        }
        AudioEngine::remove(audioId);
        std::unique_ptr<AudioPlayer> owned;
        {
            std::lock_guard lock(_playersLock);
            owned = std::move(it->second);
            it = _playerById.erase(it);
        }
        // Free again before the callbacks run, so a callback may start a new sound on this source.
        _freeSources.push_back(owned->_alSource);
        retired.push_back(std::move(owned));
    }
    // Players are deleted and callbacks run after the walk: a callback may
    // start or stop sounds, which changes the table being walked.
    retired.clear();
    // Works on local lists, so a callback that stops a sound and comes back into this method
    // doesn't disturb the loop.
    for (auto& entry : finished) entry.callback(entry.audioId, entry.filePath);
}

namespace {

bool s_startRefused = false;

}  // namespace

void AudioEngineImpl::refuseStartsUntilActive() {
    s_startRefused = true;
    engine::log("AudioEngine: no sound device could be opened; play is silent until the application is active again");
    // The static makes sure the observer is added once, however many starts fail.
    static const bool observing = [] {
        uik::NotificationCenter::defaultCenter().addObserver(
            &s_startRefused, uik::UIApplicationDidBecomeActiveNotification,
            [](const uik::Notification&) { s_startRefused = false; });
        return true;
    }();
    (void)observing;
}

bool AudioEngineImpl::isStartRefused() {
    return s_startRefused;
}

// Takes effect when the next back end opens its device; one already running keeps its own.
void AudioEngineImpl::useLoopbackDevice(int sampleRate, int channels) {
    s_startRefused = false;  // another device: a start may be tried at once
    s_loopback.enabled = true;
    s_loopback.sampleRate = sampleRate;
    // Any count other than 1 becomes stereo, so 6 gives 2.
    s_loopback.channels = channels == 1 ? 1 : 2;
}

bool AudioEngineImpl::renderLoopback(float* out, int frames) {
    if (!s_loopback.enabled || s_device == nullptr) return false;
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render == nullptr) return false;
    // `out` must hold `frames` times the channel count in floats: 512 stereo frames need 1024.
    render(s_device, out, frames);
    return true;
}

bool AudioEngineImpl::hasBufferNotifications() {
    return s_notifyHook != nullptr || s_eventCallback != nullptr;
}

void AudioEngineImpl::onSourceNotice(uint32_t source, uint32_t notificationId, void* /*userData*/) {
    if (notificationId != AL_BUFFERS_PROCESSED) return;
    AudioEngineImpl* backEnd = s_backEnd;
    if (backEnd == nullptr) return;
    // Nothing under this lock calls OpenAL or takes another lock.
    std::lock_guard lock(backEnd->_playersLock);
    for (auto& [audioId, player] : backEnd->_playerById) {
        // Players of whole-file buffers have nothing to refill and are passed over.
        if (player->_streamed && player->_alSource == source) player->wakeRefill();
    }
}

}  // namespace engine
