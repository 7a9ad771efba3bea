// The rubble thing's petrified revive and the recycler that consumes the
// rubble.
#include <algorithm>

#include "BossTestSupport.h"
#include "game/skills/special/SkillRubbleThing.h"

namespace boss_test {
namespace {

// Tests place rubble and recycler by node number on path 0, for instance 20 and 23, so that the
// consume's range covers both. The usual order is to create the units, `kill` the rubble so that
// it turns to stone, then call `startConsume`; before that `kill` the consume has no target and
// refuses to start.
class RubbleTest : public BossTest {
protected:
    static constexpr float kWait = 2.0f;  // the rubble's petrified wait

    // A rubble unit on `node` of path 0 whose deaths turn it to rubble of
    // 30 health for `kWait` seconds.
    GVUnit* rubbleAt(int node, ValueMap revive = {}) {
        // These three keys are written after the caller's map is taken over, so `revive` can add
        // keys such as "deaths_counts" but cannot change the 30 health, the animation or the wait.
        revive["petrified_health"] = 30;
        revive["animation_loop"] = "petrified";
        revive["loop_duration"] = kWait;
        return onPath(0, 0, 0, node, {Value(skillRecord("rubble_thing_revive", std::move(revive)))}, {},
                      "rubble");
    }
    // A recycler on `node` that consumes petrified rubble in one second,
    // with a spawner that brings in a "reinforcement".
    GVUnit* recyclerAt(int node) {
        // The "custom_fills" entry narrows the targets to units whose "petrified" state is set and
        // whose "isConsumed" state is not. The consume itself sets "isConsumed" on its target, so
        // rubble that is already being consumed no longer matches.
        ValueMap consume{{"range", Value(400)},
                         {"target_army", Value(1)},
                         {"custom_fills", Value(ValueMap{{"petrified", Value(true)}, {"isConsumed", Value(false)}})},
                         {"ray", Value(ValueMap{{"type", Value("ray")}})},
                         {"ray_offset", Value(ValueMap{{"x", Value(4)}, {"y", Value(10)}})},
                         {"animation_loop", Value("consume")},
                         {"loop_duration", Value(1.0f)},
                         {"modifiers", Value(probe())},
                         {"cooldown_override", Value(true)}};
        // Nothing in the tests starts this skill by hand. A "reinforcement" on the stage therefore
        // shows that the consume ran to its end and set the spawner off.
        ValueMap spawner = skillRecord("passive_spawner", {{"id", Value("spawner")},
                                                           {"cooldown_override", Value(true)},
                                                           {"object", Value(ValueMap{{"type", Value("reinforcement")}})}});
        return onPath(0, 0, 0, node,
                      {Value(skillRecord("recycler_consume", std::move(consume))), Value(std::move(spawner))}, {},
                      "recycler");
    }
    // Gives null when the unit has no such skill or when the skill is of another class, so callers
    // check the result.
    static SkillUnitConsume* consumeOf(GVUnit* unit) {
        return dynamic_cast<SkillUnitConsume*>(unit->getSkill("recycler_consume"));
    }
    // 100000 damage is far above both the full health of 100 and the petrified 30, so one call is
    // one death whatever shape the rubble is in.
    static void kill(GVUnit* unit) { unit->receiveDamage(100000, 3, 0, nullptr, nullptr, 0.0f); }
    static bool petrified(GVUnit* unit) { return unit->hasStateValue("petrified", 1); }
    // Starts `recycler`'s consume on the petrified rubble near it.
    static SkillUnitConsume* startConsume(GVUnit* recycler) {
        // Both a missing skill and a refused start come back as null, which lets a test assert on
        // one value before it goes on.
        SkillUnitConsume* consume = consumeOf(recycler);
        if (consume == nullptr || !consume->canStart()) return nullptr;
        consume->start();
        return consume;
    }
    int spawned() const { return static_cast<int>(unitsNamed(0, "reinforcement").size()); }
    bool gotModifiers(GVUnit* unit) const { return std::count(applied.begin(), applied.end(), unit) > 0; }
};

// With 1 allowed death the first kill leaves rubble and the second is final; with 2 allowed the
// third is final. Each round builds a fresh unit, so the count starts from zero.
TEST_F(RubbleTest, TheDeathAfterTheAllowedOnesIsFinal) {
    // A reference to the live list, so events that arrive later show up in it; it has to be
    // cleared before each round.
    std::vector<void*>& deaths = record("gv_event_unit_death");
    for (int allowed : {1, 2}) {
        deaths.clear();
        GVUnit* rubble = rubbleAt(20, {{"deaths_counts", Value(allowed)}});
        // No time runs between the kills. With 2 allowed, the second blow strikes rubble that is
        // still petrified, and its health must be back at 30 afterwards rather than at zero.
        for (int death = 1; death <= allowed; ++death) {
            kill(rubble);
            EXPECT_TRUE(petrified(rubble)) << allowed << " allowed, death " << death;
            EXPECT_FALSE(rubble->isDead()) << allowed << " allowed, death " << death;
            EXPECT_EQ(rubble->getHealth(), 30);
            EXPECT_EQ(rubble->getMaxHealth(), 30);
        }
        EXPECT_TRUE(deaths.empty()) << allowed << " allowed";
        kill(rubble);
        EXPECT_TRUE(rubble->isDead()) << allowed << " allowed";
        // The event carries the unit pointer. A list of exactly this one entry proves that the
        // petrified deaths announced nothing and that the final one was announced once.
        EXPECT_EQ(deaths, std::vector<void*>{rubble}) << allowed << " allowed";
        runFor(0.1f);
    }
}

// The choice between rubble and real death depends on where the unit stands and on the states it
// carries. With "safe_nodes_start" at 10, a death on node 5 is final while one on node 12 leaves
// rubble.
TEST_F(RubbleTest, ADeathInThePathMarginsOrWithAFinalStateIsFinalAtOnce) {
    const struct {
        const char* name;
        int node;
        ValueMap revive;
        const char* state;
        bool survives;
    } cases[] = {
        {"before safe_nodes_start", 5, {{"safe_nodes_start", Value(10)}}, nullptr, false},
        {"past safe_nodes_start", 12, {{"safe_nodes_start", Value(10)}}, nullptr, true},
        {"too near the exit", 36, {{"safe_nodes_to_exit", Value(5)}}, nullptr, false},
        {"a state of custom_fills", 20, {{"custom_fills", Value(ValueMap{{"onTwister", Value(true)}})}}, "onTwister",
         false},
        {"no custom_fills state", 20, {{"custom_fills", Value(ValueMap{{"onTwister", Value(true)}})}}, nullptr, true},
    };
    for (const auto& c : cases) {
        GVUnit* rubble = rubbleAt(c.node, c.revive);
        // The state must be on the unit before the blow, because the choice is made inside `kill`
        // itself: the checks below run with no frame in between.
        if (c.state != nullptr) rubble->setStateValue(c.state, 1);
        kill(rubble);
        EXPECT_EQ(!rubble->isDead(), c.survives) << c.name;
        EXPECT_EQ(petrified(rubble), c.survives) << c.name;
        runFor(0.1f);
    }
}

TEST_F(RubbleTest, PetrifiedRubbleShrugsOffStunAndStandsUpWhole) {
    const ValueMap stun{{"key", Value("stun")}, {"id", Value("stun")}, {"duration", Value(0.5f)}};
    GVUnit* rubble = rubbleAt(20);
    kill(rubble);
    ASSERT_TRUE(petrified(rubble));
    GVModifierFactory::getInstance()->applyModifiers(rubble, Value(stun), 1, 0, GVModifierFactory::kNoArmy, nullptr);
    EXPECT_FALSE(rubble->isStunned()) << "petrified rubble cannot be stunned";
    // Checks on both sides of the 2 s wait: at 1.8 s the rubble is still stone, and at 2.2 s it
    // must be standing.
    runFor(kWait - 0.2f);
    EXPECT_TRUE(petrified(rubble)) << "still waiting";
    runFor(0.4f);
    EXPECT_FALSE(petrified(rubble));
    EXPECT_EQ(rubble->getHealth(), 100);
    EXPECT_EQ(rubble->getMaxHealth(), 100);
    EXPECT_TRUE(rubble->canBeTargeted());
    EXPECT_FALSE(rubble->isInvulnerable());
    EXPECT_TRUE(rubble->canUseSkills());
    // The same stun record that was refused above now takes hold, so the refusal came from the
    // petrified state and not from the record.
    GVModifierFactory::getInstance()->applyModifiers(rubble, Value(stun), 1, 0, GVModifierFactory::kNoArmy, nullptr);
    EXPECT_TRUE(rubble->isStunned()) << "standing again, it can be stunned";
}

TEST_F(RubbleTest, ACompletedConsumeKeepsTheRubbleDownAndStartsTheSpawner) {
    GVUnit* rubble = rubbleAt(20);
    GVUnit* recycler = recyclerAt(23);
    SkillUnitConsume* consume = consumeOf(recycler);
    ASSERT_NE(consume, nullptr);
    EXPECT_FALSE(consume->canStart()) << "nothing petrified yet";
    kill(rubble);
    ASSERT_NE(startConsume(recycler), nullptr);
    EXPECT_TRUE(rubble->hasStateValue("isConsumed", 1));
    // 1.2 s covers the consume's loop of 1 s with a little to spare.
    runFor(1.2f);
    // Compared with `consume` rather than with null, since the spawner may be the active skill by
    // this time.
    EXPECT_NE(recycler->getActiveSkill(), consume) << "the consume has ended";
    EXPECT_TRUE(consume->isConsumeCompleted());
    EXPECT_TRUE(gotModifiers(rubble));
    EXPECT_EQ(spawned(), 1);
    // This brings the time since the death to 3.2 s, well past the 2 s after which untouched
    // rubble would stand up.
    runFor(kWait);
    EXPECT_TRUE(petrified(rubble)) << "consumed rubble never stands up";
}

TEST_F(RubbleTest, ARecyclerBlockedMidConsumeReleasesTheRubbleWhoseWaitStartsOver) {
    GVUnit* rubble = rubbleAt(20);
    GVUnit* recycler = recyclerAt(23);
    kill(rubble);
    // Uses up 1.5 s of the 2 s wait. With the 0.3 s of consuming below, only 0.2 s would be left
    // at the block if the wait had simply kept running.
    runFor(1.5f);
    SkillUnitConsume* consume = startConsume(recycler);
    ASSERT_NE(consume, nullptr);
    runFor(0.3f);
    EXPECT_TRUE(consume->onBlocked());
    EXPECT_EQ(recycler->getActiveSkill(), nullptr);
    EXPECT_TRUE(rubble->hasStateValue("isConsumed", 0));
    // 1.8 s after the block the rubble is still down, which a resumed wait could not explain,
    // since at most 0.5 s of the old one remained. At 2.2 s it has stood up.
    runFor(kWait - 0.2f);
    EXPECT_TRUE(petrified(rubble)) << "the whole wait runs again from the block";
    runFor(0.4f);
    EXPECT_FALSE(petrified(rubble));
    EXPECT_EQ(rubble->getHealth(), 100);
    EXPECT_FALSE(gotModifiers(rubble)) << "a broken-off consume applies nothing";
    EXPECT_EQ(spawned(), 0);
}

TEST_F(RubbleTest, ATargetDyingDuringTheConsumeNeverStartsTheSpawner) {
    // One allowed death is spent on turning to stone, so the second `kill`, in the middle of the
    // consume, is final.
    GVUnit* rubble = rubbleAt(20, {{"deaths_counts", Value(1)}});
    GVUnit* recycler = recyclerAt(23);
    kill(rubble);
    SkillUnitConsume* consume = startConsume(recycler);
    ASSERT_NE(consume, nullptr);
    runFor(0.2f);
    kill(rubble);
    ASSERT_TRUE(rubble->isDead());
    // Gives the consume a few frames to notice that its target is dead, end itself and drop the
    // ray.
    runFor(0.1f);
    EXPECT_NE(recycler->getActiveSkill(), consume);
    EXPECT_FALSE(consume->isConsumeCompleted());
    EXPECT_EQ(consume->getConsumeRay(), nullptr);
    // Runs past the moment at which the full 1 s consume would have ended, so a late spawn would
    // be caught too.
    runFor(1.2f);
    EXPECT_EQ(spawned(), 0);
}

}  // namespace
}  // namespace boss_test
