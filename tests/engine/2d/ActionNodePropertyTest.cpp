/*
 * Plays move, rotation, scale, fade and tint actions on a Node and compares the node's properties
 * at chosen points. Most tests bypass the manager: play() starts an action and feeds it progress
 * values directly, so the results do not depend on frame times. Tables cover rotation and opacity,
 * where the short way round, truncation and clamping decide the number. Actions and nodes come
 * from the autorelease pool, which the fixture empties after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "tests/engine/2d/ActionRecorder.h"

namespace {

using engine::ActionInterval;
using engine::Color3B;
using engine::Vec2;
using engine::Vec3;

class NodePropertyTest : public ::testing::Test {
protected:
    // Node::create() leaves its only reference to the pool. This retain keeps the node alive
    // through a test that drains the pool halfway; TearDown() gives it back before the last drain.
    void SetUp() override { node->retain(); }
    void TearDown() override {
        node->release();
        test::drainPool();
    }

    // Starts `action` on the node and hands it these progress values.
    void play(ActionInterval* action, std::initializer_list<float> progress) {
        action->startWithTarget(node);
        for (float t : progress) action->update(t);
    }

    engine::Node* node = engine::Node::create();
};

void expectPosition(const engine::Node* node, float x, float y) {
    EXPECT_NEAR(node->getPosition().x, x, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, y, 1e-3f);
}

// --- Moves --------------------------------------------------------------------

TEST_F(NodePropertyTest, TwoMovesOnOneNodeAddUp) {
    auto* manager = new engine::ActionManager();
    node->setPosition(10.0f, 10.0f);
    manager->addAction(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), node, false);
    manager->addAction(engine::MoveBy::create(1.0f, Vec2(0.0f, 50.0f)), node, false);
    // The 0.0 frame uses up the first step, which starts the clock at 0. The two quarters then
    // reach 0.5, where each move has added half its way: 10 + 50 = 60 and 10 + 25 = 35.
    for (float dt : {0.0f, 0.25f, 0.25f}) manager->update(dt);
    expectPosition(node, 60.0f, 35.0f);
    for (float dt : {0.25f, 0.25f}) manager->update(dt);
    expectPosition(node, 110.0f, 60.0f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    manager->release();
}

TEST_F(NodePropertyTest, MoveToCarriesAShiftMadeWhileItRuns) {
    auto* move = engine::MoveTo::create(1.0f, Vec2(100.0f, 0.0f));
    play(move, {0.0f, 0.5f});
    expectPosition(node, 50.0f, 0.0f);
    // The running action keeps this change of 20 in y as an offset, so it ends at (100, 20) and
    // not on its goal (100, 0).
    node->setPosition(50.0f, 20.0f);  // moved by hand
    move->update(1.0f);
    expectPosition(node, 100.0f, 20.0f);
}

TEST_F(NodePropertyTest, MoveToWhereTheNodeIsDoesNotMoveIt) {
    node->setPosition3D(Vec3(5.0f, 6.0f, 7.0f));
    play(engine::MoveTo::create(1.0f, Vec3(5.0f, 6.0f, 7.0f)), {0.0f, 0.5f, 1.0f});
    EXPECT_EQ(node->getPosition3D(), Vec3(5.0f, 6.0f, 7.0f));
}

TEST_F(NodePropertyTest, MoveByReversedComesBack) {
    node->setPosition(1.0f, 2.0f);
    auto* move = engine::MoveBy::create(1.0f, Vec2(30.0f, -40.0f));
    play(move, {0.0f, 1.0f});
    expectPosition(node, 31.0f, -38.0f);
    play(move->reverse(), {0.0f, 1.0f});
    expectPosition(node, 1.0f, 2.0f);
}

TEST_F(NodePropertyTest, BezierFollowsItsCurveAndReversesAlongIt) {
    node->setPosition(10.0f, 20.0f);
    engine::BezierConfig config;
    config.endPosition = Vec2(100.0f, 0.0f);
    config.controlPoint1 = Vec2(0.0f, 100.0f);
    config.controlPoint2 = Vec2(100.0f, 100.0f);
    auto* bezier = engine::BezierBy::create(1.0f, config);
    play(bezier, {0.0f, 0.5f});
    // Control points and end are offsets from the starting position. Half way, a cubic Bezier
    // weighs its four points 1/8, 3/8, 3/8 and 1/8, so x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 =
    // 75, added to (10, 20).
    expectPosition(node, 60.0f, 95.0f);
    bezier->update(1.0f);
    expectPosition(node, 110.0f, 20.0f);

    auto* back = bezier->reverse();
    play(back, {0.0f, 0.5f});
    expectPosition(node, 60.0f, 95.0f);  // the same curve, walked backwards
    back->update(1.0f);
    expectPosition(node, 10.0f, 20.0f);
}

// --- Rotations ------------------------------------------------------------------

struct RotateCase {
    std::string name;
    float from;
    float to;
    float atHalf;
    float atEnd;
};

// From 350 to 10 is -340, taken as +20, so the turn ends at 370 and not at 10. From -90 to 180 is
// 270, taken as -90, ending at -180. A start of 720 loses its whole turns at once, so even half
// way reads 0.
const RotateCase kRotations[] = {
    {"ShortWayThroughZero", 350.0f, 10.0f, 360.0f, 370.0f},
    {"ShortWayBackwards", -90.0f, 180.0f, -135.0f, -180.0f},
    {"WholeTurnsAreDropped", 720.0f, 0.0f, 0.0f, 0.0f},
    {"PlainTurn", 10.0f, 100.0f, 55.0f, 100.0f},
};

class RotateToCases : public NodePropertyTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToCases, TurnTheShortWay) {
    const RotateCase& c = GetParam();
    node->setRotationSkewX(c.from);
    node->setRotationSkewY(c.from);
    auto* rotate = engine::RotateTo::create(1.0f, c.to);
    play(rotate, {0.5f});
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.atHalf);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.atHalf);
    rotate->update(1.0f);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.atEnd);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateToCases, ::testing::ValuesIn(kRotations),
                         [](const auto& info) { return info.param.name; });

TEST_F(NodePropertyTest, RotateByKeepsWholeTurns) {
    auto* rotate = engine::RotateBy::create(1.0f, 720.0f);
    play(rotate, {0.5f});
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 360.0f);
    rotate->update(1.0f);
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 720.0f);
    // Reversing negates both angles, so X goes down 30 from 720 and Y goes up 30.
    play(engine::RotateBy::create(1.0f, 30.0f, -30.0f)->reverse(), {1.0f});
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 690.0f);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 750.0f);
}

// --- Scales -------------------------------------------------------------------

TEST_F(NodePropertyTest, ScaleToWithTwoScalesTakesZToOne) {
    node->setScaleZ(3.0f);
    play(engine::ScaleTo::create(1.0f, 2.0f, 4.0f), {0.5f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);
    // The two-scale form gives Z a goal of 1, so Z runs from 3 and stands at 2 half way.
    EXPECT_FLOAT_EQ(node->getScaleZ(), 2.0f);
    play(engine::ScaleTo::create(1.0f, 2.0f, 4.0f), {1.0f});
    EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f);
}

TEST_F(NodePropertyTest, ScaleByMultipliesAndItsReverseDivides) {
    node->setScale(2.0f);
    auto* half = engine::ScaleBy::create(1.0f, 0.5f);
    play(half, {1.0f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f);
    play(half->reverse(), {1.0f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
}

// --- Opacity and colour ---------------------------------------------------------

struct FadeCase {
    std::string name;
    uint8_t from;
    uint8_t to;
    float t;
    uint8_t expected;
};

// Half of 255 is 127.5, cut to 127 in both directions. At 1.1 the fade up gives 280.5, which must
// be held at 255 before it becomes a byte, as converting an out-of-range float to uint8_t is
// undefined in C++.
const FadeCase kFades[] = {
    {"HalfwayDownTruncates", 255, 0, 0.5f, 127},
    {"HalfwayUpTruncates", 0, 255, 0.5f, 127},
    {"End", 40, 200, 1.0f, 200},
    // Easing curves reach outside [0, 1]: the byte stops at its range.
    {"OvershootBelowStaysAtZero", 0, 255, -0.1f, 0},
    {"OvershootAboveStaysAt255", 0, 255, 1.1f, 255},
    {"UndershootOfAFadeOutStaysAt255", 255, 0, -0.1f, 255},
};

class FadeToCases : public NodePropertyTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeToCases, SetTheInterpolatedOpacity) {
    const FadeCase& c = GetParam();
    node->setOpacity(c.from);
    play(engine::FadeTo::create(1.0f, c.to), {c.t});
    EXPECT_EQ(node->getOpacity(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeToCases, ::testing::ValuesIn(kFades),
                         [](const auto& info) { return info.param.name; });

TEST_F(NodePropertyTest, FadeInReversedGoesBackToWhereItStarted) {
    node->setOpacity(100);
    auto* fadeIn = engine::FadeIn::create(1.0f);
    play(fadeIn, {0.0f, 1.0f});
    EXPECT_EQ(node->getOpacity(), 255);
    // The reversed fade aims for the opacity the node had when fadeIn started, 100, and not for 0,
    // so fadeIn has to be started before its reverse is played.
    play(fadeIn->reverse(), {0.0f, 1.0f});
    EXPECT_EQ(node->getOpacity(), 100);

    node->setOpacity(180);
    auto* fadeOut = engine::FadeOut::create(1.0f);
    play(fadeOut, {1.0f});
    EXPECT_EQ(node->getOpacity(), 0);
    play(fadeOut->reverse(), {1.0f});
    EXPECT_EQ(node->getOpacity(), 180);

    // A clone is a plain fade with no way back.
    play(fadeOut->reverse()->clone(), {1.0f});
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(NodePropertyTest, ReversedFadeKeepsTheFadeItCameFromAlive) {
    node->setOpacity(60);
    auto* fadeIn = engine::FadeIn::create(1.0f);
    play(fadeIn, {1.0f});
    auto* forever = engine::RepeatForever::create(fadeIn->reverse());
    forever->retain();
    // The drain gives back the pool's reference to fadeIn. The reversed fade still depends on the
    // starting opacity of 60 seen by fadeIn, so it must keep that action alive itself.
    test::drainPool();  // nothing else holds the FadeIn now

    forever->startWithTarget(node);
    forever->step(0.0f);
    forever->step(1.0f);
    EXPECT_EQ(node->getOpacity(), 60);
    forever->release();
}

TEST_F(NodePropertyTest, TintToBlendsEachChannel) {
    node->setColor(Color3B(255, 0, 0));
    auto* tint = engine::TintTo::create(1.0f, 0, 0, 255);
    play(tint, {0.5f});
    EXPECT_EQ(node->getColor(), Color3B(127, 0, 127));
    // Easing past the ends stops each channel at its byte range.
    play(engine::EaseBackIn::create(engine::TintTo::create(1.0f, 0, 255, 0)), {0.42f});
    // The curve dips to about -0.1 at 0.42. Red and blue move away from their goal of 0, 127 +
    // 12.7 = 139.7, cut to 139, while green would be -25.5 and stays at 0.
    EXPECT_EQ(node->getColor(), Color3B(139, 0, 139));
}

TEST_F(NodePropertyTest, AbsoluteActionsHaveNoReverseAndCloneTheirGoal) {
    const std::vector<ActionInterval*> absolute = {
        engine::MoveTo::create(1.0f, Vec2(1.0f, 2.0f)), engine::RotateTo::create(1.0f, 45.0f),
        engine::ScaleTo::create(1.0f, 3.0f), engine::FadeTo::create(1.0f, 9),
        engine::TintTo::create(1.0f, 1, 2, 3)};
    // Each clone plays to its end on the one node. The five actions set different properties, so
    // the checks after the loop cover all five goals.
    for (ActionInterval* action : absolute) {
        EXPECT_EQ(action->reverse(), nullptr);
        ActionInterval* copy = action->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*action));
        play(copy, {1.0f});
    }
    EXPECT_EQ(node->getPosition(), Vec2(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 45.0f);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 9);
    EXPECT_EQ(node->getColor(), Color3B(1, 2, 3));
}

}  // namespace
