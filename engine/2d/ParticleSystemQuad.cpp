/*
 * Turns the live particles of the base emitter into coloured, textured squares and submits them to
 * the renderer. Each update rewrites corner positions and colours in the quad array, and draw
 * hands the leading quads to a single quad command. Texture coordinates are kept between updates
 * and written when a texture or rectangle is set or the storage grows. They go into quads that
 * already exist, so initialisation allocates the quads before it sets a texture. The snow emitter
 * at the end adds preset values and a factory, and inherits the rest.
 */
#include "engine/2d/ParticleSystemQuad.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/2d/DefaultParticleImage.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/ProgramStates.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr auto kProjection = Director::MatrixStackType::MATRIX_STACK_PROJECTION;

// Maps a channel from the range 0 to 1 onto a byte: 0.5 scales to 127.5 and gives 127, while 1 and
// above give 255.
uint8_t colorByte(float value) {
    // Truncated like a cast, without the undefined cases of one.
    const float scaled = value * 255.0f;
    // The negated comparison also catches NaN, for which every ordered comparison is false, so NaN
    // gives 0 and never reaches the cast.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

}  // namespace

Texture2D* getDefaultParticleTexture() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (cache == nullptr) return nullptr;
    // Once the texture is cached, calls end here without decoding. A failed decode stores nothing,
    // so the next call tries again.
    if (Texture2D* texture = cache->getTextureForKey(kDefaultParticleTextureKey)) return texture;
    auto* image = new (std::nothrow) Image();
    if (image == nullptr) return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithImageData(getDefaultParticleImage(), getDefaultParticleImageLength())) {
        texture = cache->addImage(image, kDefaultParticleTextureKey);
    }
    // Runs on both paths, because the reference from new has to be dropped even when decoding
    // failed.
    image->release();
    return texture;
}

ParticleSystemQuad::ParticleSystemQuad() {
    // Position, colour and texture coordinate of 24-byte vertices, drawn
    // with the plain textured, coloured program.
    backend::Program* program =
        backend::ProgramCache::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR);
    // Leaves programState_ null, which draw checks before submitting; updating the particles does
    // not depend on it.
    if (program == nullptr) return;
    programState_ = new backend::ProgramState(program);
    quadCommand_.getPipelineDescriptor().programState = programState_;
    setColoredTexturedVertexLayout(programState_, texturedVertexFormat());
    mvpMatrixLocation_ = programState_->getUniformLocation("u_MVPMatrix");
    textureLocation_ = programState_->getUniformLocation("u_texture");
}

ParticleSystemQuad::~ParticleSystemQuad() {
    safeRelease(programState_);
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    // Checked before the base class runs, so an oversized count is refused before any particle
    // storage is made.
    if (numberOfParticles > kMaxParticles) return false;
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    return allocateMemory(numberOfParticles);
}

bool ParticleSystemQuad::allocateMemory(int count) {
    if (count < 0 || count > kMaxParticles) return false;
    std::vector<TexturedQuad> quads;
    std::vector<uint16_t> indices;
    try {
        quads.resize(static_cast<size_t>(count));
        indices.resize(static_cast<size_t>(count) * 6);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Particle 1 gets indices 4, 5, 6 and 7, 6, 5: two triangles sharing the edge between
        // vertices 5 and 6. The last permitted particle, 16383, starts at 65532 and ends at 65535,
        // the largest 16-bit value, so the casts lose nothing.
        const auto first = static_cast<uint16_t>(i * 4);
        uint16_t* six = &indices[static_cast<size_t>(i) * 6];
        six[0] = first;
        six[1] = static_cast<uint16_t>(first + 1);
        six[2] = static_cast<uint16_t>(first + 2);
        six[3] = static_cast<uint16_t>(first + 3);
        six[4] = static_cast<uint16_t>(first + 2);
        six[5] = static_cast<uint16_t>(first + 1);
    }
    // Both arrays are complete by now and swapping does not throw, so a failure above leaves the
    // members as they were.
    quads_.swap(quads);
    indices_.swap(indices);
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles) {
    if (totalParticles > allocatedParticles_) {
        // Everything is made before anything is replaced, so that a count
        // that cannot be held changes nothing.
        if (totalParticles > kMaxParticles) return;
        ParticleData store;
        if (!store.init(totalParticles)) return;
        std::vector<TexturedQuad> oldQuads;
        std::vector<uint16_t> oldIndices;
        // Sets the current arrays aside so that they can be put back if allocateMemory fails.
        oldQuads.swap(quads_);
        oldIndices.swap(indices_);
        if (!allocateMemory(totalParticles)) {
            quads_.swap(oldQuads);
            indices_.swap(oldIndices);
            return;
        }
        // The old particles move into the local store and are freed with it at the end of this
        // block.
        particleData_.swap(store);
        allocatedParticles_ = totalParticles;
        totalParticles_ = totalParticles;
        if (texture_ != nullptr) {
            // The quads are newly made and carry no texture coordinates yet, so those of the whole
            // texture are written.
            initTexCoordsWithRect(Rect(Vec2::ZERO, texture_->getContentSize()));
        }
    } else {
        // Lowers the limit but keeps the storage, so growing again up to allocatedParticles_ needs
        // no allocation.
        totalParticles_ = totalParticles;
    }
    // Replaces any rate set earlier: a snow emitter with its life of 45 seconds goes from 10
    // particles a second to 20 when the total is set to 900.
    emissionRate_ = static_cast<float>(totalParticles_) / life_;
    resetSystem();
}

