#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

namespace backend {
class ProgramState;
}

// The cache key of the built-in particle texture.
inline constexpr const char* kDefaultParticleTextureKey = "/__firePngData";

// The built-in particle texture (a soft white dot), decoded into the
// Director's texture cache on first use and shared from there; null when it
// cannot be decoded.
Texture2D* getDefaultParticleTexture();

// The emitter that draws each live particle as one textured square quad,
// turned by the particle's rotation and coloured by its colour, all of them
// with one quad command per frame.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Quad indices are 16-bit, four vertices per particle.
    static constexpr int kMaxParticles = 65536 / 4;

    // The built-in particle texture.
    static Texture2D* getDefaultTexture() { return getDefaultParticleTexture(); }

    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    bool initWithTotalParticles(int numberOfParticles) override;
    // Grows the storage when needed, then sets the emission rate to total
    // particles over life and restarts the system. A count the storage
    // cannot take leaves the emitter exactly as it was.
    void setTotalParticles(int totalParticles) override;

    // The whole texture.
    void setTexture(Texture2D* texture) override;
    // A part of the texture, in points (a sprite frame's rectangle).
    void setTextureWithRect(Texture2D* texture, const Rect& rect);

    // "<ParticleSystemQuad | Tag = N, Total Particles = N>".
    std::string getDescription() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Places the quad of a particle of `size` points turned by `rotation`
    // degrees about `centre`; only x and y are written.
    static void placeQuad(TexturedQuad& quad, const Vec2& centre, float size, float rotation);

    // One per allocated particle; the first particle-count ones are drawn.
    const std::vector<TexturedQuad>& getQuads() const { return quads_; }
    // Six per particle: 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1.
    const std::vector<uint16_t>& getIndices() const { return indices_; }
    backend::ProgramState* getProgramState() const override { return programState_; }
    const QuadCommand& getQuadCommand() const { return quadCommand_; }

protected:
    void updateParticleQuads() override;

private:
    // Makes quads and indices for `count` particles; false (nothing changed)
    // when the count cannot be held.
    bool allocateMemory(int count);
    // Writes the texture coordinates of the rectangle (in points) into every
    // quad.
    void initTexCoordsWithRect(const Rect& rect);

    std::vector<TexturedQuad> quads_;
    std::vector<uint16_t> indices_;
    QuadCommand quadCommand_;
    backend::ProgramState* programState_ = nullptr;
    backend::UniformLocation mvpMatrixLocation_;
    backend::UniformLocation textureLocation_;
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
