/*
 * Tests how particles are born, move, age and die in an emitter, mostly by calling update with a
 * chosen time step and reading the particle arrays. The fixture seeds the C random generator
 * before each test and pools its emitters, which then live until the fixture is destroyed. Some
 * tests write particle values straight into the arrays after addParticles, so that the outcome can
 * be worked out by hand. The last ones go through the scheduler and a parent node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

using engine::Color4F;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Vec2;

namespace {

// Clears the current autorelease pool on destruction. As a member of the fixture it runs after the
// test body, so emitters and nodes from the pool stay valid to the end of a test.
struct PoolDrain {
    ~PoolDrain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// An emitter made the way the game makes its own, seeded for repeatable
// draws.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { std::srand(1234); }

    // Returns a pooled emitter that callers must not release. It emits without a time limit and
    // its particles live for 10 seconds, so none dies of age in the short updates unless a test
    // changes that.
    ParticleSystemQuad* emitter(int total) {
        auto* system = new ParticleSystemQuad();
        EXPECT_TRUE(system->initWithTotalParticles(total));
        system->autorelease();
        system->setLife(10.0f);
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        return system;
    }

    PoolDrain drain;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndCarriesTheRemainder) {
    ParticleSystemQuad* system = emitter(700);
    system->setEmissionRate(10.0f);
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 2);
    // The counter holds seconds. At 10 per second a particle costs 0.1 s, so 0.25 s pays for two
    // and leaves 0.05 s. The next 0.06 s makes 0.11 s, enough for the third.
    EXPECT_NEAR(system->getEmissionCounter(), 0.05f, 1e-6f);
    system->update(0.06f);
    EXPECT_EQ(system->getParticleCount(), 3);
}

TEST_F(ParticleSystemTest, AFullEmitterBuildsNoBurst) {
    ParticleSystemQuad* system = emitter(5);
    system->setEmissionRate(100.0f);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // Five particles at 0.01 s each use up 0.05 s of the second. While the store is full the
    // counter does not grow, so it is still 0.95 after another second, not 1.95.
    EXPECT_NEAR(system->getEmissionCounter(), 0.95f, 1e-6f);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5);
    EXPECT_NEAR(system->getEmissionCounter(), 0.95f, 1e-6f);
}

TEST_F(ParticleSystemTest, AFiniteDurationEndsEmission) {
    ParticleSystemQuad* system = emitter(100);
    system->setEmissionRate(10.0f);
    system->setDuration(2.0f);
    system->setSpeed(10.0f);
    // Three steps make 2.25 s, past the duration of 2, yet the elapsed time reads exactly 2
    // afterwards.
    for (int i = 0; i < 3; ++i) system->update(0.75f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 2.0f);
    const int count = system->getParticleCount();
    EXPECT_GT(count, 0);
    const float x = system->getParticleData().posx[0];
    const float y = system->getParticleData().posy[0];
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), count);
    // The direction is not set here, so movement along either axis counts.
    EXPECT_TRUE(system->getParticleData().posx[0] != x || system->getParticleData().posy[0] != y);
}

TEST_F(ParticleSystemTest, DeadParticlesMakeRoomFromTheEnd) {
    ParticleSystemQuad* system = emitter(10);
    system->addParticles(4);
    ASSERT_EQ(system->getParticleCount(), 4);
    auto& data = system->getParticleData();
    // The last two have less life than the step of 0.1 s, so they die in it while the first two
    // stay in their slots.
    const float lives[] = {5.0f, 5.0f, 0.01f, 0.01f};
    for (int i = 0; i < 4; ++i) {
        data.timeToLive[i] = lives[i];
        data.posx[i] = static_cast<float>(i);
        data.dirX[i] = 0.0f;
        data.dirY[i] = 0.0f;
    }
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 2);
    EXPECT_EQ(data.posx[0], 0.0f);
    EXPECT_EQ(data.posx[1], 1.0f);

    // A dead particle in the middle takes the last live one's place.
    system->addParticles(3);
    // Marks each particle with its slot number, so that a move between slots can be seen.
    for (int i = 0; i < 5; ++i) data.posx[i] = static_cast<float>(i);
    // A remaining life of 0 already counts as dead, even in a step of no time. Particle 4 is then
    // copied into slot 1 and the count drops to 4.
    data.timeToLive[1] = 0.0f;
    data.timeToLive[0] = data.timeToLive[2] = data.timeToLive[3] = data.timeToLive[4] = 5.0f;
    system->update(0.0f);
    ASSERT_EQ(system->getParticleCount(), 4);
    EXPECT_EQ(data.posx[1], 4.0f);
}

TEST_F(ParticleSystemTest, KeepsStartSizeAndRadiusWhenAsked) {
    ParticleSystemQuad* gravity = emitter(20);
    gravity->setStartSize(8.0f);
    gravity->setStartSizeVar(4.0f);
    gravity->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    gravity->addParticles(20);
    // A copy, because update writes to the same array.
    std::vector<float> sizes(gravity->getParticleData().size, gravity->getParticleData().size + 20);
    gravity->update(1.0f);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gravity->getParticleData().size[i], sizes[i]);

    ParticleSystemQuad* radius = emitter(20);
    radius->setEmitterMode(ParticleSystem::Mode::RADIUS);
    radius->setStartRadius(30.0f);
    radius->setStartRadiusVar(10.0f);
    radius->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    radius->setRotatePerSecond(90.0f);
    radius->addParticles(20);
    const auto& data = radius->getParticleData();
    std::vector<float> radii(data.radius, data.radius + 20);
    radius->update(1.0f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(data.radius[i], radii[i]);
        // Each particle circles the emitter, so its distance from the origin equals its radius
        // whatever its angle.
        EXPECT_NEAR(std::hypot(data.posx[i], data.posy[i]), std::fabs(radii[i]), 1e-3f);
    }
}

TEST_F(ParticleSystemTest, ClampsColoursAtBirth) {
    ParticleSystemQuad* system = emitter(50);
    system->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    // The draws range from 0.5 - 5 = -4.5 to 5.5, mostly outside 0 to 1. With 200 channels drawn,
    // both limits are reached.
    system->setStartColorVar(Color4F(5.0f, 5.0f, 5.0f, 5.0f));
    system->addParticles(50);
    const auto& data = system->getParticleData();
    bool sawZero = false;
    bool sawOne = false;
    for (int i = 0; i < 50; ++i) {
        for (float c : {data.colorR[i], data.colorG[i], data.colorB[i], data.colorA[i]}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LE(c, 1.0f);
            sawZero |= c == 0.0f;
            sawOne |= c == 1.0f;
        }
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST_F(ParticleSystemTest, PausedEmissionsLetParticlesLiveOn) {
    ParticleSystemQuad* system = emitter(50);
    system->setEmissionRate(10.0f);
    system->setSpeed(10.0f);
    system->update(0.5f);
    const int count = system->getParticleCount();
    ASSERT_GT(count, 0);
    system->pauseEmissions();
    EXPECT_TRUE(system->isPaused());
    const float x = system->getParticleData().posx[0];
    // Half a second at 10 per second would add five particles if the emitter were not paused; the
    // ones alive still move.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), count);
    EXPECT_NE(system->getParticleData().posx[0], x);
    // A pause also blocks particles added by hand, until emissions are resumed.
    system->addParticles(3);
    EXPECT_EQ(system->getParticleCount(), count);
    system->resumeEmissions();
    system->addParticles(3);
    EXPECT_EQ(system->getParticleCount(), count + 3);
}

TEST_F(ParticleSystemTest, NeverEmitsPastItsStore) {
    ParticleSystemQuad* system = emitter(4);
    system->addParticles(10);
    EXPECT_EQ(system->getParticleCount(), 4);
    // A negative count is ignored; it does not remove particles.
    system->addParticles(-3);
    EXPECT_EQ(system->getParticleCount(), 4);
    // A negative rate takes nothing away.
    ParticleSystemQuad* negative = emitter(4);
    negative->setEmissionRate(-10.0f);
    negative->update(1.0f);
    EXPECT_EQ(negative->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ResetKillsAndRestarts) {
    ParticleSystemQuad* system = emitter(20);
    system->setEmissionRate(10.0f);
    system->setDuration(0.5f);
    // Runs past the duration of 0.5 s, so the emitter has stopped but still has living particles
    // for the reset to kill.
    system->update(1.0f);
    ASSERT_FALSE(system->isActive());
    ASSERT_GT(system->getParticleCount(), 0);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 0.0f);
    // With no rate the following update cannot replace the killed particles, so the count shows
    // the reset alone.
    system->setEmissionRate(0.0f);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, MovesParticlesInGravityMode) {
    ParticleSystemQuad* system = emitter(1);
    system->setGravity(Vec2(0, -10));
    system->addParticles(1);
    auto& data = system->getParticleData();
    // Away from the start along x: radial is (1, 0), tangential (0, 1).
    data.posx[0] = 2.0f;
    data.posy[0] = 0.0f;
    data.dirX[0] = 1.0f;
    data.dirY[0] = 0.0f;
    data.radialAccel[0] = 4.0f;
    data.tangentialAccel[0] = 3.0f;
    data.timeToLive[0] = 5.0f;
    system->update(0.5f);
    // Direction first, then position with the new direction.
    EXPECT_FLOAT_EQ(data.dirX[0], 1.0f + 4.0f * 0.5f);
    EXPECT_FLOAT_EQ(data.dirY[0], (3.0f - 10.0f) * 0.5f);
    EXPECT_FLOAT_EQ(data.posx[0], 2.0f + 3.0f * 0.5f);
    EXPECT_FLOAT_EQ(data.posy[0], -3.5f * 0.5f);
}

TEST_F(ParticleSystemTest, RepeatsItselfForTheSameSeed) {
    const auto emitOnce = [this] {
        // Seeds again on each call, so that both runs start from the same point in the random
        // sequence.
        std::srand(77);
        ParticleSystemQuad* system = emitter(8);
        system->setLife(3.0f);
        system->setLifeVar(1.0f);
        system->setAngleVar(180.0f);
        system->setSpeed(20.0f);
        system->setSpeedVar(5.0f);
        system->addParticles(8);
        const auto& data = system->getParticleData();
        return std::vector<float>(data.timeToLive, data.timeToLive + 8);
    };
    const std::vector<float> first = emitOnce();
    EXPECT_EQ(emitOnce(), first);
    for (float life : first) {
        // Life is 3 with a variance of 1, so from 2 up to but not including 4.
        EXPECT_GE(life, 2.0f);
        EXPECT_LT(life, 4.0f);
    }
}

TEST_F(ParticleSystemTest, EveryEmissionTakesOneSeedEvenOfNoParticles) {
    std::srand(5);
    std::rand();
    // The second number of the sequence for seed 5. If an update draws exactly one number, the
    // next call to rand after it returns this one.
    const int second = std::rand();
    ParticleSystemQuad* system = emitter(8);
    system->setEmissionRate(10.0f);

    // Seeded after the emitter is made, so that draws during its setup cannot shift the sequence.
    std::srand(5);
    system->update(0.01f);  // a tenth of a particle: none emitted
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(std::rand(), second);

    // Paused, it emits nothing and draws nothing.
    std::srand(5);
    system->pauseEmissions();
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Nothing was drawn while paused, so this is the first number of the sequence, not the second.
    EXPECT_NE(std::rand(), second);
    EXPECT_EQ(system->getBatchNode(), nullptr);
}

TEST_F(ParticleSystemTest, RunsOnlyWhileInTheRunningTree) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    ParticleSystemQuad* system = emitter(100);
    system->setEmissionRate(10.0f);
    // Called directly in place of a running scene; entering is what gets the emitter its updates
    // from the scheduler.
    system->onEnter();
    scheduler->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 2);
    system->onExit();
    scheduler->update(0.25f);
    // Had it stayed scheduled, half a second in total at 10 per second would have made five.
    EXPECT_EQ(system->getParticleCount(), 2);
}

TEST_F(ParticleSystemTest, LeavesItsParentWhenTheLastParticleDies) {
    engine::Node* parent = engine::Node::create();
    ParticleSystemQuad* system = emitter(10);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    system->setLife(1.0f);
    system->addParticles(3);
    // Emission has to end first, so that no newborn keeps the emitter in its parent.
    system->stopSystem();
    system->update(0.5f);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    system->update(1.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The emitter can still be read after leaving its parent, because the pool holds a reference
    // to it.
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornInTheWorld) {
    engine::Node* parent = engine::Node::create();
    ParticleSystemQuad* system = emitter(2);
    parent->addChild(system);
    system->setPosition(Vec2(100, 0));
    system->setStartSize(2.0f);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->addParticles(1);
    system->getParticleData().dirX[0] = 0.0f;
    system->getParticleData().dirY[0] = 0.0f;
    system->update(0.0f);
    // Copied by value, because the next update rewrites the quads.
    const engine::Vec3 before = system->getQuads()[0].bl.vertices;
    // The emitter moves 50 points right in the world; in its own space the
    // particle moves 50 points left.
    parent->setPosition(Vec2(50, 0));
    system->update(0.0f);
    const engine::Vec3 after = system->getQuads()[0].bl.vertices;
    EXPECT_NEAR(after.x, before.x - 50.0f, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

}  // namespace
