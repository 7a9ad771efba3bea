/*
 * Gives the audio tests a sound system without hardware: it writes WAV files with known samples,
 * opens the loopback device, and mixes sound only when a test asks for it. Since nothing plays out
 * by itself, tests alternate between rendering frames, which uses up queued sound, and waiting,
 * which runs the scheduler so that work posted by other threads reaches the calling thread. The
 * device must be started before anything is rendered.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace test {

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// is written as 34 12.
void put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xffff));
    put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

void writeWav(const std::string& path, int sampleRate, int channels,
              const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 100 mono frames give 200 data bytes, a
    // size of 236 and a file of 244 bytes.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t sample : samples) put16(out, static_cast<uint16_t>(sample));
}

std::vector<int16_t> sineSamples(int sampleRate, double frequency, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(16000.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate));
    }
    return samples;
}

// The same seed gives the same samples, so a test can compare what it hears frame by frame. The
// unsigned state wraps by definition, and its upper 16 bits are shifted down to the range -32768
// to 32767.
std::vector<int16_t> markedSamples(int count, uint32_t seed) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    uint32_t state = seed;
    for (auto& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768);
        if (sample == 0) sample = 1;  // silence would hide a gap
    }
    return samples;
}

void startHeadlessAudio() {
    // The static initializer runs once per process, so each fixture can call this. The loopback
    // device has to be chosen before lazyInit opens one.
    static bool started = [] {
        engine::AudioEngineImpl::useLoopbackDevice(kMixRate, 1);
        return engine::AudioEngine::lazyInit();
    }();
    (void)started;
}

std::vector<int16_t> renderFrames(int frames) {
    std::vector<float> mixed(static_cast<size_t>(frames));
    engine::AudioEngineImpl::renderLoopback(mixed.data(), frames);
    std::vector<int16_t> out(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        // Scaling by 32768 brings 16-bit samples back exactly, as bit-exact comparisons need; a
        // full 1.0 would give 32768 and is clamped to 32767.
        const long value = std::lrint(mixed[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp<long>(value, -32768, 32767));
    }
    return out;
}

void runFrame(float dt) {
    engine::Director::getInstance()->getScheduler()->update(dt);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Runs before each check so that posted functions can change what done looks at; done is
        // therefore tested at least once, even with a zero timeout.
        runFrame(0.0f);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Holds only while playing streams still have slices to queue. Once a stream that does not loop
// has queued its last one, its queue never fills again and this waits until the timeout, or until
// the source stops playing.
bool waitForRefills() {
    return waitUntil([] {
        // The back end's sources are the only ones; their names are small.
        for (ALuint source = 1; source < 256; ++source) {
            if (!alIsSource(source)) continue;
            ALint type = 0;
            ALint state = 0;
            ALint processed = 0;
            ALint queued = 0;
            alGetSourcei(source, AL_SOURCE_TYPE, &type);
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            // The stream unqueues a heard buffer before it queues the next
            // slice: a refill is done once the queue is full again.
            const bool refilling =
                processed > 0 || queued < engine::AudioPlayer::kQueueBufferCount;
            if (type == AL_STREAMING && state == AL_PLAYING && refilling) return false;
        }
        return true;
    });
}

}  // namespace test
