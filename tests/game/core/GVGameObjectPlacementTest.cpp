/*
 * These tests pin how an object's geometry follows its record and its holder. A carrier is built
 * from a ValueMap record, gains units through carry(), and is then mirrored, or a carried unit is
 * asked where it stands. A last check maps size classes to draw scales. The record entries pair
 * with carried units by index, so the order of carry() calls matters.
 */
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using gameplay_test::GameplayTest;
using gameplay_test::ProbeObject;

ValueMap point(float x, float y) { return ValueMap{{"x", Value(x)}, {"y", Value(y)}}; }

class PlacementTest : public GameplayTest {};

// Carried unit 1 has no mirrored position: it keeps its place and mirroring.
TEST_F(PlacementTest, MirroringMovesAndTogglesTheCarriedUnitsOnce) {
    ValueVector entries;
    entries.emplace_back(ValueMap{{"position", Value(point(10, 0))},
                                  {"position_flipped", Value(point(-10, 0))}});
    entries.emplace_back(ValueMap{{"position", Value(point(20, 0))}});
    entries.emplace_back(ValueMap{{"position", Value(point(30, 5))},
                                  {"position_flipped", Value(point(-30, 5))}});
    ValueMap record;
    record["units"] = ValueMap{{"units", Value(entries)}};
    ProbeObject* carrier = ProbeObject::make(record);
    ProbeObject* units[3];
    // Entry i describes the i-th carried unit. Each unit starts at its unmirrored "position", so a
    // later difference can only come from the flip.
    for (int i = 0; i < 3; ++i) {
        units[i] = ProbeObject::make();
        units[i]->setPosition(entries[i].asValueMap().at("position").asValueMap().at("x").asFloat(),
                              entries[i].asValueMap().at("position").asValueMap().at("y").asFloat());
        carrier->carry(units[i]);
    }
    carrier->setFlippedX(true);
    EXPECT_TRUE(carrier->isFlippedX());
    EXPECT_EQ(units[0]->getPosition(), Vec2(-10, 0));
    EXPECT_TRUE(units[0]->isFlippedX());
    EXPECT_EQ(units[1]->getPosition(), Vec2(20, 0));
    EXPECT_FALSE(units[1]->isFlippedX());
    EXPECT_EQ(units[2]->getPosition(), Vec2(-30, 5));
    EXPECT_TRUE(units[2]->isFlippedX());

    carrier->setFlippedX(true);
    EXPECT_TRUE(units[0]->isFlippedX()) << "already mirrored: no unit is toggled back";

    // Turning back reads "position" again, so unit 0 goes from -10 to 10 and its own mirroring is
    // undone.
    carrier->setFlippedX(false);
    EXPECT_EQ(units[0]->getPosition(), Vec2(10, 0));
    EXPECT_FALSE(units[0]->isFlippedX());
}

TEST_F(PlacementTest, CarriedUnitPointIsTakenThroughItsHolder) {
    ProbeObject* holder = ProbeObject::make(ValueMap{{"y_position_adjust", Value(12)}});
    holder->setPosition(100, 50);
    holder->setAnchorPoint(Vec2(0.5f, 0.0f));
    holder->setContentSize(engine::Size(40, 30));
    ProbeObject* unit = ProbeObject::make();
    holder->carry(unit);
    unit->setPosition(30, 10);
    EXPECT_EQ(unit->getAnchorWorldPosition(), Vec2(30, 10)) << "standalone: its own position";
    // From here the point is built from the holder: x is 100 - 0.5 * 40 + 30 = 110, and y is 50 -
    // 0 * 30 + 10 plus the holder's y_position_adjust of 12, giving 72. Carrying alone did not
    // change the result above.
    unit->sitOnHolder();
    EXPECT_EQ(unit->getAnchorWorldPosition(), Vec2(110, 72));
}

TEST_F(PlacementTest, SizeScaleFollowsTheSizeClass) {
    ProbeObject* object = ProbeObject::make();
    // Class 3 gives the same scale as class 0, so the scale does not grow steadily with the class
    // number.
    for (auto [sizeClass, scale] : {std::pair{0, 0.7f}, std::pair{1, 1.0f},
                                    std::pair{2, 2.0f}, std::pair{3, 0.7f}}) {
        object->setSizeClass(sizeClass);
        EXPECT_FLOAT_EQ(object->getSizeScale(), scale) << sizeClass;
    }
}

}  // namespace
