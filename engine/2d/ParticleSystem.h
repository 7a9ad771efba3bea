#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/ParticleData.h"
#include "engine/2d/Protocols.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/BlendFunc.h"

namespace engine {

class ParticleBatchNode;
class Texture2D;

// An emitter node: emits particles at a rate with randomised start values,
// moves them once per frame in gravity or radius mode, lets them die, and
// asks its subclass to turn the live particles into geometry.
//
// Random draws come from a seed taken from the C library's rand() at each
// emission, so a fixed srand() makes emission repeatable.
class ParticleSystem : public Node, public TextureProtocol, public PlayableProtocol {
public:
    enum class Mode : int32_t {
        GRAVITY = 0,
        RADIUS = 1,
    };
    // Where particles live once emitted: in the world (free), in the
    // emitter's parent (relative), or moving with the emitter (grouped).
    enum class PositionType : int32_t {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2,
    };
    // A duration that never ends, and a size or radius that keeps its start.
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    ParticleSystem();
    ~ParticleSystem() override;

    // initWithTotalParticles(150).
    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    virtual void updateWithNoTime() { update(0.0f); }

    // Emits `count` particles at once (nothing while paused).
    void addParticles(int count);

    virtual void resetSystem();
    virtual void stopSystem();
    // Playing restarts the emission; stopping ends it and lets the live
    // particles finish.
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }
    virtual bool isActive() const { return isActive_; }
    virtual bool isPaused() const { return paused_; }
    virtual void pauseEmissions() { paused_ = true; }
    virtual void resumeEmissions() { paused_ = false; }

    void setOpacityModifyRGB(bool value) override { opacityModifyRGB_ = value; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

    virtual bool isAutoRemoveOnFinish() const { return isAutoRemoveOnFinish_; }
    virtual void setAutoRemoveOnFinish(bool value) { isAutoRemoveOnFinish_ = value; }

    // Gravity mode.
    virtual const Vec2& getGravity() const { return gravity_; }
    virtual void setGravity(const Vec2& value) { gravity_ = value; }
    virtual float getSpeed() const { return speed_; }
    virtual void setSpeed(float value) { speed_ = value; }
    virtual float getSpeedVar() const { return speedVar_; }
    virtual void setSpeedVar(float value) { speedVar_ = value; }
    virtual float getTangentialAccel() const { return tangentialAccel_; }
    virtual void setTangentialAccel(float value) { tangentialAccel_ = value; }
    virtual float getTangentialAccelVar() const { return tangentialAccelVar_; }
    virtual void setTangentialAccelVar(float value) { tangentialAccelVar_ = value; }
    virtual float getRadialAccel() const { return radialAccel_; }
    virtual void setRadialAccel(float value) { radialAccel_ = value; }
    virtual float getRadialAccelVar() const { return radialAccelVar_; }
    virtual void setRadialAccelVar(float value) { radialAccelVar_ = value; }
    virtual bool getRotationIsDir() const { return rotationIsDir_; }
    virtual void setRotationIsDir(bool value) { rotationIsDir_ = value; }
    // Radius mode.
    virtual float getStartRadius() const { return startRadius_; }
    virtual void setStartRadius(float value) { startRadius_ = value; }
    virtual float getStartRadiusVar() const { return startRadiusVar_; }
    virtual void setStartRadiusVar(float value) { startRadiusVar_ = value; }
    virtual float getEndRadius() const { return endRadius_; }
    virtual void setEndRadius(float value) { endRadius_ = value; }
    virtual float getEndRadiusVar() const { return endRadiusVar_; }
    virtual void setEndRadiusVar(float value) { endRadiusVar_ = value; }
    virtual float getRotatePerSecond() const { return rotatePerSecond_; }
    virtual void setRotatePerSecond(float value) { rotatePerSecond_ = value; }
    virtual float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    virtual void setRotatePerSecondVar(float value) { rotatePerSecondVar_ = value; }

    // Additive blending: (SRC_ALPHA, ONE).
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);

    // No emitter here draws through a shared particle batch, so nothing ever
    // sets one and the pointer stays null; the pair keeps the emitter's
    // interface whole.
    virtual ParticleBatchNode* getBatchNode() const { return batchNode_; }
    virtual void setBatchNode(ParticleBatchNode* batchNode) { batchNode_ = batchNode; }

