// The info panel's map of a unit, the card upgrades handed to its skills,
// and the list of status effects it ignores.
#include "UnitTestSupport.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"

namespace units_test {
namespace {

// Counts the unlocks it is asked to apply.
class UnlockSkill : public GVSkill {
public:
    // Only counts, so a test can tell a skill that was reached from one that was passed over.
    void applyUnlock() override { ++unlocks; }
    int unlocks = 0;
};

// A unit that carries another on it (a mount and its rider).
class MountUnit : public GVUnit {
public:
    // Overwrites type and army whatever the record says. The unit is autoreleased, so the caller
    // does not own it and must retain it to keep it past the pool's next clearing.
    static MountUnit* make(const ValueMap& record) {
        auto* unit = new MountUnit();
        ValueMap config = record;
        config["type"] = "mount";
        config["army_type"] = 0;
        unit->initWithOwner(config, nullptr, 1, Vec2(0, 300));
        unit->autorelease();
        return unit;
    }
    // Attaches the rider, which the mount's info can then find by name.
    void carry(GVGameObject* unit) { addAttachedUnit(unit); }
};

class GVUnitInfoTest : public UnitTest {
protected:
    // The card manager is shared by the whole program. Emptying it after each test keeps one
    // test's cards from giving another test's unit a cooldown.
    void TearDown() override {
        CardManager::getInstance()->setSettings(ValueMap{});
        UnitTest::TearDown();
    }
    static ValueMap info(ValueMap entries) { return ValueMap{{"info", Value(std::move(entries))}}; }
};

TEST_F(GVUnitInfoTest, TheMapCarriesHealthOnlyForUnitsWithHealth) {
    struct Case {
        const char* name;
        ValueMap record;
        bool basicInfo;
        bool healthKeys;
    } cases[] = {
        {"info and health",
         [] {
             ValueMap r = info(ValueMap{{"display_name", Value("Grunt")}});
             r["health"] = 40;
             r["armor"] = 15;
             return r;
         }(),
         true, true},
        {"no health record: max health 0", info(ValueMap{{"display_name", Value("Totem")}}), true,
         false},
        {"no info", ValueMap{{"health", Value(40)}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = make(c.record);
        ValueMap map = unit->getInfoData();
        EXPECT_EQ(map.count("basic_info") != 0, c.basicInfo);
        // The three keys come and go together. They depend on the unit having health and not on
        // the info record, as the first and last cases show.
        for (const char* key : {"health", "healthString", "initHealth"}) {
            EXPECT_EQ(map.count(key) != 0, c.healthKeys) << key;
        }
        // Armour and cooldown are in the map even for a record that defines neither, so readers
        // need not check for them. The skulls key is the opposite and stays out when there are
        // none.
        EXPECT_EQ(map.count("armor_0"), 1u);
        EXPECT_EQ(map.count("armor_1"), 1u);
        EXPECT_EQ(map.count("card_cooldown"), 1u);
        EXPECT_EQ(map.count("skulls"), 0u);
    }
    GVUnit* unit = make(cases[0].record);
    // Sets the current health apart from the maximum: "health" follows it down to 25, while
    // "healthString" and "initHealth" stay at 40.
    unit->setHealth(25);
    ValueMap map = unit->getInfoData();
    EXPECT_EQ(map["health"].asInt(), 25);
    EXPECT_EQ(map["healthString"].asInt(), 40);
    EXPECT_EQ(map["initHealth"].asInt(), 40);
    EXPECT_EQ(map["armor_0"].asInt(), 15);
    const ValueMap& basic = map["basic_info"].asValueMap();
    EXPECT_EQ(basic.at("display_name").asString(), "Grunt");
    EXPECT_EQ(basic.at("army").asInt(), 0);
}

TEST_F(GVUnitInfoTest, TheDisplayNameIsKeptFromTheFirstCall) {
    GVUnit* unit = make(info(ValueMap{{"display_name", Value("Grunt")}}));
    // Called only for its side effect: this first call fixes the name. A record changed afterwards
    // no longer reaches the panel, so a new name has to be in place before the first read.
    unit->getInfoData();
    unit->getData()["info"] = ValueMap{{"display_name", Value("Renamed")}};
    EXPECT_EQ(unit->getInfoData()["basic_info"].asValueMap().at("display_name").asString(),
              "Grunt");
}

TEST_F(GVUnitInfoTest, SkullsShowOnlyWhenTheUnitCostsLives) {
    // Two skulls bring the key into the map. A record without them leaves it out, as the cases
    // above check.
    GVUnit* unit = make(ValueMap{{"skulls", Value(2)}});
    EXPECT_EQ(unit->getInfoData()["skulls"].asInt(), 2);
}

TEST_F(GVUnitInfoTest, AMountShowsItsRiderWhereBothDefineAKey) {
    // merge_unit_info gives the name of the attached unit to merge in. Both records define a
    // display name, health and armour, with different values, so each result shows its origin.
    MountUnit* mount = MountUnit::make([] {
        ValueMap r =
            info(ValueMap{{"display_name", Value("Mount")}, {"merge_unit_info", Value("rider")}});
        r["health"] = 100;
        r["armor"] = 10;
        return r;
    }());
    GVUnit* rider = make([] {
        ValueMap r = info(ValueMap{{"display_name", Value("Rider")}});
        r["health"] = 30;
        r["armor"] = 50;
        return r;
    }());
    // Must equal the name in merge_unit_info, since the helper's units are otherwise called
    // "grunt".
    rider->setName("rider");
    mount->carry(rider);
    ValueMap map = mount->getInfoData();
    EXPECT_EQ(map["basic_info"].asValueMap().at("display_name").asString(), "Rider");
    // Health and armour come after the merge: the mount's own.
    EXPECT_EQ(map["health"].asInt(), 100);
    EXPECT_EQ(map["armor_0"].asInt(), 10);
}

TEST_F(GVUnitInfoTest, CardCooldownComesFromThePartnerOrTheCardThatBringsTheUnit) {
    // Two cards with different cooldowns. One is found by the unit it brings, the other only when
    // a unit's info names it as partner.
    CardManager::getInstance()->setSettings(ValueMap{
        {"cards",
         Value(ValueMap{
             {"card_grunt", Value(ValueMap{{"unit", Value("grunt")}, {"fh_cooldown", Value(12.0f)}})},
             {"card_partner",
              Value(ValueMap{{"unit", Value("other")}, {"fh_cooldown", Value(30.0f)}})},
         })}});
    GVUnit* own = make({});
    own->setName("grunt");
    EXPECT_FLOAT_EQ(own->getInfoData()["card_cooldown"].asFloat(), 12.0f);
    // This unit matches both cards: its name leads to 12 and its partner to 30. The partner wins.
    GVUnit* partnered = make(info(ValueMap{{"partner", Value("card_partner")}}));
    partnered->setName("grunt");
    EXPECT_FLOAT_EQ(partnered->getInfoData()["card_cooldown"].asFloat(), 30.0f);
    // With no card and no partner the value is 0, and the key is still there.
    GVUnit* unknown = make({});
    unknown->setName("nobody");
    EXPECT_FLOAT_EQ(unknown->getInfoData()["card_cooldown"].asFloat(), 0.0f);
}

TEST_F(GVUnitInfoTest, TheSkillListReachesOnlyTheSkillsItNames) {
    GVSkillFactory::getInstance()->registerSkill("unlockable", [] { return new UnlockSkill(); });
    GVUnit* unit = make(gameplay_test::withSkills({ValueMap{{"key", Value("unlockable")}}}));
    GVSkillFactory::getInstance()->unregisterSkill("unlockable");
    // The cast holds because the factory function above makes this very class under that key. A
    // missing skill stays null through the cast, so the check below still catches it.
    auto* skill = static_cast<UnlockSkill*>(unit->getSkill("unlockable"));
    ASSERT_NE(skill, nullptr);

    // One key the unit has and one it lacks. The unknown one unlocks nothing but is still stored,
    // hence one unlock and a list of two.
    const ValueVector list{Value(ValueMap{{"key", Value("unlockable")}, {"level", Value(2)}}),
                           Value(ValueMap{{"key", Value("not_there")}})};
    unit->setSkillList(list);
    EXPECT_EQ(skill->unlocks, 1);
    EXPECT_EQ(unit->getSkillList().size(), 2u);
    // An empty list replaces the stored one and unlocks nothing further, so the count stays at
    // one.
    unit->setSkillList({});
    EXPECT_EQ(skill->unlocks, 1);
    EXPECT_TRUE(unit->getSkillList().empty());
}

TEST_F(GVUnitInfoTest, RemovingAnExcludedModifierDropsOnlyItsFirstCopy) {
    GVUnit* unit = make(ValueMap{{"modifiers_excludes", Value(ValueVector{Value("slow")})}});
    // "stun" goes in twice on purpose. The list is then slow, stun, freeze, stun, and removing one
    // stun leaves slow, freeze, stun: the first copy goes and the order of the rest is kept.
    unit->addExcludedModifier("stun");
    unit->addExcludedModifier("freeze");
    unit->addExcludedModifier("stun");
    EXPECT_FALSE(unit->isKeyAllowed("stun"));
    unit->removeExcludedModifier("stun");
    EXPECT_EQ(unit->getExcludedModifierKeys(),
              (ValueVector{Value("slow"), Value("freeze"), Value("stun")}));
    // Two skills made it immune; it stays immune until both are done.
    EXPECT_FALSE(unit->isKeyAllowed("stun"));
    unit->removeExcludedModifier("stun");
    // Never added, so this removal has to leave the list as it is.
    unit->removeExcludedModifier("poison");
    EXPECT_EQ(unit->getExcludedModifierKeys(), (ValueVector{Value("slow"), Value("freeze")}));
    EXPECT_TRUE(unit->isKeyAllowed("stun"));
}

}  // namespace
}  // namespace units_test
