/*
 * Emits, ages and moves the particles of an emitter node. update() turns elapsed time into a
 * number of births, has addParticles() fill new slots at the end of the store, ages the particles,
 * fills the slots of dead ones from the end and then integrates the rest in gravity or radius
 * mode. The slots in use are those from 0 up to particleCount_, and the passes rely on there being
 * no gaps. Values such as speed and colour are drawn at birth, so changing those settings affects
 * only particles born later. Until an init call has made the store there is no room to emit into.
 */
#include "engine/2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// The emitter's own generator: a linear congruential step per draw, seeded
// from rand() once per emission. Each draw lies in [-1, 1).
class RandomDraws {
public:
    explicit RandomDraws(uint32_t seed) : seed_(seed) {}
    // Places the low 15 bits of the state at the top of a float's mantissa under the exponent of
    // 2.0, which gives a value in [2, 4), then subtracts 3. Low bits of 0 give 2.0 and so -1; low
    // bits of 16384 give 3.0 and so 0. The memcpy reads the bits as a float without breaking the
    // aliasing rules.
    float next() {
        seed_ = seed_ * 134775813u + 1u;
        const uint32_t bits = 0x40000000u | ((seed_ & 0x7FFFu) << 8);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value - 3.0f;
    }

private:
    uint32_t seed_;
};

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    safeRelease(texture_);
}

