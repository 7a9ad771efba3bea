/*
 * Keeps an emitter's per-attribute arrays as slices of one allocation. A table of pointers to the
 * array members lets allocation, release, swapping and copying run the same loop. Only block_ owns
 * memory; the arrays point into it.
 */
#include "engine/2d/ParticleData.h"

#include <cstdlib>
#include <utility>

namespace engine {

// A new array needs an entry here and a higher kAttributeCount, or the loops below miss it.
float** ParticleData::attribute(int index) {
    float** const attributes[kAttributeCount] = {
        &posx,
        &posy,
        &startPosX,
        &startPosY,
        &colorR,
        &colorG,
        &colorB,
        &colorA,
        &deltaColorR,
        &deltaColorG,
        &deltaColorB,
        &deltaColorA,
        &size,
        &deltaSize,
        &rotation,
        &deltaRotation,
        &timeToLive,
        &dirX,
        &dirY,
        &radialAccel,
        &tangentialAccel,
        &angle,
        &degreesPerSecond,
        &radius,
        &deltaRadius,
    };
    return attributes[index];
}

bool ParticleData::init(int32_t count) {
    release();
    if (count < 0) return false;
    // One block for all attributes: either everything is there or nothing.
    const size_t perAttribute = static_cast<size_t>(count);
    // An empty store still asks for one float, since calloc may return null for zero bytes and
    // that would read as failure.
    block_ = static_cast<float*>(std::calloc(
        perAttribute * kAttributeCount == 0 ? 1 : perAttribute * kAttributeCount, sizeof(float)));
    if (block_ == nullptr) return false;
    // With a count of 150, posx starts at float 0 of the block, posy at 150 and startPosX at 300.
    for (int i = 0; i < kAttributeCount; ++i) {
        *attribute(i) = block_ + perAttribute * static_cast<size_t>(i);
    }
    maxCount = count;
    return true;
}

void ParticleData::release() {
    std::free(block_);
    block_ = nullptr;
    for (int i = 0; i < kAttributeCount; ++i) {
        *attribute(i) = nullptr;
    }
    maxCount = 0;
}

// The exchange goes both ways: the other store ends up owning what this one held.
void ParticleData::swap(ParticleData& other) {
    for (int i = 0; i < kAttributeCount; ++i) {
        std::swap(*attribute(i), *other.attribute(i));
    }
    std::swap(block_, other.block_);
    std::swap(maxCount, other.maxCount);
}

void ParticleData::copyParticle(int32_t to, int32_t from) {
    for (int i = 0; i < kAttributeCount; ++i) {
        float* values = *attribute(i);
        values[to] = values[from];
    }
}

}  // namespace engine
