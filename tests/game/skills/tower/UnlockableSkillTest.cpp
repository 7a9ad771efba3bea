/*
 * Builds towers from skill records, runs applyUnlock and removeUnlock on the skills found by id,
 * and reads the result back from the tower: its ability, modifiers, attached units, soldiers and
 * rally point. Unit types that an unlock creates are put into the shared GameSettings before the
 * tower is built and erased when the test ends. Where a test compares an old object with its
 * replacement, it retains the old one first, so that the pointer stays valid and its address
 * cannot be reused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AbilityTestSupport.h"
#include "game/settings/GameSettings.h"
#include "game/skills/tower/UnlockableSkill.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"

namespace {

using ability_test::AbilityTest;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Adds a probe modifier to the ability fixture, so a test can see the exact description each
// power-up hands to the modifier factory.
class UnlockableSkills : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        // The callback captures this fixture, so the registration must not outlive it; TearDown
        // withdraws it.
        GVModifierFactory::getInstance()->registerModifier(
            "probe_copy", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                // The copy has to come before the next line, which moves the description into the
                // probe.
                applied.push_back(d);
                return createBasicInstance<tower_test::TowerProbe>(t, std::move(d), s);
            });
    }
    void TearDown() override {
        GVModifierFactory::getInstance()->unregisterModifier("probe_copy");
        AbilityTest::TearDown();
    }
    // One entry per probe created, in order of creation. Removing an unlock takes nothing out, so
    // the size counts applications over the whole test.
    std::vector<ValueMap> applied;
};

// An unlock naming another ability makes it the tower's ability with its
// own cooldown; "disable_skill" is off while applied and on after removal.
TEST_F(UnlockableSkills, AnUnlockSwitchesAbilitiesAndSkills) {
    // Both abilities share this target; they differ in id and in the cooldown that only "b" sets.
    const ValueMap ability{{"target_skill", Value("barrage")}};
    ValueMap upgraded = ability;
    upgraded["cooldown"] = 12.0f;
    GVTower* owner = towerWith(
        {Value(record("ability_mortal_mortar", "a", ability)),
         Value(record("ability_mortal_mortar", "b", upgraded)),
         Value(record("dummy", "x")),
         Value(record("unlockable_skill", "unlock",
                      {{"target_skill", Value("b")}, {"disable_skill", Value("x")}}))});
    GVSkill* a = owner->getSkill("a");
    GVSkill* b = owner->getSkill("b");
    GVSkill* x = owner->getSkill("x");
    GVSkill* unlock = owner->getSkill("unlock");
    ASSERT_TRUE(a && b && x && unlock);
    EXPECT_TRUE(unlock->isDummy()) << "an unlock never ticks";
    // Scaled before the unlock, so the tower's cooldown must include the factor: 12 s times 0.5
    // gives the 6 s expected below.
    b->multiplyCooldownFactor(0.5f);

    unlock->applyUnlock();
    EXPECT_TRUE(unlock->isUnlockApplied());
    EXPECT_TRUE(a->isDummy());
    EXPECT_FALSE(b->isDummy());
    EXPECT_EQ(owner->getAbility(), b);
    EXPECT_FLOAT_EQ(owner->getAbilityCooldown(), 6.0f);
    EXPECT_TRUE(x->isDummy());

    unlock->removeUnlock();
    EXPECT_FALSE(unlock->isUnlockApplied());
    EXPECT_FALSE(x->isDummy());
    // Only the ability that was switched on is checked after the removal; nothing is asserted
    // about "a" here.
    EXPECT_TRUE(b->isDummy());
}

// A power-up vector applies each effect, each allowed to stack.
TEST_F(UnlockableSkills, APowerUpAppliesEveryEffectAllowingDuplicates) {
    const ValueMap first{{"key", Value("probe_copy")}, {"id", Value("one")}, {"duration", Value(100.0f)}};
    ValueMap second = first;
    second["id"] = "two";
    GVTower* owner = towerWith({Value(record(
        "unlockable_powerup", "power", {{"power_up", Value(ValueVector{Value(first), Value(second)})}}))});
    GVSkill* power = owner->getSkill("power");
    ASSERT_NE(power, nullptr);
    power->applyUnlock();
    power->removeUnlock();
    power->applyUnlock();
    // Two effects applied twice make four; the removal in between creates none.
    ASSERT_EQ(applied.size(), 4u);
    for (const ValueMap& description : applied) {
        // Neither record holds this key, so it was added on the way to the factory. The check is
        // an ASSERT because at() on the next line needs the key to exist.
        ASSERT_TRUE(description.count("allow_duplicates"));
        EXPECT_TRUE(description.at("allow_duplicates").asBool());
    }
}

// The medal's new unit gets what the other applied unlocks gave the units:
// each runs again (its skills, parts and cooldown), and its power-up, which
// the medal took off the tower with all its effects, is back once.
TEST_F(UnlockableSkills, TheMedalRunsTheOtherUnlocksAgainForTheNewUnit) {
    const ValueMap boost{{"key", Value("probe_copy")}, {"id", Value("boost")}, {"duration", Value(100.0f)}};
    // A skeleton with no parts and no animations is enough: the medal refers to it by
    // "medal_body", and the test only asks which part names are masked.
    GVUtils::registerExoSkeletonData(
        ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(ValueVector{})}},
        "medal_body");
    // The skill starts as a dummy, so finding it active later shows that the unlock reached the
    // new unit.
    GameSettings::getInstance()->unitsSettings["medal_unit"] = ValueMap{
        {"skills", Value(ValueVector{Value(record("dummy", "sharp_eyes", {{"dummy", Value(true)}}))})}};
    GVTower* owner = towerWith(
        {Value(record("ability_mortal_mortar", "power")),
         Value(record("unlockable_powerup", "sharp",
                      {{"power_up", Value(boost)},
                       {"cooldown_ability", Value(9.0f)},
                       {"target_skill_units", Value("sharp_eyes")},
                       {"invisible_parts", Value(ValueVector{Value("cape")})},
                       {"toggle_units", Value(true)}})),
         Value(record("medal_of_honor", "medal_of_honor",
                      {{"unit_animations",
                        Value(ValueMap{{"exoskeleton_key", Value("medal_body")}})}}))},
        {{"units", Value(ValueVector{Value(ValueMap{{"key", Value("medal_unit")}})})},
         {"power_ups", Value(ValueVector{Value(ValueMap{{"key", Value("sharp")}, {"type", Value(0)}})})}});
    // Applied before the medal, while the medal's unit does not exist yet; only a second run can
    // change that unit.
    owner->getSkill("sharp")->applyUnlock();
    ASSERT_EQ(owner->countModifiersWithId("boost"), 1);
    // Overwrites the 9 s the unlock set. Without this the last cooldown check would pass even if
    // the unlock were not run again.
    owner->setAbilityCooldown(2.0f);

    owner->getSkill("medal_of_honor")->applyUnlock();
    GVRetainedList<GVGameObject> units = owner->getAttachedUnits();
    ASSERT_EQ(units.size(), 1u);
    GVSkill* eyes = units.front()->getSkill("sharp_eyes");
    ASSERT_NE(eyes, nullptr);
    EXPECT_FALSE(eyes->isDummy()) << "the new unit got the unlock";
    GVExoSkeletonNode* body = units.front()->getExoSkeleton();
    ASSERT_NE(body, nullptr);
    // The record names the part "cape"; the mask holds it with the ".png" ending.
    EXPECT_EQ(body->getMaskedParts().count("cape.png"), 1u) << "its parts reach the unit";
    // A count of 0 would mean the effect was lost with the others, 2 that it was added on top of
    // one still there.
    EXPECT_EQ(owner->countModifiersWithId("boost"), 1) << "the power-up is back, once";
    EXPECT_FLOAT_EQ(owner->getAbilityCooldown(), 9.0f) << "its cooldown is set again";
    GameSettings::getInstance()->unitsSettings.erase("medal_unit");
}

// A second medal takes the first one's unit off the tower: the stage lets
// go of that unit too.
TEST_F(UnlockableSkills, TheUnitAMedalReplacesLeavesTheStage) {
    GameSettings::getInstance()->unitsSettings["medal_unit"] = ValueMap{{"health", Value(20)}};
    GVTower* owner = towerWith(
        {Value(record("medal_of_honor", "medal_of_honor", {}))},
        {{"units", Value(ValueVector{Value(ValueMap{{"key", Value("medal_unit")}})})}});
    // Compares addresses only, so it can also be asked about a unit that has left the stage.
    const auto known = [this](GVGameObject* object) {
        const std::vector<GVGameObject*>& objects = scene->getGameObjects();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };
    GVSkill* medal = owner->getSkill("medal_of_honor");
    medal->applyUnlock();
    GVGameObject* first = owner->getAttachedUnits().front();
    // Keeps the first unit alive after the tower drops it; its parent is read later, and its
    // address must differ from the new unit's.
    first->retain();
    EXPECT_TRUE(known(first));
    medal->removeUnlock();
    medal->applyUnlock();
    GVRetainedList<GVGameObject> units = owner->getAttachedUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_NE(units.front(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(known(first)) << "the replaced unit";
    EXPECT_TRUE(known(units.front()));
    first->release();
    GameSettings::getInstance()->unitsSettings.erase("medal_unit");
}

// Units an unlock adds to the tower stand on it as its parts: at their
// offset from the tower, and placed in the stage through it.
TEST_F(UnlockableSkills, AddedUnitsAreAttachedToTheTowersPoint) {
    auto& units = GameSettings::getInstance()->unitsSettings;
    units["gunner"] = ValueMap{{"health", Value(20)}};
    const ValueMap spawn{{"unit", Value("gunner")},
                         {"offset", Value(ValueMap{{"x", Value(5)}, {"y", Value(7)}})}};
    // skillData goes into the unlock's own record, towerData into the tower's; the two unlocks
    // read their unit from different places.
    struct Case {
        const char* name;
        const char* skill;
        ValueMap skillData;
        ValueMap towerData;
    };
    // Both cases ask for the same spot, (5, 7), under "offset" in one and "position" in the other,
    // so the checks below serve both.
    const Case cases[] = {
        {"spawn_unit", "unlockable_skill", {{"spawn_unit", Value(spawn)}}, {}},
        {"medal", "medal_of_honor", {},
         {{"units", Value(ValueVector{Value(ValueMap{
                        {"key", Value("gunner")},
                        {"position", Value(ValueMap{{"x", Value(5)}, {"y", Value(7)}})}})})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVTower* owner = towerWith({Value(record(c.skill, "unlock", c.skillData))}, c.towerData);
        ASSERT_NE(owner, nullptr);
        owner->getSkill("unlock")->applyUnlock();
        GVRetainedList<GVGameObject> attached = owner->getAttachedUnits();
        ASSERT_EQ(attached.size(), 1u);
        GVGameObject* unit = attached.front();
        EXPECT_EQ(unit->getParent(), owner);
        EXPECT_EQ(unit->getHolder(), owner);
        EXPECT_EQ(unit->getPosition(), Vec2(5, 7));
        // A child's position counts from its parent's lower left corner, while the tower's
        // position is that of its anchor. With an anchor of (0.5, 0.5) and a size of 40 by 20 the
        // corner is (20, 10), so the unit stands at (-15, -3) from the tower, before the height is
        // added.
        const Vec2 corner(owner->getAnchorPoint().x * owner->getContentSize().width,
                          owner->getAnchorPoint().y * owner->getContentSize().height);
        const Vec2 expected = owner->getPosition() + Vec2(5, 7) - corner + Vec2(0, owner->getHeight());
        EXPECT_EQ(unit->getAnchorWorldPosition(), expected) << "placed through the tower";
        owner->getSkill("unlock")->removeUnlock();
        // Built as a string to compare the characters, not the pointers. The medal's units are not
        // checked after its removal.
        if (std::string(c.skill) == "unlockable_skill") {
            GVRetainedList<GVGameObject> left = owner->getAttachedUnits();
            EXPECT_TRUE(left.empty()) << "the removal takes the unit away";
        }
    }
    units.erase("gunner");
}

// "change_soldiers" by name swaps the tower's soldiers for new ones of the
// named type at the unlock's level; its removal takes those away and leaves
// the type named in the tower's data.
TEST_F(UnlockableSkills, ChangeSoldiersReplacesTheSquadByName) {
    auto& units = GameSettings::getInstance()->unitsSettings;
    units["rookie"] = ValueMap{{"health", Value(50)}};
    units["veteran"] = ValueMap{{"health", Value(80)}};
    GVTower* owner = towerWith(
        {Value(record("unlockable_skill", "drill",
                      {{"level", Value(2)},
                       {"change_soldiers", Value("veteran")},
                       {"change_soldiers_by_name", Value(true)}}))},
        {{"soldiers", Value(ValueMap{{"max", Value(2)}, {"type", Value("rookie")}})}});
    // Skips the dead, so a fallen soldier still listed by the tower does not count as present.
    const auto names = [owner] {
        std::vector<std::string> found;
        for (GVUnit* unit : owner->getUnits()) {
            if (!unit->isDead()) found.push_back(unit->getName());
        }
        return found;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"rookie", "rookie"}));
    // The tower holds the squad its soldiers stand in.
    GVSquad* rookies = owner->getSquad();
    ASSERT_NE(rookies, nullptr);
    for (GVUnit* unit : owner->getUnits()) EXPECT_EQ(unit->getSquad(), rookies);
    // Needed for hasEnded() after the swap, when the tower has let go of this squad.
    rookies->retain();

    owner->getSkill("drill")->applyUnlock();
    EXPECT_EQ(names(), (std::vector<std::string>{"veteran", "veteran"}));
    for (GVUnit* unit : owner->getUnits()) EXPECT_EQ(unit->getLevel(), 2);
    // The rookies' squad ended with the last of them; the veterans stand in
    // a new one that the tower holds.
    EXPECT_TRUE(rookies->hasEnded());
    GVSquad* veterans = owner->getSquad();
    ASSERT_NE(veterans, nullptr);
    EXPECT_NE(veterans, rookies);
    EXPECT_FALSE(veterans->hasEnded());
    EXPECT_EQ(veterans->getUnits().size(), 2u);
    // Goes over every listed unit, dead or alive, so a rookie left in the list would fail here.
    for (GVUnit* unit : owner->getUnits()) EXPECT_EQ(unit->getSquad(), veterans);
    rookies->release();

    // With "change_rally_point" the removal moves the rally point to the
    // soldier it finds, not to its squad.
    owner->getSkill("drill")->getData()["change_rally_point"] = true;
    GVUnit* veteran = owner->getUnits().front();
    ASSERT_NE(veteran->getSquad(), nullptr);
    // Moves the soldier away from the squad's own position; if the two points matched, the check
    // could not tell which one the removal used.
    veteran->setPosition(veteran->getSquad()->getPosition() + Vec2(30, 10));
    // Read before the removal, which takes the soldiers away.
    const Vec2 soldierAt = veteran->getTargetPosition();
    owner->getSkill("drill")->removeUnlock();
    EXPECT_EQ(owner->getRallyPoint(), soldierAt);
    EXPECT_TRUE(names().empty());
    // The tower was built with "rookie" here, so the swap itself rewrote the type and the removal
    // did not restore it.
    EXPECT_EQ(owner->getData().at("soldiers").asValueMap().at("type").asString(), "veteran");
    units.erase("rookie");
    units.erase("veteran");
}

}  // namespace
