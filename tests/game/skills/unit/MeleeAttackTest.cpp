// The melee attack: damage shared among timed extra hits, dodges, the area
// hit's unit count, and the instant kill's health threshold.
#include "MeleeSkillTestSupport.h"
#include "engine/2d/Sprite.h"
#include "game/skills/unit/GVSkillUnitAnimationDodge.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"

namespace melee_test {
namespace {

// Strikes blows with a skill built from a plain record and reads the result from health, applied
// modifiers, sounds and experience. setUpFight makes a fresh soldier and enemy, pairs them and
// looks up the skill; the tests then call execAction directly and use runFor only where something
// happens later. Units start with 100 health unless their record says otherwise, so an expected 70
// means 30 damage. Sounds and modifiers pile up across the cases of a loop, so a test that counts
// them per case clears them first.
class MeleeAttackTest : public MeleeSkillTest {
protected:
    // A soldier with the melee record `melee` fighting a fresh enemy that
    // carries `enemySkills`.
    void setUpFight(ValueMap melee, ValueVector enemySkills = {}) {
        // These keys overwrite whatever the test passed, because the lookup below finds the skill
        // by the key "melee".
        melee["key"] = "melee";
        melee["type"] = 2;
        melee["has_pop"] = false;
        soldier = unitAt(1, Vec2(200, 300), {Value(melee)});
        enemy = unitAt(0, Vec2(210, 300), std::move(enemySkills));
        fight(soldier, enemy);
        skill = skillOf<GVSkillUnitAnimationMelee>(soldier, "melee");
        ASSERT_NE(skill, nullptr);
    }
    int combatSounds() const {
        return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(),
                                           std::string("group_generic_combat")));
    }

    GVUnit* soldier = nullptr;
    GVUnit* enemy = nullptr;
    GVSkillUnitAnimationMelee* skill = nullptr;
};

// The record's 30 damage is split over three hits, the first plus one per entry of extra_hits, so
// each deals 10. Each delay runs from the hit before it: 0.2 and 0.4 put the hits at 0, 0.2 and
// 0.6 s.
TEST_F(MeleeAttackTest, ExtraHitsShareTheDamageAndOnlyTheFirstGivesExperienceAndModifiers) {
    setUpFight(ValueMap{{"damage", Value(30)},
                        {"extra_hits", Value(ValueVector{Value(0.2f), Value(0.4f)})},
                        {"xp_multiplier", Value(1.0f)},
                        {"modifier", Value(probe())}});
    EXPECT_EQ(skill->getDamageMin(), 10);
    EXPECT_EQ(skill->getDamageMax(), 10);

    // The first hit lands inside execAction, before any frame has run; the later ones need runFor
    // to move time on.
    skill->execAction();
    EXPECT_EQ(enemy->getHealth(), 90);
    runFor(0.15f);  // 0.15 s
    EXPECT_EQ(enemy->getHealth(), 90) << "the second hit comes 0.2 s after the first";
    runFor(0.1f);  // 0.25 s
    EXPECT_EQ(enemy->getHealth(), 80);
    runFor(0.3f);  // 0.55 s
    EXPECT_EQ(enemy->getHealth(), 80) << "the third hit comes 0.4 s after the second";
    runFor(0.1f);  // 0.65 s
    EXPECT_EQ(enemy->getHealth(), 70);
    runFor(0.5f);
    EXPECT_EQ(enemy->getHealth(), 70) << "two extra hits, no more";

    // Three hits landed, yet experience and the modifier were recorded once, while the sound came
    // with each hit.
    EXPECT_EQ(queries.experience.size(), 1u);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(combatSounds(), 3);
}

