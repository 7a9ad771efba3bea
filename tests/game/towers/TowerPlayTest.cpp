/*
 * Plays towers by hand through taps, updates and ticks and checks their reactions. setPreWave
 * switches between build and fight phase, which decides what a tap does and whether the ability
 * cooldown runs. Another group of tests places soldiers around the rally point and compares their
 * home points with formationPoint, which works out the ellipse separately from the tower. The rest
 * covers the turns and shooting points of shooters and the way stat modifiers add up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TowerTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "game/towers/GVTowerUnit.h"

namespace towers_test {
namespace {

// The skill's id and the separate record share the name "power"; the record holds the 10 s that
// the ability starts with and goes back to after a use.
ValueMap abilityTower() {
    ValueMap ability{{"key", Value("test_ability")}, {"id", Value("power")}};
    return ValueMap{{"skills", Value(ValueVector{Value(ability)})},
                    {"power", Value(ValueMap{{"cooldown", Value(10.0f)}})}};
}

TEST_F(TowerTest, ATapUsesTheAbilitySelectsOrOpensTheMenuByPhase) {
    struct Case {
        const char* name;
        bool buildPhase;
        bool ready;
        bool silenced;
        bool unfinished;
        int uses;
        bool selected;
        int menus;
    };
    // Using the ability needs the fight phase, a finished cooldown and no silence all at once.
    // When one is missing the tower is selected instead, and in the build phase the menu opens
    // too. A tower still being built ignores the tap altogether.
    const Case cases[] = {
        {"fight phase, ability ready", false, true, false, false, 1, false, 0},
        {"build phase, ability ready", true, true, false, false, 0, true, 1},
        {"fight phase, silenced", false, true, true, false, 0, true, 0},
        {"fight phase, cooling down", false, false, false, false, 0, true, 0},
        {"build not finished", false, true, false, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "build" skill is registered for this row alone and taken out right after the tower
        // is made; the skill object already created stays with the tower and marks it as
        // unfinished.
        if (c.unfinished) {
            GVSkillFactory::getInstance()->registerSkill(
                "build", [] { return new gameplay_test::ProbeSkill(); });
        }
        ValueMap definition = abilityTower();
        if (c.unfinished) {
            definition["skills"].asValueVector().push_back(
                Value(ValueMap{{"key", Value("build")}}));
        }
        MenuTower* tower = build<MenuTower>("menu_tower", definition);
        GVSkillFactory::getInstance()->unregisterSkill("build");
        ASSERT_NE(tower, nullptr);
        auto* ability = dynamic_cast<CountingAbility*>(tower->getAbility());
        ASSERT_NE(ability, nullptr);
        scene->setPreWave(c.buildPhase);
        scene->setSelectedObject(nullptr);
        // Set after the build, because a new tower starts with its full cooldown.
        tower->setAbilityCooldown(c.ready ? 0.0f : 5.0f);
        tower->setSilenceCount(c.silenced ? 1 : 0);
        int posted = 0;
        // The callback refers to locals of this row, so the listener has to be removed before they
        // go out of scope.
        auto* listener = engine::EventListenerCustom::create(
            "vl_event_tower_power_used", [&](engine::EventCustom* event) {
                EXPECT_EQ(event->getUserData(), tower);
                ++posted;
            });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

        tower->onTapped();

        director->getEventDispatcher()->removeEventListener(listener);
        EXPECT_EQ(ability->uses, c.uses);
        // One event per use, and none when the tap only selects.
        EXPECT_EQ(posted, c.uses);
        EXPECT_EQ(scene->getSelectedObject() == tower, c.selected);
        EXPECT_EQ(tower->menus, c.menus);
        if (c.uses > 0) {
            EXPECT_FLOAT_EQ(tower->getAbilityCooldown(), 10.0f);
        }
        layer->removeTower(tower);
    }
    // A tower with nothing to cool down takes a fight-phase tap as the use
    // of its ability: without one, the tap does nothing more.
    MenuTower* plain = build<MenuTower>("menu_tower", ValueMap{});
    ASSERT_NE(plain, nullptr);
    scene->setPreWave(false);
    scene->setSelectedObject(nullptr);
    plain->onTapped();
    EXPECT_EQ(scene->getSelectedObject(), nullptr);
    EXPECT_EQ(plain->menus, 0);
    layer->removeTower(plain);
}

TEST_F(TowerTest, TheAbilityCountsDownOnlyInTheFightPhase) {
    GVTower* tower = build("tower", abilityTower());
    ASSERT_NE(tower, nullptr);
    // The ability starts on cooldown: 10 s stay 10 in the build phase, then 4 s of fighting leave
    // 6 and another 6 s bring it to 0.
    EXPECT_FLOAT_EQ(tower->getAbilityCooldown(), 10.0f);
    scene->setPreWave(true);
    tower->update(4.0f);
    EXPECT_FLOAT_EQ(tower->getAbilityCooldown(), 10.0f);
    scene->setPreWave(false);
    tower->update(4.0f);
    EXPECT_FALSE(tower->getAbilityArrow()->isVisible());
    tower->update(6.0f);
    EXPECT_LE(tower->getAbilityCooldown(), 0.0f);
    EXPECT_TRUE(tower->getAbilityArrow()->isVisible());
    EXPECT_EQ(tower->getTouchListener()->getFixedPriority(), 3);
    // The arrow goes as the build phase returns.
    scene->setPreWave(true);
    // The cooldown is over by now, so the phase alone hides the arrow.
    tower->update(0.1f);
    EXPECT_FALSE(tower->getAbilityArrow()->isVisible());
}

TEST_F(TowerTest, ShootersTakeTurnsAndATowerWithoutShootersHasNoCurrentOne) {
    ValueVector shooters;
    for (int i = 0; i < 3; ++i) {
        shooters.emplace_back(
            ValueMap{{"position", Value(ValueMap{{"x", Value(i)}, {"y", Value(20)}})},
                     {"shoot_position", Value(ValueMap{{"x", Value(1)}, {"y", Value(2)}})}});
    }
    GVTower* tower = build("archer", ValueMap{{"shooters", Value(shooters)}});
    ASSERT_NE(tower, nullptr);
    GVRetainedList<GVTowerUnit> made = tower->getShooters();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(tower->getCurrentShooterIndex(), 0);
    std::vector<int> turns;
    for (int i = 0; i < 4; ++i) {
        // Each tick hands the turn on by one and wraps after the third shooter: from 0 to 1, 2, 0
        // and 1.
        tower->onTick();
        turns.push_back(tower->getCurrentShooterIndex());
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 0, 1}));

    GVTower* plain = build("plain", {});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->hasShooters());
    EXPECT_EQ(plain->getCurrentShooter(), nullptr);
    // With no shooters there is no turn to pass on; the tick must leave the current one null.
    plain->onTick();
    EXPECT_EQ(plain->getCurrentShooter(), nullptr);
}

// The point at `angle` degrees on the formation ellipse of width 50 around
// `centre`: angle 0 straight below, 90 to the right.
Vec2 formationPoint(Vec2 centre, int angle) {
    // The turn by -90 degrees puts angle 0 at the bottom: a sine of -1 gives y - 17.5, with y
    // growing upwards. The half width is 25 and the half height 0.7 of that.
    const float radians = static_cast<float>(angle - 90) * 3.14159265f / 180.0f;
    return Vec2(centre.x + std::cos(radians) * 25.0f, centre.y + std::sin(radians) * 17.5f);
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

TEST_F(TowerTest, SoldiersGatherAThirdOfTheEllipseApartAroundTheRallyPoint) {
    const Vec2 rally(300, 200);
    GVTower* tower =
        build("barracks",
              ValueMap{{"soldiers", Value(ValueMap{{"max", Value(3)}, {"type", Value("t")}})}},
              Vec2(300, 300), rally);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getFormationRadius(), 50);
    GVRetainedList<GVUnit> soldiers = tower->getUnits();
    ASSERT_EQ(soldiers.size(), 3u);
    for (size_t i = 0; i < soldiers.size(); ++i) {
        // The angles are 0, 120 and 240. For the second soldier 120 - 90 = 30 degrees, which gives
        // about (321.65, 208.75) around (300, 200).
        expectNear(soldiers[i]->getHomePoint(), formationPoint(rally, 120 * static_cast<int>(i)));
    }
    // Angle 0 lies straight below the rally point.
    EXPECT_LT(formationPoint(rally, 0).y, rally.y);

    // A tower whose soldiers a skill brings makes none.
    GVTower* swapped =
        build("barracks", ValueMap{{"soldiers", Value(ValueMap{{"max", Value(3)},
                                                               {"type", Value("t")},
                                                               {"swap", Value(true)},
                                                               {"distribute_width", Value(80)}})}});
    // With "swap" set no soldier is made, and the width of 80 is not taken over either: the radius
    // stays 50.
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->getUnitCount(), 0);
    EXPECT_EQ(swapped->getFormationRadius(), 50);
}

TEST_F(TowerTest, TheSquadSpreadsItsSoldiersSpeedsWhenTheTowerAsks) {
    for (const float variation : {0.0f, 0.5f}) {
        SCOPED_TRACE(variation);
        ValueMap definition{{"soldiers", Value(ValueMap{{"max", Value(3)}, {"type", Value("t")}})}};
        if (variation > 0.0f) definition["squad_speed_variation"] = variation;
        GVTower* tower = build("barracks", definition);
        ASSERT_NE(tower, nullptr);
        GVRetainedList<GVUnit> soldiers = tower->getUnits();
        ASSERT_EQ(soldiers.size(), 3u);
        int varied = 0;
        for (GVUnit* soldier : soldiers) {
            const float factor = soldier->getSpeedFactor();
            EXPECT_GE(factor, 1.0f - variation);
            EXPECT_LE(factor, 1.0f + variation);
            // An exact comparison holds here, since without a variation the factor has to be an
            // untouched 1. With 0.5 the draws lie in [0.5, 1.5], and all three hitting 1 is
            // practically ruled out.
            if (factor != 1.0f) ++varied;
        }
        if (variation == 0.0f) {
            EXPECT_EQ(varied, 0);
        }
        if (variation > 0.0f) {
            EXPECT_GT(varied, 0) << "three draws in [0.5, 1.5]";
        }
    }
}

TEST_F(TowerTest, UnitsSpreadEvenlyOnceTheyAreMoreThanThree) {
    const Vec2 rally(300, 200);
    // The step is 360 / count in whole degrees: 90, 72 and, for 7 units, 51 instead of 51.43. The
    // last of the seven then stands at 306, which leaves a gap of 54 to the first.
    for (const auto& [count, step] : {std::pair{4, 90}, std::pair{5, 72}, std::pair{7, 51}}) {
        SCOPED_TRACE(count);
        GVTower* tower = build("tower", {}, Vec2(300, 300), rally);
        ASSERT_NE(tower, nullptr);
        for (int i = 0; i < count; ++i) {
            tower->addUnit(
                GVUnitFactory::getInstance()->createUnit("t", tower, 1, 0, 0, 1, Vec2(300, 300)));
        }
        tower->distributeUnits(0, 0.0f, 0.0f);
        GVRetainedList<GVUnit> units = tower->getUnits();
        ASSERT_EQ(units.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            expectNear(units[static_cast<size_t>(i)]->getHomePoint(),
                       formationPoint(rally, step * i));
        }
        tower->removeUnits("");
        EXPECT_EQ(tower->getUnitCount(), 0);
    }
}

// Sent around the rally point, the first soldier that sets off goes
// quietly and walks at once; the ones after it take their rally delay.
TEST_F(TowerTest, OnlyTheFirstDistributedUnitSkipsItsRallyDelay) {
    // Only units with the "rally_delay" skill can show the difference, so these get a type of
    // their own in the settings.
    GameSettings::getInstance()->unitsSettings["r"] =
        ValueMap{{"health", Value(10)},
                 {"speed", Value(40.0f)},
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("rally_delay")},
                                                             {"type", Value(2)}})})}};
    GVTower* tower = build("tower", {}, Vec2(300, 300), Vec2(300, 200));
    ASSERT_NE(tower, nullptr);
    for (int i = 0; i < 3; ++i) {
        tower->addUnit(
            GVUnitFactory::getInstance()->createUnit("r", tower, 1, 0, 0, 1, Vec2(300, 300)));
    }
    tower->distributeUnits(0, 0.0f, 0.0f);
    GVRetainedList<GVUnit> units = tower->getUnits();
    ASSERT_EQ(units.size(), 3u);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        GVSkill* active = units[i]->getActiveSkill();
        const bool delayed = active != nullptr && active->getKey() == "rally_delay";
        // Delay and movement exclude each other here: the first unit walks, the other two stand in
        // the delay skill.
        EXPECT_EQ(delayed, i > 0);
        EXPECT_EQ(units[i]->isMoving(), i == 0);
    }
}

TEST_F(TowerTest, StatsModifiersAccumulateAndTheLevelRangeMultiplierAppliesOnce) {
    GVTower* tower = build("tower", {});
    ASSERT_NE(tower, nullptr);
    // Modifiers add up on a base of 1: 1 + 0.2 + 0.2 = 1.4, where multiplying would give 1.44. The
    // totals list the same value under the short key "dmg". The chance starts from 0, so it is
    // 0.1.
    tower->applyStatsModifiers(ValueMap{{"damage", Value(0.2f)}});
    tower->applyStatsModifiers(
        ValueMap{{"damage", Value(0.2f)}, {"chance_dot_on_targets", Value(0.1f)}});
    EXPECT_FLOAT_EQ(tower->getDamageMultiplier(), 1.4f);
    EXPECT_FLOAT_EQ(tower->getStatModifierTotals().at("dmg"), 1.4f);
    EXPECT_FLOAT_EQ(tower->getDotChance(), 0.1f);

    // The definition's own modifiers apply at init.
    GVTower* boosted =
        build("tower", ValueMap{{"stats_modifiers", Value(ValueMap{{"damage", Value(0.5f)}})}});
    ASSERT_NE(boosted, nullptr);
    EXPECT_FLOAT_EQ(boosted->getDamageMultiplier(), 1.5f);

    // Set before the tower is built, as the attack's factor is expected to be 0.8 right
    // afterwards.
    scene->setTowerRangeMultiplier(0.8f);
    const ValueMap attack = gameplay_test::skill("arrows", 1, ValueMap{{"main", Value(true)}});
    GVTower* archer = build("archer", gameplay_test::withSkills({attack}));
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(archer->getAttackSkill(), nullptr);
    EXPECT_FLOAT_EQ(archer->getAttackSkill()->getRangeFactor(), 0.8f);
    // An update and a display of the ranges must not apply the multiplier again, which would give
    // 0.64.
    archer->update(GVGameplayScene::FIXED_STEP);
    archer->showAttackRanges();
    EXPECT_FLOAT_EQ(archer->getAttackSkill()->getRangeFactor(), 0.8f);
}

TEST_F(TowerTest, ShootersShootFromThePointOfTheirFacingAndMirroring) {
    const ValueMap point1{{"x", Value(1)}, {"y", Value(1)}};
    const ValueMap point2{{"x", Value(2)}, {"y", Value(2)}};
    GVTowerUnit* shooter = GVTowerUnit::create(
        ValueMap{{"shoot_position", Value(point1)}, {"shoot_position_up", Value(point2)}});
    ASSERT_NE(shooter, nullptr);
    EXPECT_FALSE(shooter->isFlipOnShoot());
    struct Case {
        bool mirrored;
        bool down;
        Vec2 expected;
    };
    // Only the facing chooses the point: down takes shoot_position, up takes shoot_position_up.
    // Mirroring leaves the result unchanged and does not negate x.
    for (const Case& c : {Case{false, true, Vec2(1, 1)}, Case{false, false, Vec2(2, 2)},
                          Case{true, true, Vec2(1, 1)}, Case{true, false, Vec2(2, 2)}}) {
        shooter->setFlippedX(c.mirrored);
        shooter->setFacingDown(c.down);
        EXPECT_EQ(shooter->getShootPosition(), c.expected) << c.mirrored << c.down;
    }
}

}  // namespace
}  // namespace towers_test
