#include "engine/audio/AudioCache.h"

#include <AL/al.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/AudioDecoder.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {

std::atomic<uint32_t> lastCacheId{0};

int32_t formatFor(uint32_t channels) {
    return channels <= 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

}  // namespace

AudioCache::AudioCache()
    : _destroyedFlag(std::make_shared<std::atomic<bool>>(false)), _id(++lastCacheId) {}

AudioCache::~AudioCache() {
    *_destroyedFlag = true;
    while (!_loadDone && !_loadSkipped) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(_loadLock);
    if (_state == State::READY) {
        if (_wholeBuffer != UINT32_MAX && alIsBuffer(_wholeBuffer)) {
            alDeleteBuffers(1, &_wholeBuffer);
            _wholeBuffer = UINT32_MAX;
        }
    } else {
        engine::log("W/AudioCache (140): AudioCache (%p), id=%u, buffer isn't ready, state=%d",
                    static_cast<void*>(this), _id, static_cast<int>(_state.load()));
    }
    if (_queBufferFrames != 0) {
        for (char*& slice : _slices) {
            std::free(slice);
            slice = nullptr;
        }
    }
}

void AudioCache::readDataTask(unsigned int /*selfId*/) {
    std::lock_guard loadLock(_loadLock);
    _state = State::LOADING;

    AudioDecoder decoder;
    do {
        if (!decoder.open(_absolutePath.c_str())) break;

        const uint32_t reportedTotal = decoder.getTotalFrames();
        const uint32_t bytesPerFrame = decoder.getBytesPerFrame();
        const uint32_t sampleRate = decoder.getSampleRate();
        _format = formatFor(decoder.getChannelCount());
        _sampleRate = static_cast<int32_t>(sampleRate);
        _totalFrames = reportedTotal;
        // Sized wide: a header claiming a gigabyte of PCM must not wrap to a
        // small whole-file buffer that the decoding would then overrun.
        if (static_cast<uint64_t>(reportedTotal) * bytesPerFrame > kWholeFileLimit) {
            _queBufferFrames = static_cast<uint32_t>(static_cast<float>(sampleRate) * kSliceSeconds);
            if (_queBufferFrames == 0) {
                engine::log("E/AudioCache (280): (_queBufferFrames == 0) failed, message: _queBufferFrames == 0");
                break;
            }
            for (int i = 0; i < kSliceCount; ++i) {
                _sliceBytes[i] = static_cast<int32_t>(_queBufferFrames * bytesPerFrame);
                _slices[i] = static_cast<char*>(std::malloc(static_cast<size_t>(_sliceBytes[i])));
                decoder.readFilled(_queBufferFrames, _slices[i]);
            }
            _state = State::READY;
            break;
        }

        uint32_t dataSize = reportedTotal * bytesPerFrame;
        const uint32_t chunk = std::min(
            reportedTotal,
            static_cast<uint32_t>(static_cast<float>(sampleRate) * kSliceSeconds * kSliceCount));

        // Some files hold more frames than they report: read on past the
        // reported end and keep what arrives, to append it.
        if (!decoder.seek(reportedTotal)) {
            engine::log("E/AudioCache (188): (!decoder.seek(totalFrames)) failed, message: AudioDecoder::seek(%u) error",
                        reportedTotal);
            break;
        }
        std::vector<char> extra;
        std::vector<char> chunkBuffer(static_cast<size_t>(chunk) * bytesPerFrame);
        uint32_t extraFrames = 0;
        for (;;) {
            const uint32_t got = decoder.read(chunk, chunkBuffer.data());
            if (got == 0) break;
            extra.insert(extra.end(), chunkBuffer.begin(),
                         chunkBuffer.begin() + static_cast<ptrdiff_t>(got) * bytesPerFrame);
            extraFrames += got;
        }
        uint32_t remainingFrames = reportedTotal;
        if (extraFrames > 0) {
            remainingFrames += extraFrames;
            _totalFrames += extraFrames;
            dataSize = _totalFrames * bytesPerFrame;
        }
        if (!decoder.seek(0)) {
            engine::log("E/AudioCache (220): (!decoder.seek(0)) failed, message: AudioDecoder::seek(0) failed!");
            break;
        }

        _decodeBuffer = static_cast<char*>(std::calloc(dataSize, 1));
        if (!extra.empty()) {
            std::memcpy(_decodeBuffer + dataSize - extra.size(), extra.data(), extra.size());
        }
        if (*_destroyedFlag) break;

        uint32_t frames = decoder.readFilled(std::min(chunk, remainingFrames),
                                             _decodeBuffer + _framesDecoded * bytesPerFrame);
        _framesDecoded += frames;
        remainingFrames -= frames;
        if (*_destroyedFlag) break;

        while (_framesDecoded < reportedTotal) {
            frames = std::min(chunk, remainingFrames);
            if (_framesDecoded + frames > reportedTotal) frames = reportedTotal - _framesDecoded;
            frames = decoder.read(frames, _decodeBuffer + _framesDecoded * bytesPerFrame);
            if (frames == 0) break;
            _framesDecoded += frames;
            remainingFrames -= frames;
            if (*_destroyedFlag) break;
        }
        if (_framesDecoded < reportedTotal) {
            std::memset(_decodeBuffer + _framesDecoded * bytesPerFrame, 0,
                        static_cast<size_t>(_totalFrames - _framesDecoded) * bytesPerFrame -
                            extra.size());
        }
        _framesDecoded += extraFrames;

        alGetError();
        alGenBuffers(1, &_wholeBuffer);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            engine::log("E/AudioCache (267): %s: attaching audio to buffer fail: %x",
                        "void engine::AudioCache::readDataTask(unsigned int)", error);
            break;
        }
        alBufferData(_wholeBuffer, _format, _decodeBuffer, static_cast<ALsizei>(dataSize),
                     _sampleRate);
        _state = State::READY;
        invokingPlayCallbacks();
    } while (false);

    std::free(_decodeBuffer);
    _decodeBuffer = nullptr;
    decoder.close();
    // The final state is set before the callbacks run: a play callback added
    // after the last run sees a finished load and runs at once instead of
    // waiting in a list nobody empties again.
    if (_state != State::READY) {
        if (_wholeBuffer != UINT32_MAX && alIsBuffer(_wholeBuffer)) {
            alDeleteBuffers(1, &_wholeBuffer);
        }
        _wholeBuffer = UINT32_MAX;
        std::lock_guard lock(_startCallbacksLock);
        _state = State::FAILED;
    }
    invokingPlayCallbacks();
    invokingLoadCallbacks();
    _loadDone = true;
}

