/*
 * Checks two short-lived effects: a word that pops up tilted, and a puff of smoke that fades step
 * by step. Words are timed in seconds with run(), whereas the puff is first stepped by hand and
 * then driven by the scene. Because tilt and fading vary at random, those tests repeat and check
 * bounds instead of exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "CommonObjectTestSupport.h"
#include "engine/text/Label.h"
#include "game/objects/GVCOPopAndSmoke.h"

namespace objects_test {
namespace {

using PopAndSmokeTest = CommonObjectTest;

ValueMap popRecord() {
    return ValueMap{{"key", Value("pop")},
                    {"text", Value(ValueVector{Value("POP_MELEE_1"), Value("POP_MELEE_2")})},
                    {"color_inside", Value(ValueVector{Value(255), Value(236), Value(140)})},
                    {"color_outside", Value(ValueVector{Value(90), Value(30), Value(10)})},
                    {"y_adjust", Value(6)}};
}

// Returns the first direct child that is a label, or nullptr; deeper descendants are not searched.
engine::Label* labelOf(engine::Node* pop) {
    for (engine::Node* child : pop->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
}

TEST_F(PopAndSmokeTest, APopShowsOneOfItsWordsAndLivesOnePointZeroFiveSeconds) {
    GVCommonObject* pop = make(popRecord());
    ASSERT_NE(pop, nullptr);
    // The record's "y_adjust" of 6 is added to a placing height of 100.
    EXPECT_FLOAT_EQ(pop->getPositionY(), 106.0f);
    engine::Label* label = labelOf(pop);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getString() == GVUtils::getLocalizedString("POP_MELEE_1") ||
                label->getString() == GVUtils::getLocalizedString("POP_MELEE_2"))
        << label->getString();
    run(1.0f);
    EXPECT_FALSE(removed(pop));
    run(0.1f);
    EXPECT_TRUE(removed(pop));
}

TEST_F(PopAndSmokeTest, APopTiltsByAWholeNumberOfDegreesUpToTwentyOneEitherWay) {
    std::set<int> tilts;
    for (int i = 0; i < 60; ++i) {
        GVCommonObject* pop = make(popRecord());
        const float tilt = pop->getRotation();
        EXPECT_EQ(tilt, std::round(tilt));
        EXPECT_LE(std::abs(tilt), 21.0f);
        tilts.insert(static_cast<int>(tilt));
    }
    // The set is sorted, so its first entry is the strongest tilt one way and its last the
    // strongest the other way.
    EXPECT_TRUE(*tilts.begin() < 0 && *tilts.rbegin() > 0) << "both ways";
}

// One step of the puff is one call of its update, whatever the frame rate.
TEST_F(PopAndSmokeTest, ASmokeFadesByStepsUntilItIsFaint) {
    struct Case {
        const char* name;
        int opacity;
        int fewest, most;
    };
    for (const Case& c : {Case{"faint at once", 50, 1, 1}, Case{"full", 255, 12, 34}}) {
        SCOPED_TRACE(c.name);
        // The number of steps differs from puff to puff, so each case is tried 20 times.
        for (int i = 0; i < 20; ++i) {
            GVCommonObject* smoke = make({{"key", Value("smoke")},
                                          {"single_frame", Value("smoke_puff.png")},
                                          {"opacity", Value(c.opacity)}});
            ASSERT_NE(smoke, nullptr);
            const float scale = smoke->getScaleX();
            int steps = 0;
            // The limit of 100 ends the loop even if the puff is never removed.
            while (!removed(smoke) && steps < 100) {
                smoke->update(0.5f);  // dt plays no part
                ++steps;
            }
            EXPECT_GE(steps, c.fewest);
            EXPECT_LE(steps, c.most);
            if (c.opacity == 255) { EXPECT_GT(smoke->getScaleX(), scale); }
        }
    }
}

TEST_F(PopAndSmokeTest, ASmokeIsTickedByTheScenesFixedSteps) {
    // Each frame passed below is 0.0001 s longer than two steps, so rounding cannot lose a step;
    // over 18 frames that adds 0.0018 s, too little for an extra one.
    GVCommonObject* smoke =
        make({{"key", Value("smoke")}, {"single_frame", Value("smoke_puff.png")}});
    // Frames of twice the step: two steps each, 36 in all.
    for (int frame = 0; frame < 18; ++frame) scene->update(2.0f / 60.0f + 1e-4f);
    // The 36 steps exceed the 34 that a puff of full opacity takes at most.
    EXPECT_TRUE(removed(smoke));
}

}  // namespace
}  // namespace objects_test
