// Units that blow themselves up: held in melee for too long, or near the
// units they watch for.
#include "UnitSkillStageSupport.h"
#include "game/skills/unit/GVSkillUnitExplodeOnBlock.h"
#include "game/skills/unit/GVSkillUnitExplodeOnProximity.h"

namespace melee_test {
namespace {

class ExplodingUnitsTest : public UnitSkillStageTest {
protected:
    // Lays the explosion fields over a copy of the caller's record: its key and trigger fields
    // stay, while a damage or range_damage already in it is overwritten. The range of 150 covers
    // the soldiers, which these tests place 20 to 30 away from the bomb.
    static ValueMap blast(ValueMap record, int damage) {
        record["damage"] = damage;
        record["range_damage"] = 150;
        record["sound_explode"] = ValueMap{{"id", Value("boom")}};
        record["fx"] = ValueMap{{"key", Value("fx_probe")}};
        return record;
    }
    // One fixed step without the soldier's hold.
    void releaseForOneStep(GVUnit* soldier) {
        // The flag is switched directly, without ending and remaking the fight, so the single step
        // between the two calls is the whole break in the hold.
        soldier->setFighting(false);
        runFor(GVGameplayScene::FIXED_STEP);
        soldier->setFighting(true);
    }

    FxProbe fx;
    // An alias of the probe's own list, so clearing it empties what fx has recorded. Keep fx
    // declared first, since members are set up in declaration order.
    std::vector<Vec2>& effects = fx.points;
};

TEST_F(ExplodingUnitsTest, HeldBombExplodesAfterAnUnbrokenHoldEvenWithoutDamage) {
    struct Case {
        const char* name;
        int damage;
        int soldierHealth;
    } cases[] = {{"damage 20", 20, 80}, {"damage bounds 0", 0, 100}};
    // Both cases run on one stage. The recorded effects and sounds are emptied first and the
    // soldier is removed last, otherwise the first soldier would still stand within the second
    // blast.
    for (const Case& c : cases) {
        EventCounter deaths("gv_event_unit_death");
        effects.clear();
        sounds.played.clear();
        GVUnit* bomb = namedUnit("bomb_grunt", 0, Vec2(200, 300),
                                 one(blast({{"key", Value("explode_on_block")},
                                            {"fixed_time_min", Value(1.0f)},
                                            {"fixed_time_max", Value(1.0f)}},
                                           c.damage)));
        GVUnit* soldier = passiveSoldier(Vec2(220, 300));
        fight(soldier, bomb);
        // The bomb needs 1 s of hold, as both time bounds are 1. It gets 0.5 s, a break of one
        // step, then 0.9 s: 1.4 s in total but 0.9 s unbroken, so it must still be there. Another
        // 0.2 s makes 1.1 s and sets it off.
        runFor(0.5f);
        releaseForOneStep(soldier);
        runFor(0.9f);
        EXPECT_FALSE(bomb->hasLeftGame()) << c.name << ": the break restarted the held time";
        runFor(0.2f);
        EXPECT_TRUE(bomb->hasLeftGame()) << c.name;
        EXPECT_EQ(deaths.count, 0) << c.name << ": removed, not killed";
        EXPECT_EQ(soldier->getHealth(), c.soldierHealth) << c.name;
        EXPECT_EQ(effects, std::vector<Vec2>{Vec2(200, 300)}) << c.name;
        EXPECT_EQ(sounds.played, std::vector<std::string>{"boom"}) << c.name;
        layer->removeUnit(soldier);
    }
}

TEST_F(ExplodingUnitsTest, BombThatExplodesOnDeathGoesOffOnceWhenKilled) {
    GVUnit* bomb = namedUnit(
        "bomb_grunt", 0, Vec2(200, 300),
        one(blast({{"key", Value("explode_on_block")}, {"explode_on_death", Value(true)}}, 20)));
    GVUnit* soldier = namedUnit("soldier", 1, Vec2(220, 300));
    kill(bomb);
    // The second kill must change nothing: another blast would leave the soldier at 60 and record
    // two effects.
    kill(bomb);
    EXPECT_EQ(soldier->getHealth(), 80);
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(ExplodingUnitsTest, ProximityBombExplodesAtTheCheckPastItsHitCount) {
    ValueMap record = blast({{"key", Value("explode_on_proximity")},
                             {"range", Value(200)},
                             {"hits_to_explode", Value(2)}},
                            20);
    GVUnit* bomb = namedUnit("bomb_grunt", 0, Vec2(200, 300), one(record));
    // Well inside the range of 200, so only its flying flag can keep it out of the count.
    GVUnit* flyer = namedUnit("drone", 1, Vec2(210, 300), {}, {{"flying", Value(true)}});
    runFor(1.0f);
    auto* skill = skillOf<GVSkillUnitExplodeOnProximity>(bomb, "explode_on_proximity");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getUnitsSeen(), 0) << "flying units are not seen";

    // Checks run every 0.33 s once armed (0.5 s); the first to find this
    // soldier comes at about 1.16 s, the third about 0.66 s later.
    GVUnit* soldier = namedUnit("soldier", 1, Vec2(230, 300));
    runFor(0.2f);
    EXPECT_EQ(skill->getUnitsSeen(), 1);
    // With hits_to_explode at 2, the second sighting is still tolerated and the third explodes the
    // bomb. The sightings fall at about 1.16, 1.49 and 1.82 s, so 1.8 s lies just before the last
    // one and 1.9 s just after it.
    runFor(0.6f);  // 1.8 s
    EXPECT_FALSE(bomb->hasLeftGame());
    EXPECT_EQ(skill->getUnitsSeen(), 2);
    runFor(0.1f);  // 1.9 s
    EXPECT_TRUE(bomb->hasLeftGame());
    EXPECT_EQ(soldier->getHealth(), 80);
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"boom"});
    (void)flyer;
}

TEST_F(ExplodingUnitsTest, ProximityBombDoesNothingBeforeItIsArmed) {
    GVUnit* bomb =
        namedUnit("bomb_grunt", 0, Vec2(200, 300),
                  one(blast({{"key", Value("explode_on_proximity")}, {"range", Value(200)}}, 20)));
    namedUnit("soldier", 1, Vec2(220, 300));
    runFor(0.45f);
    EXPECT_FALSE(skillOf<GVSkillUnitExplodeOnProximity>(bomb, "explode_on_proximity")->isArmed());
    // At 0.55 s the bomb is armed, but its first check comes 0.33 s after arming, at about 0.83 s.
    // The next run ends at 0.95 s, past that check.
    runFor(0.1f);
    EXPECT_TRUE(skillOf<GVSkillUnitExplodeOnProximity>(bomb, "explode_on_proximity")->isArmed());
    EXPECT_FALSE(bomb->hasLeftGame());
    runFor(0.4f);
    EXPECT_TRUE(bomb->hasLeftGame()) << "without a hit count the first sighting explodes it";
}

}  // namespace
}  // namespace melee_test
