/*
 * Fires the gatling skill through a spy that notes each shot with its frame, target, projectile
 * record and bonus. One test follows a stream of single shots step by step, comparing the shot
 * frames and the number of sounds played, then kills the target to see the stream stop. Another
 * puts two enemies in reach and checks how the projectile amount decides the number of shots. The
 * stage, the frame counter and the sound list come from the shared fixture, so the order of
 * casting and stepping matters.
 */
#include <gtest/gtest.h>

#include "SpecialRangedTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/SkillHeroBladeRatGatling.h"

namespace ranged_test {
namespace {

using Gatling = Spy<SkillHeroBladeRatGatling>;

class GatlingTest : public SpecialRangedTest {
protected:
    // The key is written last and replaces one passed in by a test.
    Gatling* gatling(ValueMap extra) {
        extra["key"] = "bladerat_gatling";
        return spy<SkillHeroBladeRatGatling>(std::move(extra));
    }
    static ValueMap stream() {
        // The cast holds its loop until the stream ends it.
        return {{"animation_start", Value("shoot")},
                {"animation_loop", Value("shoot")},
                {"on_loop_waiting", Value(true)},
                {"extra_proyectiles", Value(ValueVector{Value(0.1f), Value(0.2f)})},
                {"hit_only_first_proyectile", Value(true)},
                {"gatling_sound", Value("gatling")},
                {"gatling_sound_bullets", Value(3)},
                {"proyectile", Value(arrow({{"hit", Value(ValueMap{{"x", Value(1)}})}}))}};
    }
    // Counts since the start of the test, so the value only grows while nobody clears the list.
    int gatlingSounds() const {
        return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), "gatling"));
    }
};

TEST_F(GatlingTest, RegistryBuildsTheGatling) {
    ValueMap record = rangedRecord({{"key", Value("bladerat_gatling")}});
    GVSkill* skill = GVSkillFactory::getInstance()->create(shooter, record);
    EXPECT_NE(dynamic_cast<SkillHeroBladeRatGatling*>(skill), nullptr);
}

TEST_F(GatlingTest, StreamCyclesItsDelaysSoundsEveryThirdShotAndEndsWithItsTarget) {
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    Gatling* skill = gatling(stream());
    ASSERT_TRUE(cast(skill));
    // The first entry belongs to the shot that leaves with the cast itself. Each later shot adds
    // one entry, which keeps this list in step with skill->shots.
    std::vector<int> soundsAtShot{gatlingSounds()};
    // The frame limit ends the loop if the stream dries up. Nine shots need about 72 frames, so
    // 120 leaves room.
    while (skill->shots.size() < 9 && frames < 120) {
        const size_t before = skill->shots.size();
        step();
        if (skill->shots.size() > before) soundsAtShot.push_back(gatlingSounds());
    }
    ASSERT_EQ(skill->shots.size(), 9u) << "the stream keeps going while its target holds";

    // At 60 frames a second the delays of 0.1 and 0.2 s are 6 and 12 frames, used in turn: 0, 6,
    // 18, 24, 36 and so on.
    const int expected[] = {0, 6, 18, 24, 36, 42, 54, 60, 72};  // 0, 0.1, 0.3, 0.4, 0.6 s...
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(skill->shots[i].frame, expected[i], 1) << "shot " << i;
        EXPECT_EQ(skill->shots[i].unit, enemy);
        const Value& hit = skill->shots[i].record["hit"];
        // A missing hit and an empty one both count as no hit. The type is tested first, so the
        // map is read only when there is one.
        const bool hits = hit.getType() == Value::Type::MAP && !hit.asValueMap().empty();
        EXPECT_EQ(hits, i == 0) << "only the stream's first shot carries its hit; shot " << i;
        // The sound goes with shots 3, 6 and 9.
        EXPECT_EQ(soundsAtShot[i], static_cast<int>((i + 1) / 3)) << "after shot " << i + 1;
    }

    enemy->die(true, true, true, true);
    // Longer than the 0.2 s delay, so a shot still scheduled at the death would have been fired
    // and counted.
    stepFor(0.5f);
    EXPECT_EQ(skill->shots.size(), 9u) << "a dead target ends the stream";
    EXPECT_NE(shooter->getActiveSkill(), skill);
    EXPECT_EQ(skill->getShotsFired(), 0);
    EXPECT_EQ(shooter->getActionByTag(SkillHeroBladeRatGatling::kNextShotTag), nullptr);
}

// Two enemies are in reach, below the maximum of three. Five projectiles with shared damage give
// two shots with a bonus of 1. A single projectile without sharing gives no shot, and the bonus
// loop then has nothing to check.
TEST_F(GatlingTest, SeveralTargetsShareOrSkipTheAmount) {
    struct Case {
        bool distribute;
        int amount;
        size_t shots;
        float bonus;
    };
    for (const Case& c : {Case{true, 5, 2, 1.0f}, Case{false, 1, 0, 0.0f}}) {
        // Clears what the previous case left on the top layer. The enemies are taken out at the
        // end of the loop, so each case meets only its own two.
        top->removeAllChildren();
        GVUnit* a = enemyAt(Vec2(380, 300));
        GVUnit* b = enemyAt(Vec2(390, 300));
        Gatling* skill = gatling({{"max_targets", Value(3)},
                                  {"proyectiles_amount", Value(c.amount)},
                                  {"distribute_damage", Value(c.distribute)}});
        ASSERT_TRUE(cast(skill));
        ASSERT_EQ(skill->shots.size(), c.shots) << "amount " << c.amount;
        for (const auto& shot : skill->shots) EXPECT_FLOAT_EQ(shot.bonus, c.bonus);
        layer->removeUnit(a);
        layer->removeUnit(b);
    }
}

}  // namespace
}  // namespace ranged_test
