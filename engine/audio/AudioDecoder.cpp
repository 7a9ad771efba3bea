/*
 * Opens an audio file through the platform's extended audio file API and hands out its frames as
 * 16-bit PCM. `open` must succeed first: it sets the handle, the output format and the frame
 * figures that reading and seeking depend on, and `_isOpened` goes up only at its end. Reads go on
 * from the current position, which `seek` moves. `close` undoes all of it and serves the failed
 * opens and the destructor as well.
 */
#include "engine/audio/AudioDecoder.h"

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

AudioDecoder::~AudioDecoder() {
    close();
}

bool AudioDecoder::open(const char* path) {
    // Every failure after the path check leaves through here, so a half-opened decoder gives its
    // handle back and reads as closed.
    auto fail = [this] {
        close();
        return false;
    };
    if (path == nullptr || std::strlen(path) == 0) {
        engine::log("E/AudioDecoder (57): (path == nullptr || strlen(path) == 0) failed, message: Invalid path!");
        return false;
    }
    at::OSStatus status = at::ExtAudioFileOpenURL(path, &_extFile);
    if (status != at::noErr) {
        engine::log("E/AudioDecoder (65): (status != noErr) failed, message: ExtAudioFileOpenURL FAILED, Error = %d",
                    static_cast<int>(status));
        // No file was opened, so `close` must find null here and not dispose of a handle.
        _extFile = nullptr;
        return fail();
    }

    at::AudioStreamBasicDescription fileFormat;
    uint32_t size = sizeof fileFormat;
    status = at::ExtAudioFileGetProperty(_extFile, at::kExtAudioFileProperty_FileDataFormat, &size,
                                         &fileFormat);
    if (status != at::noErr) {
        engine::log("E/AudioDecoder (72): (status != noErr) failed, message: ExtAudioFileGetProperty(kExtAudioFileProperty_FileDataFormat) FAILED, Error = %d",
                    static_cast<int>(status));
        return fail();
    }
    if (fileFormat.mChannelsPerFrame > 2) {
        engine::log("E/AudioDecoder (73): (fileFormat.mChannelsPerFrame > 2) failed, message: Unsupported Format, channel count is greater than stereo!");
        return fail();
    }

    _clientFormat = at::AudioStreamBasicDescription();
    _clientFormat.mSampleRate = fileFormat.mSampleRate;
    _clientFormat.mFormatID = at::kAudioFormatLinearPCM;
    _clientFormat.mFormatFlags = at::kAudioFormatFlagIsSignedInteger | at::kAudioFormatFlagIsPacked;
    // A frame holds one 2-byte sample per channel, so stereo gives 4 bytes. In PCM a packet is one
    // frame, which makes both sizes equal.
    _clientFormat.mBytesPerPacket = 2 * fileFormat.mChannelsPerFrame;
    _clientFormat.mFramesPerPacket = 1;
    _clientFormat.mBytesPerFrame = 2 * fileFormat.mChannelsPerFrame;
    _clientFormat.mChannelsPerFrame = fileFormat.mChannelsPerFrame;
    _clientFormat.mBitsPerChannel = 16;
    _sampleRate = static_cast<uint32_t>(fileFormat.mSampleRate);
    _channelCount = fileFormat.mChannelsPerFrame;
    _bytesPerFrame = 2 * fileFormat.mChannelsPerFrame;
    // The library converts to this format when reading. Its sample rate is the file's own, so
    // frame counts and seek offsets of the file hold for the PCM without scaling.
    status = at::ExtAudioFileSetProperty(_extFile, at::kExtAudioFileProperty_ClientDataFormat,
                                         sizeof _clientFormat, &_clientFormat);
    if (status != at::noErr) {
        engine::log("E/AudioDecoder (92): (status != noErr) failed, message: ExtAudioFileSetProperty FAILED, Error = %d",
                    static_cast<int>(status));
        return fail();
    }

    int64_t totalFrames = 0;
    size = sizeof totalFrames;
    status = at::ExtAudioFileGetProperty(_extFile, at::kExtAudioFileProperty_FileLengthFrames, &size,
                                         &totalFrames);
    if (status != at::noErr) {
        engine::log("E/AudioDecoder (98): (status != noErr) failed, message: ExtAudioFileGetProperty(kExtAudioFileProperty_FileLengthFrames) FAILED, Error = %d",
                    static_cast<int>(status));
        return fail();
    }
    if (totalFrames <= 0) {
        engine::log("E/AudioDecoder (99): (totalFrames <= 0) failed, message: Total frames is 0, it's an invalid audio file: %s",
                    path);
        return fail();
    }
    // Frame indexes are 32-bit; a longer file is read up to that limit.
    _totalFrames = totalFrames >= INVALID_FRAME_INDEX ? INVALID_FRAME_INDEX - 1
                                                      : static_cast<uint32_t>(totalFrames);
    // Last step, so that `read` and `seek` refuse a decoder whose `open` stopped part way.
    _isOpened = true;
    return true;
}

