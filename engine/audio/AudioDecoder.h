#pragma once

#include <cstdint>

#include "system/audiotoolbox/ExtAudioFile.h"

namespace engine {

// Decodes an audio file into 16-bit signed interleaved PCM at the file's own
// sample rate, through the platform's extended audio files.
class AudioDecoder {
public:
    static constexpr uint32_t INVALID_FRAME_INDEX = UINT32_MAX;

    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    bool open(const char* path);
    // Frames delivered, 0 at the end of the file or on an error.
    uint32_t read(uint32_t framesToRead, char* pcmBuf);
    // Reads until the request is met or the file ends; the rest of the
    // request is zero-filled. Answers the frames actually read.
    uint32_t readFilled(uint32_t framesToRead, char* pcmBuf);
    bool seek(uint32_t frameOffset);
    void close();

    bool isOpened() const { return _isOpened; }
    uint32_t getTotalFrames() const { return _totalFrames; }
    uint32_t getBytesPerFrame() const { return _bytesPerFrame; }
    uint32_t getSampleRate() const { return _sampleRate; }
    uint32_t getChannelCount() const { return _channelCount; }

private:
    bool _isOpened = false;
    at::ExtAudioFileRef _extFile = nullptr;
    uint32_t _totalFrames = 0;
    uint32_t _bytesPerFrame = 0;
    uint32_t _sampleRate = 0;
    uint32_t _channelCount = 0;
    at::AudioStreamBasicDescription _clientFormat;
};

}  // namespace engine