void AudioCache::invokingPlayCallbacks() {
    std::lock_guard lock(_startCallbacksLock);
    for (auto& callback : _startCallbacks) callback();
    _startCallbacks.clear();
}

void AudioCache::invokingLoadCallbacks() {
    if (*_destroyedFlag) return;
    std::shared_ptr<std::atomic<bool>> destroyed = _destroyedFlag;
    AudioCache* cache = this;
    Director::getInstance()->getScheduler()->performFunctionInMainThread([destroyed, cache] {
        if (*destroyed) return;
        const bool ready = cache->_state == State::READY;
        for (auto& callback : cache->_readyCallbacks) callback(ready);
        cache->_readyCallbacks.clear();
    });
}

void AudioCache::addPlayCallback(const std::function<void()>& callback) {
    std::lock_guard lock(_startCallbacksLock);
    switch (_state) {
        case State::INITIAL:
        case State::LOADING:
            _startCallbacks.push_back(callback);
            break;
        case State::READY:
        case State::FAILED:
            callback();
            break;
        default:
            engine::log("E/AudioCache (340): Invalid state: %d", static_cast<int>(_state.load()));
            break;
    }
}

void AudioCache::addLoadCallback(const std::function<void(bool)>& callback) {
    switch (_state) {
        case State::INITIAL:
        case State::LOADING:
            _readyCallbacks.push_back(callback);
            break;
        case State::READY:
            callback(true);
            break;
        case State::FAILED:
            callback(false);
            break;
        default:
            engine::log("E/AudioCache (374): Invalid state: %d", static_cast<int>(_state.load()));
            break;
    }
}

void AudioCache::markLoadNotQueued() {
    std::lock_guard loadLock(_loadLock);
    _state = State::FAILED;
    _loadSkipped = true;
    invokingPlayCallbacks();
    invokingLoadCallbacks();
}

}  // namespace engine