uint32_t AudioDecoder::read(uint32_t framesToRead, char* pcmBuf) {
    if (!isOpened()) {
        engine::log("E/AudioDecoder (136): (!isOpened()) failed, message: decoder isn't openned");
        return 0;
    }
    if (framesToRead == 0) {
        engine::log("E/AudioDecoder (138): (framesToRead == 0) failed, message: frameToRead is 0");
        return 0;
    }
    if (framesToRead == INVALID_FRAME_INDEX) {
        engine::log("E/AudioDecoder (137): (framesToRead == INVALID_FRAME_INDEX) failed, message: frameToRead is INVALID_FRAME_INDEX");
        return 0;
    }
    if (pcmBuf == nullptr) {
        engine::log("E/AudioDecoder (139): (pcmBuf == nullptr) failed, message: pcmBuf is nullptr");
        return 0;
    }
    at::AudioBufferList list;
    list.mNumberBuffers = 1;
    list.mBuffers[0].mNumberChannels = _clientFormat.mChannelsPerFrame;
    list.mBuffers[0].mDataByteSize = framesToRead * _bytesPerFrame;
    list.mBuffers[0].mData = pcmBuf;
    // Goes in as the number of frames wanted and comes back as the number delivered, which may be
    // smaller.
    uint32_t frames = framesToRead;
    // An error gives 0 just as the end of the file does; a caller can't tell the two apart.
    if (at::ExtAudioFileRead(_extFile, &frames, &list) != at::noErr) return 0;
    return frames;
}

// `read` may deliver less than asked before the file ends, hence the loop. If 2205 stereo frames
// are wanted and 2000 are left, the last 205 frames, 820 bytes, become silence and the answer is
// 2000.
uint32_t AudioDecoder::readFilled(uint32_t framesToRead, char* pcmBuf) {
    uint32_t framesRead = 0;
    while (framesRead < framesToRead) {
        const uint32_t got =
            read(framesToRead - framesRead, pcmBuf + static_cast<size_t>(framesRead) * _bytesPerFrame);
        // Without this exit a finished file or a failing read would loop forever.
        if (got == 0) break;
        framesRead += got;
    }
    if (framesRead < framesToRead) {
        std::memset(pcmBuf + static_cast<size_t>(framesRead) * _bytesPerFrame, 0,
                    static_cast<size_t>(framesToRead - framesRead) * _bytesPerFrame);
    }
    return framesRead;
}

bool AudioDecoder::seek(uint32_t frameOffset) {
    if (!isOpened()) {
        engine::log("E/AudioDecoder (179): (!isOpened()) failed, message: decoder isn't openned");
        return false;
    }
    if (frameOffset == INVALID_FRAME_INDEX) {
        engine::log("E/AudioDecoder (180): (frameOffset == INVALID_FRAME_INDEX) failed, message: frameIndex is INVALID_FRAME_INDEX");
        return false;
    }
    // The offset counts frames from the start of the file, not bytes, and isn't compared with
    // `_totalFrames` here.
    return at::ExtAudioFileSeek(_extFile, frameOffset) == at::noErr;
}

void AudioDecoder::close() {
    // The null check lets `close` run any number of times, as when the destructor follows an
    // explicit call.
    if (_extFile != nullptr) {
        at::ExtAudioFileDispose(_extFile);
        _extFile = nullptr;
        _totalFrames = 0;
        _bytesPerFrame = 0;
        _sampleRate = 0;
        _channelCount = 0;
    }
    _isOpened = false;
}

}  // namespace engine