// dodge_percent is the share of the damage taken away: 30 with 0.75 dodged leaves 7.5, and the
// expected 93 shows that 7 of it is dealt. With a chance of 0 the percentage has no effect and the
// full 30 lands.
TEST_F(MeleeAttackTest, DodgeScalesTheHitAndAFullDodgeSkipsModifierAndSound) {
    struct Case {
        const char* name;
        float chance, percent;
        int health, modifiers, sounds;
    } cases[] = {
        {"full dodge", 1.0f, 1.0f, 100, 0, 0},
        {"three quarters dodged", 1.0f, 0.75f, 93, 1, 1},
        {"no dodge chance", 0.0f, 1.0f, 70, 1, 1},
    };
    for (const Case& c : cases) {
        sounds.played.clear();
        applied.clear();
        ValueMap dodge{{"key", Value("dodge")},
                       {"type", Value(2)},
                       {"chance", Value(c.chance)},
                       {"dodge_percent", Value(c.percent)}};
        setUpFight(ValueMap{{"damage", Value(30)}, {"modifier", Value(probe())}}, {Value(dodge)});
        ASSERT_NE(enemy->getDodgeSkill(), nullptr);
        skill->execAction();
        EXPECT_EQ(enemy->getHealth(), c.health) << c.name;
        EXPECT_EQ(static_cast<int>(applied.size()), c.modifiers) << c.name;
        EXPECT_EQ(combatSounds(), c.sounds) << c.name;
    }
}

// The soldier drops from 100 to 93 by the spikes' 7 in each case, so the answer hangs on the blow
// being struck and not on the damage it did.
TEST_F(MeleeAttackTest, SpikedArmourAnswersEveryBlowStruckLandedMissedOrDodged) {
    struct Case {
        const char* name;
        float missChance, dodgeChance;
        int enemyHealth;
    } cases[] = {
        {"landed", 0.0f, 0.0f, 70},
        {"missed", 1.0f, 0.0f, 100},
        {"fully dodged", 0.0f, 1.0f, 100},
    };
    for (const Case& c : cases) {
        ValueMap spikes{{"key", Value("spiked_armor")}, {"damage", Value(7)}};
        ValueMap dodge{{"key", Value("dodge")},
                       {"type", Value(2)},
                       {"chance", Value(c.dodgeChance)},
                       {"dodge_percent", Value(1.0f)}};
        setUpFight(ValueMap{{"damage", Value(30)}}, {Value(spikes), Value(dodge)});
        // Each case has a new soldier, so the chance added here does not build up from case to
        // case.
        skill->addMissChance(c.missChance);
        skill->execAction();
        EXPECT_EQ(enemy->getHealth(), c.enemyHealth) << c.name;
        EXPECT_EQ(soldier->getHealth(), 93) << c.name << ": the spikes strike back";
    }
}

// With chance_attack at 0 the dodge stays plain and hide_shadow takes effect; at 1 it becomes a
// counter-attack and the shadow stays visible. The first check comes right after execAction, while
// the dodge is still running.
TEST_F(MeleeAttackTest, APlainDodgeHidesTheShadowUntilItFinishes) {
    struct Case {
        const char* name;
        float counterChance;
        bool hiddenDuringTheDodge;
    } cases[] = {{"plain dodge", 0.0f, true}, {"counter-attack", 1.0f, false}};
    for (const Case& c : cases) {
        ValueMap dodge{{"key", Value("dodge")},        {"type", Value(2)},
                       {"chance", Value(1.0f)},        {"dodge_percent", Value(0.5f)},
                       {"chance_attack", Value(c.counterChance)},
                       {"animation", Value("dodge")},  {"hide_shadow", Value(true)}};
        setUpFight(ValueMap{{"damage", Value(30)}}, {Value(dodge)});
        engine::Sprite* shadow = engine::Sprite::create();
        enemy->addChild(shadow);
        enemy->setShadowSprite(shadow);
        skill->execAction();
        EXPECT_EQ(shadow->isVisible(), !c.hiddenDuringTheDodge) << c.name;
        runFor(0.1f);  // the dodge has no animation to wait for
        EXPECT_TRUE(shadow->isVisible()) << c.name << ": back when the dodge finishes";
        enemy->setShadowSprite(nullptr);
    }
}