bool ParticleSystem::init() {
    return initWithTotalParticles(150);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // Made aside first, so that a failure leaves the emitter as it was.
    ParticleData store;
    if (!store.init(numberOfParticles)) return false;
    // The local store now holds the previous arrays, and its destructor frees them on return.
    particleData_.swap(store);
    totalParticles_ = numberOfParticles;
    allocatedParticles_ = numberOfParticles;
    // The fresh store holds no particle.
    particleCount_ = 0;
    isActive_ = true;
    blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    positionType_ = PositionType::FREE;
    emitterMode_ = Mode::GRAVITY;
    isAutoRemoveOnFinish_ = false;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Particles are marked dead, not dropped: they stay in particleCount_ until the next update()
// removes them.
void ParticleSystem::resetSystem() {
    isActive_ = true;
    elapsed_ = 0.0f;
    for (int i = 0; i < particleCount_; ++i) particleData_.timeToLive[i] = 0.0f;
}

// Ends emission only; update() goes on ageing and moving the particles still alive. Clearing the
// counter keeps a later restart from emitting on time saved up before the stop.
void ParticleSystem::stopSystem() {
    isActive_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.0f;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Retained before the old one is released, in case the old texture holds the last reference to
    // the new one.
    safeRetain(texture);
    safeRelease(texture_);
    texture_ = texture;
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (blendFunc == blendFunc_) return;
    blendFunc_ = blendFunc;
    updateBlendFunc();
}

// Texture and blend function together decide whether vertex colours are multiplied by alpha, so
// both setters end here. Without a texture there is nothing to decide by, and the flag stays as it
// was.
void ParticleSystem::updateBlendFunc() {
    if (texture_ == nullptr) return;
    opacityModifyRGB_ = false;
    if (blendFunc_ == BlendFunc::ALPHA_PREMULTIPLIED) {
        // Colours already multiplied by alpha in the texture need the vertex
        // colours multiplied too; other textures blend by their alpha.
        if (texture_->hasPremultipliedAlpha()) {
            opacityModifyRGB_ = true;
        } else {
            blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

bool ParticleSystem::isBlendAdditive() const {
    return blendFunc_ == BlendFunc::ADDITIVE;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc_ = BlendFunc::ADDITIVE;
    } else if (texture_ == nullptr || texture_->hasPremultipliedAlpha()) {
        blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    } else {
        blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

// The result is stored with each particle at birth. FREE records the world position, RELATIVE the
// position within the parent, and GROUPED records zero.
Vec2 ParticleSystem::emitterPosition() {
    switch (positionType_) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getPosition();
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

// Draws run attribute by attribute, not particle by particle, so reordering the loops, or adding a
// draw between them, changes what a given seed produces.
void ParticleSystem::addParticles(int count) {
    if (paused_) return;
    // Every emission takes its seed, one that adds nothing too, so that a
    // seeded run draws the same numbers whatever each frame emits.
    RandomDraws random(static_cast<uint32_t>(std::rand()));
    // Never past the store, whatever the caller asks for.
    count = std::min(count, particleData_.getMaxCount() - particleCount_);
    if (count <= 0) return;

    ParticleData& p = particleData_;
    const int start = particleCount_;
    const int end = start + count;
    particleCount_ = end;

    for (int i = start; i < end; ++i)
        p.timeToLive[i] = std::max(life_ + lifeVar_ * random.next(), 0.0f);

    for (int i = start; i < end; ++i) p.posx[i] = sourcePosition_.x + posVar_.x * random.next();
    for (int i = start; i < end; ++i) p.posy[i] = sourcePosition_.y + posVar_.y * random.next();

    for (int i = start; i < end; ++i)
        p.colorR[i] = clamp01(startColor_.r + startColorVar_.r * random.next());
    for (int i = start; i < end; ++i)
        p.colorG[i] = clamp01(startColor_.g + startColorVar_.g * random.next());
    for (int i = start; i < end; ++i)
        p.colorB[i] = clamp01(startColor_.b + startColorVar_.b * random.next());
    for (int i = start; i < end; ++i)
        p.colorA[i] = clamp01(startColor_.a + startColorVar_.a * random.next());

    // The delta arrays hold the end colour for now; the loop after these four turns them into
    // rates.
    for (int i = start; i < end; ++i)
        p.deltaColorR[i] = clamp01(endColor_.r + endColorVar_.r * random.next());
    for (int i = start; i < end; ++i)
        p.deltaColorG[i] = clamp01(endColor_.g + endColorVar_.g * random.next());
    for (int i = start; i < end; ++i)
        p.deltaColorB[i] = clamp01(endColor_.b + endColorVar_.b * random.next());
    for (int i = start; i < end; ++i)
        p.deltaColorA[i] = clamp01(endColor_.a + endColorVar_.a * random.next());
    // A red going from 1.0 to 0.0 over 2 seconds gets -0.5 per second. A lifetime of zero gives no
    // finite rate, but with a dt of zero or more update() removes such a particle before
    // integrating it.
    for (int i = start; i < end; ++i) {
        p.deltaColorR[i] = (p.deltaColorR[i] - p.colorR[i]) / p.timeToLive[i];
        p.deltaColorG[i] = (p.deltaColorG[i] - p.colorG[i]) / p.timeToLive[i];
        p.deltaColorB[i] = (p.deltaColorB[i] - p.colorB[i]) / p.timeToLive[i];
        p.deltaColorA[i] = (p.deltaColorA[i] - p.colorA[i]) / p.timeToLive[i];
    }

    for (int i = start; i < end; ++i)
        p.size[i] = std::max(startSize_ + startSizeVar_ * random.next(), 0.0f);
    // The special value means the size stays constant, and no draws are taken for it. Otherwise
    // growing from 10 to 30 points over 4 seconds gives 5 per second.
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i) p.deltaSize[i] = 0.0f;
    } else {
        for (int i = start; i < end; ++i) {
            const float endSize = std::max(endSize_ + endSizeVar_ * random.next(), 0.0f);
            p.deltaSize[i] = (endSize - p.size[i]) / p.timeToLive[i];
        }
    }

    for (int i = start; i < end; ++i) p.rotation[i] = startSpin_ + startSpinVar_ * random.next();
    for (int i = start; i < end; ++i) {
        const float endSpin = endSpin_ + endSpinVar_ * random.next();
        p.deltaRotation[i] = (endSpin - p.rotation[i]) / p.timeToLive[i];
    }

    const Vec2 origin = emitterPosition();
    for (int i = start; i < end; ++i) {
        p.startPosX[i] = origin.x;
        p.startPosY[i] = origin.y;
    }

    if (emitterMode_ == Mode::GRAVITY) {
        for (int i = start; i < end; ++i)
            p.radialAccel[i] = radialAccel_ + radialAccelVar_ * random.next();
        for (int i = start; i < end; ++i) {
            p.tangentialAccel[i] = tangentialAccel_ + tangentialAccelVar_ * random.next();
        }
        for (int i = start; i < end; ++i) {
            const float a = (angle_ + angleVar_ * random.next()) * kDegreesToRadians;
            const float v = speed_ + speedVar_ * random.next();
            p.dirX[i] = std::cos(a) * v;
            p.dirY[i] = std::sin(a) * v;
            // Replaces the start spin drawn above, while deltaRotation keeps the rate worked out
            // from it. The sign is flipped, so a particle heading straight along +y gets -90
            // degrees.
            if (rotationIsDir_)
                p.rotation[i] = -std::atan2(p.dirY[i], p.dirX[i]) * kRadiansToDegrees;
        }
    } else {
        // The position drawn earlier does not last in this mode: update() recomputes it from angle
        // and radius.
        for (int i = start; i < end; ++i)
            p.radius[i] = startRadius_ + startRadiusVar_ * random.next();
        for (int i = start; i < end; ++i) {
            p.angle[i] = (angle_ + angleVar_ * random.next()) * kDegreesToRadians;
        }
        for (int i = start; i < end; ++i) {
            p.degreesPerSecond[i] =
                (rotatePerSecond_ + rotatePerSecondVar_ * random.next()) * kDegreesToRadians;
        }
        if (endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS) {
            for (int i = start; i < end; ++i) p.deltaRadius[i] = 0.0f;
        } else {
            for (int i = start; i < end; ++i) {
                const float endRadius = endRadius_ + endRadiusVar_ * random.next();
                p.deltaRadius[i] = (endRadius - p.radius[i]) / p.timeToLive[i];
            }
        }
    }
}

void ParticleSystem::update(float dt) {
    if (isActive_ && emissionRate_ != 0.0f) {
        // Seconds per particle. At an emission rate of 100 this is 0.01, so a counter of 0.025
        // yields 2 particles and keeps 0.005 for the next frame.
        const float rate = 1.0f / emissionRate_;
        const int limit = totalParticles_;
        // Time is not gathered while the store is full, so a freed slot does not set off a burst
        // for the whole wait.
        if (particleCount_ < limit) {
            emitCounter_ += dt;
            if (emitCounter_ < 0.0f) emitCounter_ = 0.0f;
        }
        // A negative rate or an empty store emits nothing rather than
        // taking particles away.
        const float wanted =
            std::min(emitCounter_ / rate, static_cast<float>(limit - particleCount_));
        // The cap is the largest float below 2^31; converting a larger one to int would be
        // undefined.
        const int count = wanted >= 1.0f ? static_cast<int>(std::min(wanted, 2147483520.0f)) : 0;
        addParticles(count);
        emitCounter_ -= rate * static_cast<float>(count);

        elapsed_ = std::max(elapsed_ + dt, 0.0f);
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
    }

    ParticleData& p = particleData_;
    // Particles born in this call age by the full dt too.
    for (int i = 0; i < particleCount_; ++i) p.timeToLive[i] -= dt;

    for (int i = 0; i < particleCount_; ++i) {
        if (p.timeToLive[i] > 0.0f) continue;
        // Dead particles at the end go first, so that a live one (or this
        // one, when none is left after it) fills the slot.
        int last = particleCount_ - 1;
        // With lifetimes 0, 5, 0 and i at 0, the dead slot 2 is dropped, slot 1 is copied into
        // slot 0 and one particle remains. The slot filled here needs no second look, because
        // whatever moves in is alive.
        while (last > i && p.timeToLive[last] <= 0.0f) {
            --particleCount_;
            --last;
        }
        p.copyParticle(i, particleCount_ - 1);
        --particleCount_;
        if (particleCount_ == 0 && isAutoRemoveOnFinish_) {
            unscheduleUpdate();
            if (Node* parent = getParent()) {
                // Kept alive until the frame ends, as the parent may hold the
                // last reference.
                retain();
                autorelease();
                parent->removeChild(this, true);
            }
            // Leaves before integration and the quad update, as no particle is left and the node
            // may have been detached.
            return;
        }
    }

    if (emitterMode_ == Mode::GRAVITY) {
        for (int i = 0; i < particleCount_; ++i) {
            Vec2 radial;
            const float length = std::sqrt(p.posx[i] * p.posx[i] + p.posy[i] * p.posy[i]);
            // The length is tested as well because squaring can underflow: an offset of 1e-30 is
            // not zero, yet its length comes out as 0. The direction then stays zero and only
            // gravity acts.
            if ((p.posx[i] != 0.0f || p.posy[i] != 0.0f) && length >= 2e-37f) {
                radial = Vec2(p.posx[i] / length, p.posy[i] / length);
            }
            // The radial direction turned by 90 degrees: an offset of (3, 4) gives radial (0.6,
            // 0.8) and tangential (-0.8, 0.6).
            const Vec2 tangential(-radial.y, radial.x);
            const float ax =
                radial.x * p.radialAccel[i] + tangential.x * p.tangentialAccel[i] + gravity_.x;
            const float ay =
                radial.y * p.radialAccel[i] + tangential.y * p.tangentialAccel[i] + gravity_.y;
            // Velocity changes first, so the position moves by the new velocity.
            p.dirX[i] += ax * dt;
            p.dirY[i] += ay * dt;
            p.posx[i] += p.dirX[i] * dt;
            p.posy[i] += p.dirY[i] * dt;
        }
    } else {
        for (int i = 0; i < particleCount_; ++i) {
            p.angle[i] += p.degreesPerSecond[i] * dt;
            p.radius[i] += p.deltaRadius[i] * dt;
            // Angle 0 with radius 10 lies at x = -10, on the negative side of the emitter centre.
            p.posx[i] = -std::cos(p.angle[i]) * p.radius[i];
            p.posy[i] = -std::sin(p.angle[i]) * p.radius[i];
        }
    }

    // The rates were set so that colour and size meet their end values as the lifetime runs out.
    for (int i = 0; i < particleCount_; ++i) {
        p.colorR[i] += p.deltaColorR[i] * dt;
        p.colorG[i] += p.deltaColorG[i] * dt;
        p.colorB[i] += p.deltaColorB[i] * dt;
        p.colorA[i] += p.deltaColorA[i] * dt;
        p.size[i] = std::max(p.size[i] + p.deltaSize[i] * dt, 0.0f);
        p.rotation[i] += p.deltaRotation[i] * dt;
    }

    // Quads are refreshed for a hidden emitter too; only postStep() depends on visibility.
    updateParticleQuads();
    if (isVisible()) postStep();
}

}  // namespace engine
