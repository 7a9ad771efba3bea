/*
 * Checks modifiers that change a unit's state for a while: inactive, trapped, moved to another
 * node, invisible or without a shadow. The tests apply one, look at the changed state, end it by
 * hand or by stepping past its duration, and then check what was given back. Hiding a trapped unit
 * is a timed action and needs actions to run, while durations pass in modifier steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "engine/2d/Sprite.h"

namespace {

using namespace control_test;

// The three markers share one key and differ only by id, which lets them sit side by side on a
// unit and be told apart afterwards.
ValueMap marker(const char* id) {
    return ValueMap{{"key", Value("modifier_dodge")}, {"id", Value(id)}, {"duration", Value(5.0f)}};
}

// Applying the inactive modifier strips the unit of the others at once, apart from the ids listed
// in modifiers_not_remove. Removing it gives back activity and skills but not the stripped
// modifiers.
TEST_F(ControlTest, InactiveUnitKeepsOnlyTheModifiersItNames) {
    struct Case {
        const char* name;
        ValueMap extra;
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"names one", {{"modifiers_not_remove", Value(ValueVector{Value("b")})}}, {"b"}},
        {"names none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = unitOnStage();
        unit->setCanUseSkills(true);
        for (const char* id : {"a", "b", "c"}) apply(unit, marker(id));
        ValueMap d = c.extra;
        d["key"] = "inactive";
        d["duration"] = 1.0f;
        GVModifier* inactive = apply(unit, d);
        ASSERT_NE(inactive, nullptr);
        EXPECT_FALSE(unit->isActive());
        EXPECT_FALSE(unit->canUseSkills());
        for (const char* id : {"a", "b", "c"}) {
            // Converted to a string because comparing two char pointers would compare addresses,
            // not text.
            const bool kept = std::find_if(c.kept.begin(), c.kept.end(), [&](const char* k) {
                                  return std::string(k) == id;
                              }) != c.kept.end();
            EXPECT_EQ(unit->hasModifierWithId(id), kept) << id;
        }
        inactive->remove();
        EXPECT_TRUE(unit->isActive());
        EXPECT_TRUE(unit->canUseSkills());
        EXPECT_TRUE(unit->isTouchable());
    }
}

TEST_F(ControlTest, TrappedUnitHidesAfterItsDelayAndReturnsWhenFreed) {
    GVUnit* unit = unitOnStage();
    apply(unit, ValueMap{{"key", Value("stun_trapped")}, {"duration", Value(1.0f)}});
    EXPECT_FALSE(unit->canBeTargeted());
    EXPECT_FALSE(unit->isActive());
    EXPECT_TRUE(unit->isStunned());
    // Hidden 0.0033 s later, not at once (the first tick of an action
    // counts no time).
    runActions(0.002f);
    EXPECT_TRUE(unit->isVisible());
    // The first tick counted nothing, so this one brings the elapsed time to 0.002 s, short of
    // 0.0033; the next reaches 0.004 and hides the unit.
    runActions(0.002f);
    EXPECT_TRUE(unit->isVisible());
    runActions(0.002f);
    EXPECT_FALSE(unit->isVisible());
    stepModifiers(unit, 61);
    EXPECT_EQ(unit->getModifierById("stun_trapped", true), nullptr);
    EXPECT_TRUE(unit->canBeTargeted());
    EXPECT_TRUE(unit->isActive());
    EXPECT_TRUE(unit->isVisible());
    EXPECT_FALSE(unit->isStunned());
}

// An early removal does not wait for the 0.5 s of end_visible_delay: a living unit is visible
// straight away. A dead one stays hidden, though it too can be targeted again.
TEST_F(ControlTest, TrappedUnitRemovedEarlyIsShownUnlessDead) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        GVUnit* unit = unitOnStage();
        GVModifier* trap = apply(unit, ValueMap{{"key", Value("stun_trapped")},
                                                {"duration", Value(5.0f)},
                                                {"end_visible_delay", Value(0.5f)}});
        ASSERT_NE(trap, nullptr);
        runActions(0.1f);
        ASSERT_FALSE(unit->isVisible());
        if (dead) unit->setHealth(0);
        trap->remove();
        EXPECT_TRUE(unit->canBeTargeted());
        EXPECT_EQ(unit->isVisible(), !dead);
    }
}

// The move happens on removal and puts the unit one node short of the named one, on the side it
// walks from. Node 12 gives 11 with direction 0 and 13 with direction 1. On a path of 20 nodes, 0
// to 19, the last three rows would need -1, 20 and 39, so the unit keeps its place but still walks
// again.
TEST_F(ControlTest, ChangeNodePlacesTheUnitBesideItsNewNode) {
    loadPaths({level_test::pathRecord(20)});
    struct Case {
        const char* key;
        int walkDirection;
        int node;
        int placedAt;  // -1: the neighbour is off the lane, the unit stays
    };
    for (const Case& c : {Case{"to", 0, 12, 11}, Case{"from", 1, 12, 13}, Case{"to", 0, 0, -1},
                          Case{"from", 1, 19, -1}, Case{"to", 0, 40, -1}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.node));
        GVUnit* unit = walker({{"health", Value(100)}}, 4, 0, c.walkDirection);
        const engine::Vec2 before = unit->getPosition();
        GVModifier* jump = apply(unit, ValueMap{{"key", Value("change_node")},
                                                {"duration", Value(1.0f)},
                                                {"stop_movement", Value(true)},
                                                {c.key, Value(c.node)}});
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(unit->getWalkType(), GVUnit::WalkStationary);
        jump->remove();
        if (c.placedAt < 0) {
            EXPECT_EQ(unit->getPosition(), before) << "not moved to the origin";
        } else {
            EXPECT_EQ(unit->getPosition(), level_test::nodePoint(0, c.placedAt));
            EXPECT_EQ(unit->getNodeIndex(), c.node);
        }
        EXPECT_EQ(unit->getWalkType(), GVUnit::WalkPath);
    }
}

TEST_F(ControlTest, ChangeNodeWithADataPathKeepsTheUnitsLane) {
    loadPaths({level_test::pathRecord(20)});
    GVUnit* unit = walker({{"health", Value(100)}}, 4);
    // The unit starts on lane 1 while the record names subpath 2, so the final lane shows that
    // only the node is taken from it.
    unit->setPathPosition(gvDataPath{0, 1, 4});
    GVModifier* jump = apply(
        unit,
        ValueMap{{"key", Value("change_node")},
                 {"duration", Value(1.0f)},
                 {"datapath",
                  Value(ValueMap{{"path", Value(0)}, {"subpath", Value(2)}, {"node", Value(9)}})}});
    ASSERT_NE(jump, nullptr);
    jump->remove();
    EXPECT_EQ(unit->getLane(), 1);
    EXPECT_EQ(unit->getNodeIndex(), 9);
}

TEST_F(ControlTest, InvisibleAndShadowlessUnitsComeBack) {
    GVUnit* unit = unitOnStage();
    engine::Sprite* shadow = engine::Sprite::create();
    unit->addChild(shadow);
    unit->setShadowSprite(shadow);
    GVModifier* hidden =
        apply(unit, ValueMap{{"key", Value("invisible")}, {"duration", Value(1.0f)}});
    GVModifier* noShadow =
        apply(unit, ValueMap{{"key", Value("hide_shadow")}, {"duration", Value(1.0f)}});
    EXPECT_FALSE(unit->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    // Removed while the unit is still invisible, which shows that each modifier restores only its
    // own part.
    noShadow->remove();
    EXPECT_TRUE(shadow->isVisible());
    hidden->remove();
    EXPECT_TRUE(unit->isVisible());
}

}  // namespace
