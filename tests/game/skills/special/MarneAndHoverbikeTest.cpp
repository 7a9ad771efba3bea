/*
 * Checks two ranged skills of one shooter: one that may swap its projectile for a bouncing one,
 * and one that drops its shots from above the target and marks the spot. Small builders add the
 * skill's key to a record and wrap the skill in a spy, whose list of shots holds the record each
 * shot was fired with. Most tests place an enemy, run a whole cast and read that list. Where only
 * a position is wanted, the skill is made ready and canStart is called first, because that call
 * picks the target the position is worked out from.
 */
#include <gtest/gtest.h>

#include "SpecialRangedTestSupport.h"
#include "engine/base/Director.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/SkillMarneSpecialAttack.h"
#include "game/uikit/GVUtils.h"

namespace ranged_test {
namespace {

using Marne = Spy<SkillMarneSpecialAttack>;
using Hoverbike = Spy<SkillHoverbike>;

class MarneAndHoverbikeTest : public SpecialRangedTest {
protected:
    Marne* marne(ValueMap extra) {
        extra["key"] = "marne_range_attack";
        // The bouncing record tells itself apart by its damage.
        extra["bounce_proyectile"] = arrow({{"damage_min", Value(7)}, {"damage_max", Value(7)}});
        return spy<SkillMarneSpecialAttack>(std::move(extra));
    }
    Hoverbike* hoverbike(ValueMap extra) {
        extra["key"] = "hoverbike";
        return spy<SkillHoverbike>(std::move(extra));
    }
};

// The same record is used twice with only the key changed, so the key alone decides which class is
// built.
TEST_F(MarneAndHoverbikeTest, RegistryBuildsBoth) {
    ValueMap record = rangedRecord({{"key", Value("marne_range_attack")}});
    EXPECT_NE(dynamic_cast<SkillMarneSpecialAttack*>(
                  GVSkillFactory::getInstance()->create(shooter, record)),
              nullptr);
    record["key"] = "hoverbike";
    EXPECT_NE(dynamic_cast<SkillHoverbike*>(GVSkillFactory::getInstance()->create(shooter, record)),
              nullptr);
}

// The choice between the normal and the bouncing record is made once per cast and kept for its
// extra shots. Damage tells them apart: 7 for the bouncing record, 10 for the normal one.
TEST_F(MarneAndHoverbikeTest, BounceChanceHoldsForEveryShotOfACast) {
    enemyAt(Vec2(400, 300));
    const struct {
        const char* name;
        Value chance;
        int damage;
    } cases[] = {{"chance 1", Value(1.0f), 7}, {"no chance", Value(), 10}};
    for (const auto& c : cases) {
        ValueMap extra{{"extra_proyectiles", Value(ValueVector{Value(0.1f), Value(0.1f)})}};
        // Without a chance the key is left out of the record altogether, which has to mean that no
        // shot bounces.
        if (c.chance.getType() != Value::Type::NONE) extra["bounce_chance"] = c.chance;
        Marne* skill = marne(extra);
        for (int i = 0; i < 5; ++i) {
            // Emptying the list makes the count of three apply to this cast alone.
            skill->shots.clear();
            ASSERT_TRUE(cast(skill)) << c.name;
            // The two extra shots wait 0.1 s each, 0.2 s together at most, so all three have been
            // fired after 0.3 s.
            stepFor(0.3f);
            ASSERT_EQ(skill->shots.size(), 3u) << c.name << ": the shot and its two extra shots";
            for (const auto& shot : skill->shots) {
                EXPECT_EQ(shot.record.at("damage_min").asInt(), c.damage) << c.name;
            }
        }
    }
}

TEST_F(MarneAndHoverbikeTest, MarneWithoutItsChosenRecordFallsBackToTheList) {
    enemyAt(Vec2(400, 300));
    // This record is built without the marne helper, which would add the bouncing projectile that
    // has to be absent here.
    ValueMap noBounce = rangedRecord({{"key", Value("marne_range_attack")},
                                      {"bounce_chance", Value(1.0f)},
                                      {"proyectiles", Value(ValueVector{Value(arrow())})}});
    Marne* listed = keep(Marne::make(shooter, noBounce));
    ASSERT_TRUE(cast(listed));
    // The chosen key stays bounce_proyectile even though no such record exists; only the shot
    // itself falls back to the list, as its damage of 10 shows.
    EXPECT_EQ(listed->getProjectileKey(), "bounce_proyectile");
    ASSERT_EQ(listed->shots.size(), 1u) << "the list stands in for the missing record";
    EXPECT_EQ(listed->shots[0].record.at("damage_min").asInt(), 10);
}

// Without an offset, shots start one window height plus 50 above the target's position. With one,
// they start at the target's hit position plus the offset, here 20 higher.
TEST_F(MarneAndHoverbikeTest, HoverbikeShotsDropFromAboveOrFromTheOffset) {
    enemyAt(Vec2(400, 300));
    Hoverbike* plain = hoverbike({});
    plain->ready();
    // canStart does more than answer: it sets the target that the next lines read.
    ASSERT_TRUE(plain->canStart());
    const Vec2 below = plain->getTarget()->getPosition();
    const float height = engine::Director::getInstance()->getWinSize().height;
    EXPECT_EQ(plain->getShootPosition(""), Vec2(below.x, below.y + height + 50.0f));

    Hoverbike* offset = hoverbike(
        {{"offset_position_target", Value(ValueMap{{"x", Value(0)}, {"y", Value(20)}})}});
    offset->ready();
    ASSERT_TRUE(offset->canStart());
    offset->getTarget()->update(GVTarget::kLookAhead);
    EXPECT_EQ(offset->getShootPosition(""), offset->getTarget()->getHitPosition() + Vec2(0, 20));
}

// The marks are common objects at the target, each on the stage layer its
// record names (the entities layer without one).
TEST_F(MarneAndHoverbikeTest, HoverbikeMarksItsTargetAtEveryVolley) {
    enemyAt(Vec2(400, 300));
    std::vector<GVCommonObject*> made;
    GVCommonObjectFactory::getInstance()->registerObject(
        "test_indicator", [&made](ValueMap record, Vec2 at, GVTarget* target, GVGameObject* source) {
            // Each mark is kept in made so that its position and parent can be checked later. The
            // function holds a reference to that local vector, so it may not be called after the
            // test ends.
            GVCommonObject* object = GVCommonObject::create(std::move(record), at, target, source);
            if (object != nullptr) made.push_back(object);
            return object;
        });
    const ValueMap indicator{{"key", Value("test_indicator")}};
    Hoverbike* skill = hoverbike({{"indicator", Value(ValueVector{Value(indicator), Value(indicator)})}});
    for (int volley = 1; volley <= 2; ++volley) {
        ASSERT_TRUE(cast(skill));
        // Two indicator records give two marks per volley: 2 after the first and 4 after the
        // second.
        EXPECT_EQ(made.size(), 2u * volley);
    }
    engine::Node* entities = GVUtils::getLayerByName("");
    ASSERT_NE(entities, nullptr);
    for (GVCommonObject* object : made) {
        EXPECT_EQ(object->getPosition(), skill->getTarget()->getPosition());
        EXPECT_EQ(object->getParent(), entities);
    }

    // A volley over a target list has no current target: its shots fall
    // from above the owner and nothing marks a spot.
    enemyAt(Vec2(410, 300));
    // With max_targets 2 the skill fires one shot at each of the two enemies and keeps no single
    // target, so the start position is measured from the shooter instead.
    Hoverbike* listed = hoverbike({{"max_targets", Value(2)},
                                   {"indicator", Value(ValueVector{Value(indicator)})}});
    const size_t before = made.size();
    ASSERT_TRUE(cast(listed));
    EXPECT_EQ(listed->getTarget(), nullptr);
    EXPECT_EQ(listed->shots.size(), 2u);
    EXPECT_EQ(made.size(), before);
    const float height = engine::Director::getInstance()->getWinSize().height;
    EXPECT_EQ(listed->getShootPosition(""),
              shooter->getPosition() + Vec2(0.0f, height + 50.0f));
    // An empty function takes the place of the one that refers to made, before that vector goes
    // out of scope.
    GVCommonObjectFactory::getInstance()->registerObject("test_indicator", {});
}

// The loop sound belongs to the running cast: it starts once its delay is over, but only if the
// skill is still active then.
TEST_F(MarneAndHoverbikeTest, HoverbikeLoopSoundOnlyWhileActive) {
    enemyAt(Vec2(400, 300));
    const struct {
        const char* name;
        ValueMap loop;
        int plays;
    } cases[] = {
        {"plays at the start", {{"id", Value("bike")}}, 1},
        {"a delay past the cast plays nothing", {{"id", Value("bike")}, {"delay", Value(0.5f)}}, 0},
    };
    for (const auto& c : cases) {
        // The list of played sounds carries over between cases, so it is emptied before each
        // count.
        sounds.played.clear();
        Hoverbike* skill = hoverbike({{"sound_loop", Value(c.loop)}});
        ASSERT_TRUE(cast(skill));
        // One second outlasts both the cast and the 0.5 s delay, so a late sound would have been
        // played and counted by now.
        stepFor(1.0f);
        EXPECT_NE(shooter->getActiveSkill(), skill);
        EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "bike"), c.plays) << c.name;
    }
}

}  // namespace
}  // namespace ranged_test
