// What over-time modifiers leave on the stage and hand to others: blood and
// pop objects of damage ticks, the closing effect of a damage that runs out,
// shield points of a ticking heal, and the aura that spreads modifiers and
// decals around its carrier.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "engine/2d/Node.h"
#include "game/core/GVStage.h"
#include "game/level/GVStageLayers.h"
#include "game/modifiers/GVModifierOverTime.h"
#include "game/skillcore/GVSkillShield.h"
#include "game/uikit/GVUtils.h"

namespace {

using namespace control_test;

// The unit stage with its top and decal layers.
class OverTimeEffectsTest : public ControlTest {
protected:
    // The base set-up runs first because it provides the scene that both layers are added to. Each
    // layer is added as a child and also registered through its setter.
    void SetUp() override {
        ControlTest::SetUp();
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
        decals = GVLayerDecals::create();
        scene->addChild(decals);
        scene->setLayerDecals(decals);
    }
    // The scene's layer pointers are cleared while the scene still exists, so the base tear-down
    // must come last.
    void TearDown() override {
        scene->setLayerTop(nullptr);
        scene->setLayerDecals(nullptr);
        ControlTest::TearDown();
    }
    // A layer that can't be found counts as 0 children instead of crashing the test. The layers
    // keep what earlier cases dropped, so callers compare a count taken before with one taken
    // after.
    static size_t childrenOf(const char* layerName) {
        engine::Node* layer = GVUtils::getLayerByName(layerName);
        return layer != nullptr ? layer->getChildrenCount() : 0;
    }
    // A free-walking unit of the player's army at `point`, in the layer and
    // its army's lists (a path walker would wait in the path margin, out of
    // every scan).
    GVUnit* unitAt(const Vec2& point, ValueMap record = {}) {
        // Health 100 is only a default: a record that brings its own "health" keeps it.
        if (record.count("health") == 0) record["health"] = 100;
        GVUnit* unit = make(std::move(record), 1, 0, 1, point);
        layer->addUnitToLayer(unit);
        return unit;
    }

    GVLayerTop* top = nullptr;
    GVLayerDecals* decals = nullptr;
};

// --- Damage over time ---

TEST_F(OverTimeEffectsTest, AHurtingTickBleedsAndAKillingTickPops) {
    // Both rows take the same tick of 10 damage. Health 100 falls to 90 and leaves one blood
    // object, while health 5 is used up and leaves one pop object instead.
    struct Case {
        const char* name;
        int health;
        size_t blood, pops;
    } cases[] = {
        {"the unit lives: blood, no pop", 100, 1, 0},
        {"the unit dies: a pop, no blood", 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = unitOnStage(ValueMap{{"health", Value(c.health)}});
        // These counts hide the fixture's layer pointers of the same names inside the loop. They
        // are taken anew for each case, because the blood of the first case still lies in the
        // decal layer when the second one starts.
        const size_t decals = childrenOf("decals");
        const size_t top = childrenOf("top");
        // A pop chance of 1.0 takes luck out of the test, so only the unit's death decides whether
        // the pop appears. No tick interval is given, and a single step is enough for one tick.
        apply(unit, {{"key", Value("damage_over_time")},
                     {"damage", Value(10)},
                     {"damage_type", Value(3)},
                     {"blood", Value(ValueMap{{"layer", Value("decals")}})},
                     {"pop", Value(ValueMap{{"chance", Value(1.0f)}})}});
        stepModifiers(unit, 1);
        EXPECT_EQ(childrenOf("decals") - decals, c.blood);
        EXPECT_EQ(childrenOf("top") - top, c.pops);
    }
}

TEST_F(OverTimeEffectsTest, APopWithoutChanceSpawnsOnlySometimes) {
    // The default chance is 0.2: over many kills some pop and most do not.
    const size_t top = childrenOf("top");
    // With chance 0.2, 40 kills give about 8 pops. The test accepts 1 to 19, and if the rolls are
    // independent, no pop at all has a probability of 0.8 to the 40th power, about 1 in 7500.
    const int kills = 40;
    for (int i = 0; i < kills; ++i) {
        // Health 1 against 5 damage makes the first tick of every unit a killing one, so each pass
        // of the loop gives exactly one roll for a pop.
        GVUnit* unit = unitOnStage(ValueMap{{"health", Value(1)}});
        apply(unit, {{"key", Value("damage_over_time")}, {"damage", Value(5)}, {"damage_type", Value(3)},
                     {"pop", Value(ValueMap{})}});
        stepModifiers(unit, 1);
    }
    const size_t pops = childrenOf("top") - top;
    EXPECT_GT(pops, 0u);
    EXPECT_LT(pops, static_cast<size_t>(kills / 2));
}

// The ticks deal 0 damage, so the whole loss from 100 to 70 comes from the closing blow of 30. Six
// steps of 1/60 s make 0.1 s, well past the 0.05 s duration, and a blow dealt twice would leave
// 40.
TEST_F(OverTimeEffectsTest, TheEndOfTheDurationShowsItsEffectAndDealsItsBlowOnce) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(100)}});
    // Counted before the modifier is applied, so that the closing effect shows up as exactly one
    // child more.
    const size_t children = unit->getChildrenCount();
    apply(unit, {{"key", Value("damage_over_time")},
                 {"damage", Value(0)},
                 {"duration", Value(0.05f)},
                 {"on_duration_end",
                  Value(ValueMap{{"damage", Value(30)}, {"damage_type", Value(3)}, {"duration", Value(0.2f)},
                                 {"layer", Value("top")}})}});
    const size_t top = childrenOf("top");
    stepModifiers(unit, 6);
    EXPECT_FALSE(unit->hasModifierWithId("damage_over_time"));
    EXPECT_EQ(unit->getHealth(), 70);
    // The effect rides on the unit, not in the layer its definition names.
    ASSERT_EQ(unit->getChildrenCount(), children + 1);
    EXPECT_EQ(childrenOf("top"), top);
    // The effect is taken to be the child added last. The assertion on the count above must stop
    // the test first, since back() on an empty list is undefined.
    engine::Node* effect = unit->getChildren().back();
    EXPECT_TRUE(effect->isVisible());
    // The effect goes in two stages: after 0.3 s, past its own duration of 0.2 s, it is hidden but
    // not yet checked for removal, and after another 0.5 s the unit has its old number of children
    // again.
    runActions(0.3f);
    EXPECT_FALSE(effect->isVisible());
    runActions(0.5f);
    EXPECT_EQ(unit->getChildrenCount(), children);
}

