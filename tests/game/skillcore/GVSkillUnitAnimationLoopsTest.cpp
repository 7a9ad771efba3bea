/*
 * Casts skills built from small records and checks when their looping animations act, move on and
 * finish. Each test makes a skill, starts it, advances simulated time with runFor, then compares
 * the logged times of "action" and "finish" and the skill's own counters with sums of the
 * animation lengths. Loops that end by count, by duration, by a lost target and by a reported
 * projectile are covered. The clock and log belong to the fixture, so a test that casts again has
 * to allow for what the earlier cast left in them.
 */
#include "AnimatedSkillTestSupport.h"

namespace animated_skill_test {
namespace {

using LoopTest = AnimatedSkillTest;

// The loop animation is 0.2 s long, the end animation 0.2 s, the cast 0.4 s.
TEST_F(LoopTest, CountedLoopsRunOneActionEachThenTheEnd) {
    const ValueMap loops{{"loop_time", Value(3)}, {"animation_loop", Value("loop")}};
    // emplace keeps a key that is already present, so a case's own value would win over the shared
    // loop keys.
    const auto with = [&loops](ValueMap extra) {
        for (const auto& [key, value] : loops) extra.emplace(key, value);
        return extra;
    };
    // Expected times are sums of the lengths above. After a start animation the first action falls
    // at 0.4 + 0.05 = 0.45 s, and the finish at 0.4 + 3 * 0.2 + 0.2 = 1.2 s.
    const struct {
        const char* what;
        ValueMap record;
        std::vector<float> actions;
        float finish;
    } cases[] = {
        {"seconds",
         with({{"action_time", Value(0.05f)}, {"animation_end", Value("end")}}),
         {0.05f, 0.25f, 0.45f},
         0.8f},
        {"frames",
         with({{"action_frame", Value(1)}, {"animation_end", Value("end")}}),
         {0.1f, 0.3f, 0.5f},
         0.8f},
        {"no end animation: finish at once",
         with({{"action_time", Value(0.05f)}}),
         {0.05f, 0.25f, 0.45f},
         0.6f},
        {"after a start animation",
         with({{"animation_start", Value("cast")},
               {"action_time", Value(0.05f)},
               {"animation_end", Value("end")}}),
         {0.45f, 0.65f, 0.85f},
         1.2f},
        {"no loops: the start animation, then the end without an action",
         {{"loop_time", Value(0)},
          {"animation_loop", Value("loop")},
          {"animation_start", Value("cast")},
          {"action_time", Value(0.05f)},
          {"animation_end", Value("end")}},
         {},
         0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Expected times count from the start of the cast, so the log and the clock both restart
        // for each case.
        log.clear();
        now = 0.0f;
        AnimatedSkill* s = skill(c.record);
        s->start();
        // Longer than the slowest case, which finishes at 1.2 s.
        runFor(1.5f);
        // Checked fatally, so that the loop below looks up only actions that took place.
        ASSERT_EQ(s->actions, static_cast<int>(c.actions.size()));
        for (size_t i = 0; i < c.actions.size(); ++i) {
            EXPECT_NEAR(timeOf("action", int(i)), c.actions[i], 0.05f) << i;
        }
        ASSERT_EQ(s->finishes, 1);
        EXPECT_NEAR(timeOf("finish"), c.finish, 0.05f);
        EXPECT_EQ(owner->getActiveSkill(), nullptr);
    }
}

TEST_F(LoopTest, LostTargetEndsTheCountedLoopsEarly) {
    AnimatedSkill* s = skill({{"loop_time", Value(3)},
                              {"animation_loop", Value("loop")},
                              {"action_time", Value(0.05f)},
                              {"animation_end", Value("end")},
                              {"loop_end_on_lost_target", Value(true)}});
    // The second action retargets and finds nothing on the empty stage.
    s->onAction = [](AnimatedSkill* self) {
        // The second action comes at 0.2 + 0.05 = 0.25 s, inside the second loop. That loop still
        // plays out to 0.4 s, and the end animation brings the finish to 0.6 s instead of 0.8 s.
        if (self->actions == 2) self->retarget();
    };
    s->start();
    runFor(0.3f);
    EXPECT_EQ(s->actions, 2);
    EXPECT_TRUE(s->isTargetLost());
    runFor(1.0f);
    EXPECT_EQ(s->actions, 2) << "the third loop never played";
    EXPECT_NEAR(timeOf("finish"), 0.6f, 0.05f);
    // The lost-target state does not outlast the cast.
    EXPECT_FALSE(s->isTargetLost());
}

TEST_F(LoopTest, TimedLoopEndsAfterItsDurationUnlessItsEndIsStopped) {
    const ValueMap record{{"loop_duration", Value(2)},
                          {"single_frame_loop", Value(true)},
                          {"animation_loop", Value("loop")},
                          {"animation_end", Value("end")},
                          {"action_time", Value(0.1f)}};
    AnimatedSkill* s = skill(record);
    s->start();
    runFor(3.0f);
    EXPECT_NEAR(timeOf("action"), 0.1f, 0.05f);
    EXPECT_NEAR(timeOf("finish"), 2.2f, 0.05f) << "the end animation played after 2 s";

    log.clear();
    s->start();
    runFor(0.5f);
    // The end of the timed loop is a tagged action on the owner. Stopped at 0.5 s, before the 2 s
    // are up, it never fires, and the skill stays the owner's active one.
    owner->stopActionByTag(GVSkillUnitAnimation::kTimedLoopEndTag);
    runFor(3.0f);
    // The counter carries over from the first cast, so 1 means the second added nothing.
    EXPECT_EQ(s->finishes, 1) << "only the first cast finished";
    EXPECT_EQ(owner->getActiveSkill(), s);
}

TEST_F(LoopTest, IdleCastFinishesWithoutAnEndAnimation) {
    AnimatedSkill* s = skill({{"use_idle_animation", Value(true)},
                              {"loop_duration", Value(1)},
                              {"action_time", Value(0.3f)},
                              {"animation_end", Value("end")}});
    s->start();
    runFor(1.5f);
    EXPECT_NEAR(timeOf("action"), 0.3f, 0.05f);
    // The record names an end animation, yet the finish comes at 1.0 s, not at 1.2 s.
    EXPECT_NEAR(timeOf("finish"), 1.0f, 0.05f);
}

TEST_F(LoopTest, ReportedProjectileEndsTheWaitingLoopAfterItsDelay) {
    AnimatedSkill* s = skill({{"on_loop_waiting", Value(true)},
                              {"animation_start", Value("cast")},
                              {"action_time", Value(0.1f)},
                              {"animation_loop", Value("loop")},
                              {"animation_end", Value("end")},
                              {"delay_to_end", Value(0.5f)}});
    s->start();
    runFor(2.0f);
    EXPECT_EQ(s->actions, 1);
    EXPECT_EQ(s->finishes, 0) << "the loop waits without end";

    // Reported at 2.0 s: the delay runs to 2.5 s and the end animation to 2.7 s, so the checks at
    // 2.4 s and 2.9 s fall on either side.
    s->receiveProyectil(nullptr);
    runFor(0.4f);
    EXPECT_EQ(s->finishes, 0);
    runFor(0.5f);
    EXPECT_EQ(s->finishes, 1);
    EXPECT_NEAR(timeOf("finish"), 2.7f, 0.05f) << "half a second, then the end animation";

    s->receiveProyectil(nullptr);
    runFor(1.0f);
    EXPECT_EQ(s->finishes, 1) << "a report after the cast does nothing";
}

TEST_F(LoopTest, ReportedProjectileUsesTheAngleEntrysEnd) {
    // Only the entry names animations; the record itself has no end animation to fall back on.
    const ValueMap angles{{"lateral", Value(ValueMap{{"animation_start", Value("cast")},
                                                     {"animation_loop", Value("loop")},
                                                     {"animation_end", Value("end")}})}};
    AnimatedSkill* s = skill({{"angle_animation", Value(angles)},
                              {"on_loop_waiting", Value(true)},
                              {"use_facing_angle", Value(true)}});
    s->start();
    // Past the 0.4 s start animation, so the report arrives during the loop. With no delay in the
    // record the end runs from 0.5 s to 0.7 s, between the checks at 0.6 s and 0.8 s.
    runFor(0.5f);
    s->receiveProyectil(nullptr);
    runFor(0.1f);
    EXPECT_EQ(s->finishes, 0) << "the entry's end animation plays first";
    runFor(0.2f);
    EXPECT_EQ(s->finishes, 1);
}

}  // namespace
}  // namespace animated_skill_test
