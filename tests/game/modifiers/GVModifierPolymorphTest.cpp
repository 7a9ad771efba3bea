// Turning a unit into a unit of another type, for good or for a while.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "engine/2d/Node.h"
#include "game/level/GVStageLayers.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnitFactory.h"

namespace {

using namespace control_test;

// The set-up writes both unit types into the table of the GameSettings singleton. It does so
// before every test, which also undoes the "frog" record that the entrance test puts in its place.
class PolymorphTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ValueMap& table = GameSettings::getInstance()->unitsSettings;
        // Only the grunt has gold. Any gold found on a frog must therefore have come from the unit
        // it replaced.
        table["grunt"] = ValueMap{{"health", Value(100)}, {"gold", Value(7)}};
        table["frog"] = ValueMap{{"health", Value(20)}};
    }
    // The unit is added to the layer because living() searches the layer's children. Health is set
    // after creation, so it lowers only the current value: grunt(60) has 60 of a maximum of 100.
    GVUnit* grunt(int health) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit("grunt", nullptr, 1, 0, 0, 1, Vec2(50, 50));
        layer->addUnitToLayer(unit);
        unit->setHealth(health);
        return unit;
    }
    // The living units of an army that are of `type`.
    std::vector<GVUnit*> living(const std::string& type) {
        // The search doesn't look at the army, so units of both sides are found. Dead or removed
        // units may still be children of the layer and are left out. The tests take back() as the
        // newest unit.
        std::vector<GVUnit*> found;
        for (engine::Node* child : layer->getChildren()) {
            auto* unit = dynamic_cast<GVUnit*>(child);
            if (unit != nullptr && !unit->isDead() && !unit->isRemoved() &&
                unit->getData()["type"].asString() == type) {
                found.push_back(unit);
            }
        }
        return found;
    }
};

// Half of the grunt's maximum of 100 gives the frog a maximum of 50, not the 20 of its own record.
// Half of the current health of 1 would be 0.5, which is raised to 1 so that the new unit doesn't
// arrive dead.
TEST_F(PolymorphTest, HealthShareIsAtLeastOneAndRewardsMoveToTheNewUnit) {
    GVUnit* old = grunt(1);
    GVModifier* modifier = apply(old, {{"key", Value("polymorph")}, {"new_unit", Value("frog")},
                                       {"is_allie", Value(true)}, {"percentage_health", Value(0.5f)}});
    EXPECT_EQ(modifier, nullptr);  // done at once, never attached
    EXPECT_TRUE(old->isDead());
    EXPECT_TRUE(old->isTransformed());
    EXPECT_EQ(old->getGold(), 0);
    const std::vector<GVUnit*> frogs = living("frog");
    ASSERT_EQ(frogs.size(), 1u);
    EXPECT_EQ(frogs[0]->getHealth(), 1);
    EXPECT_EQ(frogs[0]->getMaxHealth(), 50);
    EXPECT_EQ(frogs[0]->getGold(), 7);
    EXPECT_EQ(frogs[0]->getArmyType(), 1);
}

// The grunt stands at (50, 50), and the offset (10, 5) puts the effect at (60, 55).
TEST_F(PolymorphTest, TheChangeLeavesItsEffectAtTheOldUnitsPlacePlusItsOffset) {
    GVLayerTop* top = GVLayerTop::create();
    scene->addChild(top);
    scene->setLayerTop(top);
    GVUnit* old = grunt(100);
    const size_t before = top->getChildrenCount();
    apply(old, {{"key", Value("polymorph")},
                {"new_unit", Value("frog")},
                {"fx_on_polymorph", Value(ValueMap{{"layer", Value("top")},
                                                   {"position", Value(ValueMap{{"x", Value(10)}, {"y", Value(5)}})}})}});
    EXPECT_EQ(top->getChildrenCount(), before + 1);
    // The check keeps back() away from an empty list. It is an if and not an assertion so that the
    // test goes on to clear the scene's layer pointer below.
    if (top->getChildrenCount() > before) {
        EXPECT_EQ(top->getChildren().back()->getPosition(), Vec2(60, 55));
    }
    scene->setLayerTop(nullptr);
}

TEST_F(PolymorphTest, TheChangeEffectGoesToItsLayerOrRidesOnTheNewUnit) {
    GVLayerTop* top = GVLayerTop::create();
    scene->addChild(top);
    scene->setLayerTop(top);
    // Indexed by the flag: 0 holds the child count of the frog whose effect went to the layer, 1
    // that of the frog carrying it. Comparing the two cancels out whatever children a plain frog
    // has.
    size_t frogChildren[2] = {0, 0};
    for (bool onNewUnit : {false, true}) {
        SCOPED_TRACE(onNewUnit ? "on the new unit" : "in its layer");
        const size_t before = top->getChildrenCount();
        ValueMap fx{{"on_new_unit", Value(onNewUnit)}};
        if (!onNewUnit) fx["layer"] = "top";
        apply(grunt(100), {{"key", Value("polymorph")}, {"new_unit", Value("frog")}, {"fx", Value(fx)}});
        // The frog of the first pass is still alive in the second, so the newest one is read from
        // the end of the list.
        const std::vector<GVUnit*> frogs = living("frog");
        ASSERT_FALSE(frogs.empty());
        frogChildren[onNewUnit] = frogs.back()->getChildrenCount();
        EXPECT_EQ(top->getChildrenCount() - before, onNewUnit ? 0u : 1u);
    }
    EXPECT_EQ(frogChildren[1], frogChildren[0] + 1);
    scene->setLayerTop(nullptr);
}

