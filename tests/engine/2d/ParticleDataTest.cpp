/*
 * Checks the particle store through its public float arrays: one test gives every listed array its
 * own value and copies one particle over another, the other follows a store through a failed init
 * and a swap. Both walk the arrays through one helper list, so an array left off that list goes
 * unchecked here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/ParticleData.h"

namespace {

// Every attribute array of a store, so that a test can cover them all.
std::vector<float*> attributes(const engine::ParticleData& d) {
    return {d.posx,
            d.posy,
            d.startPosX,
            d.startPosY,
            d.colorR,
            d.colorG,
            d.colorB,
            d.colorA,
            d.deltaColorR,
            d.deltaColorG,
            d.deltaColorB,
            d.deltaColorA,
            d.size,
            d.deltaSize,
            d.rotation,
            d.deltaRotation,
            d.timeToLive,
            d.dirX,
            d.dirY,
            d.radialAccel,
            d.tangentialAccel,
            d.angle,
            d.degreesPerSecond,
            d.radius,
            d.deltaRadius};
}

TEST(ParticleDataTest, HoldsZeroedSeparateArraysAndCopiesWholeParticles) {
    engine::ParticleData data;
    ASSERT_TRUE(data.init(3));
    EXPECT_EQ(data.getMaxCount(), 3);
    float value = 1.0f;
    for (float* array : attributes(data)) {
        ASSERT_NE(array, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(array[i], 0.0f);
        // The last slot gets 1 in posx, 2 in posy and so on up to 25 in deltaRadius, so a copy
        // between the wrong arrays would show.
        array[2] = value;
        value += 1.0f;
    }
    // Target first, source second; slot 1 has to stay zero.
    data.copyParticle(0, 2);
    value = 1.0f;
    for (float* array : attributes(data)) {
        EXPECT_EQ(array[0], value);
        EXPECT_EQ(array[1], 0.0f);
        value += 1.0f;
    }
}

TEST(ParticleDataTest, FailedInitLeavesNothingAndSwapHandsOver) {
    engine::ParticleData data;
    ASSERT_TRUE(data.init(2));
    // The store already holds two particles here, so the failure has to drop the old arrays too.
    EXPECT_FALSE(data.init(-1));
    EXPECT_EQ(data.getMaxCount(), 0);
    for (float* array : attributes(data)) EXPECT_EQ(array, nullptr);

    engine::ParticleData other;
    ASSERT_TRUE(other.init(4));
    other.timeToLive[3] = 7.0f;
    data.swap(other);
    EXPECT_EQ(data.getMaxCount(), 4);
    EXPECT_EQ(data.timeToLive[3], 7.0f);
    EXPECT_EQ(other.getMaxCount(), 0);
    EXPECT_EQ(other.timeToLive, nullptr);
}

}  // namespace