    virtual int getTotalParticles() const { return totalParticles_; }
    virtual void setTotalParticles(int totalParticles) { totalParticles_ = totalParticles; }

    // The texture is retained. A new texture or blend function brings the
    // blend function and the opacity-modifies-colour flag in line with the
    // texture's premultiplied alpha.
    Texture2D* getTexture() const override { return texture_; }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return blendFunc_; }
    virtual void updateBlendFunc();

    // Plain emitter parameters.
    int getParticleCount() const { return particleCount_; }
    int getAllocatedParticles() const { return allocatedParticles_; }
    float getElapsed() const { return elapsed_; }
    float getEmissionCounter() const { return emitCounter_; }
    float getDuration() const { return duration_; }
    void setDuration(float value) { duration_ = value; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& value) { sourcePosition_ = value; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& value) { posVar_ = value; }
    float getLife() const { return life_; }
    void setLife(float value) { life_ = value; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float value) { lifeVar_ = value; }
    float getAngle() const { return angle_; }
    void setAngle(float value) { angle_ = value; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float value) { angleVar_ = value; }
    Mode getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(Mode mode) { emitterMode_ = mode; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float value) { startSize_ = value; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float value) { startSizeVar_ = value; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float value) { endSize_ = value; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float value) { endSizeVar_ = value; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& value) { startColor_ = value; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& value) { startColorVar_ = value; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& value) { endColor_ = value; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& value) { endColorVar_ = value; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float value) { startSpin_ = value; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float value) { startSpinVar_ = value; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float value) { endSpin_ = value; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float value) { endSpinVar_ = value; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float value) { emissionRate_ = value; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }

    // The particle store, for the subclass that draws it and for tests.
    const ParticleData& getParticleData() const { return particleData_; }
    ParticleData& getParticleData() { return particleData_; }

protected:
    // Turns the live particles into geometry; called at the end of every
    // update.
    virtual void updateParticleQuads() {}
    // Runs after the quads when the node is visible; nothing here.
    virtual void postStep() {}
    // Where the emitter is for its position type.
    Vec2 emitterPosition();

    bool isAutoRemoveOnFinish_ = false;
    float elapsed_ = 0.0f;
    Vec2 gravity_;
    float speed_ = 0.0f;
    float speedVar_ = 0.0f;
    float tangentialAccel_ = 0.0f;
    float tangentialAccelVar_ = 0.0f;
    float radialAccel_ = 0.0f;
    float radialAccelVar_ = 0.0f;
    bool rotationIsDir_ = false;
    float startRadius_ = 0.0f;
    float startRadiusVar_ = 0.0f;
    float endRadius_ = 0.0f;
    float endRadiusVar_ = 0.0f;
    float rotatePerSecond_ = 0.0f;
    float rotatePerSecondVar_ = 0.0f;
    ParticleData particleData_;
    float emitCounter_ = 0.0f;
    int allocatedParticles_ = 0;
    bool isActive_ = true;
    int particleCount_ = 0;
    float duration_ = 0.0f;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float life_ = 0.0f;
    float lifeVar_ = 0.0f;
    float angle_ = 0.0f;
    float angleVar_ = 0.0f;
    Mode emitterMode_ = Mode::GRAVITY;
    float startSize_ = 0.0f;
    float startSizeVar_ = 0.0f;
    float endSize_ = 0.0f;
    float endSizeVar_ = 0.0f;
    Color4F startColor_;
    Color4F startColorVar_;
    Color4F endColor_;
    Color4F endColorVar_;
    float startSpin_ = 0.0f;
    float startSpinVar_ = 0.0f;
    float endSpin_ = 0.0f;
    float endSpinVar_ = 0.0f;
    float emissionRate_ = 0.0f;
    int totalParticles_ = 0;
    Texture2D* texture_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool opacityModifyRGB_ = false;
    PositionType positionType_ = PositionType::FREE;
    bool paused_ = false;
    // Not owned.
    ParticleBatchNode* batchNode_ = nullptr;
};

}  // namespace engine
