#pragma once

#include <cstdint>

namespace engine {

// The particles of an emitter, stored as one array per attribute so that
// each pass of emission and integration walks contiguous memory. All arrays
// live in one block from the C allocator and are zero-filled when made.
class ParticleData {
public:
    ParticleData() = default;
    ~ParticleData() { release(); }
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;

    // Frees what is held and makes room for `count` particles. False (and
    // nothing held) when the count is negative or memory runs out.
    bool init(int32_t count);
    void release();
    // Moves the other store's arrays into this one, leaving it empty.
    void swap(ParticleData& other);

    // Copies every attribute of particle `from` into slot `to`.
    void copyParticle(int32_t to, int32_t from);

    int32_t getMaxCount() const { return maxCount; }

    // Relative to the particle's start position (gravity mode) or to the
    // emitter centre (radius mode).
    float* posx = nullptr;
    float* posy = nullptr;
    // Where the emitter was when the particle was born.
    float* startPosX = nullptr;
    float* startPosY = nullptr;

    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;
    // Change per second.
    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;

    float* size = nullptr;  // points
    float* deltaSize = nullptr;
    float* rotation = nullptr;  // degrees
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;  // seconds left

    // Gravity mode: velocity in points per second and accelerations.
    float* dirX = nullptr;
    float* dirY = nullptr;
    float* radialAccel = nullptr;
    float* tangentialAccel = nullptr;

    // Radius mode: both in radians.
    float* angle = nullptr;
    float* degreesPerSecond = nullptr;
    float* radius = nullptr;
    float* deltaRadius = nullptr;

    int32_t maxCount = 0;

private:
    // Every attribute array above, in order, for allocation and copying.
    float** attribute(int index);
    static constexpr int kAttributeCount = 25;
    float* block_ = nullptr;
};

}  // namespace engine