TEST_F(PolymorphTest, WithoutAllyFlagTheNewUnitJoinsTheOtherArmy) {
    grunt(100);
    apply(living("grunt")[0], {{"key", Value("polymorph")}, {"new_unit", Value("frog")}});
    ASSERT_EQ(living("frog").size(), 1u);
    EXPECT_EQ(living("frog")[0]->getArmyType(), 0);
}

TEST_F(PolymorphTest, TemporaryChangeRevertsWithTheSavedHealth) {
    grunt(60);
    // This record rides on the frog and names no "new_unit": the type and health to return to are
    // the ones saved at the first change. Its duration runs from the frog's arrival, while the
    // outer change has none and happens at once.
    const ValueMap back{{"key", Value("polymorph")}, {"revert_polymorph", Value(true)},
                        {"is_allie", Value(true)}, {"duration", Value(5.0f)}};
    apply(living("grunt")[0], {{"key", Value("polymorph")}, {"new_unit", Value("frog")},
                               {"is_allie", Value(true)}, {"polymorph_modifier", Value(back)}});
    ASSERT_EQ(living("frog").size(), 1u);
    EXPECT_TRUE(living("grunt").empty());
    GVUnit* frog = living("frog")[0];
    // At 60 steps a second this stops after 295 steps, about 4.9 s, and the next 10 lead to 305,
    // about 5.1 s. The margin of five steps on each side keeps rounding in the timer from deciding
    // the test.
    stepModifiers(frog, 60 * 5 - 5);
    EXPECT_EQ(living("frog").size(), 1u);
    stepModifiers(frog, 10);
    EXPECT_TRUE(living("frog").empty());
    const std::vector<GVUnit*> grunts = living("grunt");
    ASSERT_EQ(grunts.size(), 1u);
    EXPECT_EQ(grunts[0]->getHealth(), 60);
    EXPECT_EQ(grunts[0]->getMaxHealth(), 100);
}

// Here the duration stands in the outer record and so delays the change itself. The old unit lives
// through 175 steps, about 2.9 s, and is replaced by step 185.
TEST_F(PolymorphTest, TimedChangeWaitsForItsDuration) {
    GVUnit* old = grunt(100);
    apply(old, {{"key", Value("polymorph")}, {"new_unit", Value("frog")}, {"duration", Value(3.0f)}});
    stepModifiers(old, 60 * 3 - 5);
    EXPECT_FALSE(old->isDead());
    stepModifiers(old, 10);
    EXPECT_TRUE(old->isDead());
    EXPECT_EQ(living("frog").size(), 1u);
}

// A type missing from the settings must leave the old unit whole: alive, not marked as transformed
// and still holding its 7 gold.
TEST_F(PolymorphTest, UnknownNewTypeKeepsTheOldUnit) {
    GVUnit* old = grunt(100);
    apply(old, {{"key", Value("polymorph")}, {"new_unit", Value("no_such_unit")}});
    EXPECT_FALSE(old->isDead());
    EXPECT_FALSE(old->isTransformed());
    EXPECT_EQ(old->getGold(), 7);
}

TEST_F(PolymorphTest, TriggerSpawnSkillPlaysTheNewUnitsEntrance) {
    GameSettings::getInstance()->unitsSettings["frog"] =
        ValueMap{{"health", Value(20)},
                 // A plain entrance that waits: the new unit is still entering.
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("spawn")},
                                                             {"id", Value("spawn")},
                                                             {"action_time", Value(1.0f)}})})}};
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger_spawn_skill" : "without it");
        // Frogs from the earlier pass stay on the stage, so the test expects one more than before
        // and not exactly one.
        const size_t before = living("frog").size();
        apply(grunt(100), {{"key", Value("polymorph")},
                           {"new_unit", Value("frog")},
                           {"trigger_spawn_skill", Value(trigger)}});
        const std::vector<GVUnit*> frogs = living("frog");
        ASSERT_EQ(frogs.size(), before + 1);
        GVUnit* frog = frogs.back();
        // The frog must really have this skill. If it were missing, the comparison below could
        // match null with null and seem to show an entrance that never played.
        ASSERT_NE(frog->getSkillBase("spawn"), nullptr);
        EXPECT_EQ(frog->getActiveSkillBase() == frog->getSkillBase("spawn"), trigger);
        EXPECT_EQ(frog->isSpawning(), trigger);
    }
}

}  // namespace
