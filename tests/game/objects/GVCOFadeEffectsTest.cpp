/*
 * Checks the timing of effects that hold, fade, scale or pulse, by making each from a record and
 * sampling it just before and after the moments when something should change. Calls to run() add
 * up, so each check's time is the sum of the runs before it in its test. The fixture retains what
 * make() returns, which lets a test ask whether an effect has left the scene after it is gone.
 */
#include <gtest/gtest.h>

#include "CommonObjectTestSupport.h"

namespace objects_test {
namespace {

using FadeEffectsTest = CommonObjectTest;

TEST_F(FadeEffectsTest, ADecalHoldsThenFadesAndIsGoneWhenTheFadeEnds) {
    GVCommonObject* decal =
        make({{"key", Value("decal_blood")},
              {"subtype", Value("red")},
              {"multi_frame", Value(ValueMap{{"red", Value("decal_blood_red.png")}})},
              {"delay", Value(2.0f)},
              {"fadeout", Value(1.0f)}});
    ASSERT_NE(decal, nullptr);
    run(1.9f);
    EXPECT_EQ(decal->getOpacity(), 255);
    // At 2.5 s the 1 s fade is half done, near opacity 127; the wide bounds allow for a few frames
    // either way.
    run(0.6f);
    EXPECT_GT(decal->getOpacity(), 50);
    EXPECT_LT(decal->getOpacity(), 200);
    EXPECT_FALSE(removed(decal));
    run(0.55f);
    EXPECT_TRUE(removed(decal));
}

TEST_F(FadeEffectsTest, ADecalWithADelayedAppearanceStartsItsHoldThen) {
    GVCommonObject* decal = make({{"key", Value("decal_hole")},
                                  {"single_frame", Value("decal_blood_dark.png")},
                                  {"delay_appear", Value(0.5f)},
                                  {"delay", Value(1.0f)}});
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("decal_blood_dark.png");
    run(0.4f);
    EXPECT_NE(decal->getSpriteFrame(), frame) << "nothing shows before it appears";
    run(0.2f);
    EXPECT_EQ(decal->getSpriteFrame(), frame);
    // Now at 1.4 s. A hold counted from creation would have ended at 1.0 s; counted from the
    // appearance it ends at 0.5 + 1.0 = 1.5 s.
    run(0.8f);
    EXPECT_FALSE(removed(decal));
    run(0.2f);
    EXPECT_TRUE(removed(decal));
}

// Visible at 1 s, scaling 1.0-1.4 s, fading 1.2-1.8 s; the end counts the
// 0.5 s animation before the longer timeline, so it goes at 2.3 s.
TEST_F(FadeEffectsTest, AScalingEffectEndsAfterItsAnimationAndItsLongerTimeline) {
    // The fade's timeline is 0.2 + 0.6 = 0.8 s against 0.4 s for the scale, so the longer one
    // gives 1.0 + 0.5 + 0.8 = 2.3 s.
    GVCommonObject* effect = make({{"key", Value("fx_scale_fadeout")},
                                   {"delay_to_appear", Value(1.0f)},
                                   {"animations", boomAnimations()},
                                   {"scale", Value(ValueMap{{"delay", Value(0.0f)},
                                                            {"duration", Value(0.4f)},
                                                            {"factor", Value(2.0f)},
                                                            {"factorY", Value(1.0f)}})},
                                   {"fadeout", Value(ValueMap{{"delay", Value(0.2f)},
                                                              {"duration", Value(0.6f)},
                                                              {"final", Value(0)}})}});
    ASSERT_NE(effect, nullptr);
    run(0.95f);
    EXPECT_FALSE(effect->isVisible());
    run(0.5f);  // 1.45 s
    EXPECT_TRUE(effect->isVisible());
    // "factor" drives x here, while "factorY" holds y at 1.
    EXPECT_FLOAT_EQ(effect->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(effect->getScaleY(), 1.0f);
    run(0.4f);  // 1.85 s
    EXPECT_EQ(effect->getOpacity(), 0);
    run(0.4f);  // 2.25 s
    // Faded out since 1.8 s, yet still in the scene until its end time.
    EXPECT_FALSE(removed(effect));
    run(0.1f);
    EXPECT_TRUE(removed(effect));
}

TEST_F(FadeEffectsTest, ScaleStepsOfAListRunFromTheAppearance) {
    const ValueVector steps{
        Value(ValueMap{{"delay", Value(0.0f)}, {"duration", Value(0.2f)}, {"factor", Value(2.0f)}}),
        Value(ValueMap{{"delay", Value(0.3f)}, {"duration", Value(0.2f)}, {"factor", Value(3.0f)}}),
    };
    GVCommonObject* effect = make({{"key", Value("bolt_particle")}, {"scale", Value(steps)}});
    run(0.25f);
    EXPECT_FLOAT_EQ(effect->getScale(), 2.0f) << "the second step waits 0.3 s from the start";
    // At 0.55 s the second step is complete, as it ran from 0.3 s to 0.5 s. Had its delay started
    // after the first step, it would run from 0.5 s to 0.7 s and still be short of 3.
    run(0.3f);
    EXPECT_FLOAT_EQ(effect->getScale(), 3.0f);
    EXPECT_FALSE(removed(effect)) << "the end is the sum of both steps, 0.7 s";
    run(0.2f);
    EXPECT_TRUE(removed(effect));
}

TEST_F(FadeEffectsTest, AFadeLoopPulsesBetweenItsTwoOpacitiesForEver) {
    GVCommonObject* loop = make({{"key", Value("fade_loop")},
                                 {"single_frame", Value("effect_glow.png")},
                                 {"init_opacity", Value(80.7f)},
                                 {"duration_fade_start", Value(0.5f)},
                                 {"opacity_start", Value(255)},
                                 {"delay_mid", Value(0.2f)},
                                 {"duration_fade_mid", Value(0.5f)},
                                 {"opacity_mid", Value(80)},
                                 {"delay_restart", Value(0.2f)}});
    // The fraction is cut off, not rounded: 80.7 gives 80. This is read before a frame has run.
    EXPECT_EQ(loop->getOpacity(), 80);
    // `wasHigh` changes just at the two extremes and keeps its value in between, so a pulse that
    // stays high for many frames counts once. A low counts only after a high, which leaves out the
    // opening 80.
    int highs = 0, lows = 0;
    bool wasHigh = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        run(1.0f / 60.0f);
        const bool high = loop->getOpacity() >= 250;
        const bool low = loop->getOpacity() <= 85;
        if (high && !wasHigh) ++highs;
        if (low && wasHigh) ++lows;
        if (high || low) wasHigh = high;
    }
    // One cycle takes 0.5 + 0.2 + 0.5 + 0.2 = 1.4 s, so 6 s holds four whole ones; asking for
    // three leaves some slack.
    EXPECT_GE(highs, 3);
    EXPECT_GE(lows, 3);
    EXPECT_FALSE(removed(loop));
}

}  // namespace
}  // namespace objects_test