std::string ParticleSystemQuad::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<ParticleSystemQuad | Tag = %d, Total Particles = %d>",
                  getTag(), totalParticles_);
    return text;
}

void ParticleSystemQuad::placeQuad(TexturedQuad& quad, const Vec2& centre, float size,
                                   float rotation) {
    const float h = size / 2;
    // Negated so that positive degrees turn clockwise with y pointing up. For size 10 and rotation
    // 90 about the origin, the cosine is 0 and the sine -1, so the top-right corner moves from (5,
    // 5) to (5, -5).
    const float t = -rotation * kDegreesToRadians;
    const float c = std::cos(t);
    const float n = std::sin(t);
    const auto corner = [&](TexturedVertex& vertex, float x, float y) {
        vertex.vertices.x = x * c - y * n + centre.x;
        vertex.vertices.y = x * n + y * c + centre.y;
    };
    corner(quad.bl, -h, -h);
    corner(quad.br, h, -h);
    corner(quad.tr, h, h);
    corner(quad.tl, -h, h);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    const Size size = texture != nullptr ? texture->getContentSize() : Size::ZERO;
    setTextureWithRect(texture, Rect(Vec2::ZERO, size));
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    // When both wrappers share one backend texture, the base class is skipped: the current texture
    // object and blend function stay and only the coordinates change. A null on either side takes
    // the base class path.
    if (texture_ == nullptr || texture == nullptr ||
        texture->getBackendTexture() != texture_->getBackendTexture()) {
        ParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& rect) {
    const float s = Director::getInstance()->getContentScaleFactor();
    // Points become pixels first, because the divisors below are pixel sizes. With a scale factor
    // of 2 and a 64 by 64 pixel texture, a 16 by 16 point rectangle at (16, 0) gives left 0.5,
    // right 1, top 0 and bottom 0.5.
    const Rect pixels(rect.origin.x * s, rect.origin.y * s, rect.size.width * s,
                      rect.size.height * s);
    float wide = pixels.size.width;
    float high = pixels.size.height;
    if (texture_ != nullptr) {
        wide = static_cast<float>(texture_->getPixelsWide());
        high = static_cast<float>(texture_->getPixelsHigh());
    }
    // Nothing sensible to map onto an empty texture or rectangle.
    if (!(wide > 0.0f) || !(high > 0.0f)) return;
    // Texture coordinates grow downwards from the texture's top-left corner.
    const float left = pixels.origin.x / wide;
    const float top = pixels.origin.y / high;
    const float right = left + pixels.size.width / wide;
    const float bottom = top + pixels.size.height / high;
    for (TexturedQuad& quad : quads_) {
        quad.tl.u = left;
        quad.tl.v = top;
        quad.bl.u = left;
        quad.bl.v = bottom;
        quad.tr.u = right;
        quad.tr.v = top;
        quad.br.u = right;
        quad.br.v = bottom;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (particleCount_ <= 0) return;
    // Without a texture, or without the program (no GPU), there is nothing
    // to sample or to draw with.
    if (texture_ == nullptr || texture_->getBackendTexture() == nullptr) return;
    if (programState_ == nullptr) return;
    programState_->setTexture(textureLocation_, 0, texture_->getBackendTexture());
    const Mat4& projection = Director::getInstance()->getMatrix(kProjection);
    // Uploaded on every draw because the Director's projection can change between frames. The
    // node's own transform goes into the quad command instead.
    programState_->setUniform(mvpMatrixLocation_, projection.m, sizeof(projection.m));
    // The live count and the quad storage are separate values, so the smaller one bounds what the
    // command may read.
    const int count = std::min(particleCount_, static_cast<int>(quads_.size()));
    quadCommand_.init(globalZOrder_, texture_, blendFunc_, quads_.data(), count, transform, flags);
    renderer->addCommand(&quadCommand_);
}

void ParticleSystemQuad::updateParticleQuads() {
    if (particleCount_ <= 0) return;
    const ParticleData& p = particleData_;
    const Vec2 current = emitterPosition();
    const int count = std::min(particleCount_, static_cast<int>(quads_.size()));

    Mat4 worldToNode;
    // Worked out once per update, as it is the same for all particles and the other position types
    // do not need it.
    if (positionType_ == PositionType::FREE) worldToNode = getWorldToNodeTransform();

    for (int i = 0; i < count; ++i) {
        Vec2 centre(p.posx[i], p.posy[i]);
        if (positionType_ == PositionType::FREE) {
            // The particle stays where it was born in the world while the
            // emitter moves.
            Vec3 now(current.x, current.y, 0.0f);
            Vec3 born(p.startPosX[i], p.startPosY[i], 0.0f);
            worldToNode.transformPoint(&now);
            worldToNode.transformPoint(&born);
            // Both points pass through the same transform, so its translation cancels out and the
            // difference is the emitter's movement in node space, with the node's scale and
            // rotation included.
            centre = Vec2(centre.x - (now.x - born.x), centre.y - (now.y - born.y));
        } else if (positionType_ == PositionType::RELATIVE) {
            // A particle at x 5, born with the emitter at 100 and drawn with it at 130, gets 5 -
            // 30 = -25, which is still 105 in the parent. Grouped particles skip both branches and
            // follow the emitter.
            centre = Vec2(centre.x - (current.x - p.startPosX[i]),
                          centre.y - (current.y - p.startPosY[i]));
        }
        TexturedQuad& quad = quads_[static_cast<size_t>(i)];
        placeQuad(quad, centre, p.size[i], p.rotation[i]);
        const float a = p.colorA[i];
        Color4B color;
        // Premultiplied colour: red 1 and green 0.5 at alpha 0.5 become bytes 127 and 63, with
        // alpha 127. Otherwise the channels are stored unscaled.
        if (opacityModifyRGB_) {
            color = Color4B(colorByte(p.colorR[i] * a), colorByte(p.colorG[i] * a),
                            colorByte(p.colorB[i] * a), colorByte(a));
        } else {
            color = Color4B(colorByte(p.colorR[i]), colorByte(p.colorG[i]), colorByte(p.colorB[i]),
                            colorByte(a));
        }
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
    }
}

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    auto* snow = new (std::nothrow) ParticleSnow();
    if (snow == nullptr) return nullptr;
    if (!snow->initWithTotalParticles(numberOfParticles)) {
        // Drops the reference from new, so a failed emitter does not leak.
        snow->release();
        return nullptr;
    }
    snow->autorelease();
    return snow;
}

bool ParticleSnow::init() {
    return initWithTotalParticles(700);
}

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    // Has to come first: setTexture below writes coordinates into the quads allocated here.
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;

    duration_ = DURATION_INFINITY;
    emitterMode_ = Mode::GRAVITY;
    gravity_ = Vec2(0.0f, -1.0f);
    speed_ = 5.0f;
    speedVar_ = 1.0f;
    radialAccel_ = 0.0f;
    radialAccelVar_ = 1.0f;
    tangentialAccel_ = 0.0f;
    tangentialAccelVar_ = 1.0f;

    const Size winSize = Director::getInstance()->getWinSize();
    // Centred just above the top edge, with a horizontal variance of half the width: in a window
    // 800 wide, that is 400 either side of 400.
    setPosition(Vec2(winSize.width / 2, winSize.height + 10));
    posVar_ = Vec2(winSize.width / 2, 0.0f);

    life_ = 45.0f;
    lifeVar_ = 15.0f;
    angle_ = -90.0f;
    angleVar_ = 5.0f;
    startSize_ = 10.0f;
    startSizeVar_ = 5.0f;
    endSize_ = START_SIZE_EQUAL_TO_END_SIZE;
    // With an average life of 45 seconds this keeps about 450 particles alive, within the 700 that
    // init asks for.
    emissionRate_ = 10.0f;
    startColor_ = Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    startColorVar_ = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    // Same white as the start colour but with alpha 0, so flakes fade out over their life.
    endColor_ = Color4F(1.0f, 1.0f, 1.0f, 0.0f);
    endColorVar_ = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    // A missing default texture does not fail the initialisation.
    if (Texture2D* texture = getDefaultTexture()) setTexture(texture);
    // Follows setTexture because a new texture also adjusts the blend function.
    setBlendAdditive(false);
    return true;
}

}  // namespace engine
