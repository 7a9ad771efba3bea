#include "engine/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr auto kRefillWait = std::chrono::milliseconds(25);
constexpr auto kPollSleep = std::chrono::milliseconds(5);
constexpr auto kDrainSleep = std::chrono::milliseconds(2);
// A pinned start is a handful of OpenAL calls away from returning.
constexpr auto kPinSleep = std::chrono::microseconds(100);
// How long `destroy` waits for OpenAL to play out the queued buffers: a
// device that stopped mixing must not hang the main thread.
constexpr auto kDrainLimit = std::chrono::milliseconds(1000);

}  // namespace

AudioPlayer::~AudioPlayer() {
    destroy();
    // A start that found the player in the table just before it was retired
    // may still be running on a loader thread; it sees the player destroyed
    // and gives up, but it must return before the memory goes.
    while (_pins.load() != 0) std::this_thread::sleep_for(kPinSleep);
    if (_streamed) alDeleteBuffers(kQueueBufferCount, _queueBufferIds);
}

bool AudioPlayer::play2d() {
    std::lock_guard startLock(_startLock);
    auto fail = [this] {
        _retireRequested = true;
        return false;
    };
    if (_cache == nullptr || _cache->_state != AudioCache::State::READY) {
        engine::log("E/AudioPlayer (171): alBuffer isn't ready for play!");
        return fail();
    }
    alSourcei(_alSource, AL_BUFFER, 0);
    alSourcef(_alSource, AL_PITCH, 1.0f);
    alSourcef(_alSource, AL_GAIN, _volume);
    alSourcei(_alSource, AL_LOOPING, AL_FALSE);

    if (_cache->_queBufferFrames == 0) {
        if (_loop) alSourcei(_alSource, AL_LOOPING, AL_TRUE);
    } else {
        alGetError();
        alGenBuffers(kQueueBufferCount, _queueBufferIds);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            engine::log("E/AudioPlayer (202): %s:alGenBuffers error code:%x",
                        "bool engine::AudioPlayer::play2d()", error);
            return fail();
        }
        for (int i = 0; i < kQueueBufferCount; ++i) {
            alBufferData(_queueBufferIds[i], _cache->_format, _cache->_slices[i],
                         _cache->_sliceBytes[i], _cache->_sampleRate);
        }
        _streamed = true;
    }

    {
        std::lock_guard refillLock(_refillLock);
        if (_destroyedFlag) return fail();
        if (_streamed) {
            alSourceQueueBuffers(_alSource, kQueueBufferCount, _queueBufferIds);
            // The thread goes on right after the three slices the cache holds.
            const uint32_t startFrame = _cache->_queBufferFrames * kQueueBufferCount;
            _refillThread = std::make_unique<std::thread>([this, startFrame] { refillLoop(startFrame); });
        } else {
            alSourcei(_alSource, AL_BUFFER, static_cast<ALint>(_cache->_wholeBuffer));
        }
        alSourcePlay(_alSource);
    }

    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        engine::log("E/AudioPlayer (232): %s:alSourcePlay error code:%x",
                    "bool engine::AudioPlayer::play2d()", error);
        return fail();
    }
    _started = true;
    return true;
}

void AudioPlayer::refillLoop(uint32_t startFrame) {
    AudioDecoder decoder;
    if (decoder.open(_cache->_absolutePath.c_str())) {
        const uint32_t frames = _cache->_queBufferFrames;
        const uint32_t bytesPerFrame = decoder.getBytesPerFrame();
        std::vector<char> buffer(static_cast<size_t>(frames) * bytesPerFrame, 0);
        if (startFrame != 0) decoder.seek(startFrame);

        bool ended = false;
        while (!_destroyedFlag) {
            ALint state = 0;
            alGetSourcei(_alSource, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                ALint processed = 0;
                alGetSourcei(_alSource, AL_BUFFERS_PROCESSED, &processed);
                while (processed-- > 0) {
                    uint32_t got = decoder.readFilled(frames, buffer.data());
                    if (got == 0) {
                        if (_loop) {
                            decoder.seek(0);
                            got = decoder.readFilled(frames, buffer.data());
                        } else {
                            ended = true;
                            break;
                        }
                    }
                    ALuint bufferId = 0;
                    alSourceUnqueueBuffers(_alSource, 1, &bufferId);
                    alBufferData(bufferId, _cache->_format, buffer.data(),
                                 static_cast<ALsizei>(got * bytesPerFrame),
                                 static_cast<ALsizei>(decoder.getSampleRate()));
                    alSourceQueueBuffers(_alSource, 1, &bufferId);
                }
            }
            std::unique_lock lock(_refillLock);
            if (_destroyedFlag || ended) break;
            if (!_refillWakePending) _refillSignal.wait_for(lock, kRefillWait);
            _refillWakePending = false;
        }
    }
    decoder.close();
    _refillThreadDone = true;
}

void AudioPlayer::wakeRefill() {
    _refillWakePending = true;
    _refillSignal.notify_all();
}

int AudioPlayer::setVolume(float volume) {
    std::lock_guard startLock(_startLock);
    _volume = volume;
    if (!_started) return AL_NO_ERROR;
    alGetError();
    alSourcef(_alSource, AL_GAIN, volume);
    return alGetError();
}

void AudioPlayer::destroy() {
    if (_destroyedFlag.exchange(true)) return;

    if (_cache != nullptr && _cache->_state != AudioCache::State::INITIAL) {
        while (!_cache->_loadDone) std::this_thread::sleep_for(kPollSleep);
    }
    // Waits for a start in progress on a loader thread. A load that had not
    // begun when the state was read may have begun since: passing through
    // the lock costs nothing when no start holds it, and orders what the
    // start wrote before what follows reads it.
    { std::lock_guard startLock(_startLock); }
    if (_streamed && _refillThread) {
        while (!_refillThreadDone) {
            _refillSignal.notify_one();
            std::this_thread::sleep_for(kPollSleep);
        }
        _refillThread->join();
        _refillThread.reset();

        ALint state = 0;
        alGetSourcei(_alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
            ALint processed = 0;
            alGetSourcei(_alSource, AL_BUFFERS_PROCESSED, &processed);
            while (processed < kQueueBufferCount && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kDrainSleep);
                alGetSourcei(_alSource, AL_BUFFERS_PROCESSED, &processed);
            }
        }
    }
    alSourceStop(_alSource);
    if (_streamed) {
        // A stopped source counts every queued buffer as processed.
        ALint queued = 0;
        alGetSourcei(_alSource, AL_BUFFERS_QUEUED, &queued);
        ALuint unqueued[kQueueBufferCount];
        if (queued > 0) alSourceUnqueueBuffers(_alSource, std::min<ALint>(queued, kQueueBufferCount), unqueued);
    }
    alSourcei(_alSource, AL_BUFFER, 0);
    _retireRequested = true;
    _started = false;
}

}  // namespace engine