// Three enemies stand within 10 of the soldier at (200, 300), well inside the range of 100, and
// the fourth is 200 away. Only the number of damaged units is checked, so the test does not fix
// which of them a limit picks.
TEST_F(MeleeAttackTest, AreaHitCountsUnitsByMaxUnits) {
    struct Case {
        const char* name;
        Value maxUnits;
        int hit;
    } cases[] = {
        {"absent: one unit", Value(), 1},
        {"two", Value(2), 2},
        {"-1: every unit", Value(-1), 3},
    };
    for (const Case& c : cases) {
        ValueMap area{{"range", Value(100)}};
        // The absent case leaves the key out of the record instead of storing an empty value under
        // it.
        if (c.maxUnits.getType() != Value::Type::NONE) area["max_units"] = c.maxUnits;
        setUpFight(ValueMap{{"damage", Value(10)}, {"area", Value(area)}});
        GVUnit* more[] = {unitAt(0, Vec2(190, 300)), unitAt(0, Vec2(200, 305))};
        GVUnit* far = unitAt(0, Vec2(400, 300));
        skill->execAction();
        int damaged = 0;
        for (GVUnit* u : {enemy, more[0], more[1]}) damaged += u->getHealth() < 100 ? 1 : 0;
        EXPECT_EQ(damaged, c.hit) << c.name;
        EXPECT_EQ(far->getHealth(), 100) << c.name;
        // The cases share one layer; enemies left standing here would be in range of the next
        // case's hit and could use up its limit.
        for (GVUnit* u : {enemy, more[0], more[1], far}) layer->removeUnit(u);
    }
}

TEST_F(MeleeAttackTest, DeathOnMeleeKillsTheOwnerAndDealsNothing) {
    setUpFight(ValueMap{{"damage", Value(30)}, {"death_on_melee", Value(true)}});
    skill->execAction();
    EXPECT_TRUE(soldier->isDead());
    EXPECT_EQ(enemy->getHealth(), 100);
}

// life_activation is a share of the maximum health, and the limit itself is excluded: 0.3 of 100
// is 30, so 30 does not start the skill and 29 does.
TEST_F(MeleeAttackTest, InstakillStartsOnlyBelowTheHealthShare) {
    struct Case {
        int health;
        bool starts;
    } cases[] = {{30, false}, {29, true}, {31, false}};
    for (const Case& c : cases) {
        ValueMap record{{"key", Value("melee_instakill")},
                        {"type", Value(2)},
                        {"cooldown_override", Value(true)},
                        {"life_activation", Value(0.3f)}};
        GVUnit* owner = unitAt(1, Vec2(200, 300), {Value(record)});
        GVUnit* victim = unitAt(0, Vec2(210, 300));
        fight(owner, victim);
        // Health is lowered after the unit is made so that its maximum stays 100; the same number
        // in the record would lower the maximum too.
        victim->setHealth(c.health);
        auto* instakill = skillOf<GVSkillUnitAnimationMeleeInstakill>(owner, "melee_instakill");
        ASSERT_NE(instakill, nullptr);
        EXPECT_EQ(instakill->canStart(), c.starts) << c.health << " % health";
        if (c.starts) {
            instakill->execAction();
            EXPECT_TRUE(victim->isDead());
        }
    }
}

// Only size 1 takes the large definition; 0 and 2 both take the plain one. The units are made
// without setUpFight, which would set has_pop to false.
TEST_F(MeleeAttackTest, PopDefinitionFollowsTheOwnersSize) {
    GameSettings* settings = GameSettings::getInstance();
    ValueMap saved = settings->commonsSettings;
    // The definition is read back from the skill's own data after the unit is made, so both
    // entries must be in place before unitAt.
    settings->commonsSettings["pop_melee"] = ValueMap{{"name", Value("small")}};
    settings->commonsSettings["pop_melee_large"] = ValueMap{{"name", Value("large")}};
    struct Case {
        int size;
        const char* pop;
    } cases[] = {{0, "small"}, {1, "large"}, {2, "small"}};
    for (const Case& c : cases) {
        ValueMap melee{{"key", Value("melee")}, {"type", Value(2)}};
        GVUnit* owner =
            unitAt(1, Vec2(200, 300), {Value(melee)}, ValueMap{{"modifier_size", Value(c.size)}});
        auto* attack = skillOf<GVSkillUnitAnimationMelee>(owner, "melee");
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(attack->getData()["pop"].asValueMap()["name"].asString(), c.pop) << c.size;
    }
    settings->commonsSettings = saved;
}

}  // namespace
}  // namespace melee_test
