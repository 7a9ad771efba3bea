#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

// Writes a 16-bit PCM WAV file of interleaved samples.
void writeWav(const std::string& path, int sampleRate, int channels,
              const std::vector<int16_t>& samples);
// A sine of `frequency` Hz at half of full scale, `frames` long, mono.
std::vector<int16_t> sineSamples(int sampleRate, double frequency, int frames);
// Samples that differ from frame to frame, so that a lost or repeated frame
// shows: a pseudo-random walk seeded by `seed`.
std::vector<int16_t> markedSamples(int count, uint32_t seed);

// Sound tests mix through OpenAL Soft's loopback device: mono float output
// at this rate, mixed only when a test renders.
constexpr int kMixRate = 44100;
// Starts the audio engine on the loopback device (once per program).
void startHeadlessAudio();
// Mixes `frames` frames and answers them as 16-bit values.
std::vector<int16_t> renderFrames(int frames);
// Runs one frame of the Director's scheduler: timers that are due and the
// functions posted from other threads.
void runFrame(float dt = 0.05f);
// Waits until `done` holds, running scheduler frames of no time; false after
// a generous timeout.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Waits until every playing streamed source has its buffers refilled.
bool waitForRefills();

}  // namespace test
