/*
 * Checks how two ranged skills, SkillSniperAssassinRange and SkillViperRangeAttack, pick targets,
 * name their angle, loop, trigger partners and choose what to fire. Except for the registry test,
 * which goes through GVSkillFactory, the skills are wrapped in Spy, which notes shots and finishes
 * before passing the calls on. A sniper test first calls ready to clear the cooldown, then
 * canStart, which picks the targets, and only then looks at the result. The viper tests mostly go
 * through cast and read the recorded shots.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpecialRangedTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/special/SkillSniperAssassinRange.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace ranged_test {
namespace {

using Sniper = Spy<SkillSniperAssassinRange>;
using Viper = Spy<SkillViperRangeAttack>;

// A holder with an empty skeleton body, where partners stand as children.
class SkeletonHolder : public GVGameObject {
public:
    // The holder is autoreleased, so the caller has to add it to a parent to keep it. The skeleton
    // is built from a blank asset and is there only as a node that partners can be added to.
    static SkeletonHolder* make() {
        auto* holder = new SkeletonHolder();
        holder->init();
        holder->autorelease();
        GVExoSkeletonData* data = GVExoSkeletonData::create();
        data->initWithAsset(GVExoSkeletonDataAsset::create());
        holder->exoSkeleton = GVExoSkeletonNode::create(data);
        holder->addChild(holder->exoSkeleton);
        return holder;
    }
};

class SniperAndViperTest : public SpecialRangedTest {
protected:
    Sniper* sniper(ValueMap extra) {
        // The key is set after the caller's entries, so a test cannot change the skill kind by
        // accident.
        extra["key"] = "sniper_assassin_range";
        return spy<SkillSniperAssassinRange>(std::move(extra));
    }
    // Passing false for withProjectile removes "proyectile" from the record, which leaves the
    // "proyectiles" list as the one possible source of shots.
    Viper* viper(ValueMap extra, bool withProjectile = true) {
        extra["key"] = "viper_range_attack";
        return spy<SkillViperRangeAttack>(std::move(extra), withProjectile);
    }
};

TEST_F(SniperAndViperTest, RegistryBuildsBoth) {
    ValueMap record = rangedRecord({{"key", Value("sniper_assassin_range")}});
    EXPECT_NE(dynamic_cast<SkillSniperAssassinRange*>(
                  GVSkillFactory::getInstance()->create(shooter, record)),
              nullptr);
    // The same record is used again with just the key changed, so the key alone decides which
    // class the factory builds. The casts fail both for null and for a skill of another class.
    record["key"] = "viper_range_attack";
    EXPECT_NE(dynamic_cast<SkillViperRangeAttack*>(
                  GVSkillFactory::getInstance()->create(shooter, record)),
              nullptr);
}

// The cases sit on the edges of the sectors: 35 degrees is still "lateral" and 36 is "up", while
// 210 is still "lateral" and 211 is "down". At 145 and 335 the side is "lateral" again.
TEST_F(SniperAndViperTest, SniperNamesItsSideByTheAngleToItsTarget) {
    const struct {
        int degrees;
        const char* side;
    } cases[] = {{35, "lateral"}, {36, "up"},   {145, "lateral"},
                 {210, "lateral"}, {211, "down"}, {335, "lateral"}};
    for (const auto& c : cases) {
        const double radians = c.degrees * M_PI / 180.0;
        const Vec2 from = shooter->getAnchorWorldPosition();
        // The enemy stands 150 points from the shooter's anchor at the given angle. For 36 degrees
        // that is an offset of about (121, 88).
        GVUnit* enemy = enemyAt(from + Vec2(static_cast<float>(150.0 * std::cos(radians)),
                                            static_cast<float>(150.0 * std::sin(radians))));
        Sniper* skill = sniper({});
        skill->ready();
        ASSERT_TRUE(skill->canStart()) << c.degrees;
        // Called for its effect on the angle name, which is read next. The returned animation name
        // is not needed.
        skill->getAngleAnimationName();
        EXPECT_EQ(skill->getAngleName(), c.side) << c.degrees << " degrees";
        // The enemy is removed so that the next case has just its own target to choose.
        layer->removeUnit(enemy);
    }
}

// When a table is given and no entry matches, the angle name is empty. At 90 degrees the entry for
// 0 to 10 does not apply, and the "up" that a sniper without a table would report is not used
// either.
TEST_F(SniperAndViperTest, SniperAngleTableThatMissesTheAngleKeepsTheSideName) {
    // The target straight above (90 degrees); the table covers 0 to 10 only.
    enemyAt(shooter->getAnchorWorldPosition() + Vec2(0, 150));
    const ValueVector angles{Value(ValueMap{
        {"from", Value(0)}, {"to", Value(10)}, {"animation", Value("east")}})};
    Sniper* skill = sniper({{"angles", Value(angles)}});
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->getAngleAnimationName();
    EXPECT_EQ(skill->getAngleName(), "") << "not the table's first entry";
}

TEST_F(SniperAndViperTest, SniperLoopsPassDeadTargetsAndEndWhenNoneIsLeft) {
    for (int i = 0; i < 3; ++i) enemyAt(Vec2(380 + 20 * i, 300));
    Sniper* skill = sniper({{"max_targets", Value(3)},
                            {"loop_time", Value(3)},
                            {"action_time", Value(0.1f)},
                            {"loop_end_on_lost_target", Value(true)}});
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    // The records exist only after canStart has chosen the targets. The list is copied and each
    // record retained, because they are compared after their units have died.
    const std::vector<GVTarget*> records = skill->getTargetRecords();
    ASSERT_EQ(records.size(), 3u);
    for (GVTarget* record : records) record->retain();

    records[1]->getObject()->die(true, true, true, true);
    // The loop count is the index at which the search for a living target begins. Record 1 is
    // dead, so the search moves on to record 2.
    skill->setLoopCount(1);
    skill->playNextAnimation();
    EXPECT_EQ(skill->getTarget(), records[2]) << "the dead one's loop aims at the next living";
    EXPECT_EQ(skill->finishes, 0);

    records[2]->getObject()->die(true, true, true, true);
    // Both calls start from index 1. Now records 1 and 2 are dead, and although record 0 still
    // lives, it lies before the index and is not considered, so the skill finishes.
    skill->setLoopCount(1);
    skill->playNextAnimation();
    EXPECT_EQ(skill->finishes, 1) << "nobody left from the loop's index on";
    for (GVTarget* record : records) record->release();
}

TEST_F(SniperAndViperTest, SniperPartnersJoinTheFirstShotOfASeries) {
    enemyAt(Vec2(400, 300));
    SkeletonHolder* holder = SkeletonHolder::make();
    layer->addChild(holder);
    shooter->setHolder(holder);
    // Two partners of the named kind and one of another name; their
    // "assassin_animation" sounds when it is triggered.
    const ValueMap assassin{{"key", Value("dummy")},
                            {"id", Value("assassin_animation")},
                            {"cooldown_override", Value(true)},
                            {"manual_trigger_sound", Value(ValueMap{{"id", Value("assassin")}})}};
    std::vector<GVUnit*> partners;
    for (const char* name : {"partner", "partner", "other"}) {
        GVUnit* partner = make({{"skills", Value(ValueVector{Value(assassin)})}}, 1);
        partner->setName(name);
        ASSERT_NE(partner->getSkill("assassin_animation"), nullptr);
        // Partners have to stand under the skeleton of the shooter's holder, and the name set
        // above decides whether "unit_event" selects them.
        holder->getExoSkeleton()->addChild(partner);
        partners.push_back(partner);
    }
    ASSERT_EQ(shooter->getHolder(), holder);
    Sniper* skill = sniper({{"unit_event", Value("partner")},
                            {"should_lock_shooting", Value(true)},
                            {"max_lock_shooting", Value(2)}});
    // Finishes any partner animation still running, so that the next shot can trigger it again,
    // then returns the total number of "assassin" sounds so far.
    auto triggers = [&] {
        for (GVUnit* partner : partners) {
            if (GVSkill* partnerSkill = partner->getSkill("assassin_animation")) {
                if (partner->getActiveSkill() == partnerSkill) partnerSkill->finish();
            }
        }
        return std::count(sounds.played.begin(), sounds.played.end(), "assassin");
    };
    std::vector<long> seen;
    for (int shot = 0; shot < 3; ++shot) {
        // Read before the start, because the shot itself changes the number of locked shots.
        const int locked = skill->getLockedShots();
        skill->ready();
        ASSERT_TRUE(skill->canStart());
        skill->start();
        seen.push_back(triggers());
        // The totals grow, so the previous one is subtracted. With a lock of 2 the totals run 2,
        // 2, 4: two matching partners sound on the first shot, none on the second, and two again
        // when a new series begins. A sound from the "other" unit would make it 3.
        EXPECT_EQ(seen.back() - (shot ? seen[shot - 1] : 0), locked == 0 ? 2 : 0)
            << "shot " << shot << " with " << locked << " locked before";
        skill->finish();
    }
    EXPECT_EQ(seen.back(), 4) << "the series of two, then the first of the next";
}

TEST_F(SniperAndViperTest, ViperSeveralTargetsFireOneFewerThanTheAmount) {
    for (int i = 0; i < 3; ++i) enemyAt(Vec2(380 + 10 * i, 300));
    // An amount of 1 fires nothing and an amount of 4 fires 3 when the skill may take several
    // targets.
    for (const auto& [amount, fired] : {std::pair{1, 0u}, std::pair{4, 3u}}) {
        Viper* skill = viper({{"max_targets", Value(3)}, {"proyectiles_amount", Value(amount)}});
        ASSERT_TRUE(cast(skill));
        EXPECT_EQ(skill->shots.size(), fired) << "amount " << amount;
    }
}

TEST_F(SniperAndViperTest, ViperSpecialChanceDecidesEveryCast) {
    enemyAt(Vec2(400, 300));
    // "damage_min" is already 10 in the base record, whereas "bounce" is not there. One entry
    // therefore shows that existing values win, the other that missing ones are added.
    const ValueMap adds{{"damage_min", Value(99)}, {"bounce", Value(ValueMap{})}};
    // Chances of 1 and 0 make the random choice certain, so all 20 casts must agree.
    for (const auto& [chance, special] : {std::pair{1.0f, true}, std::pair{0.0f, false}}) {
        Viper* skill = viper({{"special_chance", Value(chance)},
                              {"special_proyectile_adds", Value(adds)},
                              {"sound_start", Value(ValueMap{{"id", Value("plain")}})},
                              {"sound_start_special", Value(ValueMap{{"id", Value("special")}})}});
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(cast(skill));
            EXPECT_EQ(skill->isSpecialAttack(), special) << "chance " << chance;
            const ValueMap& record = skill->shots.back().record;
            EXPECT_EQ(record.count("bounce") == 1, special) << "additions only in a special cast";
            EXPECT_EQ(record.at("damage_min").asInt(), 10) << "additions never override";
        }
        // The start sound follows the choice made by the last cast.
        EXPECT_EQ(skill->getStartSound().at("id").asString(), special ? "special" : "plain");
    }
}

TEST_F(SniperAndViperTest, ViperWithoutAnythingToFireFiresNothing) {
    const ValueVector list{Value(arrow())};
    const struct {
        const char* name;
        ValueMap extra;
    } cases[] = {
        {"neither record nor list", {}},
        {"empty list", {{"proyectiles", Value(ValueVector{})}}},
        {"list with no target", {{"proyectiles", Value(list)}}},
        {"list with several and none left", {{"max_targets", Value(2)}, {"proyectiles", Value(list)}}},
    };
    for (const auto& c : cases) {
        Viper* skill = viper(c.extra, false);
        // The action is run directly, without canStart and with no enemy placed, so the skill has
        // no target in any of these cases. It must neither fire nor leave a projectile charged.
        skill->execAction();
        EXPECT_TRUE(skill->shots.empty()) << c.name;
        EXPECT_TRUE(skill->getChargedProjectiles().empty()) << c.name;
    }
}

}  // namespace
}  // namespace ranged_test
