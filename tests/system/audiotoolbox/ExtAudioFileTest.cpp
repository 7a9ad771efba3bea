/*
 * Drives the audio file reader over bundled sounds and broken input. The usual path is to open a
 * file, query its format and length, set a 16-bit client format and then read frames until none
 * come. The helpers share one `Opened` record, whose destructor closes the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "system/audiotoolbox/ExtAudioFile.h"
#include "tests/support/TempDir.h"
#include "system/foundation/SourceTree.h"

namespace {

using namespace at;

std::string bundleFile(const std::string& name) {
    return fnd::sourceTreePath() + "/bundle/" + name;
}

// Interleaved 16-bit samples with one frame to a packet, so packet and frame sizes are equal: 2
// bytes for mono, 4 for stereo.
AudioStreamBasicDescription clientFormat(double rate, uint32_t channels) {
    AudioStreamBasicDescription format;
    format.mSampleRate = rate;
    format.mFormatID = kAudioFormatLinearPCM;
    format.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked;
    format.mBytesPerPacket = 2 * channels;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = 2 * channels;
    format.mChannelsPerFrame = channels;
    format.mBitsPerChannel = 16;
    return format;
}

// Owns the file handle, so a test that an ASSERT leaves early still disposes of it.
struct Opened {
    ExtAudioFileRef file = nullptr;
    AudioStreamBasicDescription format;
    int64_t frames = 0;
    ~Opened() {
        if (file != nullptr) ExtAudioFileDispose(file);
    }
};

// Returns void because ASSERT macros leave the function by a plain return; results go out through
// `opened`.
void open(const std::string& path, Opened& opened) {
    ASSERT_EQ(ExtAudioFileOpenURL(path.c_str(), &opened.file), noErr) << path;
    uint32_t size = sizeof opened.format;
    ASSERT_EQ(ExtAudioFileGetProperty(opened.file, kExtAudioFileProperty_FileDataFormat, &size,
                                      &opened.format),
              noErr);
    // The size goes in by pointer with each query, so it is set anew for the second property,
    // which has another type.
    size = sizeof opened.frames;
    ASSERT_EQ(ExtAudioFileGetProperty(opened.file, kExtAudioFileProperty_FileLengthFrames, &size,
                                      &opened.frames),
              noErr);
}

// Needs a client format set beforehand with the file's own channel count, since the buffer is
// sized from that: 4096 mono frames take 8192 bytes. The count passed in is the room available and
// comes back as the frames delivered, with 0 at the end.
uint32_t read(Opened& opened, std::vector<int16_t>& out, uint32_t frames) {
    out.assign(frames * opened.format.mChannelsPerFrame, 0);
    AudioBufferList list;
    list.mNumberBuffers = 1;
    list.mBuffers[0].mNumberChannels = opened.format.mChannelsPerFrame;
    list.mBuffers[0].mDataByteSize = static_cast<uint32_t>(out.size() * 2);
    list.mBuffers[0].mData = out.data();
    uint32_t got = frames;
    EXPECT_EQ(ExtAudioFileRead(opened.file, &got, &list), noErr);
    return got;
}

TEST(ExtAudioFileTest, BundleFilesDecodeToTheirRateAndLength) {
    struct Case {
        const char* name;
        double rate;
        int64_t frames;
    };
    // Frames divided by the rate give the duration: 22050 frames last one second and 176400 last
    // eight.
    for (const Case& c : {Case{"sounds/click.caf", 22050, 1102}, Case{"sounds/wind.caf", 22050, 22050},
                          Case{"sounds/music_main.ogg", 22050, 176400}}) {
        Opened opened;
        open(bundleFile(c.name), opened);
        EXPECT_EQ(opened.format.mSampleRate, c.rate) << c.name;
        EXPECT_EQ(opened.format.mChannelsPerFrame, 1u) << c.name;
        EXPECT_EQ(opened.frames, c.frames) << c.name;
        const auto format = clientFormat(c.rate, 1);
        ASSERT_EQ(ExtAudioFileSetProperty(opened.file, kExtAudioFileProperty_ClientDataFormat,
                                          sizeof format, &format),
                  noErr);
        std::vector<int16_t> samples;
        int64_t total = 0;
        bool heard = false;
        // One call delivers at most 4096 frames, so the 176400 of the music need at least 44 calls
        // before the empty read ends the loop.
        while (uint32_t got = read(opened, samples, 4096)) {
            total += got;
            // Only the first `got` entries were delivered; the rest of the buffer is zero fill.
            // Frame and sample indexes agree because the files are mono.
            for (uint32_t i = 0; i < got; ++i) heard |= samples[i] != 0;
        }
        EXPECT_EQ(total, c.frames) << c.name;
        EXPECT_TRUE(heard) << c.name;
    }
}

TEST(ExtAudioFileTest, SeekingMovesToAFrameAndPastTheEndReadsNothing) {
    Opened opened;
    open(bundleFile("sounds/shot_1.caf"), opened);
    const auto format = clientFormat(opened.format.mSampleRate, 1);
    ASSERT_EQ(ExtAudioFileSetProperty(opened.file, kExtAudioFileProperty_ClientDataFormat,
                                      sizeof format, &format),
              noErr);
    std::vector<int16_t> all;
    const uint32_t frames = static_cast<uint32_t>(opened.frames);
    // The whole sound is read in one call to serve as the reference for the seek below.
    ASSERT_EQ(read(opened, all, frames), frames);
    std::vector<int16_t> part;
    ASSERT_EQ(ExtAudioFileSeek(opened.file, 1000), noErr);
    ASSERT_EQ(read(opened, part, 10), 10u);
    // After the seek, the ten samples must equal frames 1000 to 1009 of the full read.
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 1000));
    // Seeking beyond the end succeeds and shows only as an empty read, while a negative frame is
    // an error.
    ASSERT_EQ(ExtAudioFileSeek(opened.file, opened.frames + 5), noErr);
    EXPECT_EQ(read(opened, part, 10), 0u);
    EXPECT_NE(ExtAudioFileSeek(opened.file, -1), noErr);
}

TEST(ExtAudioFileTest, RefusesWhatItCannotDeliver) {
    test::TempDir dir;
    ExtAudioFileRef file = nullptr;
    EXPECT_EQ(ExtAudioFileOpenURL((dir.str() + "missing.wav").c_str(), &file), kAudioFileNotFoundError);
    EXPECT_EQ(file, nullptr);
    // Carries the RIFF and WAVE marks at their usual offsets, so the reader must look further than
    // these to refuse it.
    const auto garbage = dir.write("garbage.wav", "RIFF....WAVEnot really");
    EXPECT_EQ(ExtAudioFileOpenURL(garbage.c_str(), &file), kAudioFileInvalidFileError);

    Opened opened;
    open(bundleFile("sounds/click.caf"), opened);
    // Reading before a client format is set, and asking for a conversion.
    std::vector<int16_t> samples(16);
    AudioBufferList list;
    list.mNumberBuffers = 1;
    list.mBuffers[0].mDataByteSize = 32;
    list.mBuffers[0].mData = samples.data();
    uint32_t frames = 16;
    EXPECT_NE(ExtAudioFileRead(opened.file, &frames, &list), noErr);
    // The file is mono at 22050, so the first format differs only in rate and the second only in
    // channels; each is refused on its own.
    for (const auto& format : {clientFormat(44100, 1), clientFormat(22050, 2)}) {
        EXPECT_EQ(ExtAudioFileSetProperty(opened.file, kExtAudioFileProperty_ClientDataFormat,
                                          sizeof format, &format),
                  kExtAudioFileError_NonPCMClientFormat);
    }
}

}  // namespace