// Two steps are only 1/30 s of a 5 s duration, so the removal comes long before the end. Health
// staying at 100 instead of 70 shows that the blow belongs to running out, not to every way of
// ending.
TEST_F(OverTimeEffectsTest, AnEarlyRemovalHasNoClosingBlow) {
    GVUnit* unit = unitOnStage(ValueMap{{"health", Value(100)}});
    GVModifier* dot = apply(unit, {{"key", Value("damage_over_time")},
                                   {"damage", Value(0)},
                                   {"duration", Value(5.0f)},
                                   {"on_duration_end", Value(ValueMap{{"damage", Value(30)}})}});
    ASSERT_NE(dot, nullptr);
    stepModifiers(unit, 2);
    dot->remove();
    EXPECT_EQ(unit->getHealth(), 100);
}

// --- Healing over time ---

TEST_F(OverTimeEffectsTest, TickingShieldHealFillsTheUnitsShieldUpToItsMaximum) {
    // The shield starts with 20 points and loses 15, which leaves 5. Two ticks of 4 bring it to
    // 13, and three more would make 25, so the last check sees the cap at 20.
    GVUnit* unit = unitOnStage(ValueMap{
        {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("shield")}, {"shield_points", Value(20)}})})}});
    GVSkillShield* shield = unit->getShieldSkill();
    ASSERT_NE(shield, nullptr);
    shield->damageShield(15);
    apply(unit, {{"key", Value("heal")}, {"healing_shield_points_tick", Value(4)}});
    stepModifiers(unit, 2);
    EXPECT_EQ(shield->getShieldPoints(), 13);
    stepModifiers(unit, 3);
    EXPECT_EQ(shield->getShieldPoints(), 20);
}

// --- Modifier aura ---

