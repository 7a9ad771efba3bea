#include "engine/2d/ParticleSystemQuad.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/base/Director.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

uint8_t colorByte(float value) {
    // Truncated like a cast, without the undefined cases of one.
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;

ParticleSystemQuad::~ParticleSystemQuad() = default;

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles > kMaxParticles) return false;
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    return allocateMemory(numberOfParticles);
}

bool ParticleSystemQuad::allocateMemory(int count) {
    if (count < 0 || count > kMaxParticles) return false;
    std::vector<QuadCorners> quads;
    std::vector<uint16_t> indices;
    try {
        quads.resize(static_cast<size_t>(count));
        indices.resize(static_cast<size_t>(count) * 6);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const auto first = static_cast<uint16_t>(i * 4);
        uint16_t* six = &indices[static_cast<size_t>(i) * 6];
        six[0] = first;
        six[1] = static_cast<uint16_t>(first + 1);
        six[2] = static_cast<uint16_t>(first + 2);
        six[3] = static_cast<uint16_t>(first + 3);
        six[4] = static_cast<uint16_t>(first + 2);
        six[5] = static_cast<uint16_t>(first + 1);
    }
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
        std::vector<QuadCorners> oldQuads;
        std::vector<uint16_t> oldIndices;
        oldQuads.swap(quads_);
        oldIndices.swap(indices_);
        if (!allocateMemory(totalParticles)) {
            quads_.swap(oldQuads);
            indices_.swap(oldIndices);
            return;
        }
        particleData_.swap(store);
        allocatedParticles_ = totalParticles;
        totalParticles_ = totalParticles;
    } else {
        totalParticles_ = totalParticles;
    }
    emissionRate_ = static_cast<float>(totalParticles_) / life_;
    resetSystem();
}

std::string ParticleSystemQuad::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<ParticleSystemQuad | Tag = %d, Total Particles = %d>",
                  getTag(), totalParticles_);
    return text;
}

void ParticleSystemQuad::placeQuad(QuadCorners& quad, const Vec2& centre, float size,
                                   float rotation) {
    const float h = size / 2;
    const float t = -rotation * kDegreesToRadians;
    const float c = std::cos(t);
    const float n = std::sin(t);
    const auto corner = [&](float x, float y) {
        return Vec2(x * c - y * n + centre.x, x * n + y * c + centre.y);
    };
    quad.bl = corner(-h, -h);
    quad.br = corner(h, -h);
    quad.tr = corner(h, h);
    quad.tl = corner(-h, h);
}

void ParticleSystemQuad::updateParticleQuads() {
    if (particleCount_ <= 0) return;
    const ParticleData& p = particleData_;
    const Vec2 current = emitterPosition();
    const int count = std::min(particleCount_, static_cast<int>(quads_.size()));

    Mat4 worldToNode;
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
            centre = Vec2(centre.x - (now.x - born.x), centre.y - (now.y - born.y));
        } else if (positionType_ == PositionType::RELATIVE) {
            centre = Vec2(centre.x - (current.x - p.startPosX[i]),
                          centre.y - (current.y - p.startPosY[i]));
        }
        QuadCorners& quad = quads_[static_cast<size_t>(i)];
        placeQuad(quad, centre, p.size[i], p.rotation[i]);
        const float a = p.colorA[i];
        if (opacityModifyRGB_) {
            quad.color = Color4B(colorByte(p.colorR[i] * a), colorByte(p.colorG[i] * a),
                                 colorByte(p.colorB[i] * a), colorByte(a));
        } else {
            quad.color = Color4B(colorByte(p.colorR[i]), colorByte(p.colorG[i]),
                                 colorByte(p.colorB[i]), colorByte(a));
        }
    }
}

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    auto* snow = new (std::nothrow) ParticleSnow();
    if (snow == nullptr) return nullptr;
    if (!snow->initWithTotalParticles(numberOfParticles)) {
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
    setPosition(Vec2(winSize.width / 2, winSize.height + 10));
    posVar_ = Vec2(winSize.width / 2, 0.0f);

    life_ = 45.0f;
    lifeVar_ = 15.0f;
    angle_ = -90.0f;
    angleVar_ = 5.0f;
    startSize_ = 10.0f;
    startSizeVar_ = 5.0f;
    endSize_ = START_SIZE_EQUAL_TO_END_SIZE;
    emissionRate_ = 10.0f;
    startColor_ = Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    startColorVar_ = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    endColor_ = Color4F(1.0f, 1.0f, 1.0f, 0.0f);
    endColorVar_ = Color4F(0.0f, 0.0f, 0.0f, 0.0f);
    // The built-in particle texture and the blend function come with
    // textures.
    return true;
}

}  // namespace engine
