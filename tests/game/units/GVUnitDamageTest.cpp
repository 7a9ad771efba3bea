// Hits through multipliers, shields and armour; armour changes; riders.
#include "UnitTestSupport.h"

#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierShield.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skillcore/GVSkillShield.h"
#include "game/skillcore/SkillUnitOnReceiveDamage.h"

namespace units_test {
namespace {

// Listens to every hit its owner takes and keeps the amounts.
class HitCounter : public SkillUnitOnReceiveDamage {
public:
    // The base has to accept the record before the skill subscribes. The cast relies on the owner
    // being a GVUnit, which holds for the units made here.
    bool init(GVGameObject* owner, ValueMap record) override {
        if (!GVSkill::init(owner, std::move(record))) return false;
        static_cast<GVUnit*>(owner)->addDamageListener(this);
        return true;
    }
    void onReceiveDamage(int amount) override { amounts->push_back(amount); }
    // Not owned. The creator must set it before the first hit, and the vector has to outlive the
    // skill, since the callback uses the pointer directly.
    std::vector<int>* amounts = nullptr;
};

class GVUnitDamageTest : public UnitTest {
protected:
    // Armour is of one kind per unit: type 0 is physical, type 1 magic. The health is chosen by
    // the test so that hits either leave the unit alive or kill it.
    GVUnit* target(int health, int armor = 0, int armorType = 0) {
        GVUnit* unit = make(ValueMap{{"health", Value(health)},
                                     {"armor", Value(armor)},
                                     {"armor_type", Value(armorType)}});
        layer->addUnitToLayer(unit);
        return unit;
    }
    static void shieldOn(GVUnit* unit, ValueMap data) {
        // The key is what hasModifierWithKey looks for when a test asks whether the shield is
        // still there.
        data["key"] = "shield";
        GVModifier* modifier = createBasicInstance<GVModifierShield>(unit, data, nullptr);
        ASSERT_NE(modifier, nullptr);
        unit->addModifier(modifier);
    }
};

TEST_F(GVUnitDamageTest, ArmourOfTheMatchingKindReducesTheHit) {
    // Armour is a percentage: 30 leaves 70 of 100, and half armour counts it as 15, leaving 85.
    // Piercing is subtracted from the armour first and stops at zero, so 50 against 30 gives 100
    // and not 120. The small hit is 7 less 12.5 percent, 6.125, which becomes 6.
    struct Case {
        const char* name;
        int amount, type, armor, armorType, piercing, taken;
    } cases[] = {
        {"physical against armour 30", 100, 0, 30, 0, 0, 70},
        {"half armour", 100, 2, 30, 0, 0, 85},
        {"magic without magic armour", 100, 1, 30, 0, 0, 100},
        {"magic against magic armour", 100, 1, 40, 1, 0, 60},
        {"true damage", 100, 3, 30, 0, 0, 100},
        {"unknown kind", 100, 9, 30, 0, 0, 100},
        {"piercing beyond the armour", 100, 0, 30, 0, 50, 100},
        {"piercing part of it", 100, 0, 30, 0, 10, 80},
        {"small half-armour hit rounds", 7, 2, 25, 0, 0, 6},
        {"armour 100", 100, 0, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GVUnit* unit = target(1000, c.armor, c.armorType);
        // Starting at -1 tells a callback that reported 0 from one that never ran; with armour 100
        // it still has to run.
        int reported = -1;
        const bool took = unit->receiveDamage(c.amount, c.type, c.piercing,
                                              [&](GVUnit*, int n) { reported = n; }, nullptr, 0);
        EXPECT_EQ(1000 - unit->getHealth(), c.taken) << c.name;
        EXPECT_EQ(reported, c.taken) << c.name;
        // The return value says whether hit points were lost, so a hit fully stopped by armour
        // returns false.
        EXPECT_EQ(took, c.taken > 0) << c.name;
    }
}

TEST_F(GVUnitDamageTest, MultipliersApplyBeforeArmour) {
    GVUnit* unit = target(1000, 50);
    // The two factors stack, and the hit passes both before the armour takes its share.
    unit->setLevelDamageFactor(2.0f);
    unit->setReceivedDamageFactor(1.5f);
    unit->receiveDamage(10, 0, 0, nullptr, nullptr, 0);
    // round(10 x 2) = 20, x 1.5 = 30, armour 50: 15.
    EXPECT_EQ(unit->getHealth(), 985);
}

TEST_F(GVUnitDamageTest, HitsShieldSwallowsItsHitsThenGoes) {
    GVUnit* unit = target(100);
    // Type 0 counts hits and not points: two hits of any size are swallowed whole and return
    // false. The shield leaves with the second, so the third lands in full.
    shieldOn(unit, {{"shield_type", Value(0)}, {"block_hits_amount", Value(2)}});
    EXPECT_FALSE(unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0));
    EXPECT_FALSE(unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0));
    EXPECT_EQ(unit->getHealth(), 100);
    EXPECT_FALSE(unit->hasModifierWithKey("shield"));
    EXPECT_TRUE(unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0));
    EXPECT_EQ(unit->getHealth(), 70);
}

