#include <gtest/gtest.h>

#include "AbilityTestSupport.h"
#include "engine/text/Label.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/TowerFiringAbilities.h"

namespace {

using ability_test::AbilityTest;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The mortar whose power fires the dummy area shot "barrage".
ValueMap mortar(const std::string& id = "ability", ValueMap extra = {}) {
    extra["key"] = "ability_mortal_mortar";
    extra["id"] = id;
    extra["level"] = 1;
    extra["target_skill"] = "barrage";
    return extra;
}

class TowerAbility : public AbilityTest {};

// Only the first ability a tower makes is its live one; the second stays
// dummy and refuses to fire.
TEST_F(TowerAbility, OnlyTheFirstAbilityOfATowerIsLive) {
    GVTower* owner = towerWith({Value(mortar("first")), Value(mortar("second"))});
    GVSkill* first = owner->getSkill("first");
    auto* second = dynamic_cast<GVSkillTowerBaseAbility*>(owner->getSkill("second"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(owner->getAbility(), first);
    EXPECT_FALSE(first->isDummy());
    EXPECT_TRUE(second->isDummy());
    EXPECT_FALSE(second->startAbility());
    EXPECT_EQ(second->getOutOfRangeNode(), nullptr) << "a dummy ability shows nothing";
}

// The feedback ellipse is the ring art scaled to the range's ellipse; a
// second showing reuses the node and the label.
TEST_F(TowerAbility, TheOutOfRangeFeedbackScalesReusesAndFades) {
    GVTower* owner = towerWith({Value(mortar())});
    GVSkillTowerBaseAbility* ability = owner->getAbility();
    ASSERT_NE(ability, nullptr);
    ability->showOutOfRange(275, ability->getRangeFadeout());
    GVGameObject* ring = ability->getOutOfRangeNode();
    engine::Label* label = ability->getOutOfRangeLabel();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(ring->getScaleY(), 0.7f);
    EXPECT_EQ(ring->getPosition(), owner->getRangeCenter());
    EXPECT_EQ(sounds.count(GVSkillTowerBaseAbility::kSound), 1);

    framesFor(1.0f);
    ability->showOutOfRange(550, 2.0f);
    EXPECT_EQ(ability->getOutOfRangeNode(), ring);
    EXPECT_EQ(ability->getOutOfRangeLabel(), label);
    EXPECT_FLOAT_EQ(ring->getScaleX(), 2.0f);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_FLOAT_EQ(ability->getRangeFadeout(), 2.0f);
}

// A tap on a ready tower: a refused power stays ready and posts nothing; a
// fired one posts the event and restarts the power's cooldown.
TEST_F(TowerAbility, TheTowerSpendsThePowerOnlyWhenTheAbilityStarts) {
    listenForPowerUse();
    GVTower* owner = towerWith({Value(mortar()), Value(areaShot("barrage", 200))},
                               {{"power", Value(ValueMap{{"cooldown", Value(20.0f)}})}});
    ready(owner->getSkill("barrage"));
    owner->setAbilityCooldown(0.0f);

    owner->handleTap();  // nobody in the barrage's range
    EXPECT_EQ(powerUses, 0);
    EXPECT_LE(owner->getAbilityCooldown(), 0.0f);
    ASSERT_NE(owner->getAbility()->getOutOfRangeNode(), nullptr);
    EXPECT_FLOAT_EQ(owner->getAbility()->getOutOfRangeNode()->getScaleX(), 200.0f / 275.0f);

    enemyAt(Vec2(330, 300));
    ready(owner->getSkill("barrage"));  // the refused tap cancelled it
    owner->handleTap();
    EXPECT_EQ(powerUses, 1);
    EXPECT_FLOAT_EQ(owner->getAbilityCooldown(), owner->getScaledAbilityCooldown());
    EXPECT_EQ(owner->getActiveSkill(), owner->getSkill("barrage"));
}

// The tremor drill queues its run behind "overheat_start".
TEST_F(TowerAbility, TheTremorDrillQueuesItsRun) {
    const ValueMap manual{{"type", Value(2)}, {"cooldown", Value(0.01f)}};
    GVTower* owner = towerWith({Value(record("ability_tremor_drill", "drill", {{"tremor_amount", Value(3)}})),
                                Value(record("dummy", "overheat_start", manual)),
                                Value(record("dummy", "overheat", manual)),
                                Value(record("dummy", "overheat_end", manual))});
    ready(owner->getSkill("overheat"));
    ASSERT_TRUE(owner->getAbility()->startAbility());
    EXPECT_EQ(owner->getActiveSkill(), owner->getSkill("overheat_start"));
    GVSkill* overheat = owner->getSkill("overheat");
    EXPECT_EQ(owner->getQueuedSkills(),
              (std::vector<GVSkill*>{overheat, overheat, overheat, owner->getSkill("overheat_end")}));
}

// The machine gunner's burst wakes "bullet_storm" and quiets "normal_shoot"
// for "duration" seconds; its end wakes "normal_shoot" and quiets the skill
// "target_skill" names, so a burst aimed through another skill leaves the
// storm running.
TEST_F(TowerAbility, TheMachineGunnerBurstEndQuietsItsTargetSkill) {
    const ValueMap manual{{"type", Value(2)}};
    GameSettings::getInstance()->unitsSettings["gunner"] = ValueMap{
        {"add_on_unit", Value(true)},
        {"skills", Value(ValueVector{
                       Value(record("dummy", "normal_shoot")),
                       Value(record("dummy", "bullet_storm", {{"dummy", Value(true)}})),
                       Value(record("dummy", "warm_up", manual))})}};
    GVTower* owner = towerWith({Value(record("ability_machine_gunner", "burst",
                                             {{"duration", Value(5.0f)},
                                              {"target_skill", Value("warm_up")}}))});
    owner->addAddOn("gunner", Vec2(0, 40));
    GameSettings::getInstance()->unitsSettings.erase("gunner");
    GVRetainedList<GVGameObject> crew = owner->getAttachedUnits();
    ASSERT_EQ(crew.size(), 1u);
    GVGameObject* gunner = crew.front();
    GVSkill* normal = gunner->getSkill("normal_shoot");
    GVSkill* storm = gunner->getSkill("bullet_storm");
    ASSERT_TRUE(normal && storm);
    ready(gunner->getSkill("warm_up"));

    ASSERT_TRUE(owner->getAbility()->startAbility());
    EXPECT_FALSE(storm->isDummy());
    EXPECT_TRUE(normal->isDummy());
    EXPECT_EQ(sounds.count("vl_sfx_machineGunnerSkill"), 1);
    framesFor(4.9f);
    EXPECT_FALSE(storm->isDummy());
    EXPECT_FALSE(gunner->getSkill("warm_up")->isDummy());
    framesFor(0.2f);
    EXPECT_TRUE(gunner->getSkill("warm_up")->isDummy());
    EXPECT_FALSE(storm->isDummy());
    EXPECT_FALSE(normal->isDummy());
}

// A skill of the tower that starts during the burst stops the tower's
// actions; the burst still ends on time.
TEST_F(TowerAbility, TheMachineGunnerBurstEndsAlsoWhenATowerSkillStartsMeanwhile) {
    GameSettings::getInstance()->unitsSettings["gunner"] = ValueMap{
        {"add_on_unit", Value(true)},
        {"skills", Value(ValueVector{
                       Value(record("dummy", "normal_shoot")),
                       Value(record("dummy", "bullet_storm", {{"dummy", Value(true)}})),
                       Value(record("dummy", "warm_up", {{"type", Value(2)}}))})}};
    GVTower* owner = towerWith({Value(record("ability_machine_gunner", "burst",
                                             {{"duration", Value(2.0f)},
                                              {"target_skill", Value("warm_up")}})),
                                Value(record("dummy", "salute", {{"type", Value(2)}}))});
    owner->addAddOn("gunner", Vec2(0, 40));
    GameSettings::getInstance()->unitsSettings.erase("gunner");
    GVRetainedList<GVGameObject> crew = owner->getAttachedUnits();
    ASSERT_EQ(crew.size(), 1u);
    GVSkill* normal = crew.front()->getSkill("normal_shoot");
    GVSkill* storm = crew.front()->getSkill("bullet_storm");
    ASSERT_TRUE(normal && storm);
    ready(crew.front()->getSkill("warm_up"));

    ASSERT_TRUE(owner->getAbility()->startAbility());
    ASSERT_TRUE(normal->isDummy());
    GVSkill* salute = owner->getSkill("salute");
    ready(salute);
    ASSERT_TRUE(salute->manualTrigger());
    framesFor(2.1f);
    EXPECT_FALSE(normal->isDummy());
    EXPECT_TRUE(crew.front()->getSkill("warm_up")->isDummy());
    auto* burst = dynamic_cast<GVSkillTowerBaseAbilityMachineGunner*>(owner->getAbility());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getGlowSprite(), nullptr) << "the burst's effects fade away";
}

// The aerial strike fires its shooter's "on_cooldown_zero_skill" each time
// the ready arrow comes up: once while the power stays ready, and again when
// a ready power comes out of a build phase.
TEST_F(TowerAbility, TheAerialStrikeFiresItsSkillWhenThePowerGetsReady) {
    GameSettings::getInstance()->unitsSettings["spotter"] = ValueMap{
        {"add_on_unit", Value(true)},
        {"skills", Value(ValueVector{Value(record(
                       "dummy", "flare",
                       {{"type", Value(2)},
                        {"manual_trigger_sound", Value(ValueMap{{"id", Value("vl_flare")}})}}))})}};
    GVTower* owner = towerWith({Value(record("ability_aerial_strike_base", "strike",
                                             {{"on_cooldown_zero_skill", Value("flare")}}))},
                               {{"power", Value(ValueMap{{"cooldown", Value(20.0f)}})}});
    owner->addAddOn("spotter", Vec2(0, 40));
    GameSettings::getInstance()->unitsSettings.erase("spotter");
    GVRetainedList<GVGameObject> crew = owner->getAttachedUnits();
    ASSERT_EQ(crew.size(), 1u);
    GVGameObject* spotter = crew.front();
    GVSkill* flare = spotter->getSkill("flare");
    ASSERT_NO_FATAL_FAILURE(ready(flare));
    ASSERT_NE(owner->getAbilityArrow(), nullptr);

    owner->update(0.5f);
    EXPECT_EQ(sounds.count("vl_flare"), 0) << "the power is not ready yet";
    owner->setAbilityCooldown(0.0f);
    owner->update(0.1f);
    EXPECT_TRUE(owner->getAbilityArrow()->isVisible());
    EXPECT_EQ(sounds.count("vl_flare"), 1);
    // The flare still runs, past its own cooldown, when the power is ready
    // again: the cancel before the next fire leaves it ready.
    ASSERT_EQ(spotter->getActiveSkill(), flare);
    flare->update(0.1f);
    owner->update(0.1f);
    EXPECT_EQ(sounds.count("vl_flare"), 1) << "only when the arrow comes up";

    scene->setPreWave(true);
    owner->update(0.1f);
    EXPECT_FALSE(owner->getAbilityArrow()->isVisible());
    scene->setPreWave(false);
    owner->update(0.1f);
    EXPECT_EQ(sounds.count("vl_flare"), 2);
}

// Every ability key builds its class.
TEST_F(TowerAbility, TheRegistryBuildsEveryAbility) {
    const char* keys[] = {"ability_mortal_mortar", "ability_ice_cooler", "ability_mousekets",
                          "ability_blazing", "ability_flame_cannon", "ability_sniper_upgraded_2",
                          "ability_aerial_strike_base", "ability_tremor_drill",
                          "ability_machine_gunner", "ability_magnetron_upgraded_3",
                          "ability_nuclear_tower", "ability_thermalblast", "ability_wifi_babies",
                          "ability_command_center", "ability_farm_lab", "ability_rat_tower",
                          "ability_plague_hospital", "ability_lumberjack_tower",
                          "ability_drone_hive"};
    for (const char* key : keys) {
        ValueMap entry{{"key", Value(key)}, {"id", Value(key)}};
        EXPECT_NE(dynamic_cast<GVSkillTowerBaseAbility*>(
                      GVSkillFactory::getInstance()->create(tower, entry)),
                  nullptr)
            << key;
    }
}

}  // namespace
