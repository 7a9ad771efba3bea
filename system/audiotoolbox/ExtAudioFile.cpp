/*
 * Offers an ExtAudioFile-style reading interface on top of libsndfile. A caller opens a file, may
 * query its format and length, must set a client format before the first read, then reads or seeks
 * in frames and finally disposes of the handle. Samples come out as interleaved 16-bit integers at
 * the file's own rate and channel count, with no resampling or remixing.
 */
#include "system/audiotoolbox/ExtAudioFile.h"

#include <sndfile.h>

#include <cstring>

namespace at {

struct OpaqueExtAudioFile {
    SNDFILE* file = nullptr;
    // Zeroed on purpose: libsndfile expects the format field to be 0 when it opens an ordinary
    // file for reading.
    SF_INFO info{};
    bool clientFormatSet = false;
    // libsndfile refuses to seek past the end; such a position reads nothing.
    bool pastEnd = false;
};

OSStatus ExtAudioFileOpenURL(const char* path, ExtAudioFileRef* outFile) {
    if (path == nullptr || outFile == nullptr) return kExtAudioFileError_InvalidArgument;
    *outFile = nullptr;
    // The caller's handle is already null at this point, so a failed open leaves it null.
    auto* made = new OpaqueExtAudioFile();
    made->file = sf_open(path, SFM_READ, &made->info);
    if (made->file == nullptr) {
        // There is no handle to ask after a failed open; passing null makes libsndfile report the
        // error of that open.
        const int error = sf_error(nullptr);
        delete made;
        return error == SF_ERR_SYSTEM ? kAudioFileNotFoundError : kAudioFileInvalidFileError;
    }
    // Float data (Vorbis, float WAV) turns into integers scaled to full range
    // and clipped rather than wrapped.
    sf_command(made->file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    sf_command(made->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    *outFile = made;
    return noErr;
}

OSStatus ExtAudioFileGetProperty(ExtAudioFileRef file, ExtAudioFilePropertyID property,
                                 uint32_t* ioSize, void* outData) {
    if (file == nullptr || ioSize == nullptr || outData == nullptr) {
        return kExtAudioFileError_InvalidArgument;
    }
    switch (property) {
        case kExtAudioFileProperty_FileDataFormat: {
            if (*ioSize < sizeof(AudioStreamBasicDescription)) {
                return kExtAudioFileError_InvalidPropertySize;
            }
            AudioStreamBasicDescription format;
            format.mSampleRate = file->info.samplerate;
            format.mFormatID = kAudioFormatLinearPCM;
            format.mChannelsPerFrame = static_cast<uint32_t>(file->info.channels);
            format.mFramesPerPacket = 1;
            // Copied as bytes because the caller's pointer is untyped and may not be aligned for
            // the structure.
            std::memcpy(outData, &format, sizeof format);
            *ioSize = sizeof format;
            return noErr;
        }
        case kExtAudioFileProperty_FileLengthFrames: {
            if (*ioSize < sizeof(int64_t)) return kExtAudioFileError_InvalidPropertySize;
            // A frame holds one sample for every channel, so one second of stereo at 44100 Hz
            // counts as 44100 frames, not 88200.
            const int64_t frames = file->info.frames;
            std::memcpy(outData, &frames, sizeof frames);
            *ioSize = sizeof frames;
            return noErr;
        }
        default:
            return kExtAudioFileError_InvalidProperty;
    }
}

OSStatus ExtAudioFileSetProperty(ExtAudioFileRef file, ExtAudioFilePropertyID property,
                                 uint32_t size, const void* data) {
    if (file == nullptr || data == nullptr) return kExtAudioFileError_InvalidArgument;
    if (property != kExtAudioFileProperty_ClientDataFormat) {
        return kExtAudioFileError_InvalidProperty;
    }
    if (size < sizeof(AudioStreamBasicDescription)) return kExtAudioFileError_InvalidPropertySize;
    AudioStreamBasicDescription format;
    std::memcpy(&format, data, sizeof format);
    const uint32_t channels = static_cast<uint32_t>(file->info.channels);
    // Only the layout that sf_readf_short() delivers is accepted: packed signed 16-bit samples
    // with the file's channels and rate. For a stereo file mBytesPerFrame must therefore be 4.
    const bool supported =
        format.mFormatID == kAudioFormatLinearPCM &&
        (format.mFormatFlags & kAudioFormatFlagIsFloat) == 0 &&
        (format.mFormatFlags & kAudioFormatFlagIsSignedInteger) != 0 &&
        format.mBitsPerChannel == 16 && format.mChannelsPerFrame == channels &&
        format.mBytesPerFrame == 2 * channels && format.mFramesPerPacket == 1 &&
        static_cast<int>(format.mSampleRate) == file->info.samplerate;
    if (!supported) return kExtAudioFileError_NonPCMClientFormat;
    // A flag is enough, because the accepted layout already follows from the file's own info.
    file->clientFormatSet = true;
    return noErr;
}

OSStatus ExtAudioFileRead(ExtAudioFileRef file, uint32_t* ioFrames, AudioBufferList* ioData) {
    if (file == nullptr || ioFrames == nullptr || ioData == nullptr || ioData->mNumberBuffers != 1) {
        return kExtAudioFileError_InvalidArgument;
    }
    if (!file->clientFormatSet) return kExtAudioFileError_InvalidOperationOrder;
    const uint32_t bytesPerFrame = 2 * static_cast<uint32_t>(file->info.channels);
    AudioBuffer& buffer = ioData->mBuffers[0];
    // mDataByteSize is the buffer's capacity on entry: 1024 stereo frames need 1024 * 4 = 4096
    // bytes.
    if (buffer.mData == nullptr || buffer.mDataByteSize < *ioFrames * bytesPerFrame) {
        return kExtAudioFileError_InvalidArgument;
    }
    if (file->pastEnd) {
        *ioFrames = 0;
        buffer.mDataByteSize = 0;
        return noErr;
    }
    const sf_count_t read = sf_readf_short(file->file, static_cast<short*>(buffer.mData), *ioFrames);
    // Reaching the end is not an error: the call returns noErr with fewer frames than asked for,
    // and finally with 0.
    if (read < 0) return kExtAudioFileError_ReadFailed;
    *ioFrames = static_cast<uint32_t>(read);
    // On return the same field holds the bytes actually read, so a caller that reuses the list
    // must restore the capacity before the next read. After a short read of 100 stereo frames it
    // is 400, and a new request for 1024 frames would be refused.
    buffer.mDataByteSize = *ioFrames * bytesPerFrame;
    return noErr;
}

OSStatus ExtAudioFileSeek(ExtAudioFileRef file, int64_t frameOffset) {
    if (file == nullptr) return kExtAudioFileError_InvalidArgument;
    if (frameOffset < 0) return kExtAudioFileError_InvalidSeek;
    // The end itself counts as past the end. In a file of 1000 frames, offset 999 is a real seek,
    // while 1000 just sets the flag and leaves libsndfile's position alone.
    if (frameOffset >= file->info.frames) {
        file->pastEnd = true;
        return noErr;
    }
    if (sf_seek(file->file, frameOffset, SEEK_SET) < 0) return kExtAudioFileError_InvalidSeek;
    // Cleared only after the seek succeeded, so reads after a failed seek behave as they did
    // before it.
    file->pastEnd = false;
    return noErr;
}

// Closes the file and frees the object, so the handle must not be used again, not even for a
// second dispose.
OSStatus ExtAudioFileDispose(ExtAudioFileRef file) {
    if (file == nullptr) return kExtAudioFileError_InvalidArgument;
    sf_close(file->file);
    delete file;
    return noErr;
}

}  // namespace at
