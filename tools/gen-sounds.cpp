// Writes the sample bundle's sounds into bundle/sounds: short effects as
// 16-bit mono CAF files at 22,050 Hz (tones, noise bursts, a looping wind,
// and the end of a stage's fanfares, star chimes, confetti, charging bars,
// counter, level-up, a card's upgrade and a gatling's rattle)
// and a looping music track as Ogg Vorbis. Every sound is computed, with a
// fixed random seed, so a rerun writes the same samples.
//
//   g++ -std=c++20 tools/gen-sounds.cpp $(pkg-config --cflags --libs sndfile) -o /tmp/gen-sounds && /tmp/gen-sounds bundle/sounds

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr const char* kTool = "gen-sounds";
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small linear congruential generator: the same noise on every machine.
struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
};

int frames(double seconds, int rate) {
    return static_cast<int>(seconds * rate);
}

// A sine with a short attack and a release so that it starts and ends at
// silence without a click.
Samples tone(double frequency, double seconds, float level) {
    const int count = frames(seconds, kEffectRate);
    const int ramp = frames(0.005, kEffectRate);
    Samples out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float envelope = 1.0f;
        if (i < ramp) envelope = static_cast<float>(i) / ramp;
        if (count - i < ramp) envelope = static_cast<float>(count - i) / ramp;
        out[static_cast<size_t>(i)] =
            level * envelope * static_cast<float>(std::sin(2.0 * kPi * frequency * i / kEffectRate));
    }
    return out;
}

Samples concat(const Samples& a, const Samples& b) {
    Samples out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// White noise under an exponential decay.
Samples noiseBurst(double seconds, double decay, float level, uint32_t seed) {
    Noise noise{seed};
    const int count = frames(seconds, kEffectRate);
    Samples out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kEffectRate;
        out[static_cast<size_t>(i)] = level * static_cast<float>(std::exp(-t / decay)) * noise.next();
    }
    return out;
}

// Low-passed noise whose loudness swells twice per loop; the filter runs
// over the loop twice so that the end flows into the start.
Samples wind(double seconds, float level, uint32_t seed) {
    Noise noise{seed};
    const int count = frames(seconds, kEffectRate);
    Samples raw(static_cast<size_t>(count));
    for (auto& sample : raw) sample = noise.next();
    Samples out(static_cast<size_t>(count));
    float low = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            low += 0.02f * (raw[static_cast<size_t>(i)] - low);
            const double swell = 0.6 + 0.4 * std::sin(2.0 * kPi * 2.0 * i / count);
            out[static_cast<size_t>(i)] = level * 4.0f * low * static_cast<float>(swell);
        }
    }
    return out;
}

// Tones one after another, each `step` long: fanfares and chimes.
Samples notes(std::initializer_list<double> frequencies, double step, float level) {
    Samples out;
    for (const double frequency : frequencies) out = concat(out, tone(frequency, step, level));
    return out;
}

// A tone that slides from one pitch to another, for charging bars; its
// phase is summed so the slide has no clicks.
Samples glide(double from, double to, double seconds, float level) {
    const int count = frames(seconds, kEffectRate);
    Samples out(static_cast<size_t>(count));
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double frequency = from + (to - from) * i / count;
        phase += 2.0 * kPi * frequency / kEffectRate;
        const double edge = std::min(1.0, std::min(i, count - i) / (0.005 * kEffectRate));
        out[static_cast<size_t>(i)] = level * static_cast<float>(edge * std::sin(phase));
    }
    return out;
}

// Eight bars of a bass line and a plucked melody in A minor, 120 beats per
// minute, that loop back to their start.
Samples music() {
    const double beat = 0.5;
    const int beats = 16;
    const int count = frames(beat * beats, kMusicRate);
    Samples out(static_cast<size_t>(count), 0.0f);
    const double melody[beats] = {440.0, 523.25, 659.25, 523.25, 587.33, 523.25, 493.88, 440.0,
                                  392.0, 440.0,  523.25, 587.33, 659.25, 587.33, 523.25, 493.88};
    const double bass[4] = {110.0, 87.31, 98.0, 82.41};
    auto pluck = [&](double start, double length, double frequency, float level) {
        const int first = frames(start, kMusicRate);
        const int n = frames(length, kMusicRate);
        for (int i = 0; i < n && first + i < count; ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            const double envelope = std::exp(-t * 4.0) * std::min(1.0, t / 0.01) *
                                    std::min(1.0, (length - t) / 0.02);
            const double wave = std::sin(2.0 * kPi * frequency * t) +
                                0.3 * std::sin(4.0 * kPi * frequency * t);
            out[static_cast<size_t>(first + i)] += level * static_cast<float>(envelope * wave);
        }
    };
    for (int i = 0; i < beats; ++i) pluck(i * beat, beat, melody[i], 0.25f);
    for (int i = 0; i < 4; ++i) pluck(i * 4 * beat, 4 * beat, bass[i], 0.3f);
    return out;
}

bool write(const std::string& path, int format, int rate, const Samples& samples, double quality) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", kTool, path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (quality >= 0.0) sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", kTool);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int caf = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    struct Effect {
        const char* name;
        Samples samples;
    };
    const Effect effects[] = {
        {"click", tone(1000.0, 0.05, 0.5f)},
        {"error", concat(tone(330.0, 0.08, 0.5f), tone(220.0, 0.12, 0.5f))},
        {"shot_1", tone(660.0, 0.1, 0.4f)},
        {"shot_2", tone(740.0, 0.1, 0.4f)},
        {"shot_3", tone(880.0, 0.1, 0.4f)},
        {"explosion", noiseBurst(0.4, 0.08, 0.7f, 12345)},
        {"wind", wind(1.0, 0.5f, 777)},
        // The end of a stage.
        {"fanfare_win", notes({523.25, 659.25, 783.99, 1046.5}, 0.15, 0.4f)},
        {"fanfare_defeat", notes({392.0, 349.23, 311.13, 261.63}, 0.2, 0.4f)},
        {"star", notes({1318.5, 1760.0}, 0.08, 0.35f)},
        {"confetti", noiseBurst(0.5, 0.12, 0.4f, 4242)},
        {"bar_charging", glide(300.0, 900.0, 0.9, 0.25f)},
        {"counter_loop", notes({880.0, 988.0}, 0.05, 0.25f)},
        {"counter_end", tone(1318.5, 0.12, 0.3f)},
        {"level_up", notes({659.25, 880.0, 1318.5}, 0.1, 0.35f)},
        // A card levelled up in its pop-up: a rising glide capped by a chime.
        {"upgrade_card", concat(glide(440.0, 880.0, 0.18, 0.3f), notes({1174.66, 1567.98}, 0.07, 0.3f))},
        // A gatling's rattle: three quick clicks of noise.
        {"gatling",
         concat(concat(noiseBurst(0.05, 0.012, 0.5f, 901), noiseBurst(0.05, 0.012, 0.5f, 902)),
                noiseBurst(0.05, 0.012, 0.5f, 903))},
    };
    for (const Effect& effect : effects) {
        if (!write(dir + effect.name + ".caf", caf, kEffectRate, effect.samples, -1.0)) return 1;
    }
    if (!write(dir + "music_main.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, kMusicRate, music(), 0.2)) {
        return 1;
    }
    return 0;
}
