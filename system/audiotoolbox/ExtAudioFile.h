#pragma once

#include <cstdint>

namespace at {

// AudioToolbox's extended audio files: open a file, learn its data format and
// length, ask for client-side PCM and read it frame by frame. Files are read
// with libsndfile (WAV, AIFF, CAF, FLAC, Ogg Vorbis, ...); the client format
// is 16-bit signed packed integers at the file's own rate and channel count,
// the only conversion anyone here asks for.

using OSStatus = int32_t;
constexpr OSStatus noErr = 0;

// Status codes, negative like the platform's.
constexpr OSStatus kAudioFileNotFoundError = -43;
constexpr OSStatus kAudioFileInvalidFileError = -40;
constexpr OSStatus kExtAudioFileError_InvalidProperty = -66561;
constexpr OSStatus kExtAudioFileError_InvalidPropertySize = -66562;
constexpr OSStatus kExtAudioFileError_NonPCMClientFormat = -66563;
constexpr OSStatus kExtAudioFileError_InvalidSeek = -66565;
constexpr OSStatus kExtAudioFileError_InvalidOperationOrder = -66566;
constexpr OSStatus kExtAudioFileError_InvalidArgument = -50;
constexpr OSStatus kExtAudioFileError_ReadFailed = -39;

constexpr uint32_t kAudioFormatLinearPCM = 0x6c70636d;  // 'lpcm'
constexpr uint32_t kAudioFormatFlagIsFloat = 1u << 0;
constexpr uint32_t kAudioFormatFlagIsSignedInteger = 1u << 2;
constexpr uint32_t kAudioFormatFlagIsPacked = 1u << 3;

enum ExtAudioFilePropertyID : uint32_t {
    kExtAudioFileProperty_FileDataFormat = 0x66666d74,    // 'ffmt'
    kExtAudioFileProperty_ClientDataFormat = 0x63666d74,  // 'cfmt'
    kExtAudioFileProperty_FileLengthFrames = 0x2366726d,  // '#frm'
};

struct AudioStreamBasicDescription {
    double mSampleRate = 0.0;
    uint32_t mFormatID = 0;
    uint32_t mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;
};

struct AudioBuffer {
    uint32_t mNumberChannels = 0;
    uint32_t mDataByteSize = 0;
    void* mData = nullptr;
};

struct AudioBufferList {
    uint32_t mNumberBuffers = 0;
    AudioBuffer mBuffers[1];
};

struct OpaqueExtAudioFile;
using ExtAudioFileRef = OpaqueExtAudioFile*;

// `path` is a file-system path (the platform takes a file URL made from it).
OSStatus ExtAudioFileOpenURL(const char* path, ExtAudioFileRef* outFile);
OSStatus ExtAudioFileGetProperty(ExtAudioFileRef file, ExtAudioFilePropertyID property,
                                 uint32_t* ioSize, void* outData);
OSStatus ExtAudioFileSetProperty(ExtAudioFileRef file, ExtAudioFilePropertyID property,
                                 uint32_t size, const void* data);
// Reads up to *ioFrames frames of client data into the list's one buffer;
// *ioFrames becomes the number read (0 at the end of the file).
OSStatus ExtAudioFileRead(ExtAudioFileRef file, uint32_t* ioFrames, AudioBufferList* ioData);
// Moves to a frame of the file; a frame beyond the end is allowed (reads then
// deliver nothing), a negative one is not.
OSStatus ExtAudioFileSeek(ExtAudioFileRef file, int64_t frameOffset);
OSStatus ExtAudioFileDispose(ExtAudioFileRef file);

}  // namespace at