TEST_F(OverTimeEffectsTest, TheAuraHandsItsModifiersToTheUnitsItsScanVisits) {
    // Army list order: carrier, near, far, near, near (the last excludes
    // what is handed out). Range 100 around the carrier.
    const std::vector<Vec2> points = {Vec2(100, 100), Vec2(130, 100), Vec2(600, 100), Vec2(100, 115),
                                      Vec2(80, 100)};
    // The flags in `reached` follow the order of `points`. The distances from the carrier are 0,
    // 30, 500, 15 and 20. With a limit of 3, the carrier, the first near unit and the far one use
    // up the visits, so the unit at distance 15 gets nothing.
    struct Case {
        const char* name;
        ValueMap extra;
        std::vector<bool> reached;
    } cases[] = {
        {"no limit: every unit in range", {}, {true, true, false, true, false}},
        {"three visited, the far one counted", {{"max_targets", Value(3)}}, {true, true, false, false, false}},
        {"its own carrier left out", {{"ignore_self_unit", Value(true)}}, {false, true, false, true, false}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVUnit*> units;
        for (size_t i = 0; i < points.size(); ++i) {
            ValueMap record;
            // Only the last unit refuses "burn". At distance 20 it is well in range, so its false
            // in every row comes from the exclusion and not from its place.
            if (i + 1 == points.size()) record["modifiers_excludes"] = ValueVector{Value("burn")};
            units.push_back(unitAt(points[i], record));
        }
        ValueMap aura{{"key", Value("add_modifier_overtime")},
                      {"id", Value("aura")},
                      {"target_army", Value(1)},
                      {"range", Value(100)},
                      {"modifier", Value(ValueMap{{"key", Value("damage_over_time")},
                                                  {"id", Value("burn")},
                                                  {"damage_type", Value(3)}})}};
        // The extra keys of the case are laid over the common record, so a row names only what
        // differs from the plain aura.
        for (auto& [key, value] : c.extra) aura[key] = value;
        ASSERT_NE(apply(units.front(), aura), nullptr);
        // Only the carrier is stepped. Whatever the other units hold afterwards was handed to them
        // during this one step of the aura.
        stepModifiers(units.front(), 1);
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i]->hasModifierWithId("burn"), c.reached[i]) << "unit " << i;
        }
        // The units leave the layer before the next case. Left in the army's list, they would be
        // visited by the next scan and use up its "max_targets".
        for (GVUnit* unit : units) layer->removeUnit(unit);
    }
}

// No "modifier" record is given: with "add_this_modifier" the aura hands out itself, under its own
// id "plague". That is why the immune unit, only 10 away, excludes "plague".
TEST_F(OverTimeEffectsTest, TheHealingAuraKeyBuildsTheSameAuraThatCopiesItself) {
    GVUnit* carrier = unitAt(Vec2(100, 100));
    GVUnit* near = unitAt(Vec2(120, 100));
    GVUnit* immune = unitAt(Vec2(90, 100), ValueMap{{"modifiers_excludes", Value(ValueVector{Value("plague")})}});
    GVUnit* far = unitAt(Vec2(600, 100));
    GVUnit* farther = unitAt(Vec2(680, 100));
    GVModifier* aura = apply(carrier, {{"key", Value("add_modifier_overtime_heal")},
                                       {"id", Value("plague")},
                                       {"target_army", Value(1)},
                                       {"range", Value(100)},
                                       {"add_this_modifier", Value(true)}});
    ASSERT_NE(dynamic_cast<GVModifierOverTimeAddModifier*>(aura), nullptr);
    stepModifiers(carrier, 1);
    EXPECT_TRUE(near->hasModifierWithId("plague"));
    EXPECT_FALSE(immune->hasModifierWithId("plague"));
    EXPECT_FALSE(far->hasModifierWithId("plague"));
    // The copy spreads on from its new carrier only as far as its range.
    stepModifiers(near, 1);
    EXPECT_FALSE(far->hasModifierWithId("plague"));
    EXPECT_FALSE(farther->hasModifierWithId("plague"));
}

TEST_F(OverTimeEffectsTest, DecalsFallEachCooldownAndTheDoubleChanceAddsASecond) {
    // Six steps make two cooldowns, so the rows expect 2 decals, or 4 when the double chance is
    // certain. An empty decal record still drops decals. The last row expects none despite its
    // chance of 1.0, because the carrier never gets a destination.
    struct Case {
        const char* name;
        ValueMap decal;
        float doubleChance;
        size_t decals;
    } cases[] = {
        {"one per cooldown", {}, 0.0f, 2},
        {"two per cooldown", {}, 1.0f, 4},
        {"only when moving, standing still", {{"only_when_moving", Value(true)}}, 1.0f, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* carrier = unitAt(Vec2(100, 100));
        const size_t before = childrenOf("decals");
        apply(carrier, {{"key", Value("add_modifier_overtime")},
                        {"decal", Value(c.decal)},
                        {"decal_cooldown", Value(0.04f)},
                        {"double_decal_chance", Value(c.doubleChance)}});
        // The timer reaches the cooldown on the third step and starts again.
        stepModifiers(carrier, 6);
        EXPECT_EQ(childrenOf("decals") - before, c.decals);
        layer->removeUnit(carrier);
    }
}

}  // namespace
