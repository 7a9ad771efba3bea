#include <chrono>
#include <random>

#include "engine/base/Log.h"
#include "game/uikit/GVUtils.h"

namespace {

// The game's one random source. `shared` gives the 31-bit draws of every
// integer-based function; `floatSeeds` gives each `randomFloat` call the seed
// of its own MT19937. They are separate streams so that a float draw never
// shifts the integer sequence, and both follow the one seed a stage is
// replayed from.
struct RandomSource {
    std::mt19937 shared;
    std::mt19937 floatSeeds;

    RandomSource() { seed(clockSeed()); }

    void seed(uint32_t value) {
        shared.seed(value);
        // A different but fixed derivation keeps the two streams apart.
        floatSeeds.seed(value ^ 0x9e3779b9u);
    }

    static uint32_t clockSeed() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
};

RandomSource& source() {
    static RandomSource instance;
    return instance;
}

}  // namespace

void GVUtils::seedRandom(uint32_t seed) {
    source().seed(seed);
}

void GVUtils::seedRandomFromClock() {
    source().seed(RandomSource::clockSeed());
}

int32_t GVUtils::drawRandom() {
    return static_cast<int32_t>(source().shared() >> 1);
}

float GVUtils::randomUnit() {
    return static_cast<float>(drawRandom() % 100) / 100.0f;
}

float GVUtils::randomRange(float a, float b) {
    return a + randomUnit() * (b - a);
}

int GVUtils::randomInt(int a, int b) {
    if (a == b) return a;
    if (b < a) {
        engine::log("GVUtils::randomInt: empty range %d..%d, answering %d", a, b, a);
        return a;
    }
    // The span is computed wide so that a full int range does not overflow.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    return static_cast<int>(a + drawRandom() % span);
}

float GVUtils::randomFloat(float a, float b) {
    std::mt19937 generator(source().floatSeeds());
    const double x1 = generator();
    const double x2 = generator();
    const double u = (x1 + x2 * 4294967296.0) / 18446744073709551616.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int GVUtils::randomSign() {
    return (drawRandom() & 1) ? 1 : -1;
}

std::vector<int> GVUtils::pickDistinctInts(int first, int last, int n) {
    std::vector<int> pool;
    for (int64_t value = first; value <= last; ++value) pool.push_back(static_cast<int>(value));
    if (n > static_cast<int>(pool.size())) {
        engine::log("GVUtils::pickDistinctInts: %d values asked of %zu, answering %zu", n,
                    pool.size(), pool.size());
        n = static_cast<int>(pool.size());
    }
    std::vector<int> picked;
    for (int i = 0; i < n; ++i) {
        const size_t index = pool.size() == 1 ? 0 : static_cast<size_t>(drawRandom()) % pool.size();
        picked.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picked;
}

int GVUtils::pickWeightedIndex(const std::vector<float>& weights, bool normalise) {
    if (weights.empty()) return 0;
    float u = 0.0f;
    if (normalise) {
        float total = 0.0f;
        for (float weight : weights) total += weight;
        u = randomFloat(0.0f, total);
    } else {
        u = randomUnit();
    }
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > u) return static_cast<int>(i);
    }
    // u reached the total (weights summing below 1, or rounding).
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0.0f) return static_cast<int>(i);
    }
    return 0;
}

std::string GVUtils::pickWeightedKey(const engine::ValueMap& weights) {
    float total = 0.0f;
    for (const auto& [key, weight] : weights) total += weight.asFloat();
    const float u = randomUnit() * total;
    float running = 0.0f;
    for (const auto& [key, weight] : weights) {
        running += weight.asFloat();
        if (running > u) return key;
    }
    for (const auto& [key, weight] : weights) {
        if (weight.asFloat() > 0.0f) return key;
    }
    return std::string();
}

std::vector<std::string> GVUtils::pickWeightedKeys(const engine::ValueMap& weights, int count,
                                                   bool allowRepeat) {
    std::vector<std::string> picked;
    engine::ValueMap pool = weights;
    for (int i = 0; i < count; ++i) {
        std::string key = pickWeightedKey(pool);
        if (!allowRepeat) {
            pool.erase(key);
            if (pool.empty()) pool = weights;
        }
        picked.push_back(std::move(key));
    }
    return picked;
}
