#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

// The emitter that draws each live particle as one square quad, turned by
// the particle's rotation and coloured by its colour.
//
// Until textured quads and the renderer are part of the engine, the quads
// are kept as corner positions and a colour per particle (`getQuadCorners`);
// texture coordinates and the draw wait for them.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Quad indices are 16-bit, four vertices per particle.
    static constexpr int kMaxParticles = 65536 / 4;

    // One particle's quad: corners in the emitter's space and the colour of
    // all four vertices.
    struct QuadCorners {
        Vec2 bl, br, tr, tl;
        Color4B color;
    };

    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    bool initWithTotalParticles(int numberOfParticles) override;
    // Grows the storage when needed, then sets the emission rate to total
    // particles over life and restarts the system. A count the storage
    // cannot take leaves the emitter exactly as it was.
    void setTotalParticles(int totalParticles) override;

    // "<ParticleSystemQuad | Tag = N, Total Particles = N>".
    std::string getDescription() const override;

    // The quad of a particle of `size` points turned by `rotation` degrees
    // about `centre`.
    static void placeQuad(QuadCorners& quad, const Vec2& centre, float size, float rotation);

    const std::vector<QuadCorners>& getQuadCorners() const { return quads_; }
    // Six per particle: 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1.
    const std::vector<uint16_t>& getIndices() const { return indices_; }

protected:
    void updateParticleQuads() override;

private:
    // Makes quads and indices for `count` particles; false (nothing changed)
    // when the count cannot be held.
    bool allocateMemory(int count);

    std::vector<QuadCorners> quads_;
    std::vector<uint16_t> indices_;
};

// A slow snowfall over the window: the preset every emitter of the game
// starts from.
class ParticleSnow : public ParticleSystemQuad {
public:
    // A new autoreleased emitter, or null when its initialisation fails.
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);

    ParticleSnow() = default;
    ~ParticleSnow() override = default;

    // initWithTotalParticles(700).
    bool init() override;
    bool initWithTotalParticles(int numberOfParticles) override;
};

}  // namespace engine
