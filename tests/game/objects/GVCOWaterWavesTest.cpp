/*
 * Checks which of the seven waves shows at a given moment, and which records the factory turns
 * down. A helper builds the record, another reads the visible indices back, and the tests step a
 * 60-frames-per-second clock between the two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimatedAreaTestSupport.h"
#include "game/objects/GVCOWaterWaves.h"

namespace objects_test {
namespace {

using WaterWavesTest = AnimatedAreaTest;

ValueMap waves(ValueMap keys = {}) {
    // Assigned, not emplaced, so these two keys win over anything the caller passed.
    keys["key"] = "water_waves";
    keys["animations"] = BoomAnimation::animations();
    return keys;
}

// The waves showing now, by index.
std::vector<int> showing(GVCOWaterWaves* object) {
    std::vector<int> visible;
    // The result is compared as a whole vector, so a second wave showing at the same time fails
    // the test too.
    for (size_t i = 0; i < object->getWaves().size(); ++i) {
        if (object->getWaves()[i]->isVisible()) visible.push_back(static_cast<int>(i));
    }
    return visible;
}

// From wave 5: 5, 6, 0, 1, 2, 3, 4 at 1.5 s steps, each showing while its
// 0.5 s "run" plays, and the pass again 11 s after it began.
TEST_F(WaterWavesTest, WavesPlayInTurnFromTheStartWaveAndThePassRepeats) {
    auto* object =
        static_cast<GVCOWaterWaves*>(place(waves({{"wave_start_index", Value(5)}}), Vec2::ZERO));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getWaves().size(), 7u);
    EXPECT_EQ(object->getWaves()[0]->getPosition(), Vec2(529, 736));
    EXPECT_FLOAT_EQ(object->getWaves()[6]->getRotation(), -65.0f);
    EXPECT_TRUE(showing(object).empty());
    const std::vector<int> order = {5, 6, 0, 1, 2, 3, 4};
    for (const float pass : {0.0f, 11.0f}) {
        for (size_t k = 0; k < order.size(); ++k) {
            // A quarter second into the wave, half-way through its run. In the second pass k = 2
            // gives 11 + 3 + 0.25 = 14.25 s, when wave 0 shows.
            const float due = pass + 1.5f * static_cast<float>(k) + 0.25f;
            // Runs up to an absolute time, so frame rounding does not add up over the 14 checks.
            run(due - static_cast<float>(clock) / 60.0f);
            EXPECT_EQ(showing(object), std::vector<int>{order[k]}) << "at " << due << " s";
            run(0.5f);
            EXPECT_TRUE(showing(object).empty()) << "after " << due << " s";
        }
    }
}

TEST_F(WaterWavesTest, DataWithoutWavesToPlayIsRefused) {
    // With seven waves the indices are 0 to 6, so 7 and -1 lie just outside; the third record has
    // no animations.
    for (const ValueMap& record :
         {waves({{"wave_start_index", Value(7)}}), waves({{"wave_start_index", Value(-1)}}),
          ValueMap{{"key", Value("water_waves")}}}) {
        EXPECT_EQ(GVCommonObjectFactory::getInstance()->createObject(record, Vec2::ZERO, nullptr,
                                                                     nullptr),
                  nullptr);
    }
}

}  // namespace
}  // namespace objects_test