TEST_F(GVUnitDamageTest, PointsShieldLetsPenetrationAndOverflowThrough) {
    GVUnit* unit = target(100);
    // Type 1 holds a pool of points. The first hit sends half past it and takes 5 from the 20; the
    // second uses up the remaining 15, and the shield goes with the last point.
    shieldOn(unit, {{"shield_type", Value(1)}, {"block_damage_total", Value(20)}});
    unit->receiveDamage(10, 3, 0, nullptr, nullptr, 0.5f);  // 5 held, 5 through
    EXPECT_EQ(unit->getHealth(), 95);
    unit->receiveDamage(30, 3, 0, nullptr, nullptr, 0);  // 15 held, 15 over
    EXPECT_EQ(unit->getHealth(), 80);
    EXPECT_FALSE(unit->hasModifierWithKey("shield"));
}

TEST_F(GVUnitDamageTest, ShieldSkillAbsorbsUntilEmpty) {
    // Here the shield is a skill with 12 points. The first hit takes 10 of them, the second is cut
    // by the last 2 to 8, so health drops to 92.
    ValueMap record = gameplay_test::withSkills(
        {ValueMap{{"key", Value("shield")}, {"shield_points", Value(12)}}});
    record["health"] = 100;
    GVUnit* unit = make(record);
    ASSERT_NE(unit->getShieldSkill(), nullptr);
    unit->receiveDamage(10, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(unit->getHealth(), 100);
    unit->receiveDamage(10, 3, 0, nullptr, nullptr, 0);  // 2 points left
    EXPECT_EQ(unit->getHealth(), 92);
    unit->receiveDamage(10, 3, 0, nullptr, nullptr, 1.0f);  // full penetration
    EXPECT_EQ(unit->getHealth(), 82);
}

TEST_F(GVUnitDamageTest, RiderForwardsToALivingMountOnly) {
    GVUnit* mount = target(100, 50);
    GVUnit* rider = make(ValueMap{{"health", Value(40)}, {"forward_damage_to_parent", Value(true)}});
    layer->addUnitToLayer(rider);
    rider->setLevelDamageFactor(2.0f);
    // The holder is the mount that receives the rider's hits while it lives.
    rider->setHolder(mount);
    // Pre-multiplied, and the mount's armour is not pierced.
    rider->receiveDamage(10, 0, 30, nullptr, nullptr, 0);
    EXPECT_EQ(rider->getHealth(), 40);
    // The rider's factor makes 20 of the 10, and the mount's armour of 50 halves that to 10. Had
    // the piercing of 30 been passed on, armour 20 would have let 16 through.
    EXPECT_EQ(mount->getHealth(), 90);
    mount->receiveDamage(1000, 3, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(mount->isDead());
    // With the mount dead the rider takes the hit itself, still doubled: 40 - 20 = 20.
    EXPECT_TRUE(rider->receiveDamage(10, 3, 0, nullptr, nullptr, 0));
    EXPECT_EQ(rider->getHealth(), 20);
}

TEST_F(GVUnitDamageTest, InvulnerableAndDeadUnitsTakeNothing) {
    // A record without health makes a unit that cannot be hurt. The hit is refused early, so the
    // callback stays silent, unlike a hit reduced to 0 by armour.
    GVUnit* statue = make(ValueMap{});
    bool called = false;
    EXPECT_FALSE(statue->receiveDamage(50, 3, 0, [&](GVUnit*, int) { called = true; }, nullptr, 0));
    EXPECT_FALSE(called);
    GVUnit* unit = target(10);
    unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(unit->isDead());
    EXPECT_FALSE(unit->receiveDamage(50, 3, 0, [&](GVUnit*, int) { called = true; }, nullptr, 0));
    EXPECT_FALSE(called);
    // The first hit of 50 on 10 points stops at zero and does not leave a negative value.
    EXPECT_EQ(unit->getHealth(), 0);
}

TEST_F(GVUnitDamageTest, ModifyArmorClampsAndReportsTheChange) {
    // The result is the change that really happened, not the one asked for: 30 - 40 stops at 0 and
    // returns -30. With raiseOnly the amount is a level to reach, so 20 becomes 50 and returns 30,
    // while 60 stays and returns 0.
    struct Case {
        const char* name;
        int start, amount, kind;
        bool raiseOnly;
        int change, after;
    } cases[] = {
        {"below zero", 30, -40, 0, false, -30, 0},
        {"add", 30, 20, 0, false, 20, 50},
        {"above 100", 90, 20, 0, false, 10, 100},
        {"raise only, already higher", 60, 50, 1, true, 0, 60},
        {"raise only, lower", 20, 50, 1, true, 30, 50},
    };
    for (const Case& c : cases) {
        GVUnit* unit = target(10, c.start, c.kind);
        EXPECT_EQ(unit->modifyArmor(c.amount, c.kind, c.raiseOnly), c.change) << c.name;
        EXPECT_EQ(c.kind == 0 ? unit->getArmor() : unit->getMagicArmor(), c.after) << c.name;
    }
    GVUnit* fixed = make(ValueMap{{"health", Value(10)}, {"armor", Value(30)},
                                  {"can_be_modified_armor", Value(false)}});
    // A unit that forbids armour changes reports 0, the same answer as a change that had no
    // effect.
    EXPECT_EQ(fixed->modifyArmor(-10, 0, false), 0);
    EXPECT_EQ(fixed->getArmor(), 30);
}

TEST_F(GVUnitDamageTest, AreaHitBlowsApartOnlyWhatItWouldKill) {
    // The default explosion effect comes from the global settings, so it has to be in place before
    // the hits. It serves units whose record has no entry of their own.
    GameSettings::getInstance()->unitsSettings = ValueMap{
        {"default_config",
         Value(ValueMap{{"fx", Value(ValueMap{{"fx_unit_explode",
                                               Value(ValueMap{{"type", Value("fx_boom")}})}})}})}};
    GVUnit* survivor = target(50);
    GVUnit* blown = target(50);
    // Placed far outside the first area of 40, so each hit reaches one unit only.
    blown->setPosition(400, 400);
    layer->damageUnitsInArea(40, 49, 49, 3, 0, true, Value(), 0, 300, 0, -1, 0, nullptr, false,
                             nullptr, 1, nullptr, false);
    // The hit may blow units apart, yet 49 against 50 points leaves one, so the unit stays whole.
    EXPECT_EQ(survivor->getHealth(), 1);
    layer->damageUnitsInArea(40, 50, 50, 3, 0, true, Value(), 400, 400, 0, -1, 0, nullptr, false,
                             nullptr, 1, nullptr, false);
    EXPECT_TRUE(blown->isDead());
    EXPECT_FALSE(blown->isVisible());  // no death animation: the body goes at once
    EXPECT_NE(layer->getChildByName("fx_boom"), nullptr);

    // The unit's own entry writes over the default one; a layer the stage
    // does not have leaves the effect unmade, as for every stage object.
    GVUnit* lost = make(ValueMap{
        {"health", Value(50)},
        {"fx_unit_explode", Value(ValueMap{{"type", Value("fx_lost")}, {"layer", Value("nowhere")}})}});
    layer->addUnitToLayer(lost);
    lost->setPosition(700, 700);
    layer->damageUnitsInArea(40, 50, 50, 3, 0, true, Value(), 700, 700, 0, -1, 0, nullptr, false,
                             nullptr, 1, nullptr, false);
    EXPECT_TRUE(lost->isDead());
    // The type fx_lost replaces the default fx_boom, but the named layer does not exist, so the
    // unit dies without an effect.
    EXPECT_EQ(layer->getChildByName("fx_lost"), nullptr);
}

TEST_F(GVUnitDamageTest, ListenersHearTheHitPointsEachHitTook) {
    std::vector<int> amounts;
    // The creator hands the new skill the test's vector before the unit starts it up, so no hit
    // can arrive while the pointer is still null.
    GVSkillFactory::getInstance()->registerSkill("hit_counter", [&amounts] {
        auto* skill = new HitCounter();
        skill->amounts = &amounts;
        return skill;
    });
    ValueMap record = gameplay_test::withSkills({ValueMap{{"key", Value("hit_counter")}}});
    record["health"] = 50;
    record["armor"] = 50;
    GVUnit* unit = make(record);
    // The skill was built inside make, so the key can be dropped from the singleton at once.
    GVSkillFactory::getInstance()->unregisterSkill("hit_counter");
    layer->addUnitToLayer(unit);
    unit->receiveDamage(40, 0, 0, nullptr, nullptr, 0);  // half through the armour
    unit->receiveDamage(20, 3, 0, nullptr, nullptr, 0);
    // Listeners get the points lost, not the raw amount: 40 halved by armour 50 and 20 of true
    // damage both arrive as 20.
    EXPECT_EQ(amounts, (std::vector<int>{20, 20}));
    // The hit that ends the unit takes its skills out of play: no one hears it.
    unit->receiveDamage(40, 3, 0, nullptr, nullptr, 0);
    // Health is down to 10, so the hit of 40 ends the unit, and the list must stay at two entries.
    EXPECT_TRUE(unit->isRemoved());
    EXPECT_EQ(amounts, (std::vector<int>{20, 20}));
}

}  // namespace
}  // namespace units_test
