/*
 * Checks an action that jitters a node around its place and sounds a vibration. The tests call
 * startWithTarget(), step() and stop() themselves, and those that need jitter seed the random
 * numbers so that a run repeats. The list of played system sounds outlives a test, so the one that
 * counts them clears it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Node.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "system/audiotoolbox/SystemSound.h"

namespace {

// A target node kept alive for the test.
struct Target {
    Target() : node(engine::Node::create()) { node->retain(); }
    ~Target() {
        node->stopAllActions();
        node->release();
    }
    engine::Node* node;
};

// Counts only vibrations in the given state, so one sound moves from the false count to the true
// count when it is disposed of.
int countVibrations(bool disposed) {
    int n = 0;
    for (const auto& s : at::playedSystemSounds()) {
        if (s.sound == GVShake::kVibrateSound && s.disposed == disposed) ++n;
    }
    return n;
}

TEST(GVShakeTest, ZeroStrengthNeverMovesAndStillVibrates) {
    at::clearPlayedSystemSounds();
    Target target;
    target.node->setPosition(engine::Vec2(10, 20));
    GVShake* shake = GVShake::create(0.3f, 0, 0);
    EXPECT_EQ(countVibrations(false), 1) << "created, not yet run";
    for (const auto& s : at::playedSystemSounds()) {
        EXPECT_FALSE(s.rumbled) << "no controller is connected: only recorded";
    }
    shake->startWithTarget(target.node);
    // Thirty steps of 0.016 s come to 0.48 s, so the node is also checked after the 0.3 s have run
    // out.
    for (int i = 0; i < 30; ++i) {
        shake->step(0.016f);
        EXPECT_EQ(target.node->getPosition(), engine::Vec2(10, 20));
    }
    shake->stop();
    EXPECT_EQ(target.node->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(countVibrations(true), 1);
}

TEST(GVShakeTest, JitterStaysInsideTheStrengthAndTheStopRestores) {
    GVUtils::seedRandom(7);
    Target target;
    target.node->setPosition(engine::Vec2(100, 100));
    GVShake* shake = GVShake::create(1.0f, 2, 3);
    shake->startWithTarget(target.node);
    // Guards against a shake that stays within its bounds merely by standing still.
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        shake->step(0.016f);
        const engine::Vec2 p = target.node->getPosition();
        EXPECT_LE(std::abs(p.x - 100), 2.0f);
        EXPECT_LE(std::abs(p.y - 100), 3.0f);
        moved = moved || p != engine::Vec2(100, 100);
    }
    EXPECT_TRUE(moved);
    // Only about 0.32 s of the full second have passed, so this is an early stop and has to undo
    // the current offset itself.
    shake->stop();
    EXPECT_NEAR(target.node->getPosition().x, 100, 1e-4);
    EXPECT_NEAR(target.node->getPosition().y, 100, 1e-4);

    GVShake* copy = shake->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
}

TEST(GVShakeTest, EarlyStopKeepsAnotherMoveGoing) {
    GVUtils::seedRandom(11);
    Target target;
    target.node->setPosition(engine::Vec2(0, 0));
    engine::MoveBy* move = engine::MoveBy::create(1.0f, engine::Vec2(100, 0));
    GVShake* shake = GVShake::create(0.5f, 5, 5);
    move->startWithTarget(target.node);
    shake->startWithTarget(target.node);
    for (int i = 0; i < 10; ++i) {
        move->step(0.05f);
        shake->step(0.05f);
    }
    // The shake is still running here. Stopping it may take back only its own offset: putting the
    // node back at its starting place would throw away what the move has covered so far.
    shake->stop();

    // The move's tenth frame (0.45 s after its first) puts it at 45.
    EXPECT_NEAR(target.node->getPosition().x, 45, 1e-3);
    EXPECT_NEAR(target.node->getPosition().y, 0, 1e-3);
    while (!move->isDone()) move->step(0.05f);
    EXPECT_NEAR(target.node->getPosition().x, 100, 1e-3);
    EXPECT_NEAR(target.node->getPosition().y, 0, 1e-3);
}

}  // namespace
